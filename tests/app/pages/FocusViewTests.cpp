#include "app/pages/ContinueCardButton.h"
#include "app/pages/FocusView.h"
#include "app/pages/IssueRowButton.h"
#include "app/shell/DefaultShellParts.h"
#include "app/shell/FirstPaintWatch.h"
#include "app/shell/MainWindowView.h"
#include "design/page/LoadStateView.h"
#include "design/page/SectionLoading.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/views/IssueRowView.h"
#include "design/views/KeptPicture.h"
#include "design/views/StateViews.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/demo/DemoData.h"
#include "kit/platform/AfterFirstPaint.h"
#include "kit/stores/InboxStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "tests/app/shell/ShellFixture.h"
#include "tests/kit/stores/PlanningStoresFixture.h"

#include "tests/support/DrawnText.h"
#include "tests/support/ShownTexts.h"

#include <gtest/gtest.h>
#include <optional>
#include <QAbstractButton>
#include <QApplication>
#include <QChildEvent>
#include <QExposeEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

namespace orvane::ORVANE_TEST_FILE {

namespace {

class FocusViewTest : public ::testing::Test, public test::ShellFixture {};

using Group = FocusView::Item::Group;
using test::waitUntil;

// The workspace's stores on a demo back end that counts, holds and fails calls, with the page
// over them shown off screen.
class FocusViewStoresTest : public test::PlanningStoresTest {
protected:
    void SetUp() override {
        PlanningStoresTest::SetUp();
        signIn();
        stores =
            std::make_shared<WorkspaceStores>(api, cache, workspace.get(), session.get(), settings.get());
    }
    void TearDown() override {
        page.reset();
        PlanningStoresTest::TearDown();
        stores.reset();
    }

    void showPage() {
        page = std::make_unique<FocusView>(nullptr, &router, stores);
        page->resize(900, 700);
        page->show();
    }
    bool loaded() const { return work()->load().lastLoadedAt && !work()->load().isRefreshing; }
    WorkStore* work() const { return stores->work(); }

    int resumeRequests(const QString& id) const { return backend->calls.value("fetchIssueResume:" + id); }
    int resumeRequests() const {
        int total = 0;
        for (auto it = backend->calls.cbegin(); it != backend->calls.cend(); ++it)
            total += it.key().startsWith("fetchIssueResume:") ? it.value() : 0;
        return total;
    }

    // A visible button of the page with this text.
    QAbstractButton* button(const QString& text) const {
        for (QAbstractButton* candidate : page->findChildren<QAbstractButton*>()) {
            if (candidate->text() == text && candidate->isVisibleTo(page.get()))
                return candidate;
        }
        return nullptr;
    }
    bool showsText(const QString& text) const { return test::shownTexts(page.get(), true).contains(text); }
    // The count beside a section's title.
    QString headerCount(const QString& title) const {
        for (SectionHeaderView* header : page->findChildren<SectionHeaderView*>()) {
            if (header->title() == title && header->isVisibleTo(page.get()))
                return header->countText();
        }
        return {};
    }
    QStringList listedIds(Group group) const {
        QStringList ids;
        for (const FocusView::Item& item : page->focusOrder()) {
            if (item.group == group)
                ids.append(item.id);
        }
        return ids;
    }
    ContinueCardButton* card(const QString& id) const {
        return qobject_cast<ContinueCardButton*>(page->cardOrRow({Group::continueCards, id}));
    }

    // Moves an issue the page has not asked briefs for into progress, as the most recently
    // updated one.
    QString startAnotherIssue() {
        QStringList continued;
        for (const IssueListItem& item : work()->continueItems())
            continued.append(item.issue.id);
        for (const IssueListItem& item : work()->items()) {
            if (continued.contains(item.issue.id) || page->briefsAsked().contains(item.issue.id) ||
                item.issue.archivedAt)
                continue;
            Issue issue = item.issue;
            issue.statusId = DemoData::StatusID::inProgress;
            issue.updatedAt = work()->now().addDays(1);
            work()->applyIssueUpdate(issue);
            return issue.id;
        }
        ADD_FAILURE() << "every issue is already a continue item";
        return {};
    }

    MacRouter router;
    std::shared_ptr<WorkspaceStores> stores;
    std::unique_ptr<FocusView> page;
};

// A card of the Continue section, as the tests of its drawing give it.
ReentryCardModel sampleCard() {
    ReentryCardModel model;
    model.id = "issue-1";
    model.identifier = "AB-1";
    model.title = "Confirm the tile selection";
    model.summary = "Two splashback candidates are on the shortlist.";
    model.staleText = "Today";
    model.nextAction = "Bring both samples";
    return model;
}

} // namespace

TEST(FocusViewCards, APlaceholderCardShowsTheIssueAndTheToneOfItsStatusType) {
    const WorkspaceLookup lookup(DemoData::meta());
    IssueListItem item = DemoData::triageIssue();
    namespace S = DemoData::StatusID;
    struct Case {
        QString statusId;
        OrvaneTone tone;
    };
    for (const Case& c : {Case{S::triage, OrvaneTone::info}, Case{S::backlog, OrvaneTone::faint},
                          Case{S::todo, OrvaneTone::info}, Case{S::inProgress, OrvaneTone::warn},
                          Case{S::done, OrvaneTone::ok}, Case{S::canceled, OrvaneTone::faint},
                          Case{"status-gone", OrvaneTone::info}}) {
        item.issue.statusId = c.statusId;
        EXPECT_EQ(FocusView::placeholderCard(item, lookup, false).statusTone, c.tone)
            << c.statusId.toStdString();
    }
    const ReentryCardModel waiting = FocusView::placeholderCard(item, lookup, false);
    EXPECT_EQ(waiting.id, item.issue.id);
    EXPECT_EQ(waiting.identifier, item.issue.identifier);
    EXPECT_EQ(waiting.title, item.issue.title);
    EXPECT_EQ(waiting.summary, "Rebuilding the thread…");
    EXPECT_TRUE(waiting.staleText.isEmpty());
    EXPECT_FALSE(waiting.nextAction);
    EXPECT_EQ(FocusView::placeholderCard(item, lookup, true).summary, "Brief unavailable.");
}

// A card draws its texts itself: each in the colour it names (the status tone's dot among them),
// and raised by the focus, one point higher with the teal outline.
TEST(FocusViewCards, ACardDrawsItsTextsInItsColoursAndRisesWhenFocused) {
    ReentryCardModel model = sampleCard();
    model.statusTone = OrvaneTone::ok;
    ContinueCardButton card(model);
    card.resize(360, card.heightForWidth(360));
    EXPECT_GT(card.heightForWidth(200), card.heightForWidth(360)); // the summary wraps

    test::DrawnText drawn(card.size());
    card.render(&drawn);
    for (const char* text : {"AB-1", "Today", "Confirm the tile selection", "Next: Bring both samples"})
        EXPECT_TRUE(drawn.texts().contains(QString::fromUtf8(text)))
            << text << drawn.texts().join('|').toStdString();

    const auto hasColour = [](const QImage& image, const QRect& area, const QColor& colour) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixelColor(x, y).rgb() == colour.rgb())
                    return true;
        return false;
    };
    const QImage resting = card.grab().toImage();
    EXPECT_TRUE(hasColour(resting, QRect(8, 0, 20, 30), toneColor(OrvaneTone::ok)));
    // Resting, the card starts a point down; raised, its top edge carries the teal outline.
    const QColor restingTop = resting.pixelColor(180, 0);
    card.setFocused(true);
    EXPECT_TRUE(card.raised());
    const QColor raisedTop = card.grab().toImage().pixelColor(180, 0);
    EXPECT_NE(raisedTop.rgb(), restingTop.rgb());
    EXPECT_GT(raisedTop.green() - raisedTop.red(), 10);
    EXPECT_LT(restingTop.green() - restingTop.red(), 5);
}

namespace {

QImage renderedOn(QWidget* widget, const QColor& under) {
    QImage image(widget->size(), QImage::Format_RGB32);
    image.fill(under);
    widget->render(&image);
    return image;
}

// A row as the page made it before its button drew it: the highlight's fill under an issue row
// view drawn on its own.
class RowAsBefore : public QWidget {
public:
    RowAsBefore(const IssueRowModel& model, QColor fill)
        : m_fill(fill)
        , m_row(new IssueRowView(model, IssueRowLayout::wide, this)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        if (m_fill.isValid())
            QPainter(this).fillRect(rect(), m_fill);
    }
    void resizeEvent(QResizeEvent*) override { m_row->setGeometry(rect()); }

private:
    QColor m_fill;
    IssueRowView* m_row;
};

} // namespace

// A row draws its pieces itself, from kept pictures on the page's fill, where the row view it
// held drew them: the same size and the same pixels at rest, focused and under the pointer, with
// and without labels, project and assignee, cut titles at a narrow width, in both appearances,
// first drawn and again from what was kept. A card's kept panel is its panel drawn directly.
TEST(FocusViewRows, ARowAndACardDrawTheirPiecesAsTheirWidgetsDid) {
    struct RestoreLight {
        ~RestoreLight() { OrvaneAppearance::instance().setTheme(OrvaneTheme::light); }
    } restore;
    IssueRowModel full;
    full.id = "issue-1";
    full.identifier = "AB-1";
    full.title = "Confirm the tile selection with Odile";
    full.priority = OrvanePriority::high;
    full.statusType = OrvaneStatusType::started;
    full.statusName = "In Progress";
    full.labels = {{"label-1", "Client decision", "client", "#6B7280"},
                   {"label-2", "Materials", "materials", "#38BDF8"}};
    full.projectName = "Quillhaven Street kitchen";
    full.assigneeName = "Rowan Tessaly";
    full.dateText = "1w";
    IssueRowModel bare;
    bare.id = "issue-2";
    bare.identifier = "AB-15";
    bare.title = "Odile asked about a second pre-wiring visit for the pantry lights";
    bare.priority = OrvanePriority::noPriority;
    bare.statusType = OrvaneStatusType::triage;
    for (const OrvaneTheme theme : {OrvaneTheme::light, OrvaneTheme::dark}) {
        OrvaneAppearance::instance().setTheme(theme);
        const QColor under = OrvaneColor::windowBackground();
        for (const IssueRowModel& model : {full, bare}) {
            for (const int width : {900, 330}) {
                for (const int state : {0, 1, 2}) { // at rest, focused, under the pointer
                    IssueRowButton row(model);
                    row.backdrop = [] { return OrvaneColor::windowBackground(); };
                    row.resize(width, row.sizeHint().height());
                    EXPECT_EQ(row.sizeHint(), IssueRowView(model).sizeHint());
                    QColor fill;
                    if (state == 1) {
                        row.setFocused(true);
                        fill = OrvaneColor::selected();
                    } else if (state == 2) {
                        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
                        QCoreApplication::sendEvent(&row, &enter);
                        fill = OrvaneColor::hover();
                    }
                    RowAsBefore before(model, fill);
                    before.resize(row.size());
                    const QImage expected = renderedOn(&before, under);
                    const std::string what = model.identifier.toStdString() + " at " + std::to_string(width) +
                                             ", state " + std::to_string(state);
                    EXPECT_EQ(renderedOn(&row, under), expected) << what;
                    const int drawn = keptPicturesDrawn();
                    EXPECT_EQ(renderedOn(&row, under), expected) << what << ", again";
                    EXPECT_EQ(keptPicturesDrawn(), drawn) << what;
                }
            }
        }
        const ReentryCardModel model = sampleCard();
        ContinueCardButton kept(model);
        kept.backdrop = [] { return OrvaneColor::windowBackground(); };
        ContinueCardButton direct(model);
        for (ContinueCardButton* card : {&kept, &direct})
            card->resize(360, card->heightForWidth(360));
        EXPECT_EQ(renderedOn(&kept, under), renderedOn(&direct, under));
        EXPECT_EQ(renderedOn(&kept, under), renderedOn(&direct, under)) << "again";
    }
}

TEST(FocusViewCards, TheEmptyStatesHaveBundledSymbols) {
    for (const char* symbol : {"play.circle", "checkmark.shield", "clock", "tray"}) {
        const QString path = OrvaneSymbols::resourcePath(QString::fromLatin1(symbol));
        EXPECT_TRUE(QFile::exists(path)) << symbol << " -> " << path.toStdString();
    }
}

TEST(FocusViewLayout, ColumnsAndArrangementFollowTheAreaWidth) {
    struct Case {
        double width;
        int columns;
        bool wide;
    };
    for (const Case& c : {Case{0, 1, false}, Case{856, 1, false}, Case{857, 3, false}, Case{1087, 3, false},
                          Case{1088, 3, true}, Case{2000, 3, true}}) {
        EXPECT_EQ(FocusView::continueColumns(c.width), c.columns) << c.width;
        EXPECT_EQ(FocusView::isWide(c.width), c.wide) << c.width;
    }
    EXPECT_DOUBLE_EQ(FocusView::inboxWidth(1088), 300);
    EXPECT_DOUBLE_EQ(FocusView::inboxWidth(1236), 344.4);
    EXPECT_DOUBLE_EQ(FocusView::inboxWidth(1656), 470.4);
    EXPECT_DOUBLE_EQ(FocusView::inboxWidth(3000), 470.4);
}

TEST_F(FocusViewTest, TheWorkSectionShowsTheDemoRecordsAndTheKeysWalkThem) {
    // The demo's issues are assigned to its own person.
    SessionUser me = person();
    me.id = DemoData::currentUserID;
    signIn({workspace("w1", "Alder")}, "w1", test::directory("w1"), me);
    MainWindowView window(app.get(), defaultShellParts());
    window.resize(1200, 800);
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.findChild<FocusView*>() != nullptr; }, 5000));
    auto* page = window.findChild<FocusView*>();
    auto stores = app->services()->stores();
    ASSERT_TRUE(stores);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->shownTitles().isEmpty(); }, 5000));
    EXPECT_TRUE(page->shownTitles().contains(stores->work()->recentlyTouched().value(0).issue.title));

    const QList<FocusView::Item> order = page->focusOrder();
    ASSERT_FALSE(order.isEmpty());
    EXPECT_FALSE(page->openFocused()); // nothing focused: Return passes on
    page->step(-1);
    EXPECT_EQ(page->focusedItem(), order.first());
    page->step(-1);
    EXPECT_EQ(page->focusedItem(), order.first());
    for (qsizetype i = 0; i < order.size() + 2; ++i)
        page->step(1);
    EXPECT_EQ(page->focusedItem(), order.last());
    EXPECT_TRUE(page->openFocused());
    ASSERT_EQ(window.router()->path().size(), 1);
}

// The hold on start-up's deferred work ends with the first picture of a usable screen, not with
// the launch surface's; a window stuck on that ends it after the watch's patience.
TEST_F(FocusViewTest, TheFirstPictureOfThePageEndsTheStartUpHold) {
    struct Hold {
        Hold() { AfterFirstPaint::hold(); }
        ~Hold() { AfterFirstPaint::release(); }
    };
    MainWindowView window(app.get(), defaultShellParts());
    window.resize(1200, 800);
    {
        Hold hold;
        FirstPaintWatch impatient(&window, 50);
        window.show();
        ASSERT_EQ(window.currentScreen(), MainWindowView::Screen::launch);
        EXPECT_FALSE(FirstPaintWatch::showsUsableScreen(window, window.screenWidget()));
        ASSERT_TRUE(QTest::qWaitFor([] { return !AfterFirstPaint::holding(); }, 5000));
    }
    Hold hold;
    FirstPaintWatch watch(&window, 60'000);
    SessionUser me = person();
    me.id = DemoData::currentUserID;
    signIn({workspace("w1", "Alder")}, "w1", test::directory("w1"), me);
    ASSERT_TRUE(QTest::qWaitFor([] { return !AfterFirstPaint::holding(); }, 5000));
    auto* page = window.findChild<FocusView*>();
    ASSERT_TRUE(page);
    EXPECT_TRUE(FirstPaintWatch::showsUsableScreen(window, page));
    // The start-up measure of content waits for the page's lists, not the empty page before them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->showsContent(); }, 5000));
    EXPECT_TRUE(FirstPaintWatch::showsContent(window, page));
}

// At start-up the window is shown at once, and its first picture waits until its page has what
// it loaded, so it is the page with its lists; a screen that takes longer than the patience is
// painted as it is.
TEST_F(FocusViewTest, TheWindowsFirstPictureWaitsForItsPageLoadedOrItsPatience) {
    struct Hold {
        Hold() { AfterFirstPaint::hold(); }
        ~Hold() { AfterFirstPaint::release(); }
    };
    // The paints of the window's widgets, and whether its page showed its content at the first.
    struct Paints : QObject {
        QWidget* window = nullptr;
        int count = 0;
        std::optional<bool> firstShowedContent;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && watched->isWidgetType() &&
                static_cast<QWidget*>(watched)->window() == window) {
                if (++count == 1) {
                    auto* page = window->findChild<FocusView*>();
                    firstShowedContent = page && page->showsContent();
                }
            }
            return false;
        }
    };
    Hold hold;
    {
        MainWindowView stuck(app.get(), defaultShellParts());
        Paints paints;
        paints.window = &stuck;
        qApp->installEventFilter(&paints);
        FirstPaintWatch watch(&stuck, 60'000);
        watch.showWhenReady(40);
        EXPECT_TRUE(stuck.isVisible());
        ASSERT_EQ(stuck.currentScreen(), MainWindowView::Screen::launch);
        EXPECT_FALSE(FirstPaintWatch::readyToShow(stuck));
        EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 5000));
        qApp->removeEventFilter(&paints);
    }
    MainWindowView window(app.get(), defaultShellParts());
    window.resize(1200, 800);
    Paints paints;
    paints.window = &window;
    qApp->installEventFilter(&paints);
    FirstPaintWatch watch(&window, 60'000);
    watch.showWhenReady(60'000);
    EXPECT_TRUE(window.isVisible());
    // quiet: time for what must not happen
    QTest::qWait(30);
    EXPECT_EQ(paints.count, 0);
    SessionUser me = person();
    me.id = DemoData::currentUserID;
    signIn({workspace("w1", "Alder")}, "w1", test::directory("w1"), me);
    ASSERT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 5000));
    qApp->removeEventFilter(&paints);
    EXPECT_EQ(paints.firstShowedContent, true);
    EXPECT_TRUE(FirstPaintWatch::readyToShow(window));
}

// The page is filled while its window waits for it, before anything has painted it at its width:
// its sections are made once, for the columns and the arrangement it is shown with, not for none
// and again once the window is painted.
TEST(FocusViewStartUp, APageFilledBeforeItsWindowAppearsIsMadeOnceForItsWidth) {
    struct Hold {
        Hold() { AfterFirstPaint::hold(); }
        ~Hold() { AfterFirstPaint::release(); }
    };
    // The page's width as its first section is made, and how many sections are made.
    struct Sections : QObject {
        QWidget* window = nullptr;
        std::optional<double> width;
        int made = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::ChildAdded &&
                qobject_cast<SectionHeaderView*>(static_cast<QChildEvent*>(event)->child())) {
                ++made;
                if (auto* page = window->findChild<FocusView*>(); page && !width)
                    width = page->areaWidth();
            }
            return false;
        }
    };
    struct Case {
        QSize window;
        int columns;
        bool wide;
    };
    for (const Case& c : {Case{{1480, 900}, 3, true}, Case{{960, 600}, 1, false}}) {
        SCOPED_TRACE(c.window.width());
        // The size asked for at launch, kept as asked (the window is otherwise fitted to the
        // screen, and its frame, once shown).
        LaunchOptions launch;
        launch.windowSize = QSizeF(c.window);
        test::ShellFixture shell(launch);
        Hold hold;
        MainWindowView window(shell.app.get(), defaultShellParts());
        Sections sections;
        sections.window = &window;
        qApp->installEventFilter(&sections);
        FirstPaintWatch watch(&window, 60'000);
        watch.showWhenReady(60'000);
        SessionUser me = test::ShellFixture::person();
        me.id = DemoData::currentUserID;
        shell.signIn({test::ShellFixture::workspace("w1", "Alder")}, "w1", test::directory("w1"), me);
        // Until the first picture: the hold on deferred work ends with it.
        ASSERT_TRUE(QTest::qWaitFor([] { return !AfterFirstPaint::holding(); }, 5000));
        qApp->removeEventFilter(&sections);
        auto* page = window.findChild<FocusView*>();
        ASSERT_TRUE(page);
        EXPECT_TRUE(page->showsContent());
        // turn: for what is already posted (layout, paint)
        QTest::qWait(20);
        EXPECT_EQ(FocusView::continueColumns(page->areaWidth()), c.columns);
        EXPECT_EQ(FocusView::isWide(page->areaWidth()), c.wide);
        ASSERT_TRUE(sections.width);
        EXPECT_EQ(FocusView::continueColumns(*sections.width), c.columns);
        EXPECT_EQ(FocusView::isWide(*sections.width), c.wide);
        // Continue, the two lists and the Inbox column, each made once: the Inbox column waits
        // for the Inbox's captures rather than being made empty first.
        EXPECT_EQ(sections.made, 4);
    }
}

TEST_F(FocusViewStoresTest, TheFirstLoadShowsFindingYourPlaceThenTheCardsWithTheirBriefs) {
    backend->gate.hold("listIssues");
    showPage();
    ASSERT_TRUE(waitUntil([&] { return backend->gate.waiting("listIssues") == 1; }));
    EXPECT_EQ(page->loadFrame()->shown(), LoadStateView::Shown::loading);
    backend->gate.release("listIssues");
    ASSERT_TRUE(waitUntil([&] { return loaded() && !work()->briefs().isEmpty(); }));
    EXPECT_EQ(page->loadFrame()->shown(), LoadStateView::Shown::content);
    EXPECT_TRUE(showsText(work()->headerLine()));
    EXPECT_TRUE(showsText("Pick up the thread"));
    ASSERT_FALSE(work()->continueItems().isEmpty());
    for (const IssueListItem& item : work()->continueItems()) {
        ASSERT_TRUE(card(item.issue.id));
        EXPECT_EQ(card(item.issue.id)->model(), *work()->card(item));
    }
    EXPECT_FALSE(button("Retry briefs"));
    EXPECT_TRUE(button("Review all"));
}

// While the application starts, the page's sections wait for the data or the first picture,
// the preferences and the Actions list for the picture; after it everything is there. The
// briefs come with the data, and the sidebar's Actions count with the page's lists: they are
// part of the first picture.
TEST_F(FocusViewStoresTest, AtStartUpWhatWaitsForTheFirstPictureAllComesAfterIt) {
    struct Hold {
        Hold() { AfterFirstPaint::hold(); }
        ~Hold() { AfterFirstPaint::release(); }
    };
    auto hold = std::make_unique<Hold>();
    backend->gate.hold("listIssues");
    showPage();
    QCoro::Task<void> others = stores->restoreAndRefresh();
    // The Focus page's list and the Inbox column's triage list are both held. Either store may
    // reach the back end first: a cache read that has already finished when it is awaited
    // goes on at once, without a turn of the event loop.
    ASSERT_TRUE(waitUntil([&] { return backend->gate.waiting("listIssues") == 2; }));
    EXPECT_EQ(page->loadFrame()->shown(), LoadStateView::Shown::loading);
    EXPECT_FALSE(page->showsContent());
    const auto madeSection = [&] {
        const auto headers = page->findChildren<SectionHeaderView*>();
        return std::any_of(headers.begin(), headers.end(),
                           [](SectionHeaderView* header) { return header->title() == "Needs attention"; });
    };
    EXPECT_FALSE(madeSection());
    backend->gate.releaseAll();
    ASSERT_TRUE(waitUntil([&] { return loaded(); }));
    // The data came: the sections are made at once.
    EXPECT_TRUE(madeSection());
    ASSERT_FALSE(work()->continueItems().isEmpty());
    // The Inbox column is part of the page: its list loads with the page's own, and the
    // briefs of the continue cards with it.
    ASSERT_TRUE(waitUntil([&] { return page->showsContent(); }));
    EXPECT_TRUE(stores->inbox()->load().lastLoadedAt.has_value());
    EXPECT_EQ(resumeRequests(), int(work()->continueItems().size()));
    for (const IssueListItem& item : work()->continueItems()) {
        ASSERT_TRUE(card(item.issue.id));
        EXPECT_EQ(card(item.issue.id)->model(), *work()->card(item));
    }
    EXPECT_TRUE(waitUntil([&] { return stores->actions()->badgeSettled(); }));
    EXPECT_FALSE(stores->actions()->load().lastLoadedAt);
    EXPECT_FALSE(stores->preferences()->load().lastLoadedAt);

    hold.reset();
    test::await(std::move(others));
    EXPECT_TRUE(stores->inbox()->load().lastLoadedAt);
    EXPECT_TRUE(stores->actions()->load().lastLoadedAt);
    EXPECT_TRUE(stores->preferences()->load().lastLoadedAt);
}

// At start-up the window shows once its page shows its content (see FirstPaintWatch): by
// then the page is whole, every section there and the continue cards with their briefs rather
// than placeholders replaced a moment after the first picture.
TEST_F(FocusViewStoresTest, ThePageShowsItsContentOnlyOnceItIsWhole) {
    struct Hold {
        Hold() { AfterFirstPaint::hold(); }
        ~Hold() { AfterFirstPaint::release(); }
    };
    auto hold = std::make_unique<Hold>();
    page = std::make_unique<FocusView>(nullptr, &router, stores);
    page->resize(900, 700);
    QCoro::Task<void> loading = stores->restoreAndRefresh();
    ASSERT_TRUE(waitUntil([&] { return page->showsContent(); }));
    QStringList headers;
    // A section replaced goes on the next turn of the event loop, hidden.
    for (SectionHeaderView* header : page->findChildren<SectionHeaderView*>()) {
        if (header->isVisibleTo(page.get()))
            headers.append(header->title());
    }
    EXPECT_EQ(headers, QStringList({"Continue", "Needs attention", "Recently touched", "Inbox"}));
    ASSERT_FALSE(work()->continueItems().isEmpty());
    for (const IssueListItem& item : work()->continueItems()) {
        ASSERT_TRUE(card(item.issue.id));
        EXPECT_NE(card(item.issue.id)->model().summary, "Rebuilding the thread…");
        EXPECT_EQ(card(item.issue.id)->model(), *work()->card(item));
    }
    EXPECT_TRUE(AfterFirstPaint::holding());
    hold.reset();
    test::await(std::move(loading));
}

TEST_F(FocusViewStoresTest, TheRefreshTokenLoadsAgainOnceNoDetailPageCoversThePage) {
    // A token that changes while the load (briefs included) still runs joins it; wait for its end.
    showPage();
    auto* loads = page->findChild<LoadsOnce*>();
    ASSERT_TRUE(loads);
    ASSERT_TRUE(waitUntil([&] { return loaded() && !work()->briefs().isEmpty() && !loads->isLoading(); }));
    ASSERT_EQ(backend->calls.value("listIssues"), 1);
    router.bumpRefreshToken();
    ASSERT_TRUE(waitUntil([&] { return backend->calls.value("listIssues") == 2 && !loads->isLoading(); }));

    router.push(ContentSelection::of(ContentSelection::Kind::issue, "covering"));
    router.bumpRefreshToken();
    test::spinEventLoop(std::chrono::milliseconds(30));
    EXPECT_EQ(backend->calls.value("listIssues"), 2);
    router.pop();
    ASSERT_TRUE(waitUntil([&] { return backend->calls.value("listIssues") == 3; }));
}

TEST_F(FocusViewStoresTest, ALoadFailureWithoutDataOffersARetryThatRefreshes) {
    backend->failures.insert("listIssues", test::serverRefusal("The list is not available."));
    showPage();
    ASSERT_TRUE(waitUntil([&] { return page->loadFrame()->shown() == LoadStateView::Shown::error; }));
    EXPECT_TRUE(showsText("The list is not available."));
    QAbstractButton* retry = button("Try again");
    ASSERT_TRUE(retry);
    retry->click();
    ASSERT_TRUE(waitUntil([&] { return page->loadFrame()->shown() == LoadStateView::Shown::content; }));
    EXPECT_EQ(backend->calls.value("listIssues"), 2);
}

TEST_F(FocusViewStoresTest, CachedCardsWaitForTheirBriefsAndAFailedFetchOffersRetryBriefs) {
    // The cached list is shown while the service is asked; its cards have no brief yet.
    showPage();
    ASSERT_TRUE(waitUntil([&] { return loaded() && !work()->briefs().isEmpty(); }));
    page.reset();
    auto fresh =
        std::make_shared<WorkspaceStores>(api, cache, workspace.get(), session.get(), settings.get());
    stores = fresh;
    backend->gate.hold("listIssues");
    showPage();
    ASSERT_TRUE(waitUntil([&] { return !work()->continueItems().isEmpty(); }));
    const QString first = work()->continueItems().first().issue.id;
    ASSERT_TRUE(card(first));
    EXPECT_EQ(card(first)->model().summary, "Rebuilding the thread…");

    backend->failures.insert("fetchIssueResume:" + first, test::serverRefusal());
    backend->gate.release("listIssues");
    ASSERT_TRUE(waitUntil([&] { return work()->briefsFailed(); }));
    ASSERT_TRUE(card(first));
    EXPECT_EQ(card(first)->model().summary, "Brief unavailable.");
    QAbstractButton* retry = button("Retry briefs");
    ASSERT_TRUE(retry);

    const QSet<QString> asked = page->briefsAsked();
    const int before = resumeRequests(first);
    retry->click();
    ASSERT_TRUE(waitUntil([&] { return !work()->briefsFailed(); }));
    EXPECT_EQ(resumeRequests(first), before + 1);
    EXPECT_EQ(page->briefsAsked(), asked);
    EXPECT_NE(card(first)->model().summary, "Brief unavailable.");
    EXPECT_FALSE(button("Retry briefs"));
}

// A page in a window shown but not yet exposed (its first picture held for the page, as at
// start-up) waits for its continue cards' briefs rather than making placeholders first; exposed
// before the briefs come, it makes its cards then, before the paint the exposure brings.
TEST_F(FocusViewStoresTest, CardsWaitWhileTheWindowIsNotExposedAndAreMadeAsItIs) {
    struct Hold {
        Hold() { AfterFirstPaint::hold(); }
        ~Hold() { AfterFirstPaint::release(); }
    } hold;
    // Keeps the host's exposure from it, as the window's first-paint watch does.
    struct HeldExposure : QObject {
        QWindow* window = nullptr;
        bool held = false;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (watched != window || event->type() != QEvent::Expose)
                return false;
            held = true;
            return true;
        }
    };
    IssueListItem only = DemoData::triageIssue();
    only.issue.id = "only";
    only.issue.statusId = DemoData::StatusID::inProgress;
    only.issue.assigneeId = DemoData::currentUserID;
    backend->issues = {only};
    backend->gate.hold("fetchIssueResume:only");
    QWidget host;
    host.resize(1000, 700);
    auto* layout = new QVBoxLayout(&host);
    (void)host.winId();
    HeldExposure exposure;
    exposure.window = host.windowHandle();
    qApp->installEventFilter(&exposure);
    host.show();
    auto* shown = new FocusView(nullptr, &router, stores, &host);
    layout->addWidget(shown);
    const auto onlyCard = [shown] {
        return qobject_cast<ContinueCardButton*>(shown->cardOrRow({Group::continueCards, "only"}));
    };
    ASSERT_TRUE(waitUntil([&] { return backend->gate.waiting("fetchIssueResume:only") == 1; }));
    // quiet: time for what must not happen
    QTest::qWait(20);
    EXPECT_TRUE(exposure.held);
    EXPECT_FALSE(onlyCard());
    qApp->removeEventFilter(&exposure);
    QExposeEvent exposed(QRegion(QRect(QPoint(), host.windowHandle()->size())));
    QCoreApplication::sendEvent(host.windowHandle(), &exposed);
    ASSERT_TRUE(onlyCard());
    EXPECT_EQ(onlyCard()->model().summary, "Rebuilding the thread…");
    backend->gate.release("fetchIssueResume:only");
    ASSERT_TRUE(
        waitUntil([&] { return onlyCard() && onlyCard()->model().summary != "Rebuilding the thread…"; }));
}

TEST_F(FocusViewStoresTest, RetryBriefsStaysOfferedWhenNoContinueItemIsLeft) {
    IssueListItem only = DemoData::triageIssue();
    only.issue.id = "only";
    only.issue.statusId = DemoData::StatusID::inProgress;
    only.issue.assigneeId = DemoData::currentUserID;
    backend->issues = {only};
    backend->failures.insert("fetchIssueResume:only", test::serverRefusal());
    showPage();
    ASSERT_TRUE(waitUntil([&] { return loaded() && work()->briefsFailed(); }));
    ASSERT_TRUE(button("Retry briefs"));
    // The issue is finished elsewhere: the list empties, the failed fetch still stands.
    only.issue.statusId = DemoData::StatusID::done;
    work()->applyIssueUpdate(only.issue);
    ASSERT_TRUE(work()->continueItems().isEmpty());
    EXPECT_TRUE(showsText("No active thread"));
    EXPECT_TRUE(button("Retry briefs"));
}

TEST_F(FocusViewStoresTest, EveryEmptyListShowsItsEmptyStateAndACountOfZero) {
    backend->issues.clear();
    showPage();
    ASSERT_TRUE(waitUntil([&] { return loaded(); }));
    for (const char* title :
         {"No active thread", "Nothing needs intervention", "Nothing assigned yet", "Inbox clear"})
        EXPECT_TRUE(showsText(title)) << title;
    int zeros = 0;
    for (SectionHeaderView* header : page->findChildren<SectionHeaderView*>())
        zeros += header->countText() == "0" && header->isVisibleTo(page.get());
    EXPECT_EQ(zeros, 4);
    EXPECT_TRUE(page->shownTitles().isEmpty());
    EXPECT_TRUE(button("Review all"));
}

TEST_F(FocusViewStoresTest, TheInboxColumnListsTheCapturesTheInboxPageShows) {
    // Captures are nobody's yet: none of them is in the person's own work.
    for (int i = 0; i < 5; ++i) {
        IssueListItem capture = DemoData::triageIssue();
        capture.issue.id = QStringLiteral("capture-%1").arg(i);
        capture.issue.title = QStringLiteral("Capture %1").arg(i);
        capture.issue.assigneeId.reset();
        backend->issues.append(capture);
    }
    InboxStore* inbox = stores->inbox();
    test::await(inbox->refresh());
    const auto firstIds = [inbox](qsizetype n) {
        QStringList ids;
        for (const IssueListItem& item : inbox->triage().mid(0, n))
            ids.append(item.issue.id);
        return ids;
    };
    ASSERT_GE(inbox->triage().size(), 6);
    showPage();
    ASSERT_TRUE(waitUntil([&] { return loaded(); }));
    EXPECT_EQ(headerCount("Inbox"), QString::number(inbox->triage().size()));
    EXPECT_EQ(listedIds(Group::inbox), firstIds(4));
    EXPECT_FALSE(showsText("Inbox clear"));

    // A decision on the Inbox page takes the capture off this column too.
    test::await(inbox->decide(inbox->triage().first().issue.id, TriageTarget::todo));
    ASSERT_FALSE(inbox->decisionError());
    EXPECT_EQ(headerCount("Inbox"), QString::number(inbox->triage().size()));
    EXPECT_EQ(listedIds(Group::inbox), firstIds(4));
}

TEST_F(FocusViewStoresTest, ReviewAllShowsTheInboxWithAnEmptyStack) {
    showPage();
    ASSERT_TRUE(waitUntil([&] { return loaded(); }));
    router.push(ContentSelection::of(ContentSelection::Kind::issue, "somewhere"));
    QAbstractButton* review = button("Review all");
    ASSERT_TRUE(review);
    review->click();
    EXPECT_EQ(router.sidebar().kind, SidebarItem::Kind::inbox);
    EXPECT_EQ(router.lastSection().kind, SidebarItem::Kind::inbox);
    EXPECT_TRUE(router.path().isEmpty());
}

TEST_F(FocusViewStoresTest, BriefsAreAskedOnlyForContinueItemsThePageHasNotSeen) {
    // A cached list shows before the first load ends: no brief is asked for yet.
    QList<IssueListItem> cached{DemoData::triageIssue()};
    cached[0].issue.id = "cached-started";
    cached[0].issue.statusId = DemoData::StatusID::inProgress;
    test::await(cache->write(cached, CacheKey::myWork(scope(), std::nullopt)));
    backend->gate.hold("listIssues");
    showPage();
    ASSERT_TRUE(waitUntil([&] { return backend->gate.waiting("listIssues") == 1; }));
    ASSERT_EQ(work()->continueItems().size(), 1);
    test::spinEventLoop(std::chrono::milliseconds(30));
    EXPECT_EQ(resumeRequests(), 0);

    // The load ends: the store fetches the briefs itself, the page adds no request.
    backend->gate.release("listIssues");
    ASSERT_TRUE(waitUntil([&] { return loaded() && !work()->briefs().isEmpty(); }));
    test::spinEventLoop(std::chrono::milliseconds(30));
    const auto continued = work()->continueItems();
    for (const IssueListItem& item : continued) {
        EXPECT_EQ(resumeRequests(item.issue.id), 1) << item.issue.id.toStdString();
        EXPECT_TRUE(page->briefsAsked().contains(item.issue.id));
    }
    EXPECT_EQ(resumeRequests(), continued.size());

    // An issue moved into progress here shows up without a brief: one fetch of the briefs.
    const QString started = startAnotherIssue();
    ASSERT_EQ(work()->continueItems().first().issue.id, started);
    ASSERT_TRUE(waitUntil([&] { return resumeRequests(started) == 1; }));
    test::spinEventLoop(std::chrono::milliseconds(30));
    EXPECT_EQ(resumeRequests(started), 1);
    for (const IssueListItem& item : work()->continueItems())
        EXPECT_EQ(resumeRequests(item.issue.id), item.issue.id == started ? 1 : 2);

    // A refresh: the store fetches again; the page asks nothing more for ids it has seen.
    const int beforeRefresh = resumeRequests();
    test::await(work()->refresh());
    test::spinEventLoop(std::chrono::milliseconds(30));
    EXPECT_EQ(resumeRequests(), beforeRefresh + work()->continueItems().size());

    // While a refresh runs, a new continue item waits for the refresh's own fetch.
    backend->gate.hold("listIssues");
    auto running = work()->refresh();
    ASSERT_TRUE(waitUntil([&] { return backend->gate.waiting("listIssues") == 1; }));
    const int beforeChange = resumeRequests();
    startAnotherIssue();
    test::spinEventLoop(std::chrono::milliseconds(30));
    EXPECT_EQ(resumeRequests(), beforeChange);
    backend->gate.release("listIssues");
    test::await(std::move(running));
}

TEST_F(FocusViewStoresTest, ArrowKeysOnACardWalkThePageAndReturnOpensTheIssue) {
    showPage();
    page->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return loaded() && !work()->recentlyTouched().isEmpty(); }));
    const QList<FocusView::Item> order = page->focusOrder();
    ASSERT_GE(order.size(), 2);
    page->step(1); // from no stop, the first
    ASSERT_EQ(page->focusedItem(), order[0]);
    QWidget* first = page->cardOrRow(order[0]);
    ASSERT_TRUE(first);
    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_EQ(page->focusedItem(), order[1]);
    QTest::keyClick(page->cardOrRow(order[1]), Qt::Key_Left);
    EXPECT_EQ(page->focusedItem(), order[0]);

    // Only the focused stop is highlighted, also when its issue is listed twice.
    for (const FocusView::Item& item : order) {
        QWidget* widget = page->cardOrRow(item);
        const bool focused = item == order[0];
        if (auto* c = qobject_cast<ContinueCardButton*>(widget))
            EXPECT_EQ(c->focused(), focused);
        else if (auto* r = qobject_cast<IssueRowButton*>(widget))
            EXPECT_EQ(r->focused(), focused);
        else
            ADD_FAILURE() << "no card or row for " << item.id.toStdString();
    }

    // A rebuild of the lists keeps the focused stop.
    Issue renamed = work()->items().first().issue;
    renamed.title = "Renamed elsewhere";
    work()->applyIssueUpdate(renamed);
    EXPECT_EQ(page->focusedItem(), order[0]);

    QTest::keyClick(page->cardOrRow(order[0]), Qt::Key_Return);
    ASSERT_EQ(router.path().size(), 1);
    EXPECT_EQ(router.path().first(), ContentSelection::of(ContentSelection::Kind::issue, order[0].id));
}

// A window made active with nothing focused gives its first Tab stop the focus: here a card that
// nobody chose, which must not be raised as if it were.
TEST_F(FocusViewStoresTest, AWindowMadeActiveGivesThePageTheKeyboardNotACard) {
    showPage();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    ASSERT_TRUE(waitUntil([&] { return loaded() && page->focusOrder().size() >= 2; }));
    const QList<FocusView::Item> order = page->focusOrder();
    auto* first = qobject_cast<ContinueCardButton*>(page->cardOrRow(order[0]));
    QWidget* second = page->cardOrRow(order[1]);
    ASSERT_TRUE(first && second);

    page->setFocus(Qt::OtherFocusReason);
    first->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_TRUE(page->hasFocus());
    EXPECT_FALSE(page->focusedItem());
    EXPECT_FALSE(first->raised());
    QTest::keyClick(page.get(), Qt::Key_Down); // Down starts at the top
    EXPECT_EQ(page->focusedItem(), order[0]);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_TRUE(first->raised());

    // The chosen card gets the keyboard back when the window is made active again.
    page->setFocus(Qt::OtherFocusReason);
    first->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(page->focusedItem(), order[0]);
    // Tab chooses what it reaches.
    second->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(page->focusedItem(), order[1]);
    EXPECT_FALSE(first->raised());
}

TEST_F(FocusViewStoresTest, ARebuiltRowKeepsTheKeyboardFocusAndThePageItsScrollPosition) {
    showPage();
    page->resize(900, 300);
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    ASSERT_TRUE(waitUntil([&] { return loaded() && !work()->recentlyTouched().isEmpty(); }));
    const FocusView::Item row{Group::recent, work()->recentlyTouched().first().issue.id};
    const qsizetype at = page->focusOrder().indexOf(row);
    ASSERT_GE(at, 0);
    for (qsizetype i = 0; i <= at && page->focusedItem() != row; ++i)
        page->step(1);
    ASSERT_EQ(page->focusedItem(), row);
    QPointer<QWidget> before = page->cardOrRow(row);
    ASSERT_TRUE(waitUntil([&] { return before->hasFocus(); }));
    auto* bar = page->findChild<QScrollArea*>()->verticalScrollBar();
    ASSERT_GT(bar->value(), 0); // scrolled to the row
    const int scrolled = bar->value();

    Issue renamed = work()->recentlyTouched().first().issue;
    renamed.title = "Renamed elsewhere";
    work()->applyIssueUpdate(renamed);
    QWidget* after = page->cardOrRow(row);
    ASSERT_TRUE(after);
    EXPECT_NE(after, before.data());
    EXPECT_TRUE(after->hasFocus());
    EXPECT_TRUE(qobject_cast<IssueRowButton*>(after)->focused());
    EXPECT_EQ(page->focusedItem(), row);
    test::spinEventLoop(std::chrono::milliseconds(30));
    EXPECT_EQ(bar->value(), scrolled);
}

TEST_F(FocusViewStoresTest, ThePageGoesCleanlyWhileOneOfItsCardsHasTheFocus) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* other = new QLineEdit(&window);
    layout->addWidget(other);
    auto* view = new FocusView(nullptr, &router, stores, &window);
    layout->addWidget(view);
    window.resize(900, 700);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    ASSERT_TRUE(waitUntil([&] { return loaded() && !view->focusOrder().isEmpty(); }));
    view->step(1);
    QWidget* focused = view->cardOrRow(view->focusOrder().first());
    ASSERT_TRUE(focused);
    ASSERT_TRUE(waitUntil([&] { return focused->hasFocus(); }));

    delete view;
    other->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return other->hasFocus(); }));
}

TEST_F(FocusViewStoresTest, CardsAndRowsCarryTheIssueMenu) {
    showPage();
    ASSERT_TRUE(waitUntil([&] { return loaded() && !work()->recentlyTouched().isEmpty(); }));
    ASSERT_FALSE(work()->continueItems().isEmpty());
    for (const FocusView::Item& item :
         {FocusView::Item{Group::continueCards, work()->continueItems()[0].issue.id},
          FocusView::Item{Group::recent, work()->recentlyTouched()[0].issue.id}}) {
        QWidget* widget = page->cardOrRow(item);
        ASSERT_TRUE(widget);
        Q_EMIT widget->customContextMenuRequested(QPoint(4, 4));
        QMenu* menu = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (QMenu* candidate : page->findChildren<QMenu*>())
                menu = candidate->isVisible() ? candidate : menu;
            return menu != nullptr;
        }));
        QAction* open = nullptr;
        for (QAction* action : menu->actions())
            open = action->text() == "Open" ? action : open;
        ASSERT_TRUE(open);
        open->trigger();
        menu->close();
        ASSERT_FALSE(router.path().isEmpty());
        EXPECT_EQ(router.path().last(), ContentSelection::of(ContentSelection::Kind::issue, item.id));
        EXPECT_FALSE(menu->isVisible());
    }
}

TEST_F(FocusViewStoresTest, ArrowKeysOnTheSectionButtonsWalkTheCardsNotTheScrollBar) {
    showPage();
    ASSERT_TRUE(waitUntil([&] { return loaded() && !page->focusOrder().isEmpty(); }));
    const QList<FocusView::Item> order = page->focusOrder();
    ASSERT_GE(order.size(), 5);
    QAbstractButton* review = button("Review all");
    ASSERT_TRUE(review);
    // The keys come from the button, with no card or row chosen yet.
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    review->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(review, Qt::Key_Down);
    EXPECT_EQ(page->focusedItem(), order[0]);
    page->step(1);
    page->step(1);
    QTest::keyClick(review, Qt::Key_Right);
    EXPECT_EQ(page->focusedItem(), order[3]);
    QTest::keyClick(review, Qt::Key_Up);
    EXPECT_EQ(page->focusedItem(), order[2]);
}

TEST_F(FocusViewStoresTest, TheMeasuredWidthPutsTheInboxBesideOrBelowTheOtherLists) {
    showPage();
    ASSERT_TRUE(waitUntil([&] { return loaded(); }));
    const auto top = [&](const QString& text) {
        for (SectionHeaderView* header : page->findChildren<SectionHeaderView*>()) {
            if (header->title() == text && header->isVisibleTo(page.get()))
                return header->mapTo(page.get(), QPoint(0, 0));
        }
        ADD_FAILURE() << "no section " << text.toStdString();
        return QPoint();
    };
    page->resize(1400, 700);
    ASSERT_TRUE(waitUntil([&] { return FocusView::isWide(page->areaWidth()); }));
    ASSERT_TRUE(waitUntil([&] { return top("Inbox").y() < top("Recently touched").y(); }));
    EXPECT_GT(top("Inbox").x(), top("Needs attention").x());

    page->resize(700, 700);
    ASSERT_TRUE(waitUntil([&] { return !FocusView::isWide(page->areaWidth()); }));
    ASSERT_TRUE(waitUntil([&] { return top("Inbox").y() > top("Recently touched").y(); }));
    EXPECT_EQ(top("Inbox").x(), top("Needs attention").x());
}

// In a wide window the page takes the room, and the Inbox column's row shows its whole title
// instead of cutting it beside an empty third of the window.
TEST_F(FocusViewStoresTest, AWideWindowGivesTheInboxRowsTheirWholeTitles) {
    showPage();
    ASSERT_TRUE(waitUntil([&] { return loaded(); }));
    page->resize(1576, 1000); // a window 1800 wide, beside the sidebar
    ASSERT_TRUE(waitUntil([&] { return page->areaWidth() > 1500; }));
    test::await(stores->inbox()->refresh());
    ASSERT_FALSE(stores->inbox()->triage().isEmpty());
    const QString title = stores->inbox()->triage().first().issue.title;
    IssueRowButton* row = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        row = nullptr;
        for (IssueRowButton* candidate : page->findChildren<IssueRowButton*>())
            if (candidate->model().title == title && candidate->isVisibleTo(page.get()))
                row = candidate;
        return row != nullptr;
    }));
    // turn: for what is already posted (layout, paint)
    QTest::qWait(20);
    test::DrawnText device(row->size());
    row->render(&device);
    EXPECT_TRUE(device.texts().contains(title)) << device.texts().join(" | ").toStdString();
    // The lists end near the page's right margin, not a third of the window before it.
    const int right = row->mapTo(page.get(), QPoint(row->width(), 0)).x();
    EXPECT_GT(right, page->width() - 28 - 40);
}

// Beside the sidebar and the assistant panel at the window's smallest size the page has about
// 380 points; cards and rows wrap or elide into that rather than running past the edge.
TEST_F(FocusViewStoresTest, ANarrowColumnKeepsEveryCardAndRowInside) {
    showPage();
    ASSERT_TRUE(waitUntil([&] { return loaded(); }));
    page->resize(380, 600);
    auto* scroll = page->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll);
    ASSERT_TRUE(waitUntil([&] { return scroll->viewport()->width() <= 380; }));
    EXPECT_LE(scroll->widget()->width(), scroll->viewport()->width());
    const auto rows = page->findChildren<QAbstractButton*>();
    ASSERT_FALSE(rows.isEmpty());
    for (QAbstractButton* row : rows) {
        if (!row->isVisibleTo(page.get()))
            continue;
        const QRect inViewport(row->mapTo(scroll->viewport(), QPoint(0, 0)), row->size());
        EXPECT_LE(inViewport.right(), scroll->viewport()->width()) << row->text().toStdString();
    }
}

// Tab reads the page as it is laid out: the Continue cards first, then the lists in their
// columns, each section's button before its rows; also after the cards' briefs rebuilt them.
TEST_F(FocusViewStoresTest, TabFollowsThePageFromTheContinueCardsDown) {
    for (const int width : {1400, 700}) {
        SCOPED_TRACE(width);
        showPage();
        page->resize(width, 900);
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        test::await(stores->inbox()->refresh());
        ASSERT_TRUE(waitUntil([&] {
            return loaded() && !work()->continueItems().isEmpty() && !listedIds(Group::inbox).isEmpty() &&
                   work()->card(work()->continueItems().first());
        }));
        test::spinEventLoop(std::chrono::milliseconds(30));
        QList<QWidget*> expected;
        for (const FocusView::Item& item : page->focusOrder()) {
            if (item.group == Group::inbox && !expected.contains(button("Review all")))
                expected.append(button("Review all"));
            expected.append(page->cardOrRow(item));
        }
        ASSERT_FALSE(expected.contains(nullptr));

        page->setFocus(Qt::OtherFocusReason);
        QList<QWidget*> walked;
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked.append(QApplication::focusWidget());
        }
        EXPECT_EQ(walked, expected);
        page.reset();
    }
}

} // namespace orvane::ORVANE_TEST_FILE
