#pragma once

#include "agent/responder/AgentResponderTypes.h"
#include "agent/store/AgentConfigurationStore.h"
#include "api/core/Cancellation.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>

namespace orvane {

class MCPClientError;

// The local agent's responder: connects to the inbox, keeps its subscriptions, long-polls its
// events or sweeps, and answers each conversation through a ConversationHandler. Main thread
// only; its fields change only between awaits. Every start and every cancellation adds one to
// the generation: work of a run carries the run's number, checks it after each wait, and stops
// quietly as soon as a newer run or a control has taken over, leaving unfinished work (events
// not acknowledged, attempts pending) to the next run.
//
// Made with std::make_shared (and without a parent), a run keeps the responder alive until the
// run has ended, so dropping the last other owner while a wait is under way is safe; stop()
// first ends the run at its next wait.
class AgentResponder : public QObject, public std::enable_shared_from_this<AgentResponder> {
    Q_OBJECT
public:
    static constexpr int maxWatchedForms = 25;
    // Unread events kept for the app; the oldest is dropped beyond that.
    static constexpr qsizetype eventBufferLimit = 100;

    explicit AgentResponder(AgentResponderDependencies deps, QObject* parent = nullptr);
    ~AgentResponder() override;

    const AgentResponderState& state() const { return m_state; }
    const std::optional<AgentHandshake>& handshake() const { return m_handshake; }
    bool sweepOnly() const { return m_sweepOnly; }
    qint64 generation() const { return m_generation; }
    bool hasLoop() const { return m_loop != nullptr; }
    const QStringList& pendingAcks() const { return m_pendingAcks; }
    const QSet<QString>& lapsedProfiles() const { return m_lapsedProfiles; }
    bool sweepRequested() const { return m_sweepRequested; }
    int consecutiveFailures() const { return m_consecutiveFailures; }
    const AgentResponderDependencies& deps() const { return m_deps; }

    // The events not read yet, oldest first; reading empties the buffer.
    QList<AgentResponderEvent> takeEvents();

    void start();
    void stop();
    void pause(AgentPauseReason reason);
    void restart();
    void resubscribe();
    void cancelLoop();
    // With a generation, only while that generation is current.
    void setState(const AgentResponderState& state, std::optional<qint64> generation = std::nullopt);
    void raiseAttention(const AgentAttention& attention);
    void stopForAttention(const AgentAttention& attention) { raiseAttention(attention); }
    void enterSweepOnly(bool silently);

    // The connection id of the new subscriptions; none in sweep-only mode. Throws
    // AgentResponderError past the limit, and what saving or subscribing throws.
    QCoro::Task<std::optional<QString>> watchProfile(MonitoredProfile profile);
    QCoro::Task<void> unwatchProfile(QString profileId);
    QCoro::Task<void> setMonitoredProfiles(QList<MonitoredProfile> profiles);
    QCoro::Task<void> unsubscribeAll();
    QCoro::Task<std::optional<AgentConfigurationStore::WorkspaceAdoption>>
    adoptWorkspace(QString workspaceId, std::optional<QString> workspaceName);
    AgentDebugSnapshot debugSnapshot() const;
    QCoro::Task<std::optional<HandleOutcome>> handleNow(QString conversationId);
    QCoro::Task<void> sweepNow();

    // The parts of a run, reached by the run and by the controls above. None of them throws but
    // ensureSubscriptions and subscribeProfile.
    QCoro::Task<void> handlePollResult(MCPPollResult answer, qint64 generation);
    QCoro::Task<std::optional<HandleOutcome>> handleConversation(QString conversationId, qint64 generation);
    QCoro::Task<void> ensureSubscriptions(bool force, qint64 generation, bool probe);
    QCoro::Task<std::optional<QString>> subscribeProfile(MonitoredProfile profile);
    QCoro::Task<void> sweep(qint64 generation);

    static bool isCursorRejection(const MCPClientError& error);

Q_SIGNALS:
    // New events wait in the buffer.
    void eventsAvailable();

private:
    QCoro::Task<void> run(qint64 generation, CancellationToken cancel,
                          std::shared_ptr<AgentResponder> keepAlive);
    QCoro::Task<void> connect(qint64 generation);
    QCoro::Task<void> listen(qint64 generation);
    QCoro::Task<MCPPollResult> pollOnce(QStringList subscriptionIds);
    void noteFailure(qint64 generation);
    void markListening(qint64 generation);
    QCoro::Task<void> closeConversation(QString conversationId, QList<AgentInboxEvent> events);
    QCoro::Task<std::optional<HandleOutcome>> runConversationHandler(QString conversationId,
                                                                     qint64 generation);
    QCoro::Task<void> sleepSeconds(double seconds);
    // A pause of the listening loop between polls; a new subscription ends it at once.
    QCoro::Task<void> idleSeconds(double seconds);
    // Ends the loop's idle pause, or skips its next one, so the new subscription is polled now.
    void pollSoon();

    bool isCurrent(qint64 generation) const;
    // The cancellation of the current run, or of work done without one; cancelLoop fires it.
    CancellationToken runToken();
    void notice(const AgentAttention& attention);
    void emitEvent(const AgentResponderEvent& event) const { m_deps.emit(event); }
    void buffer(const AgentResponderEvent& event);

    AgentResponderState m_state;
    std::optional<AgentHandshake> m_handshake;
    bool m_sweepOnly = false;
    AgentResponderDependencies m_deps;
    QList<AgentResponderEvent> m_unread;
    std::shared_ptr<CancellationSource> m_loop;
    std::shared_ptr<CancellationSource> m_loopless;
    qint64 m_generation = 0;
    QStringList m_pendingAcks;
    QSet<QString> m_inFlight;
    QSet<QString> m_rerun;
    int m_consecutiveFailures = 0;
    std::optional<QDateTime> m_offlineSince;
    std::optional<QDateTime> m_lastSweepAt;
    bool m_sweepRequested = false;
    bool m_forceResubscribe = false;
    QSet<QString> m_lapsedProfiles;
    QMap<QString, QDateTime> m_lastLapseRenewal;
    std::optional<QDateTime> m_lastPollProbe;
    // Set by a subscription made since the last poll began; the idle pause under way, if any.
    bool m_pollSoon = false;
    std::shared_ptr<CancellationSource> m_idleWake;
    std::optional<AgentAttention> m_lastNotice;
};

} // namespace orvane
