/*
 * Takes an inquiry through planning, lead capture before the reply and the remaining actions after
 * it. A run finds or makes the plan for the latest buyer message, saves it in the journal record,
 * carries out an open capture and tells the handler how to go on. Settling comes after the
 * handler's reply step and walks the stored plans, running, closing or leaving each open attempt
 * according to how that step ended. The conversation record ties the two together: attempts have
 * stable keys and states in it, so a repeated run resumes the work instead of planning it twice.
 */
#include "agent/actions/AgenticWorkflow.h"

#include "agent/actions/ResponderActionExecutor.h"
#include "agent/core/ModelHostPolicy.h"
#include "agent/flooring/FlooringQuoteDraft.h"
#include "agent/flooring/FlooringRulesEngine.h"
#include "agent/playbook/ResponderPlaybook.h"
#include "agent/responder/AgentResponderTypes.h"
#include "agent/responder/ConversationHandler.h"
#include "agent/store/AgentJournalStore.h"
#include "ai/providers/LanguageModelProvider.h"

#include <QUuid>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

using Kind = ActionAttempt::Kind;
using Condition = ActionAttempt::Condition;
using State = ActionAttempt::State;
using Decision = ResponderActionPlan::Decision;

ActionAttempt newAttempt(const QString& key, Kind kind, Condition condition, const QString& planId) {
    return ActionAttempt(key, kind, condition, planId, std::nullopt, State::planned, std::nullopt, 0,
                         std::nullopt, std::nullopt, std::nullopt);
}

// Starts from the workspace callback, or from an empty environment without one, and lets the
// handler's scopes replace the callback's when they are known. None keeps the callback's list,
// while an empty list replaces it and so switches scope checks off.
QCoro::Task<AgenticEnvironment> currentEnvironment(const AgenticWorkflow::Environment& environment,
                                                   const AgenticHandlerContext& handler) {
    AgenticEnvironment current = environment ? environment() : AgenticEnvironment{};
    if (handler.grantedScopes) {
        const std::optional<QList<QString>> granted = co_await handler.grantedScopes();
        if (granted)
            current.grantedScopes = *granted;
    }
    co_return current;
}

} // namespace

AgenticWorkflow::Outcome AgenticWorkflow::Outcome::reply(std::shared_ptr<LanguageModelProvider> provider) {
    return {Kind::reply, std::move(provider), QString()};
}

AgenticWorkflow::Outcome AgenticWorkflow::Outcome::leaveForOwner(QString notice) {
    return {Kind::leaveForOwner, nullptr, std::move(notice)};
}

AgenticWorkflow::Outcome AgenticWorkflow::Outcome::deferred(QString reason) {
    return {Kind::deferred, nullptr, std::move(reason)};
}

AgenticWorkflow::AgenticWorkflow(std::shared_ptr<ResponderActions> actions, Environment environment,
                                 AgentClock plannerClock)
    : m_actions(std::move(actions))
    , m_environment(std::move(environment))
    , m_planner(std::make_shared<PlannerToolSupport>(), std::move(plannerClock))
    , m_notices(std::make_shared<AgenticNotices>()) {}

// The journal pointer is borrowed, so its owner must outlive the context. The cancellation token
// is not set here; the overloads that take a ConversationHandler add it.
AgenticHandlerContext AgenticWorkflow::contextOf(const AgentResponderDependencies& deps) {
    AgenticHandlerContext context;
    context.clock = deps.clock;
    context.journal = deps.journal.get();
    // The callback is copied into both lambdas, so they stay valid after the dependencies are
    // gone. Without a callback both stay empty and have to be tested before a call.
    const auto events = deps.events;
    if (events) {
        context.activity = [events](const AgentActivityEntry& entry) {
            events(AgentResponderEvent::activityAdded(entry));
        };
        context.attention = [events](const AgentAttention& attention) {
            events(AgentResponderEvent::notice(attention));
        };
    }
    context.grantedScopes = deps.grantedScopes;
    context.playbook = deps.playbook;
    return context;
}

AgenticWorkflow::Settling AgenticWorkflow::settlingOf(const HandleOutcome& outcome) {
    switch (outcome.kind) {
    case HandleOutcome::Kind::replied:
        return Settling::replied();
    case HandleOutcome::Kind::draftAwaitingApproval:
        return Settling::draftAwaitingApproval();
    case HandleOutcome::Kind::skipped:
        return Settling::skippedByGuard();
    case HandleOutcome::Kind::needsHuman:
        return Settling::needsHuman();
    case HandleOutcome::Kind::modelUnavailable:
        return Settling::modelUnavailable();
    case HandleOutcome::Kind::failed:
        break;
    }
    // A transient failure leaves waiting actions open for a later run; a lasting one counts as
    // left for the owner and runs them.
    return Settling::failed(outcome.transient);
}

QCoro::Task<AgenticWorkflow::Outcome>
AgenticWorkflow::run(InboxConversation conversation, ConversationRecord& record, ResponderPlaybook playbook,
                     std::shared_ptr<LanguageModelProvider> provider, bool firstPass, QSet<QString> tools,
                     const ConversationHandler& handler) {
    AgenticHandlerContext context = contextOf(handler.deps());
    context.cancel = handler.cancellation();
    // The context moves into the coroutine's own parameter, so it lives as long as the task. The
    // record is passed by reference and must outlive the task.
    return run(std::move(conversation), record, std::move(playbook), std::move(provider), firstPass,
               std::move(tools), std::move(context));
}

QCoro::Task<void> AgenticWorkflow::settle(InboxConversation conversation, HandleOutcome outcome,
                                          ConversationRecord& record, ResponderPlaybook playbook,
                                          const ConversationHandler& handler) {
    AgenticHandlerContext context = contextOf(handler.deps());
    context.cancel = handler.cancellation();
    return settle(std::move(conversation), settlingOf(outcome), record, std::move(playbook),
                  std::move(context));
}

// ---- run ---------------------------------------------------------------------------------------

QCoro::Task<AgenticWorkflow::Outcome>
AgenticWorkflow::run(InboxConversation conversation, ConversationRecord& record, ResponderPlaybook playbook,
                     std::shared_ptr<LanguageModelProvider> provider, bool firstPass, QSet<QString> tools,
                     AgenticHandlerContext handler) {
    // No inquiry goes to a model server outside the local network, whatever else happens.
    const std::optional<QString> hostRefusal = ModelHostPolicy::refusal(provider.get());
    // With the provider dropped here, neither planning nor any reply outcome below can hand on the
    // refused model.
    if (hostRefusal)
        provider.reset();
    // A flooring request can go on to the reply step without a model, so a host refusal ends the
    // run only for other inquiries.
    const bool flooring = conversation.submission.hasCapabilityRequest;
    if (!m_actions) {
        // No workspace writes: nothing to plan or capture, only the host rule to keep.
        if (hostRefusal && !flooring)
            co_return Outcome::leaveForOwner(*hostRefusal +
                                             u" Generic replies need the model, so this one is yours."_s);
        co_return Outcome::reply(provider);
    }

    const Anchor anchor = latestBuyerMessage(conversation);
    const AgenticEnvironment environment = co_await currentEnvironment(m_environment, handler);
    handler.cancel.throwIfCancelled();

    std::optional<ResponderActionPlan> plan;
    // Plans are looked up by the anchor id: another run for the same message reuses its plan, and
    // a newer buyer message finds none.
    if (record.agentic)
        plan = record.agentic->plan(anchor.id);
    // Only a first pass makes plans. A later pass without one goes straight to the reply and
    // leaves the workspace alone.
    if (!plan && !firstPass) {
        if (hostRefusal && !flooring)
            co_return Outcome::leaveForOwner(*hostRefusal);
        co_return Outcome::reply(provider);
    }
    if (!plan) {
        const ResponderActionPlan made = co_await makePlan(conversation, record, playbook, provider,
                                                           hostRefusal, tools, environment, anchor, handler);
        plan = made;
    }

    ResponderActionExecutor executor(m_actions, environment, handler, m_notices);
    // Only captures run here; the other kinds wait for settle. The attempt is looked up anew each
    // time because the executor works on the same record. Later plans can list the same capture
    // key, and one already closed is passed over.
    for (const QString& key : plan->actionKeys) {
        if (!record.agentic)
            break;
        const std::optional<ActionAttempt> attempt = record.agentic->attempt(key);
        if (!attempt || attempt->kind != Kind::capture || !attempt->isOpen())
            continue;
        // A stopped run writes nothing more; the attempt waits in the journal for the next one.
        handler.cancel.throwIfCancelled();
        const ActionOutcome outcome = co_await executor.run(key, *plan, conversation, record, playbook);
        // A deferred capture stops the run before any reply. Other outcomes, whatever they were,
        // do not hold the reply back.
        if (outcome.kind == ActionOutcome::Kind::deferred)
            co_return Outcome::deferred(outcome.reason);
    }

    switch (plan->decision) {
    case Decision::spam:
        co_return Outcome::leaveForOwner(
            u"The local model judged this inquiry to be spam, so it was not captured or "
            u"answered. Check it in Orvane."_s);
    case Decision::leaveForOwner:
        // The planner's wish to leave a flooring inquiry to the owner does not stop it here: it
        // still goes on to the reply step.
        if (flooring)
            co_return Outcome::reply(provider);
        if (plan->reason)
            co_return Outcome::leaveForOwner(u"The local agent left this for you: "_s + *plan->reason);
        co_return Outcome::leaveForOwner(u"The local agent left this inquiry for you."_s);
    case Decision::reply:
        break;
    }
    // This comes after the capture loop on purpose: the lead is captured even when no reply can be
    // written.
    if (hostRefusal && !flooring)
        co_return Outcome::leaveForOwner(*hostRefusal +
                                         u" Generic replies need the model, so this one is yours."_s);
    co_return Outcome::reply(provider);
}

// Works out which actions are allowed, asks the model if it can be reached, then records the
// attempts and the plan. A failing model does not fail the plan, it only leaves a note. The
// journal must be set, as the plan is saved through it.
QCoro::Task<ResponderActionPlan>
AgenticWorkflow::makePlan(const InboxConversation& conversation, ConversationRecord& record,
                          const ResponderPlaybook& playbook, std::shared_ptr<LanguageModelProvider> provider,
                          std::optional<QString> hostRefusal, const QSet<QString>& tools,
                          const AgenticEnvironment& environment, const Anchor& anchor,
                          const AgenticHandlerContext& handler) {
    const QDateTime now = handler.clock.now();
    // Changes go into a copy, so the caller's record stays as it was if the save further down
    // throws.
    AgenticRecord agentic = record.agentic.value_or(AgenticRecord{});
    // The fixed suffix allows one attempt of its kind per conversation, while the follow-up key
    // carries the anchor id and allows one per buyer message. Three planned messages can give
    // three follow-up keys but share one capture key.
    const QString captureKey = ActionAttempt::makeKey(conversation.id, Kind::capture, u"1"_s);
    const QString followUpKey = ActionAttempt::makeKey(conversation.id, Kind::followUp, anchor.id);
    const QString quoteDraftKey = ActionAttempt::makeKey(conversation.id, Kind::quoteDraft, u"1"_s);
    const QString quoteLinesKey = ActionAttempt::makeKey(conversation.id, Kind::quoteLines, u"1"_s);
    const QString quoteLinkKey = ActionAttempt::makeKey(conversation.id, Kind::quoteLink, u"1"_s);
    const QString memoryKey = ActionAttempt::makeKey(conversation.id, Kind::memory, u"1"_s);

    // Stays empty unless the rules produce an estimate, and without a basis no quote is planned.
    std::optional<FlooringQuoteDraft::Basis> basis;
    if (const auto& inquiry = conversation.submission.capabilityRequest) {
        const auto decision = FlooringRulesEngine::evaluate(
            *inquiry, playbook, now, conversation.requiresHumanApproval, AgentClock::calendar());
        std::optional<FlooringEstimate> estimate;
        if (decision && decision->body.estimate())
            estimate = *decision->body.estimate();
        if (const auto pair = estimateAndInquiry(estimate, inquiry))
            basis = FlooringQuoteDraft::basis(pair->estimate, pair->inquiry, playbook);
    }

    const auto& autonomy = playbook.autonomy;
    const auto allows = [&](Kind kind) { return missingScopes(kind, environment.grantedScopes).isEmpty(); };
    const bool captureGate =
        autonomy.captureLeads && tools.contains(u"capture_discovery_request"_s) && allows(Kind::capture);
    // Follow-ups do not depend on the capture gate, unlike quotes and memory. With a limit of 2, a
    // count of 1 still passes and a count of 2 does not.
    const bool followUpGate =
        autonomy.followUps && tools.contains(u"create_issue"_s) && allows(Kind::followUp) &&
        agentic.followUpCount() < autonomy.maxFollowUpsPerConversation && !agentic.attempt(followUpKey);
    // The draft, its lines and its link are gated as one: a single missing tool or scope rules out
    // all three, so no quote is planned that could not be carried through.
    const bool quoteGate =
        captureGate && autonomy.quoteDrafts && tools.contains(u"create_invoice_draft"_s) &&
        tools.contains(u"get_invoice"_s) && tools.contains(u"update_invoice_draft"_s) &&
        tools.contains(u"attach_discovery_quote"_s) &&
        scopesGranted({Kind::quoteDraft, Kind::quoteLines, Kind::quoteLink}, environment) &&
        basis.has_value() && !agentic.attempt(quoteDraftKey);
    const bool memoryGate = captureGate && autonomy.memory && tools.contains(u"append_memory"_s) &&
                            scopesGranted({Kind::memory}, environment) && !agentic.attempt(memoryKey);

    // Besides explaining the plan, a note set before the model is asked means that it will not be
    // asked.
    std::optional<QString> note;
    std::optional<ResponderPlanner::Result> result;
    bool modelPlanned = false;
    ResponderIntentOffer offer;
    if (hostRefusal) {
        note = hostRefusal;
    } else if (!provider) {
        note = u"No local model is set up."_s;
    } else {
        const ModelAvailability availability = co_await provider->checkAvailability();
        handler.cancel.throwIfCancelled();
        if (!availability.isAvailable())
            note = u"The local model is not available: "_s + availability.message().value_or(QString());
    }
    if (!note) {
        // Stays true even if the planner then fails, so the narrower offer made to the model still
        // limits what is recorded below.
        modelPlanned = true;
        bool quoteHandling = false;
        if (quoteGate) {
            std::optional<ResponderDiscoveryState> state;
            try {
                state = co_await m_actions->discoveryRequestState(conversation.requestId,
                                                                  conversation.profileId, handler.cancel);
            } catch (...) {
                // A failed lookup only withdraws the quote. This catch also swallows a
                // cancellation, so the check right after it is what ends a stopped run.
                state.reset();
            }
            handler.cancel.throwIfCancelled();
            quoteHandling = state && state->handling == u"quote"_s;
        }
        const SenderCheck sender =
            co_await checkSender(conversation.submission.buyer.email, *m_actions, handler.cancel);
        handler.cancel.throwIfCancelled();
        // The answer has three states, and an empty optional equals neither false nor true. For a
        // sender who could not be checked both flags are therefore false.
        const bool unknown = sender.known == false;
        const bool knownContact = sender.known == true;
        // Quotes and memory are offered only for senders confirmed as unknown; known and unchecked
        // ones can still get capture and a follow-up.
        offer = ResponderIntentOffer{captureGate, followUpGate, quoteGate && quoteHandling && unknown,
                                     memoryGate && unknown};
        ResponderPlannerPrompt::Facts facts;
        facts.businessName = playbook.businessName;
        facts.offer = offer;
        if (conversation.submission.hasCapabilityRequest)
            facts.rulesAnswer = rulesAnswer(conversation, playbook, now);
        facts.requiresHumanApproval = conversation.requiresHumanApproval;
        facts.tools = true;
        // Throws when the run is cancelled, the model's request aborted.
        const ResponderPlanner::Outcome planned =
            co_await m_planner.plan(conversation, facts, knownContact,
                                    knownContact ? sender.openDealCount : 0, provider, handler.cancel);
        if (!planned.planned) {
            note = u"The local model gave no usable plan. "_s + planned.failure;
        } else {
            result = planned.planned;
            // Spam drops every action and the reply, so it stands only for a confirmed unknown
            // sender. Otherwise it is softened to leaving the inquiry to the owner, which still
            // captures the lead.
            if (result->proposals.decision == Decision::spam && !unknown) {
                result->proposals.decision = Decision::leaveForOwner;
                result->proposals.reason =
                    u"The model called this spam, but the sender is a known contact (or could not be checked)."_s;
            }
        }
    }
    const ResponderProposals proposals = result ? result->proposals : ResponderProposals{};

    // Without a usable model plan the decision falls back to replying.
    const Decision decision = proposals.decision.value_or(Decision::reply);
    QList<QString> keys;
    bool quoteAdded = false;
    bool memoryAdded = false;
    // A spam plan is saved with no actions, so the next run finds it and does not ask the model
    // again.
    if (decision != Decision::spam) {
        if (captureGate) {
            // An existing capture is never replaced, since that would reopen a finished one. Its
            // key is listed all the same, so an open capture from an earlier message is tried
            // again.
            if (!agentic.attempt(captureKey))
                agentic.actions.append(newAttempt(captureKey, Kind::capture, Condition::always, anchor.id));
            keys.append(captureKey);
        }
        if (followUpGate) {
            // The follow-up is recorded even when the model did not propose one. It then waits
            // under the leftForOwner condition until settle knows whether a person has to step in.
            agentic.upsertAttempt(newAttempt(followUpKey, Kind::followUp,
                                             proposals.followUp ? Condition::always : Condition::leftForOwner,
                                             anchor.id));
            keys.append(followUpKey);
        }
        // If the model was asked, what it was offered counts; otherwise the gate alone does. The
        // proposals must want the quote in both cases.
        const bool quoteFlag = modelPlanned ? offer.quote : quoteGate;
        if (quoteFlag && proposals.draftQuote) {
            agentic.upsertAttempt(newAttempt(quoteDraftKey, Kind::quoteDraft, Condition::always, anchor.id));
            agentic.upsertAttempt(newAttempt(quoteLinesKey, Kind::quoteLines, Condition::always, anchor.id));
            agentic.upsertAttempt(newAttempt(quoteLinkKey, Kind::quoteLink, Condition::always, anchor.id));
            // settle goes through the keys in this order, so the draft comes before its lines and
            // its link.
            keys.append({quoteDraftKey, quoteLinesKey, quoteLinkKey});
            quoteAdded = true;
        }
        const bool memoryFlag = modelPlanned ? offer.memory : memoryGate;
        if (memoryFlag && proposals.memory) {
            agentic.upsertAttempt(newAttempt(memoryKey, Kind::memory, Condition::always, anchor.id));
            keys.append(memoryKey);
            memoryAdded = true;
        }
    }

    ResponderActionPlan plan;
    plan.id = anchor.id;
    plan.sequence = conversation.sequence;
    plan.createdAt = now;
    plan.source = result ? result->source : ResponderActionPlan::Source::deterministic;
    plan.decision = decision;
    plan.reason = proposals.reason;
    // A reason noted here for doing without the model takes precedence over the planner's own
    // note.
    plan.note = note ? note : (result ? result->note : std::nullopt);
    plan.model = result ? result->model : std::nullopt;
    plan.plannerCalls = result ? result->calls : 0;
    plan.actionKeys = keys;
    plan.nextStep = proposals.nextStep;
    plan.followUpSuggestion = proposals.followUp;
    // The memory text and the quote basis are kept only when their attempts were recorded, so the
    // plan holds no content without an action.
    plan.memoryEntry = memoryAdded ? proposals.memory : std::nullopt;
    plan.quote = quoteAdded ? basis : std::nullopt;

    agentic.upsertPlan(plan);
    ConversationRecord planned = record;
    planned.agentic = agentic;
    planned.updatedAt = handler.clock.now();
    // A plan the journal could not keep is made again by the next first pass.
    co_await upsertOrRestore(*handler.journal, planned);
    // The caller's record takes the plan only after the save, so no action runs from a plan that
    // failed to save. A cancellation noticed next leaves the plan in place for the following run.
    record = planned;
    handler.cancel.throwIfCancelled();

    // Only a refused host is announced as an activity; the other reasons for planning without the
    // model stay in the plan's note.
    if (hostRefusal) {
        AgentActivityEntry entry;
        entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
        entry.at = handler.clock.now();
        entry.kind = AgentActivityEntry::Kind::attention;
        entry.conversationId = conversation.id;
        entry.requestId = conversation.requestId;
        entry.profileId = conversation.profileId;
        entry.profileName = conversation.profileName;
        entry.summary = u"Planned without the model: "_s + *hostRefusal;
        try {
            handler.journal->appendActivity(entry);
        } catch (const std::exception&) {
            // The entry stays in memory; the event still goes out.
        }
        if (handler.activity)
            handler.activity(entry);
    }
    co_return plan;
}

// ---- settle ------------------------------------------------------------------------------------

QCoro::Task<void> AgenticWorkflow::settle(InboxConversation conversation, Settling outcome,
                                          ConversationRecord& record, ResponderPlaybook playbook,
                                          AgenticHandlerContext handler) {
    if (!record.agentic || !m_actions)
        co_return;
    // Unsettled plans count as well as open attempts, because a plan without actions, such as one
    // for spam, still needs its settled time. If nothing is open, neither the scopes nor the
    // journal are touched.
    const auto anyOpen = [&] {
        for (const ActionAttempt& attempt : record.agentic->actions) {
            if (attempt.isOpen())
                return true;
        }
        for (const ResponderActionPlan& plan : record.agentic->plans) {
            if (!plan.settledAt)
                return true;
        }
        return false;
    };
    if (!anyOpen())
        co_return;
    const Anchor anchor = latestBuyerMessage(conversation);
    // A conversation skipped by a guard has no reply to wait for, so it passes this check, and an
    // open capture listed in a plan is run in the loop below.
    if (!outcome.skipped) {
        // The reply's own settling waits until the lead is captured.
        for (const ActionAttempt& attempt : record.agentic->actions) {
            if (attempt.kind == Kind::capture && attempt.isOpen())
                co_return;
        }
    }

    handler.cancel.throwIfCancelled();
    const AgenticEnvironment environment = co_await currentEnvironment(m_environment, handler);
    handler.cancel.throwIfCancelled();
    ResponderActionExecutor executor(m_actions, environment, handler, m_notices);
    const QDateTime now = handler.clock.now();
    // Without a journal the changes stay in the caller's record.
    const auto save = [&] {
        record.updatedAt = now;
        if (!handler.journal)
            return;
        try {
            handler.journal->upsertRecord(record);
        } catch (const std::exception&) {
            // The journal holds the record in memory; the next save writes it.
        }
    };
    const auto skip = [&](ActionAttempt attempt, const QString& note) {
        attempt.state = State::skipped;
        attempt.note = note;
        attempt.finishedAt = now;
        record.agentic->upsertAttempt(attempt);
    };

    // The loop walks a copy, because storing a plan or running the executor can change the
    // record's own list under it.
    const QList<ResponderActionPlan> plans = record.agentic->plans;
    for (const ResponderActionPlan& plan : plans) {
        const bool current = plan.id == anchor.id;
        for (const QString& key : plan.actionKeys) {
            // Read anew from the record, since an action run earlier in this loop may have changed
            // it.
            const std::optional<ActionAttempt> attempt = record.agentic->attempt(key);
            if (!attempt || !attempt->isOpen())
                continue;
            // Take a follow-up waiting under leftForOwner for the current message: after a reply
            // it is skipped, after a run that needs a person it is carried out, and when the model
            // was unavailable it stays open. For an older message it is closed in all three cases.
            bool runIt = false;
            // One saved as under way was decided on: it is carried out (or closed by the
            // executor with a notice), whatever the outcome of this run.
            if (attempt->condition == Condition::always || attempt->state == State::pending) {
                runIt = true;
            } else if (!current) {
                skip(*attempt, u"A newer message came in before this one was settled."_s);
            } else if (!outcome.leftForOwnerSettle) {
                continue;
            } else if (outcome.leftForOwnerRun) {
                runIt = true;
            } else {
                skip(*attempt, u"Not needed: the agent answered."_s);
            }
            if (!runIt)
                continue;
            // Between writes: a stopped run leaves the rest planned for the next one.
            handler.cancel.throwIfCancelled();
            const ActionOutcome ran = co_await executor.run(key, plan, conversation, record, playbook);
            // A deferral ends the whole pass. What has been done is saved, this plan gets no
            // settled time and later plans stay untouched, so the next settle takes up here again.
            if (ran.kind == ActionOutcome::Kind::deferred) {
                save();
                co_return;
            }
        }
        // Older plans are closed whatever the outcome; the current one stays unsettled while its
        // waiting attempts may still be needed.
        if (!current || outcome.leftForOwnerSettle) {
            // The stored plan is fetched again so that changes made while its actions ran are not
            // overwritten by the loop's copy. A settled time already there is kept.
            std::optional<ResponderActionPlan> stored = record.agentic->plan(plan.id);
            if (stored && !stored->settledAt) {
                stored->settledAt = now;
                record.agentic->upsertPlan(*stored);
            }
        }
    }
    save();
}

} // namespace orvane
