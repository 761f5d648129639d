// The agent's drafts and the person's decisions on the application's own composition, against
// the real peer, with the agent's client message ids shown and hidden in every answer that lists
// a conversation. The buyer writes while an answer waits for approval, while one is on its way,
// or while the application is not running; the tray menu lists the draft, and the person
// approves or rejects it in the review sheet. Every road ends with the buyer's newest message answered once,
// or left for the person with the notice that says why, whether the person decides in this
// computer's review sheet or edits the draft and decides on the service.

#include "agent/approvals/AgentApprovalsModel.h"
#include "agent/playbook/ResponderPlaybook.h"
#include "agent/reply/SampleInquiries.h"
#include "agent/responder/AgentResponder.h"
#include "agent/service/AgentResponderStore.h"
#include "agent/store/AgentDirectories.h"
#include "agent/store/AgentJournalStore.h"
#include "kit/app/AppServices.h"
#include "tests/app/agent/LocalAgentRoadFixture.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using test::await;

// When the buyer writes again, and what the person decides.
enum class Moment {
    draftApproved,      // while the answer waits as a draft; the person approves it
    draftRejected,      // the same, and the person rejects it
    inFlightBefore,     // while the answer is on its way, before the service took it
    inFlightAfter,      // the same, after the service took it and before its answer came back
    inFlightHeld,       // while an answer for review is on its way, before the service took it;
                        // the person approves the draft
    restartThenApprove, // while the application is not running and the draft waits; approved after
    // As the first two and the last, with the person editing the draft's text on the service and
    // deciding there, not in this computer's review sheet.
    draftEditedApproved,
    draftEditedRejected,
    restartThenEdited,
};

struct Road {
    const char* name;
    Moment moment;
    bool flooring;        // a flooring request answered by the rules, else a model's text reply
    const char* publish;  // where the service puts an approved draft: "place" or "last"
    const char* expected; // the note the conversation is left with; answered once when empty
};

const QString waitingNote =
    u"The customer wrote again while this computer's reply waits for your approval; it does not answer "
    u"that. Once you approve or reject it, the agent looks at the new message."_s;
const char* const afterFlooring =
    "The customer wrote again after this computer answered the flooring request; a person should reply.";
const char* const beforeReached =
    "The customer wrote again before this computer's reply reached them; a person should reply.";
const char* const rejectedAgain =
    "A person rejected this computer's last answer in this conversation, and the customer wrote again; a "
    "person should reply.";

void PrintTo(const Road& road, std::ostream* out) {
    *out << road.name;
}

const Road roads[] = {
    {"FlooringDraftApproved", Moment::draftApproved, true, "last", afterFlooring},
    {"FlooringDraftApprovedInPlace", Moment::draftApproved, true, "place", ""},
    {"FlooringDraftRejected", Moment::draftRejected, true, "last", rejectedAgain},
    {"FlooringInFlightBefore", Moment::inFlightBefore, true, "last", afterFlooring},
    {"FlooringInFlightAfter", Moment::inFlightAfter, true, "last", ""},
    {"FlooringInFlightHeldThenApproved", Moment::inFlightHeld, true, "last", afterFlooring},
    {"FlooringRestartThenApprove", Moment::restartThenApprove, true, "last", afterFlooring},
    {"TextDraftApproved", Moment::draftApproved, false, "last", beforeReached},
    {"TextDraftApprovedInPlace", Moment::draftApproved, false, "place", ""},
    {"TextDraftRejected", Moment::draftRejected, false, "last", rejectedAgain},
    {"TextInFlightBefore", Moment::inFlightBefore, false, "last", ""},
    {"TextInFlightAfter", Moment::inFlightAfter, false, "last", ""},
    {"TextInFlightHeldThenApproved", Moment::inFlightHeld, false, "last", ""},
    {"TextRestartThenApprove", Moment::restartThenApprove, false, "place", ""},
    {"FlooringDraftEditedApproved", Moment::draftEditedApproved, true, "last", afterFlooring},
    {"FlooringDraftEditedApprovedInPlace", Moment::draftEditedApproved, true, "place", ""},
    {"FlooringDraftEditedRejected", Moment::draftEditedRejected, true, "last", rejectedAgain},
    {"FlooringRestartThenEdited", Moment::restartThenEdited, true, "last", afterFlooring},
    {"TextDraftEditedApproved", Moment::draftEditedApproved, false, "last", beforeReached},
    {"TextDraftEditedApprovedInPlace", Moment::draftEditedApproved, false, "place", ""},
    {"TextDraftEditedRejected", Moment::draftEditedRejected, false, "last", rejectedAgain},
    {"TextRestartThenEdited", Moment::restartThenEdited, false, "place", ""},
};

class AgentDraftRoad : public test::LocalAgentRoad,
                       public ::testing::WithParamInterface<std::tuple<Road, bool>> {
protected:
    static constexpr auto conversationId = "c-road";

    std::optional<ConversationRecord> record() {
        return AgentJournalStore(AgentDirectories::environmentFolder(environment().id))
            .conversationRecord(QString::fromLatin1(conversationId));
    }
    // The conversation as the peer holds it, ids and all.
    QJsonObject conversation() {
        return peer.control(u"/peer/conversation/"_s + QString::fromLatin1(conversationId))[u"conversation"_s]
            .toObject();
    }
    QJsonArray business() {
        QJsonArray found;
        for (const QJsonValue& m : conversation()[u"messages"_s].toArray())
            if (m[u"senderRole"_s] == u"business"_s)
                found.append(m);
        return found;
    }
    // A draft waits for the person, and the peer has no event left to give.
    bool draftWaits() {
        const auto r = record();
        return r && r->state == ReplyState::draftAwaitingApproval && eventsTaken();
    }
    int toolRuns(const QString& tool) {
        return peer.control(u"/peer/state"_s)[u"toolRuns"_s].toObject()[tool].toInt();
    }
    std::string describe() {
        QString seen = QString::fromUtf8(QJsonDocument(conversation()).toJson(QJsonDocument::Compact));
        if (const auto r = record()) {
            seen += u"\nstate "_s + QString::number(int(r->state)) + u" seen "_s +
                    QString::number(r->lastSeenSequence) + u" note "_s + r->note.value_or(QString());
            for (const ReplyAttempt& a : r->attempts)
                seen += u"\nattempt "_s + a.id + u" outcome "_s + QString::number(int(a.outcome)) +
                        u" answers "_s + QString::number(a.expectedSequence.value_or(-1));
        }
        return seen.toStdString();
    }

    // A local model that plans a reply and writes one for each buyer message it is shown in this
    // test's conversation, and leaves the peer's own conversations to people.
    void modelAnswers() {
        modelServer.setHandler([](const test::RecordedRequest& request) {
            if (std::optional<test::ScriptedResponse> other = modelServerAnswer(request))
                return *other;
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            const QString asked = QString::fromUtf8(QJsonDocument(body[u"messages"_s].toArray()).toJson());
            const bool plan =
                body[u"format"_s].toObject()[u"properties"_s].toObject().contains(u"decision"_s);
            const bool ours = asked.contains(u"hallway"_s) || asked.contains(u"stairs"_s);
            QJsonObject answer;
            if (plan)
                answer = {{u"decision"_s, u"reply"_s}, {u"reason"_s, u"An ordinary inquiry."_s}};
            else if (!ours)
                answer = {
                    {u"message"_s, u""_s}, {u"needsHuman"_s, true}, {u"reason"_s, u"Not this test's."_s}};
            else if (asked.contains(u"stairs"_s))
                answer = {{u"message"_s, u"The stairs too, gladly."_s}, {u"needsHuman"_s, false}};
            else
                answer = {{u"message"_s, u"Happy to refinish your hallway."_s}, {u"needsHuman"_s, false}};
            return chatAnswer(answer);
        });
    }

    // The owner's playbook with its actions off, watching "Floors"; the inquiry in the inbox.
    void inquiry(bool flooring, bool heldForPerson) {
        watchFloorsWithoutActions();
        const QString id = QString::fromLatin1(conversationId);
        InboxConversation inquiry;
        if (flooring) {
            inquiry = SampleInquiries::flooringConversation(SampleInquiries::estimateLVP(), id, heldForPerson,
                                                            QDateTime::currentDateTimeUtc());
        } else {
            inquiry = SampleInquiries::genericConversation();
            inquiry.id = id;
            inquiry.requiresHumanApproval = heldForPerson;
            inquiry.messages[0].message = u"Can you refinish our hallway floor?"_s;
        }
        inquiry.profileId = u"profile-1"_s;
        peer.control(
            u"/peer/conversations"_s,
            QJsonObject{{u"conversations"_s, QJsonArray{encodeValue(inquiry)}}, {u"listed"_s, true}});
        peer.control(u"/peer/events"_s,
                     QJsonObject{{u"events"_s, QJsonArray{QJsonObject{
                                                   {u"eventId"_s, u"evt-1"_s},
                                                   {u"name"_s, u"agent_inbox.message_received"_s},
                                                   {u"data"_s, QJsonObject{{u"conversationId"_s, id},
                                                                           {u"profileId"_s, u"profile-1"_s},
                                                                           {u"sequence"_s, 1}}}}}}});
    }

    QJsonObject buyerWrites() {
        return QJsonObject{{u"conversationId"_s, QString::fromLatin1(conversationId)},
                           {u"message"_s, u"And the stairs too?"_s},
                           {u"eventId"_s, u"evt-2"_s}};
    }

    // The person opens the draft's review sheet, as the window does, and decides.
    void personDecides(bool approving) {
        AgentApprovalsModel* approvals = agent->approvals();
        const QString id = QString::fromLatin1(conversationId);
        // The menu lists the draft that waits, whatever the agent noted since.
        await(agent->refreshApprovals());
        EXPECT_TRUE(std::any_of(approvals->pending().cbegin(), approvals->pending().cend(),
                                [&](const AgentDraftReview& review) { return review.conversationId == id; }))
            << "the menu does not list the waiting draft";
        approvals->setSheet(AgentApprovalsModel::Sheet{id, std::nullopt});
        await(approvals->loadSheet(id));
        const AgentApprovalsModel::Phase loaded = approvals->sheetPhase();
        ASSERT_EQ(loaded.kind, AgentApprovalsModel::Phase::Kind::ready)
            << loaded.text.toStdString() << (loaded.failure ? loaded.failure->message().toStdString() : "");
        EXPECT_EQ(loaded.review->matchesJournal, std::optional<bool>(true))
            << "the draft was not known as ours";
        if (approving)
            await(approvals->approve(*loaded.review));
        else
            await(approvals->reject(*loaded.review));
        const AgentApprovalsModel::Phase decided = approvals->sheetPhase();
        ASSERT_EQ(decided.kind, AgentApprovalsModel::Phase::Kind::done)
            << (decided.failure ? decided.failure->message().toStdString() : "");
        approvals->setSheet(std::nullopt);
    }

    // The person signs the draft and decides on the service's own pages.
    void personEditsOnTheService(bool approving) {
        peer.control(u"/peer/edit-draft"_s,
                     QJsonObject{{u"conversationId"_s, QString::fromLatin1(conversationId)},
                                 {u"append"_s, u" Best, Dana"_s},
                                 {u"decide"_s, approving ? u"approve"_s : u"reject"_s}});
    }

    bool waitingDraftToldOfBuyer() { return draftWaits() && record()->note == waitingNote; }
};

TEST_P(AgentDraftRoad, EndsAnsweredOnceOrLeftForThePersonWithItsNotice) {
    const auto& [road, hideIds] = GetParam();
    const bool unreviewed = road.moment == Moment::inFlightBefore || road.moment == Moment::inFlightAfter;
    peer.control(u"/peer/hide-ids"_s, QJsonObject{{u"on"_s, hideIds}});
    peer.control(u"/peer/publish"_s, QJsonObject{{u"at"_s, QString::fromLatin1(road.publish)}});
    const QString answerTool = road.flooring ? u"reply_discovery_request"_s : u"send_inquiry_message"_s;
    modelAnswers();
    launch();
    signIn();
    connectAgent();
    ASSERT_FALSE(HasFatalFailure());

    if (unreviewed || road.moment == Moment::inFlightHeld) {
        QJsonObject during = buyerWrites();
        during.insert(u"tool"_s, answerTool);
        during.insert(u"applied"_s, road.moment == Moment::inFlightAfter);
        peer.control(u"/peer/buyer-writes-during"_s, during);
    }
    // Those answers go out without review, so that they land as the customer's view.
    inquiry(road.flooring, !unreviewed);
    ASSERT_FALSE(HasFatalFailure());

    switch (road.moment) {
    case Moment::draftApproved:
    case Moment::draftRejected: {
        ASSERT_TRUE(QTest::qWaitFor([&] { return draftWaits(); }, 30000)) << describe();
        peer.control(u"/peer/buyer-writes"_s, buyerWrites());
        ASSERT_TRUE(QTest::qWaitFor([&] { return waitingDraftToldOfBuyer(); }, 30000)) << describe();
        personDecides(road.moment == Moment::draftApproved);
        ASSERT_FALSE(HasFatalFailure());
        // No event tells of the decision: the agent's next sweep finds it.
        await(agent->store()->responder()->sweepNow());
        break;
    }
    case Moment::draftEditedApproved:
    case Moment::draftEditedRejected: {
        ASSERT_TRUE(QTest::qWaitFor([&] { return draftWaits(); }, 30000)) << describe();
        peer.control(u"/peer/buyer-writes"_s, buyerWrites());
        ASSERT_TRUE(QTest::qWaitFor([&] { return waitingDraftToldOfBuyer(); }, 30000)) << describe();
        personEditsOnTheService(road.moment == Moment::draftEditedApproved);
        await(agent->store()->responder()->sweepNow());
        break;
    }
    case Moment::restartThenEdited: {
        ASSERT_TRUE(QTest::qWaitFor([&] { return draftWaits(); }, 30000)) << describe();
        quit();
        peer.control(u"/peer/buyer-writes"_s, buyerWrites());
        personEditsOnTheService(true);
        launch();
        ASSERT_TRUE(waitForState(LocalAgentState::listening()));
        await(agent->store()->responder()->sweepNow());
        break;
    }
    case Moment::restartThenApprove: {
        ASSERT_TRUE(QTest::qWaitFor([&] { return draftWaits(); }, 30000)) << describe();
        quit();
        peer.control(u"/peer/buyer-writes"_s, buyerWrites());
        launch();
        ASSERT_TRUE(waitForState(LocalAgentState::listening()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return waitingDraftToldOfBuyer(); }, 30000)) << describe();
        personDecides(true);
        ASSERT_FALSE(HasFatalFailure());
        await(agent->store()->responder()->sweepNow());
        break;
    }
    case Moment::inFlightHeld: {
        // The draft answers the buyer's newer message, or waits with the person told of it.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return draftWaits() && toolRuns(answerTool) >= 1 &&
                       (!road.flooring || waitingDraftToldOfBuyer());
            },
            30000))
            << describe();
        personDecides(true);
        ASSERT_FALSE(HasFatalFailure());
        await(agent->store()->responder()->sweepNow());
        break;
    }
    case Moment::inFlightBefore:
    case Moment::inFlightAfter:
        // The buyer wrote while the answer was on its way.
        ASSERT_TRUE(QTest::qWaitFor([&] { return toolRuns(answerTool) >= 1 && record(); }, 30000))
            << describe();
        break;
    }

    // The buyer's newest message, and the agent's answers to it.
    const qint64 newest = [&] {
        qint64 at = 0;
        for (const QJsonValue& m : conversation()[u"messages"_s].toArray())
            if (m[u"senderRole"_s] == u"buyer"_s)
                at = std::max<qint64>(at, m[u"sequence"_s].toInteger());
        return at;
    }();
    ASSERT_GE(newest, 2) << describe();
    const QString expected = QString::fromUtf8(road.expected);
    const auto answersToNewest = [&] {
        const auto r = record();
        int count = 0;
        if (!r)
            return count;
        for (const QJsonValue& m : business()) {
            if (m[u"state"_s] == u"rejected"_s)
                continue;
            for (const ReplyAttempt& a : r->attempts)
                if (a.id == m[u"clientMessageId"_s].toString() && a.expectedSequence.value_or(0) >= newest)
                    ++count;
        }
        return count;
    };
    const auto settled = [&] {
        const auto r = record();
        if (!r || r->pendingAttempt() || !eventsTaken())
            return false;
        if (expected.isEmpty())
            return answersToNewest() >= 1;
        return r->state == ReplyState::needsHuman && r->note && *r->note != waitingNote;
    };
    ASSERT_TRUE(QTest::qWaitFor(settled, 30000)) << describe();
    // Nothing more comes of it on a later sweep or a later start.
    await(agent->store()->responder()->sweepNow());
    quit();
    launch();
    ASSERT_TRUE(waitForState(LocalAgentState::listening()));
    await(agent->store()->responder()->sweepNow());

    const auto r = record();
    ASSERT_TRUE(r);
    const QJsonArray written = business();
    QSet<QString> ids;
    for (const QJsonValue& m : written)
        ids.insert(m[u"clientMessageId"_s].toString());
    EXPECT_EQ(ids.size(), written.size()) << "an answer went out twice: " << describe();
    if (expected.isEmpty()) {
        EXPECT_EQ(answersToNewest(), 1) << describe();
    } else {
        EXPECT_EQ(answersToNewest(), 0) << describe();
        EXPECT_EQ(r->state, ReplyState::needsHuman) << describe();
        EXPECT_EQ(r->note.value_or(QString()), expected) << describe();
        EXPECT_GE(r->lastSeenSequence, newest);
        const QList<AgentActivityEntry> told = activity();
        EXPECT_TRUE(std::any_of(told.begin(), told.end(), [&](const AgentActivityEntry& entry) {
            return entry.summary == u"Left for you: "_s + expected;
        })) << "the person was not told";
    }
    // A rejected answer is not proposed again: the only answer is the one the person rejected.
    if (road.moment == Moment::draftRejected || road.moment == Moment::draftEditedRejected) {
        EXPECT_EQ(toolRuns(answerTool), 1) << describe();
    }
}

INSTANTIATE_TEST_SUITE_P(RealMcpPeer, AgentDraftRoad,
                         ::testing::Combine(::testing::ValuesIn(roads), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "IdsHidden" : "IdsShown");
                         });

} // namespace orvane::ORVANE_TEST_FILE
