#include "agent/responder/ConversationHandler.h"

#include "agent/actions/AgenticWorkflow.h"
#include "agent/core/AgentLog.h"
#include "agent/flooring/FlooringResultValidator.h"
#include "agent/inbox/AgentInboxTransport.h"
#include "agent/mcp/MCPClientError.h"
#include "agent/reply/ReplyGate.h"
#include "agent/reply/ReplyStrategy.h"
#include "agent/responder/OwnAnswers.h"
#include "agent/store/AgentJournalStore.h"
#include "ai/providers/LanguageModelProvider.h"

#include <QUuid>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString rejectedNote = u"A person rejected the drafted reply in Orvane."_s;
const QString heldNote =
    u"The playbook could not be read, so the agent answers nothing until you save it again."_s;

QString newId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
}

// Errors the run loop must see: the run fails with them.
bool endsRun(const MCPClientError& error) {
    const auto kind = error.kind();
    return kind == MCPClientError::Kind::unauthorized || kind == MCPClientError::Kind::reconsentRequired ||
           kind == MCPClientError::Kind::cancelled;
}

void putAttempt(ConversationRecord& record, const ReplyAttempt& attempt) {
    for (ReplyAttempt& stored : record.attempts) {
        if (stored.id == attempt.id) {
            stored = attempt;
            return;
        }
    }
    record.attempts.append(attempt);
}

// How far into the conversation an attempt answered: the sequence it was planned on, recorded
// with it. Its own message, when the service shows it, counts as answered too unless a buyer's
// message came between. An attempt saved without its sequence (by an earlier version) and not
// shown answers no further than `fallback`: a message it may not have answered is looked at
// again rather than taken as seen.
qint64 answeredUpTo(const InboxConversation& conversation, const ConversationRecord& record,
                    const ReplyAttempt& attempt, qint64 fallback) {
    qint64 before = 0;
    const std::optional<InboxMessage> own = OwnAnswers::messageOf(conversation, record, attempt);
    for (const InboxMessage& message : conversation.messages) {
        if (own && message.id == own->id && message.sequence == own->sequence)
            break;
        before = std::max(before, message.sequence.value_or(0));
    }
    qint64 planned = attempt.expectedSequence.value_or(own ? before : fallback);
    // A flooring answer answers the request, not what the buyer wrote after it.
    if (attempt.kind == ReplyAttempt::Kind::discoveryReply) {
        for (const InboxMessage& message : conversation.visibleMessages()) {
            if (message.senderRole == InboxMessage::SenderRole::buyer) {
                planned = std::min(planned, message.sequence.value_or(planned));
                break;
            }
        }
    }
    if (!own || !own->sequence)
        return planned;
    const bool buyerBetween =
        std::any_of(conversation.messages.cbegin(), conversation.messages.cend(), [&](const InboxMessage& m) {
            const qint64 at = m.sequence.value_or(0);
            return m.senderRole == InboxMessage::SenderRole::buyer && at > planned && at < *own->sequence;
        });
    return buyerBetween ? planned : std::max(planned, *own->sequence);
}

// The newest buyer message the customer can see beyond `seen`, if any.
std::optional<InboxMessage> buyerMessageAfter(const InboxConversation& conversation, qint64 seen) {
    std::optional<InboxMessage> newest;
    for (const InboxMessage& message : conversation.visibleMessages()) {
        if (message.senderRole == InboxMessage::SenderRole::buyer && message.sequence.value_or(0) > seen)
            newest = message;
    }
    return newest;
}

bool stillSendable(const ReplyAttempt& attempt, const InboxConversation& conversation, const QDateTime& now) {
    if (attempt.kind == ReplyAttempt::Kind::inquiryMessage)
        return attempt.expectedSequence && *attempt.expectedSequence == conversation.sequence;
    const auto& inquiry = conversation.flooringInquiry();
    return attempt.storedBody.structuredResponse && inquiry &&
           FlooringResultValidator::isValid(*attempt.storedBody.structuredResponse, *inquiry, now);
}

const QString answeredNote =
    u"The customer wrote again after this computer answered the flooring request; a person should reply."_s;
const QString repliedNote =
    u"The customer wrote again before this computer's reply reached them; a person should reply."_s;
const QString beyondRequestNote =
    u"The customer wrote more than the flooring request, and this computer's answer covers only the "
    u"request; a person should reply."_s;

// A flooring answer of this computer's went out or waits for approval, and no person rejected
// it: the service takes no second answer to the same request.
bool answeredHere(const ConversationRecord& record, const InboxConversation& conversation) {
    return std::any_of(record.attempts.cbegin(), record.attempts.cend(), [&](const ReplyAttempt& attempt) {
        if (attempt.kind != ReplyAttempt::Kind::discoveryReply)
            return false;
        if (attempt.outcome != ReplyAttempt::Outcome::replied &&
            attempt.outcome != ReplyAttempt::Outcome::draftAwaitingApproval)
            return false;
        const auto shown = OwnAnswers::messageOf(conversation, record, attempt);
        return !shown || shown->state != InboxMessage::State::rejected;
    });
}

const QString alreadyAnsweredNote =
    u"The service already holds an answer to this flooring request; a person should reply."_s;
const QString rejectedAgainNote =
    u"A person rejected this computer's last answer in this conversation, and the customer wrote again; a "
    u"person should reply."_s;
const QString waitingNote =
    u"The customer wrote again while this computer's reply waits for your approval; it does not answer "
    u"that. Once you approve or reject it, the agent looks at the new message."_s;

// A person rejected an answer of this computer's here: that is their decision on the
// conversation, and no answer of the agent's is proposed in it again.
bool rejectedHere(const ConversationRecord& record) {
    return std::any_of(record.attempts.cbegin(), record.attempts.cend(), [](const ReplyAttempt& attempt) {
        return attempt.outcome == ReplyAttempt::Outcome::rejected;
    });
}

// The last attempt waits for a person's approval, and its message is still a draft.
const ReplyAttempt* waitingDraft(const InboxConversation& conversation, const ConversationRecord& record) {
    if (record.attempts.isEmpty() ||
        record.attempts.last().outcome != ReplyAttempt::Outcome::draftAwaitingApproval)
        return nullptr;
    const auto shown = OwnAnswers::messageOf(conversation, record, record.attempts.last());
    return shown && shown->state == InboxMessage::State::draft ? &record.attempts.last() : nullptr;
}

// The last visible message is an answer of this computer's that went out after the buyer wrote
// beyond what was seen: the attempt whose message it is.
const ReplyAttempt* overtakenAnswer(const InboxConversation& conversation, const ConversationRecord& record) {
    const auto latest = conversation.lastVisibleMessage();
    if (!latest || latest->senderRole != InboxMessage::SenderRole::business ||
        !buyerMessageAfter(conversation, record.lastSeenSequence))
        return nullptr;
    return OwnAnswers::attemptOf(conversation, record, *latest);
}

// The service refused a flooring answer of this computer's as one too many: the request has its
// answer (this computer's own, whose receipt was lost, or a person's).
bool refusedAsAnswered(const ConversationRecord& record) {
    return std::any_of(record.attempts.cbegin(), record.attempts.cend(), [](const ReplyAttempt& attempt) {
        return attempt.kind == ReplyAttempt::Kind::discoveryReply &&
               attempt.outcome == ReplyAttempt::Outcome::conflict;
    });
}

std::optional<ReplyAttempt::Outcome> refusalOutcome(const MCPClientError& error) {
    const auto failure = error.toolFailure();
    if (!failure || !failure->code)
        return std::nullopt;
    if (*failure->code == "INBOX_STALE_SEQUENCE"_L1)
        return ReplyAttempt::Outcome::stale;
    if (*failure->code == "DISCOVERY_RESPONSE_CONFLICT"_L1 || *failure->code == "DISCOVERY_DRAFT_MISMATCH"_L1)
        return ReplyAttempt::Outcome::conflict;
    return std::nullopt;
}

} // namespace

ConversationHandler::ConversationHandler(AgentResponderDependencies deps, QSet<QString> monitored,
                                         QSet<QString> tools, CancellationToken cancel)
    : m_deps(std::move(deps))
    , m_monitored(std::move(monitored))
    , m_tools(std::move(tools))
    , m_cancel(std::move(cancel)) {}

QCoro::Task<ConversationHandler::Result> ConversationHandler::handle(QString conversationId) {
    std::optional<InboxConversation> read;
    std::optional<MCPClientError> readError;
    try {
        InboxConversation conversation =
            co_await m_deps.transport->readConversation(conversationId, m_cancel);
        m_cancel.throwIfCancelled();
        read = std::move(conversation);
    } catch (const MCPClientError& error) {
        if (endsRun(error))
            throw;
        readError = error;
    }
    if (!read) {
        // One conversation that cannot be read is no failed reply: counting it would stop the
        // agent for every customer. It is skipped; a passing fault is tried again later.
        if (!readError->isTransient()) {
            qCWarning(AgentLog::responder(), "Conversation %s not readable, skipped: %s",
                      qUtf8Printable(conversationId), qUtf8Printable(readError->message()));
            co_return Result{HandleOutcome::skipped(ConversationGuards::SkipReason::notAvailable),
                             std::nullopt};
        }
        co_return Result{HandleOutcome::failed(readError->message(), true), std::nullopt};
    }

    const InboxConversation& conversation = *read;
    const QDateTime now = m_deps.clock.now();
    ConversationRecord record = m_deps.journal->conversationRecord(conversation.id)
                                    .value_or(ConversationRecord::make(conversation, now));
    record.requestId = conversation.requestId;
    record.profileName = conversation.profileName;

    HandleOutcome outcome = co_await resolvePendingAttempt(conversation, record, now);
    if (m_deps.agentic) {
        const ResponderPlaybook playbook = co_await m_deps.playbook();
        m_cancel.throwIfCancelled();
        co_await m_deps.agentic->settle(conversation, outcome, record, playbook, *this);
        m_cancel.throwIfCancelled();
    }
    co_return Result{std::move(outcome), std::move(record)};
}

QCoro::Task<HandleOutcome> ConversationHandler::resolvePendingAttempt(const InboxConversation& conversation,
                                                                      ConversationRecord& record,
                                                                      QDateTime now) {
    if (const ReplyAttempt* found = record.pendingAttempt()) {
        ReplyAttempt attempt = *found;
        if (const auto message = OwnAnswers::messageOf(conversation, record, attempt)) {
            HandleOutcome settled = co_await settleAndFollow(
                attempt, ReplyAttempt::outcomeFor(message->state), conversation, record, false);
            co_return settled;
        }
        bool resend = conversation.isOpen() && m_monitored.contains(conversation.profileId) &&
                      stillSendable(attempt, conversation, now);
        if (resend) {
            // Sent now it is a new send: the playbook as it stands decides, as for a fresh reply.
            // One it refuses is closed, and the conversation is looked at afresh below.
            const ResponderPlaybook playbook = co_await m_deps.playbook();
            m_cancel.throwIfCancelled();
            ConversationRecord without = record;
            without.attempts.removeIf([&](const ReplyAttempt& a) { return a.id == attempt.id; });
            resend = checkBeforeSend(attempt, conversation, without, playbook, m_deps.clock.now()).sends();
        }
        if (resend) {
            HandleOutcome delivered = co_await deliver(attempt, conversation, record, true);
            co_return delivered;
        }
        attempt.outcome = ReplyAttempt::Outcome::stale;
        attempt.finishedAt = now;
        putAttempt(record, attempt);
    } else if (!record.attempts.isEmpty() &&
               record.attempts.last().outcome == ReplyAttempt::Outcome::draftAwaitingApproval) {
        // The last answer waited for a person. While it waited every run took the conversation
        // as seen; approved, published or dropped now, it is settled like any other attempt, and
        // what the buyer wrote after what it answered is looked at.
        const ReplyAttempt waited = record.attempts.last();
        const auto message = OwnAnswers::messageOf(conversation, record, waited);
        if (message && message->state != InboxMessage::State::draft) {
            HandleOutcome settled = co_await settleAndFollow(waited, ReplyAttempt::outcomeFor(message->state),
                                                             conversation, record, true);
            co_return settled;
        }
        // Still a draft, and still the agent's text: its service id is kept, so that the draft
        // stays known once a person edits it before deciding. The run's save below writes it.
        if (message && !waited.serviceMessageId) {
            ReplyAttempt known = waited;
            known.serviceMessageId = message->id;
            putAttempt(record, known);
        }
    }
    HandleOutcome evaluated = co_await evaluate(conversation, record, true);
    co_return evaluated;
}

QCoro::Task<HandleOutcome> ConversationHandler::settleAndFollow(ReplyAttempt attempt,
                                                                ReplyAttempt::Outcome outcome,
                                                                InboxConversation conversation,
                                                                ConversationRecord& record,
                                                                bool waitedAsDraft) {
    // What a waiting draft's runs took as seen was the draft's, not the buyer's answer.
    if (waitedAsDraft)
        record.lastSeenSequence = answeredUpTo(conversation, record, attempt, record.lastSeenSequence);
    HandleOutcome settled = settle(attempt, outcome, conversation, record);
    const auto newer = buyerMessageAfter(conversation, record.lastSeenSequence);
    if (!newer)
        co_return settled;
    // A draft still waiting answers nothing the buyer wrote after what it answered: the person
    // is told, and the message is looked at once the draft is decided.
    if (outcome == ReplyAttempt::Outcome::draftAwaitingApproval) {
        noteWhileDraftWaits(conversation, record);
        co_return settled;
    }
    const auto latest = conversation.lastVisibleMessage();
    if (latest && latest->senderRole == InboxMessage::SenderRole::buyer) {
        // Answered now, or left for the person, as any message is; a stop during this leaves
        // it unseen for the next run.
        HandleOutcome evaluated = co_await evaluate(std::move(conversation), record, true);
        co_return evaluated;
    }
    // The buyer wrote while this answer was on its way, and it went out after: it does not
    // answer what they wrote last. A person's own message since is theirs to have answered.
    const ReplyAttempt* shown = latest ? OwnAnswers::attemptOf(conversation, record, *latest) : nullptr;
    if (!shown || shown->id != attempt.id || outcome != ReplyAttempt::Outcome::replied)
        co_return settled;
    co_return leaveForOwner(overtakenNote(attempt, conversation, record.lastSeenSequence), conversation,
                            record, m_deps.clock.now());
}

void ConversationHandler::noteWhileDraftWaits(const InboxConversation& conversation,
                                              ConversationRecord& record) {
    const QDateTime now = m_deps.clock.now();
    QString note = waitingNote;
    if (!record.attempts.isEmpty() &&
        overtakenNote(record.attempts.last(), conversation, record.lastSeenSequence) == beyondRequestNote)
        note = beyondRequestNote;
    record.lastSeenSequence = std::max(record.lastSeenSequence, conversation.sequence);
    record.note = note;
    record.updatedAt = now;
    keep(record);
    addActivity(AgentActivityEntry::Kind::needsHuman, note, conversation);
}

QString ConversationHandler::overtakenNote(const ReplyAttempt& attempt, const InboxConversation& conversation,
                                           qint64 seen) {
    if (attempt.kind != ReplyAttempt::Kind::discoveryReply)
        return repliedNote;
    // Written before the answer was planned: seen then, and beyond what a flooring answer says.
    const auto newer = buyerMessageAfter(conversation, seen);
    const bool seenAtPlan =
        newer && attempt.expectedSequence && newer->sequence.value_or(0) <= *attempt.expectedSequence;
    return seenAtPlan ? beyondRequestNote : answeredNote;
}

bool ConversationHandler::needsLook(const InboxConversation& conversation, const ConversationRecord& record) {
    if (record.pendingAttempt() || (record.agentic && record.agentic->hasOpenAttempt()))
        return true;
    if (!record.attempts.isEmpty() &&
        record.attempts.last().outcome == ReplyAttempt::Outcome::draftAwaitingApproval) {
        // Decided by a person since, or the buyer wrote while it waits.
        const auto shown = OwnAnswers::messageOf(conversation, record, record.attempts.last());
        if (shown && shown->state != InboxMessage::State::draft)
            return true;
        if (shown && buyerMessageAfter(conversation, record.lastSeenSequence))
            return true;
    }
    return overtakenAnswer(conversation, record) != nullptr;
}

ConversationHandler::SendCheck ConversationHandler::checkBeforeSend(const ReplyAttempt& attempt,
                                                                    const InboxConversation& conversation,
                                                                    const ConversationRecord& without,
                                                                    const ResponderPlaybook& playbook,
                                                                    const QDateTime& at) const {
    if (playbook.heldForPerson)
        return SendCheck::hold(heldNote);
    const auto decision = ConversationGuards::decide(conversation, &without, m_monitored, at,
                                                     playbook.guardrails.maxRepliesPerConversationPerHour);
    if (decision.isSkip())
        return SendCheck::skip(decision.reason);
    if (const auto reason = judgeReplyText(attempt, conversation, playbook, &without))
        return SendCheck::hold(*reason);
    // Last: a run stopped meanwhile sends nothing.
    m_cancel.throwIfCancelled();
    return SendCheck::send();
}

std::optional<QString> ConversationHandler::judgeReplyText(const ReplyAttempt& attempt,
                                                           const InboxConversation& conversation,
                                                           const ResponderPlaybook& playbook,
                                                           const ConversationRecord* record) {
    GateGrounds grounds = record ? OwnAnswers::groundsOf(conversation, *record)
                                 : GateGrounds::of(conversation.visibleMessages());
    ReplyGate::Use use = ReplyGate::Use::reply;
    if (attempt.kind == ReplyAttempt::Kind::discoveryReply) {
        // A flooring answer's figures are the rules' own, worked from the playbook: they are
        // the business's word, but not what a rewording of its assumptions adds. Its words and
        // links are still the playbook's to allow.
        if (attempt.storedBody.structuredResponse)
            grounds.addRulesOf(*attempt.storedBody.structuredResponse);
        use = ReplyGate::Use::note;
    }
    QStringList texts{attempt.storedBody.message};
    // The service takes the structured answer beside its text, and shows what the structure holds:
    // every text it carries passes the gate, the parts a long estimate's text leaves out included.
    if (const auto& body = attempt.storedBody.structuredResponse) {
        const QString whole = body->message();
        if (whole != attempt.storedBody.message)
            texts.append(whole);
        if (const FlooringEstimate* estimate = body->estimate()) {
            for (const QString& assumption : estimate->assumptions) {
                if (!whole.contains(assumption))
                    texts.append(assumption);
            }
        }
    }
    for (const QString& text : texts) {
        const GateVerdict verdict = ReplyGate::judge(text, grounds, playbook, use);
        if (!verdict.sendable())
            return verdict.reason;
    }
    return std::nullopt;
}

QCoro::Task<HandleOutcome> ConversationHandler::evaluate(InboxConversation conversation,
                                                         ConversationRecord& record, bool firstPass) {
    const QDateTime now = m_deps.clock.now();
    const ResponderPlaybook playbook = co_await m_deps.playbook();
    m_cancel.throwIfCancelled();

    const auto decision = ConversationGuards::decide(conversation, &record, m_monitored, now,
                                                     playbook.guardrails.maxRepliesPerConversationPerHour);
    if (decision.isSkip()) {
        // The guards see a business message last or a draft waiting; a buyer's message beyond
        // what this computer's answer answered is answered by none of them.
        if (decision.reason == ConversationGuards::SkipReason::lastVisibleFromBusiness) {
            if (const ReplyAttempt* overtaken = overtakenAnswer(conversation, record))
                co_return leaveForOwner(overtakenNote(*overtaken, conversation, record.lastSeenSequence),
                                        conversation, record, now);
        }
        if (decision.reason == ConversationGuards::SkipReason::businessDraftPending &&
            waitingDraft(conversation, record) && buyerMessageAfter(conversation, record.lastSeenSequence))
            noteWhileDraftWaits(conversation, record);
        if (ConversationGuards::advancesLastSeenSequence(decision.reason))
            record.lastSeenSequence = std::max(record.lastSeenSequence, conversation.sequence);
        if (decision.reason == ConversationGuards::SkipReason::notOpen)
            record.state = ReplyState::closed;
        record.updatedAt = now;
        save(record);
        co_return HandleOutcome::skipped(decision.reason);
    }

    // Without the business's rules nothing is answered or written on a guess.
    if (playbook.heldForPerson)
        co_return leaveForOwner(heldNote, conversation, record, now);

    if (firstPass) {
        addActivity(AgentActivityEntry::Kind::received,
                    u"New inquiry message on “"_s + conversation.profileName + u"”."_s, conversation);
    }
    if (rejectedHere(record))
        co_return leaveForOwner(rejectedAgainNote, conversation, record, now);

    std::shared_ptr<LanguageModelProvider> provider;
    if (m_deps.provider)
        provider = co_await m_deps.provider();
    m_cancel.throwIfCancelled();

    if (m_deps.agentic) {
        const AgenticWorkflow::Outcome planned =
            co_await m_deps.agentic->run(conversation, record, playbook, provider, firstPass, m_tools, *this);
        m_cancel.throwIfCancelled();
        switch (planned.kind) {
        case AgenticWorkflow::Outcome::Kind::reply:
            provider = planned.provider;
            break;
        case AgenticWorkflow::Outcome::Kind::leaveForOwner:
            co_return leaveForOwner(planned.notice(), conversation, record, now);
        case AgenticWorkflow::Outcome::Kind::deferred:
            record.updatedAt = now;
            save(record);
            co_return HandleOutcome::failed(planned.reason(), true);
        }
    }

    // The agent's earlier answers are its own words, which ground nothing in the next one.
    const QList<InboxMessage> own = OwnAnswers::match(conversation, record).values();
    const ReplyPlan plan =
        co_await m_deps.strategy->plan(conversation, playbook, provider, now, m_cancel, own);
    m_cancel.throwIfCancelled();
    if (plan.kind() == ReplyPlan::Kind::flooring && answeredHere(record, conversation))
        co_return leaveForOwner(answeredNote, conversation, record, now);
    if (plan.kind() == ReplyPlan::Kind::flooring && refusedAsAnswered(record))
        co_return leaveForOwner(alreadyAnsweredNote, conversation, record, now);
    if (plan.kind() == ReplyPlan::Kind::needsHuman)
        co_return leaveForOwner(plan.message(), conversation, record, now);
    if (plan.kind() == ReplyPlan::Kind::modelUnavailable)
        co_return waitForModel(plan.message(), conversation, record, now);

    ReplyAttempt fields;
    fields.id = newId();
    fields.startedAt = now;
    // What the attempt answers: settling takes as seen no more than this.
    fields.expectedSequence = conversation.sequence;
    if (provider)
        fields.providerID = toWire(provider->id());
    if (plan.kind() == ReplyPlan::Kind::flooring) {
        fields.kind = ReplyAttempt::Kind::discoveryReply;
        fields.storedBody = {plan.body().message(), plan.body()};
        fields.rule = plan.rule();
    } else {
        fields.kind = ReplyAttempt::Kind::inquiryMessage;
        fields.storedBody = {plan.message(), std::nullopt};
        if (provider) {
            std::optional<QString> model = co_await provider->resolvedModelName();
            m_cancel.throwIfCancelled();
            fields.model = std::move(model);
        }
    }
    const ReplyAttempt attempt = ReplyAttempt::make(std::move(fields));
    const ConversationRecord beforeAttempt = record;
    putAttempt(record, attempt);
    record.updatedAt = now;
    co_await saveWriteAhead(record, attempt.id);
    // The run may have been stopped while the save was written: the attempt waits, pending, for
    // the next run.
    m_cancel.throwIfCancelled();

    // The person can have changed the playbook while the reply was composed and saved: the
    // whole check runs once more on the text as it will go, with nothing awaited between it and
    // the send.
    const ResponderPlaybook latest = co_await m_deps.playbook();
    m_cancel.throwIfCancelled();
    const QDateTime sendAt = m_deps.clock.now();
    const SendCheck check = checkBeforeSend(attempt, conversation, beforeAttempt, latest, sendAt);
    if (!check.sends()) {
        ReplyAttempt withdrawn = attempt;
        withdrawn.outcome = ReplyAttempt::Outcome::stale;
        withdrawn.finishedAt = sendAt;
        putAttempt(record, withdrawn);
        if (check.kind == SendCheck::Kind::hold)
            co_return leaveForOwner(check.reason, conversation, record, sendAt);
        record.updatedAt = sendAt;
        save(record);
        co_return HandleOutcome::skipped(check.skipReason);
    }

    HandleOutcome delivered = co_await deliver(attempt, std::move(conversation), record, firstPass);
    co_return delivered;
}

HandleOutcome ConversationHandler::leaveForOwner(const QString& reason, const InboxConversation& conversation,
                                                 ConversationRecord& record, const QDateTime& now) {
    record.state = ReplyState::needsHuman;
    record.lastSeenSequence = conversation.sequence;
    record.note = reason;
    record.updatedAt = now;
    keep(record);
    addActivity(AgentActivityEntry::Kind::needsHuman, u"Left for you: "_s + reason, conversation);
    return HandleOutcome::needsHuman(reason);
}

HandleOutcome ConversationHandler::waitForModel(const QString& reason, const InboxConversation& conversation,
                                                ConversationRecord& record, const QDateTime& now) {
    if (!(record.state == ReplyState::skipped && record.note == reason)) {
        addActivity(AgentActivityEntry::Kind::needsHuman, u"Waiting for the local model: "_s + reason,
                    conversation);
    }
    record.state = ReplyState::skipped;
    record.note = reason;
    record.updatedAt = now;
    save(record);
    return HandleOutcome::modelUnavailable(reason);
}

QCoro::Task<HandleOutcome> ConversationHandler::deliver(ReplyAttempt attempt, InboxConversation conversation,
                                                        ConversationRecord& record, bool firstTry) {
    attempt.tries += 1;
    putAttempt(record, attempt);

    std::optional<MCPClientError> failure;
    try {
        if (attempt.kind == ReplyAttempt::Kind::inquiryMessage) {
            SendInquiryMessageArguments arguments;
            arguments.conversationId = conversation.id;
            arguments.clientMessageId = attempt.id;
            arguments.message = attempt.storedBody.message;
            arguments.expectedSequence = attempt.expectedSequence.value_or(conversation.sequence);
            const InboxConversation answered = co_await m_deps.transport->sendMessage(arguments, m_cancel);
            m_cancel.throwIfCancelled();
            ReplyAttempt::Outcome outcome;
            if (const auto message = OwnAnswers::messageOf(answered, record, attempt)) {
                outcome = ReplyAttempt::outcomeFor(message->state);
            } else {
                outcome = answered.requiresHumanApproval ? ReplyAttempt::Outcome::draftAwaitingApproval
                                                         : ReplyAttempt::Outcome::replied;
            }
            HandleOutcome settled = co_await settleAndFollow(attempt, outcome, answered, record, false);
            co_return settled;
        }
        const ReplyDiscoveryRequestArguments arguments(conversation.requestId, attempt.id,
                                                       attempt.storedBody.message,
                                                       attempt.storedBody.structuredResponse);
        const MCPWriteReceipt receipt = co_await m_deps.transport->replyDiscovery(arguments, m_cancel);
        m_cancel.throwIfCancelled();
        InboxConversation latest = conversation;
        const ReplyAttempt::Outcome outcome = co_await receiptOutcome(receipt, attempt, record, latest);
        HandleOutcome settled = co_await settleAndFollow(attempt, outcome, std::move(latest), record, false);
        co_return settled;
    } catch (const MCPClientError& error) {
        if (endsRun(error))
            throw;
        failure = error;
    }

    const auto refused = refusalOutcome(*failure);
    if (!firstTry || !refused)
        co_return recordFailure(attempt, *failure, conversation, record);

    attempt.outcome = *refused;
    attempt.failure = failure->toolFailure()->message;
    attempt.finishedAt = m_deps.clock.now();
    putAttempt(record, attempt);
    save(record);

    std::optional<InboxConversation> fresh;
    std::optional<MCPClientError> readError;
    try {
        InboxConversation reread = co_await m_deps.transport->readConversation(conversation.id, m_cancel);
        m_cancel.throwIfCancelled();
        fresh = std::move(reread);
    } catch (const MCPClientError& error) {
        if (endsRun(error))
            throw;
        readError = error;
    }
    if (!fresh)
        co_return HandleOutcome::failed(readError->message(), readError->isTransient());
    HandleOutcome retried = co_await evaluate(std::move(*fresh), record, false);
    co_return retried;
}

QCoro::Task<ReplyAttempt::Outcome> ConversationHandler::receiptOutcome(const MCPWriteReceipt& receipt,
                                                                       const ReplyAttempt& attempt,
                                                                       const ConversationRecord& record,
                                                                       InboxConversation& conversation) {
    // Warnings are the service's own mark of a held reply. Its summary and headline are prose:
    // "awaiting" may be about the buyer, and a held draft may be worded otherwise, so a receipt
    // with words alone is settled by the conversation as it now stands. A held one is read too:
    // the draft's service id is learnt while its text is still the agent's, before a person may
    // edit it.
    const bool held = !receipt.warnings.isEmpty();
    bool requiresApproval = conversation.requiresHumanApproval;
    try {
        InboxConversation fresh = co_await m_deps.transport->readConversation(conversation.id, m_cancel);
        m_cancel.throwIfCancelled();
        // What the buyer wrote meanwhile is looked at once the answer is settled.
        conversation = std::move(fresh);
        if (held)
            co_return ReplyAttempt::Outcome::draftAwaitingApproval;
        if (const auto message = OwnAnswers::messageOf(conversation, record, attempt))
            co_return ReplyAttempt::outcomeFor(message->state);
        requiresApproval = conversation.requiresHumanApproval;
    } catch (const MCPClientError& error) {
        if (endsRun(error))
            throw;
    }
    co_return held || requiresApproval ? ReplyAttempt::Outcome::draftAwaitingApproval
                                       : ReplyAttempt::Outcome::replied;
}

HandleOutcome ConversationHandler::settle(ReplyAttempt attempt, ReplyAttempt::Outcome outcome,
                                          const InboxConversation& conversation, ConversationRecord& record) {
    const QDateTime now = m_deps.clock.now();
    attempt.outcome = outcome;
    attempt.finishedAt = now;
    attempt.failure.reset();
    putAttempt(record, attempt);
    if (const auto shown = OwnAnswers::messageOf(conversation, record, attempt)) {
        attempt.serviceMessageId = shown->id;
        putAttempt(record, attempt);
    }
    // Seen is what the reply answered: a buyer's message after it still waits for an answer.
    record.lastSeenSequence = std::max(record.lastSeenSequence,
                                       answeredUpTo(conversation, record, attempt, record.lastSeenSequence));
    record.updatedAt = now;

    if (outcome == ReplyAttempt::Outcome::rejected) {
        record.state = ReplyState::needsHuman;
        record.note = rejectedNote;
        keep(record);
        addActivity(AgentActivityEntry::Kind::needsHuman, rejectedNote, conversation, attempt.rule);
        return HandleOutcome::needsHuman(rejectedNote);
    }
    const bool sent = outcome == ReplyAttempt::Outcome::replied;
    record.state = sent ? ReplyState::replied : ReplyState::draftAwaitingApproval;
    record.note.reset();
    keep(record);
    addActivity(sent ? AgentActivityEntry::Kind::replied : AgentActivityEntry::Kind::draftAwaitingApproval,
                attemptSummary(attempt), conversation, attempt.rule, attempt.id);
    return sent ? HandleOutcome::replied(attempt.id) : HandleOutcome::draftAwaitingApproval(attempt.id);
}

HandleOutcome ConversationHandler::recordFailure(ReplyAttempt attempt, const MCPClientError& error,
                                                 const InboxConversation& conversation,
                                                 ConversationRecord& record) {
    const QDateTime now = m_deps.clock.now();
    const QString message = error.message();
    attempt.failure = message;
    if (error.isTransient()) {
        putAttempt(record, attempt);
        record.updatedAt = now;
        save(record);
        return HandleOutcome::failed(message, true);
    }
    attempt.outcome = ReplyAttempt::Outcome::failed;
    attempt.finishedAt = now;
    putAttempt(record, attempt);
    record.state = ReplyState::failed;
    record.lastSeenSequence = std::max(record.lastSeenSequence, conversation.sequence);
    record.note = message;
    record.updatedAt = now;
    keep(record);
    addActivity(AgentActivityEntry::Kind::failed, u"Reply failed: "_s + message, conversation, attempt.rule);
    return HandleOutcome::failed(message, false);
}

QString ConversationHandler::attemptSummary(const ReplyAttempt& attempt) {
    const QString status =
        attempt.outcome == ReplyAttempt::Outcome::replied ? u"sent"_s : u"drafted for your approval"_s;
    const auto& body = attempt.storedBody.structuredResponse;
    if (!body)
        return u"Reply "_s + status + u"."_s;
    if (const FlooringEstimate* estimate = body->estimate()) {
        return u"Estimate USD "_s + FlooringResultBody::centsText(estimate->lowCents) + u"–"_s +
               FlooringResultBody::centsText(estimate->highCents) + u" "_s + status + u"."_s;
    }
    if (const FlooringAppointments* appointments = body->appointments()) {
        const qsizetype count = appointments->slots.size();
        return QString::number(count) + u" measurement time"_s + (count == 1 ? QString() : u"s"_s) + u" "_s +
               status + u"."_s;
    }
    if (const FlooringDecline* decline = body->decline()) {
        QString code = wireText(decline->code);
        code.replace(u'_', u' ');
        return u"Decline ("_s + code + u") "_s + status + u"."_s;
    }
    return u"Request for more details "_s + status + u"."_s;
}

void ConversationHandler::save(const ConversationRecord& record) {
    try {
        m_deps.journal->upsertRecord(record);
    } catch (...) {
        // Kept in memory; the next save writes it.
    }
}

void ConversationHandler::keep(const ConversationRecord& record) {
    // Written by the activity entry's save that follows at once: one write for both.
    m_deps.journal->putRecord(record);
}

QCoro::Task<void> ConversationHandler::saveWriteAhead(ConversationRecord& record, QString attemptId) {
    try {
        co_await m_deps.journal->writeAhead(record);
    } catch (...) {
        // Nothing is sent unless its attempt is on disk. The unsaved attempt leaves memory too:
        // a later run would otherwise find it pending and send it, and a later save would write
        // it as if it had been recorded first.
        record.attempts.removeIf([&](const ReplyAttempt& a) { return a.id == attemptId; });
        m_deps.journal->putRecord(record);
        throw;
    }
}

void ConversationHandler::addActivity(AgentActivityEntry::Kind kind, QString summary,
                                      const InboxConversation& conversation, std::optional<QString> rule,
                                      std::optional<QString> attemptId) {
    AgentActivityEntry entry;
    entry.id = newId();
    entry.at = m_deps.clock.now();
    entry.kind = kind;
    entry.conversationId = conversation.id;
    entry.requestId = conversation.requestId;
    entry.profileId = conversation.profileId;
    entry.profileName = conversation.profileName;
    entry.summary = std::move(summary);
    entry.rule = std::move(rule);
    entry.attemptId = std::move(attemptId);
    try {
        m_deps.journal->appendActivity(entry);
    } catch (...) {
        // The entry stays in memory; the event goes out all the same.
    }
    m_deps.emit(AgentResponderEvent::activityAdded(std::move(entry)));
}

} // namespace orvane
