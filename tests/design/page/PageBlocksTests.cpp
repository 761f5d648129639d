#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "design/page/FormSheetChrome.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/page/PageViewPicker.h"
#include "design/page/SectionLoading.h"
#include "design/page/SheetOverlay.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/tokens/OrvaneColor.h"
#include <qcoro/qcorotimer.h>

#include "tests/support/Await.h"

namespace orvane::ORVANE_TEST_FILE {

// A sheet near the top (the palette) leaves a short window as much room below it as above,
// its list scrolling instead; a tall window gives it its size, and a taller minimum still keeps
// it on screen. A centred sheet only keeps the margin.
TEST(SheetOverlay, ASheetNearTheTopOfAShortWindowLeavesAsMuchBelowAsAbove) {
    using P = SheetOverlay::Placement;
    const struct {
        const char* name;
        QRect area;
        QSize wanted;
        QSize minimum;
        P placement;
        QRect placed;
    } cases[] = {
        {"short window", {0, 19, 960, 581}, {640, 480}, {640, 240}, P::top, {160, 91, 640, 437}},
        {"tall window", {0, 19, 1280, 781}, {640, 480}, {640, 240}, P::top, {320, 116, 640, 480}},
        {"tall minimum", {0, 19, 960, 581}, {640, 480}, {640, 480}, P::top, {160, 91, 640, 480}},
        {"centred", {0, 19, 960, 581}, {700, 540}, {620, 440}, P::centre, {130, 39, 700, 540}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect placed = SheetOverlay::placement(c.area, c.wanted, c.minimum, c.placement);
        EXPECT_EQ(placed, c.placed);
        EXPECT_LE(placed.bottom(), c.area.bottom() - 11);
    }
}

TEST(LoadStateView, ChoosesByDataFirst) {
    using S = LoadStateView::Shown;
    const LoadStateError error{"Failed", "The server is down.", "req-1"};
    EXPECT_EQ(LoadStateView::choose({true, std::nullopt, std::nullopt, false}), S::loading);
    EXPECT_EQ(LoadStateView::choose({true, std::nullopt, std::nullopt, true}), S::content);
    EXPECT_EQ(LoadStateView::choose({false, error, std::nullopt, true}), S::content);
    EXPECT_EQ(LoadStateView::choose({false, error, std::nullopt, false}), S::error);
    EXPECT_EQ(LoadStateView::choose({true, error, std::nullopt, false}), S::loading);
    EXPECT_EQ(LoadStateView::choose({}), S::content);

    int retries = 0;
    LoadStateView view(
        "Loading issues…", [&] { ++retries; }, new QLabel("rows"));
    view.setLoad({false, error, std::nullopt, false});
    auto buttons = view.currentView()->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), "Try again");
    buttons[0]->click();
    EXPECT_EQ(retries, 1);
}

TEST(FormSheetChrome, SaveIsInertWhileSavingOrNotSavable) {
    int cancels = 0;
    int saves = 0;
    FormSheetChrome sheet(
        "New company", "Create company", [&] { ++cancels; }, [&] { ++saves; }, new QWidget);
    sheet.show();
    sheet.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
    EXPECT_FALSE(sheet.saveButton()->isEnabled());
    EXPECT_EQ(sheet.saveButton()->text(), "Create company");
    sheet.setCanSave(true);
    QTest::keyClick(&sheet, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
    sheet.setSaving(true);
    EXPECT_EQ(sheet.saveButton()->text(), "Saving…");
    EXPECT_FALSE(sheet.saveButton()->isEnabled());
    QTest::keyClick(&sheet, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(saves, 1);
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);
    // The tokens' size is what it asks for; a lower window gets a lower sheet that scrolls.
    EXPECT_EQ(sheet.sizeHint(), QSize(640, 620));
    EXPECT_EQ(sheet.width(), 640);
    EXPECT_LT(sheet.minimumSizeHint().height(), 600 - 2 * 12);
}

TEST(ArchiveRestoreControls, ArchiveAsksRestoreDoesNot) {
    int archived = 0;
    int restored = 0;
    ArchiveRestoreControls controls(
        "contact", false, false, [&] { ++archived; }, [&] { ++restored; });
    QString asked;
    bool answer = false;
    controls.confirm = [&](const QString& title, const QString&) {
        asked = title;
        return answer;
    };
    EXPECT_EQ(controls.button()->text(), "Archive…");
    controls.button()->click();
    EXPECT_EQ(asked, "Archive this contact?");
    EXPECT_EQ(archived, 0);
    answer = true;
    controls.button()->click();
    EXPECT_EQ(archived, 1);
    controls.setArchived(true);
    controls.button()->click();
    EXPECT_EQ(restored, 1);
    controls.setBusy(true);
    EXPECT_EQ(controls.button()->text(), "Restoring…");
    EXPECT_FALSE(controls.button()->isEnabled());
}

TEST(PageViewPicker, PillsWhenTheyFitMenuOtherwise) {
    PageViewPicker picker({{1, "All"}, {2, "Current"}, {2, "Now"}, {3, "Upcoming"}}, 2);
    EXPECT_FALSE(picker.pill(0)->isSelected());
    EXPECT_TRUE(picker.pill(1)->isSelected());
    EXPECT_TRUE(picker.pill(2)->isSelected()); // equal values show alike
    QVariant chosen;
    QObject::connect(&picker, &PageViewPicker::selectionChanged, [&](const QVariant& v) { chosen = v; });
    picker.resize(picker.pillRowWidth(), 28);
    picker.show();
    EXPECT_TRUE(picker.showsPills());
    picker.pill(3)->click();
    EXPECT_EQ(chosen, QVariant(3));
    EXPECT_TRUE(picker.pill(3)->isSelected());
    picker.resize(picker.pillRowWidth() - 1, 28);
    EXPECT_FALSE(picker.showsPills());
    // The menu is as wide as its longest option, as one that keeps to its contents.
    QComboBox contents;
    for (const char* label : {"All", "Current", "Now", "Upcoming"})
        contents.addItem(label);
    contents.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    EXPECT_EQ(picker.menu()->sizeHint(), contents.sizeHint());

    picker.setSelection(99);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(picker.pill(i)->isSelected());
    }
}

TEST(PageChrome, HeadAndKeyCapSizes) {
    PageHead head("Issues");
    head.resize(600, head.sizeHint().height());
    EXPECT_EQ(head.minimumHeight(), 92);
    KeyCap cap("K");
    EXPECT_EQ(cap.sizeHint().height(), std::max(18, QFontMetrics(cap.font()).height()));
    EXPECT_GE(cap.sizeHint().width(), 22);
    EXPECT_EQ(PageRule::thickness(2.0), 0.5);
}

namespace {

struct Counter : QObject {
    int runs = 0;
    int cancelled = 0;
    int ended = 0;
    SectionLoad load() {
        return [this](CancellationToken token) -> QCoro::Task<void> {
            ++runs;
            co_await QCoro::sleepFor(std::chrono::milliseconds(20));
            if (token.isCancelled()) {
                ++cancelled;
            }
            ++ended;
        };
    }
};

} // namespace

TEST(SectionLoading, CoalescedLoadsShareOneRun) {
    Counter store;
    auto both = [&]() -> QCoro::Task<void> {
        auto first = coalesceSectionLoad(&store, store.load());
        auto second = coalesceSectionLoad(&store, store.load());
        co_await first;
        co_await second;
    };
    test::await(both());
    EXPECT_EQ(store.runs, 1);
    test::await(coalesceSectionLoad(&store, store.load()));
    EXPECT_EQ(store.runs, 2); // a later load runs again
}

TEST(SectionLoading, LoadsOnceWaitsForTheSectionRoot) {
    Counter store;
    QWidget view;
    view.show();
    LoadsOnce once(&view, store.load(), 1);
    EXPECT_EQ(store.runs, 1);
    once.setPathEmpty(false); // a detail page opens
    once.setToken(2);
    once.setToken(3);
    EXPECT_EQ(store.runs, 1);
    once.setPathEmpty(true);
    EXPECT_EQ(store.runs, 2);
    once.setPathEmpty(false);
    once.setPathEmpty(true);
    EXPECT_EQ(store.runs, 2); // back without a refresh: nothing
    once.setToken(4);
    EXPECT_EQ(store.runs, 3); // refresh at the root: at once
    // Every load ends before the test does; a slow build can take far longer than they sleep.
    EXPECT_TRUE(QTest::qWaitFor([&] { return store.ended == store.runs; }, 30000));
}

// A view shown later loads once its first picture is painted, not inside the show: the page
// appears with what its store holds. Hidden before that, it does not load; shown and never
// painted, it loads after a moment all the same.
TEST(SectionLoading, AShownViewLoadsAfterItsFirstPaint) {
    Counter store;
    QWidget view;
    view.resize(200, 100);
    LoadsOnce once(&view, store.load(), 1);
    bool loadedWhenPainted = true;
    struct PaintWatch : QObject {
        std::function<void()> painted;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint && painted)
                std::exchange(painted, nullptr)();
            return false;
        }
    } watch;
    watch.painted = [&] { loadedWhenPainted = store.runs > 0; };
    view.installEventFilter(&watch);
    view.show();
    EXPECT_EQ(store.runs, 0);
    // held: the load starts at the first paint, in a later turn
    EXPECT_TRUE(once.isLoading()); // waiting for the picture counts as loading
    ASSERT_TRUE(QTest::qWaitFor([&] { return store.runs == 1; }, 5000));
    EXPECT_FALSE(loadedWhenPainted);

    Counter other;
    QWidget hidden;
    LoadsOnce hiddenOnce(&hidden, other.load(), 1);
    hidden.show();
    hidden.hide();
    // quiet: time for what must not happen
    QTest::qWait(100);
    EXPECT_EQ(other.runs, 0);
    EXPECT_FALSE(hiddenOnce.isLoading());

    // Shown but never painted (its window stays off screen): it loads all the same.
    Counter unpainted;
    QWidget offScreen;
    offScreen.setAttribute(Qt::WA_DontShowOnScreen);
    LoadsOnce unpaintedOnce(&offScreen, unpainted.load(), 1);
    offScreen.show();
    EXPECT_EQ(unpainted.runs, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return unpainted.runs == 1; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return store.ended == store.runs && unpainted.ended == 1; }, 30000));
}

TEST(SectionLoading, DiscardGuard) {
    QWidget form;
    int discarded = 0;
    DiscardGuardModifier guard(&form, [&] { ++discarded; });
    QString title;
    guard.ask = [&](QWidget*, const QString& t, const QString&) {
        title = t;
        return false;
    };
    EXPECT_FALSE(guard.present());
    EXPECT_EQ(title, "Discard your changes?");
    EXPECT_EQ(discarded, 0);
    guard.ask = [](QWidget*, const QString&, const QString&) { return true; };
    EXPECT_TRUE(guard.present());
    EXPECT_EQ(discarded, 1);
}

TEST(LoadMoreRow, LoadsWhileOnScreenAndCancelsWhenHidden) {
    QList<CancellationToken> tokens;
    LoadMoreRow row([&](CancellationToken token) { tokens.append(token); });
    EXPECT_FALSE(row.isLoading());
    row.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tokens.size() == 1; }));
    row.setLoading(true);
    // settled: set by the test itself
    EXPECT_TRUE(row.isLoading());
    row.update();
    // quiet: time for what must not happen
    QTest::qWait(20);
    EXPECT_EQ(tokens.size(), 1) << "painting again does not ask again";
    row.hide();
    EXPECT_TRUE(tokens[0].isCancelled());
    row.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tokens.size() == 2; }));
    EXPECT_FALSE(tokens[1].isCancelled());
}

// A long list holds its last row below the fold: it loads the next page once scrolled to.
TEST(LoadMoreRow, BelowTheFoldWaitsUntilScrolledTo) {
    QList<CancellationToken> tokens;
    QScrollArea area;
    area.resize(300, 200);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    auto* rows = new QWidget;
    rows->setFixedHeight(2'000);
    layout->addWidget(rows);
    layout->addWidget(new LoadMoreRow([&](CancellationToken token) { tokens.append(token); }));
    area.setWidget(column);
    area.setWidgetResizable(true);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    // quiet: time for what must not happen
    QTest::qWait(30);
    EXPECT_TRUE(tokens.isEmpty());
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tokens.size() == 1; }));
}

TEST(PageChrome, EmptyHeadIsExactlyItsMinimum) {
    PageHead head("Issues");
    head.resize(600, 10);
    head.show();
    // turn: for what is already posted (layout, paint)
    QTest::qWait(0);
    EXPECT_EQ(head.height(), 92);
    EXPECT_EQ(head.sizeHint().height(), 92);
}

// Colours given as tokens are looked up again when the appearance changes; the rest of the
// widget's palette and style stays as it was set.
TEST(TokenColours, PaletteRolesAndStyleSheetsFollowTheAppearance) {
    struct Restore {
        ~Restore() { OrvaneAppearance::instance().setTheme(OrvaneTheme::light); }
    } restore;
    OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
    QLabel muted;
    QPalette keep = muted.palette();
    keep.setColor(QPalette::Highlight, Qt::magenta);
    muted.setPalette(keep);
    paletteWithToken(&muted, QPalette::WindowText, OrvaneColor::textMuted);
    QLabel styled;
    colorWithToken(&styled, OrvaneColor::textTertiary);
    EXPECT_EQ(muted.palette().color(QPalette::WindowText), OrvaneColor::textMuted());
    const QColor lightMuted = OrvaneColor::textMuted();

    OrvaneAppearance::instance().setTheme(OrvaneTheme::dark);
    ASSERT_NE(OrvaneColor::textMuted(), lightMuted);
    EXPECT_EQ(muted.palette().color(QPalette::WindowText), OrvaneColor::textMuted());
    EXPECT_EQ(muted.palette().color(QPalette::Highlight), QColor(Qt::magenta));
    EXPECT_EQ(styled.styleSheet(), QStringLiteral("color: %1;").arg(styleColor(OrvaneColor::textTertiary())));
}

// A fill is the filled widget's own: a scrolled page inside it keeps the window colour it fills
// itself with, in both appearances.
TEST(TokenColours, AFillStaysWithTheWidgetItFills) {
    for (const OrvaneTheme theme : {OrvaneTheme::light, OrvaneTheme::dark}) {
        OrvaneAppearance::instance().setTheme(theme);
        QWidget outer;
        fillWithToken(&outer, [] { return OrvaneColor::accent(); });
        auto* area = new QScrollArea(&outer);
        area->setWidget(new QWidget);
        area->setWidgetResizable(true);
        area->setGeometry(40, 0, 60, 60);
        outer.resize(100, 60);
        outer.show();
        const QImage image = outer.grab().toImage();
        EXPECT_EQ(image.pixelColor(10, 30), OrvaneColor::accent());
        EXPECT_EQ(image.pixelColor(70, 30), QApplication::palette().color(QPalette::Window));
    }
    OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
}

// A see-through fill (a faint tint over the page) lays its tint over what is behind it, in a
// window's picture as on the screen: never over an unpainted, black background.
TEST(TokenColours, ATranslucentFillTintsWhatIsBehindIt) {
    for (const OrvaneTheme theme : {OrvaneTheme::light, OrvaneTheme::dark}) {
        OrvaneAppearance::instance().setTheme(theme);
        QWidget outer;
        fillWithToken(&outer, [] { return OrvaneColor::windowBackground(); });
        auto* tinted = new QWidget(&outer);
        fillWithToken(tinted, [] { return OrvaneColor::fillFaint(); });
        tinted->setGeometry(50, 0, 50, 60);
        outer.resize(100, 60);
        outer.show();
        const QImage image = outer.grab().toImage();
        QImage expected(1, 1, QImage::Format_ARGB32_Premultiplied);
        expected.fill(OrvaneColor::windowBackground());
        {
            QPainter painter(&expected);
            painter.fillRect(expected.rect(), OrvaneColor::fillFaint());
        }
        const QColor shown = image.pixelColor(75, 30);
        const QColor wanted = expected.pixelColor(0, 0);
        EXPECT_LE(std::abs(shown.lightness() - wanted.lightness()), 2) << toWire(theme).toStdString();
        EXPECT_EQ(shown.alpha(), 255) << toWire(theme).toStdString();
    }
    OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
}

} // namespace orvane::ORVANE_TEST_FILE
