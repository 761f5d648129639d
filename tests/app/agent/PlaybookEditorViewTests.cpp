/*
 * Drives a playbook editor page through its real widgets, with key presses and mouse clicks, and
 * checks both the page's draft and the store behind it. The fixture builds a store on its own
 * folder with a fake transport and clock, and hands it to the page through a link object. A test
 * calls build() before open(), and may change the stored playbook in between, because the page
 * starts from what the link's store holds. Edits land in the draft and reach the store through a
 * save, so most checks compare the draft with the stored playbook turned into a draft. The
 * autonomy section also loads teams asynchronously, and tests decide when and how that load
 * answers.
 */
#include "agent/oauth/AgentCredentialStorage.h"
#include "agent/playbook/PlaybookValidation.h"
#include "agent/responder/AgentResponder.h"
#include "agent/service/AgentResponderStore.h"
#include "app/agent/PlaybookAgentLink.h"
#include "app/agent/PlaybookAutonomySection.h"
#include "app/agent/PlaybookEditorView.h"
#include "design/page/SectionLoading.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneEnums.h"
#include "tests/agent/responder/FakeInboxTransport.h"
#include "tests/agent/responder/ResponderTestSupport.h"
#include "tests/agent/store/StoreTestFiles.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <qcoro/qcorotimer.h>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using test::AgentFolder;
using test::await;
using test::FakeInboxTransport;
using test::InstantClock;
using test::testNow;

namespace {

// Answers each request with false at once, so that no sign-in page can open from a test run.
class NoBrowser : public AgentBrowserOpener {
public:
    QCoro::Task<bool> open(QUrl) override { co_return false; }
};

// The text counts: a test expects it word for word at the end of the teams error on the page.
class TeamsFailure : public std::exception {
public:
    const char* what() const noexcept override { return "The service is unreachable."; }
};

// The local agent as the editor sees it: one store, and teams answered by the test.
class TestLink : public PlaybookAgentLink {
public:
    // Not owned. build() points it at the fixture's store, and null stands for an agent that went
    // away. When it changes under an open page, the test must also emit changed(), as the
    // assignment alone tells nobody.
    AgentResponderStore* current = nullptr;
    // Replaced by tests that need a slow or failing answer. A coroutine lambda keeps its captures
    // in this object, not in its own frame, so do not assign a new function while a load is still
    // running.
    std::function<QCoro::Task<QList<PlaybookFields::Team>>()> teams =
        []() -> QCoro::Task<QList<PlaybookFields::Team>> { co_return QList<PlaybookFields::Team>{}; };
    // Raised on each call, before the answer is known, so an unchanged count proves that no read
    // was even begun.
    int teamLoads = 0;

    AgentResponderStore* store() const override { return current; }
    QCoro::Task<QList<PlaybookFields::Team>> workspaceTeams() override {
        ++teamLoads;
        return teams();
    }
};

// Enough for build(true) to bring up a connected store: the tokens are issued at the fake clock's
// start and run for 30 days from there.
MCPAgentCredentials storedCredentials(const QString& environmentId) {
    MCPAgentCredentials c;
    c.environmentId = environmentId;
    c.registration = MCPClientRegistration{
        u"client-1"_s, u"Orvane for Linux (local agent)"_s, {}, {}, testNow().addDays(-1)};
    MCPOAuthTokens tokens;
    tokens.accessToken = u"access"_s;
    tokens.scopes = {u"deals:read"_s, u"deals:write"_s, u"contacts:read"_s, u"notes:read"_s};
    tokens.issuedAt = testNow();
    tokens.expiresAt = testNow().addDays(30);
    c.tokens = tokens;
    c.connectedAt = testNow();
    // The same workspace id and name that the fake handshake in SetUp reports, so the stored
    // connection and the server agree.
    c.workspace = AgentWorkspace{u"ws-1"_s, u"Old Floors"_s};
    return c;
}

// Members are destroyed in reverse order, so the page goes before the link, and the store before
// the network, storage and folder it was given. Keep that order when adding members.
struct PlaybookEditorTest : ::testing::Test {
    AgentFolder folder;
    ServerEnvironment environment{u"local-test"_s, QUrl(u"http://127.0.0.1:9"_s)};
    // Holds no credentials, so a store built on it is not connected. It is shared and replaceable:
    // a test may swap it between two calls of build().
    std::shared_ptr<InMemoryAgentCredentialStorage> storage =
        std::make_shared<InMemoryAgentCredentialStorage>();
    std::shared_ptr<FakeInboxTransport> transport = std::make_shared<FakeInboxTransport>();
    std::shared_ptr<InstantClock> clock = InstantClock::make(testNow());
    QNetworkAccessManager network;
    std::unique_ptr<AgentResponderStore> store;
    TestLink link;
    std::unique_ptr<PlaybookEditorView> editor;
    QList<bool> asked; // what each discard question was answered
    // Read at the moment of the question, so a test sets it just before the action that asks.
    // False keeps the person on the page with the edits.
    bool answer = false;

    // Scripts a server with an empty inbox: the handshake and the subscription succeed, and lists
    // and polls bring nothing, so a connected store has no inquiry to act on during a test.
    void SetUp() override {
        transport->onHandshake = [] {
            AgentHandshake h;
            h.protocolVersion = u"2025-06-18"_s;
            h.serverVersion = u"1.2.3"_s;
            h.tools = {u"read_inquiry_conversation"_s, u"list_inquiry_conversations"_s,
                       u"send_inquiry_message"_s, u"reply_discovery_request"_s};
            h.supportsEvents = true;
            h.workspaceId = u"ws-1"_s;
            h.workspaceName = u"Old Floors"_s;
            return h;
        };
        transport->onSubscribe = [this](const MCPSubscribeRequest&) {
            MCPSubscription s;
            s.id = u"sub-1"_s;
            // Counted from the fake clock at the time of the call, so the refresh time lies one
            // hour ahead even if that clock has moved since the start.
            s.refreshBefore = clock->current.addSecs(3600);
            return s;
        };
        transport->onList = [](const ListInquiryConversationsArguments&) { return InboxConversationPage{}; };
        transport->pollDelayMs = 20;
        transport->onPoll = [this](const MCPPollRequest&) {
            MCPPollResult r;
            r.refreshBefore = clock->current.addSecs(3600);
            return r;
        };
    }
    // The page goes first because it reaches the store through the link's raw pointer. The
    // responder is stopped while its store still exists, and the short wait runs the event loop so
    // that leftover work can finish while the transport, network and folder are still there.
    void TearDown() override {
        editor.reset();
        if (store)
            store->responder()->stop();
        store.reset();
        QTest::qWait(30);
    }

    // May be called again in one test to play a restart: the folder is kept, so the new store
    // reads what the old one wrote. Reset the page, stop the responder and reset the store first,
    // or two stores would share the folder for a while.
    void build(bool connected = false) {
        // With false the storage stays as it is, credentials included. A test that goes from
        // connected to not connected has to put in an empty storage itself.
        if (connected)
            storage = std::make_shared<InMemoryAgentCredentialStorage>(
                QMap<QString, MCPAgentCredentials>{{environment.id, storedCredentials(environment.id)}});
        store = std::make_unique<AgentResponderStore>(
            environment, ClientInfo::current(), nullptr, storage, folder.path, std::make_shared<NoBrowser>(),
            InstantClock::agentClock(clock), &network, AgentResponderStore::Overrides{transport, nullptr});
        // Restoring is awaited before the link gets the store, so a page opened next starts from
        // loaded state.
        await(store->restore());
        link.current = store.get();
    }
    // The assertion at the end only leaves this helper, not the test that called it, so after a
    // failure here the test body still runs on.
    void open() {
        editor = std::make_unique<PlaybookEditorView>(&link);
        answerFor(editor.get());
        // There is no scroll area around the page here, so it gets a lot of height to give the
        // lower controls room for real mouse clicks.
        editor->resize(960, 2400);
        editor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    }
    // Puts a recorded answer in place of the question to the person, so leaving a page never waits
    // for input. Each page with a leave check needs this call, because the guard belongs to the
    // page.
    void answerFor(PlaybookEditorView* view) {
        view->discardGuard()->ask = [this](QWidget*, const QString&, const QString&) {
            asked.append(answer);
            return answer;
        };
    }
    // Sends real key events, because setText() would not emit textEdited as typing does. The old
    // text is selected and deleted first, which also makes an empty text clear the field.
    void type(QLineEdit* field, const QString& text) {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }
};

} // namespace

// Edit, save, read back from the agent's file; what the editor does not hold passes through.
TEST_F(PlaybookEditorTest, SavesEditsThroughTheStoreAndKeepsWhatTheEditorDoesNotHold) {
    build();
    // A copy of the stored playbook. The three values set on it have no field on the page, so a
    // save that built its playbook from the draft alone would lose them.
    ResponderPlaybook stored = store->playbook();
    stored.forbiddenPromises = {u"guarantee"_s};
    stored.guardrails.maxConsecutiveFailures = 5;
    stored.autonomy.maxWritesPerHour = 12;
    store->savePlaybook(stored);
    open();
    EXPECT_EQ(editor->draft(), PlaybookDraft::fromPlaybook(store->playbook()));
    EXPECT_FALSE(editor->isDirty());
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    EXPECT_FALSE(editor->statusLine()->isVisible());

    type(editor->businessNameField(), u"Northside Floors"_s);
    EXPECT_TRUE(editor->isDirty());
    EXPECT_TRUE(editor->saveButton()->isEnabled());
    EXPECT_TRUE(editor->revertButton()->isEnabled());
    // Typed back, the page is clean again.
    type(editor->businessNameField(), stored.businessName);
    EXPECT_FALSE(editor->isDirty());
    type(editor->businessNameField(), u"Northside Floors"_s);
    editor->flooringToggle()->click();
    // The second argument picks the end of the range: false is the low price, true the high one.
    // "9" is saved as 900 cents and "$14.50" as 1450, so the dollar sign and the missing cents are
    // both accepted.
    type(editor->priceField(0, false), u"9"_s);
    type(editor->priceField(0, true), u"$14.50"_s);
    editor->priceGrid()->findChild<QCheckBox*>()->click();
    // The space separates two codes, so this one text is saved as a list of two.
    type(editor->zipsField(), u"80211 80212"_s);
    // These editors are picked by their place among the page's children. A new plain text editor
    // placed ahead of them shifts the indexes.
    editor->findChildren<QPlainTextEdit*>()[1]->setPlainText(u"Installation"_s);
    editor->findChildren<QPlainTextEdit*>()[2]->setPlainText(u"Sales tax"_s);
    editor->addOpeningButton()->click(); // Monday to Friday exist: a second Monday

    // A fixed time for the saved line. The checks below compare only the start and end of that
    // line, so the way the time is written stays open.
    editor->now = [] { return QDateTime(QDate(2026, 5, 4), QTime(15, 30), QTimeZone::utc()); };
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_FALSE(editor->error()) << editor->error()->description().toStdString();
    // A reference into the store, which dies with it. That is why the playbook is copied before
    // the store is reset further down.
    const ResponderPlaybook& saved = store->playbook();
    EXPECT_EQ(saved.businessName, u"Northside Floors"_s);
    EXPECT_TRUE(saved.flooring.enabled);
    ASSERT_FALSE(saved.flooring.pricing.isEmpty());
    EXPECT_EQ(saved.flooring.pricing[0].lowCentsPerSqFt, 900);
    EXPECT_EQ(saved.flooring.pricing[0].highCentsPerSqFt, 1450);
    EXPECT_EQ(saved.flooring.servicePostalCodes, (QList<QString>{u"80211"_s, u"80212"_s}));
    EXPECT_EQ(saved.forbiddenPromises, QList<QString>{u"guarantee"_s});
    EXPECT_EQ(saved.guardrails.maxConsecutiveFailures, 5);
    EXPECT_EQ(saved.autonomy.maxWritesPerHour, 12);

    // The page shows the saved values in their normal form, clean, with the saved line.
    EXPECT_EQ(editor->draft(), PlaybookDraft::fromPlaybook(saved));
    // Compared with the draft and not with "$14.50", since the field shows the normal form after a
    // save and no longer what was typed.
    EXPECT_EQ(editor->priceField(0, true)->text(), editor->draft().prices[0].high);
    EXPECT_FALSE(editor->isDirty());
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    EXPECT_FALSE(editor->revertButton()->isEnabled());
    EXPECT_TRUE(editor->statusLine()->isVisible());
    EXPECT_TRUE(editor->statusLine()->text().startsWith(u"Saved "_s));
    EXPECT_TRUE(editor->statusLine()->text().endsWith(u". The next reply uses it."_s));

    // The agent's file holds it: a store built afresh on the folder reads the same playbook.
    const ResponderPlaybook expected = saved;
    editor.reset();
    store->responder()->stop();
    store.reset();
    build();
    EXPECT_EQ(store->playbook(), expected);
}

// Bad input: each message shows on its field's label, the edits stay, nothing is saved, and
// Revert clears the message and restores the stored values.
TEST_F(PlaybookEditorTest, BadInputShowsTheMessageOnItsFieldAndRevertRestores) {
    build();
    // A copy, so that a save which wrongly went through would show as a difference.
    const ResponderPlaybook before = store->playbook();
    open();
    struct Case {
        std::function<void(PlaybookEditorTest&)> edit;
        QString label;
    };
    // Each edit makes one field bad, so the error can be matched to one label. "8021" is one digit
    // short of a ZIP code, and 1501 characters is one over the limit of 1500.
    const QList<Case> cases{
        {[](PlaybookEditorTest& t) { t.type(t.editor->removalSurchargeField(), u"a lot"_s); },
         u"Removal surcharge"_s},
        {[](PlaybookEditorTest& t) { t.type(t.editor->zipsField(), u"8021"_s); }, u"Service ZIP codes"_s},
        {[](PlaybookEditorTest& t) { t.type(t.editor->feeField(), u"free"_s); }, u"Measurement fee"_s},
        {[](PlaybookEditorTest& t) {
             t.editor->flooringToggle()->click();
             t.type(t.editor->priceField(1, false), u"cheap"_s);
         },
         u"Pricing"_s},
        {[](PlaybookEditorTest& t) { t.editor->instructionsEditor()->setPlainText(QString(1501, u'a')); },
         u"Instructions"_s},
    };
    // Each pass ends with Revert, so the next one starts from the stored values, with flooring off
    // again after the pricing case. The order of the cases does not matter.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        c.edit(*this);
        const PlaybookDraft edited = editor->draft();
        // Bad input does not switch Save off. The check runs when Save is clicked, and only then
        // is there an error to show.
        ASSERT_TRUE(editor->saveButton()->isEnabled());
        QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
        ASSERT_TRUE(editor->error());
        EXPECT_EQ(PlaybookDraft::fieldLabel(editor->error()->field()), c.label);
        EXPECT_EQ(editor->statusLine()->text(), c.label + u": "_s + editor->error()->message());
        EXPECT_TRUE(editor->statusLine()->isVisible());
        EXPECT_EQ(editor->draft(), edited);
        EXPECT_EQ(store->playbook(), before);
        EXPECT_TRUE(editor->saveButton()->isEnabled());

        QTest::mouseClick(editor->revertButton(), Qt::LeftButton);
        EXPECT_FALSE(editor->error());
        EXPECT_FALSE(editor->statusLine()->isVisible());
        EXPECT_EQ(editor->draft(), PlaybookDraft::fromPlaybook(before));
        EXPECT_FALSE(editor->isDirty());
    }
}

TEST_F(PlaybookEditorTest, TheInstructionsCounterTurnsBadPastTheLimitWithoutBlockingTyping) {
    build();
    open();
    // Exactly 1500 is still within the limit. One more key makes 1501, which turns the line to the
    // bad colour but still goes into the draft.
    editor->instructionsEditor()->setPlainText(QString(1500, u'a'));
    EXPECT_TRUE(editor->instructionsCounterLine()->text().startsWith(u"1500 of 1500 characters."_s));
    // The colour is found by its text, so the style sheet has to write it in the same form that
    // name() gives.
    EXPECT_FALSE(editor->instructionsCounterLine()->styleSheet().contains(OrvaneColor::bad().name()));
    QTest::keyClick(editor->instructionsEditor(), Qt::Key_B);
    EXPECT_EQ(editor->draft().instructions.size(), 1501);
    EXPECT_TRUE(editor->instructionsCounterLine()->text().startsWith(u"1501 of 1500"_s));
    EXPECT_TRUE(editor->instructionsCounterLine()->styleSheet().contains(OrvaneColor::bad().name()));
    // User-perceived characters: a flag is one.
    EXPECT_EQ(PlaybookEditorView::characterCount(u"🇺🇸é"_s), 2);
}

TEST_F(PlaybookEditorTest, TheSampleContractorFillsTheDraftOnlyAndKeepsATypedName) {
    build();
    const ResponderPlaybook before = store->playbook();
    open();
    const ResponderPlaybook& sample = ResponderPlaybook::sampleFlooringContractor();
    QTest::mouseClick(editor->sampleButton(), Qt::LeftButton);
    // No name has been typed on this page yet, so the sample's own name goes in with everything
    // else.
    EXPECT_EQ(editor->draft(), PlaybookDraft::fromPlaybook(sample));
    EXPECT_EQ(editor->businessNameField()->text(), sample.businessName);
    EXPECT_EQ(editor->zipsField()->text(), editor->draft().zips);
    EXPECT_TRUE(editor->isDirty());
    EXPECT_EQ(store->playbook(), before);

    // Revert takes the sample out first. The name typed next is then the person's own, and the
    // second click must leave it while filling the rest.
    QTest::mouseClick(editor->revertButton(), Qt::LeftButton);
    type(editor->businessNameField(), u"Northside Floors"_s);
    QTest::mouseClick(editor->sampleButton(), Qt::LeftButton);
    EXPECT_EQ(editor->draft().businessName, u"Northside Floors"_s);
    EXPECT_EQ(editor->draft().instructions, sample.instructions);
    EXPECT_EQ(store->playbook(), before);
}

// Leaving with unsaved edits asks first; after a discard the stored playbook shows.
TEST_F(PlaybookEditorTest, LeavingWithEditsAsksBeforeDroppingThem) {
    build();
    open();
    EXPECT_TRUE(editor->confirmLeave());
    EXPECT_TRUE(asked.isEmpty()); // nothing to lose, nothing asked

    type(editor->businessNameField(), u"Unsaved name"_s);
    answer = false;
    EXPECT_FALSE(editor->confirmLeave());
    EXPECT_EQ(asked, QList<bool>{false});
    EXPECT_EQ(editor->draft().businessName, u"Unsaved name"_s);
    EXPECT_TRUE(editor->isDirty());

    answer = true;
    EXPECT_TRUE(editor->confirmLeave());
    EXPECT_FALSE(editor->isDirty());
    EXPECT_EQ(editor->draft(), PlaybookDraft::fromPlaybook(store->playbook()));
    EXPECT_EQ(editor->businessNameField()->text(), store->playbook().businessName);

    // Closing the window that holds the page is leaving too.
    QWidget window;
    // The window owns this page and deletes it at the end of the test. It is a second page with
    // its own guard, so it needs its own answerFor() call.
    auto* page = new PlaybookEditorView(&link, &window);
    answerFor(page);
    window.resize(960, 2000);
    page->resize(960, 2000);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    type(page->businessNameField(), u"Unsaved name"_s);
    answer = false;
    // close() returns false when the close event is refused, so the page has to hear of its
    // window's closing although it is only a child in it.
    EXPECT_FALSE(window.close());
    // Two questions came from the first page, one refused and one accepted, and this is the third.
    // The clean confirmLeave() at the start added none.
    EXPECT_EQ(asked.size(), 3);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(page->draft().businessName, u"Unsaved name"_s);
    answer = true;
    EXPECT_TRUE(window.close());
    EXPECT_EQ(page->draft(), PlaybookDraft::fromPlaybook(store->playbook()));
}

// A change of the stored playbook from elsewhere is taken while clean, ignored while dirty.
TEST_F(PlaybookEditorTest, FollowsTheStoredPlaybookOnlyWhileClean) {
    build();
    open();
    ResponderPlaybook changed = store->playbook();
    changed.businessName = u"From elsewhere"_s;
    store->savePlaybook(changed);
    // Waits, because the page may take over the change only after savePlaybook() has returned.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->draft().businessName == u"From elsewhere"_s; }, 2000));

    // This edit makes the page dirty, so the second change must not reach it. Revert then loads
    // what the store holds now, "Second change", and not what the page last showed.
    type(editor->zipsField(), u"80211"_s);
    changed.businessName = u"Second change"_s;
    store->savePlaybook(changed);
    // quiet: time for what must not happen
    QTest::qWait(20);
    EXPECT_EQ(editor->draft().businessName, u"From elsewhere"_s);
    EXPECT_EQ(editor->draft().zips, u"80211"_s);
    QTest::mouseClick(editor->revertButton(), Qt::LeftButton);
    EXPECT_EQ(editor->businessNameField()->text(), u"Second change"_s);

    // Without a store, nothing saves and nothing loads.
    link.current = nullptr;
    Q_EMIT link.changed();
    type(editor->businessNameField(), u"No store"_s);
    EXPECT_FALSE(editor->saveButton()->isEnabled());
    // Called directly, past the disabled button, to show that save() itself does nothing without a
    // store. The fixture still holds the store, so its value can be checked.
    editor->save();
    EXPECT_EQ(store->playbook().businessName, u"Second change"_s);
}

TEST_F(PlaybookEditorTest, OpeningsAndTheHorizonKeepTheEarliestVisitInside) {
    build();
    open();
    // Lowering the horizon pulls the earliest visit inside it.
    QSpinBox* lead = editor->stepper(u"leadTimeDays"_s);
    QSpinBox* horizon = editor->stepper(u"horizonDays"_s);
    struct Case {
        // The starting horizon and earliest visit, the horizon then set, and the earliest visit
        // expected after that.
        int horizonFrom, leadFrom, horizonTo, leadAfter;
    };
    // With a horizon of 5 the highest earliest visit is 4, so 7 drops to 4. With 10 a value of 3
    // fits and stays. With a horizon of 1 only 0 is left, and the line after the loop relies on
    // that last case.
    for (const Case c : {Case{14, 7, 5, 4}, Case{90, 60, 90, 60}, Case{14, 3, 10, 3}, Case{14, 7, 1, 0}}) {
        // The horizon goes first because it sets the stepper's maximum. After the first case that
        // maximum is 4, and a 60 entered before the horizon of 90 would be cut down to it.
        horizon->setValue(c.horizonFrom);
        lead->setValue(c.leadFrom);
        horizon->setValue(c.horizonTo);
        EXPECT_EQ(editor->draft().leadTimeDays, c.leadAfter) << c.horizonTo;
        EXPECT_EQ(lead->value(), c.leadAfter);
        EXPECT_EQ(lead->maximum(), PlaybookEditorView::leadTimeCeiling(c.horizonTo));
    }
    EXPECT_EQ(lead->text(), u"Today"_s);
    horizon->setValue(14);
    lead->setValue(1);
    EXPECT_EQ(lead->text(), u"In 1 day"_s);
    EXPECT_EQ(horizon->text(), u"14 days ahead"_s);

    // Add: Monday first, then the first free weekday; remove takes only its own row.
    QTest::mouseClick(editor->revertButton(), Qt::LeftButton);
    // The playbook comes with openings from Monday to Friday. They are removed by id from the
    // front until none is left, so the adding below starts from an empty list.
    while (!editor->draft().windows.isEmpty())
        editor->removeOpening(editor->draft().windows.front().id);
    editor->addOpening();
    editor->addOpening();
    editor->addOpening(); // Wednesday
    ASSERT_EQ(editor->draft().windows.size(), 3);
    // Weekdays count from Sunday as 1, so the three rows are 2, 3 and 4, and the middle one is
    // Tuesday.
    EXPECT_EQ(editor->draft().windows[1].weekday, 3);
    EXPECT_EQ(editor->draft().windows[0].start, u"09:00"_s);
    EXPECT_EQ(editor->draft().windows[0].end, u"17:00"_s);
    // A copy, since removing a row changes the list. Its id must still belong to the first row
    // afterwards, while Wednesday (4) moves up into the gap.
    PlaybookDraft::WindowRow twin = editor->draft().windows[0];
    editor->removeOpening(editor->draft().windows[1].id);
    ASSERT_EQ(editor->draft().windows.size(), 2);
    EXPECT_EQ(editor->draft().windows[1].weekday, 4);
    EXPECT_EQ(editor->draft().windows[0].id, twin.id);
}

TEST_F(PlaybookEditorTest, CaptureGatesQuoteDraftsAndMemoryWithoutLosingThem) {
    build();
    open();
    PlaybookAutonomySection* section = editor->autonomySection();
    // Switched off before the gate closes, so that the end of the test can tell a remembered
    // choice from a default.
    section->memoryToggle()->click(); // memory off in the draft
    ASSERT_FALSE(editor->draft().memory);
    section->captureLeadsToggle()->click();
    EXPECT_FALSE(section->quoteDraftsToggle()->isChecked());
    EXPECT_FALSE(section->quoteDraftsToggle()->isEnabled());
    EXPECT_FALSE(section->memoryToggle()->isEnabled());
    EXPECT_TRUE(section->quoteDraftsDetail()->text().startsWith(u"Needs “Capture leads”"_s));
    EXPECT_TRUE(section->memoryDetail()->text().startsWith(u"Needs “Capture leads”"_s));
    // The toggle shows unchecked while the draft still says true. The gate changes what is shown,
    // not what is held, so a later save does not lose the choice.
    EXPECT_TRUE(editor->draft().quoteDrafts);
    // The due picker and the team row depend on follow-ups, not on capturing leads.
    EXPECT_TRUE(section->dueWithinPicker()->isEnabled());
    section->followUpsToggle()->click();
    EXPECT_FALSE(section->dueWithinPicker()->isEnabled());
    EXPECT_FALSE(section->teamRow()->isEnabled());
    EXPECT_FALSE(section->teamMessage()->isVisible());
    section->followUpsToggle()->click();
    // With the gate open again the toggles show the draft: quote drafts are on, and memory is off
    // as the person left it.
    section->captureLeadsToggle()->click();
    EXPECT_TRUE(section->quoteDraftsToggle()->isChecked());
    EXPECT_FALSE(section->memoryToggle()->isChecked());
}

// Under a saved hourly limit too small for a quote draft the toggle is off, unchecked, and says
// why in the words a read of the file would use; the save keeps the file readable.
TEST_F(PlaybookEditorTest, QuoteDraftsStayOffUnderALimitWithoutRoomForOne) {
    build();
    ResponderPlaybook saved = store->playbook();
    saved.autonomy.maxWritesPerHour = 2;
    // Has to be false for this save to pass: a quote draft needs 3 writes and the limit is 2, a
    // pair the store refuses below.
    saved.autonomy.quoteDrafts = false;
    store->savePlaybook(saved);
    open();
    PlaybookAutonomySection* section = editor->autonomySection();
    EXPECT_FALSE(section->quoteDraftsToggle()->isEnabled());
    EXPECT_FALSE(section->quoteDraftsToggle()->isChecked());
    EXPECT_EQ(section->quoteDraftsDetail()->text(),
              u"A quote draft needs 3 writes; the limit is 2 an hour, so quote drafts are switched off."_s);
    // Only this flag differs from the playbook saved above, so the flag under that limit is what
    // causes the throw, and the stored value stays false.
    saved.autonomy.quoteDrafts = true;
    EXPECT_THROW(store->savePlaybook(saved), PlaybookValidationError);
    EXPECT_FALSE(store->playbook().autonomy.quoteDrafts);
}

// Teams are read only for a connected store; a failure shows with "Try again", a retry
// replaces it, and a disconnected store or none reads nothing and shows the saved limits.
TEST_F(PlaybookEditorTest, TheAutonomySectionReadsTheTeamsOfAConnectedAgent) {
    build(true);
    ASSERT_TRUE(store->isConnected());
    bool fail = true;
    // Captures the test's local flag by reference, so no load may still be running when the test
    // body ends.
    link.teams = [&]() -> QCoro::Task<QList<PlaybookFields::Team>> {
        // The pause makes the load suspend, which leaves time to see the loading state. The flag
        // is read after it.
        co_await QCoro::sleepFor(std::chrono::milliseconds(10));
        if (fail)
            throw TeamsFailure();
        co_return QList<PlaybookFields::Team>{{u"FLR"_s, u"Floors"_s}, {u"OPS"_s, u"Operations"_s}};
    };
    open();
    PlaybookAutonomySection* section = editor->autonomySection();
    ASSERT_TRUE(QTest::qWaitFor([&] { return section->teamsError().has_value(); }, 2000));
    EXPECT_FALSE(section->loadingTeams());
    EXPECT_FALSE(section->teams());
    EXPECT_TRUE(section->tryAgainButton()->isVisible());
    EXPECT_EQ(section->findChild<QLabel*>(u"TeamsLoadError"_s)->text(),
              u"The workspace’s teams could not be read: The service is unreachable."_s);

    fail = false;
    QTest::mouseClick(section->tryAgainButton(), Qt::LeftButton);
    // Already true right after the click, since the load is waiting in its pause. The button is
    // off meanwhile, so a second load cannot be started from it.
    EXPECT_TRUE(section->loadingTeams());
    EXPECT_FALSE(section->tryAgainButton()->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return section->teams().has_value(); }, 2000));
    EXPECT_FALSE(section->teamsError());
    EXPECT_FALSE(section->tryAgainButton()->isVisible());
    QComboBox* picker = section->teamPicker();
    // One entry for the workspace's only team, followed by the two teams that were read.
    ASSERT_EQ(picker->count(), 3);
    EXPECT_EQ(picker->itemText(0), u"The workspace’s only team"_s);
    picker->setCurrentIndex(1);
    // Emitted by hand, because Qt sends activated only for a person's choice and not for
    // setCurrentIndex().
    Q_EMIT picker->activated(1);
    EXPECT_EQ(editor->draft().followUpTeamKey, picker->itemData(1).toString());
    EXPECT_TRUE(editor->isDirty());

    // A store that is not connected: no read, and the store's saved limits in the footer.
    editor.reset();
    store->responder()->stop();
    store.reset();
    // build() without an argument keeps the storage, so the old credentials have to be replaced
    // here or the new store would connect again.
    storage = std::make_shared<InMemoryAgentCredentialStorage>();
    build();
    ResponderPlaybook limited = store->playbook();
    limited.autonomy.maxWritesPerHour = 7;
    limited.autonomy.maxWritesPerDay = 40;
    store->savePlaybook(limited);
    const int loads = link.teamLoads;
    open();
    // quiet: time for what must not happen
    QTest::qWait(30);
    EXPECT_EQ(link.teamLoads, loads);
    EXPECT_EQ(editor->autonomySection()->limitsLine()->text(), PlaybookFields::limitsSentence(7, 40));

    editor.reset();
    link.current = nullptr;
    open();
    EXPECT_EQ(link.teamLoads, loads);
    // Without a store there are no saved limits to read, and the line shows 30 an hour and 150 a
    // day.
    EXPECT_EQ(editor->autonomySection()->limitsLine()->text(), PlaybookFields::limitsSentence(30, 150));
    EXPECT_FALSE(editor->saveButton()->isEnabled());
}

// A load still running when the agent goes away is dropped: its late answer changes nothing.
TEST_F(PlaybookEditorTest, ATeamsLoadOverTakenByADisconnectIsDropped) {
    build(true);
    // The load answers only once the test lets it, however long opening the page takes.
    const auto answer = std::make_shared<bool>(false);
    link.teams = [answer]() -> QCoro::Task<QList<PlaybookFields::Team>> {
        // Looks at the shared flag every 5 ms. The flag is held by shared pointer, so it stays
        // valid for the load, and it has to be set in the end or the load would never finish.
        while (!*answer)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        co_return QList<PlaybookFields::Team>{{u"FLR"_s, u"Floors"_s}};
    };
    open();
    PlaybookAutonomySection* section = editor->autonomySection();
    // The load cannot have answered yet, so this holds however slow opening was, and the change
    // below surely meets a running load.
    ASSERT_TRUE(section->loadingTeams());
    link.current = nullptr;
    Q_EMIT link.changed();
    EXPECT_FALSE(section->loadingTeams());
    *answer = true;
    // quiet: time for what must not happen
    QTest::qWait(120);
    EXPECT_FALSE(section->teams());
    EXPECT_FALSE(section->teamsError());
    EXPECT_EQ(section->teamsTaskKey(), u"false|false||"_s);
}

// The page at the settings window's smallest and a large size, light and dark: every text
// fits its label. With ORVANE_PLAYBOOK_SNAPSHOTS set to a folder, the images are written there.
TEST_F(PlaybookEditorTest, ThePageFitsInBothAppearancesAtSmallAndLargeSizes) {
    // The appearance is shared by the whole process. The destructor sets it back even when a
    // failed assertion leaves the test early, so later tests do not run in the dark theme.
    struct RestoreLight {
        ~RestoreLight() { OrvaneAppearance::instance().setTheme(OrvaneTheme::light); }
    } restore;
    build();
    const QString folderOut = qEnvironmentVariable("ORVANE_PLAYBOOK_SNAPSHOTS");
    for (const OrvaneTheme theme : {OrvaneTheme::light, OrvaneTheme::dark}) {
        OrvaneAppearance::instance().setTheme(theme);
        for (const QSize size : {QSize(960, 600), QSize(1800, 1100)}) {
            QScrollArea area;
            area.setWidgetResizable(true);
            // The scroll area takes ownership in setWidget(), so each pass builds a fresh page and
            // deletes it with the area.
            auto* page = new PlaybookEditorView(&link);
            area.setWidget(page);
            area.resize(size);
            area.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
            page->fillWithSample();
            // Lets pending layout work run after the sample has filled the fields, so the sizes
            // measured below are final.
            QApplication::processEvents();
            for (QLabel* label : page->findChildren<QLabel*>()) {
                // Asks for visibility relative to the page, so labels scrolled out of view are
                // still measured and hidden ones are not.
                if (!label->isVisibleTo(page) || label->text().isEmpty())
                    continue;
                // heightForWidth() is not positive for a label without word wrap, and the size
                // hint is the needed height then.
                EXPECT_GE(label->height(), label->heightForWidth(label->width()) > 0
                                               ? label->heightForWidth(label->width())
                                               : label->sizeHint().height())
                    << label->text().toStdString();
                // The label's right edge in page coordinates: one that starts at 20 and is 300
                // wide ends at 320, which must not pass the page's width.
                EXPECT_LE(label->mapTo(page, QPoint(label->width(), 0)).x(), page->width())
                    << label->text().toStdString();
            }
            if (!folderOut.isEmpty()) {
                const QString name = u"%1-%2x%3"_s.arg(toWire(theme)).arg(size.width()).arg(size.height());
                area.grab().save(QDir(folderOut).filePath(name + u".png"_s));
                // Done after the checks, because it gives the page its full height for an image of
                // all of it. The grab before this one holds only the part in view.
                page->resize(size.width() - 20, page->sizeHint().height());
                page->grab().save(QDir(folderOut).filePath(name + u"-full.png"_s));
            }
        }
    }
}

// The wheel over a stepper or a picker the person has not chosen scrolls the page past it:
// nothing changes and Save stays off.
TEST_F(PlaybookEditorTest, TheWheelScrollsPastItsSteppersAndPickers) {
    // The application's look, as the application installs it: it is what keeps the wheel off
    // unfocused controls.
    OrvaneAppearance::instance().setTheme(OrvaneAppearance::instance().theme());
    build();
    QScrollArea area;
    area.setWidgetResizable(true);
    auto* page = new PlaybookEditorView(&link);
    area.setWidget(page);
    area.resize(960, 600);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area));
    QApplication::processEvents();
    QList<QWidget*> controls;
    for (QSpinBox* box : page->findChildren<QSpinBox*>())
        controls.append(box);
    for (QComboBox* picker : page->findChildren<QComboBox*>())
        controls.append(picker);
    // Guards against a loop that passes because it found nothing to try.
    ASSERT_GE(controls.size(), 7);
    for (QWidget* control : controls) {
        if (!control->isVisibleTo(page))
            continue;
        area.ensureWidgetVisible(control);
        // Read after the control was brought into view, since that may scroll as well. Only the
        // wheel can then account for a difference.
        const int scrolled = area.verticalScrollBar()->value();
        // The inner widget at the centre, such as a spin box's line edit, gets the event first, as
        // it would under a real pointer. With no child there the control itself is the target.
        QWidget* under = control->childAt(control->rect().center());
        QWidget* target = under ? under : control;
        const QPointF at = QRectF(target->rect()).center();
        // One notch of a common wheel, 120 eighths of a degree, and negative, so it scrolls down.
        // The page needs room left below for the bar to move.
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel); // as the window system sends it, so it travels up
        QApplication::instance()->notify(target, &wheel);
        EXPECT_NE(area.verticalScrollBar()->value(), scrolled) << control->objectName().toStdString();
        EXPECT_FALSE(page->isDirty()) << control->objectName().toStdString();
        EXPECT_FALSE(page->saveButton()->isEnabled()) << control->objectName().toStdString();
    }
}

} // namespace orvane::ORVANE_TEST_FILE
