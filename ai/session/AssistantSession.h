#pragma once

#include "ai/dispatch/AssistantToolDispatcher.h"
#include "ai/dispatch/ConfirmBroker.h"
#include "ai/providers/LanguageModelProvider.h"
#include "ai/session/AssistantToolSource.h"
#include "ai/session/AssistantTranscript.h"
#include "ai/session/ChatCheckpoint.h"
#include "ai/tools/ToolRouter.h"
#include "kit/speech/SpeechClock.h"
#include "kit/speech/SpeechOutcome.h"

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <vector>

namespace orvane {

// One chat of the assistant: takes the person's messages one at a time on a serial work
// chain, routes each to a set of tool groups, runs it on a live conversation of that set,
// folds the streamed events into the transcript and its tool cards, and keeps the rolling
// memory from which the chat is saved and resumed. Lives on the main thread; the panel reads
// the getters and listens to the change signals.
class AssistantSession : public QObject {
    Q_OBJECT

public:
    using Duration = std::chrono::milliseconds;
    static constexpr Duration defaultIdleTimeout{300'000};
    static constexpr Duration defaultTurnTimeout{45'000};
    static constexpr Duration defaultDrainTimeout{3'000};
    static constexpr Duration defaultHoldCap{600'000};
    static constexpr Duration drainPollInterval{50};
    static constexpr Duration forcedStopWait{2'000};
    static constexpr Duration busyRetryDelay{300};
    static constexpr Duration answerFromResultsLimit{25'000};
    static constexpr Duration summaryLimit{10'000};
    // How long the model may take to pick the tool groups of a message before `work` is used.
    static constexpr Duration routerLimit{5'000};

    struct RouterSettings {
        ToolRouter::Strategy strategy = ToolRouter::Strategy::hybrid;
        QList<ToolGroup> groups;
        int maximumGroups = 2;
        QMap<ToolGroup, QStringList> vocabulary;
    };
    struct Options {
        Duration idleTimeout = defaultIdleTimeout;
        Duration holdCap = defaultHoldCap;
        std::optional<RouterSettings> router;
        std::optional<Duration> turnTimeout;
        Duration drainTimeout = defaultDrainTimeout;
        std::function<QDateTime()> now;
        AssistantContextPolicy contextPolicy = AssistantContextPolicy::rolling;
        // The continuous clock of every timer and wait; the system's when empty.
        std::shared_ptr<SpeechClock> clock;
        // The broker's hold-cap timers; the boot clock's when empty.
        ConfirmBroker::TimerFactory brokerTimers;
    };
    // What the application passes for its own tools.
    static Options nativeOptions();
    // What the application passes for a tool source with groups and limits of its own (the
    // local agent's): the router, its vocabulary and the turn limit are the source's.
    static Options toolSourceOptions();

    struct LiveHandle {
        std::shared_ptr<ConversationHandle> handle;
        std::shared_ptr<bool> pumpCancelled; // the event pump of the conversation
        // The turn the conversation's events belong to: set when a message is sent to it, and
        // read by its sink as each event comes out.
        std::shared_ptr<qint64> turn = std::make_shared<qint64>(0);
    };
    // A candidate chosen from the person's answer to a clarification.
    struct ReplayPick {
        QString id;
        QString label;
        bool assumed = false;
        friend bool operator==(const ReplayPick&, const ReplayPick&) = default;
    };

    AssistantSession(std::shared_ptr<LanguageModelProvider> provider, AssistantToolSource toolSource,
                     Options options, QObject* parent = nullptr);
    // The native tools over the workspace API.
    AssistantSession(std::shared_ptr<LanguageModelProvider> provider, std::shared_ptr<AssistantAPI> api,
                     Options options, QObject* parent = nullptr);
    ~AssistantSession() override;

    // --- what the panel reads ---
    const AssistantTranscript& transcript() const { return m_transcript; }
    const QList<AssistantItem>& items() const { return m_transcript.items; }
    AssistantSessionState state() const { return m_transcript.sessionState; }
    bool isResponding() const { return state() == AssistantSessionState::responding; }
    const QList<SuggestionChip>& suggestions() const { return m_suggestions; }
    bool isApplyingWrite() const { return m_isApplyingWrite; }
    qint64 cumulativeTokens() const { return m_cumulativeTokens; }
    const std::optional<ContextUsage>& latestContextUsage() const { return m_latestContextUsage; }
    int compactionCount() const { return m_compactionCount; }
    const ChatCheckpoint& checkpoint() const { return m_checkpoint; }
    const std::optional<ToolRouter::Decision>& lastRouting() const { return m_lastRouting; }
    const QString& privacyLine() const { return m_privacyLine; }
    LanguageModelProviderID providerID() const { return m_providerID; }
    AssistantContextPolicy contextPolicy() const { return m_contextPolicy; }
    bool hasPendingCard() const { return !m_pendingCards.isEmpty(); }
    // The newest write that waits for the person; none when nothing waits.
    std::optional<QString> pendingCallId() const;
    // Every write that waits for the person, oldest first.
    QStringList pendingCallIds() const;
    // The "getting long" hint of a rolling chat.
    std::optional<QString> conversationLengthNotice() const;

    // --- set by the owner ---
    std::function<std::optional<AssistantWorkspaceContext>()> workspace;
    std::function<void(const AssistantSnapshot&)> onSnapshotChange;

    // --- operations ---
    void start();
    void send(const QString& text);
    // Stops the turn as the chat is put away (another opened, the chat deleted, the application
    // quitting): an answer still streaming is cut, so what came of it is dropped, not kept as
    // an answer.
    void reset();
    QCoro::Task<void> flushPendingWork();
    QCoro::Task<void> waitForCurrentWork();
    void enqueue(std::function<QCoro::Task<void>()> work);
    // Stops the running turn. The answer streaming so far stays as the turn's answer, or with
    // `keepAnswer` false is dropped.
    QCoro::Task<void> stopTurn(bool keepAnswer = true);

    // Write cards. Each decision names the card's call: with several writes waiting, it
    // decides that one only, and nothing when that call no longer waits.
    void applyPendingCard(const QString& callId);
    void cancelPendingCard(const QString& callId);
    // Settles every waiting write with {"status": status} (a new message, a stop).
    QCoro::Task<void> releasePendingCard(QString status);
    std::optional<PendingIssueDraft> moveToComposer(const QString& callId);

    // Saving and restoring.
    AssistantSnapshot snapshot() const;
    QCoro::Task<void> restore(AssistantSnapshot snapshot);
    QCoro::Task<void> refreshCheckpoint();

    // --- internals exposed for the turn machinery and its tests ---
    const std::shared_ptr<AssistantToolDispatcher>& dispatcher() const { return m_dispatcher; }
    const std::shared_ptr<ConfirmBroker>& broker() const { return m_broker; }
    const std::shared_ptr<LanguageModelProvider>& provider() const { return m_provider; }
    const AssistantToolSource& toolSource() const { return m_toolSource; }
    const ToolRouter& router() const { return m_router; }
    Duration turnTimeout() const { return m_turnTimeout; }
    qint64 generation() const { return m_generation; }
    bool needsRecap() const { return m_needsRecap; }
    bool turnInFlight() const { return m_turnInFlight; }
    const std::optional<ToolGroupSet>& activeSet() const { return m_activeSet; }
    QList<ToolGroupSet> liveSets() const { return m_handleOrder; }
    std::shared_ptr<ConversationHandle> liveConversation(const ToolGroupSet& set) const;
    const QHash<QString, QString>& toolArguments() const { return m_toolArguments; }
    const QHash<QString, QString>& modelObservations() const { return m_modelObservations; }

    QCoro::Task<std::shared_ptr<ConversationHandle>> openHandle(ToolGroupSet set);
    QCoro::Task<void> endAllHandles();
    QCoro::Task<void> closeHandles();
    void armIdleTimer();
    void armDeadline();
    QCoro::Task<int> toolResultBudget();
    void noteToolOutput(const QString& callId, const QString& observation);
    // `turn`: the turn the event came from; the events of any turn but the current one (a
    // stopped turn's late end, say) are dropped. Absent for the session's own events.
    void applyEvent(const AssistantEvent& event, const std::optional<QSet<QString>>& toolNames,
                    std::optional<qint64> turn = std::nullopt);
    void patchCard(const QString& callId, std::function<void(ToolCard&)> edit);

    std::optional<ReplayPick> resolveReplayPick(const AssistantTurn::Replay& replay,
                                                const QString& answer) const;
    static QString patchArguments(const QString& arguments, const QString& parameter, const QString& value);

    // The memory message of a fresh conversation; none when it cannot fit.
    QCoro::Task<std::optional<QString>>
    composeMemoryMessage(QString text, std::shared_ptr<ConversationHandle> conversation);
    QCoro::Task<void> compactMemory(qint64 limit);
    static QString quotedLine(const AssistantItem& item);

Q_SIGNALS:
    void transcriptChanged();
    void suggestionsChanged();
    void isApplyingWriteChanged();
    void cumulativeTokensChanged();
    void latestContextUsageChanged();
    void compactionCountChanged();
    void checkpointChanged();
    void lastRoutingChanged();

private:
    // The stop of one one-shot request of the chat (routing, answer from results, summary). Its
    // time limit cancels it, and so do `reset` and `flushPendingWork`, which thus never wait
    // behind a request the server is slow to answer.
    struct RequestStop {
        explicit RequestStop(AssistantSession& session);
        ~RequestStop();
        RequestStop(const RequestStop&) = delete;
        RequestStop& operator=(const RequestStop&) = delete;
        CancellationToken token() const { return source.token(); }
        AssistantSession& session;
        qint64 id;
        CancellationSource source;
    };
    // Stops every one-shot request in flight.
    void stopRequests();
    std::shared_ptr<qint64> turnStampOf(const std::shared_ptr<ConversationHandle>& conversation) const;

    struct Prepared {
        std::shared_ptr<ConversationHandle> conversation;
        QString message;
    };

    void installSink();
    QCoro::Task<void> processMessage(QString text);
    QCoro::Task<void> runTurn(QString text, bool fresh);
    QCoro::Task<ToolGroupSet> route(QString text);
    QList<ToolGroup> clarifyGroups() const;
    ToolGroupSet mergeClarifyGroups(const QList<ToolGroup>& clarify, const ToolGroupSet& routed) const;
    QCoro::Task<void> drainPreviousTurn();
    QCoro::Task<void> waitWhileInFlight(Duration limit);
    void showFailureNotice(std::exception_ptr error);
    QString unreachableText() const;
    QString unavailableText(const std::optional<ModelAvailability::UnavailableReason>& reason) const;
    QCoro::Task<void> handleOverflow(bool wasResponding, std::optional<QString> lastUserText);
    QCoro::Task<void> answerFromResults(QString userText);
    QCoro::Task<void> checkpointAfterTurn();
    QCoro::Task<void> handleDeadline(qint64 serial);
    QCoro::Task<void> openDefaultHandle();
    QCoro::Task<void> teardownConversation();
    QCoro::Task<void> applyPending(QString callId);
    QCoro::Task<void> resolvePending(QString callId, QString status);
    // Takes the call's waiting write out of the pending list; none when it no longer waits
    // (decided, replaced, stopped or past its hold).
    std::optional<PendingToolCard> takePending(const QString& callId);
    // A waiting write whose hold ended without the person (replaced, stopped): its card
    // stops being live and reads cancelled.
    void withdrawPending(const QString& callId);
    QCoro::Task<Prepared> prepareRollingTurn(QString text, ToolGroupSet set);
    QCoro::Task<void> replayClarifiedCall(QString answer, AssistantTurn::Replay replay, ReplayPick pick);
    QCoro::Task<void> dispatchReplay(QString callId, QString name, QString arguments,
                                     std::optional<QString> assumption, qint64 generation);
    void touchHandle(const ToolGroupSet& set);
    QCoro::Task<void> trimHandles();
    void recordCompletedActions();
    QCoro::Task<void> sleep(Duration duration);
    QCoro::Task<void> runChain();

    void setSuggestions(QList<SuggestionChip> chips);
    void setApplyingWrite(bool value);
    void setCumulativeTokens(qint64 value);
    void setLatestContextUsage(std::optional<ContextUsage> value);
    void setCompactionCount(int value);
    void setCheckpoint(ChatCheckpoint value);
    void setLastRouting(std::optional<ToolRouter::Decision> value);
    void setState(AssistantSessionState state);
    void changeTranscript(const std::function<void(AssistantTranscript&)>& change);

    // Observed.
    QList<SuggestionChip> m_suggestions;
    bool m_isApplyingWrite = false;
    qint64 m_cumulativeTokens = 0;
    std::optional<ContextUsage> m_latestContextUsage;
    int m_compactionCount = 0;
    ChatCheckpoint m_checkpoint;
    std::optional<ToolRouter::Decision> m_lastRouting;
    AssistantTranscript m_transcript;

    // Fixed at construction.
    AssistantContextPolicy m_contextPolicy;
    QString m_privacyLine;
    LanguageModelProviderID m_providerID;
    std::shared_ptr<LanguageModelProvider> m_provider;
    AssistantToolSource m_toolSource;
    QSet<QString> m_toolNames;
    std::shared_ptr<ConfirmBroker> m_broker;
    std::shared_ptr<AssistantToolDispatcher> m_dispatcher;
    ToolRouter m_router;
    Duration m_idleTimeout;
    Duration m_turnTimeout;
    Duration m_drainTimeout;
    std::shared_ptr<SpeechClock> m_clock;

    // Bookkeeping of the context code.
    QSet<QString> m_countedItems;
    QSet<QString> m_countedCalls;
    QHash<QString, QString> m_toolArguments;
    QHash<QString, QString> m_modelObservations;

    // Live conversations.
    QHash<ToolGroupSet, LiveHandle> m_handles;
    QList<ToolGroupSet> m_handleOrder;
    std::optional<ToolGroupSet> m_activeSet;
    qint64 m_generation = 0;
    bool m_needsRecap = false;
    bool m_retriedAfterOverflow = false;
    bool m_turnInFlight = false;
    qint64 m_turnSerial = 0;
    qint64 m_turnCount = 0;   // turns sent so far
    qint64 m_currentTurn = 0; // the turn in flight; 0 once it has been stopped
    QHash<qint64, CancellationSource> m_requestStops;
    qint64 m_requestCount = 0;
    qint64 m_requestsStopped = 0;          // how many times the requests were stopped
    QList<PendingToolCard> m_pendingCards; // oldest first
    QHash<QString, QList<std::function<void(ToolCard&)>>> m_deferredPatches;
    QSet<QString> m_foldedCallIds;
    int m_idleTimer = 0;
    int m_deadlineTimer = 0;

    // The work chain.
    std::deque<std::pair<qint64, std::function<QCoro::Task<void>()>>> m_queue;
    bool m_chainRunning = false;
    qint64 m_enqueued = 0;
    qint64 m_finished = 0;
    std::vector<std::pair<qint64, SpeechOutcome<void>>> m_chainWaiters;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace orvane
