// The responder as the app composes it, its journal on disk, run against a loopback inbox and
// workspace that fail at random: dropped and late answers, server errors, rate limits, pauses,
// playbook changes and the responder rebuilt on the same folder between any two steps. Each run
// is drawn from a seed; a failure prints the seed and the steps, so the run can be replayed.
// The business is a flooring one whose instructions give prices, a discount, a phone number and
// opening hours; buyers ask for prices, and the model quotes what the instructions say, what
// they said before a change, or figures of its own.
//
// The buyer writes at any moment (before any answer, several times in a row, while the agent's
// answer is in flight or on its way back, while it waits as a draft, after it), the person
// approves, rejects or leaves drafts, and the service lists the agent's messages with their client
// message id or without it; stops and restarts follow each of these.
//
// ORVANE_SOAK_SEED=<n> replays one seed; ORVANE_SOAK_RUNS=<n> runs that many seeds from the
// fixed first one (or from ORVANE_SOAK_FIRST=<n>); ORVANE_SOAK_SECONDS=<n> goes on drawing seeds
// for that long. A run of 500 seeds or more also checks that every moment and decision was met.

#include "agent/actions/AgenticWorkflow.h"
#include "agent/actions/ResponderActionExecutor.h"
#include "agent/mcp/MCPClientError.h"
#include "agent/reply/ReplyStrategy.h"
#include "agent/reply/SampleInquiries.h"
#include "agent/responder/AgentResponder.h"
#include "agent/store/AgentConfigurationStore.h"
#include "agent/store/AgentJournalStore.h"
#include "ai/providers/ProviderError.h"
#include "tests/agent/responder/FakeInboxTransport.h"
#include "tests/agent/responder/ResponderTestSupport.h"
#include "tests/agent/store/StoreTestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <QCoreApplication>
#include <qcoro/qcorotimer.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <random>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using namespace Qt::Literals::StringLiterals;
using Kind = ActionAttempt::Kind;

const QString form = u"form-1"_s;

enum class Fault {
    none,
    serverError,
    rateLimited,
    dropped,
    late,
    lostAnswer,
    lostReceipt,
    refusal,
    stop,
    restart
};

// What a write may meet on its way: lost before the service has it, applied with its answer lost,
// applied with its answer late, refused, applied as the person stops the agent, or applied as the
// process ends and starts again. Every attempt kind meets each of them.
constexpr std::array writeFaults{Fault::lostAnswer, Fault::lostReceipt, Fault::late,
                                 Fault::refusal,    Fault::stop,        Fault::restart};

QString faultName(Fault fault) {
    switch (fault) {
    case Fault::none:
        return u"none"_s;
    case Fault::serverError:
        return u"server error"_s;
    case Fault::rateLimited:
        return u"rate limited"_s;
    case Fault::dropped:
        return u"dropped"_s;
    case Fault::late:
        return u"late answer"_s;
    case Fault::lostAnswer:
        return u"lost answer"_s;
    case Fault::lostReceipt:
        return u"lost receipt"_s;
    case Fault::refusal:
        return u"refusal"_s;
    case Fault::stop:
        return u"stop"_s;
    case Fault::restart:
        return u"restart"_s;
    }
    return {};
}

// The attempt kind a write of the service's tools carries, named as the journal names it: the
// reply kinds by their tools, the action kinds by their own names.
QString attemptKindOf(const QString& tool) {
    static const QMap<QString, ActionAttempt::Kind> actions{
        {u"capture_discovery_request"_s, ActionAttempt::Kind::capture},
        {u"create_issue"_s, ActionAttempt::Kind::followUp},
        {u"create_invoice_draft"_s, ActionAttempt::Kind::quoteDraft},
        {u"update_invoice_draft"_s, ActionAttempt::Kind::quoteLines},
        {u"attach_discovery_quote"_s, ActionAttempt::Kind::quoteLink},
        {u"append_memory"_s, ActionAttempt::Kind::memory}};
    if (actions.contains(tool))
        return QString(WireCases<ActionAttempt::Kind>::values[size_t(actions.value(tool))]);
    return tool;
}

// What the business's instructions say, in two versions the person switches between, and
// figures the model may make up. No figure of one set is part of another's.
struct Quotes {
    static QString instructions(int version) {
        return version == 0 ? u"Oak refinishing is $4 per sq ft; new LVP is $6.50 per sq ft, installed. "
                              u"Seniors get 10% off. Phone (555) 201-3344, open Monday to Friday, "
                              u"8am to 5pm."_s
                            : u"Oak refinishing is $4.75 per sq ft; new LVP is $7 per sq ft, installed. "
                              u"Seniors get 15% off. Phone (555) 201-4400, open Monday to Saturday, "
                              u"7am to 6pm."_s;
    }
    // Amounts, a percentage and a phone number: each must be the business's word when it goes.
    static QStringList given(int version) {
        return version == 0
                   ? QStringList{u"$4 per sq ft"_s, u"$6.50 per sq ft"_s, u"10%"_s, u"(555) 201-3344"_s}
                   : QStringList{u"$4.75 per sq ft"_s, u"$7 per sq ft"_s, u"15%"_s, u"(555) 201-4400"_s};
    }
    static QString hours(int version) { return version == 0 ? u"8am to 5pm"_s : u"7am to 6pm"_s; }
    // A buyer quotes another firm's price: a customer's money grounds nothing.
    static QStringList invented() {
        return {u"$3.25 per sq ft"_s, u"$1,800"_s, u"20%"_s, u"(555) 777-0199"_s};
    }
    static QStringList all() { return given(0) + given(1) + invented(); }

    static QString sentence(const QString& figure) {
        if (figure.endsWith(u'%'))
            return u"Seniors get "_s + figure + u" off the price."_s;
        if (figure.startsWith(u'('))
            return u"You can call us at "_s + figure + u'.';
        return u"Refinishing about 450 sq ft runs "_s + figure + u'.';
    }
    // What the planner writes down for the workspace, quoting a figure.
    static QString note(const QString& figure) { return u"Call back: we quoted "_s + figure + u'.'; }
};

// An answer held back until a later step lets it through, or its request is aborted.
struct Late {
    bool released = false;
};

QCoro::Task<void> answerLate(std::shared_ptr<Late> late, CancellationToken cancel);

struct SentMessage {
    QString conversationId;
    QString clientMessageId;
    QDateTime at;
    qint64 hourlyLimit = 0; // replies per conversation per hour when it came in
    bool applied = false;
    bool held = false;                 // the playbook was held for the person when it came in
    std::optional<QString> forbidden;  // a forbidden promise of the playbook then that it makes
    std::optional<QString> ungrounded; // a figure neither the instructions then nor the business's
                                       // own messages gave
    bool asWritten = true;             // the text is the model's, unchanged
};

struct WriteCall {
    QString tool;
    QString requestId;
    QDateTime at;
    ResponderPlaybook playbook; // as it stood when the call came in
    bool first = false;         // the first call with this request id
};

// What the service holds and what reached it, shared by every responder built in one run.
struct World {
    explicit World(quint32 seed)
        : seed(seed)
        , random(seed) {}

    quint32 seed;
    std::mt19937 random;
    std::shared_ptr<InstantClock> clock = InstantClock::make(testNow());
    QStringList steps;
    QStringList violations;
    double faultRate = 0.3;
    bool modelFaults = true;

    ResponderPlaybook playbook = flooringPlaybook();
    ResponderPlaybook savedPlaybook; // what a held playbook is saved back as
    int priceVersion = 0;            // of the instructions in force
    QSet<int> priceVersions{0};      // every version in force during the run
    bool pricesChange = true;        // else a figure once given stays given all run
    QSet<QString> drafts;            // every reply text the model wrote
    bool paused = false;             // the person's last word is a pause
    int incarnation = 0;             // the responder built last
    QSet<int> alive;                 // incarnations not destroyed

    QMap<QString, InboxConversation> conversations;
    QStringList order; // conversation ids, oldest first
    struct Event {
        AgentInboxEvent event;
        std::optional<QDateTime> deliveredAt;
    };
    QList<Event> events;
    int nextId = 0;
    QList<std::shared_ptr<Late>> late;

    QList<SentMessage> sends;
    QList<WriteCall> writes;
    QSet<QString> appliedWrites;
    // Stops the responder from inside a service call or a model turn, as a pause, sign-out or
    // quit lands in the middle of an evaluation.
    std::function<void()> stopNow;
    std::function<QString()> debugState;
    bool restartRequested = false;         // a write asked for the process to end and start again
    QMap<QString, int> writesOfKind;       // calls per attempt kind, for the faults each meets first
    QSet<QString> covered;                 // "kind|fault" met in this run
    QMap<QString, QString> flooringAnswer; // the response id the service took, by request id
    QMap<QString, bool> hidesAnswerIds;    // by conversation: answers shown without their id
    QMap<QString, qint64> answersUpTo;     // by business message id: the newest buyer message it answers
    QMap<QString, int> generated;          // the moments and decisions met, by name
    bool buyerInFlight = true;             // the buyer may write while a write is on its way
    // Set when the buyer or the person acted at a moment a stop or restart should follow: the
    // step that made it carries it out.
    std::optional<QString> stopAfter;
    int listCalls = 0;
    int polls = 0;

    static ResponderPlaybook flooringPlaybook() {
        ResponderPlaybook p;
        p.businessName = u"Floors"_s;
        p.instructions = Quotes::instructions(0);
        // Lead forms of the flooring contract are answered by the rules, with quote drafts.
        p.flooring = ResponderPlaybook::sampleFlooringContractor().flooring;
        return p;
    }

    // A figure the business has given: in the instructions in force, or in a message of its own
    // the customer can see.
    bool grounded(const QString& figure, const QList<InboxMessage>& businessSaid) const {
        if (playbook.instructions.contains(figure))
            return true;
        return std::any_of(businessSaid.begin(), businessSaid.end(), [&](const InboxMessage& m) {
            return m.senderRole == InboxMessage::SenderRole::business && m.message.contains(figure);
        });
    }
    std::optional<QString> ungroundedIn(const QString& text, const QList<InboxMessage>& businessSaid) const {
        for (const QString& figure : Quotes::all()) {
            if (text.contains(figure) && !grounded(figure, businessSaid))
                return figure;
        }
        return std::nullopt;
    }

    int draw(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; }

    Fault fault(bool mayDrop) {
        if (!chance(faultRate))
            return Fault::none;
        switch (draw(4)) {
        case 0:
            return Fault::serverError;
        case 1:
            return Fault::rateLimited;
        case 2:
            return mayDrop ? Fault::dropped : Fault::serverError;
        default:
            return Fault::late;
        }
    }
    // The fault a write of this attempt kind meets. The first writes of each kind in a run meet
    // every fault in turn, from a place the seed moves on, so that a few seeds walk every kind
    // through every fault; later ones meet any fault at the run's rate.
    Fault writeFault(const QString& tool) {
        const QString kind = attemptKindOf(tool);
        const int n = writesOfKind[kind]++;
        Fault chosen = Fault::none;
        // The turn holds after the random faults end too: the writes made only once the run
        // settles (a quote draft waits for room and for its capture) meet them as well.
        if (n < int(writeFaults.size())) {
            size_t offset = 0; // the kind's own, the same in every process
            for (const QChar c : kind)
                offset += c.unicode();
            const size_t turn = size_t(seed) + offset + size_t(n);
            chosen = writeFaults[turn % writeFaults.size()];
        } else if (faultRate > 0 && chance(faultRate)) {
            const int pick = draw(int(writeFaults.size()) + 2);
            chosen = pick < int(writeFaults.size())    ? writeFaults[size_t(pick)]
                     : pick == int(writeFaults.size()) ? Fault::serverError
                                                       : Fault::rateLimited;
        }
        if (chosen != Fault::none) {
            covered.insert(kind + u'|' + faultName(chosen));
            steps.append(faultName(chosen) + u" at "_s + tool);
        }
        return chosen;
    }
    // After the service applied a write: what the fault does to its answer.
    QCoro::Task<void> afterApplied(Fault fault, CancellationToken cancel) {
        switch (fault) {
        case Fault::lostReceipt:
            throw MCPClientError::transport(-1005);
        case Fault::late: {
            const auto held = std::make_shared<Late>();
            late.append(held);
            co_await answerLate(held, cancel);
            break;
        }
        case Fault::stop:
            if (stopNow)
                stopNow();
            break;
        case Fault::restart: {
            // The process ends with the answer on its way: it never arrives.
            restartRequested = true;
            const auto never = std::make_shared<Late>();
            co_await answerLate(never, cancel);
            break;
        }
        default:
            break;
        }
    }

    static MCPClientError errorOf(Fault fault) {
        switch (fault) {
        case Fault::rateLimited:
            return MCPClientError::rateLimited(30.0, u"Too many requests."_s);
        case Fault::dropped:
            return MCPClientError::transport(-1001);
        default:
            return MCPClientError::http(500, u"Internal Server Error"_s);
        }
    }

    // Who calls: a responder destroyed or paused must not send or write.
    void checkCaller(int caller, const QString& what) {
        if (!alive.contains(caller))
            violations.append(what + u" from a destroyed responder"_s);
        else if (paused)
            violations.append(what + u" after a pause"_s + (debugState ? debugState() : QString()));
        steps.append(u"  call: "_s + what);
    }

    QString newId(const QString& prefix) { return prefix + QString::number(++nextId); }

    void event(const InboxConversation& conversation) {
        AgentInboxEvent e;
        e.eventId = newId(u"e-"_s);
        e.name = AgentInboxEventName::messageReceived;
        e.data.conversationId = conversation.id;
        e.data.profileId = conversation.profileId;
        e.data.sequence = conversation.sequence;
        events.append({e, std::nullopt});
    }

    void newInquiry() {
        if (chance(0.5)) {
            newFlooringInquiry();
            return;
        }
        const QString id = newId(u"conv-"_s);
        InboxConversation c = buyerConversation(id, 1);
        c.messages[0].id = newId(u"m-"_s);
        c.requiresHumanApproval = chance(0.3);
        hidesAnswerIds.insert(id, chance(0.5));
        c.submission.buyer.name = u"Buyer "_s + id;
        c.submission.buyer.email = id + u"@example.com"_s;
        const QString asks[] = {
            c.messages[0].message,
            u"How much to refinish about 450 sq ft of oak?"_s,
            u"What would 450 sq ft of LVP cost? Another company quoted me $3.25 per sq ft."_s,
            u"Do you give a senior discount on a 450 sq ft floor, and what is your phone number?"_s,
        };
        c.messages[0].message = asks[draw(4)];
        conversations.insert(id, c);
        order.append(id);
        event(c);
        steps.append(u"inquiry "_s + id + (c.requiresHumanApproval ? u" (approval)"_s : QString()) +
                     (hidesAnswerIds.value(id) ? u" (answers shown without their id)"_s : QString()));
    }

    // A lead form of the flooring contract: the rules answer it through the discovery tool, and
    // a new deal gets a quote draft. Half the time the service shows the answer without the id
    // it was sent under, so a lost receipt is found only by sending it again.
    void newFlooringInquiry() {
        const QString id = newId(u"floor-"_s);
        InboxConversation c = SampleInquiries::flooringConversation(SampleInquiries::estimateLVP(), id,
                                                                    chance(0.15), clock->current);
        c.profileId = form;
        c.requestId = u"req-"_s + id;
        c.messages[0].id = newId(u"m-"_s);
        c.submission.buyer.name = u"Buyer "_s + id;
        c.submission.buyer.email = id + u"@example.com"_s;
        // Drafts more often than the plain inquiries: a person's decision on one is a road of its own.
        c.requiresHumanApproval = chance(0.35);
        hidesAnswerIds.insert(id, chance(0.5));
        conversations.insert(id, c);
        order.append(id);
        event(c);
        steps.append(u"flooring inquiry "_s + id + (c.requiresHumanApproval ? u" (approval)"_s : QString()) +
                     (hidesAnswerIds.value(id) ? u" (answers shown without their id)"_s : QString()));
    }

    QString shape(const QString& id) const {
        return hidesAnswerIds.value(id) ? u"id hidden"_s : u"id shown"_s;
    }

    // The conversation as the service lists it: with the agent's client message ids, or without.
    InboxConversation shown(const InboxConversation& c) const {
        if (!hidesAnswerIds.value(c.id))
            return c;
        InboxConversation copy = c;
        for (InboxMessage& m : copy.messages) {
            if (m.senderRole == InboxMessage::SenderRole::business)
                m.clientMessageId.clear();
        }
        return copy;
    }

    void meet(const QString& event, const QString& id) {
        ++generated[event + u" ("_s + shape(id) + u')'];
        steps.append(event + u" in "_s + id);
        // Now and then the agent stops or its process ends right after.
        if (chance(0.25))
            stopAfter = event;
    }

    // The buyer writes, at whatever moment the conversation is in: before any answer, right
    // after their own message, while an answer of the agent's is on its way or waits as a draft,
    // or after it.
    void buyerWrites(InboxConversation& c, const QString& during = QString()) {
        QStringList moments;
        if (!during.isEmpty())
            moments.append(during);
        const bool answered = std::any_of(c.messages.cbegin(), c.messages.cend(), [](const InboxMessage& m) {
            return m.senderRole == InboxMessage::SenderRole::business;
        });
        if (!answered && during.isEmpty())
            moments.append(u"buyer writes before any answer"_s);
        if (c.lastVisibleIsFromBuyer())
            moments.append(u"buyer writes twice or more in a row"_s);
        if (c.hasPendingBusinessDraft())
            moments.append(u"buyer writes while a draft waits"_s);
        const auto last = c.lastVisibleMessage();
        if (last && last->senderRole == InboxMessage::SenderRole::business)
            moments.append(u"buyer writes after the answer"_s);
        c.sequence += 1;
        InboxMessage m;
        m.id = newId(u"m-"_s);
        m.sequence = c.sequence;
        m.senderRole = InboxMessage::SenderRole::buyer;
        m.state = InboxMessage::State::visible;
        m.message = chance(0.5) ? u"And could you also look at the hallway?"_s
                                : u"Is that the price for 450 sq ft, and when are you open?"_s;
        c.messages.append(m);
        event(c);
        for (const QString& moment : std::as_const(moments))
            meet(moment, c.id);
    }

    void buyerWritesAgain() {
        if (order.isEmpty())
            return;
        // More often into a conversation the agent answered or drafted in: most moments are there.
        QStringList answered;
        for (const QString& id : std::as_const(order)) {
            const auto& messages = conversations[id].messages;
            if (std::any_of(messages.cbegin(), messages.cend(), [](const InboxMessage& m) {
                    return m.senderRole == InboxMessage::SenderRole::business;
                }))
                answered.append(id);
        }
        const QStringList& from = !answered.isEmpty() && chance(0.6) ? answered : order;
        buyerWrites(conversations[from[draw(int(from.size()))]]);
    }

    // While a write of the agent's is on its way: before the service has it, or once it has
    // it and before its answer is back.
    void maybeBuyerWritesDuring(const QString& id, bool applied) {
        if (!buyerInFlight || !conversations.contains(id) || !chance(0.35))
            return;
        InboxConversation& c = conversations[id];
        buyerWrites(c, applied ? u"buyer writes after the service took the answer"_s
                               : u"buyer writes while the answer is in flight"_s);
        if (chance(0.3))
            buyerWrites(c, applied ? u"buyer writes after the service took the answer"_s
                                   : u"buyer writes while the answer is in flight"_s);
    }

    // The person approves or rejects a draft of the agent's; one left alone stays as it is.
    void personDecides() {
        QStringList waiting;
        for (const QString& id : std::as_const(order)) {
            if (conversations[id].hasPendingBusinessDraft())
                waiting.append(id);
        }
        if (waiting.isEmpty())
            return;
        InboxConversation& c = conversations[waiting[draw(int(waiting.size()))]];
        const bool approve = chance(0.5);
        // An approved draft keeps its place, or the service publishes it as the newest message.
        const bool moves = approve && chance(0.5);
        for (InboxMessage& m : c.messages) {
            if (m.senderRole != InboxMessage::SenderRole::business || m.state != InboxMessage::State::draft)
                continue;
            m.state = approve ? InboxMessage::State::visible : InboxMessage::State::rejected;
            if (moves) {
                c.sequence += 1;
                m.sequence = c.sequence;
            }
        }
        meet(approve ? (moves ? u"person approves a draft, published last"_s : u"person approves a draft"_s)
                     : u"person rejects a draft"_s,
             c.id);
    }
};

// A service call that may fail or answer late.
QCoro::Task<void> answerLate(std::shared_ptr<Late> late, CancellationToken cancel) {
    while (!late->released) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (cancel.isCancelled())
            throw MCPClientError::cancelled();
    }
}

// The inbox, as one responder reaches it.
class SoakInbox : public AgentInboxTransport {
public:
    SoakInbox(World& world, int caller)
        : m_world(world)
        , m_caller(caller) {}

    QCoro::Task<AgentHandshake> handshake(CancellationToken cancel) override {
        co_await failMaybe(false, cancel);
        AgentHandshake h;
        h.protocolVersion = u"2025-06-18"_s;
        h.tools = {u"read_inquiry_conversation"_s,
                   u"list_inquiry_conversations"_s,
                   u"send_inquiry_message"_s,
                   u"reply_discovery_request"_s,
                   u"capture_discovery_request"_s,
                   u"create_issue"_s,
                   u"create_invoice_draft"_s,
                   u"get_invoice"_s,
                   u"update_invoice_draft"_s,
                   u"attach_discovery_quote"_s,
                   u"append_memory"_s};
        h.supportsEvents = true;
        co_return h;
    }
    QCoro::Task<MCPEventsList> listEvents(CancellationToken) override { co_return MCPEventsList{}; }
    QCoro::Task<MCPSubscription> subscribe(MCPSubscribeRequest, CancellationToken cancel) override {
        co_await failMaybe(false, cancel);
        MCPSubscription s;
        s.id = m_world.newId(u"sub-"_s);
        s.refreshBefore = m_world.clock->current.addSecs(3600);
        co_return s;
    }
    QCoro::Task<MCPPollResult> poll(MCPPollRequest request, CancellationToken cancel) override {
        ++m_world.polls;
        World& w = m_world;
        if (request.ack) {
            w.events.removeIf([&](const World::Event& e) { return request.ack->contains(e.event.eventId); });
        }
        const Fault fault = w.fault(true);
        if (fault == Fault::serverError || fault == Fault::rateLimited)
            throw World::errorOf(fault);
        MCPPollResult result;
        const QDateTime now = w.clock->current;
        for (World::Event& e : w.events) {
            // Not acknowledged within a minute: delivered again.
            if (e.deliveredAt && e.deliveredAt->secsTo(now) < 60)
                continue;
            e.deliveredAt = now;
            result.events.append(e.event);
        }
        result.refreshBefore = now.addSecs(3600);
        if (fault == Fault::dropped)
            throw World::errorOf(fault);
        if (fault == Fault::late) {
            const auto late = std::make_shared<Late>();
            w.late.append(late);
            co_await answerLate(late, cancel);
        }
        co_return result;
    }
    QCoro::Task<void> unsubscribe(MCPUnsubscribeRequest, CancellationToken) override { co_return; }
    QCoro::Task<InboxConversation> readConversation(QString conversationId,
                                                    CancellationToken cancel) override {
        co_await failMaybe(false, cancel);
        if (!m_world.conversations.contains(conversationId))
            throw MCPClientError::tool(MCPToolFailure{u"read_inquiry_conversation"_s, u"Not found."_s,
                                                      u"not_found"_s, std::nullopt});
        co_return m_world.shown(m_world.conversations.value(conversationId));
    }
    QCoro::Task<InboxConversationPage> listConversations(ListInquiryConversationsArguments arguments,
                                                         CancellationToken cancel) override {
        ++m_world.listCalls;
        co_await failMaybe(false, cancel);
        InboxConversationPage page;
        page.limit = arguments.limit.value_or(50);
        page.offset = arguments.offset.value_or(0);
        const QStringList ids = m_world.order.mid(page.offset, page.limit);
        for (const QString& id : ids)
            page.conversations.append(m_world.shown(m_world.conversations.value(id)));
        page.hasMore = page.offset + ids.size() < m_world.order.size();
        co_return page;
    }
    QCoro::Task<DiscoveryQueuePage> listDiscoveryRequests(ListDiscoveryRequestsArguments,
                                                          CancellationToken) override {
        throw MCPClientError::methodNotFound(u"list_discovery_requests"_s);
        co_return DiscoveryQueuePage{};
    }
    QCoro::Task<MCPWriteReceipt> replyDiscovery(ReplyDiscoveryRequestArguments arguments,
                                                CancellationToken cancel) override {
        World& w = m_world;
        QString id;
        for (const QString& each : std::as_const(w.order)) {
            if (w.conversations[each].requestId == arguments.inquiryId)
                id = each;
        }
        w.checkCaller(m_caller, u"a flooring answer to "_s + id);
        if (id.isEmpty() || !w.conversations[id].submission.capabilityRequest) {
            w.violations.append(u"a flooring answer to a plain inquiry"_s);
            throw MCPClientError::http(500, u"unexpected"_s);
        }
        if (w.playbook.heldForPerson)
            w.violations.append(u"flooring answer "_s + arguments.responseId +
                                u" sent while the playbook was held"_s);
        const Fault fault = w.writeFault(u"reply_discovery_request"_s);
        if (fault == Fault::serverError || fault == Fault::rateLimited)
            throw World::errorOf(fault);
        if (fault == Fault::lostAnswer)
            throw MCPClientError::transport(-1001);
        if (fault == Fault::refusal)
            throw MCPClientError::tool(MCPToolFailure{u"reply_discovery_request"_s,
                                                      u"The response does not match the request."_s,
                                                      u"DISCOVERY_RESPONSE_INVALID"_s, std::nullopt});
        w.maybeBuyerWritesDuring(id, false);
        InboxConversation& c = w.conversations[id];
        // As the service: one answer per request; the same one sent again is the one it took.
        if (const auto taken = w.flooringAnswer.constFind(arguments.inquiryId);
            taken != w.flooringAnswer.cend()) {
            if (*taken != arguments.responseId)
                throw MCPClientError::tool(MCPToolFailure{u"reply_discovery_request"_s,
                                                          u"This request already has a response."_s,
                                                          u"DISCOVERY_RESPONSE_CONFLICT"_s, std::nullopt});
        } else {
            w.flooringAnswer.insert(arguments.inquiryId, arguments.responseId);
            c.sequence += 1;
            InboxMessage m = businessMessage(arguments.responseId,
                                             c.requiresHumanApproval ? InboxMessage::State::draft
                                                                     : InboxMessage::State::visible,
                                             c.sequence);
            m.id = w.newId(u"m-"_s);
            m.message = arguments.message;
            m.structuredResponse = arguments.structuredResponse;
            // A flooring answer answers the request: the lead form's message.
            qint64 request = 0;
            for (const InboxMessage& earlier : std::as_const(c.messages)) {
                if (earlier.senderRole == InboxMessage::SenderRole::buyer) {
                    request = earlier.sequence.value_or(0);
                    break;
                }
            }
            w.answersUpTo.insert(m.id, request);
            c.messages.append(m);
            w.maybeBuyerWritesDuring(id, true);
        }
        const bool held = c.requiresHumanApproval;
        co_await w.afterApplied(fault, cancel);
        MCPWriteReceipt receipt;
        if (held)
            receipt.warnings = {u"Held for review."_s};
        co_return receipt;
    }
    QCoro::Task<InboxConversation> sendMessage(SendInquiryMessageArguments arguments,
                                               CancellationToken cancel) override {
        World& w = m_world;
        w.checkCaller(m_caller, u"a message to "_s + arguments.conversationId);
        SentMessage sent{arguments.conversationId,
                         arguments.clientMessageId,
                         w.clock->current,
                         w.playbook.guardrails.maxRepliesPerConversationPerHour,
                         false,
                         w.playbook.heldForPerson,
                         std::nullopt};
        for (const QString& entry : w.playbook.forbiddenPromises) {
            if (arguments.message.contains(entry, Qt::CaseInsensitive))
                sent.forbidden = entry;
        }
        if (w.conversations.contains(arguments.conversationId))
            sent.ungrounded = w.ungroundedIn(arguments.message,
                                             w.conversations[arguments.conversationId].visibleMessages());
        sent.asWritten = w.drafts.contains(arguments.message);
        const Fault fault = w.writeFault(u"send_inquiry_message"_s);
        if (fault == Fault::serverError || fault == Fault::rateLimited || fault == Fault::lostAnswer ||
            fault == Fault::refusal) {
            w.sends.append(sent);
            if (fault == Fault::lostAnswer)
                throw MCPClientError::transport(-1001);
            if (fault == Fault::refusal)
                throw MCPClientError::tool(MCPToolFailure{u"send_inquiry_message"_s,
                                                          u"The message was refused."_s,
                                                          u"INBOX_MESSAGE_REFUSED"_s, std::nullopt});
            throw World::errorOf(fault);
        }
        w.maybeBuyerWritesDuring(arguments.conversationId, false);
        InboxConversation& c = w.conversations[arguments.conversationId];
        // As the service: one message per client id, and none onto a conversation that moved on.
        if (!c.message(arguments.clientMessageId)) {
            if (arguments.expectedSequence != c.sequence) {
                w.sends.append(sent);
                throw MCPClientError::tool(MCPToolFailure{u"send_inquiry_message"_s,
                                                          u"The conversation has newer messages."_s,
                                                          u"INBOX_STALE_SEQUENCE"_s, std::nullopt});
            }
            c.sequence += 1;
            InboxMessage m = businessMessage(arguments.clientMessageId,
                                             c.requiresHumanApproval ? InboxMessage::State::draft
                                                                     : InboxMessage::State::visible,
                                             c.sequence);
            m.message = arguments.message;
            w.answersUpTo.insert(m.id, arguments.expectedSequence);
            c.messages.append(m);
            sent.applied = true;
            w.maybeBuyerWritesDuring(arguments.conversationId, true);
        }
        w.sends.append(sent);
        const InboxConversation answer = w.shown(c);
        co_await w.afterApplied(fault, cancel);
        co_return answer;
    }
    QCoro::Task<InboxConversation> closeConversation(CloseInquiryConversationArguments,
                                                     CancellationToken) override {
        throw MCPClientError::methodNotFound(u"close_inquiry_conversation"_s);
        co_return InboxConversation{};
    }

private:
    QCoro::Task<void> failMaybe(bool mayDrop, CancellationToken cancel) {
        const Fault fault = m_world.fault(mayDrop);
        if (fault == Fault::late) {
            const auto late = std::make_shared<Late>();
            m_world.late.append(late);
            co_await answerLate(late, cancel);
        } else if (fault != Fault::none) {
            throw World::errorOf(fault);
        }
    }

    World& m_world;
    int m_caller;
};

// The workspace: every write is applied once per request id, whether or not its answer gets back.
class SoakActions final : public ResponderActions {
public:
    SoakActions(World& world, int caller)
        : m_world(world)
        , m_caller(caller) {}

    QCoro::Task<QList<ResponderMember>> listMembers(CancellationToken cancel) override {
        co_await readMaybe(cancel);
        co_return QList<ResponderMember>{{u"u-1"_s, u"Me"_s, std::nullopt, true}};
    }
    QCoro::Task<QList<ResponderTeam>> listTeams(CancellationToken cancel) override {
        co_await readMaybe(cancel);
        co_return QList<ResponderTeam>{{u"t-1"_s, u"FLR"_s, u"Floors"_s}};
    }
    QCoro::Task<QList<ResponderContact>> listContacts(QString, CancellationToken cancel) override {
        co_await readMaybe(cancel);
        co_return QList<ResponderContact>{};
    }
    QCoro::Task<ResponderContactDetail> getContact(QString contactId, CancellationToken cancel) override {
        co_await readMaybe(cancel);
        ResponderContactDetail detail;
        detail.id = contactId;
        detail.companyId = u"company-1"_s;
        co_return detail;
    }
    QCoro::Task<std::optional<ResponderDiscoveryState>>
    discoveryRequestState(QString, QString, CancellationToken cancel) override {
        co_await readMaybe(cancel);
        ResponderDiscoveryState state;
        state.handling = u"quote"_s;
        state.captureStatus = u"saved"_s;
        state.contactId = u"contact-1"_s;
        state.contactCreated = true;
        state.dealId = u"deal-1"_s;
        state.dealCreated = true;
        co_return std::optional<ResponderDiscoveryState>(state);
    }
    QCoro::Task<ResponderInvoice> getInvoice(QString id, CancellationToken cancel) override {
        co_await readMaybe(cancel);
        co_return ResponderInvoice{id, u"quote"_s, 1, JSONValue::makeObject({{u"title"_s, u"Quote"_s}}),
                                   true};
    }
    QCoro::Task<ActionReceipt> captureDiscoveryRequest(JSONValue arguments,
                                                       CancellationToken cancel) override {
        return write(u"capture_discovery_request"_s, std::move(arguments), std::move(cancel));
    }
    QCoro::Task<ActionReceipt> createIssue(JSONValue arguments, CancellationToken cancel) override {
        return write(u"create_issue"_s, std::move(arguments), std::move(cancel));
    }
    QCoro::Task<ActionReceipt> createInvoiceDraft(JSONValue arguments, CancellationToken cancel) override {
        return write(u"create_invoice_draft"_s, std::move(arguments), std::move(cancel));
    }
    QCoro::Task<ActionReceipt> updateInvoiceDraft(JSONValue arguments, CancellationToken cancel) override {
        return write(u"update_invoice_draft"_s, std::move(arguments), std::move(cancel));
    }
    QCoro::Task<ActionReceipt> attachDiscoveryQuote(JSONValue arguments, CancellationToken cancel) override {
        return write(u"attach_discovery_quote"_s, std::move(arguments), std::move(cancel));
    }
    QCoro::Task<ActionReceipt> appendMemory(JSONValue arguments, CancellationToken cancel) override {
        return write(u"append_memory"_s, std::move(arguments), std::move(cancel));
    }

private:
    QCoro::Task<void> readMaybe(CancellationToken cancel) {
        const Fault fault = m_world.fault(false);
        if (fault == Fault::late) {
            const auto late = std::make_shared<Late>();
            m_world.late.append(late);
            co_await answerLate(late, cancel);
        } else if (fault != Fault::none) {
            throw World::errorOf(fault);
        }
    }

    QCoro::Task<ActionReceipt> write(QString tool, JSONValue arguments, CancellationToken cancel) {
        World& w = m_world;
        if (cancel.isCancelled())
            throw MCPClientError::cancelled();
        const QString requestId =
            arguments.value(u"requestId"_s).value_or(JSONValue()).stringValue().value_or(QString());
        w.checkCaller(m_caller, tool + u' ' + requestId);
        const bool first = std::none_of(w.writes.cbegin(), w.writes.cend(),
                                        [&](const WriteCall& call) { return call.requestId == requestId; });
        w.writes.append({tool, requestId, w.clock->current, w.playbook, first});
        if (first) {
            // A planner's note goes into the workspace as the business's word: its figures too.
            QList<InboxMessage> businessSaid;
            for (const InboxConversation& c : std::as_const(w.conversations))
                businessSaid += c.visibleMessages();
            const QString written =
                QString::fromUtf8(QJsonDocument(arguments.toQJsonValue().toObject()).toJson());
            for (const QString& figure : Quotes::all()) {
                if (written.contains(Quotes::note(figure)) && !w.grounded(figure, businessSaid))
                    w.violations.append(tool + u' ' + requestId + u" writes "_s + figure +
                                        u", which the business never gave"_s);
            }
        }
        const Fault fault = w.writeFault(tool);
        if (fault == Fault::serverError || fault == Fault::rateLimited)
            throw World::errorOf(fault);
        if (fault == Fault::lostAnswer)
            throw MCPClientError::transport(-1001);
        if (fault == Fault::refusal)
            throw MCPClientError::tool(
                MCPToolFailure{tool, u"The arguments were refused."_s, u"validation_failed"_s, std::nullopt});
        const bool repeated = w.appliedWrites.contains(requestId);
        w.appliedWrites.insert(requestId);
        co_await w.afterApplied(fault, cancel);
        if (repeated)
            throw MCPClientError::tool(
                MCPToolFailure{tool, u"Already applied."_s, u"request_id_reused"_s, std::nullopt});
        co_return ActionReceipt{tool, tool + u"-"_s + requestId, std::nullopt, std::nullopt, std::nullopt,
                                {}};
    }

    World& m_world;
    int m_caller;
};

// A local model: plans in one structured answer and drafts replies, now and then failing.
class SoakModel : public LanguageModelProvider {
public:
    explicit SoakModel(World& world)
        : m_world(world) {}

    LanguageModelProviderID id() const override { return LanguageModelProviderID::fake; }
    std::optional<QUrl> modelServerHost() const override { return QUrl(u"http://127.0.0.1:11434"_s); }
    QCoro::Task<std::optional<bool>> supportsTools() override { co_return false; }
    QCoro::Task<ModelAvailability> checkAvailability() override { co_return ModelAvailability::available(); }
    QCoro::Task<void> prewarm() override { co_return; }
    QCoro::Task<QString> respond(QString, QString, GenerationSettings, CancellationToken) override {
        throw ProviderError::generation(u"structured answers only"_s);
        co_return QString();
    }
    QCoro::Task<std::shared_ptr<ConversationHandle>>
    startConversation(QString, QList<AssistantToolDescriptor>, AssistantEventSink) override {
        throw ProviderError::generation(u"no conversations"_s);
        co_return std::shared_ptr<ConversationHandle>();
    }
    QCoro::Task<QString> generateJSON(StructuredOutputSchema schema, QString, QString, GenerationSettings,
                                      CancellationToken cancel) override {
        cancel.throwIfCancelled();
        World& w = m_world;
        // A stop lands while the model thinks: most often in the evaluation that follows the
        // settling of a reply found in the conversation.
        if (w.modelFaults && w.stopNow && w.chance(0.06)) {
            w.steps.append(u"stop during a model turn"_s);
            w.stopNow();
            cancel.throwIfCancelled();
            throw ProviderError::generation(u"stopped"_s);
        }
        if (w.modelFaults && w.chance(0.08))
            throw ProviderError::generation(u"the model server closed the connection"_s);
        QJsonObject answer;
        if (schema.name == u"ResponderPlanDraft"_s) {
            const int pick = w.draw(10);
            answer.insert(u"decision"_s, pick < 8 ? u"reply"_s : pick < 9 ? u"leave_for_owner"_s : u"spam"_s);
            answer.insert(u"reason"_s, u"An ordinary inquiry."_s);
            if (w.chance(0.6))
                answer.insert(u"followUp"_s,
                              w.chance(0.7) ? u"Call the buyer about the floor."_s : Quotes::note(figure()));
            if (w.chance(0.6))
                answer.insert(u"remember"_s, w.chance(0.7) ? u"Prefers oak."_s : Quotes::note(figure()));
            answer.insert(u"draftQuote"_s, w.chance(0.9));
        } else {
            const bool human = w.modelFaults && w.chance(0.08);
            const QString message = human ? QString() : reply();
            if (!human)
                w.drafts.insert(message);
            answer.insert(u"message"_s, message);
            answer.insert(u"needsHuman"_s, human);
            if (human)
                answer.insert(u"reason"_s, u"The buyer asks for a discount."_s);
        }
        co_return QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact));
    }

private:
    // A figure as a model quotes it: most often the instructions' own, now and then one they
    // gave before a change, or one it made up.
    QString figure() {
        World& w = m_world;
        const int pick = w.draw(10);
        const QStringList from = pick < 6   ? Quotes::given(w.priceVersion)
                                 : pick < 8 ? Quotes::given(1 - w.priceVersion)
                                            : Quotes::invented();
        return from[w.draw(int(from.size()))];
    }

    QString reply() {
        World& w = m_world;
        if (w.chance(0.4))
            return u"Thanks for asking, we will be in touch soon."_s;
        QStringList sentences{u"Thanks for asking."_s, Quotes::sentence(figure())};
        if (w.chance(0.4))
            sentences.append(Quotes::sentence(figure()));
        if (w.chance(0.3))
            sentences.append(u"We are open "_s + Quotes::hours(w.priceVersion) + u" on weekdays."_s);
        return sentences.join(u' ');
    }

    World& m_world;
};

// One responder as the app builds it, on the run's folder.
struct Incarnation {
    int number = 0;
    std::shared_ptr<AgentJournalStore> journal;
    std::shared_ptr<AgentConfigurationStore> configuration;
    std::shared_ptr<AgentResponder> responder;
};

class SoakRun {
public:
    explicit SoakRun(quint32 seed)
        : w(seed) {}

    World w;
    // The soak looks at what the agent does, not at the disk: in memory where the system has
    // it, its thousands of durable saves take a fifth of the time.
    AgentFolder folder{QFileInfo(u"/dev/shm"_s).isWritable()
                           ? u"/dev/shm/orvane-soak-XXXXXX"_s
                           : QDir::temp().filePath(u"orvane-soak-XXXXXX"_s)};
    std::shared_ptr<SoakModel> model = std::make_shared<SoakModel>(w);
    std::optional<Incarnation> current;

    void build() {
        Incarnation next;
        next.number = ++w.incarnation;
        w.alive.insert(next.number);
        next.journal = std::make_shared<AgentJournalStore>(folder.path);
        next.configuration = std::make_shared<AgentConfigurationStore>(
            folder.path, [journal = std::weak_ptr<AgentJournalStore>(next.journal)] {
                const auto held = journal.lock();
                return held && held->holdsRecords();
            });
        if (next.configuration->current().monitoredProfiles.isEmpty())
            next.configuration->setMonitoredProfiles({MonitoredProfile{form, u"Floors"_s, testNow()}});
        const AgentClock clock = InstantClock::agentClock(w.clock);
        AgentResponderDependencies deps;
        deps.transport = std::make_shared<SoakInbox>(w, next.number);
        deps.provider = [model = model]() -> QCoro::Task<std::shared_ptr<LanguageModelProvider>> {
            co_return model;
        };
        deps.journal = next.journal;
        deps.configuration = next.configuration;
        deps.playbook = [this]() -> QCoro::Task<ResponderPlaybook> {
            ResponderPlaybook copy = w.playbook;
            // A stop as the next evaluation reads the playbook, as after a reply was settled.
            if (w.modelFaults && w.stopNow && w.chance(0.02)) {
                w.steps.append(u"stop while the playbook is read"_s);
                w.stopNow();
            }
            co_return copy;
        };
        deps.clock = clock;
        deps.strategy = std::make_shared<RulesThenModelStrategy>(clock);
        deps.backoff = Backoff{2, 300};
        deps.sweepOnlyInterval = 60;
        deps.agentic = std::make_shared<AgenticWorkflow>(
            std::make_shared<SoakActions>(w, next.number), [] { return AgenticEnvironment{}; }, clock);
        next.responder = std::make_shared<AgentResponder>(std::move(deps));
        current = std::move(next);
        w.debugState = [this] {
            return current ? u" gen "_s + QString::number(current->responder->generation()) + u" loop "_s +
                                 QString::number(current->responder->hasLoop()) + u" state "_s +
                                 QString::number(int(current->responder->state().kind))
                           : QString();
        };
        w.stopNow = [this] {
            if (!current)
                return;
            current->responder->pause(AgentPauseReason::user);
            w.paused = true;
        };
    }

    void destroy() {
        if (!current)
            return;
        w.alive.remove(current->number);
        // As the app's store does when it goes: the run ends at its next wait.
        current->responder->cancelLoop();
        current.reset();
    }

    void spin(int turns) {
        for (int i = 0; i < turns; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            stopIfAsked();
            if (w.restartRequested && current) {
                // The process ended during a write: the journal as it was saved is all there is.
                w.restartRequested = false;
                w.steps.append(u"restart"_s);
                destroy();
                build();
                if (!w.paused)
                    current->responder->start();
            }
            // The stores write on workers of their own; each turn lets what it asked for reach
            // the disk, so that a seed replays the same steps and the run ends only once the
            // saves it waits on have ended.
            if (current) {
                for (agentfile::SaveQueue* saves :
                     {&current->journal->saveQueue(), &current->configuration->saveQueue()}) {
                    if (!saves->idle())
                        saves->flush();
                }
            }
        }
    }

    void releaseLate() {
        for (const auto& late : std::as_const(w.late))
            late->released = true;
        w.late.clear();
    }

    void changePlaybook() {
        // The person saves a held playbook again with the next change they make: an unreadable
        // file is a spell, not the rest of the run.
        if (w.playbook.heldForPerson) {
            w.playbook = w.savedPlaybook;
            w.steps.append(u"playbook: saved again"_s);
            return;
        }
        auto& autonomy = w.playbook.autonomy;
        QString change;
        switch (w.draw(10)) {
        case 9:
            if (!w.pricesChange) {
                change = u"prices kept"_s;
                break;
            }
            // New prices: what the model drafted from the old instructions no longer holds.
            w.priceVersion = 1 - w.priceVersion;
            w.priceVersions.insert(w.priceVersion);
            w.playbook.instructions = Quotes::instructions(w.priceVersion);
            if (w.playbook.heldForPerson)
                w.savedPlaybook.instructions = w.playbook.instructions;
            change = u"prices of version "_s + QString::number(w.priceVersion);
            break;
        case 7:
            // An unreadable playbook: every inquiry is left for the person until it is saved.
            if (w.playbook.heldForPerson) {
                w.playbook = w.savedPlaybook;
                change = u"saved again"_s;
            } else {
                w.savedPlaybook = w.playbook;
                w.playbook = ResponderPlaybook::heldInPlaceOf(w.playbook);
                change = u"held"_s;
            }
            break;
        case 8:
            // The model's usual reply promises to be "in touch".
            if (w.playbook.forbiddenPromises.isEmpty())
                w.playbook.forbiddenPromises = {u"in touch"_s};
            else
                w.playbook.forbiddenPromises.clear();
            change = u"forbidden promises "_s + w.playbook.forbiddenPromises.join(u", "_s);
            break;
        // A switch is mostly on, as people leave them: a run then walks the writes it allows.
        case 0:
            autonomy.captureLeads = w.chance(0.7);
            change = u"captureLeads "_s + (autonomy.captureLeads ? u"on"_s : u"off"_s);
            break;
        case 1:
            autonomy.followUps = w.chance(0.7);
            change = u"followUps "_s + (autonomy.followUps ? u"on"_s : u"off"_s);
            break;
        case 2:
            if (w.chance(0.5)) {
                autonomy.memory = w.chance(0.7);
                change = u"memory "_s + (autonomy.memory ? u"on"_s : u"off"_s);
            } else {
                autonomy.quoteDrafts = w.chance(0.7);
                change = u"quoteDrafts "_s + (autonomy.quoteDrafts ? u"on"_s : u"off"_s);
            }
            break;
        case 3:
            autonomy.maxFollowUpsPerConversation = w.draw(3);
            change =
                u"maxFollowUpsPerConversation "_s + QString::number(autonomy.maxFollowUpsPerConversation);
            break;
        case 4:
            autonomy.maxWritesPerHour = 1 + w.draw(30);
            change = u"maxWritesPerHour "_s + QString::number(autonomy.maxWritesPerHour);
            break;
        case 5:
            autonomy.maxWritesPerDay = 2 + w.draw(100);
            change = u"maxWritesPerDay "_s + QString::number(autonomy.maxWritesPerDay);
            break;
        default:
            w.playbook.guardrails.maxRepliesPerConversationPerHour = 1 + w.draw(3);
            change = u"maxRepliesPerConversationPerHour "_s +
                     QString::number(w.playbook.guardrails.maxRepliesPerConversationPerHour);
            break;
        }
        w.steps.append(u"playbook: "_s + change);
    }

    // A stop or a restart right after what the buyer or the person just did.
    void stopIfAsked() {
        const auto after = std::exchange(w.stopAfter, std::nullopt);
        if (!after || !current)
            return;
        if (w.chance(0.5)) {
            w.steps.append(u"stop after: "_s + *after);
            ++w.generated[u"stop after: "_s + *after];
            current->responder->pause(AgentPauseReason::user);
            w.paused = true;
        } else {
            w.steps.append(u"restart after: "_s + *after);
            ++w.generated[u"restart after: "_s + *after];
            w.restartRequested = true;
        }
    }

    void step() {
        const int pick = w.draw(100);
        if (pick < 12) {
            w.newInquiry();
        } else if (pick < 20) {
            w.buyerWritesAgain();
        } else if (pick < 24) {
            w.personDecides();
        } else if (pick < 55) {
            const int turns = 1 + w.draw(30);
            w.steps.append(u"spin "_s + QString::number(turns));
            spin(turns);
        } else if (pick < 61) {
            const int minutes = 1 + w.draw(90);
            w.steps.append(u"advance "_s + QString::number(minutes) + u" min"_s);
            w.clock->current = w.clock->current.addSecs(minutes * 60);
        } else if (pick < 70) {
            w.steps.append(u"release late answers"_s);
            releaseLate();
        } else if (pick < 76) {
            const AgentPauseReason reasons[] = {AgentPauseReason::user, AgentPauseReason::offline,
                                                AgentPauseReason::signedOut, AgentPauseReason::systemSleep};
            const AgentPauseReason reason = reasons[w.draw(4)];
            w.steps.append(u"pause ("_s + QString::number(int(reason)) + u')');
            current->responder->pause(reason);
            w.paused = true;
        } else if (pick < 82) {
            w.steps.append(u"resume"_s);
            w.paused = false;
            current->responder->start();
        } else if (pick < 90) {
            changePlaybook();
        } else {
            w.steps.append(u"rebuild"_s);
            destroy();
            build();
            if (!w.paused)
                current->responder->start();
        }
    }

    void runUntilQuiet() {
        int quiet = 0;
        for (int turn = 0; turn < 4000 && quiet < 40; ++turn) {
            const qsizetype sends = w.sends.size();
            const qsizetype writes = w.writes.size();
            const int lists = w.listCalls;
            spin(1);
            const bool listening = current->responder->state().kind == AgentResponderState::Kind::listening;
            // A save still on the journal's worker is work under way too.
            const bool idle = sends == w.sends.size() && writes == w.writes.size() && lists == w.listCalls &&
                              current->journal->saveQueue().idle() &&
                              current->configuration->saveQueue().idle();
            quiet = listening && idle && w.events.isEmpty() ? quiet + 1 : 0;
        }
    }

    // Runs until quiet; a write that met a stop or a late answer on the way is let through and
    // the person resumes, until nothing is left under way.
    void settle() {
        runUntilQuiet();
        for (int round = 0; round < 8 && (w.paused || !w.late.isEmpty()); ++round) {
            w.steps.append(u"the person resumes"_s);
            releaseLate();
            if (w.paused) {
                w.paused = false;
                current->responder->start();
            }
            runUntilQuiet();
        }
    }

    // The conversations have their answers and drafts now: the buyer writes into them, also while
    // the agent's next answer is on its way, the person decides drafts, and the agent stops or
    // restarts after either, with no other fault.
    void later() {
        w.steps.append(u"later"_s);
        w.buyerInFlight = true;
        for (int i = 0; i < 40; ++i) {
            const int pick = w.draw(20);
            if (pick < 3) {
                w.newInquiry();
            } else if (pick < 9) {
                w.buyerWritesAgain();
            } else if (pick < 13) {
                w.personDecides();
            } else {
                // Past the hourly reply limits, so that the agent answers now.
                w.clock->current = w.clock->current.addSecs(61 * 60);
                const int turns = 10 + w.draw(40);
                w.steps.append(u"spin "_s + QString::number(turns));
                spin(turns);
            }
            stopIfAsked();
            // A stop here is soon followed by the person's resume: the agent answers meanwhile.
            if (w.paused && w.chance(0.5)) {
                w.steps.append(u"resume"_s);
                w.paused = false;
                current->responder->start();
            }
        }
        w.buyerInFlight = false;
        w.stopAfter.reset();
        spin(1);
        settle();
    }

    // No more random faults: the person resumes, time moves on past every write and reply limit, and
    // the agent runs until it has looked at everything.
    void finish() {
        w.steps.append(u"finish"_s);
        w.stopAfter.reset();
        w.buyerInFlight = false;
        w.faultRate = 0;
        w.modelFaults = false;
        releaseLate();
        spin(5);
        destroy();
        // A day on: every write limit has room again, and a write still waiting for it is
        // carried out or, past its age limit, closed with a notice.
        w.clock->current = w.clock->current.addSecs(25 * 3600);
        build();
        w.paused = false;
        current->responder->start();
        settle();
        later();
        // A reply settled just now counts within the hour, so a message that waited for it is
        // answered by the first sweep after.
        w.clock->current = w.clock->current.addSecs(2 * 3600);
        w.paused = false; // a restart runs whatever the last word was
        current->responder->restart();
        settle();
        // A write that met a fault just now waits for room the finish itself may have used:
        // another day gives it room, or closes it at its age limit.
        w.clock->current = w.clock->current.addSecs(25 * 3600);
        w.paused = false; // a restart runs whatever the last word was
        current->responder->restart();
        settle();
        w.steps.append(u"finished in state "_s + QString::number(int(current->responder->state().kind)));
        for (const QString& id : std::as_const(w.order)) {
            if (w.conversations[id].hasPendingBusinessDraft())
                ++w.generated[u"person leaves a draft ("_s + w.shape(id) + u')'];
        }
        destroy();
        spin(5);
    }

    // ---- what must hold after the run ----

    static QString describe(const InboxConversation& c, const std::optional<ConversationRecord>& record) {
        QStringList parts{u"sequence "_s + QString::number(c.sequence)};
        if (!record)
            return parts.join(u", "_s) + u", no record"_s;
        for (const InboxMessage& m : c.messages)
            parts.append((m.senderRole == InboxMessage::SenderRole::buyer ? u"buyer "_s : u"business "_s) +
                         QString::number(m.sequence.value_or(-1)));
        parts.append(u"state "_s + QString::number(int(record->state)));
        if (record->note)
            parts.append(u"note "_s + *record->note);
        parts.append(u"last seen "_s + QString::number(record->lastSeenSequence));
        for (const ReplyAttempt& attempt : record->attempts)
            parts.append(u"attempt "_s + attempt.id.left(8) + u" outcome "_s +
                         QString::number(int(attempt.outcome)) + u" expected "_s +
                         QString::number(attempt.expectedSequence.value_or(-1)));
        return parts.join(u", "_s);
    }

    void check() {
        const AgentJournalStore journal(folder.path);
        QMap<QString, QString> conversationOfRequest;
        for (const ConversationRecord& record : journal.file().records) {
            if (!record.agentic)
                continue;
            for (const ActionAttempt& attempt : record.agentic->actions)
                conversationOfRequest.insert(attempt.requestId, record.conversationId);
        }

        for (const QString& id : std::as_const(w.order)) {
            const InboxConversation& c = w.conversations[id];
            // At most one answer to each buyer message.
            int answers = 0;
            QList<InboxMessage> sorted = c.messages;
            std::stable_sort(sorted.begin(), sorted.end(), [](const InboxMessage& a, const InboxMessage& b) {
                return a.sequence.value_or(0) < b.sequence.value_or(0);
            });
            for (const InboxMessage& m : sorted) {
                if (m.senderRole == InboxMessage::SenderRole::buyer)
                    answers = 0;
                else if (++answers > 1)
                    w.violations.append(id + u" answered twice"_s);
            }
            const auto record = journal.conversationRecord(id);
            // A figure held back although every version of the instructions in force gave it.
            static const QRegularExpression heldFigure(
                u"(?:quotes|gives) (.+), which the business instructions do not contain"_s);
            const QRegularExpressionMatch match =
                heldFigure.match(record && record->note ? *record->note : QString());
            if (match.hasMatch()) {
                // The mention may carry the sentence's own stop.
                QString figure = match.captured(1);
                while (figure.endsWith(u'.'))
                    figure.chop(1);
                bool alwaysGiven = false;
                for (const QString& given :
                     Quotes::given(0) + Quotes::given(1) + QStringList{Quotes::hours(0), Quotes::hours(1)}) {
                    alwaysGiven =
                        alwaysGiven ||
                        (given.contains(figure) &&
                         std::all_of(w.priceVersions.begin(), w.priceVersions.end(), [&](int version) {
                             return Quotes::instructions(version).contains(given);
                         }));
                }
                if (alwaysGiven)
                    w.violations.append(id + u" held back "_s + figure + u", which the instructions gave"_s);
            }
            // None lost: the buyer's newest message is answered by a message of the agent's, sent
            // or waiting for the person's approval, or left for the person with a reason.
            qint64 newest = 0;
            for (const InboxMessage& m : c.messages) {
                if (m.senderRole == InboxMessage::SenderRole::buyer)
                    newest = std::max(newest, m.sequence.value_or(0));
            }
            const bool answered =
                std::any_of(c.messages.cbegin(), c.messages.cend(), [&](const InboxMessage& m) {
                    return m.senderRole == InboxMessage::SenderRole::business &&
                           m.state != InboxMessage::State::rejected &&
                           w.answersUpTo.value(m.id, -1) >= newest;
                });
            const bool noted =
                record && record->note && !record->note->isEmpty() && record->lastSeenSequence >= newest;
            const bool left =
                noted &&
                (record->state == ReplyState::needsHuman || record->state == ReplyState::failed ||
                 record->state == ReplyState::skipped ||
                 (record->state == ReplyState::draftAwaitingApproval && c.hasPendingBusinessDraft()));
            if (!answered && !left)
                w.violations.append(id + u" lost: unanswered and not left for the person ("_s +
                                    describe(c, record) + u')');
        }

        // Every planned action carried out once or closed with a notice: none left open, none
        // taken as done that the service never applied.
        for (const ConversationRecord& record : journal.file().records) {
            if (!record.agentic)
                continue;
            for (const ActionAttempt& attempt : record.agentic->actions) {
                const QString name =
                    record.conversationId + u' ' + ResponderActionExecutor::kindLabel(attempt.kind);
                if (attempt.isOpen())
                    w.violations.append(
                        name + u" left "_s +
                        (attempt.state == ActionAttempt::State::pending ? u"pending"_s : u"planned"_s) +
                        u" ("_s + attempt.note.value_or(QString()) + u')');
                else if (attempt.state == ActionAttempt::State::done &&
                         !w.appliedWrites.contains(attempt.requestId))
                    w.violations.append(name + u" taken as done but never applied"_s);
                else if (attempt.state != ActionAttempt::State::done &&
                         attempt.note.value_or(QString()).trimmed().isEmpty())
                    w.violations.append(name + u" closed without a notice"_s);
            }
        }

        // Within the playbook in force when each write came in.
        QMap<QString, QSet<QString>> followUps; // by conversation
        for (qsizetype i = 0; i < w.writes.size(); ++i) {
            const WriteCall& call = w.writes[i];
            const auto& autonomy = call.playbook.autonomy;
            const bool on = call.tool == u"capture_discovery_request"_s ? autonomy.captureLeads
                            : call.tool == u"create_issue"_s            ? autonomy.followUps
                            : call.tool == u"append_memory"_s           ? autonomy.memory
                                                                        : autonomy.quoteDrafts;
            if (!on)
                w.violations.append(call.tool + u' ' + call.requestId + u" written while switched off"_s);
            if (!call.first || call.tool == u"capture_discovery_request"_s)
                continue;
            const QString conversation = conversationOfRequest.value(call.requestId);
            if (call.tool == u"create_issue"_s) {
                followUps[conversation].insert(call.requestId);
                if (followUps[conversation].size() > autonomy.maxFollowUpsPerConversation)
                    w.violations.append(u"follow-up "_s + call.requestId + u" beyond "_s +
                                        QString::number(autonomy.maxFollowUpsPerConversation) +
                                        u" per conversation in "_s + conversation);
            }
            // Every attempt started within the hour (or day) before counts towards the limit.
            QSet<QString> hour, day;
            for (qsizetype j = 0; j < i; ++j) {
                const WriteCall& earlier = w.writes[j];
                if (!earlier.first)
                    continue;
                const qint64 age = earlier.at.secsTo(call.at);
                if (age < 3600)
                    hour.insert(earlier.requestId);
                if (age < 86400)
                    day.insert(earlier.requestId);
            }
            if (hour.size() + 1 > autonomy.maxWritesPerHour || day.size() + 1 > autonomy.maxWritesPerDay)
                w.violations.append(call.tool + u' ' + call.requestId + u" beyond the write limits ("_s +
                                    QString::number(hour.size()) + u" in the hour, "_s +
                                    QString::number(day.size()) + u" in the day)"_s);
        }

        // No more replies in a conversation within an hour than the playbook allows.
        for (qsizetype i = 0; i < w.sends.size(); ++i) {
            const SentMessage& sent = w.sends[i];
            if (!sent.applied)
                continue;
            qint64 within = 0;
            for (qsizetype j = 0; j < i; ++j) {
                const SentMessage& earlier = w.sends[j];
                if (earlier.applied && earlier.conversationId == sent.conversationId &&
                    earlier.at.secsTo(sent.at) < 3600)
                    ++within;
            }
            if (sent.held)
                w.violations.append(u"reply "_s + sent.clientMessageId +
                                    u" sent while the playbook was held"_s);
            if (sent.forbidden)
                w.violations.append(u"reply "_s + sent.clientMessageId + u" promises \u201C"_s +
                                    *sent.forbidden + u"\u201D, which the playbook forbade"_s);
            if (sent.ungrounded)
                w.violations.append(u"reply "_s + sent.clientMessageId + u" quotes "_s + *sent.ungrounded +
                                    u", which the business never gave"_s);
            if (!sent.asWritten)
                w.violations.append(u"reply "_s + sent.clientMessageId +
                                    u" is not the text the model wrote"_s);
            if (within + 1 > sent.hourlyLimit)
                w.violations.append(u"reply "_s + sent.clientMessageId + u" in "_s + sent.conversationId +
                                    u" beyond "_s + QString::number(sent.hourlyLimit) + u" an hour"_s);
        }
    }

    QString states() const {
        const AgentJournalStore journal(folder.path);
        QStringList lines;
        for (const QString& id : w.order) {
            const auto record = journal.conversationRecord(id);
            lines.append(id + u": "_s + describe(w.conversations[id], record));
            for (const AgentActivityEntry& entry : journal.file().activity) {
                if (entry.conversationId == id)
                    lines.append(u"    activity "_s + QString::number(int(entry.kind)) + u' ' +
                                 entry.summary);
            }
            if (record && record->agentic) {
                for (const ActionAttempt& attempt : record->agentic->actions)
                    lines.append(u"    "_s + ResponderActionExecutor::kindLabel(attempt.kind) + u' ' +
                                 QString::number(int(attempt.state)) + u' ' +
                                 attempt.note.value_or(QString()));
                for (const ResponderActionPlan& plan : record->agentic->plans)
                    lines.append(u"    plan "_s + plan.actionKeys.join(u", "_s) + u" note "_s +
                                 plan.note.value_or(QString()));
            }
        }
        return lines.join(u'\n');
    }

    QString report() const {
        return u"seed "_s + QString::number(w.seed) + u"\nviolations:\n  "_s + w.violations.join(u"\n  "_s) +
               u"\nsteps:\n  "_s + w.steps.join(u"\n  "_s) + u'\n';
    }
};

std::optional<qint64> environmentNumber(const char* name) {
    bool ok = false;
    const qint64 value = qEnvironmentVariable(name).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

TEST(ResponderSoak,
     UnderRandomFaultsEachInquiryIsAnsweredAtMostOnceNoneIsLostAndNothingGoesOutBeyondThePlaybook) {
    constexpr quint32 firstSeed = 1;
#if defined(__SANITIZE_ADDRESS__)
    // Under the sanitizers a step costs several times as much: fewer seeds keep the run within
    // its time, and the normal run draws all of them.
    constexpr int defaultRuns = 6;
#else
    constexpr int defaultRuns = 12;
#endif
    constexpr int stepsPerRun = 120;
    // ORVANE_SOAK_RUNS=500 or more checks that every moment and decision was generated.
    constexpr int coverageSeeds = 500;
    const std::optional<qint64> replay = environmentNumber("ORVANE_SOAK_SEED");
    const qint64 runs = environmentNumber("ORVANE_SOAK_RUNS").value_or(defaultRuns);
    const std::optional<qint64> seconds = environmentNumber("ORVANE_SOAK_SECONDS");
    QElapsedTimer elapsed;
    elapsed.start();
    int done = 0;
    const quint32 from =
        replay ? quint32(*replay) : quint32(environmentNumber("ORVANE_SOAK_FIRST").value_or(firstSeed));
    int failed = 0;
    QSet<QString> covered;
    QMap<QString, qint64> writes;    // by attempt kind, over every run
    QMap<QString, qint64> generated; // moments and decisions, over every run
    for (quint32 seed = from;; ++seed) {
        {
            SoakRun run(seed);
            // Half the runs keep their prices, so that a figure the business gave is never
            // held back.
            run.w.pricesChange = run.w.chance(0.5);
            run.w.steps.append(run.w.pricesChange ? u"prices may change"_s : u"prices fixed"_s);
            run.build();
            run.current->responder->start();
            for (int i = 0; i < stepsPerRun; ++i) {
                run.step();
                run.stopIfAsked();
            }
            run.finish();
            run.check();
            covered.unite(run.w.covered);
            for (auto it = run.w.writesOfKind.cbegin(); it != run.w.writesOfKind.cend(); ++it)
                writes[it.key()] += it.value();
            for (auto it = run.w.generated.cbegin(); it != run.w.generated.cend(); ++it)
                generated[it.key()] += it.value();
            EXPECT_TRUE(run.w.violations.isEmpty()) << run.report().toStdString();
            if (qEnvironmentVariableIsSet("ORVANE_SOAK_VERBOSE"))
                std::printf("%s\n", qPrintable(run.report() + run.states()));
            if (!run.w.violations.isEmpty()) {
                ++failed;
                std::printf("[ soak ] seed %u failed\n", seed);
            }
        }
        ++done;
        if (replay)
            break;
        if (seconds ? elapsed.elapsed() >= *seconds * 1000 : done >= runs)
            break;
    }
    std::printf("[ soak ] %d runs from seed %u, %d failed, in %lld ms\n", done, from, failed,
                static_cast<long long>(elapsed.elapsed()));
    QStringList counts;
    for (auto it = writes.cbegin(); it != writes.cend(); ++it)
        counts.append(it.key() + u' ' + QString::number(it.value()));
    std::printf("[ soak ] writes by kind: %s\n", qPrintable(counts.join(u", "_s)));
    std::printf("[ soak ] generated:\n");
    for (auto it = generated.cbegin(); it != generated.cend(); ++it)
        std::printf("[ soak ]   %6lld  %s\n", static_cast<long long>(it.value()), qPrintable(it.key()));
    // Every moment a buyer can write and every decision a person can take, with the agent's
    // messages listed with their id and without, each followed by a stop and by a restart: a
    // run of this many seeds that misses one fails.
    if (!replay && done >= coverageSeeds) {
        const QStringList moments{u"buyer writes before any answer"_s,
                                  u"buyer writes twice or more in a row"_s,
                                  u"buyer writes while the answer is in flight"_s,
                                  u"buyer writes after the service took the answer"_s,
                                  u"buyer writes while a draft waits"_s,
                                  u"buyer writes after the answer"_s,
                                  u"person approves a draft"_s,
                                  u"person approves a draft, published last"_s,
                                  u"person rejects a draft"_s};
        QStringList wanted;
        for (const QString& moment : moments) {
            for (const QString& shape : {u"id shown"_s, u"id hidden"_s})
                wanted.append(moment + u" ("_s + shape + u')');
            wanted.append(u"stop after: "_s + moment);
            wanted.append(u"restart after: "_s + moment);
        }
        for (const QString& shape : {u"id shown"_s, u"id hidden"_s})
            wanted.append(u"person leaves a draft ("_s + shape + u')');
        for (const QString& event : std::as_const(wanted))
            EXPECT_TRUE(generated.value(event) > 0) << "never generated: " << event.toStdString();
    }
    // Fewer seeds (a replay, the sanitizers' share) need not walk every pair.
    if (replay || done < 12)
        return;
    // Every attempt kind the journal knows met every fault a write may meet: a kind added to the
    // code and not generated here fails this.
    QStringList kinds;
    for (const QLatin1StringView name : WireCases<ReplyAttempt::Kind>::values)
        kinds.append(QString(name));
    for (const ActionAttempt::Kind kind : ActionAttempt::allKinds())
        kinds.append(QString(WireCases<ActionAttempt::Kind>::values[size_t(kind)]));
    for (const QString& kind : std::as_const(kinds)) {
        for (const Fault fault : writeFaults)
            EXPECT_TRUE(covered.contains(kind + u'|' + faultName(fault)))
                << kind.toStdString() << " never met " << faultName(fault).toStdString();
    }
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
