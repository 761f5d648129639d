#pragma once

#include "ai/dispatch/AssistantAPI.h"
#include "ai/dispatch/AssistantToolContext.h"
#include "ai/dispatch/AssistantTurn.h"
#include "ai/dispatch/ConfirmBroker.h"
#include "ai/dispatch/IdentifierIndex.h"
#include "ai/dispatch/SharedLoad.h"
#include "ai/dispatch/ToolResult.h"
#include "ai/tools/BridgedTool.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

namespace orvane {

// How one tool call ended, and the text the model reads.
struct ToolDispatchResult {
    enum class Outcome {
        applied,
        clarify,
        cancelled,
        movedToComposer,
        failed,
        unknownTool,
        invalidArguments,
        duplicate
    };
    QString json;
    Outcome outcome = Outcome::applied;

    static QString outcomeName(Outcome outcome);
    static std::optional<Outcome> outcomeFromName(const QString& name);
    static const ToolDispatchResult& unknownTool();
    static const ToolDispatchResult& invalidArguments();
    friend bool operator==(const ToolDispatchResult&, const ToolDispatchResult&) = default;
};

// What the session needs to show a write and later perform it.
struct PendingToolCard {
    QString callId;
    QList<ConfirmLine> summary;
    ToolPlan::Execute execute;
    ToolPlan::ComposerDraft composerDraft;
};

// Carries out the model's tool calls: checks and admits each against the turn, runs read
// tools, holds write tools for the person's decision, and answers with one JSON text.
// One per conversation; several calls may be in flight at once.
class AssistantToolDispatcher : public std::enable_shared_from_this<AssistantToolDispatcher> {
public:
    using MissingWorkspace = orvane::MissingWorkspace;
    using WorkspaceProvider = std::function<QCoro::Task<std::optional<AssistantWorkspaceContext>>()>;

    // Reports to the session's tool cards; any callback may be left empty.
    struct Sink {
        std::function<void(const QString& callId, const QList<SuggestionChip>& chips)> clarified;
        std::function<void(const PendingToolCard& card)> proposed;
        std::function<void(const QString& callId, const QList<SuggestionChip>& chips)> applied;
        std::function<void(const QString& callId, const QString& message)> failed;
        std::function<void(const QString& callId, const ToolCardLabel& label)> labelled;
        std::function<void(const QString& callId, const std::optional<QString>& into)> folded;
        std::function<void(const QString& callId, const ToolPresentation& presentation)> presented;
        // A held write that stopped waiting without the person's decision (replaced by a
        // later proposal, or its turn stopped): its card is no longer live.
        std::function<void(const QString& callId)> withdrawn;
    };
    // What the model reads, and the card says, when a held write waited past its hold.
    static const QString& holdExpiredMessage();

    static std::shared_ptr<AssistantToolDispatcher>
    create(std::shared_ptr<AssistantAPI> api, WorkspaceProvider workspace, const QList<BridgedTool>& tools,
           std::shared_ptr<ConfirmBroker> broker, std::function<QDateTime()> now, bool presentationEnabled);

    void setSink(std::optional<Sink> sink) { m_sink = std::move(sink); }
    void setTurn(std::shared_ptr<AssistantTurn> turn) { m_turn = std::move(turn); }
    const std::shared_ptr<AssistantTurn>& turn() const { return m_turn; }
    const std::shared_ptr<IdentifierIndex>& identifiers() const { return m_identifiers; }
    const std::shared_ptr<ConfirmBroker>& broker() const { return m_broker; }
    // The conversation's writes whose answer was lost; kept across the caches' resets, since
    // the service may hold them whatever the panel shows.
    const std::shared_ptr<UnsettledWrites>& unsettledWrites() const { return m_unsettled; }

    // Cancels and empties the list caches, forgets the handles, cancels every hold.
    void resetCaches();
    // Fails with a cancellation, ProviderError::toolHoldTimedOut or toolBudgetExhausted.
    QCoro::Task<ToolDispatchResult> dispatch(QString callId, QString name, QString argumentsJSON);
    QCoro::Task<std::optional<ToolPlan>> planTool(QString name, QString argumentsJSON);
    QCoro::Task<std::optional<ToolResult>> runTool(QString name, QString argumentsJSON);
    ToolPlan mergeAssumptions(ToolPlan plan);
    QCoro::Task<AssistantToolContext> makeContext();

    QCoro::Task<QList<Project>> projects(std::optional<QString> teamKey);
    QCoro::Task<QList<Initiative>> initiatives();
    QCoro::Task<QList<Cycle>> cycles(std::optional<QString> teamKey);
    QSet<DeviceRecordingKind> deviceRecordingKinds() const { return m_api->deviceRecordingKinds(); }
    QCoro::Task<InvoicingAccess> currentInvoicingAccess();

    static QString appendAssumed(const QString& text, const QStringList& assumptions);
    static std::optional<QString> keyForValue(const QString& argumentsJSON, const QString& phrase);
    // How a tool's or a write's answer ended, by its status: the one reading of them in the app,
    // for the model's turn and the person's card alike.
    static ToolDispatchResult::Outcome decisionOutcome(const QString& text);
    static QString errorMessage(std::exception_ptr error);

private:
    AssistantToolDispatcher() = default;
    struct CallState;
    QCoro::Task<ToolDispatchResult> answerQuestion(const CallState& call, const ToolResult& result,
                                                   QString text);
    void report(const std::function<void()>& step) const;
    void dropPlanningCaches();

    // A write card's execute on the lost-answer road.
    ToolPlan guarded(const BridgedTool& tool, const QString& argumentsJSON, ToolPlan plan) const;

    std::shared_ptr<IdentifierIndex> m_identifiers = std::make_shared<IdentifierIndex>();
    std::shared_ptr<UnsettledWrites> m_unsettled = std::make_shared<UnsettledWrites>();
    std::shared_ptr<ConfirmBroker> m_broker;
    QHash<QString, BridgedTool> m_tools;
    std::shared_ptr<AssistantAPI> m_api;
    WorkspaceProvider m_workspace;
    std::function<QDateTime()> m_now;
    std::optional<Sink> m_sink;
    bool m_presentationEnabled = false;
    std::shared_ptr<AssistantTurn> m_turn = std::make_shared<AssistantTurn>(false);

    template <class T>
    struct KeyedLoad {
        std::optional<QString> teamKey;
        std::shared_ptr<SharedLoad<T>> load;
    };
    std::optional<KeyedLoad<Project>> m_projectsCache;
    std::shared_ptr<SharedLoad<Initiative>> m_initiativesCache;
    std::optional<KeyedLoad<Cycle>> m_cyclesCache;
    std::shared_ptr<SharedLoad<WorkspaceMember>> m_membersCache;
    // Write cards still waiting, by tool: a later turn's proposal of the same tool replaces
    // the earlier card, which is settled as cancelled.
    struct HeldWrite {
        QString callId;
        std::weak_ptr<AssistantTurn> turn;
    };
    QHash<QString, HeldWrite> m_heldWrites;
};

} // namespace orvane
