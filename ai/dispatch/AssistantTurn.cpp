/*
 * Keeps the running account of tool calls for one turn and decides whether another call may go
 * ahead. A call's name and arguments become a key through toolCallKey; admitToolCall counts the
 * call and looks that key up, and record later files the answer under it. Both steps need the same
 * key, or repeats go unnoticed. Apart from toolCallKey, which touches no shared state, the methods
 * here take the same non-recursive lock, so calling one from inside another would deadlock.
 */
#include "ai/dispatch/AssistantTurn.h"

#include "ai/dispatch/ToolJSON.h"

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// Works from the leaves up, and nullopt tells the enclosing array or object to drop the element.
// {"title":" Fix ","tags":["",null]} becomes {"title":"fix"}: tags loses both elements, then goes
// itself. Array order and the case of object keys are kept, so ["a","b"] and ["b","a"] stay
// different.
std::optional<JSONValue> normalised(const JSONValue& value) {
    switch (value.kind()) {
    case JSONValue::Kind::string: {
        const QString text = value.stringValue()->trimmed().toLower();
        if (text.isEmpty())
            return std::nullopt;
        return JSONValue(text);
    }
    case JSONValue::Kind::null:
        return std::nullopt;
    case JSONValue::Kind::array: {
        QList<JSONValue> kept;
        const QList<JSONValue> elements = *value.arrayValue();
        for (const JSONValue& element : elements) {
            if (auto n = normalised(element))
                kept.append(*n);
        }
        if (kept.isEmpty())
            return std::nullopt;
        return JSONValue(kept);
    }
    case JSONValue::Kind::object: {
        QList<std::pair<QString, JSONValue>> kept;
        const auto members = *value.objectValue();
        for (auto it = members.cbegin(); it != members.cend(); ++it) {
            if (auto n = normalised(it.value()))
                kept.append({it.key(), *n});
        }
        if (kept.isEmpty())
            return std::nullopt;
        return JSONValue::makeObject(kept);
    }
    // Numbers and booleans pass unchanged, so 0 and false count as real values and are not dropped
    // as empty.
    default:
        return value;
    }
}

} // namespace

QString AssistantTurn::toolCallKey(const QString& name, const QString& argumentsJSON) {
    const auto parsed = ToolJSON::parse(argumentsJSON);
    // Arguments that don't parse to an object still get a key from their raw text, so an exact
    // repeat of them is recognised too.
    if (!parsed || parsed->kind() != JSONValue::Kind::object)
        return name + QLatin1Char('|') + argumentsJSON.trimmed().toLower();
    const auto object = normalised(*parsed);
    // An object whose values were all dropped gets the same key as one with no arguments.
    const QString text = object ? ToolJSON::encode(*object).value_or(u"{}"_s) : u"{}"_s;
    return name + QLatin1Char('|') + text;
}

AssistantTurn::Admission AssistantTurn::admitToolCall(const QString& name, const QString& key) {
    QMutexLocker locker(&m_lock);
    if (m_exhausted)
        return Exhausted{};
    const int n = m_perTool.value(name, 0);
    // Checked before counting, so a refused call leaves both counters alone. The refusal sticks
    // for the whole turn: a third call to one tool also shuts out the other tools, even with only
    // two of the six calls used.
    if (m_calls >= maxCallsPerTurn || n >= maxCallsPerTool) {
        m_exhausted = true;
        return Exhausted{};
    }
    // Repeats use up the limits too, because counting comes before the cache lookup.
    ++m_calls;
    m_perTool.insert(name, n + 1);
    const auto cached = m_cache.constFind(key);
    // A match needs an answer already recorded; an identical call still in flight is admitted as
    // Fresh.
    if (cached != m_cache.cend())
        return Duplicate{cached->first, cached->second};
    return Fresh{};
}

void AssistantTurn::record(const QString& callId, const QString& name, const QString& key,
                           const std::optional<QString>& subject, const QString& json) {
    QMutexLocker locker(&m_lock);
    // The first answer under a key stays the one handed to duplicates, while the list below gains
    // an entry every time.
    if (!m_cache.contains(key))
        m_cache.insert(key, {callId, json});
    m_records.append(Record{callId, name, subject, json});
}

// Empty means this call holds the turn's question, including when it asks again; otherwise the
// holder's id comes back.
std::optional<QString> AssistantTurn::markClarification(const QString& callId) {
    QMutexLocker locker(&m_lock);
    if (!m_clarifyCallId) {
        m_clarifyCallId = callId;
        return std::nullopt;
    }
    if (*m_clarifyCallId == callId)
        return std::nullopt;
    return m_clarifyCallId;
}

bool AssistantTurn::canClarify() const {
    QMutexLocker locker(&m_lock);
    return !m_clarifyCallId.has_value();
}

void AssistantTurn::noteAssumption(const QString& text) {
    QMutexLocker locker(&m_lock);
    m_assumptions.append(text);
}

QStringList AssistantTurn::takeAssumptions() {
    QMutexLocker locker(&m_lock);
    // Reading empties the list, so an assumption reaches one taker only.
    return std::exchange(m_assumptions, {});
}

void AssistantTurn::setAmbiguity(const QString& spoken, const QList<ResolvedField>& candidates) {
    QMutexLocker locker(&m_lock);
    m_ambiguity = Ambiguity{spoken, candidates};
}

std::optional<AssistantTurn::Ambiguity> AssistantTurn::takeAmbiguity() {
    QMutexLocker locker(&m_lock);
    return std::exchange(m_ambiguity, std::nullopt);
}

void AssistantTurn::storeReplay(Replay replay) {
    QMutexLocker locker(&m_lock);
    m_replay = std::move(replay);
}

std::optional<AssistantTurn::Replay> AssistantTurn::replay() const {
    QMutexLocker locker(&m_lock);
    // Returns a copy and leaves the replay in place, unlike takeAmbiguity; a later store
    // overwrites it.
    return m_replay;
}

QList<AssistantTurn::Record> AssistantTurn::records() const {
    QMutexLocker locker(&m_lock);
    return m_records;
}

int AssistantTurn::calls() const {
    QMutexLocker locker(&m_lock);
    return m_calls;
}

bool AssistantTurn::isExhausted() const {
    QMutexLocker locker(&m_lock);
    return m_exhausted;
}

} // namespace orvane
