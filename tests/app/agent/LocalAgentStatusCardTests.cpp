/*
 * Tests the agent's status card twice over: its static rules for texts and the header button as
 * tables, then the live widget on an AgentApp rig. The widget tests connect the rig, feed it
 * responder events or activity entries, and read labels and buttons back by object name through
 * helpers that skip hidden ones. Clicks are judged by what they change outside the card: opened
 * URLs, the pending shell action, the approvals sheet or the store's attention. The last test adds
 * a loopback server and a clock moved by hand to time the reading of connections.
 */
#include "agent/approvals/AgentApprovalsModel.h"
#include "agent/approvals/LeadFormsModel.h"
#include "app/agent/LocalAgentActivityRow.h"
#include "app/agent/LocalAgentStatusCard.h"
#include "design/views/TokenLabel.h"
#include "tests/agent/approvals/LoopbackClient.h"
#include "tests/app/agent/LocalAgentFixture.h"
#include "tests/kit/speech/FakeSpeech.h"

#include <gtest/gtest.h>
#include <QGroupBox>
#include <QPushButton>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using State = LocalAgentState;
using Pause = LocalAgentState::Pause;
using Card = LocalAgentStatusCard;
using Entry = AgentActivityEntry;
using test::AgentApp;

namespace {

// New rows show once the event loop runs; replaced ones linger, hidden, until it deletes them.
QString shown(const QWidget& card, const QString& name) {
    QCoreApplication::processEvents();
    for (const QLabel* label : card.findChildren<QLabel*>(name)) {
        // Asks whether the label would show if the card did, so the answer does not depend on the
        // window really being on screen.
        if (label->isVisibleTo(&card))
            return label->text();
    }
    // An empty string stands for a label that is absent or hidden as well as for one without text;
    // tests check isEmpty() to say that nothing is shown.
    return QString();
}

// Returns the titles of all visible buttons with this name, so comparing with a one-item list also
// proves that there is no second one.
QStringList buttons(const QWidget& card, const QString& name) {
    QCoreApplication::processEvents();
    QStringList titles;
    for (const QPushButton* button : card.findChildren<QPushButton*>(name)) {
        if (button->isVisibleTo(&card))
            titles << button->text();
    }
    return titles;
}

// Gives the first visible match, or null. Callers click the result directly, so whatever brings
// the button up has to happen before the call.
QPushButton* button(const QWidget& card, const QString& name) {
    QCoreApplication::processEvents();
    for (QPushButton* found : card.findChildren<QPushButton*>(name)) {
        if (found->isVisibleTo(&card))
            return found;
    }
    return nullptr;
}

} // namespace

// The order is: AI off with a connected store, a workspace change, needing attention, signed out,
// and then the running or resting state. A workspace change and a signed-out pause answer with no
// button, which also stops the later rules.
TEST(LocalAgentStatusCard, TheFirstRuleThatHoldsChoosesTheHeaderButton) {
    struct Case {
        const char* name;
        bool ai;
        bool store;
        bool connected;
        bool workspaceChange;
        State state;
        std::optional<QString> button;
    };
    // An empty optional means that the header has no button, which is different from a button
    // without a title.
    const std::optional<QString> none;
    // AI off counts only with a connection: without one, the third row falls through to Reconnect.
    // Reconnect needs neither a store nor a connection. Without an identity a listening agent can
    // still be paused, but an idle one cannot be resumed.
    const std::vector<Case> cases{
        {"AI off beats attention", false, true, true, false, State::needsAttention(u"x"_s), u"Turn on AI"_s},
        {"AI off beats a workspace change", false, true, true, true, State::idle(), u"Turn on AI"_s},
        {"AI off without a connection", false, true, false, false, State::needsAttention(u"x"_s),
         u"Reconnect"_s},
        {"a workspace change", true, true, true, true, State::needsAttention(u"x"_s), none},
        {"attention", true, true, true, false, State::needsAttention(QString()), u"Reconnect"_s},
        {"attention without a store", true, false, false, false, State::needsAttention(u"x"_s),
         u"Reconnect"_s},
        {"signed out", true, true, true, false, State::paused(Pause::signedOut), none},
        {"connecting", true, true, true, false, State::connecting(), u"Pause"_s},
        {"listening without identity", true, true, false, false, State::listening(), u"Pause"_s},
        {"handling", true, true, true, false, State::handling(), u"Pause"_s},
        {"paused by the person", true, true, true, false, State::paused(Pause::user), u"Resume"_s},
        {"paused offline", true, true, true, false, State::paused(Pause::offline), u"Resume"_s},
        {"paused asleep", true, true, true, false, State::paused(Pause::systemSleep), u"Resume"_s},
        {"paused, inbox off", true, true, true, false, State::paused(Pause::inboxOff), u"Resume"_s},
        {"idle", true, true, true, false, State::idle(), u"Resume"_s},
        {"idle without identity", true, true, false, false, State::idle(), none},
        {"disconnected", true, true, true, false, State::disconnected(), none},
        {"authorizing", true, false, false, false, State::authorizing(), none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Card::headerButton(c.ai, c.store, c.connected, c.workspaceChange, c.state), c.button)
            << c.name;
}

// Demo mode is decided first and names neither server nor workspace. After that the connection
// matters: an unconnected card ignores the workspace name even when it is given, as in the fourth
// row.
TEST(LocalAgentStatusCard, BindingLineTexts) {
    struct Case {
        bool demo;
        QUrl base;
        bool connected;
        std::optional<QString> workspace;
        QString expected;
    };
    // The line uses the bare host, so the port 8443 and the path must not appear. A URL that has
    // no host, like the unix one below, is shown whole.
    const QUrl server(u"https://app.orvane.example:8443/base/"_s);
    const QString client = u"Orvane for Linux (local agent)"_s;
    const std::vector<Case> cases{
        {true, server, true, u"Acme"_s,
         u"Bound to the demo workspace as Orvane for Linux (local agent). Nothing leaves this computer."_s},
        {false, server, true, u"Acme"_s,
         u"Bound to Acme on app.orvane.example as Orvane for Linux (local agent)"_s},
        {false, server, true, std::nullopt,
         u"Bound to app.orvane.example as Orvane for Linux (local agent)"_s},
        {false, server, false, u"Acme"_s, u"Not connected to app.orvane.example."_s},
        {false, QUrl(u"unix:/run/orvane.sock"_s), false, std::nullopt,
         u"Not connected to unix:/run/orvane.sock."_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Card::bindingText(c.demo, c.base, c.connected, c.workspace, client), c.expected);
}

// The current time is passed in as an argument, so these texts can be checked without waiting or
// depending on the day of the run.
TEST(LocalAgentStatusCard, EventAndCheckedTexts) {
    const QDateTime now(QDate(2026, 5, 20), QTime(15, 0));
    EXPECT_EQ(Card::eventText(std::nullopt, now), u"None yet"_s);
    Entry entry = test::activityEntry(u"1"_s, Entry::Kind::replied, now.addSecs(-600));
    // The time part is left to agentTimeText, so this checks only how title and time are joined,
    // whatever the time format is.
    EXPECT_EQ(Card::eventText(entry, now), u"Entry 1 · "_s + agentTimeText(entry.at, now));

    struct Case {
        qint64 secondsAgo;
        const char* text;
    };
    // Amounts are rounded down: 299 s is 4 whole minutes, and 7259 s is still 2 hours. One full
    // day turns into yesterday and eight days into last week. A negative age is a check in the
    // future and gets its own wording.
    const std::vector<Case> cases{
        {0, "now"},
        {1, "1 second ago"},
        {45, "45 seconds ago"},
        {60, "1 minute ago"},
        {299, "4 minutes ago"},
        {3600, "1 hour ago"},
        {7200 + 59, "2 hours ago"},
        {86400, "yesterday"},
        {3 * 86400, "3 days ago"},
        {8 * 86400, "last week"},
        {-120, "in 2 minutes"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Card::checkedText(now.addSecs(-c.secondsAgo), now), QString::fromUtf8(c.text))
            << c.secondsAgo;

    // "Last reply" skips newer entries of other kinds.
    const QList<Entry> activity{test::activityEntry(u"n"_s, Entry::Kind::needsHuman),
                                test::activityEntry(u"d"_s, Entry::Kind::draftAwaitingApproval),
                                test::activityEntry(u"r"_s, Entry::Kind::replied)};
    // A draft awaiting approval counts as a reply, so d is found before the older r. The list must
    // be newest first, because the first match wins.
    EXPECT_EQ(Card::lastReply(activity)->id, u"d"_s);
    // Only the entry that needs a person is left, and that is no reply, so the result is empty.
    EXPECT_FALSE(Card::lastReply(activity.mid(0, 1)));
}

// Connected with AI off: "Turn on AI" even though the state needs attention, the model reads
// as off, and the activity shows its twelve newest entries.
TEST(LocalAgentStatusCard, AConnectedAgentWithAIOffAndTwentyEntries) {
    AgentApp rig;
    // The card is made before the agent connects, so the checks after connect() also prove that an
    // existing card updates itself.
    Card card(*rig.app);
    card.show();
    EXPECT_EQ(shown(card, u"bindingLine"_s),
              u"Not connected to "_s + rig.agent->environment().baseURL.host() + u"."_s);
    EXPECT_TRUE(buttons(card, u"headerButton"_s).isEmpty());
    EXPECT_FALSE(card.findChild<QGroupBox*>(u"activitySection"_s)->isVisibleTo(&card));
    EXPECT_TRUE(shown(card, u"lastEventValue"_s).isEmpty());

    // The rig connects with AI off, and that alone puts the agent into the attention state checked
    // here.
    rig.connect();
    ASSERT_TRUE(rig.store()->isConnected());
    EXPECT_EQ(rig.agent->state().kind(), State::Kind::needsAttention);
    EXPECT_EQ(shown(card, u"stateTitle"_s), u"Needs your attention"_s);
    EXPECT_EQ(shown(card, u"attentionMessage"_s), rig.agent->state().text());
    EXPECT_EQ(buttons(card, u"headerButton"_s), QStringList{u"Turn on AI"_s});
    EXPECT_EQ(shown(card, u"bindingLine"_s),
              u"Bound to Acme on 127.0.0.1 as "_s + rig.agent->connectedClientName());
    EXPECT_EQ(shown(card, u"modelValue"_s), u"None (AI is off)"_s);
    // Nothing is checked while no form is monitored; "Not yet" waits for the first check of one.
    EXPECT_EQ(shown(card, u"lastCheckedValue"_s), Card::noFormsCheckedText);
    EXPECT_EQ(shown(card, u"lastEventValue"_s), u"None yet"_s);
    EXPECT_EQ(shown(card, u"lastReplyValue"_s), u"None yet"_s);
    EXPECT_TRUE(shown(card, u"footer"_s).startsWith(u"Inquiries are answered here"_s));

    // Entry i is stamped i seconds after the start, so 20 is the newest, and only entry 5 is a
    // reply.
    const QDateTime start = QDateTime::currentDateTime().addSecs(-3600);
    QList<Entry> entries;
    for (int i = 1; i <= 20; ++i)
        entries << test::activityEntry(
            QString::number(i), i == 5 ? Entry::Kind::replied : Entry::Kind::received, start.addSecs(i));
    rig.addActivity(entries);
    QCoreApplication::processEvents();
    const auto rows = card.findChildren<LocalAgentActivityRow*>();
    QStringList ids;
    // Replaced rows can still be children of the card, so the visibility check is needed to avoid
    // counting them.
    for (const LocalAgentActivityRow* row : rows) {
        if (row->isVisibleTo(&card))
            ids << row->entry().id;
    }
    // Twelve of twenty remain, newest first, which drops 8 down to 1.
    EXPECT_EQ(ids, (QStringList{u"20"_s, u"19"_s, u"18"_s, u"17"_s, u"16"_s, u"15"_s, u"14"_s, u"13"_s,
                                u"12"_s, u"11"_s, u"10"_s, u"9"_s}));
    EXPECT_EQ(shown(card, u"lastEventValue"_s), Card::eventText(entries.last()));
    // entries[4] is number 5, which is no longer among the visible rows. The last reply is
    // therefore looked up in the whole activity, not in the twelve shown.
    EXPECT_EQ(shown(card, u"lastReplyValue"_s), Card::eventText(entries[4]));

    // The poll is dated exactly 300 s back. The moments that pass before the label is read do not
    // matter, since minutes are rounded down.
    rig.apply(AgentResponderEvent::polled(QDateTime::currentDateTimeUtc().addSecs(-300), 0));
    EXPECT_EQ(shown(card, u"lastCheckedValue"_s), u"5 minutes ago"_s);

    // The button does not switch AI on by itself: it leaves a request for the shell to open the AI
    // page of the settings.
    button(card, u"headerButton"_s)->click();
    ASSERT_TRUE(rig.app->pendingShellAction());
    EXPECT_EQ(*rig.app->pendingShellAction(), ShellAction::settingsPage(SettingsTab::ai));
}

// The entries come in two pairs, and in each pair one lacks the id that its button depends on.
// Open needs the request id and Review needs the conversation id; a draft without a request id can
// still be reviewed.
TEST(LocalAgentStatusCard, ActivityButtonsAndLinks) {
    AgentApp rig;
    rig.connect();
    Card card(*rig.app);
    card.show();
    Entry human = test::activityEntry(u"h"_s, Entry::Kind::needsHuman);
    human.requestId = u"r/1"_s;
    human.links = QList<AgentActivityLink>{{u"Deal"_s, u"/deals/7"_s}};
    Entry humanWithout = test::activityEntry(u"h2"_s, Entry::Kind::needsHuman);
    humanWithout.requestId.reset();
    Entry draft = test::activityEntry(u"d"_s, Entry::Kind::draftAwaitingApproval);
    draft.requestId.reset();
    Entry draftWithout = test::activityEntry(u"d2"_s, Entry::Kind::draftAwaitingApproval);
    draftWithout.conversationId.reset();
    rig.addActivity({draftWithout, draft, humanWithout, human});

    // Two entries of each kind but one button of each: the rows without the needed id offer none.
    EXPECT_EQ(buttons(card, u"activityOpen"_s), QStringList{u"Open"_s});
    EXPECT_EQ(buttons(card, u"activityReview"_s), QStringList{u"Review…"_s});
    button(card, u"activityOpen"_s)->click();
    ASSERT_EQ(rig.opened.size(), 1);
    // The slash in r/1 has to arrive as %2F inside the query value. The URL is compared fully
    // encoded so that this stays visible.
    EXPECT_EQ(rig.opened.first().toString(QUrl::FullyEncoded),
              u"http://127.0.0.1:9/settings/discovery?inquiry=r%2F1"_s);
    button(card, u"activityLink"_s)->click();
    ASSERT_EQ(rig.opened.size(), 2);
    // The entry holds only a path, and the link is opened as a URL with that same path.
    EXPECT_EQ(rig.opened[1].path(), u"/deals/7"_s);

    button(card, u"activityReview"_s)->click();
    // Review stays inside the app: the approvals model is given a sheet for the conversation of
    // entry d.
    EXPECT_EQ(rig.agent->approvals()->sheet(), (AgentApprovalsModel::Sheet{u"c-d"_s, std::nullopt}));
}

// The entries are of the kinds that give Open, link and Review buttons in an ordinary session. In
// demo mode the two that would open a web page are gone, while Review remains.
TEST(LocalAgentStatusCard, DemoModeOffersReviewButNoWebButtons) {
    AgentApp rig;
    AgentApp::Snapshot demo = AgentApp::signedIn();
    // Has to be set before the snapshot goes to connect(), which puts the rig into that session.
    demo.isDemo = true;
    rig.connect(demo);
    Card card(*rig.app);
    card.show();
    Entry human = test::activityEntry(u"h"_s, Entry::Kind::needsHuman);
    human.links = QList<AgentActivityLink>{{u"Deal"_s, u"/deals/7"_s}};
    rig.addActivity({test::activityEntry(u"d"_s, Entry::Kind::draftAwaitingApproval), human});
    EXPECT_EQ(shown(card, u"bindingLine"_s), u"Bound to the demo workspace as "_s +
                                                 rig.agent->connectedClientName() +
                                                 u". Nothing leaves this computer."_s);
    EXPECT_TRUE(buttons(card, u"activityOpen"_s).isEmpty());
    EXPECT_TRUE(buttons(card, u"activityLink"_s).isEmpty());
    EXPECT_EQ(buttons(card, u"activityReview"_s), QStringList{u"Review…"_s});
}

TEST(LocalAgentStatusCard, AttentionRowsDismissAndTheSignedOutNotice) {
    AgentApp rig;
    rig.connect();
    Card card(*rig.app);
    card.show();
    rig.apply(AgentResponderEvent::notice(AgentAttention::reconsentRequired()));
    // Searched without the visibility filter: this notice must not create a row at all, not even a
    // hidden one.
    EXPECT_EQ(card.findChild<QWidget*>(u"attentionRow"_s), nullptr);
    rig.apply(AgentResponderEvent::notice(AgentAttention::inboxDisabled()));
    EXPECT_EQ(shown(card, u"attentionRowText"_s), AgentAttention::inboxDisabled().message());
    // Dismissing may clear the store's notice but must not move the agent to another state, so the
    // state is kept here for comparison.
    const State before = rig.agent->state();
    button(card, u"dismiss"_s)->click();
    EXPECT_FALSE(rig.store()->attention());
    EXPECT_TRUE(shown(card, u"attentionRowText"_s).isEmpty());
    EXPECT_EQ(rig.agent->state(), before);

    // What the agent goes on doing is said to go on only while it is not paused.
    const AgentAttention noModel = AgentAttention::modelUnavailable(u"No model."_s);
    rig.apply(AgentResponderEvent::notice(noModel));
    // The full message is right only while the agent is not paused. This makes sure the next check
    // really sees that case.
    ASSERT_NE(rig.agent->state().kind(), State::Kind::paused);
    EXPECT_EQ(shown(card, u"attentionRowText"_s), noModel.message());
    // Pins the ending that the paused wording further down replaces.
    EXPECT_TRUE(noModel.message().endsWith(u" Flooring answers continue."_s));
    button(card, u"dismiss"_s)->click();

    // A session the service revoked parks the agent: the notice, and no header button.
    rig.bind(AgentApp::signedOut(LocalAgentOwnership::SessionEnd::revoked));
    // The checks below depend on this exact pause: it brings up the notice and takes the header
    // button away.
    ASSERT_EQ(rig.agent->state(), State::paused(Pause::signedOut));
    EXPECT_EQ(
        shown(card, u"signedOutNotice"_s),
        u"Signed out of Orvane: the agent is paused. Inquiries wait in Orvane for up to 7 days. Sign in to "
        u"resume."_s);
    EXPECT_TRUE(buttons(card, u"headerButton"_s).isEmpty());
    // The same notice as before, now on a paused agent: the promise that flooring answers continue
    // is put off until the agent resumes.
    rig.apply(AgentResponderEvent::notice(noModel));
    EXPECT_EQ(shown(card, u"attentionRowText"_s),
              u"Replies to general lead forms need the local model. No model. Flooring answers continue "
              u"once the agent resumes."_s);
}

// The connections are read again 300 seconds after the card shows or the connection changes,
// and never while the agent has no connection id.
TEST(LocalAgentStatusCard, ConnectionsAreReadEvery300SecondsWhileAConnectionIdIsKnown) {
    // Declared before the rig and the card, so it outlives both and a late request still finds a
    // server.
    test::TestHttpServer server;
    int reads = 0;
    server.setHandler([&](const test::RecordedRequest& request) {
        // Only this path is counted, so a request for something else cannot disturb the number of
        // reads.
        if (request.path() == u"/api/agent-inbox/connections"_s)
            ++reads;
        return test::ScriptedResponse::json(200, R"([{"id":"conn-1","kind":"mcp","lastSeenAt":null}])");
    });
    AgentApp rig;
    rig.connect();
    // Sends the lead forms model to the server above; the reads counted here go through it.
    rig.agent->leadForms()->bind(test::loopbackClient(server));
    // Time on this clock moves only through advance(), so the long periods cost no real waiting.
    // The test keeps a share in it to move it after the card has taken its clock.
    auto hand = std::make_shared<test::ManualSpeechClock>();
    Card card(*rig.app);
    // Set before show(), so that the first period is already measured on the hand-driven clock.
    card.setClock(AgentClock::driven(hand, QDateTime::currentDateTimeUtc()));
    card.show();
    // No connection id means no key, and without a key not even 600 s, twice the period, lead to a
    // read.
    EXPECT_FALSE(card.refreshKey());
    hand->advance(std::chrono::seconds(600));
    // quiet: time for what must not happen
    QTest::qWait(50);
    EXPECT_EQ(reads, 0);

    rig.apply(AgentResponderEvent::subscribed(u"f1"_s, u"conn-1"_s));
    // The key is the connection id itself, so a different id gives a different key.
    EXPECT_EQ(card.refreshKey(), u"conn-1"_s);
    // 299 s and then one more: the read must come at 300 s and not before.
    hand->advance(std::chrono::seconds(299));
    // quiet: time for what must not happen
    QTest::qWait(50);
    EXPECT_EQ(reads, 0);
    hand->advance(std::chrono::seconds(1));
    // The clock is driven by hand but the request is real, so the test waits up to two real
    // seconds. The server counts before the card has its answer, which is why the label gets a
    // wait of its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads == 1; }, 2000));
    // Now that the connection is known, the line says so.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown(card, u"lastSeen"_s).isEmpty(); }, 2000));
    EXPECT_EQ(shown(card, u"lastSeen"_s), u"Orvane has not seen this computer check in yet."_s);

    // Another connection starts over: its first read comes a whole period later.
    hand->advance(std::chrono::seconds(200));
    // 200 s of the running period have passed. If the old period went on, it would end 100 s from
    // now, well within the 299 s that follow, and reads would already be 2.
    rig.apply(AgentResponderEvent::subscribed(u"f1"_s, u"conn-2"_s));
    hand->advance(std::chrono::seconds(299));
    // quiet: time for what must not happen
    QTest::qWait(50);
    EXPECT_EQ(reads, 1);
    hand->advance(std::chrono::seconds(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads == 2; }, 2000));

    // Off screen, nothing is read.
    card.hide();
    // Hiding the card drops the key although conn-2 is still known, and 900 s, three whole
    // periods, then pass without a read.
    EXPECT_FALSE(card.refreshKey());
    hand->advance(std::chrono::seconds(900));
    // quiet: time for what must not happen
    QTest::qWait(50);
    EXPECT_EQ(reads, 2);
}

} // namespace orvane::ORVANE_TEST_FILE
