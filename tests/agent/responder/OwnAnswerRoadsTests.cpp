// Every moment a buyer can write in relation to an answer of the agent's, and every decision a
// person can take on a drafted one, walked on the real handler and the sweep against a service
// that lists the agent's messages with their client message id or without it. The buyer's newest
// message ends answered once by the agent, or left for the person with a notice that says why.

#include "agent/mcp/MCPClientError.h"
#include "agent/playbook/ResponderPlaybook.h"
#include "agent/reply/ReplyStrategy.h"
#include "agent/reply/SampleInquiries.h"
#include "agent/responder/AgentResponder.h"
#include "agent/responder/ConversationHandler.h"
#include "agent/responder/OwnAnswers.h"
#include "tests/agent/responder/ResponderFixture.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;

// The service: it keeps each message's client message id, and lists it or not.
struct RoadService {
    InboxConversation stored;
    bool hidesIds = false;
    std::optional<QString> takenResponse; // one flooring answer per request
    QMap<QString, qint64> answersUpTo;    // by message id: the newest buyer message it answers
    std::function<void()> duringWrite;    // the buyer writes while the answer is on its way
    bool loseAnswer = false;              // the next write is applied and its answer lost
    bool unreadAfterWrite = false;        // the read right after the next write fails
    bool failRead = false;
    int nextId = 0;

    InboxConversation shown() const {
        InboxConversation c = stored;
        if (hidesIds) {
            for (InboxMessage& m : c.messages) {
                if (m.senderRole == InboxMessage::SenderRole::business)
                    m.clientMessageId.clear();
            }
        }
        return c;
    }
    void buyerWrites() {
        stored.sequence += 1;
        stored.messages.append(buyerMessage(u"m-buyer-"_s + QString::number(stored.sequence), stored.sequence,
                                            u"And could you also look at the hallway?"_s));
    }
    // A person may edit the draft's text on the service before deciding; an approved draft may be
    // published as the newest message.
    void decide(InboxMessage::State state, bool edited = false, bool last = false) {
        for (InboxMessage& m : stored.messages) {
            if (m.senderRole == InboxMessage::SenderRole::business && m.state == InboxMessage::State::draft) {
                m.state = state;
                if (edited)
                    m.message += u" Best, Dana"_s;
                if (last)
                    m.sequence = ++stored.sequence;
            }
        }
    }
    void append(const QString& clientId, const QString& text, std::optional<FlooringResultBody> body,
                qint64 answers) {
        stored.sequence += 1;
        InboxMessage m = businessMessage(clientId,
                                         stored.requiresHumanApproval ? InboxMessage::State::draft
                                                                      : InboxMessage::State::visible,
                                         stored.sequence);
        m.id = u"svc-"_s + QString::number(++nextId);
        m.message = text;
        m.structuredResponse = std::move(body);
        stored.messages.append(m);
        answersUpTo.insert(m.id, answers);
    }
    void writing() {
        if (const auto during = std::exchange(duringWrite, nullptr))
            during();
    }
    void maybeLose() {
        if (std::exchange(loseAnswer, false))
            throw MCPClientError::transport(-1001);
    }
    // A flooring answer answers the lead form alone.
    MCPWriteReceipt reply(const ReplyDiscoveryRequestArguments& a) {
        writing();
        if (takenResponse && *takenResponse != a.responseId)
            throw MCPClientError::tool(MCPToolFailure{u"reply_discovery_request"_s,
                                                      u"This request already has a response."_s,
                                                      u"DISCOVERY_RESPONSE_CONFLICT"_s, std::nullopt});
        if (!takenResponse) {
            takenResponse = a.responseId;
            append(a.responseId, a.message, a.structuredResponse, 1);
        }
        failRead = std::exchange(unreadAfterWrite, false);
        maybeLose();
        MCPWriteReceipt receipt;
        if (stored.requiresHumanApproval)
            receipt.warnings = {u"Held for review."_s};
        return receipt;
    }
    // A message answers up to the sequence it was written on; the buyer may write once the
    // service has it, before its answer is back.
    InboxConversation send(const SendInquiryMessageArguments& a) {
        const bool known =
            std::any_of(stored.messages.cbegin(), stored.messages.cend(),
                        [&](const InboxMessage& m) { return m.clientMessageId == a.clientMessageId; });
        if (!known) {
            if (a.expectedSequence != stored.sequence)
                throw MCPClientError::tool(MCPToolFailure{u"send_inquiry_message"_s,
                                                          u"The conversation has newer messages."_s,
                                                          u"INBOX_STALE_SEQUENCE"_s, std::nullopt});
            append(a.clientMessageId, a.message, std::nullopt, a.expectedSequence);
        }
        writing();
        maybeLose();
        return shown();
    }
    // The agent's messages by sequence, in any state.
    QList<InboxMessage> business() const {
        QList<InboxMessage> found;
        for (const InboxMessage& m : stored.messages) {
            if (m.senderRole == InboxMessage::SenderRole::business)
                found.append(m);
        }
        return found;
    }
};

enum class Moment {
    beforePlan,    // twice, before the agent looks
    inFlight,      // while the answer is on its way
    inFlightTwice, // twice while it is on its way
    inFlightLost,  // while it is on its way, whose answer is lost; the agent stops
    afterTaken,    // after the service took the answer
    whileDraftApproved,
    whileDraftRejected,
    whileDraftLeft,
    whileDraftEditedApproved, // the person edits the draft's text on the service, then decides
    whileDraftEditedRejected,
    whileDraftEditedUnread, // as edited and approved, the read after the held answer failing
    editedUnseen, // the agent stops as the draft waits; the buyer writes, the person edits, approves
    afterRejection,
};

struct Road {
    const char* name;
    Moment moment;
    bool flooring;
    // The newest buyer message is answered by the agent, or left with a note beginning so.
    std::optional<QString> note;
};

const QString overtakenFlooring = u"The customer wrote again after"_s;
const QString overtakenText = u"The customer wrote again before this computer's reply reached them"_s;
const QString waiting = u"The customer wrote again while this computer's reply waits for your approval"_s;
const QString rejected = u"A person rejected this computer's last answer"_s;

const Road roads[] = {
    {"before the plan, flooring", Moment::beforePlan, true,
     u"The customer wrote more than the flooring request"_s},
    {"before the plan, text", Moment::beforePlan, false, std::nullopt},
    {"in flight, flooring", Moment::inFlight, true, overtakenFlooring},
    {"in flight, text", Moment::inFlight, false, std::nullopt},
    {"twice in flight, flooring", Moment::inFlightTwice, true, overtakenFlooring},
    {"twice in flight, text", Moment::inFlightTwice, false, std::nullopt},
    {"in flight, answer lost, flooring", Moment::inFlightLost, true, overtakenFlooring},
    {"in flight, answer lost, text", Moment::inFlightLost, false, std::nullopt},
    {"after the service took it, flooring", Moment::afterTaken, true, overtakenFlooring},
    {"after the service took it, text", Moment::afterTaken, false, std::nullopt},
    {"while a draft waits, approved, flooring", Moment::whileDraftApproved, true, overtakenFlooring},
    {"while a draft waits, approved, text", Moment::whileDraftApproved, false, std::nullopt},
    {"while a draft waits, rejected, flooring", Moment::whileDraftRejected, true, rejected},
    {"while a draft waits, rejected, text", Moment::whileDraftRejected, false, rejected},
    {"while a draft waits, edited and approved, flooring", Moment::whileDraftEditedApproved, true,
     overtakenFlooring},
    {"while a draft waits, edited and approved, text", Moment::whileDraftEditedApproved, false, std::nullopt},
    {"while a draft waits, edited and rejected, flooring", Moment::whileDraftEditedRejected, true, rejected},
    {"while a draft waits, edited and rejected, text", Moment::whileDraftEditedRejected, false, rejected},
    {"while a draft waits unread, edited and approved, flooring", Moment::whileDraftEditedUnread, true,
     overtakenFlooring},
    {"while a draft waits unread, edited and approved, text", Moment::whileDraftEditedUnread, false,
     std::nullopt},
    {"while the agent is stopped, edited and published last, flooring", Moment::editedUnseen, true,
     overtakenFlooring},
    {"while the agent is stopped, edited and published last, text", Moment::editedUnseen, false,
     overtakenText},
    {"while a draft waits, left, flooring", Moment::whileDraftLeft, true, waiting},
    {"while a draft waits, left, text", Moment::whileDraftLeft, false, waiting},
    {"after a rejection, flooring", Moment::afterRejection, true, rejected},
    {"after a rejection, text", Moment::afterRejection, false, rejected},
};

bool drafted(Moment moment) {
    return moment == Moment::whileDraftApproved || moment == Moment::whileDraftRejected ||
           moment == Moment::whileDraftEditedApproved || moment == Moment::whileDraftEditedRejected ||
           moment == Moment::whileDraftEditedUnread || moment == Moment::editedUnseen ||
           moment == Moment::whileDraftLeft || moment == Moment::afterRejection;
}

class RoadWalk {
public:
    RoadWalk(const Road& road, bool hidesIds, bool bySweep)
        : m_road(road)
        , m_bySweep(bySweep) {
        f.clock->current = SampleInquiries::now();
        f.configuration->setMonitoredProfiles({MonitoredProfile{profile(), u"Floors"_s, f.clock->current}});
        if (road.flooring) {
            f.playbook = ResponderPlaybook::sampleFlooringContractor();
            f.playbook.flooring.letModelPhraseAssumptions = false;
            service.stored = SampleInquiries::flooringConversation(
                SampleInquiries::estimateLVP(), u"conv-r"_s, drafted(road.moment), f.clock->current);
        } else {
            service.stored = buyerConversation(u"conv-r"_s, 1);
            service.stored.requiresHumanApproval = drafted(road.moment);
        }
        service.hidesIds = hidesIds;
        f.transport->onRead = [this](const QString&) {
            if (std::exchange(service.failRead, false))
                throw MCPClientError::transport(-1001);
            return service.shown();
        };
        f.transport->onList = [this](const ListInquiryConversationsArguments&) {
            InboxConversationPage page;
            page.conversations = {service.shown()};
            return page;
        };
        f.transport->onReply = [this](const ReplyDiscoveryRequestArguments& a) { return service.reply(a); };
        f.transport->onSend = [this](const SendInquiryMessageArguments& a) { return service.send(a); };
    }

    QString profile() const { return m_road.flooring ? SampleInquiries::flooringProfileId() : u"form-1"_s; }

    AgentResponderDependencies deps() {
        AgentResponderDependencies d = f.deps();
        if (m_road.flooring)
            d.strategy = std::make_shared<RulesThenModelStrategy>(InstantClock::agentClock(f.clock));
        return d;
    }

    // One look: an event's run, or a sweep of a responder built afresh on the same folder.
    void look() {
        // Past the hourly reply limit of every earlier answer.
        f.clock->current = f.clock->current.addSecs(2 * 3600);
        if (!m_bySweep) {
            try {
                await(ConversationHandler(deps(), {profile()}, {}).handle(service.stored.id));
            } catch (const std::exception&) {
            }
        } else {
            auto responder = std::make_shared<AgentResponder>(deps());
            await(responder->sweep(responder->generation()));
            responder->stop();
        }
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    void walk() {
        const Moment moment = m_road.moment;
        if (moment == Moment::beforePlan) {
            service.buyerWrites();
            service.buyerWrites();
        }
        if (moment == Moment::inFlight || moment == Moment::inFlightLost)
            service.duringWrite = [this] { service.buyerWrites(); };
        if (moment == Moment::inFlightTwice)
            service.duringWrite = [this] {
                service.buyerWrites();
                service.buyerWrites();
            };
        service.loseAnswer = moment == Moment::inFlightLost;
        service.unreadAfterWrite = moment == Moment::whileDraftEditedUnread;
        // The first look of a sweep walk is an event's: the sweep alone finds the rest.
        const bool bySweep = std::exchange(m_bySweep, false);
        look();
        m_bySweep = bySweep;
        switch (moment) {
        case Moment::afterTaken:
        case Moment::whileDraftApproved:
        case Moment::whileDraftRejected:
        case Moment::whileDraftEditedApproved:
        case Moment::whileDraftEditedRejected:
        case Moment::whileDraftEditedUnread:
        case Moment::whileDraftLeft:
            service.buyerWrites();
            look();
            break;
        case Moment::afterRejection:
            service.decide(InboxMessage::State::rejected);
            look();
            service.buyerWrites();
            break;
        default:
            break;
        }
        if (moment == Moment::whileDraftApproved) {
            service.decide(InboxMessage::State::visible);
            service.stored.requiresHumanApproval = false;
        }
        if (moment == Moment::editedUnseen) {
            service.buyerWrites();
            service.decide(InboxMessage::State::visible, true, true);
            service.stored.requiresHumanApproval = false;
        }
        if (moment == Moment::whileDraftEditedApproved || moment == Moment::whileDraftEditedUnread) {
            service.decide(InboxMessage::State::visible, true);
            service.stored.requiresHumanApproval = false;
        }
        if (moment == Moment::whileDraftRejected)
            service.decide(InboxMessage::State::rejected);
        if (moment == Moment::whileDraftEditedRejected)
            service.decide(InboxMessage::State::rejected, true);
        look();
    }

    void check() {
        const InboxConversation& c = service.stored;
        const auto record = f.journal->conversationRecord(c.id);
        ASSERT_TRUE(record);
        qint64 newest = 0;
        for (const InboxMessage& m : c.messages) {
            if (m.senderRole == InboxMessage::SenderRole::buyer)
                newest = std::max(newest, m.sequence.value_or(0));
        }
        // At most one answer to each buyer message.
        int since = 0;
        QList<InboxMessage> sorted = c.messages;
        std::stable_sort(sorted.begin(), sorted.end(), [](const InboxMessage& a, const InboxMessage& b) {
            return a.sequence.value_or(0) < b.sequence.value_or(0);
        });
        for (const InboxMessage& m : sorted) {
            since = m.senderRole == InboxMessage::SenderRole::buyer ? 0 : since + 1;
            EXPECT_LE(since, 1) << "answered twice";
        }
        for (const ReplyDiscoveryRequestArguments& reply : f.transport->replies)
            EXPECT_EQ(reply.responseId, f.transport->replies[0].responseId) << "a second flooring answer";
        const QString note = record->note.value_or(QString());
        if (!m_road.note) {
            const bool answered =
                std::any_of(c.messages.cbegin(), c.messages.cend(), [&](const InboxMessage& m) {
                    return m.senderRole == InboxMessage::SenderRole::business &&
                           m.state == InboxMessage::State::visible &&
                           service.answersUpTo.value(m.id) >= newest;
                });
            EXPECT_TRUE(answered) << "the newest message unanswered; note: " << note.toStdString();
        } else {
            EXPECT_TRUE(note.startsWith(*m_road.note)) << note.toStdString();
            EXPECT_GE(record->lastSeenSequence, newest);
            const ReplyState expected = m_road.moment == Moment::whileDraftLeft
                                            ? ReplyState::draftAwaitingApproval
                                            : ReplyState::needsHuman;
            EXPECT_EQ(record->state, expected);
        }
        // Another look changes nothing.
        const qsizetype writes = f.transport->replies.size() + f.transport->sends.size();
        const ConversationRecord before = *record;
        look();
        EXPECT_EQ(f.transport->replies.size() + f.transport->sends.size(), writes);
        EXPECT_EQ(f.journal->conversationRecord(c.id)->note, before.note);
    }

    ResponderFixture f;
    RoadService service;

private:
    const Road& m_road;
    bool m_bySweep;
};

TEST(OwnAnswerRoadsTest, TheBuyersNewestMessageIsAnsweredOnceOrLeftWithATruthfulNotice) {
    for (const Road& road : roads) {
        for (const bool hidesIds : {false, true}) {
            for (const bool bySweep : {false, true}) {
                SCOPED_TRACE(std::string(road.name) + (hidesIds ? ", ids hidden" : ", ids shown") +
                             (bySweep ? ", found by the sweep" : ", by events"));
                RoadWalk walk(road, hidesIds, bySweep);
                walk.walk();
                walk.check();
            }
        }
    }
}

// The agent's own answer shown without its id is known by what it recorded: its text, within
// what it answered and what the next attempt answered. A person's message is never taken for it.
TEST(OwnAnswersTest, AMessageWithoutItsIdIsTheAgentsOnlyWhenItMatchesTheRecord) {
    ConversationRecord record;
    const auto attemptAt = [](const QString& id, qint64 expected, const QString& text) {
        ReplyAttempt a;
        a.id = id;
        a.expectedSequence = expected;
        a.storedBody.message = text;
        a.outcome = ReplyAttempt::Outcome::replied;
        a.tries = 1;
        return a;
    };
    record.attempts = {attemptAt(u"a-1"_s, 1, u"Happy to help."_s),
                       attemptAt(u"a-2"_s, 3, u"Happy to help."_s)};
    InboxConversation c = buyerConversation(u"c"_s, 1);
    const auto business = [&](const QString& id, qint64 sequence, const QString& text) {
        InboxMessage m = businessMessage(QString(), InboxMessage::State::visible, sequence);
        m.id = id;
        m.message = text;
        c.messages.append(m);
    };
    business(u"s-2"_s, 2, u"  Happy to\r\nhelp. "_s);
    c.messages.append(buyerMessage(u"m-3"_s, 3, u"More?"_s));
    business(u"s-4"_s, 4, u"Happy to help."_s);
    business(u"s-5"_s, 5, u"Happy to help."_s); // a person's, written the same way

    const auto found = OwnAnswers::match(c, record);
    EXPECT_EQ(found.value(u"a-1"_s).id, u"s-2"_s);
    EXPECT_EQ(found.value(u"a-2"_s).id, u"s-4"_s);
    EXPECT_EQ(OwnAnswers::attemptOf(c, record, c.messages.last()), nullptr);

    // Its service id, once known, holds whatever the text; another writer's client id is not its.
    record.attempts[0].serviceMessageId = u"s-5"_s;
    c.messages[1].clientMessageId = u"someone-else"_s;
    const auto byId = OwnAnswers::match(c, record);
    EXPECT_EQ(byId.value(u"a-1"_s).id, u"s-5"_s);
    EXPECT_EQ(byId.value(u"a-2"_s).id, u"s-4"_s);
    // One settled from what the service showed after a stop, its try never written, still has.
    record.attempts[1].tries = 0;
    EXPECT_EQ(OwnAnswers::match(c, record).value(u"a-2"_s).id, u"s-4"_s);
    // An attempt withdrawn before it was sent has no message.
    record.attempts[1].tries = 0;
    record.attempts[1].outcome = ReplyAttempt::Outcome::stale;
    EXPECT_FALSE(OwnAnswers::match(c, record).contains(u"a-2"_s));
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
