// The local agent on the application's own composition, as a person runs it: connected through
// the browser, answering the real peer's inbox, over restarts, a cut-off send and a revoked grant.

#include "agent/playbook/ResponderPlaybook.h"
#include "agent/reply/ReplyGate.h"
#include "agent/reply/SampleInquiries.h"
#include "agent/service/AgentResponderStore.h"
#include "agent/store/AgentAttention.h"
#include "agent/store/AgentDirectories.h"
#include "agent/store/AgentJournalStore.h"
#include "app/settings/GeneralSettingsView.h"
#include "kit/app/AppServices.h"
#include "kit/session/SessionStore.h"
#include "tests/app/agent/LocalAgentRoadFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <QJsonArray>
#include <QJsonDocument>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using test::await;

class RealMcpPeerLocalAgentRoad : public test::LocalAgentRoad {
protected:
    // How the local model answers the model server's chat turns.
    enum class Turn { answer, hold, drop };

    // A local model that answers what the conversation "c-again" asks (the hallway, then the
    // stairs) and leaves the peer's own conversations to people. `stairs` decides each of its
    // turns on the stairs, counted from 0; a plan for the stairs asks for a follow-up when
    // `followUp` is set.
    void modelAnswersHallwayAndStairs(std::function<Turn(int)> stairs, bool followUp = false,
                                      QString hallway = u"Happy to refinish your hallway."_s,
                                      QString onTheStairs = u"The stairs too, gladly."_s) {
        modelServer.setHandler(
            [this, stairs, followUp, hallway, onTheStairs](const test::RecordedRequest& request) {
                if (std::optional<test::ScriptedResponse> other = modelServerAnswer(request))
                    return *other;
                const QJsonObject body = QJsonDocument::fromJson(request.body).object();
                const QString asked = askedText(body);
                const bool plan = asksForPlan(body);
                const bool ours = asked.contains(u"hallway"_s) || asked.contains(u"stairs"_s);
                const bool onStairs = ours && asked.contains(u"stairs"_s);
                QJsonObject answer;
                if (plan) {
                    answer = plannedReply();
                    if (onStairs && followUp)
                        answer.insert(u"followUp"_s, u"Measure the stairs."_s);
                } else if (!ours) {
                    answer = {
                        {u"message"_s, u""_s}, {u"needsHuman"_s, true}, {u"reason"_s, u"Not this test's."_s}};
                } else if (onStairs) {
                    answer = {{u"message"_s, onTheStairs}, {u"needsHuman"_s, false}};
                } else {
                    answer = {{u"message"_s, hallway}, {u"needsHuman"_s, false}};
                }
                test::ScriptedResponse response = chatAnswer(answer);
                if (onStairs) {
                    switch (stairs(stairsTurns++)) {
                    case Turn::hold:
                        response.hold = heldTurn;
                        break;
                    case Turn::drop:
                        response.dropConnection = true;
                        break;
                    case Turn::answer:
                        break;
                    }
                }
                return response;
            });
    }

    QJsonObject againConversation(const QString& id = u"c-again"_s) {
        return peer.control(u"/peer/conversation/"_s + id)[u"conversation"_s].toObject();
    }
    // The business's messages after `sequence` in "c-again" (or the conversation `id`).
    int businessAfter(int sequence, const QString& id = u"c-again"_s) {
        int count = 0;
        for (const QJsonValue& m : againConversation(id)[u"messages"_s].toArray()) {
            const QJsonObject message = m.toObject();
            if (message[u"senderRole"_s] == u"business"_s && message[u"sequence"_s].toInt() > sequence)
                ++count;
        }
        return count;
    }

    // The owner's playbook (its actions off but for follow-ups when asked) watching "Floors",
    // and an inquiry "c-again" whose reply reaches the service while its answer is lost, and
    // so is the network's second try.
    void aReplyWhoseAnswerIsLost(bool followUps) {
        ResponderPlaybook playbook = ResponderPlaybook::sampleFlooringContractor();
        playbook.autonomy.captureLeads = playbook.autonomy.quoteDrafts = playbook.autonomy.memory = false;
        playbook.autonomy.followUps = followUps;
        agent->store()->savePlaybook(playbook);
        LeadFormSummary floors;
        floors.id = u"profile-1"_s;
        floors.name = u"Floors"_s;
        await(agent->monitorLeadForm(floors, true));

        peer.control(
            u"/peer/drop-answer"_s,
            QJsonObject{{u"tool"_s, u"send_inquiry_message"_s}, {u"when"_s, u"after"_s}, {u"times"_s, 2}});
        const InboxConversation inquiry = hallwayInquiry(u"c-again"_s);
        listOnPeer(inquiry);
        tell(inquiry.id, u"evt-a1"_s, 1);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const auto record = journalRecord(inquiry.id);
                return businessAfter(1) == 1 && record && record->pendingAttempt();
            },
            30000))
            << QJsonDocument(againConversation()).toJson().toStdString() << [&] {
                   QString seen;
                   for (const auto& r : modelServer.requests())
                       seen += r.path() + u' ';
                   const auto record = journalRecord(inquiry.id);
                   if (record)
                       seen += u" state "_s + QString::number(int(record->state)) + u" note "_s +
                               record->note.value_or(QString());
                   return seen.toStdString();
               }();
        peer.control(u"/peer/drop-answer"_s, QJsonObject{});
    }

    void buyerAsksAboutTheStairs() {
        peer.control(u"/peer/buyer-writes"_s, QJsonObject{{u"conversationId"_s, u"c-again"_s},
                                                          {u"message"_s, u"And the stairs too?"_s},
                                                          {u"eventId"_s, u"evt-a2"_s}});
    }

    // The model's turns on the stairs: how many came, and the answer a held one waits for.
    std::atomic<int> stairsTurns = 0;
    std::shared_ptr<test::AnswerHold> heldTurn = std::make_shared<test::AnswerHold>();
};

TEST_F(RealMcpPeerLocalAgentRoad, ConnectsThroughTheBrowserAnswersOnceAndBothSignInsOutliveARestart) {
    launch();
    signIn();
    ASSERT_EQ(agent->state(), LocalAgentState::disconnected());
    connectAgent();
    EXPECT_EQ(peerCounter(u"registrations"_s), 1);
    const std::optional<MCPAgentCredentials> connected = agentSignIn();
    ASSERT_TRUE(connected && connected->tokens);

    // An inquiry for the watched form is answered by the flooring rules, once.
    watchFloors();
    injectFlooringInquiry(u"c-floor"_s, u"evt-1"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return replies().size() == 1 && eventsTaken(); }, 30000))
        << QJsonDocument(peer.control(u"/peer/inbox"_s)).toJson().toStdString();
    const QJsonObject reply = replies()[0].toObject();
    EXPECT_EQ(reply[u"inquiryId"_s].toString(), journalRecord(u"c-floor"_s)->requestId);

    // A restart: both sign-ins are found again, no second client is registered, and the same
    // event told once more is not answered again.
    quit();
    relaunchSignedIn();
    EXPECT_EQ(peerCounter(u"registrations"_s), 1);
    EXPECT_EQ(agentSignIn()->registration, connected->registration);
    injectFlooringInquiry(u"c-floor"_s, u"evt-1-again"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return eventsTaken(); }, 30000));
    EXPECT_TRUE(waitForState(LocalAgentState::listening()));
    ASSERT_EQ(replies().size(), 1);
    EXPECT_EQ(replies()[0].toObject(), reply);
}

// A reply reaches the service but its answer is lost; the buyer writes again; the person
// pauses the agent while it works on the new message, then resumes: the new message is
// answered, once.
TEST_F(RealMcpPeerLocalAgentRoad, ABuyersNewMessageAfterALostAnswerIsAnsweredOnceAcrossAPause) {
    // Its first turn on the new message waits until it is let go.
    modelAnswersHallwayAndStairs([](int turn) { return turn == 0 ? Turn::hold : Turn::answer; });
    launch();
    signIn();
    connectAgent();
    aReplyWhoseAnswerIsLost(false);
    ASSERT_FALSE(HasFatalFailure());

    // The buyer writes again; the person pauses while the agent works on that message.
    buyerAsksAboutTheStairs();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stairsTurns > 0; }, 30000));
    agent->store()->pause();
    heldTurn->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return journalRecord(u"c-again"_s).has_value(); }, 5000));
    // quiet: the released turn, paused, marks nothing seen and sends nothing meanwhile
    QTest::qWait(500);
    const auto paused = journalRecord(u"c-again"_s);
    ASSERT_TRUE(paused);
    EXPECT_LT(paused->lastSeenSequence, 3) << "the buyer's new message was taken as seen";
    EXPECT_EQ(businessAfter(2), 0);

    // Resumed, the new message is answered once.
    await(agent->resume());
    ASSERT_TRUE(QTest::qWaitFor([&] { return businessAfter(3) >= 1 && eventsTaken(); }, 30000))
        << QJsonDocument(againConversation()).toJson().toStdString();
    // quiet: time for what must not happen
    QTest::qWait(1000);
    EXPECT_EQ(businessAfter(3), 1);
    EXPECT_EQ(businessAfter(0), 2) << QJsonDocument(againConversation()).toJson().toStdString();
}

// The agent's own earlier answer grounds none of its later ones, on a later start too: a price
// the playbook stated when the agent sent it, and states no more, is left for the person when the
// model says it again. The same words written by a person of the business still ground it.
TEST_F(RealMcpPeerLocalAgentRoad, ItsOwnEarlierAnswerGroundsNoLaterOneAcrossARestart) {
    const QString price = u"A hallway refinish is $4.50 per square foot."_s;
    modelAnswersHallwayAndStairs([](int) { return Turn::answer; }, false, price,
                                 u"The stairs are $4.50 per square foot too."_s);
    launch();
    signIn();
    connectAgent();
    ResponderPlaybook priced = ResponderPlaybook::sampleFlooringContractor();
    priced.instructions += u" "_s + price;
    priced = watchFloorsWithoutActions(priced);
    ResponderPlaybook unpriced = priced;
    unpriced.instructions = ResponderPlaybook::sampleFlooringContractor().instructions;

    // The hallway, answered with the playbook's price.
    const InboxConversation inquiry = hallwayInquiry(u"c-again"_s);
    // The same conversation, where a person of the business gave the price.
    InboxConversation byPerson = inquiry;
    byPerson.id = u"c-person"_s;
    InboxMessage given = byPerson.messages[0];
    given.id = u"m-person-2"_s;
    given.clientMessageId = u"person-2"_s;
    given.sequence = 2;
    given.senderRole = InboxMessage::SenderRole::business;
    given.message = price;
    InboxMessage asked = byPerson.messages[0];
    asked.id = u"m-person-3"_s;
    asked.clientMessageId = u"buyer-3"_s;
    asked.sequence = 3;
    asked.message = u"And the stairs too?"_s;
    byPerson.messages = {byPerson.messages[0], given, asked};
    byPerson.sequence = 3;
    listOnPeer(inquiry);
    tell(inquiry.id, u"evt-p1"_s, 1);
    const auto answered = [&](const QString& conversation, int after) {
        const auto record = journalRecord(conversation);
        return businessAfter(after, conversation) == 1 && record && !record->pendingAttempt() &&
               eventsTaken();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered(inquiry.id, 1); }, 30000))
        << QJsonDocument(againConversation()).toJson().toStdString();

    // The prices change and the application starts again; then the buyer asks about the stairs.
    quit();
    relaunchSignedIn();
    agent->store()->savePlaybook(unpriced);
    buyerAsksAboutTheStairs();
    const auto leftForThePerson = [&] {
        const auto record = journalRecord(inquiry.id);
        return record && record->lastSeenSequence >= 3 && record->state == ReplyState::needsHuman &&
               !record->pendingAttempt() && eventsTaken();
    };
    ASSERT_TRUE(QTest::qWaitFor(leftForThePerson, 30000))
        << QJsonDocument(againConversation()).toJson().toStdString() <<
        [&] {
            const auto record = journalRecord(inquiry.id);
            return record ? u"state "_s + QString::number(int(record->state)) + u" note "_s +
                                record->note.value_or(QString())
                          : u"no record"_s;
        }()
            .toStdString();
    EXPECT_EQ(businessAfter(2), 0) << QJsonDocument(againConversation()).toJson().toStdString();

    // The twin: the person's own words ground the same answer, which goes out as written.
    listOnPeer(byPerson);
    tell(byPerson.id, u"evt-p3"_s, 3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered(byPerson.id, 3); }, 30000))
        << QJsonDocument(againConversation(byPerson.id)).toJson().toStdString();
    const QJsonArray messages = againConversation(byPerson.id)[u"messages"_s].toArray();
    EXPECT_EQ(messages.last()[u"message"_s].toString(), u"The stairs are $4.50 per square foot too."_s);
}

// The structured answer the service takes is judged as a reply is, against the playbook as it
// stands at the send: a figure or a promise among its assumptions that the playbook gave when the
// answer was worked out, and gives no more, is left for the person and nothing is sent, whether
// the model's rewording of the assumptions came late or failed. Unchanged, the same answer goes.
TEST_F(RealMcpPeerLocalAgentRoad, AStructuredAnswerWhoseAssumptionLostItsGroundIsLeftForThePerson) {
    // The model's rewording turns, each held until the test lets it go, and then answered with
    // the given assumptions as they are, or failing.
    struct Rewording {
        std::shared_ptr<test::AnswerHold> hold = std::make_shared<test::AnswerHold>();
        bool fails = false;
        std::atomic<int> turns = 0;
    };
    const auto rewording = std::make_shared<Rewording>();
    modelServer.setHandler([rewording](const test::RecordedRequest& request) {
        if (std::optional<test::ScriptedResponse> other = modelServerAnswer(request))
            return *other;
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (asksForPlan(body))
            return chatAnswer(plannedReply());
        if (!body[u"format"_s].toObject()[u"properties"_s].toObject().contains(u"assumptions"_s))
            return chatAnswer(
                {{u"message"_s, u""_s}, {u"needsHuman"_s, true}, {u"reason"_s, u"Not this test's."_s}});
        // The prompt lists the assumptions one to a line.
        QJsonArray given;
        for (const QJsonValue& message : body[u"messages"_s].toArray()) {
            for (const QString& line : message[u"content"_s].toString().split(u'\n')) {
                if (line.startsWith(u"- "_s))
                    given.append(line.mid(2));
            }
        }
        ++rewording->turns;
        test::ScriptedResponse response = chatAnswer({{u"assumptions"_s, given}});
        response.hold = rewording->hold;
        response.dropConnection = rewording->fails;
        return response;
    });
    launch();
    signIn();
    connectAgent();
    ResponderPlaybook base = watchFloorsWithoutActions();
    base.flooring.letModelPhraseAssumptions = true;

    const struct {
        const char* name;
        QString assumption;
        bool fails;
        bool dropped;  // from the playbook while the model rewords
        QString named; // in the person's notice
    } cases[]{
        {"a figure, the rewording late", u"Stair nosing is $12 per stair"_s, false, true, u"$12 per stair"_s},
        {"a promise, the rewording failing", u"Every install carries a 2-year warranty on labour"_s, true,
         true, u"commitment"_s},
        {"a figure still given, the rewording late", u"Stair nosing is $12 per stair"_s, false, false, {}},
    };
    int sent = 0;
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = u"c-floor-"_s + QString::number(round++);
        ResponderPlaybook given = base;
        given.flooring.assumptions.append(c.assumption);
        agent->store()->savePlaybook(given);
        rewording->hold = std::make_shared<test::AnswerHold>();
        rewording->fails = c.fails;
        const int turns = rewording->turns;
        injectFlooringInquiry(id, u"evt-"_s + id);
        ASSERT_TRUE(QTest::qWaitFor([&] { return rewording->turns > turns; }, 30000));
        if (c.dropped)
            agent->store()->savePlaybook(base);
        rewording->hold->release();
        const auto settled = [&] {
            const auto record = journalRecord(id);
            return record && !record->pendingAttempt() && record->lastSeenSequence >= 1 && eventsTaken() &&
                   (record->state == ReplyState::needsHuman || replies().size() > sent);
        };
        ASSERT_TRUE(QTest::qWaitFor(settled, 30000))
            << QJsonDocument(peer.control(u"/peer/inbox"_s)).toJson().toStdString();
        const auto record = journalRecord(id);
        if (c.dropped) {
            EXPECT_EQ(record->state, ReplyState::needsHuman);
            EXPECT_TRUE(record->note.value_or(QString()).contains(c.named))
                << record->note.value_or(QString()).toStdString();
            EXPECT_EQ(replies().size(), sent) << QJsonDocument(replies()).toJson().toStdString();
        } else {
            ASSERT_EQ(replies().size(), ++sent) << record->note.value_or(QString()).toStdString();
            const auto body = decodeValue<FlooringResultBody>(replies().last()[u"structuredResponse"_s]);
            ASSERT_TRUE(body.estimate());
            EXPECT_TRUE(body.estimate()->assumptions.contains(c.assumption));
        }
    }
}

// A customer's message added while the model writes is read by the judgement of the reply that
// answers it, not taken from the conversation as it was read ahead when the writing began: a
// figure it gives grounds a reply that restates it, and money it names grounds nothing, whether
// the model's turn on the earlier message came late or failed.
TEST_F(RealMcpPeerLocalAgentRoad, ACustomerMessageAddedWhileTheModelWritesGroundsAndHoldsAsItsTextSays) {
    struct Model {
        std::shared_ptr<test::AnswerHold> hold;
        bool fails = false;
        QString onTheStairs;
        std::atomic<int> hallwayTurns = 0;
        std::atomic<int> stairsTurns = 0;
    };
    // As the application does once its window is up: the gate reads ahead from now on.
    ReplyGate::prepareAhead();
    const auto model = std::make_shared<Model>();
    modelServer.setHandler([model](const test::RecordedRequest& request) {
        if (std::optional<test::ScriptedResponse> other = modelServerAnswer(request))
            return *other;
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (asksForPlan(body))
            return chatAnswer(plannedReply());
        if (askedText(body).contains(u"14 stairs"_s)) {
            ++model->stairsTurns;
            return chatAnswer({{u"message"_s, model->onTheStairs}, {u"needsHuman"_s, false}});
        }
        ++model->hallwayTurns;
        test::ScriptedResponse response =
            chatAnswer({{u"message"_s, u"Happy to refinish your hallway."_s}, {u"needsHuman"_s, false}});
        response.hold = model->hold;
        response.dropConnection = model->fails;
        return response;
    });
    launch();
    signIn();
    connectAgent();
    watchFloorsWithoutActions();

    const struct {
        const char* name;
        bool fails;
        QString onTheStairs;
        bool sent;
    } cases[]{
        {"its count restated, the earlier turn late", false, u"Oak suits your 14 stairs nicely."_s, true},
        {"its money restated, the earlier turn failing", true,
         u"Your 14 stairs are $40 each, as the flyer says."_s, false},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = u"c-ahead-"_s + QString::number(round++);
        model->hold = std::make_shared<test::AnswerHold>();
        model->fails = c.fails;
        model->onTheStairs = c.onTheStairs;
        const int turns = model->hallwayTurns;
        const int stairs = model->stairsTurns;
        listOnPeer(hallwayInquiry(id));
        tell(id, u"evt-"_s + id, 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->hallwayTurns > turns; }, 30000));
        // The customer writes while the model writes its answer to the first message.
        peer.control(u"/peer/buyer-writes"_s,
                     QJsonObject{{u"conversationId"_s, id},
                                 {u"message"_s, u"We have 14 stairs too, and your flyer said $40 a stair."_s},
                                 {u"eventId"_s, u"evt-"_s + id + u"-2"_s}});
        model->hold->release();
        const auto businessSaid = [&](const QString& text) {
            for (const QJsonValue& m : againConversation(id)[u"messages"_s].toArray()) {
                if (m[u"senderRole"_s] == u"business"_s && m[u"message"_s].toString() == text)
                    return true;
            }
            return false;
        };
        const auto settled = [&] {
            const auto record = journalRecord(id);
            if (!record || record->pendingAttempt() || !eventsTaken() || model->stairsTurns == stairs)
                return false;
            return c.sent ? businessSaid(c.onTheStairs)
                          : record->state == ReplyState::needsHuman && record->lastSeenSequence >= 2;
        };
        ASSERT_TRUE(QTest::qWaitFor(settled, 30000))
            << QJsonDocument(againConversation(id)).toJson().toStdString() <<
            [&] {
                const auto record = journalRecord(id);
                return record ? u"state "_s + QString::number(int(record->state)) + u" note "_s +
                                    record->note.value_or(QString())
                              : u"no record"_s;
            }()
                .toStdString();
        if (!c.sent) {
            const QString note = journalRecord(id)->note.value_or(QString());
            EXPECT_TRUE(note.contains(u"$40"_s)) << note.toStdString();
            // quiet: time for what must not happen
            QTest::qWait(300);
            EXPECT_FALSE(businessSaid(c.onTheStairs))
                << QJsonDocument(againConversation(id)).toJson().toStdString();
        }
    }
}

// As above, but the application goes and starts again (the process ends while the agent works
// on the buyer's new message) at each point its road can stop: the model's turn late or
// failing, the reply's send failing before the service had it or losing its answer after, or
// the follow-up's write left without an answer. The new message is answered once and the
// follow-up is carried out once, or closed with a notice.
enum class StopAt { modelTurnLate, modelTurnFails, sendFails, sendAnswerLost, followUpUnanswered };

class RealMcpPeerLocalAgentRoadRestart : public RealMcpPeerLocalAgentRoad,
                                         public ::testing::WithParamInterface<StopAt> {};

TEST_P(RealMcpPeerLocalAgentRoadRestart, ABuyersNewMessageAfterALostAnswerIsAnsweredOnceAcrossARestart) {
    const StopAt stop = GetParam();
    modelAnswersHallwayAndStairs(
        [stop](int turn) {
            if (turn > 0)
                return Turn::answer;
            return stop == StopAt::modelTurnLate    ? Turn::hold
                   : stop == StopAt::modelTurnFails ? Turn::drop
                                                    : Turn::answer;
        },
        true);
    launch();
    signIn();
    connectAgent();
    aReplyWhoseAnswerIsLost(true);
    ASSERT_FALSE(HasFatalFailure());

    if (stop == StopAt::sendFails || stop == StopAt::sendAnswerLost)
        peer.control(u"/peer/drop-answer"_s,
                     QJsonObject{{u"tool"_s, u"send_inquiry_message"_s},
                                 {u"when"_s, stop == StopAt::sendFails ? u"before"_s : u"after"_s},
                                 {u"times"_s, 2}});
    if (stop == StopAt::followUpUnanswered)
        peer.control(u"/peer/hold"_s, QJsonObject{{u"tool"_s, u"create_issue"_s}, {u"applied"_s, true}});
    buyerAsksAboutTheStairs();
    const auto pendingReplyTo = [&](qint64 sequence) {
        const auto record = journalRecord(u"c-again"_s);
        const ReplyAttempt* pending = record ? record->pendingAttempt() : nullptr;
        return pending && pending->expectedSequence == sequence;
    };
    switch (stop) {
    case StopAt::modelTurnLate:
        ASSERT_TRUE(QTest::qWaitFor([&] { return stairsTurns > 0; }, 30000));
        break;
    case StopAt::modelTurnFails:
        ASSERT_TRUE(QTest::qWaitFor([&] { return stairsTurns > 0; }, 30000));
        // quiet: time for what must not happen
        QTest::qWait(300);
        break;
    case StopAt::sendFails:
        ASSERT_TRUE(QTest::qWaitFor([&] { return pendingReplyTo(3); }, 30000));
        // quiet: time for what must not happen
        QTest::qWait(300);
        break;
    case StopAt::sendAnswerLost:
        ASSERT_TRUE(QTest::qWaitFor([&] { return businessAfter(3) == 1 && pendingReplyTo(3); }, 30000));
        break;
    case StopAt::followUpUnanswered:
        ASSERT_TRUE(QTest::qWaitFor([&] { return peerCounter(u"held"_s) == 1; }, 30000));
        break;
    }
    quit();
    heldTurn->release();
    peer.control(u"/peer/drop-answer"_s, QJsonObject{});

    // Started again on the same folders and keyring.
    relaunchSignedIn();
    // The follow-ups planned for the stairs (an earlier plan's conditional one is closed when
    // the new message comes).
    const auto followUps = [&] {
        QList<ActionAttempt> found;
        const auto record = journalRecord(u"c-again"_s);
        if (!record || !record->agentic)
            return found;
        for (const ResponderActionPlan& plan : record->agentic->plans) {
            if (plan.sequence != 3)
                continue;
            for (const QString& key : plan.actionKeys) {
                const auto attempt = record->agentic->attempt(key);
                if (attempt && attempt->kind == ActionAttempt::Kind::followUp)
                    found.append(*attempt);
            }
        }
        return found;
    };
    const auto settled = [&] {
        const auto record = journalRecord(u"c-again"_s);
        const QList<ActionAttempt> planned = followUps();
        return businessAfter(3) >= 1 && eventsTaken() && record && !record->pendingAttempt() &&
               !planned.isEmpty() && std::none_of(planned.begin(), planned.end(), [](const ActionAttempt& a) {
                   return a.isOpen();
               });
    };
    ASSERT_TRUE(QTest::qWaitFor(settled, 30000))
        << QJsonDocument(againConversation()).toJson().toStdString() << [&] {
               QString seen;
               const auto record = journalRecord(u"c-again"_s);
               if (record) {
                   seen += u"state "_s + QString::number(int(record->state)) + u" note "_s +
                           record->note.value_or(QString()) + u" pending "_s +
                           (record->pendingAttempt() ? u"yes"_s : u"no"_s) + u" events taken "_s +
                           (eventsTaken() ? u"yes"_s : u"no"_s) + u'\n';
                   if (record->agentic)
                       for (const ResponderActionPlan& plan : record->agentic->plans)
                           seen += u"plan "_s + plan.id + u" at "_s + QString::number(plan.sequence) + u' ' +
                                   plan.actionKeys.join(u',') + u'\n';
               }
               for (const ActionAttempt& attempt : followUps())
                   seen += u"follow-up state "_s + QString::number(int(attempt.state)) + u' ' +
                           attempt.note.value_or(QString()) + u'\n';
               return seen.toStdString();
           }();
    // quiet: time for what must not happen
    QTest::qWait(1000);
    EXPECT_EQ(businessAfter(3), 1);
    EXPECT_EQ(businessAfter(0), 2) << QJsonDocument(againConversation()).toJson().toStdString();
    const QList<ActionAttempt> planned = followUps();
    ASSERT_EQ(planned.size(), 1);
    const ActionAttempt& followUp = planned[0];
    if (followUp.state == ActionAttempt::State::done)
        EXPECT_GE(peer.control(u"/peer/state"_s)[u"toolRuns"_s].toObject()[u"create_issue"_s].toInt(), 1);
    else
        EXPECT_FALSE(followUp.note.value_or(QString()).trimmed().isEmpty()) << "closed without a notice";
}

INSTANTIATE_TEST_SUITE_P(RealMcpPeer, RealMcpPeerLocalAgentRoadRestart,
                         ::testing::Values(StopAt::modelTurnLate, StopAt::modelTurnFails, StopAt::sendFails,
                                           StopAt::sendAnswerLost, StopAt::followUpUnanswered),
                         [](const auto& info) {
                             switch (info.param) {
                             case StopAt::modelTurnLate:
                                 return "ModelTurnLate";
                             case StopAt::modelTurnFails:
                                 return "ModelTurnFails";
                             case StopAt::sendFails:
                                 return "SendFails";
                             case StopAt::sendAnswerLost:
                                 return "SendAnswerLost";
                             case StopAt::followUpUnanswered:
                                 return "FollowUpUnanswered";
                             }
                             return "";
                         });

// The application goes while a reply is on its way, after its write-ahead save: before the
// service had it, or once it had it and only its answer was lost.
class RealMcpPeerLocalAgentRoadCutOff : public RealMcpPeerLocalAgentRoad,
                                        public ::testing::WithParamInterface<bool> {};

TEST_P(RealMcpPeerLocalAgentRoadCutOff, AReplyCutOffAfterItsWriteAheadSaveGoesOutOnceOnTheNextStart) {
    const bool reachedService = GetParam();
    launch();
    signIn();
    connectAgent();
    watchFloors();
    peer.control(u"/peer/hold"_s,
                 QJsonObject{{u"tool"_s, u"reply_discovery_request"_s}, {u"applied"_s, reachedService}});
    injectFlooringInquiry(u"c-cut"_s, u"evt-cut"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return peerCounter(u"held"_s) == 1; }, 30000));
    const std::optional<ConversationRecord> saved = journalRecord(u"c-cut"_s);
    ASSERT_TRUE(saved && saved->pendingAttempt()) << "the reply was not saved before it was sent";
    const QString attemptId = saved->pendingAttempt()->id;
    quit();
    ASSERT_EQ(replies().size(), reachedService ? 1 : 0);

    // The next start takes the event again and settles the saved reply under its own id.
    relaunchSignedIn();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto record = journalRecord(u"c-cut"_s);
            return record && !record->pendingAttempt() && eventsTaken();
        },
        30000))
        << QJsonDocument(peer.control(u"/peer/inbox"_s)).toJson().toStdString();
    const auto record = journalRecord(u"c-cut"_s);
    ASSERT_EQ(record->attempts.size(), 1);
    EXPECT_EQ(record->attempts[0].id, attemptId);
    EXPECT_NE(record->attempts[0].outcome, ReplyAttempt::Outcome::failed);
    const QJsonArray sent = replies();
    // Sent once: where the service already had it, the next start finds it in the conversation.
    ASSERT_EQ(sent.size(), 1);
    for (const QJsonValue& each : sent)
        EXPECT_EQ(each.toObject()[u"responseId"_s].toString(), attemptId);
}

INSTANTIATE_TEST_SUITE_P(RealMcpPeer, RealMcpPeerLocalAgentRoadCutOff, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ServiceHadIt" : "NotSent"; });

// A flooring answer reaches the service but its receipt is lost (and so is the network's second
// try); the buyer writes again; the agent is resumed, then the application starts again. The
// buyer's newer message is answered once or left for the person with the notice, and nothing is
// sent twice.
TEST_F(RealMcpPeerLocalAgentRoad,
       ABuyersMessageAfterAFlooringAnswerWhoseReceiptWasLostIsAnsweredOnceOrLeftForThePerson) {
    modelAnswersHallwayAndStairs([](int) { return Turn::answer; });
    launch();
    signIn();
    connectAgent();
    watchFloorsWithoutActions();

    peer.control(
        u"/peer/drop-answer"_s,
        QJsonObject{{u"tool"_s, u"reply_discovery_request"_s}, {u"when"_s, u"after"_s}, {u"times"_s, 2}});
    InboxConversation inquiry = SampleInquiries::flooringConversation(
        SampleInquiries::estimateLVP(), u"c-lost"_s, false, QDateTime::currentDateTimeUtc());
    inquiry.profileId = u"profile-1"_s;
    listOnPeer(inquiry);
    tell(inquiry.id, u"evt-l1"_s, 1);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto record = journalRecord(inquiry.id);
            return !replies().isEmpty() && record && record->pendingAttempt() && eventsTaken();
        },
        30000))
        << QJsonDocument(peer.control(u"/peer/inbox"_s)).toJson().toStdString();
    peer.control(u"/peer/drop-answer"_s, QJsonObject{});
    const QString answerId = journalRecord(inquiry.id)->pendingAttempt()->id;

    // Paused, the buyer writes again; resumed, the agent finds its answer unconfirmed.
    agent->store()->pause();
    peer.control(u"/peer/buyer-writes"_s, QJsonObject{{u"conversationId"_s, inquiry.id},
                                                      {u"message"_s, u"Could the hallway be done as well?"_s},
                                                      {u"eventId"_s, u"evt-l2"_s}});
    await(agent->resume());
    const auto conversationNow = [&] {
        return peer.control(u"/peer/conversation/"_s + inquiry.id)[u"conversation"_s].toObject();
    };
    const auto businessAfterNewer = [&] {
        int count = 0;
        for (const QJsonValue& m : conversationNow()[u"messages"_s].toArray()) {
            const QJsonObject message = m.toObject();
            if (message[u"senderRole"_s] == u"business"_s && message[u"sequence"_s].toInt() > 2)
                ++count;
        }
        return count;
    };
    const QString answered =
        u"The customer wrote again after this computer answered the flooring request; a person should reply."_s;
    const auto settled = [&] {
        const auto record = journalRecord(inquiry.id);
        if (!record || record->pendingAttempt() || !eventsTaken() || record->lastSeenSequence < 2)
            return false;
        return (record->state == ReplyState::replied && businessAfterNewer() == 1) ||
               (record->state == ReplyState::needsHuman && record->note && !record->note->isEmpty());
    };
    const auto describe = [&] {
        const auto record = journalRecord(inquiry.id);
        QString seen = QString::fromUtf8(QJsonDocument(conversationNow()).toJson());
        if (record)
            seen += u" state "_s + QString::number(int(record->state)) + u" note "_s +
                    record->note.value_or(QString()) + u" seen "_s +
                    QString::number(record->lastSeenSequence);
        return seen.toStdString();
    };
    ASSERT_TRUE(QTest::qWaitFor(settled, 30000)) << describe();
    const auto checkOnce = [&] {
        const auto record = journalRecord(inquiry.id);
        ASSERT_TRUE(record);
        // No second flooring answer: only the one sent again under its own id.
        for (const QJsonValue& each : replies())
            EXPECT_EQ(each.toObject()[u"responseId"_s].toString(), answerId);
        EXPECT_LE(businessAfterNewer(), 1) << describe();
        if (record->state == ReplyState::needsHuman) {
            EXPECT_EQ(businessAfterNewer(), 0);
            EXPECT_EQ(*record->note, answered) << describe();
            const AgentJournalStore journal(AgentDirectories::environmentFolder(environment().id));
            const QList<AgentActivityEntry> activity = journal.file().activity;
            EXPECT_TRUE(std::any_of(activity.begin(), activity.end(), [&](const AgentActivityEntry& entry) {
                return entry.summary == u"Left for you: "_s + answered;
            })) << "the person was not told";
        }
    };
    checkOnce();
    const QJsonArray sentBefore = replies();
    const int businessBefore = businessAfterNewer();

    // Started again: nothing more goes out, and the conversation stays as it was left.
    quit();
    relaunchSignedIn();
    // quiet: time for what must not happen
    QTest::qWait(1500);
    checkOnce();
    EXPECT_EQ(replies(), sentBefore);
    EXPECT_EQ(businessAfterNewer(), businessBefore);
}

TEST_F(RealMcpPeerLocalAgentRoad, ARevokedGrantRaisesTheReconnectAttentionWhileListeningAndAtTheNextStart) {
    const LocalAgentState reconnect =
        LocalAgentState::needsAttention(AgentAttention::reconsentRequired().message());
    const auto revoke = [&] {
        const std::optional<MCPAgentCredentials> credentials = agentSignIn();
        ASSERT_TRUE(credentials && credentials->tokens && credentials->tokens->refreshToken);
        EXPECT_EQ(
            peer.postForm(u"/token/revocation"_s, {{u"token"_s, *credentials->tokens->refreshToken},
                                                   {u"token_type_hint"_s, u"refresh_token"_s},
                                                   {u"client_id"_s, credentials->registration->clientId}}),
            200);
    };
    launch();
    signIn();
    connectAgent();
    watchFloors();

    // Revoked while the agent listens.
    revoke();
    ASSERT_TRUE(waitForState(reconnect));
    EXPECT_GE(peerCounter(u"unauthorized"_s), 1);

    // Connected again; then revoked while the application is not running.
    connectAgent();
    EXPECT_EQ(peerCounter(u"registrations"_s), 1) << "reconnecting keeps the registered client";
    quit();
    revoke();
    launch();
    ASSERT_TRUE(waitForState(reconnect));
}

TEST_F(RealMcpPeerLocalAgentRoad, AServerSwitchAndBackKeepsTheAgentConnected) {
    launch();
    signIn();
    connectAgent();
    const std::optional<MCPAgentCredentials> connected = agentSignIn();
    ASSERT_TRUE(connected && connected->tokens);

    // Settings › General: another server, then this one again, where the person signs in anew.
    test::TestHttpServer elsewhere;
    GeneralSettingsView general(app.get());
    await(general.switchServer(ServerEnvironment::custom(elsewhere.baseUrl())));
    ASSERT_TRUE(QTest::qWaitFor([&] { return agent->environment() != environment(); }, 10000));
    await(agent->reconciled());
    await(general.switchServer(environment()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return agent->environment() == environment(); }, 10000));
    signIn();
    ASSERT_TRUE(waitForState(LocalAgentState::listening())) << "the agent's connection was forgotten";
    EXPECT_TRUE(agent->isOwner());
    const std::optional<MCPAgentCredentials> kept = agentSignIn();
    ASSERT_TRUE(kept && kept->tokens);
    EXPECT_EQ(kept->registration, connected->registration);
    EXPECT_EQ(peerCounter(u"registrations"_s), 1);
}

} // namespace orvane::ORVANE_TEST_FILE
