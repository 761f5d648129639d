/*
 * Decides how a conversation is to be answered and returns the decision as a ReplyPlan.
 * RulesThenModelStrategy::plan picks the route: a flooring inquiry without an answer goes to the
 * rules engine, everything else to the model or a person. The chosen coroutine then does the work
 * and reports a missing provider, a refused host or an unreadable inquiry as a plan with a reason.
 * Both routes ask ModelHostPolicy before a ReplyComposer is given any conversation text.
 */
#include "agent/reply/ReplyStrategy.h"

#include "agent/core/ModelHostPolicy.h"
#include "agent/flooring/FlooringRulesEngine.h"
#include "agent/playbook/ResponderPlaybook.h"
#include "agent/reply/ReplyComposer.h"
#include "ai/providers/LanguageModelProvider.h"

#include <QHashFunctions>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

// Fills the body and rule and leaves the message empty; the other three factories do the reverse,
// so the kind tells a reader which fields hold something.
ReplyPlan ReplyPlan::flooring(FlooringResultBody body, QString rule) {
    return ReplyPlan(Kind::flooring, std::move(body), std::move(rule), {});
}

ReplyPlan ReplyPlan::text(QString text) {
    return ReplyPlan(Kind::text, {}, {}, std::move(text));
}

ReplyPlan ReplyPlan::needsHuman(QString reason) {
    return ReplyPlan(Kind::needsHuman, {}, {}, std::move(reason));
}

ReplyPlan ReplyPlan::modelUnavailable(QString reason) {
    return ReplyPlan(Kind::modelUnavailable, {}, {}, std::move(reason));
}

// Of a flooring body, just the message text enters the hash. Bodies that differ elsewhere may
// collide, which costs a comparison but breaks nothing.
size_t qHash(const ReplyPlan& plan, size_t seed) {
    // Bodies compare canonically equivalent texts as equal, so they hash in one form.
    if (plan.kind() == ReplyPlan::Kind::flooring)
        return qHashMulti(seed, static_cast<int>(plan.kind()),
                          plan.body().message().normalized(QString::NormalizationForm_D), plan.rule());
    // The kind is mixed in because a reply and a reason can carry the same text and still be
    // different plans.
    return qHashMulti(seed, static_cast<int>(plan.kind()), plan.message());
}

namespace {

// Parameters are taken by value because the coroutine frame must own them across co_await;
// references to the caller's objects could dangle once plan() has returned.
QCoro::Task<ReplyPlan> planFlooring(InboxConversation conversation, ResponderPlaybook playbook,
                                    std::shared_ptr<LanguageModelProvider> provider, QDateTime now,
                                    AgentClock clock, CancellationToken cancel) {
    // The inquiry can be absent even though isFlooring() was true, so it is checked before the
    // rules run.
    const std::optional<FlooringInquiry> inquiry = conversation.flooringInquiry();
    if (!inquiry)
        co_return ReplyPlan::needsHuman(
            u"This flooring inquiry uses a version of the contract this computer cannot read."_s);
    // The rules alone settle the decision. Without a provider, with rewording turned off or with a
    // refused host, it goes out as they gave it, so this route never ends in modelUnavailable.
    std::optional<FlooringDecision> decision = FlooringRulesEngine::evaluate(
        *inquiry, playbook, now, conversation.requiresHumanApproval, AgentClock::calendar());
    if (!decision)
        co_return ReplyPlan::needsHuman(playbook.flooring.enabled
                                            ? u"The flooring rules had no valid answer."_s
                                            : u"Flooring answers are turned off in the playbook."_s);
    // The rewording would send the estimate to the model: only to one on this computer's network.
    if (provider && playbook.flooring.letModelPhraseAssumptions &&
        !ModelHostPolicy::refusal(provider.get())) {
        const ReplyComposer composer(provider, playbook, ReplyComposer::defaultTimeout, clock);
        // A separate copy is passed so that the awaited call does not read the variable its own
        // result is assigned to.
        const FlooringDecision given = *decision;
        decision = co_await composer.phraseFlooringProse(given, *inquiry, now, cancel);
    }
    co_return ReplyPlan::flooring(decision->body, wireText(decision->rule));
}

// A missing or refused model gives modelUnavailable rather than needsHuman, so the caller can tell
// a setup problem from a conversation that needs a person.
QCoro::Task<ReplyPlan> planWithModel(InboxConversation conversation, ResponderPlaybook playbook,
                                     std::shared_ptr<LanguageModelProvider> provider, AgentClock clock,
                                     CancellationToken cancel, QList<InboxMessage> own) {
    if (!provider)
        co_return ReplyPlan::modelUnavailable(u"No local model is set up for replies."_s);
    // Checked here as well as in the composer, so no caller can send inquiry text away.
    if (const std::optional<QString> refusal = ModelHostPolicy::refusal(provider.get()))
        co_return ReplyPlan::modelUnavailable(*refusal);
    const ReplyComposer composer(provider, playbook, ReplyComposer::defaultTimeout, clock);
    const ReplyComposer::GenericOutcome outcome = co_await composer.composeGeneric(conversation, cancel, own);
    // outcome.text holds the reply or the reason, depending on the kind. The unavailable case
    // breaks out to the final co_return, which also covers a value outside the enumerators.
    switch (outcome.kind) {
    case ReplyComposer::GenericOutcome::Kind::reply:
        co_return ReplyPlan::text(outcome.text);
    case ReplyComposer::GenericOutcome::Kind::needsHuman:
        co_return ReplyPlan::needsHuman(outcome.text);
    case ReplyComposer::GenericOutcome::Kind::modelUnavailable:
        break;
    }
    co_return ReplyPlan::modelUnavailable(outcome.text);
}

// A coroutine of its own because plan() uses plain return: a co_return there would make plan()
// itself a coroutine, and its other returns would no longer compile.
QCoro::Task<ReplyPlan> needsHumanAfterAnswer() {
    co_return ReplyPlan::needsHuman(
        u"The customer wrote again after the flooring answer, and no local model is set up to reply."_s);
}

} // namespace

RulesThenModelStrategy::RulesThenModelStrategy(AgentClock clock)
    : m_clock(std::move(clock)) {}

QCoro::Task<ReplyPlan> RulesThenModelStrategy::plan(InboxConversation conversation,
                                                    ResponderPlaybook playbook,
                                                    std::shared_ptr<LanguageModelProvider> provider,
                                                    QDateTime now, CancellationToken cancel,
                                                    QList<InboxMessage> own) {
    // The clock is copied out and handed over by value, so the returned task does not use this
    // strategy object while it runs.
    const AgentClock clock = m_clock;
    // Must stand before the plain isFlooring() test, which is also true for an answered inquiry
    // and would run the rules again. A null provider is caught here to ask for a person; passed
    // on, it would come back as modelUnavailable.
    if (conversation.isFlooring() && conversation.hasFlooringAnswer()) {
        // The rules answer the lead-form request once; the service refuses a second answer.
        // What the buyer writes afterwards is a message only the model or a person can answer.
        if (!provider)
            return needsHumanAfterAnswer();
        return planWithModel(std::move(conversation), std::move(playbook), std::move(provider), clock,
                             std::move(cancel), std::move(own));
    }
    if (conversation.isFlooring())
        return planFlooring(std::move(conversation), std::move(playbook), std::move(provider), std::move(now),
                            clock, std::move(cancel));
    // Conversations that are not flooring come here even with a null provider, which planWithModel
    // turns into a plan.
    return planWithModel(std::move(conversation), std::move(playbook), std::move(provider), clock,
                         std::move(cancel), std::move(own));
}

} // namespace orvane
