#pragma once

#include "agent/responder/AgentResponderTypes.h"
#include "api/core/Cancellation.h"

#include <optional>
#include <qcoro/qcorotask.h>
#include <QSet>

namespace orvane {

class MCPClientError;
struct MCPWriteReceipt;

// One run for one inquiry conversation: read it, finish a reply an earlier run left pending,
// apply the guards, plan, save the attempt, send it and settle it from the service's answer.
// Every decision is in the journal as it happens; a run holds nothing afterwards.
class ConversationHandler {
public:
    struct Result {
        HandleOutcome outcome;
        std::optional<ConversationRecord> record; // none when the conversation could not be read
    };

    ConversationHandler(AgentResponderDependencies deps, QSet<QString> monitored, QSet<QString> tools,
                        CancellationToken cancel = {});

    // Throws for what the run loop must act on: a sign-in problem, a cancellation, a failed
    // write-ahead save, an error that is not the MCP client's.
    QCoro::Task<Result> handle(QString conversationId);

    QCoro::Task<HandleOutcome> resolvePendingAttempt(const InboxConversation& conversation,
                                                     ConversationRecord& record, QDateTime now);
    QCoro::Task<HandleOutcome> evaluate(InboxConversation conversation, ConversationRecord& record,
                                        bool firstPass);
    HandleOutcome leaveForOwner(const QString& reason, const InboxConversation& conversation,
                                ConversationRecord& record, const QDateTime& now);
    HandleOutcome waitForModel(const QString& reason, const InboxConversation& conversation,
                               ConversationRecord& record, const QDateTime& now);

    QCoro::Task<HandleOutcome> deliver(ReplyAttempt attempt, InboxConversation conversation,
                                       ConversationRecord& record, bool firstTry);
    // Every road that settles an attempt goes through here: the attempt is settled, what is seen
    // rises only to what it answered, and a buyer's message after that is answered or left for
    // the person with a notice. `waitedAsDraft`: the attempt waited for a person's approval and
    // is settled only now. `conversation` is the freshest read of it.
    QCoro::Task<HandleOutcome> settleAndFollow(ReplyAttempt attempt, ReplyAttempt::Outcome outcome,
                                               InboxConversation conversation, ConversationRecord& record,
                                               bool waitedAsDraft);
    HandleOutcome recordFailure(ReplyAttempt attempt, const MCPClientError& error,
                                const InboxConversation& conversation, ConversationRecord& record);
    static QString attemptSummary(const ReplyAttempt& attempt);
    // Whether a run must look at the conversation whatever the guards say: a reply or action
    // under way, a waiting draft a person decided on or the buyer wrote after, an answer of this
    // computer's that went out after the buyer wrote again.
    static bool needsLook(const InboxConversation& conversation, const ConversationRecord& record);

    // What the playbook as it stands, the guards and the run's cancellation say of sending an
    // attempt now; `without` is the record without the attempt. Throws when the run is stopped.
    struct SendCheck {
        enum class Kind { send, hold, skip };
        Kind kind = Kind::send;
        QString reason; // hold: the notice for the person
        ConversationGuards::SkipReason skipReason = ConversationGuards::SkipReason::notOpen;

        static SendCheck send() { return {}; }
        static SendCheck hold(QString reason) { return {Kind::hold, std::move(reason), {}}; }
        static SendCheck skip(ConversationGuards::SkipReason reason) { return {Kind::skip, {}, reason}; }
        bool sends() const { return kind == Kind::send; }
    };
    SendCheck checkBeforeSend(const ReplyAttempt& attempt, const InboxConversation& conversation,
                              const ConversationRecord& without, const ResponderPlaybook& playbook,
                              const QDateTime& at) const;
    // Why the text may not go to the customer under this playbook, or none. The business messages
    // that are the record's own answers ground nothing.
    static std::optional<QString> judgeReplyText(const ReplyAttempt& attempt,
                                                 const InboxConversation& conversation,
                                                 const ResponderPlaybook& playbook,
                                                 const ConversationRecord* record = nullptr);

    const AgentResponderDependencies& deps() const { return m_deps; }
    const QSet<QString>& monitored() const { return m_monitored; }
    const QSet<QString>& tools() const { return m_tools; }
    const CancellationToken& cancellation() const { return m_cancel; }

private:
    // Only through settleAndFollow: settling alone would leave what the buyer wrote since.
    HandleOutcome settle(ReplyAttempt attempt, ReplyAttempt::Outcome outcome,
                         const InboxConversation& conversation, ConversationRecord& record);
    // The buyer wrote beyond what a waiting draft answered: the person is told, and the draft
    // keeps waiting.
    void noteWhileDraftWaits(const InboxConversation& conversation, ConversationRecord& record);
    // Why the buyer's message after what `seen` covers is the person's, `attempt` having gone out.
    static QString overtakenNote(const ReplyAttempt& attempt, const InboxConversation& conversation,
                                 qint64 seen);
    QCoro::Task<ReplyAttempt::Outcome> receiptOutcome(const MCPWriteReceipt& receipt,
                                                      const ReplyAttempt& attempt,
                                                      const ConversationRecord& record,
                                                      InboxConversation& conversation);
    void save(const ConversationRecord& record);
    void keep(const ConversationRecord& record);
    QCoro::Task<void> saveWriteAhead(ConversationRecord& record, QString attemptId);
    void addActivity(AgentActivityEntry::Kind kind, QString summary, const InboxConversation& conversation,
                     std::optional<QString> rule = std::nullopt,
                     std::optional<QString> attemptId = std::nullopt);

    AgentResponderDependencies m_deps;
    QSet<QString> m_monitored;
    QSet<QString> m_tools;
    CancellationToken m_cancel;
};

} // namespace orvane
