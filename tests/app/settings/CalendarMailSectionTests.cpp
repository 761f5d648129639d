/*
 * Runs the calendar and mail section on a real AppServices and DeviceRecordingModel with fakes at
 * both ends: a scripted calendar supplies the meetings, and a scripted backend answers for the
 * service. A recording goes from a row through the model to the calendar's items(), on to
 * recordInteractions(), and comes back as text in the row. Gates hold the reading, sending or
 * forgetting stage so that its passing state can be checked; a test shuts a gate before the action
 * reaches it and opens it afterwards. The section has a scope, and asks for its figures, only
 * after signIn().
 */
#include "app/settings/CalendarMailSection.h"
#include "design/page/SheetOverlay.h"

#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/interactions/DeviceRecordingModel.h"
#include "kit/interactions/RecordingTexts.h"
#include "kit/session/AppleSignInCoordinator.h"
#include "kit/session/PasskeyCoordinator.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "tests/kit/stores/ClientsStoreFixture.h"
#include "tests/kit/workspace/FakeDirectory.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using test::await;

namespace {

// Holds a call until the test opens it.
struct Gate {
    // Open from the start, so a test that does not touch the gate is not held up by it.
    bool open = true;
    // Looks at the flag about every 5 ms, so opening takes effect at the next look and not at
    // once. A gate that is opened and shut again before that look keeps its caller waiting.
    QCoro::Task<void> pass() {
        while (!open)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    }
};

// The desktop calendar, as the test scripts it: the meetings it holds and when it answers.
class FakeCalendar : public InteractionDeviceSource {
public:
    RecordedInteractionSource source() const override { return RecordedInteractionSource::appleCalendar; }
    // Reads the field at the time of the call, so a test can change the access after the model has
    // been built.
    QCoro::Task<InteractionSourceAccess> requestAccess() override { co_return access; }
    QCoro::Task<QList<QString>> ownAddresses() override { co_return QList<QString>{"me@studio.io"}; }
    // The interval and the progress callback are unnamed because the fake ignores them: it gives
    // the same meetings for any range and reports no progress.
    QCoro::Task<QList<RecordedInteractionItem>> items(DateInterval, std::function<void(qint64)>,
                                                      CancellationToken cancel) override {
        co_await reading.pass();
        // The token is looked at only behind the gate, so a cancellation made while the gate is
        // shut takes effect here once it opens.
        if (cancel.isCancelled())
            throw APIError::cancelled();
        QList<RecordedInteractionItem> items;
        // With meetings at 3 this gives event-0, event-1 and event-2, starting one, two and three
        // hours ago. The index keeps the identifiers distinct.
        for (int i = 0; i < meetings; ++i)
            items.append(RecordedInteractionItem::meeting(
                RecordedInteractionSource::appleCalendar,
                QDateTime::currentDateTimeUtc().addSecs(-3600 * (i + 1)), {"me@studio.io", "client@acme.io"},
                {}, QString("event-%1").arg(i)));
        co_return items;
    }

    InteractionSourceAccess access = InteractionSourceAccess::granted;
    int meetings = 0;
    // Holds items() alone; requestAccess() answers whatever the gate's state.
    Gate reading;
};

// The service's side of recording: every meeting recorded for one client.
class RecordingClients : public test::FakeClients {
public:
    QCoro::Task<RecordedInteractionsResult> recordInteractions(RecordInteractionsInput input,
                                                               CancellationToken cancel) override {
        // Same order as in the calendar's items(): first the gate, then the token, so a batch
        // cancelled while it waits is not counted as recorded.
        co_await sending.pass();
        if (cancel.isCancelled())
            throw APIError::cancelled();
        RecordedInteractionsResult result;
        result.batchId = "batch";
        // Every item sent counts as recorded. Three items and the one contact below become
        // "Recorded 3 for 1 client" in the row.
        result.counts.insert(RecordedInteractionOutcome(RecordedInteractionOutcome::recorded),
                             input.items.size());
        result.contacts = {RecordedContact{"c1", "Acme"}};
        co_return result;
    }
    QCoro::Task<QList<InteractionSourceStatus>> listInteractionSources(CancellationToken) override {
        // Counts the fetches, so a test can tell that figures were asked for again and not merely
        // kept.
        ++listings;
        QList<InteractionSourceStatus> answer = statuses; // co_return would move the member away
        co_return answer;
    }
    QCoro::Task<ForgetInteractionSourceResult> forgetInteractionSource(RecordedInteractionSource source,
                                                                       CancellationToken) override {
        // Until the gate opens nothing is noted and statuses keeps its figures, so a test can look
        // at the row in the middle of a forget.
        co_await forgetting.pass();
        forgotten.append(source);
        // The next listing then answers without the source, which is what takes the status line
        // and the Forget button away from the row.
        statuses.clear();
        // Fixed figures that do not depend on statuses. The 17 clients differ from the 3 in
        // calendarStatus(), so a result line with 17 must come from this answer.
        co_return ForgetInteractionSourceResult{42, 17};
    }

    QList<InteractionSourceStatus> statuses;
    QList<RecordedInteractionSource> forgotten;
    int listings = 0;
    Gate sending;
    Gate forgetting;
};

// One object plays several parts of the service: signIn() passes it as actions, session and
// workspace, and its member as clients. The waiting list is of no interest here, so its calls fail
// as if offline.
class Backend : public test::FakeDirectory, public ActionsAPI {
public:
    // This and the two functions below contain no co_ keyword, so they are plain functions: they
    // throw at the call itself, before a task exists.
    QCoro::Task<WaitingList> listWaiting(WaitingQuery, CancellationToken) override { throw test::offline(); }
    QCoro::Task<qint64> waitingCount(CancellationToken) override { throw test::offline(); }
    QCoro::Task<WaitingResolveResult> resolveWaiting(QString, WaitingResolution, CancellationToken) override {
        throw test::offline();
    }
    RecordingClients clients;
};

// Only the number of interactions varies. The contacts stay at 3, so calendarStatus(42) is shown
// as "42 meetings for 3 clients".
InteractionSourceStatus calendarStatus(qint64 interactions) {
    InteractionSourceStatus status;
    status.source = RecordedInteractionSource::appleCalendar;
    status.interactions = interactions;
    status.contacts = 3;
    return status;
}

class CalendarMailSectionTest : public ::testing::Test {
protected:
    // Builds from the bottom up: settings, services, the fake's answers, the model, and last the
    // section, which needs the model. The person is still signed out at the end.
    void SetUp() override {
        settings = std::make_shared<Settings>(
            std::make_shared<DefaultsSuite>("orvane.test.cm" + QUuid::createUuid().toString(QUuid::Id128)));
        // cache and storage come from member initialisers and exist before SetUp() runs; settings
        // is made just above because it is needed here.
        services = std::make_unique<AppServices>(
            ClientInfo{ClientInfo::Platform::macos, "1", "1", "Linux"}, settings, cache, storage, nullptr,
            std::make_shared<AppleSignInCoordinator>(), std::make_shared<PasskeyCoordinator>());
        // Both workspaces get a directory, since a test switches from ws-a to ws-b.
        for (const QString& id : {QString("ws-a"), QString("ws-b")})
            fake->metas[id] = test::directory(id);
        fake->workspaces = WorkspacesResponse{"ws-a",
                                              {{"ws-a", "Studio", "studio", WorkspaceRole::owner},
                                               {"ws-b", "Side", "side", WorkspaceRole::owner}}};
        // The workspaces answer, this field and the session all name ws-a, so the fake agrees with
        // itself about where the person starts.
        fake->addressed = "ws-a";
        fake->session = SessionResponse{SessionUser{"u1", "rowan@studio.io", QString("Rowan"),
                                                    WorkspaceRole::owner, InvoicingAccess::manage},
                                        "ws-a"};
        await(services->start());
        // The second place is for a mail source. It is null here, so the section has only the
        // calendar row.
        model = std::make_unique<DeviceRecordingModel>(calendar, nullptr);
        model->bind(services.get());
        section = new CalendarMailSection(model.get(), &page);
        page.resize(640, 400);
        // A child widget counts as visible only while its parents are shown, so without this every
        // isVisible() check on a row would be false.
        page.show();
    }
    void TearDown() override {
        // The section was given the model's pointer and the model was bound to the services, so
        // each goes before what it uses. Deleting the section also takes it out of the page's
        // children, so the page does not delete it again.
        delete section;
        model.reset();
    }
    void signIn() {
        // The other parts are plain pointers into the object that owner shares, so that object has
        // to outlive the API built from them.
        await(services->enterDemo(ServiceAPI(ServiceAPI::Parts{.owner = fake,
                                                               .actions = fake.get(),
                                                               .clients = &fake->clients,
                                                               .session = fake.get(),
                                                               .workspace = fake.get()})));
    }
    CalendarMailRow* calendarRow() const { return section->row(RecordedInteractionSource::appleCalendar); }

    QTemporaryDir dir;
    // Has to stay below dir: members are initialised in the order of their declaration, and this
    // one reads the path.
    std::shared_ptr<DiskCache> cache =
        std::make_shared<DiskCache>(ServerEnvironment::production().id, dir.path());
    std::shared_ptr<Settings> settings;
    std::shared_ptr<InMemorySessionStorage> storage = std::make_shared<InMemorySessionStorage>();
    std::shared_ptr<Backend> fake = std::make_shared<Backend>();
    std::shared_ptr<FakeCalendar> calendar = std::make_shared<FakeCalendar>();
    std::unique_ptr<AppServices> services;
    std::unique_ptr<DeviceRecordingModel> model;
    QWidget page;
    CalendarMailSection* section = nullptr;
};

} // namespace

TEST_F(CalendarMailSectionTest, ShowsOnlyInAWorkspaceWithTheRowsOfThisComputer) {
    // Signed out: no scanner, so nothing of the section is shown.
    EXPECT_FALSE(section->hasScope());
    EXPECT_FALSE(section->footer()->isVisible());
    EXPECT_EQ(fake->clients.listings, 0);

    signIn();
    ASSERT_TRUE(QTest::qWaitFor([&] { return section->footer()->isVisible(); }, 2000));
    EXPECT_EQ(section->footer()->text(), RecordingTexts::privacyFooter());
    // Without a mail source (a sandbox) only the calendar has a row.
    ASSERT_EQ(section->rows().size(), 1);
    EXPECT_EQ(calendarRow()->nameLabel()->text(), "Calendar");
    // The figures are asked for once the section shows a scope.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake->clients.listings == 1; }, 2000));
    // A service without interactions of the source: no Forget… and no status line.
    EXPECT_FALSE(calendarRow()->forgetButton()->isVisible());
    EXPECT_FALSE(calendarRow()->statusLabel()->isVisible());
    EXPECT_TRUE(calendarRow()->recordButton()->isVisible());

    // Another workspace is another scope: its figures are fetched again.
    fake->clients.statuses = {calendarStatus(42)};
    // The figures are fetched on their own after the switch, so they are waited for. The second
    // listing belongs to ws-b, the first to ws-a.
    await(services->workspace()->switchTo("ws-b"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake->clients.listings == 2; }, 2000));
    // The fake raises its count before the answer reaches the row, so the line needs a wait of its
    // own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendarRow()->statusLabel()->isVisible(); }, 2000));
    EXPECT_EQ(calendarRow()->statusLabel()->text(), "42 meetings for 3 clients");
    EXPECT_TRUE(calendarRow()->forgetButton()->isVisible());

    // The same fake fills both places. Its source() answers appleCalendar in either, yet the
    // second row must be the mail row: the place decides, not the object.
    DeviceRecordingModel withMail(calendar, calendar);
    // Declared after the model it points to, so it is destroyed first.
    CalendarMailSection both(&withMail, &page);
    ASSERT_EQ(both.rows().size(), 2);
    EXPECT_EQ(both.rows()[0]->source(), RecordedInteractionSource::appleCalendar);
    EXPECT_EQ(both.rows()[1]->source(), RecordedInteractionSource::appleMail);
    EXPECT_EQ(both.rows()[1]->nameLabel()->text(), "Mail");
}

TEST_F(CalendarMailSectionTest, ARecordingShowsItsProgressThenItsResult) {
    signIn();
    calendar->meetings = 3;
    // Shut before the click; otherwise the reading could be over before its line is checked.
    calendar->reading.open = false;
    CalendarMailRow* row = calendarRow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->recordButton()->isVisible(); }, 2000));

    // Lands 8 pixels from the left edge, half way down, and starts a recording directly; the same
    // button also carries the menu used further down.
    QTest::mouseClick(row->recordButton(), Qt::LeftButton, {}, QPoint(8, row->recordButton()->height() / 2));
    // From the first moment: the indicator, Stop and the access line, before the scanner reports.
    EXPECT_TRUE(row->spinner()->isVisible());
    EXPECT_TRUE(row->stopButton()->isVisible());
    EXPECT_FALSE(row->recordButton()->isVisible());
    EXPECT_FALSE(row->forgetButton()->isVisible());
    EXPECT_EQ(row->activityLabel()->text(), "Asking for access\u2026");
    // Access is granted without a gate, so its line gives way as soon as the event loop runs. The
    // reading line stays for as long as its gate is shut.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return row->activityLabel()->text() == "Reading Calendar\u2026"; }, 2000));

    // Sending one batch: "Sending…" with a bar all the same.
    fake->clients.sending.open = false;
    // The sending gate is shut before this one opens, or the whole run could end between two looks
    // and "Sending…" be missed.
    calendar->reading.open = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->activityLabel()->text() == "Sending\u2026"; }, 2000));
    EXPECT_TRUE(row->batchesBar()->isVisible());
    EXPECT_FALSE(row->resultLabel()->isVisible());

    fake->clients.sending.open = true;
    // The return of the record button marks the end of the run, so the other widgets are read once
    // after it, without waits.
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->recordButton()->isVisible(); }, 2000));
    EXPECT_FALSE(row->spinner()->isVisible());
    EXPECT_FALSE(row->stopButton()->isVisible());
    EXPECT_FALSE(row->activityLabel()->isVisible());
    EXPECT_FALSE(row->batchesBar()->isVisible());
    EXPECT_TRUE(row->resultLabel()->isVisible());
    EXPECT_EQ(row->resultLabel()->text(), "Recorded 3 for 1 client");

    // "Last 12 months" from the menu, stopped by the person.
    calendar->reading.open = false;
    // The second entry of the menu; the text is checked before it is triggered, so a changed order
    // shows up here.
    QAction* lastYear = row->recordButton()->menu()->actions().at(1);
    EXPECT_EQ(lastYear->text(), "Last 12 months");
    lastYear->trigger();
    // No wait: the row has to change to its running state within trigger() itself.
    ASSERT_TRUE(row->stopButton()->isVisible());
    EXPECT_FALSE(row->resultLabel()->isVisible()); // the last result gives way while it runs
    // Pressed as a button: a synthesised mouse click here is not delivered after some of the
    // program's window tests have run in the same process.
    row->stopButton()->click();
    // Opened only after Stop, because items() looks at its token behind the gate; opened earlier,
    // the reading could finish as an ordinary run.
    calendar->reading.open = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->recordButton()->isVisible(); }, 2000));
    EXPECT_EQ(row->resultLabel()->text(), RecordingTexts::stopped);
}

TEST_F(CalendarMailSectionTest, AProblemWrapsAndCanBeCopied) {
    signIn();
    calendar->access = InteractionSourceAccess::restricted;
    CalendarMailRow* row = calendarRow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->recordButton()->isVisible(); }, 2000));
    // Started on the model and not from the row, which shows that the row follows the model
    // whoever begins the recording.
    model->record(RecordedInteractionSource::appleCalendar, InteractionScanRange::automatic());
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->problemLabel()->isVisible(); }, 2000));
    EXPECT_TRUE(row->problemLabel()->text().contains("no calendar service"));
    EXPECT_TRUE(row->problemLabel()->wordWrap());
    EXPECT_TRUE(row->problemLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_FALSE(row->resultLabel()->isVisible());
}

TEST_F(CalendarMailSectionTest, ForgettingAsksFirstAndKeepsTheLastResultUntilItEnds) {
    // Set before signing in, so the first fetch already brings figures; without them the row has
    // no Forget button to press.
    fake->clients.statuses = {calendarStatus(42)};
    signIn();
    CalendarMailRow* row = calendarRow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->forgetButton()->isVisible(); }, 2000));

    // Cancel does nothing.
    QTest::mouseClick(row->forgetButton(), Qt::LeftButton);
    // The click returns while the question is still open, so the test can go on and inspect it.
    QDialog* confirmation = row->forgetConfirmation();
    ASSERT_TRUE(confirmation);
    // Asked inside the window, not in one of its own.
    EXPECT_FALSE(confirmation->isWindow());
    EXPECT_TRUE(SheetOverlay::of(confirmation));
    EXPECT_EQ(confirmation->findChild<QLabel*>("SheetPromptTitle")->text(),
              "Forget what Orvane recorded from Calendar?");
    EXPECT_EQ(confirmation->findChild<QLabel*>("SheetPromptMessage")->text(),
              RecordingTexts::forgetMessage(calendarStatus(42), RecordedInteractionSource::appleCalendar));
    confirmation->reject();
    // The row may let go of its question a little after reject(), so its absence is waited for
    // before checking that nothing was sent.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !row->forgetConfirmation(); }, 2000));
    EXPECT_TRUE(fake->clients.forgotten.isEmpty());

    // A previous result stays visible below "Forgetting…" while the forget runs.
    calendar->meetings = 1;
    model->record(RecordedInteractionSource::appleCalendar, InteractionScanRange::automatic());
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->resultLabel()->isVisible(); }, 2000));
    // Kept for comparison, so the check during the forget covers the text itself and not only that
    // some result is shown.
    const QString recorded = row->resultLabel()->text();
    // A recording hides the Forget button, so its return shows that the row is ready for the next
    // action.
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->forgetButton()->isVisible(); }, 2000));
    fake->clients.forgetting.open = false;
    // Only opens the question. The forget starts with the click on the button named confirmForget
    // inside it.
    row->confirmForget();
    ASSERT_TRUE(row->forgetConfirmation());
    row->forgetConfirmation()->findChild<QPushButton*>("confirmForget")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return row->activityLabel()->text() == "Forgetting\u2026"; }, 2000));
    // While forgetting, both buttons are disabled; while recording, they are hidden.
    EXPECT_FALSE(row->recordButton()->isEnabled());
    EXPECT_FALSE(row->forgetButton()->isEnabled());
    EXPECT_EQ(row->resultLabel()->text(), recorded);

    fake->clients.forgetting.open = true;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return row->resultLabel()->text() == "Removed 42 meetings for 17 clients."; }, 2000));
    // Exactly one entry over the whole test: the question that was cancelled sent nothing.
    EXPECT_EQ(fake->clients.forgotten, QList{RecordedInteractionSource::appleCalendar});
    EXPECT_FALSE(row->activityLabel()->isVisible());
    EXPECT_TRUE(row->recordButton()->isEnabled());
    // The figures were fetched again: nothing is held any more, so no Forget… and no status.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !row->statusLabel()->isVisible(); }, 2000));
    // Read without a wait, since the button and the status line follow from the same figures.
    EXPECT_FALSE(row->forgetButton()->isVisible());
}

} // namespace orvane::ORVANE_TEST_FILE
