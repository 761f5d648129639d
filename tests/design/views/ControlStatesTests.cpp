#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <utility>

#include "design/helpers/ExternalLink.h"
#include "design/page/PageViewPicker.h"
#include "design/page/SheetOverlay.h"
#include "design/theme/FocusRing.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Chips.h"
#include "design/views/IssueRowView.h"
#include "design/views/SplitMenuButton.h"
#include "tests/support/DrawnText.h"

namespace orvane::ORVANE_TEST_FILE {

namespace {

struct RestoreLight {
    ~RestoreLight() { OrvaneAppearance::instance().setTheme(OrvaneTheme::light); }
};

// How far apart two colours are, the largest of the channel differences.
int distance(QColor a, QColor b) {
    return std::max(
        {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// Pixels of `image` at least `threshold` away from `background`.
int pixelsAwayFrom(const QImage& image, QColor background, int threshold) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (distance(image.pixelColor(x, y), background) >= threshold)
                ++count;
    return count;
}

QImage picture(QWidget* widget) {
    widget->ensurePolished();
    return widget->grab().toImage();
}

} // namespace

// A check box's box and a chosen segment must show on the window's background in both
// appearances; in the dark one they once did not.
TEST(ControlStates, CheckBoxesAndChosenSegmentsShowInBothAppearances) {
    RestoreLight restore;
    for (const OrvaneTheme theme : {OrvaneTheme::light, OrvaneTheme::dark}) {
        OrvaneAppearance::instance().setTheme(theme);
        const QColor window = OrvaneColor::windowBackground();
        const std::string name = toWire(theme).toStdString();

        QWidget holder;
        holder.setAutoFillBackground(true);
        auto* layout = new QHBoxLayout(&holder);
        auto* unchecked = new QCheckBox(&holder);
        auto* checked = new QCheckBox(&holder);
        checked->setChecked(true);
        layout->addWidget(unchecked);
        layout->addWidget(checked);
        holder.show();
        // The empty box is outlined; the checked one is filled, and differs from the empty one.
        const QImage empty = picture(unchecked);
        const QImage full = picture(checked);
        EXPECT_GT(pixelsAwayFrom(empty, window, 40), 20) << name;
        EXPECT_GT(pixelsAwayFrom(full, window, 60), 60) << name;

        QToolButton plain;
        plain.setText("Dark");
        plain.setCheckable(true);
        QToolButton chosen;
        chosen.setText("Dark");
        chosen.setCheckable(true);
        chosen.setChecked(true);
        plain.resize(80, 28);
        chosen.resize(80, 28);
        // The chosen segment's fill stands apart from the plain one's in the middle of the button.
        const QColor plainFill = picture(&plain).pixelColor(4, 14);
        const QColor chosenFill = picture(&chosen).pixelColor(4, 14);
        EXPECT_GE(distance(plainFill, chosenFill), 14) << name;

        PageViewPicker picker({{0, "Table"}, {1, "Grid"}}, 0);
        picker.resize(picker.sizeHint());
        picker.show();
        const QImage pills = picture(&picker);
        const QColor selectedPill = pills.pixelColor(6, pills.height() / 2);
        const QColor otherPill = pills.pixelColor(pills.width() - 6, pills.height() / 2);
        EXPECT_GE(distance(selectedPill, otherPill), 14) << name;
    }
}

// The label of a primary button reads on the button's fill in both appearances.
TEST(ControlStates, PrimaryButtonTextContrastsWithItsFill) {
    RestoreLight restore;
    for (const OrvaneTheme theme : {OrvaneTheme::light, OrvaneTheme::dark}) {
        OrvaneAppearance::instance().setTheme(theme);
        QPushButton button("MMMMMMMM");
        button.setProperty("prominent", true);
        button.resize(160, 32);
        const QImage image = picture(&button);
        const QColor fill = image.pixelColor(6, 16);
        EXPECT_GT(distance(fill, OrvaneColor::windowBackground()), 100) << toWire(theme).toStdString();
        EXPECT_GT(pixelsAwayFrom(image, fill, 120), 30) << toWire(theme).toStdString();
    }
}

// Blank columns between the last column of a pure red icon and the first column of text.
int gapAfterIcon(const QImage& image, QColor background) {
    int iconRight = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (distance(image.pixelColor(x, y), Qt::red) < 30)
                iconRight = x;
    for (int x = iconRight + 1; x < image.width(); ++x)
        for (int y = 4; y < image.height() - 4; ++y)
            if (distance(image.pixelColor(x, y), background) >= 80)
                return x - iconRight - 1;
    return -1;
}

// An icon keeps its distance from its button's text ("+New issue", "⊞Table" once touched).
TEST(ControlStates, ButtonIconsStandApartFromTheirText) {
    RestoreLight restore;
    OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
    QPixmap square(14, 14);
    square.fill(Qt::red);
    const QIcon icon(square);

    QPushButton push(icon, "New issue");
    push.resize(push.sizeHint());
    const QImage pushImage = picture(&push);
    EXPECT_GE(gapAfterIcon(pushImage, pushImage.pixelColor(push.width() / 2, 5)), OrvaneSpacing::sm);

    QToolButton tool;
    tool.setIcon(icon);
    tool.setText("Table");
    tool.setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tool.resize(tool.sizeHint() + QSize(8, 0));
    const QImage toolImage = picture(&tool);
    EXPECT_GE(gapAfterIcon(toolImage, toolImage.pixelColor(1, 1)), OrvaneSpacing::sm);

    // A mark after the text (the external-link one) keeps the distance on its other side.
    QPushButton after(icon, "New on the web");
    after.setLayoutDirection(Qt::RightToLeft);
    after.resize(after.sizeHint());
    QImage afterImage = picture(&after).mirrored(true, false);
    EXPECT_GE(gapAfterIcon(afterImage, afterImage.pixelColor(after.width() / 2, 5)), OrvaneSpacing::sm);
    // Polished again (a change of appearance), the distance does not grow.
    const QSize hint = push.sizeHint();
    OrvaneAppearance::instance().setTheme(OrvaneTheme::dark);
    push.ensurePolished();
    EXPECT_EQ(push.sizeHint(), hint);
}

// A menu holds the pointer while it is open, so its button never heard that the pointer left
// and kept its hover frame after a choice made below it; a button the pointer is over keeps it.
TEST(ControlStates, AButtonWhoseMenuClosedAwayFromItDropsItsHoverFrame) {
    RestoreLight restore;
    OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
    QWidget window;
    window.resize(300, 300);
    auto* button = new QToolButton(&window);
    button->setAutoRaise(true);
    button->setText("High");
    button->setGeometry(10, 10, 80, 24);
    auto* menu = new QMenu(button);
    menu->addAction("Urgent");
    button->setMenu(menu);
    auto* pointed = new QToolButton(&window);
    pointed->setAutoRaise(true);
    pointed->setText("1 point");
    pointed->setGeometry(150, 150, 100, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCursor::setPos(window.mapToGlobal(QPoint(200, 200)));
    QCoreApplication::processEvents();

    // What the menu's grab leaves behind: both believe the pointer is over them.
    button->setAttribute(Qt::WA_UnderMouse, true);
    pointed->setAttribute(Qt::WA_UnderMouse, true);
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    menu->hide();

    ASSERT_TRUE(QTest::qWaitFor([&] { return !button->testAttribute(Qt::WA_UnderMouse); }, 2000));
    EXPECT_TRUE(pointed->testAttribute(Qt::WA_UnderMouse));
}

// Tab moves the ring from control to control; a click takes it away.
TEST(FocusRing, TabStopsDrawTheRingAndAClickHidesIt) {
    OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
    FocusRing& ring = FocusRing::install();
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    auto* button = new QPushButton("Save", &window);
    auto* chip = new QToolButton(&window);
    chip->setText("Label");
    chip->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(field);
    layout->addWidget(button);
    layout->addWidget(chip);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(ring.target(), nullptr); // focus given by the program draws no ring

    for (QWidget* expected : {static_cast<QWidget*>(button), static_cast<QWidget*>(chip)}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), expected);
        ASSERT_EQ(ring.target(), expected);
        // The ring is drawn over the control in the accent colour.
        const QImage image = expected->grab().toImage();
        EXPECT_LT(distance(image.pixelColor(image.width() / 2, 0), OrvaneColor::accent()), 40);
        EXPECT_EQ(ring.ringWidget()->geometry(), expected->rect());
    }
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_EQ(ring.target(), nullptr);
}

// A browser that does not open leaves the person the address to copy; one that opens, nothing.
// The answer may come late: the message waits for it.
TEST(ExternalLink, WhenNoBrowserOpensAMessageOffersTheAddress) {
    QList<QUrl> asked;
    std::function<void(bool)> pending;
    ExternalLink::setOpener([&](const QUrl& url, std::function<void(bool)> done) {
        asked << url;
        pending = std::move(done);
    });
    QWidget window;
    window.show();
    const QUrl address("https://app.example.com/invoices/new");
    ExternalLink::open(address, &window);
    ASSERT_TRUE(pending);
    std::exchange(pending, nullptr)(true);
    EXPECT_EQ(window.findChild<QDialog*>("BrowserDidNotOpen"), nullptr);
    ExternalLink::open(address, &window);
    EXPECT_EQ(asked, (QList<QUrl>{address, address}));
    EXPECT_EQ(window.findChild<QDialog*>("BrowserDidNotOpen"), nullptr);
    std::exchange(pending, nullptr)(false);
    auto* dialog = window.findChild<QDialog*>("BrowserDidNotOpen");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // Inside the window, as the other notices are, with its title as the sheet's heading.
    EXPECT_FALSE(dialog->isWindow());
    EXPECT_NE(SheetOverlay::of(dialog), nullptr);
    auto* heading = dialog->findChild<QLabel*>("Title");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text(), "No browser opened");
    // Its own surface, not the dimmed window through it.
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_OpaquePaintEvent));
    auto* field = dialog->findChild<QLineEdit*>("Address");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), address.toString());
    EXPECT_EQ(field->selectedText(), address.toString());
    // Return in the address field copies it; the buttons are alike, none with an icon.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), address.toString());
    QStringList buttons;
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        buttons.append(button->text());
        EXPECT_TRUE(button->icon().isNull()) << button->text().toStdString();
    }
    EXPECT_EQ(buttons, QStringList({"Close", "Copied"}));
    EXPECT_TRUE(dialog->isVisible());
    dialog->close();
    ExternalLink::setOpener(nullptr);
}

// In a row narrower than title and labels together, the labels give way first and are
// counted; the title shows whole while it fits the row at all.
TEST(IssueRowView, LabelsGiveWayToTheTitleAndAreCounted) {
    IssueRowModel model;
    model.identifier = "AB-15";
    model.title = "Odile asked about a second prep sink";
    model.labels = {{"l1", "Client decision", "client", std::nullopt},
                    {"l2", "Plumbing", "plumbing", std::nullopt}};
    const auto drawn = [&](int width) {
        test::DrawnText device(QSize(width, 40));
        QPainter painter(&device);
        IssueRowView::paint(painter, QRect(0, 0, width, 40), model, IssueRowLayout::wide);
        painter.end();
        return device.texts();
    };
    const QStringList wide = drawn(900);
    EXPECT_TRUE(wide.contains(model.title));
    EXPECT_TRUE(wide.contains("Client decision"));
    EXPECT_TRUE(wide.contains("Plumbing"));
    const QStringList narrow = drawn(420);
    EXPECT_TRUE(narrow.contains(model.title)) << narrow.join('|').toStdString();
    EXPECT_FALSE(narrow.contains("Plumbing"));
    EXPECT_TRUE(narrow.contains("+2") || narrow.contains("+1")) << narrow.join('|').toStdString();
}

TEST(ChipFit, ChipsThatDoNotFitAreCountedAfterThoseThatDo) {
    const auto measure = [](const QString& text) { return int(text.size()) * 7; }; // "+2" is 14 wide
    struct Case {
        QList<int> widths;
        int available;
        qsizetype limit;
        qsizetype shown;
        QString overflow;
    };
    for (const Case& c : {
             Case{{}, 100, -1, 0, ""},
             Case{{40, 40}, 84, -1, 2, ""},        // 40 + 4 + 40 fits exactly
             Case{{40, 40, 40}, 100, -1, 1, "+2"}, // two chips leave no room for "+1"
             Case{{40, 40, 40}, 106, -1, 2, "+1"}, // 40 + 4 + 40 + 4 + 14
             Case{{200, 40}, 60, -1, 1, "+1"},     // the first chip shows, cut
             Case{{20, 20, 20, 20, 20}, 500, 3, 3, "+2"},
         }) {
        const ChipFit fit = fitChips(c.widths, c.available, 4, measure, c.limit);
        EXPECT_EQ(fit.shown, c.shown) << c.available;
        EXPECT_EQ(fit.overflow, c.overflow) << c.available;
    }
}

// A split button is framed in both looks, with a divider before its chevron; the text runs the
// button's own action and the whole chevron part opens the menu.
TEST(SplitMenuButton, FramedInBothLooksEachPartDoingItsOwn) {
    struct RestoreLight {
        ~RestoreLight() {
            qApp->setStyleSheet(QString());
            OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
        }
    } restore;
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        OrvaneAppearance::instance().setTheme(dark ? OrvaneTheme::dark : OrvaneTheme::light);
        qApp->setStyleSheet(OrvaneAppearance::styleSheet(dark));
        QWidget host;
        auto* layout = new QHBoxLayout(&host);
        auto* button = new SplitMenuButton(QStringLiteral("Record"), &host);
        auto* menu = new QMenu(button);
        menu->addAction(QStringLiteral("Last 12 months"));
        button->setMenu(menu);
        layout->addWidget(button);
        layout->addStretch(1);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()) +
                                       2 * SplitMenuButton::padding + SplitMenuButton::menuWidth);
        const QImage image = button->grab().toImage();
        const double ratio = image.devicePixelRatio();
        const auto at = [&](int x, int y) { return image.pixelColor(int(x * ratio), int(y * ratio)); };
        const QColor fill = at(4, button->height() / 2);
        EXPECT_EQ(fill, OrvaneColor::background());
        EXPECT_NE(at(button->width() / 3, 0), fill) << "no frame";
        EXPECT_NE(at(button->width() - SplitMenuButton::menuWidth, button->height() / 2), fill)
            << "no divider";

        int clicks = 0;
        QObject::connect(button, &QToolButton::clicked, [&] { ++clicks; });
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
        EXPECT_EQ(clicks, 1);
        EXPECT_FALSE(menu->isVisible());
        // The menu runs its own loop while open: closed from inside it.
        bool opened = false;
        QTimer::singleShot(0, menu, [&] {
            opened = menu->isVisible();
            menu->close();
        });
        QTest::mouseClick(button, Qt::LeftButton, {}, button->menuRect().topLeft() + QPoint(2, 4));
        EXPECT_TRUE(opened);
        EXPECT_EQ(clicks, 1);
    }
}

} // namespace orvane::ORVANE_TEST_FILE
