/*
 * Plans what to do about one inquiry in up to two attempts: a tool-calling turn whose tools write
 * into a shared recorder, then one structured answer when that turn is skipped, fails to start or
 * brings no decision. Both routes end in the same ResponderProposals, and a note carries the
 * reason for leaving the first route into the final outcome. Labels of models that cannot call
 * tools are kept in the shared PlannerToolSupport, so later turns go straight to the structured
 * answer. Errors inside the two timed requests become notes or a failed outcome, while
 * cancellation leaves plan() as an exception.
 */
#include "agent/actions/ResponderPlanner.h"

#include "agent/core/ModelHostPolicy.h"
#include "agent/core/TimeLimit.h"
#include "agent/reply/ReplyText.h"
#include "ai/providers/ProviderError.h"
#include "ai/session/HeadlessTurn.h"

#include <QMutexLocker>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// Rethrows to get the type back. The ProviderError handler stands first so that its own summary is
// used. The pointer must not be null; plan() passes std::current_exception() from inside a
// handler.
QString failureText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const ProviderError& providerError) {
        return providerError.summary();
    } catch (const std::exception& other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
        return u"Unknown error"_s;
    }
}

QString firstCharacters(const QString& text) {
    return replytext::firstCharacters(text, ResponderPlanner::noteMessageLength);
}

} // namespace

// ---- tool support --------------------------------------------------------------------------

bool PlannerToolSupport::isRefused(const QString& label) const {
    // Planner copies share one support object, so one turn may read the set while another inserts
    // into it.
    QMutexLocker locker(&m_lock);
    return m_refused.contains(label);
}

// Nothing removes a label, so a refusal lasts as long as this object. Refusing a label twice
// changes nothing.
void PlannerToolSupport::refuse(const QString& label) {
    QMutexLocker locker(&m_lock);
    m_refused.insert(label);
}

// The text is lowercased before the search, so a phrase added to the list has to be lowercase. No
// message counts as no refusal.
bool PlannerToolSupport::isRefusal(const std::optional<QString>& message) {
    if (!message)
        return false;
    const QString lower = message->toLower();
    for (const char* phrase :
         {"does not support tools", "tools are not supported", "tool use is not supported",
          "function calling is not supported", "does not support function"}) {
        if (lower.contains(QLatin1StringView(phrase)))
            return true;
    }
    return false;
}

// ---- structured answer -------------------------------------------------------------------------

QString ResponderPlanDraft::jsonSchema() {
    // Only decision and reason are required, matching the two members of the struct that are not
    // optional. The property names have to stay equal to the field names in ORVANE_CODING, or the
    // answer would not decode into the struct.
    return u"{\"$schema\":\"https://json-schema.org/draft/2020-12/"
           u"schema\",\"type\":\"object\",\"properties\":{"
           "\"decision\":{\"type\":\"string\",\"enum\":[\"reply\",\"leave_for_owner\",\"spam\"]},"
           "\"reason\":{\"type\":\"string\",\"maxLength\":300},"
           "\"nextStep\":{\"type\":\"string\",\"maxLength\":240},"
           "\"followUp\":{\"type\":\"string\",\"maxLength\":600},"
           "\"draftQuote\":{\"type\":\"boolean\"},"
           "\"remember\":{\"type\":\"string\",\"maxLength\":300}},"
           "\"required\":[\"decision\",\"reason\"],\"additionalProperties\":false}"_s;
}

// The schema is only a request to the model, so the texts are cleaned and cut again here. A reason
// without a letter or digit becomes none, and an unknown decision word becomes leave for owner.
ResponderProposals ResponderPlanDraft::proposals(const ResponderIntentOffer& offer) const {
    ResponderProposals proposals;
    proposals.decision = ResponderIntentTools::decision(decision);
    proposals.reason = ResponderIntentTools::cleaned(reason, 300);
    if (offer.capture && nextStep)
        proposals.nextStep = ResponderIntentTools::cleaned(*nextStep, 240);
    if (offer.followUp && followUp)
        proposals.followUp = ResponderIntentTools::cleaned(*followUp, 1000);
    // An absent draftQuote compares unequal to true, so silence from the model never asks for a
    // quote.
    proposals.draftQuote = offer.quote && draftQuote == true;
    if (offer.memory && remember)
        proposals.memory = ResponderIntentTools::cleaned(*remember, 300);
    return proposals;
}

// ---- planner -------------------------------------------------------------------------------

std::chrono::milliseconds ResponderPlanner::toolTurnLimit(const LanguageModelProvider& provider) {
    return HeadlessTurn::defaultTimeout(provider);
}

GenerationSettings ResponderPlanner::structuredSettings() {
    GenerationSettings settings;
    settings.temperature = 0.0;
    settings.maximumResponseTokens = 600;
    return settings;
}

ResponderPlanner::ResponderPlanner(std::shared_ptr<PlannerToolSupport> toolSupport, AgentClock clock)
    : toolSupport(std::move(toolSupport))
    , clock(std::move(clock)) {}

// The parameters are values, not references, because the coroutine resumes after the caller's
// arguments may be gone.
QCoro::Task<ResponderPlanner::Outcome> ResponderPlanner::plan(InboxConversation conversation,
                                                              ResponderPlannerPrompt::Facts facts,
                                                              bool returning, qint64 openDeals,
                                                              std::shared_ptr<LanguageModelProvider> provider,
                                                              CancellationToken cancel) const {
    // Copies: the planner value may go before the turn ends.
    const std::shared_ptr<PlannerToolSupport> support = toolSupport;
    const AgentClock limits = clock;
    if (!provider)
        co_return Outcome::failed(u"No language model is set up for the agent."_s);
    // Inquiries never reach a model server outside the local network, whoever calls.
    if (const auto refusal = ModelHostPolicy::refusal(provider.get()))
        co_return Outcome::failed(*refusal);

    // The token is checked around each wait, so a cancel that arrives during one question stops
    // the next from being sent.
    cancel.throwIfCancelled();
    const std::optional<QString> resolved = co_await provider->resolvedModelName();
    cancel.throwIfCancelled();
    // Without a model name the provider's id is the label, so unnamed models of one provider share
    // a single refusal entry.
    const QString label = resolved.value_or(toWire(provider->id()));

    std::optional<QString> note;
    bool toolMode = false;
    // A label refused earlier skips the question and leaves the note empty; only the turn that
    // learns of the refusal reports it.
    if (!support->isRefused(label)) {
        const std::optional<bool> supports = co_await provider->supportsTools();
        cancel.throwIfCancelled();
        // No answer is not the same as false: a provider that cannot tell still gets a tool turn.
        if (supports == false) {
            support->refuse(label);
            note = u"The model cannot call tools; it planned in one structured answer."_s;
        } else {
            // Asked again because another turn may have refused this label during the wait.
            toolMode = !support->isRefused(label);
        }
    }

    if (toolMode) {
        // Shared ownership keeps the recorder alive for the tools even if a late turn still runs
        // them after this block has ended.
        auto recorder = std::make_shared<ResponderProposalRecorder>();
        QList<BridgedTool> tools = ResponderIntentTools::tools(facts.offer, recorder, returning, openDeals);
        ResponderPlannerPrompt::Facts toolFacts = facts;
        toolFacts.tools = true;
        const QString instructions = ResponderPlannerPrompt::instructions(toolFacts);
        const QString prompt = ResponderPlannerPrompt::prompt(conversation, toolFacts,
                                                              ResponderPlannerPrompt::conversationBudget);
        const std::chrono::milliseconds limit = toolTurnLimit(*provider);
        // Everything is captured by value since the work can outlast this block. Its own token
        // parameter is passed on, so the turn follows the token that withinLimit gives it.
        LimitedWork<HeadlessTurn::Outcome> turn = [provider, instructions, prompt, tools,
                                                   limit](CancellationToken cancel) {
            return HeadlessTurn::run(provider, instructions, prompt, tools, limit,
                                     std::shared_ptr<SpeechClock>(), std::move(cancel));
        };
        std::optional<HeadlessTurn::Outcome> ended;
        std::optional<QString> startFailure;
        try {
            ended = co_await withinLimit<HeadlessTurn::Outcome>(limits, limit, std::move(turn), cancel);
        } catch (...) {
            // A cancel must leave as an exception; turned into a note, it would start the
            // structured request.
            if (cancel.isCancelled())
                throw;
            // Only the text is kept here, because a handler cannot contain co_await and the
            // structured attempt has to follow outside it.
            startFailure = failureText(std::current_exception());
        }
        if (startFailure) {
            if (PlannerToolSupport::isRefusal(startFailure))
                support->refuse(label);
            note = u"The planning turn could not start: "_s + firstCharacters(*startFailure);
        } else {
            // The recorder is read even after a timeout or a turn error: a decision recorded
            // before that is enough to plan with.
            const ResponderProposals proposals = recorder->snapshot();
            if (proposals.decision) {
                Result result;
                result.source = ResponderActionPlan::Source::toolLoop;
                result.proposals = proposals;
                result.model = label;
                // A turn cut off by the limit has no outcome to count from, so the recorder's own
                // count stands in.
                result.calls = ended ? ended->calls : recorder->calls();
                co_return Outcome::plan(result);
            }
            std::optional<QString> message;
            if (!ended)
                message = u"The model did not finish within "_s +
                          QString::number(std::chrono::duration_cast<std::chrono::seconds>(limit).count()) +
                          u" seconds."_s;
            else if (ended->error)
                message = ended->errorMessage.value_or(QString());
            // A timeout text such as "The model did not finish within 120 seconds." holds none of
            // the refusal phrases, so a slow model may try tools again next time.
            if (PlannerToolSupport::isRefusal(message))
                support->refuse(label);
            note = message ? u"The planning turn ended without a decision: "_s + firstCharacters(*message)
                           : u"The model ended its planning turn without a decision."_s;
        }
    }

    // The second attempt starts afresh: proposals recorded without a decision in the tool turn are
    // not carried over.
    ResponderPlannerPrompt::Facts structuredFacts = facts;
    structuredFacts.tools = false;
    const QString instructions = ResponderPlannerPrompt::instructions(structuredFacts);
    const QString prompt = ResponderPlannerPrompt::prompt(conversation, structuredFacts,
                                                          ResponderPlannerPrompt::conversationBudget);
    LimitedWork<ResponderPlanDraft> answer = [provider, instructions, prompt](CancellationToken cancel) {
        return provider->generate<ResponderPlanDraft>(instructions, prompt, structuredSettings(),
                                                      std::move(cancel));
    };
    std::optional<ResponderPlanDraft> draft;
    std::optional<QString> failure;
    try {
        draft = co_await withinLimit<ResponderPlanDraft>(limits, structuredLimit, std::move(answer), cancel);
        // No draft and no exception means the limit ran out, which gives "it did not answer within
        // 90 seconds".
        if (!draft)
            failure =
                u"it did not answer within "_s + QString::number(structuredLimit.count()) + u" seconds"_s;
    } catch (...) {
        if (cancel.isCancelled())
            throw;
        failure = failureText(std::current_exception());
    }
    if (failure) {
        const QString text = u"The structured plan failed: "_s + firstCharacters(*failure);
        // With a note, both reasons are told, the tool turn's first: "The model ended its planning
        // turn without a decision. The structured plan failed: ...".
        co_return Outcome::failed(note ? *note + u' ' + text : text);
    }
    Result result;
    result.source = ResponderActionPlan::Source::structured;
    result.proposals = draft->proposals(facts.offer);
    // This route has no lookup tool that could set the flag, so it is set here; calls stays 0 for
    // the same reason.
    result.proposals.lookedUp = true;
    result.model = label;
    result.calls = 0;
    result.note = note;
    co_return Outcome::plan(result);
}

} // namespace orvane
