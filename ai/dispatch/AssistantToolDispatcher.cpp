/*
 * Takes one tool call from the model through validation, admission by the turn, the run or plan,
 * and a recorded answer. A read tool runs at once and its JSON goes back. A write tool only yields
 * a plan: its card is shown, the coroutine waits on the broker, and the decision text becomes the
 * answer, so the write itself is started from the card and not here. Cached list loads, issue
 * keys, unsettled writes and open proposals are shared between calls. Coroutines that suspend
 * first take a shared pointer to the dispatcher, which keeps it alive until they resume.
 */
#include "ai/dispatch/AssistantToolDispatcher.h"

#include "ai/providers/ProviderError.h"
#include "api/core/APIError.h"
#include "api/core/DecodingError.h"

#include <algorithm>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// Indexed by the numeric value of Outcome, so the order must match the enum and the count must
// match the bound in outcomeFromName. These names differ from the statuses the model reads:
// "cancelled" here stands beside "cancelled_by_user" in a decision.
const char* const outcomeNames[] = {"applied", "clarify",     "cancelled",        "movedToComposer",
                                    "failed",  "unknownTool", "invalidArguments", "duplicate"};

// A failure of the service while a tool ran: the model reads {"status":"failed","error":…},
// never "invalid_arguments", so it does not retry with other arguments for a network fault.
std::optional<ToolCallFailure> serviceFailure(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const APIError& apiError) {
        // A cancelled request is no failure to report, so it yields nothing here; dispatch has
        // already turned it into a thrown cancellation by then.
        if (apiError.isCancelled())
            return std::nullopt;
        return ToolCallFailure(apiError.message());
    } catch (...) {
        return std::nullopt;
    }
}

// Cancellation can arrive from the service or from the provider side, as two unrelated error
// classes; dispatch needs one answer for both before it considers reporting a failure.
bool isCancellation(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const APIError& apiError) {
        return apiError.isCancelled();
    } catch (const ProviderError& providerError) {
        return providerError.kind() == ProviderError::Kind::cancelled;
    } catch (...) {
        return false;
    }
}

// Separates a hold that ran out of time, which dispatch answers with a normal result, from other
// ends of a hold, which it rethrows.
bool isHoldTimeout(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ProviderError& providerError) {
        return providerError.kind() == ProviderError::Kind::toolHoldTimedOut;
    } catch (...) {
        return false;
    }
}

} // namespace

// What the later steps of one dispatch need to record its answer. The key identifies name plus
// arguments for duplicate detection; the subject stays empty until the turn has admitted the call.
struct AssistantToolDispatcher::CallState {
    QString callId;
    QString name;
    QString arguments;
    QString key;
    std::optional<QString> subject;
};

QString ToolDispatchResult::outcomeName(Outcome outcome) {
    return QString::fromLatin1(outcomeNames[static_cast<int>(outcome)]);
}

// Inverse of outcomeName by linear search. The match is exact and case-sensitive, and an unknown
// name gives nothing instead of a default outcome.
std::optional<ToolDispatchResult::Outcome> ToolDispatchResult::outcomeFromName(const QString& name) {
    for (int i = 0; i < 8; ++i) {
        if (name == QLatin1StringView(outcomeNames[i]))
            return static_cast<Outcome>(i);
    }
    return std::nullopt;
}

const ToolDispatchResult& ToolDispatchResult::unknownTool() {
    static const ToolDispatchResult result{ToolJSON::statusOnly(u"unknown_tool"_s), Outcome::unknownTool};
    return result;
}

// Also supplies the JSON that dispatch records when a tool rejects its arguments while running, so
// both kinds of rejection read the same to the model.
const ToolDispatchResult& ToolDispatchResult::invalidArguments() {
    static const ToolDispatchResult result{ToolJSON::statusOnly(u"invalid_arguments"_s),
                                           Outcome::invalidArguments};
    return result;
}

// The dispatcher has to live in a shared pointer, since its coroutines call shared_from_this. A
// null api, broker or clock is replaced by a default, which lets the other methods use them
// unchecked; the workspace provider has no such fallback and must be callable.
std::shared_ptr<AssistantToolDispatcher>
AssistantToolDispatcher::create(std::shared_ptr<AssistantAPI> api, WorkspaceProvider workspace,
                                const QList<BridgedTool>& tools, std::shared_ptr<ConfirmBroker> broker,
                                std::function<QDateTime()> now, bool presentationEnabled) {
    auto dispatcher = std::shared_ptr<AssistantToolDispatcher>(new AssistantToolDispatcher());
    dispatcher->m_api = api ? std::move(api) : std::make_shared<UnavailableAssistantAPI>();
    dispatcher->m_workspace = std::move(workspace);
    for (const BridgedTool& tool : tools) {
        // With two tools of the same name the first in the list wins and the later one is ignored.
        if (!dispatcher->m_tools.contains(tool.name))
            dispatcher->m_tools.insert(tool.name, tool);
    }
    dispatcher->m_broker = broker ? std::move(broker) : std::make_shared<ConfirmBroker>();
    dispatcher->m_now = now ? std::move(now) : [] { return QDateTime::currentDateTimeUtc(); };
    dispatcher->m_presentationEnabled = presentationEnabled;
    return dispatcher;
}

// Runs the step only when a sink is set, so the lambdas may dereference m_sink. Each callback in
// the sink is optional as well, which is why the steps test it before calling.
void AssistantToolDispatcher::report(const std::function<void()>& step) const {
    if (m_sink)
        step();
}

// Forgets what belongs to the loaded workspace and cancels running loads, unlike
// dropPlanningCaches. The turn and the unsettled writes are left as they are.
void AssistantToolDispatcher::resetCaches() {
    if (m_projectsCache)
        m_projectsCache->load->cancel();
    m_projectsCache.reset();
    if (m_initiativesCache)
        m_initiativesCache->cancel();
    m_initiativesCache.reset();
    if (m_cyclesCache)
        m_cyclesCache->load->cancel();
    m_cyclesCache.reset();
    if (m_membersCache)
        m_membersCache->cancel();
    m_membersCache.reset();
    m_identifiers->reset();
    // Cleared along with the broker's holds: a dispatch whose hold ends after this finds no entry
    // under its tool name and skips its own removal.
    m_heldWrites.clear();
    m_broker->reset();
}

// Lets go of the lists without cancelling them, so a call already waiting on a load still gets its
// answer, while the next call starts a new one. Members and issue keys stay.
void AssistantToolDispatcher::dropPlanningCaches() {
    m_projectsCache.reset();
    m_initiativesCache.reset();
    m_cyclesCache.reset();
}

// Calls with the same team key await one shared load, finished or still running. Only one key is
// kept: after a load for team A, a call for team B replaces it, and a further call for A loads
// again.
QCoro::Task<QList<Project>> AssistantToolDispatcher::projects(std::optional<QString> teamKey) {
    auto self = shared_from_this();
    if (!m_projectsCache || m_projectsCache->teamKey != teamKey) {
        std::weak_ptr<AssistantToolDispatcher> weak = self;
        auto api = m_api;
        // No team scope means every team: the listing goes out without a team filter.
        auto load = SharedLoad<Project>::start(
            [api, teamKey](CancellationToken cancel) { return api->listProjects(teamKey, cancel); });
        m_projectsCache = KeyedLoad<Project>{teamKey, load};
    }
    // Keeps its own handle on the load, because the cache entry may be replaced or dropped while
    // this call is suspended. The comparison in the handler relies on it too: a failure removes
    // only the entry that still holds this very load, never a newer one.
    const auto load = m_projectsCache->load;
    try {
        co_return co_await load->value();
    } catch (...) {
        // A failed load is not kept: the next call asks the service again.
        if (m_projectsCache && m_projectsCache->load == load)
            m_projectsCache.reset();
        throw;
    }
}

// Works like projects but without a key, since the listing does not depend on the team and one
// load serves every caller.
QCoro::Task<QList<Initiative>> AssistantToolDispatcher::initiatives() {
    auto self = shared_from_this();
    if (!m_initiativesCache) {
        auto api = m_api;
        m_initiativesCache = SharedLoad<Initiative>::start(
            [api](CancellationToken cancel) { return api->listInitiatives(std::nullopt, cancel); });
    }
    const auto load = m_initiativesCache;
    try {
        co_return co_await load->value();
    } catch (...) {
        if (m_initiativesCache == load)
            m_initiativesCache.reset();
        throw;
    }
}

// Same scheme as projects: one load per current team key, replaced when the key changes and
// dropped when it fails.
QCoro::Task<QList<Cycle>> AssistantToolDispatcher::cycles(std::optional<QString> teamKey) {
    auto self = shared_from_this();
    if (!m_cyclesCache || m_cyclesCache->teamKey != teamKey) {
        auto api = m_api;
        auto load = SharedLoad<Cycle>::start(
            [api, teamKey](CancellationToken cancel) { return api->listCycles(teamKey, cancel); });
        m_cyclesCache = KeyedLoad<Cycle>{teamKey, load};
    }
    const auto load = m_cyclesCache->load;
    try {
        co_return co_await load->value();
    } catch (...) {
        if (m_cyclesCache && m_cyclesCache->load == load)
            m_cyclesCache.reset();
        throw;
    }
}

// Uses the access stated in the workspace facts first, and looks the current user up in the member
// list only when the facts leave it out. Every path that cannot establish an access level ends in
// noAccess: no workspace, no user id, a failed load, a user who is not listed, or a member without
// a value.
QCoro::Task<InvoicingAccess> AssistantToolDispatcher::currentInvoicingAccess() {
    auto self = shared_from_this();
    const InvoicingAccess none(InvoicingAccess::noAccess);
    const auto facts = co_await m_workspace();
    if (!facts)
        co_return none;
    if (facts->invoicingAccess)
        co_return *facts->invoicingAccess;
    if (!facts->currentUserId)
        co_return none;
    if (!m_membersCache) {
        auto api = m_api;
        m_membersCache = SharedLoad<WorkspaceMember>::start(
            [api](CancellationToken cancel) { return api->listMembers(cancel); });
    }
    const auto load = m_membersCache;
    QList<WorkspaceMember> members;
    try {
        members = co_await load->value();
    } catch (...) {
        // The failed load is dropped so that a later call can try again. The error itself is
        // swallowed: the caller sees noAccess and cannot tell it from a real denial.
        if (m_membersCache == load)
            m_membersCache.reset();
        co_return none;
    }
    for (const WorkspaceMember& member : members) {
        if (member.id == *facts->currentUserId) {
            const InvoicingAccess access = member.invoicingAccess.value_or(none);
            co_return access;
        }
    }
    co_return none;
}

// Builds a fresh context for one call from the facts as they are now. Throws MissingWorkspace when
// there are none, so callers ask for a context only if the tool requires a workspace.
QCoro::Task<AssistantToolContext> AssistantToolDispatcher::makeContext() {
    auto self = shared_from_this();
    const auto facts = co_await m_workspace();
    if (!facts)
        throw MissingWorkspace();
    // The loaders hold the dispatcher weakly, so a context that is kept around does not keep it
    // alive. Once the dispatcher is gone they give empty lists, and the access loader gives
    // noAccess.
    std::weak_ptr<AssistantToolDispatcher> weak = self;
    // Copied into the loaders, so a context keeps asking for the team it was built with even if
    // the workspace's team changes later.
    const std::optional<QString> teamKey = facts->teamKey;
    AssistantToolContext context;
    context.api = m_api;
    context.meta = *facts;
    context.projects = [weak, teamKey]() -> QCoro::Task<QList<Project>> {
        auto dispatcher = weak.lock();
        if (!dispatcher)
            co_return {};
        co_return co_await dispatcher->projects(teamKey);
    };
    context.initiatives = [weak]() -> QCoro::Task<QList<Initiative>> {
        auto dispatcher = weak.lock();
        if (!dispatcher)
            co_return {};
        co_return co_await dispatcher->initiatives();
    };
    context.cycles = [weak, teamKey]() -> QCoro::Task<QList<Cycle>> {
        auto dispatcher = weak.lock();
        if (!dispatcher)
            co_return {};
        co_return co_await dispatcher->cycles(teamKey);
    };
    context.invoicingAccess = [weak]() -> QCoro::Task<InvoicingAccess> {
        const InvoicingAccess none(InvoicingAccess::noAccess);
        auto dispatcher = weak.lock();
        if (!dispatcher)
            co_return none;
        const InvoicingAccess access = co_await dispatcher->currentInvoicingAccess();
        co_return access;
    };
    // Shared objects, not copies: an issue key registered during one tool call can be looked up by
    // the next.
    context.identifiers = m_identifiers;
    context.unsettled = m_unsettled;
    context.now = m_now;
    context.turn = m_turn;
    context.presentationEnabled = m_presentationEnabled;
    co_return context;
}

// Plans a write outside the normal dispatch: no admission, no card, no hold and no record in the
// turn. Gives nothing for an unknown name or a read tool. Assumptions and the unsettled-write
// guard are applied as in dispatch, so the plan's execute behaves the same.
QCoro::Task<std::optional<ToolPlan>> AssistantToolDispatcher::planTool(QString name, QString argumentsJSON) {
    auto self = shared_from_this();
    const auto it = m_tools.constFind(name);
    if (it == m_tools.cend() || !it->isWrite)
        co_return std::nullopt;
    // A copy, because the iterator into m_tools should not be relied on across the suspensions
    // below.
    const BridgedTool tool = *it;
    std::optional<AssistantToolContext> context;
    if (tool.requiresWorkspace)
        context = co_await makeContext();
    // The context lives in this coroutine and ends with it, so the pointer is good for planning
    // only and not for an execute that runs after the plan was returned.
    ToolPlan plan = co_await tool.planJSON(argumentsJSON, context ? &*context : nullptr);
    std::optional<ToolPlan> merged = guarded(tool, argumentsJSON, mergeAssumptions(std::move(plan)));
    co_return merged;
}

// The counterpart for read tools: gives nothing for an unknown name or a write, and hands back the
// tool's result unchanged, without adding assumptions or recording it.
QCoro::Task<std::optional<ToolResult>> AssistantToolDispatcher::runTool(QString name, QString argumentsJSON) {
    auto self = shared_from_this();
    const auto it = m_tools.constFind(name);
    if (it == m_tools.cend() || it->isWrite)
        co_return std::nullopt;
    const BridgedTool tool = *it;
    std::optional<AssistantToolContext> context;
    if (tool.requiresWorkspace)
        context = co_await makeContext();
    std::optional<ToolResult> result = co_await tool.runJSON(argumentsJSON, context ? &*context : nullptr);
    co_return result;
}

// Wraps the execute of a confirmation so that the conversation's unsettled writes are consulted
// under a name made from the tool and its arguments. A plan that asks a question has nothing to
// execute and passes through. Callers apply mergeAssumptions first, which puts this guard
// outermost, around an execute that already adds the "assumed" text.
ToolPlan AssistantToolDispatcher::guarded(const BridgedTool& tool, const QString& argumentsJSON,
                                          ToolPlan plan) const {
    if (ToolPlan::Confirm* confirm = plan.confirmation()) {
        confirm->execute =
            UnsettledWrites::guard(m_unsettled, UnsettledWrites::nameOf(tool.name, argumentsJSON),
                                   tool.settlesOwnRetry, std::move(confirm->execute));
    }
    return plan;
}

ToolPlan AssistantToolDispatcher::mergeAssumptions(ToolPlan plan) {
    // Taken before the plan is examined, so assumptions made for a plan that turns into a question
    // are not carried into the answer.
    const QStringList assumptions = m_turn->takeAssumptions();
    if (assumptions.isEmpty() || !plan.isConfirm())
        return plan;
    ToolPlan::Confirm* confirm = plan.confirmation();
    // The person sees each assumption as a line on the card before deciding, and the model reads
    // the same texts in the result after the write.
    for (const QString& text : assumptions)
        confirm->summary.append(ConfirmLine{u"Assumed"_s, text, std::nullopt});
    ToolPlan::Execute inner = std::move(confirm->execute);
    // Captures copies, since the execute runs from the card long after this method has returned.
    confirm->execute = [inner, assumptions]() -> QCoro::Task<ToolResult> {
        ToolResult result = co_await inner();
        result.json = appendAssumed(result.json, assumptions);
        co_return result;
    };
    return plan;
}

// Ends a call whose tool answered with a question. The question goes on a card and is recorded as
// the call's answer, so an identical call later in the turn can be matched by its key.
QCoro::Task<ToolDispatchResult>
AssistantToolDispatcher::answerQuestion(const CallState& call, const ToolResult& result, QString text) {
    const std::optional<QString> question = ToolJSON::clarificationQuestion(text);
    if (const auto ambiguity = m_turn->takeAmbiguity()) {
        // A replay needs to know which argument held the ambiguous phrase, so that a chosen
        // candidate can stand in for it. If no argument equals the phrase, none is stored and the
        // question is simply asked.
        if (const auto parameter = keyForValue(call.arguments, ambiguity->spoken)) {
            m_turn->storeReplay(AssistantTurn::Replay{call.name, call.arguments, *parameter,
                                                      ambiguity->spoken, ambiguity->candidates});
        }
    }
    // Gives the id of an earlier call when the turn already has a question open. That card then
    // takes over the new question and chips, and this call folds into it, so the person faces one
    // question card instead of several.
    const auto first = m_turn->markClarification(call.callId);
    if (first) {
        report([&] {
            m_sink->labelled ? m_sink->labelled(*first, ToolCardLabel{{}, {}, {}, question}) : void();
        });
        report([&] { m_sink->clarified ? m_sink->clarified(*first, result.chips) : void(); });
        report([&] { m_sink->folded ? m_sink->folded(call.callId, first) : void(); });
    } else {
        report([&] {
            m_sink->labelled ? m_sink->labelled(call.callId, ToolCardLabel{call.subject, {}, {}, question})
                             : void();
        });
        report([&] { m_sink->clarified ? m_sink->clarified(call.callId, result.chips) : void(); });
    }
    m_turn->record(call.callId, call.name, call.key, call.subject, text);
    ToolDispatchResult answer{text, ToolDispatchResult::Outcome::clarify};
    co_return answer;
}

// Runs one call to its end and returns the JSON the model reads together with the outcome. Tool
// and service failures become results; what still escapes as an exception is an exhausted budget,
// a cancellation, or a hold timeout that was not raised by this call's own hold.
QCoro::Task<ToolDispatchResult> AssistantToolDispatcher::dispatch(QString callId, QString name,
                                                                  QString argumentsJSON) {
    auto self = shared_from_this();
    const auto found = m_tools.constFind(name);
    if (found == m_tools.cend()) {
        report([&] { m_sink->failed ? m_sink->failed(callId, u"Unknown tool"_s) : void(); });
        ToolDispatchResult unknown = ToolDispatchResult::unknownTool();
        co_return unknown;
    }
    const BridgedTool tool = *found;
    try {
        // Checked before admission, so a malformed call never reaches the turn. Whatever validate
        // throws counts as malformed.
        if (tool.validate)
            tool.validate(argumentsJSON);
    } catch (...) {
        report([&] { m_sink->failed ? m_sink->failed(callId, u"Malformed arguments"_s) : void(); });
        ToolDispatchResult invalid = ToolDispatchResult::invalidArguments();
        co_return invalid;
    }
    CallState call{callId, name, argumentsJSON, AssistantTurn::toolCallKey(name, argumentsJSON),
                   std::nullopt};
    const auto admission = m_turn->admitToolCall(name, call.key);
    // Thrown outside the try below on purpose of control flow: inside it, the handler would turn
    // the exhausted budget into an ordinary tool result and the turn would go on.
    if (std::holds_alternative<AssistantTurn::Exhausted>(admission)) {
        report([&] { m_sink->folded ? m_sink->folded(callId, std::nullopt) : void(); });
        throw ProviderError::toolBudgetExhausted();
    }
    // The earlier answer is repeated behind a sentence telling the model to use it, and the card
    // folds into the first call's card. The tool does not run again.
    if (const auto* duplicate = std::get_if<AssistantTurn::Duplicate>(&admission)) {
        const QString of = duplicate->of;
        report([&] { m_sink->folded ? m_sink->folded(callId, of) : void(); });
        ToolDispatchResult repeated{u"Already retrieved above; use it and answer. "_s + duplicate->json,
                                    ToolDispatchResult::Outcome::duplicate};
        co_return repeated;
    }
    call.subject = ToolJSON::stepSubject(name, argumentsJSON);

    std::exception_ptr failure;
    try {
        std::optional<AssistantToolContext> context;
        // Tools that need no workspace get a null context, so they work even while none is loaded.
        if (tool.requiresWorkspace)
            context = co_await makeContext();
        const AssistantToolContext* contextPointer = context ? &*context : nullptr;
        if (!tool.isWrite) {
            const ToolResult result = co_await tool.runJSON(argumentsJSON, contextPointer);
            const QString text = appendAssumed(result.json, m_turn->takeAssumptions());
            // Tested on the text after assumptions were added, and before anything is presented,
            // so a read tool that asks a question never shows up as applied.
            if (ToolJSON::clarificationQuestion(text)) {
                ToolDispatchResult asked = co_await answerQuestion(call, result, text);
                co_return asked;
            }
            if (result.presentation)
                report([&] { m_sink->presented ? m_sink->presented(callId, *result.presentation) : void(); });
            const auto summary = ToolJSON::summaryLines(text);
            report([&] {
                m_sink->labelled ? m_sink->labelled(callId, ToolCardLabel{call.subject, summary.lines,
                                                                          summary.total, std::nullopt})
                                 : void();
            });
            report([&] { m_sink->applied ? m_sink->applied(callId, result.chips) : void(); });
            m_turn->record(callId, name, call.key, call.subject, text);
            ToolDispatchResult answered{text, ToolDispatchResult::Outcome::applied};
            co_return answered;
        }
        ToolPlan planned = co_await tool.planJSON(argumentsJSON, contextPointer);
        // The order matters: assumptions are merged first and the guard goes around the result.
        ToolPlan plan = guarded(tool, argumentsJSON, mergeAssumptions(std::move(planned)));
        if (const auto clarification = plan.clarification()) {
            ToolDispatchResult asked = co_await answerQuestion(call, *clarification, clarification->json);
            co_return asked;
        }
        // A plan is either a question or a confirmation, and the question has been handled above.
        const ToolPlan::Confirm confirm = *plan.confirmation();
        report([&] {
            m_sink->labelled ? m_sink->labelled(callId, ToolCardLabel{call.subject, {}, {}, {}}) : void();
        });
        report([&] {
            m_sink->proposed ? m_sink->proposed(PendingToolCard{callId, confirm.summary, confirm.execute,
                                                                confirm.composerDraft})
                             : void();
        });
        // A proposal of the same tool in a later turn replaces the card still open from an
        // earlier one: that card is settled as cancelled, so it says so and never applies.
        const auto held = m_heldWrites.constFind(name);
        // Cards of the same turn are left alone. A turn that no longer exists locks to null, which
        // differs from the current one, so its card is replaced too. Example: c1 is open from turn
        // 1 and turn 2 proposes c2 with the same tool; c1 is decided as cancelled_by_user, and its
        // own dispatch ends with the outcome cancelled.
        if (held != m_heldWrites.cend() && held->callId != callId && held->turn.lock() != m_turn) {
            // Copied first, because deciding the old hold may let its dispatch continue and erase
            // the entry this iterator points to.
            const QString replaced = held->callId;
            m_broker->decide(replaced, ToolJSON::statusOnly(u"cancelled_by_user"_s));
            report([&] { m_sink->withdrawn ? m_sink->withdrawn(replaced) : void(); });
        }
        m_heldWrites.insert(name, HeldWrite{callId, m_turn});
        QString decision;
        bool expired = false;
        try {
            // Suspends until the card is decided or the hold ends. The returned text is the result
            // of that decision, so it already contains what the write answered, if it ran.
            decision = co_await m_broker->hold(callId);
        } catch (...) {
            // The id is compared because a later proposal may have taken over the slot under this
            // tool name; removing it blindly would make that newer card untraceable for the next
            // replacement.
            if (auto current = m_heldWrites.constFind(name);
                current != m_heldWrites.cend() && current->callId == callId)
                m_heldWrites.erase(current);
            // Any other end of the hold, such as a cancellation, withdraws the card and goes on to
            // the outer handler.
            if (!isHoldTimeout(std::current_exception())) {
                report([&] { m_sink->withdrawn ? m_sink->withdrawn(callId) : void(); });
                throw;
            }
            expired = true;
        }
        if (expired) {
            // Past the hold nothing can be written any more; the model reads why, and the
            // turn goes on.
            const ToolCallFailure failure(holdExpiredMessage());
            report([&] { m_sink->failed ? m_sink->failed(callId, failure.message) : void(); });
            m_turn->record(callId, name, call.key, call.subject, failure.json);
            ToolDispatchResult answered{failure.json, ToolDispatchResult::Outcome::failed};
            co_return answered;
        }
        if (auto current = m_heldWrites.constFind(name);
            current != m_heldWrites.cend() && current->callId == callId)
            m_heldWrites.erase(current);
        const auto outcome = decisionOutcome(decision);
        // The write changed the workspace: lists loaded before it would not know the new record.
        if (outcome == ToolDispatchResult::Outcome::applied)
            dropPlanningCaches();
        // Recorded for every decision, cancelled and failed ones included, so the turn knows what
        // the model was told for this key.
        m_turn->record(callId, name, call.key, call.subject, decision);
        ToolDispatchResult decided{decision, outcome};
        co_return decided;
    } catch (...) {
        failure = std::current_exception();
    }

    // Tested before any failure is reported: a cancelled call marks no card as failed and records
    // nothing, and both kinds of cancellation leave here as the same error.
    if (isCancellation(failure))
        throw APIError::cancelled();
    if (isHoldTimeout(failure))
        std::rethrow_exception(failure);
    std::optional<ToolCallFailure> reported;
    try {
        std::rethrow_exception(failure);
    } catch (const ToolCallFailure& toolFailure) {
        // A failure thrown by the tool brings its own JSON for the model, which is passed on as it
        // is; only other errors are examined as service failures.
        reported = toolFailure;
    } catch (...) {
        reported = serviceFailure(failure);
    }
    if (reported) {
        const QString message = reported->message;
        report([&] { m_sink->failed ? m_sink->failed(callId, message) : void(); });
        m_turn->record(callId, name, call.key, call.subject, reported->json);
        ToolDispatchResult failed{reported->json, ToolDispatchResult::Outcome::failed};
        co_return failed;
    }
    // What remains is treated as a problem with the call. The card shows the specific message,
    // while the model reads only the fixed invalid_arguments status.
    const QString message = errorMessage(failure);
    report([&] { m_sink->failed ? m_sink->failed(callId, message) : void(); });
    m_turn->record(callId, name, call.key, call.subject, ToolDispatchResult::invalidArguments().json);
    ToolDispatchResult invalid = ToolDispatchResult::invalidArguments();
    co_return invalid;
}

const QString& AssistantToolDispatcher::holdExpiredMessage() {
    // The duration is plain text and not read from the broker, so it has to be kept in step with
    // the broker's hold.
    static const QString message =
        u"No decision within 10 minutes, so nothing was saved. Ask before proposing it again."_s;
    return message;
}

// Splices an "assumed" member into an already rendered object without parsing it. With assumptions
// A and B, {"status":"ok"} becomes {"status":"ok","assumed":"A; B …"}. Text that does not end in a
// closing brace, or an empty list, comes back unchanged.
QString AssistantToolDispatcher::appendAssumed(const QString& text, const QStringList& assumptions) {
    if (assumptions.isEmpty() || !text.endsWith(QLatin1Char('}')))
        return text;
    ToolJSON pair;
    pair.setString(u"assumed"_s, assumptions.join(u"; "_s) + u" \u2014 tell the user which one was taken"_s);
    const QString rendered = pair.render();
    // Strips the outer braces of the rendered pair, leaving the escaped member ready to be
    // inserted.
    const QString inner = rendered.mid(1, rendered.size() - 2);
    const QString head = text.left(text.size() - 1);
    QString trimmedHead = head;
    while (!trimmedHead.isEmpty() && (trimmedHead.front() == u' ' || trimmedHead.front() == u'\t'))
        trimmedHead.remove(0, 1);
    while (!trimmedHead.isEmpty() && (trimmedHead.back() == u' ' || trimmedHead.back() == u'\t'))
        trimmedHead.chop(1);
    // An empty object must not get a leading comma, so {} and { } are rebuilt with the new member
    // alone. The trimmed copy serves only this test; other text keeps its spacing.
    if (trimmedHead == u"{"_s)
        return QLatin1Char('{') + inner + QLatin1Char('}');
    return head + QLatin1Char(',') + inner + QLatin1Char('}');
}

// Finds the argument whose text equals the phrase, ignoring case and outer spaces: for
// {"project":"Apollo"} and the phrase " apollo " it gives "project". Values that are not strings
// are skipped, and if several match, the first one met is taken.
std::optional<QString> AssistantToolDispatcher::keyForValue(const QString& argumentsJSON,
                                                            const QString& phrase) {
    const QString needle = phrase.trimmed().toLower();
    const auto members = ToolJSON::parseObject(argumentsJSON);
    for (auto it = members.cbegin(); it != members.cend(); ++it) {
        const auto value = it.value().stringValue();
        if (value && value->trimmed().toLower() == needle)
            return it.key();
    }
    return std::nullopt;
}

// Reads the outcome from the status in the decision text. Anything not recognised counts as
// applied, including plain text and a status missing from the lists below, so a new status that
// means "not written" must be added here or the chat will treat the write as done.
ToolDispatchResult::Outcome AssistantToolDispatcher::decisionOutcome(const QString& text) {
    using Outcome = ToolDispatchResult::Outcome;
    const auto parsed = ToolJSON::parse(text);
    const auto object = parsed ? parsed->objectValue() : std::nullopt;
    if (!object)
        return Outcome::applied;
    const auto status = object->value(u"status"_s).stringValue();
    if (!status)
        return Outcome::applied;
    if (*status == u"cancelled_by_user"_s)
        return Outcome::cancelled;
    if (*status == u"moved_to_composer"_s)
        return Outcome::movedToComposer;
    // A write whose answer was lost did not apply as far as anyone knows: the card says "Change not
    // confirmed", and the chat must not say it was done.
    if (*status == u"failed"_s || *status == u"outcome_unknown"_s || *status == u"revision_conflict"_s ||
        *status == u"unknown_tool"_s || *status == u"invalid_arguments"_s)
        return Outcome::failed;
    if (*status == u"needs_clarification"_s)
        return Outcome::clarify;
    return Outcome::applied;
}

// Text for the card, taken from whichever accessor the error class offers. The general
// std::exception handler has to stay after the specific ones, or it would catch derived errors
// first and show their what() text.
QString AssistantToolDispatcher::errorMessage(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const AssistantAPIError& e) {
        return e.message();
    } catch (const AssistantInputError& e) {
        return e.message();
    } catch (const APIError& e) {
        return e.message();
    } catch (const ProviderError& e) {
        return e.summary();
    } catch (const ToolMisuse& e) {
        return e.description();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return u"Unknown error"_s;
    }
}

} // namespace orvane
