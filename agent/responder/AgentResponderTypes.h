#pragma once

#include "agent/core/AgentClock.h"
#include "agent/core/Backoff.h"
#include "agent/inbox/AgentHandshake.h"
#include "agent/mcp/MCPEventRecords.h"
#include "agent/playbook/ResponderPlaybook.h"
#include "agent/responder/ConversationGuards.h"
#include "agent/store/AgentAttention.h"
#include "agent/store/AgentJournalRecords.h"
#include "agent/store/AgentPauseReason.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QStringList>

namespace orvane {

class AgentConfigurationStore;
class AgentInboxTransport;
class AgentJournalStore;
class AgenticWorkflow;
class LanguageModelProvider;
class ReplyStrategy;

// What the responder is doing; always exactly one case.
struct AgentResponderState {
    enum class Kind { idle, connecting, listening, handling, paused, needsAttention };

    Kind kind = Kind::idle;
    QString conversationId;                  // handling
    AgentPauseReason reason{};               // paused
    std::optional<AgentAttention> attention; // needsAttention

    static AgentResponderState idle() { return {}; }
    static AgentResponderState connecting() { return {Kind::connecting, {}, {}, {}}; }
    static AgentResponderState listening() { return {Kind::listening, {}, {}, {}}; }
    static AgentResponderState handling(QString conversationId) {
        return {Kind::handling, std::move(conversationId), {}, {}};
    }
    static AgentResponderState paused(AgentPauseReason reason) { return {Kind::paused, {}, reason, {}}; }
    static AgentResponderState needsAttention(AgentAttention attention) {
        return {Kind::needsAttention, {}, {}, std::move(attention)};
    }

    bool isRunning() const {
        return kind == Kind::connecting || kind == Kind::listening || kind == Kind::handling;
    }
    bool isPaused(AgentPauseReason r) const { return kind == Kind::paused && reason == r; }

    friend bool operator==(const AgentResponderState& a, const AgentResponderState& b);
};

// One thing the responder tells the app.
struct AgentResponderEvent {
    enum class Kind {
        state,
        handshake,
        subscribed,
        polled,
        activity,
        attention,
        sweepOnly,
        workspace,
        workspaceRepointed,
        error,
    };

    Kind kind = Kind::state;
    AgentResponderState state;               // state
    std::optional<AgentHandshake> handshake; // handshake
    QString profileId;                       // subscribed
    std::optional<QString> connectionId;     // subscribed
    QDateTime at;                            // polled
    qint64 events = 0;                       // polled
    std::optional<AgentActivityEntry> activity;
    std::optional<AgentAttention> attention;
    bool sweepOnly = false;
    std::optional<AgentWorkspace> workspace; // workspace, workspaceRepointed
    QString error;

    static AgentResponderEvent stateChanged(AgentResponderState state);
    static AgentResponderEvent handshakeStored(AgentHandshake handshake);
    static AgentResponderEvent subscribed(QString profileId, std::optional<QString> connectionId);
    static AgentResponderEvent polled(QDateTime at, qint64 events);
    static AgentResponderEvent activityAdded(AgentActivityEntry entry);
    static AgentResponderEvent notice(AgentAttention attention);
    static AgentResponderEvent sweepOnlyChanged(bool on);
    static AgentResponderEvent workspaceNamed(AgentWorkspace workspace);
    static AgentResponderEvent workspaceRepointedTo(AgentWorkspace workspace);
    static AgentResponderEvent failed(QString message);

    friend bool operator==(const AgentResponderEvent&, const AgentResponderEvent&) = default;
};

// Everything a responder is built from. The closures may be called at any time.
struct AgentResponderDependencies {
    using ProviderSource = std::function<QCoro::Task<std::shared_ptr<LanguageModelProvider>>()>;
    using PlaybookSource = std::function<QCoro::Task<ResponderPlaybook>()>;
    using ScopesSource = std::function<QCoro::Task<std::optional<QStringList>>()>;

    std::shared_ptr<AgentInboxTransport> transport;
    ProviderSource provider;
    std::shared_ptr<AgentJournalStore> journal;
    std::shared_ptr<AgentConfigurationStore> configuration;
    PlaybookSource playbook;
    AgentClock clock;
    std::function<void(const AgentResponderEvent&)> events;
    std::shared_ptr<ReplyStrategy> strategy;
    Backoff backoff;
    double sweepOnlyInterval = 60; // seconds
    ScopesSource grantedScopes;    // empty when the agent does not sign in with OAuth
    std::shared_ptr<AgenticWorkflow> agentic;

    void emit(const AgentResponderEvent& event) const {
        if (events)
            events(event);
    }
};

// The result of one handler run.
struct HandleOutcome {
    enum class Kind { replied, draftAwaitingApproval, skipped, needsHuman, modelUnavailable, failed };

    Kind kind = Kind::skipped;
    QString text; // the attempt id, the reason or the failure's message
    ConversationGuards::SkipReason skipReason = ConversationGuards::SkipReason::notAvailable;
    bool transient = false;

    static HandleOutcome replied(QString attemptId) {
        return {Kind::replied, std::move(attemptId), {}, false};
    }
    static HandleOutcome draftAwaitingApproval(QString attemptId) {
        return {Kind::draftAwaitingApproval, std::move(attemptId), {}, false};
    }
    static HandleOutcome skipped(ConversationGuards::SkipReason reason) {
        return {Kind::skipped, {}, reason, false};
    }
    static HandleOutcome needsHuman(QString reason) {
        return {Kind::needsHuman, std::move(reason), {}, false};
    }
    static HandleOutcome modelUnavailable(QString reason) {
        return {Kind::modelUnavailable, std::move(reason), {}, false};
    }
    static HandleOutcome failed(QString message, bool transient) {
        return {Kind::failed, std::move(message), {}, transient};
    }

    bool isFailure() const { return kind == Kind::failed; }
    bool producedReply() const { return kind == Kind::replied || kind == Kind::draftAwaitingApproval; }

    friend bool operator==(const HandleOutcome& a, const HandleOutcome& b) {
        return a.kind == b.kind && a.text == b.text && a.transient == b.transient &&
               (a.kind != Kind::skipped || a.skipReason == b.skipReason);
    }
};

// The responder's own error: one more lead form than this computer may watch.
class AgentResponderError : public std::exception {
public:
    static AgentResponderError tooManyForms(int limit) { return AgentResponderError(limit); }
    int limit() const { return m_limit; }
    QString message() const;
    const char* what() const noexcept override;

private:
    explicit AgentResponderError(int limit);
    int m_limit;
    QByteArray m_what;
};

// Stops a run; the run loop stops the responder with the attention.
class StopError : public std::exception {
public:
    explicit StopError(AgentAttention attention)
        : attention(std::move(attention)) {}
    AgentAttention attention;
    const char* what() const noexcept override { return "The agent stopped for attention."; }
};

// The workspace's agent inbox is switched off.
class InboxOff : public std::exception {
public:
    const char* what() const noexcept override { return "The agent inbox is switched off."; }
};

// A picture of the responder for a debug screen.
struct AgentDebugSnapshot {
    AgentResponderState state;
    bool sweepOnly = false;
    QList<QString> subscriptionIds;
    std::optional<QString> cursor;
    std::optional<QString> connectionId;
    qint64 pendingAcks = 0;
    std::optional<QDateTime> lastPollAt;
    std::optional<QDateTime> lastSweepAt;
    QString journalURL;
    friend bool operator==(const AgentDebugSnapshot&, const AgentDebugSnapshot&) = default;
};

// The attention an error carries: a StopError's, and reconsentRequired for an MCP error that
// is unauthorized or asks for consent again; none for every other error.
std::optional<AgentAttention> attentionForError(std::exception_ptr error);
// The sentence shown for an error.
QString agentErrorMessage(std::exception_ptr error);
// A cancelled wait or a cancelled MCP call.
bool isCancellation(std::exception_ptr error);

} // namespace orvane
