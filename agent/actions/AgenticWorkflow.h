#pragma once

#include "agent/actions/AgenticEnvironment.h"
#include "agent/actions/ResponderActions.h"
#include "agent/actions/ResponderPlanner.h"
#include "agent/core/AgentClock.h"
#include "agent/flooring/FlooringResultBody.h"
#include "agent/inbox/InboxConversation.h"
#include "agent/playbook/ResponderPlaybook.h"
#include "agent/store/AgentAttention.h"
#include "agent/store/AgentJournalRecords.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QSet>
#include <QString>

namespace orvane {

class AgentJournalStore;
class ConversationHandler;
class LanguageModelProvider;
struct AgentResponderDependencies;
struct HandleOutcome;

// What the workflow needs of the conversation handler that calls it: its dependencies' clock,
// journal, event callback (as the two events the workflow emits) and granted-scope source.
struct AgenticHandlerContext {
    // None when the scopes are not known.
    using GrantedScopes = std::function<QCoro::Task<std::optional<QList<QString>>>()>;

    AgentClock clock;
    AgentJournalStore* journal = nullptr;
    std::function<void(const AgentActivityEntry&)> activity; // the responder's `activity` event
    std::function<void(const AgentAttention&)> attention;    // the responder's `attention` event
    GrantedScopes grantedScopes;                             // empty without OAuth
    // The playbook as it stands now, read again just before each write; none in some tests.
    std::function<QCoro::Task<ResponderPlaybook>()> playbook;
    // The run's cancellation: a pause, stop or sign-out ends the work in flight and sends
    // nothing more; what was planned stays in the journal for the next run.
    CancellationToken cancel;
};

// Plans, for one inquiry conversation, what the agent does besides replying, captures the lead
// before the reply and settles the other actions after it. Shared by every conversation of a
// responder; it keeps nothing per conversation: plans and attempts live in the journal record.
class AgenticWorkflow {
public:
    using Environment = std::function<AgenticEnvironment()>;

    // How the handler goes on after a run.
    struct Outcome {
        enum class Kind { reply, leaveForOwner, deferred };

        Kind kind = Kind::reply;
        // reply: the model to reply with; none without one or when its host is refused.
        std::shared_ptr<LanguageModelProvider> provider;
        QString text; // leaveForOwner: the notice; deferred: the reason

        static Outcome reply(std::shared_ptr<LanguageModelProvider> provider);
        static Outcome leaveForOwner(QString notice);
        static Outcome deferred(QString reason);
        const QString& notice() const { return text; }
        const QString& reason() const { return text; }

        friend bool operator==(const Outcome&, const Outcome&) = default;
    };

    // The handler's outcome as settling reads it. One factory per outcome of a handler run.
    struct Settling {
        bool skipped = false;            // a guard left the conversation alone
        bool leftForOwnerSettle = false; // left-for-owner attempts are closed or run
        bool leftForOwnerRun = false;    // … and run rather than skipped

        static Settling replied() { return {false, true, false}; }
        static Settling draftAwaitingApproval() { return {false, true, false}; }
        static Settling skippedByGuard() { return {true, true, false}; }
        static Settling needsHuman() { return {false, true, true}; }
        static Settling modelUnavailable() { return {false, false, false}; }
        static Settling failed(bool transient) {
            return transient ? Settling{false, false, false} : Settling{false, true, true};
        }

        friend bool operator==(const Settling&, const Settling&) = default;
    };

    // `actions` may be none: then no plan is made and nothing is written, but the run still
    // keeps inquiries away from a model server outside the local network.
    AgenticWorkflow(std::shared_ptr<ResponderActions> actions, Environment environment,
                    AgentClock plannerClock = AgentClock::live());

    // Once per evaluation of a conversation, after the guards and before the reply strategy.
    // `record` is changed in place. Throws what saving the record after planning throws and
    // what the executor throws.
    QCoro::Task<Outcome> run(InboxConversation conversation, ConversationRecord& record,
                             ResponderPlaybook playbook, std::shared_ptr<LanguageModelProvider> provider,
                             bool firstPass, QSet<QString> tools, AgenticHandlerContext handler);

    // The same, reading the handler's dependencies.
    QCoro::Task<Outcome> run(InboxConversation conversation, ConversationRecord& record,
                             ResponderPlaybook playbook, std::shared_ptr<LanguageModelProvider> provider,
                             bool firstPass, QSet<QString> tools, const ConversationHandler& handler);

    // After every handler run, whatever its outcome: runs or closes the follow-up actions that
    // waited for it. Fails only with the executor's errors.
    QCoro::Task<void> settle(InboxConversation conversation, Settling outcome, ConversationRecord& record,
                             ResponderPlaybook playbook, AgenticHandlerContext handler);
    QCoro::Task<void> settle(InboxConversation conversation, HandleOutcome outcome,
                             ConversationRecord& record, ResponderPlaybook playbook,
                             const ConversationHandler& handler);

    static AgenticHandlerContext contextOf(const AgentResponderDependencies& deps);
    static Settling settlingOf(const HandleOutcome& outcome);

    // The id of the latest buyer message, or "submission"; the text of that message.
    struct Anchor {
        QString id;
        std::optional<QString> text;
        friend bool operator==(const Anchor&, const Anchor&) = default;
    };
    static constexpr QLatin1StringView submissionAnchor{"submission"};
    static Anchor latestBuyerMessage(const InboxConversation& conversation);

    struct EstimateAndInquiry {
        FlooringEstimate estimate;
        FlooringInquiry inquiry;
    };
    static std::optional<EstimateAndInquiry>
    estimateAndInquiry(const std::optional<FlooringEstimate>& estimate,
                       const std::optional<FlooringInquiry>& inquiry);

    // known: none when the contacts could not be searched.
    struct SenderCheck {
        std::optional<bool> known;
        qint64 openDealCount = 0;
        friend bool operator==(const SenderCheck&, const SenderCheck&) = default;
    };
    static QCoro::Task<SenderCheck> checkSender(std::optional<QString> email, ResponderActions& actions,
                                                CancellationToken cancel = {});

    static bool scopesGranted(const QList<ActionAttempt::Kind>& kinds, const AgenticEnvironment& environment);
    // What the flooring rules would answer, as a phrase for the planner.
    static QString rulesAnswer(const InboxConversation& conversation, const ResponderPlaybook& playbook,
                               const QDateTime& now);

    const std::shared_ptr<ResponderActions>& actions() const { return m_actions; }
    const ResponderPlanner& planner() const { return m_planner; }
    const std::shared_ptr<AgenticNotices>& notices() const { return m_notices; }

private:
    struct Gates;
    QCoro::Task<ResponderActionPlan> makePlan(const InboxConversation& conversation,
                                              ConversationRecord& record, const ResponderPlaybook& playbook,
                                              std::shared_ptr<LanguageModelProvider> provider,
                                              std::optional<QString> hostRefusal, const QSet<QString>& tools,
                                              const AgenticEnvironment& environment, const Anchor& anchor,
                                              const AgenticHandlerContext& handler);

    std::shared_ptr<ResponderActions> m_actions;
    Environment m_environment;
    ResponderPlanner m_planner;
    std::shared_ptr<AgenticNotices> m_notices;
};

} // namespace orvane
