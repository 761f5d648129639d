#pragma once

#include "agent/actions/AgenticWorkflow.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QString>

namespace orvane {

// The result of running one action attempt.
struct ActionOutcome {
    enum class Kind { deferred, done, skipped, failed };

    Kind kind = Kind::done;
    QString reason; // deferred: why, to be handed on

    static ActionOutcome deferred(QString reason) { return {Kind::deferred, std::move(reason)}; }
    static ActionOutcome done() { return {Kind::done, QString()}; }
    static ActionOutcome skipped() { return {Kind::skipped, QString()}; }
    static ActionOutcome failed() { return {Kind::failed, QString()}; }

    friend bool operator==(const ActionOutcome&, const ActionOutcome&) = default;
};

// The tool arguments of an attempt, or why there are none yet.
struct ArgumentsPreparation {
    enum class Kind { ready, skip, wait, fail };

    Kind kind = Kind::ready;
    JSONValue arguments; // ready: the tool's argument object
    QString reason;      // skip, wait, fail

    static ArgumentsPreparation ready(JSONValue arguments) {
        return {Kind::ready, std::move(arguments), QString()};
    }
    static ArgumentsPreparation skip(QString reason) { return {Kind::skip, JSONValue(), std::move(reason)}; }
    static ArgumentsPreparation wait(QString reason) { return {Kind::wait, JSONValue(), std::move(reason)}; }
    static ArgumentsPreparation fail(QString reason) { return {Kind::fail, JSONValue(), std::move(reason)}; }

    friend bool operator==(const ArgumentsPreparation&, const ArgumentsPreparation&) = default;
};

// Stores the record in the journal and ends once journal.json holds it on the disk. When the
// write fails the journal in memory goes back to what it held before and the error is thrown, so
// nothing unsaved is taken for saved.
QCoro::Task<void> upsertOrRestore(AgentJournalStore& journal, ConversationRecord record);

// Carries out one planned action per call within the playbook's write limits: the attempt is
// saved as pending before its write goes out, retries send the stored arguments (and so the
// same request id) again, and every ending leaves a receipt or a note on the attempt.
class ResponderActionExecutor {
public:
    static constexpr qint64 retrySeconds = 72000; // 20 hours from the first try
    static constexpr qint64 failureTextLength = 300;
    static constexpr qint64 quoteDraftWrites = ResponderPlaybook::Autonomy::quoteDraftWrites;

    ResponderActionExecutor(std::shared_ptr<ResponderActions> actions, AgenticEnvironment environment,
                            AgenticHandlerContext deps, std::shared_ptr<AgenticNotices> notices);

    // Throws when the save before the write fails, when a read or the write fails as
    // unauthorized, reconsent required or cancelled, when the write fails with an error that is
    // not an MCPClientError, and when a read is cancelled. `record` is changed in place.
    QCoro::Task<ActionOutcome> run(QString key, ResponderActionPlan plan, InboxConversation conversation,
                                   ConversationRecord& record, ResponderPlaybook playbook);

    // The tool arguments of an attempt that has none yet, read and worded from the workspace.
    QCoro::Task<ArgumentsPreparation> prepareArguments(ActionAttempt attempt, ResponderActionPlan plan,
                                                       InboxConversation conversation,
                                                       ConversationRecord record, ResponderPlaybook playbook);

    // The reason to pause a write of `cost`, counted over every attempt of the journal that
    // reached its write-ahead save (this record as held in memory), or none.
    std::optional<QString> writeLimitReason(const ResponderPlaybook::Autonomy& autonomy,
                                            const ConversationRecord& record, const QDateTime& now,
                                            qint64 cost) const;

    static QString followUpDescription(const InboxConversation& conversation, const ResponderActionPlan& plan,
                                       const QString& formName, const QString& clientName);
    static QString kindLabel(ActionAttempt::Kind kind);
    // The writes an attempt of this kind reserves under the hour's and day's limits.
    static qint64 writeCost(ActionAttempt::Kind kind);
    // Why no hour or day under these limits can ever hold a write of this kind (a quote draft
    // under a limit of 2), with the figures, as a sentence without its full stop; none when one
    // can.
    static std::optional<QString> neverFitsReason(ActionAttempt::Kind kind,
                                                  const ResponderPlaybook::Autonomy& autonomy);
    // Why a text the planner wrote (a memory entry, a follow-up's suggestion) may not be saved
    // in the workspace: the hold rules of a reply (amounts, percentages, addresses, forbidden
    // promises) apply to it too, and the agent's own earlier answers in `record` ground nothing.
    // None when it may.
    static std::optional<QString> plannerTextHeld(const QString& text, const InboxConversation& conversation,
                                                  const ConversationRecord& record,
                                                  const ResponderPlaybook& playbook);
    // The time as the workspace's writes carry it: local time with its offset.
    static QString isoText(const QDateTime& instant);

private:
    void close(ConversationRecord& record, ActionAttempt attempt, ActionAttempt::State state, QString note);
    void store(ConversationRecord& record, const ActionAttempt& attempt, bool touch);
    void activity(const InboxConversation& conversation, AgentActivityEntry::Kind kind, QString summary,
                  QList<AgentActivityLink> links = {});
    QCoro::Task<QMap<QString, QString>> discoveryDetails(InboxConversation conversation);
    QCoro::Task<ActionReceipt> write(ActionAttempt::Kind kind, JSONValue arguments);
    // Closes or pauses the attempt when the playbook no longer lets it be written: its kind
    // switched off, the conversation's follow-ups or the hour's or day's writes used up.
    std::optional<ActionOutcome> refusedPending(const ActionAttempt& attempt,
                                                const InboxConversation& conversation,
                                                ConversationRecord& record,
                                                const ResponderPlaybook::Autonomy& autonomy,
                                                const QDateTime& now);
    // A quote's lines or link, once its draft is made, wait while the hour's or day's writes
    // have no room for them (captures, which no limit stops, may have taken what the draft kept).
    std::optional<ActionOutcome> quotePartWaits(const ActionAttempt& attempt,
                                                const InboxConversation& conversation,
                                                ConversationRecord& record,
                                                const ResponderPlaybook::Autonomy& autonomy,
                                                const QDateTime& now);
    std::optional<ActionOutcome> refusedByPlaybook(const ActionAttempt& attempt,
                                                   const ResponderActionPlan& plan,
                                                   const InboxConversation& conversation,
                                                   ConversationRecord& record,
                                                   const ResponderPlaybook& playbook, const QDateTime& now);
    // Why the planner's text that the attempt's arguments carry may no longer be written by
    // `playbook`; none when it may, or when they carry none.
    static std::optional<QString> plannerTextNowHeld(const ActionAttempt& attempt,
                                                     const ResponderActionPlan& plan,
                                                     const InboxConversation& conversation,
                                                     const ConversationRecord& record,
                                                     const ResponderPlaybook& playbook);
    // Leaves out of a planned follow-up the planner's suggestion that `playbook` now holds, and
    // tells the person; the follow-up, the person's own task, is still made. Whether it did.
    bool leaveOutHeldSuggestion(ActionAttempt& attempt, const ResponderActionPlan& plan,
                                const InboxConversation& conversation, const ConversationRecord& record,
                                const ResponderPlaybook& playbook);
    ActionOutcome pause(const QString& reason, const InboxConversation& conversation,
                        ConversationRecord& record, ActionAttempt attempt);

    std::shared_ptr<ResponderActions> m_actions;
    AgenticEnvironment m_environment;
    AgenticHandlerContext m_deps;
    std::shared_ptr<AgenticNotices> m_notices;
};

} // namespace orvane
