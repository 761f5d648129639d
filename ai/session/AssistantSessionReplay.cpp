// Settling the person's answer to a clarification without the model: the answer picks one
// of the candidates, and the held call is replayed with that identifier.

#include "ai/dispatch/AssistantToolContext.h"
#include "ai/dispatch/NameMatching.h"
#include "ai/dispatch/ToolJSON.h"
#include "ai/session/AssistantCopy.h"
#include "ai/session/AssistantSession.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace orvane {

// Tries the strictest match first and stops at the first hit: labels equal after normalising, then
// a workspace member who is also a candidate, then name resolution over the candidates. An empty
// result means the answer settled nothing.
std::optional<AssistantSession::ReplayPick>
AssistantSession::resolveReplayPick(const AssistantTurn::Replay& replay, const QString& answer) const {
    const QString normalised = normalizeForMatching(answer);
    for (const ResolvedField& candidate : replay.candidates) {
        if (normalizeForMatching(candidate.label) == normalised)
            return ReplayPick{candidate.id, candidate.label, false};
    }
    const std::optional<AssistantWorkspaceContext> facts = workspace ? workspace() : std::nullopt;
    const QList<User> users = facts ? facts->users : QList<User>();
    if (const auto member = AssistantToolContext::matchMember(answer, users)) {
        // A matched member counts only if the clarification offered that person; otherwise the
        // answer falls through to name resolution.
        for (const ResolvedField& candidate : replay.candidates) {
            if (candidate.id == member->id)
                return ReplayPick{candidate.id, candidate.label, false};
        }
    }
    const NameResolution resolution = DraftResolver::resolveByName<ResolvedField>(
        answer, replay.candidates, [](const ResolvedField& f) { return f.label; },
        [](const ResolvedField& f) { return f.id; });
    if (const auto* resolved = std::get_if<NameResolution::Resolved>(&resolution.value))
        return ReplayPick{resolved->field.id, resolved->field.label, false};
    // Several candidates fit, so the current user wins if among them, with assumed set so the
    // reply can say so. For “Sam” with two Sams, one of them the current user, that one is picked;
    // without a known current user nothing is.
    if (const auto* ambiguous = std::get_if<NameResolution::Ambiguous>(&resolution.value)) {
        if (!facts || !facts->currentUserId)
            return std::nullopt;
        for (const ResolvedField& candidate : ambiguous->candidates) {
            if (candidate.id == *facts->currentUserId)
                return ReplayPick{candidate.id, candidate.label, true};
        }
    }
    return std::nullopt;
}

// Rebuilds the object from the parsed JSON with value under parameter; if encoding fails, the
// arguments come back unchanged.
QString AssistantSession::patchArguments(const QString& arguments, const QString& parameter,
                                         const QString& value) {
    const QMap<QString, JSONValue> object = ToolJSON::parseObject(arguments);
    QList<std::pair<QString, JSONValue>> pairs;
    for (auto it = object.cbegin(); it != object.cend(); ++it)
        pairs.append({it.key(), it.value()});
    pairs.append({parameter, JSONValue(value)});
    const auto encoded = ToolJSON::encode(JSONValue::makeObject(pairs));
    return encoded ? *encoded : arguments;
}

// Parameters are taken by value because the coroutine can suspend while draining, and references
// to the caller's objects could dangle by then.
QCoro::Task<void> AssistantSession::replayClarifiedCall(QString answer, AssistantTurn::Replay replay,
                                                        ReplayPick pick) {
    changeTranscript([&](AssistantTranscript& t) { t.beginTurn(answer); });
    setSuggestions({});
    co_await drainPreviousTurn();
    // Read after the drain, since the generation may change while suspended and dispatchReplay
    // compares against this value.
    const qint64 generation = m_generation;
    m_needsRecap = true;

    auto turn = std::make_shared<AssistantTurn>(true);
    std::optional<QString> assumption;
    if (pick.assumed) {
        // With label Ann Lee, answer ann and two candidates this reads: Ann Lee for “ann” (2
        // people match).
        assumption = pick.label + QStringLiteral(" for “") + answer + QStringLiteral("” (") +
                     QString::number(replay.candidates.size()) + QStringLiteral(" people match)");
        turn->noteAssumption(*assumption);
    }
    m_dispatcher->setTurn(turn);

    const QString callId =
        QStringLiteral("replay-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QString arguments = patchArguments(replay.argumentsJSON, replay.parameter, pick.id);
    // The tool-call event goes in before the dispatch, because dispatchReplay later looks up the
    // card of this callId for its closing sentence.
    applyEvent(AssistantEvent::makeToolCall(callId, replay.name, arguments), std::nullopt);
    setState(AssistantSessionState::responding);
    m_turnInFlight = true;
    armDeadline();
    // Not awaited: the QCoro task starts at once and carries on by itself, so this method can
    // return while the tool is still working.
    dispatchReplay(callId, replay.name, arguments, assumption, generation);
}

QCoro::Task<void> AssistantSession::dispatchReplay(QString callId, QString name, QString arguments,
                                                   std::optional<QString> assumption, qint64 generation) {
    QPointer<AssistantSession> self(this);
    auto dispatcher = m_dispatcher;
    std::optional<ToolDispatchResult> result;
    try {
        result = co_await dispatcher->dispatch(callId, name, arguments);
    } catch (...) {
        // A throw counts as no result, so the turn still ends and the session still returns to
        // ready.
        result.reset();
    }
    // The session may have been destroyed or moved to another generation during the await; the
    // in-flight flag and deadline timer are then no longer this call's to clear.
    if (!self || self->m_generation != generation)
        co_return;
    self->m_turnInFlight = false;
    self->m_clock->unschedule(self->m_deadlineTimer);
    self->m_deadlineTimer = 0;
    if (result && result->outcome == ToolDispatchResult::Outcome::applied) {
        if (const auto card = self->m_transcript.card(callId)) {
            const QString text = AssistantCopy::doneSentence(name, card->subject, assumption);
            self->changeTranscript([&](AssistantTranscript& t) { t.appendAssistant(text); });
        }
    }
    self->setState(AssistantSessionState::ready);
    self->armIdleTimer();
    co_await self->refreshCheckpoint();
    // The refresh may suspend too, so the pointer is tested again before use.
    if (self && self->onSnapshotChange)
        self->onSnapshotChange(self->snapshot());
}

} // namespace orvane
