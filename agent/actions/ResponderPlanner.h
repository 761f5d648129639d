#pragma once

#include "agent/actions/ResponderIntentTools.h"
#include "agent/actions/ResponderPlannerPrompt.h"
#include "agent/core/AgentClock.h"
#include "ai/providers/LanguageModelProvider.h"

#include <chrono>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QMutex>
#include <QSet>
#include <QString>

namespace orvane {

// The model labels known not to call tools, shared by every turn of one workflow.
class PlannerToolSupport {
public:
    bool isRefused(const QString& label) const;
    void refuse(const QString& label);
    // Whether an error text says that the model cannot use tools.
    static bool isRefusal(const std::optional<QString>& message);

private:
    mutable QMutex m_lock;
    QSet<QString> m_refused;
};

// The one structured answer asked of the model when it does not plan with tools.
struct ResponderPlanDraft {
    QString decision;
    QString reason;
    std::optional<QString> nextStep;
    std::optional<QString> followUp;
    std::optional<bool> draftQuote;
    std::optional<QString> remember;

    static constexpr const char* structuredOutputName = "ResponderPlanDraft";
    static QString jsonSchema();
    // Cleaned proposals; what the offer does not allow is dropped.
    ResponderProposals proposals(const ResponderIntentOffer& offer) const;

    friend bool operator==(const ResponderPlanDraft&, const ResponderPlanDraft&) = default;
};

// Asks the local model what to do about one inquiry: first in a tool-calling turn, else in one
// structured answer. Reads and writes nothing of the service. Every limit runs on `clock`; at
// a limit the outcome comes at once, the request in flight is aborted, and a late answer is
// dropped.
class ResponderPlanner {
public:
    struct Result {
        ResponderActionPlan::Source source = ResponderActionPlan::Source::structured;
        ResponderProposals proposals;
        std::optional<QString> model;
        int calls = 0;
        std::optional<QString> note;
        friend bool operator==(const Result&, const Result&) = default;
    };
    struct Outcome {
        std::optional<Result> planned; // none: failed, and `failure` says why
        QString failure;
        static Outcome plan(Result result) { return {std::move(result), QString()}; }
        static Outcome failed(QString text) { return {std::nullopt, std::move(text)}; }
        friend bool operator==(const Outcome&, const Outcome&) = default;
    };

    static constexpr std::chrono::seconds structuredLimit{90};
    static constexpr qint64 noteMessageLength = 160;
    // 60 s on the on-device model, 120 s on any other.
    static std::chrono::milliseconds toolTurnLimit(const LanguageModelProvider& provider);
    static GenerationSettings structuredSettings();

    explicit ResponderPlanner(
        std::shared_ptr<PlannerToolSupport> toolSupport = std::make_shared<PlannerToolSupport>(),
        AgentClock clock = AgentClock::live());

    // Fails only when `cancel` fires (APIError's cancelled case, at once, the model's request
    // aborted). A model server outside the local network is refused before any request.
    QCoro::Task<Outcome> plan(InboxConversation conversation, ResponderPlannerPrompt::Facts facts,
                              bool returning, qint64 openDeals,
                              std::shared_ptr<LanguageModelProvider> provider,
                              CancellationToken cancel = {}) const;

    std::shared_ptr<PlannerToolSupport> toolSupport;
    AgentClock clock;
};

ORVANE_CODING(ResponderPlanDraft, field("decision", &ResponderPlanDraft::decision),
              field("reason", &ResponderPlanDraft::reason), field("nextStep", &ResponderPlanDraft::nextStep),
              field("followUp", &ResponderPlanDraft::followUp),
              field("draftQuote", &ResponderPlanDraft::draftQuote),
              field("remember", &ResponderPlanDraft::remember))

} // namespace orvane
