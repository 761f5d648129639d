/*
 * Converts the items of an assistant session, and the tool cards inside them, to and from JSON,
 * and picks the text a card shows for its state. The enum spellings written by the toWire
 * functions are also what the readers compare against, so writing and reading share one table.
 * Decoding carries a coding path down through the nested objects so that an error can name the
 * place where it arose. The encode and decode functions mirror each other key by key and have to
 * be changed together.
 */
#include "ai/session/AssistantItem.h"

#include "ai/session/AssistantCopy.h"

#include <QJsonArray>

namespace orvane {

namespace {

// Finds the value by encoding each candidate and comparing, so no second table of spellings is
// needed. For "applied", running and proposed are tried first and the third candidate matches. An
// enum value left out of the list can be written but not read back.
template <class E>
std::optional<E> fromWire(const QString& text, std::initializer_list<E> cases) {
    for (E value : cases) {
        if (toWire(value) == text)
            return value;
    }
    return std::nullopt;
}

// Keeps the order of the values; an empty list becomes an empty array.
template <class T>
QJsonArray encodeList(const QList<T>& values) {
    QJsonArray out;
    for (const T& value : values)
        out.append(encodeValue<T>(value));
    return out;
}

ToolCardState decodeState(JsonRef object, const CodingPath& path) {
    const QString text = sessioncoding::required<QString>(object, QLatin1StringView("state"), path);
    const auto state = toolCardStateFromWire(text);
    // An unknown spelling is an error rather than a fallback state, and the path points at the
    // state key, not at the whole card.
    if (!state)
        throw DecodingError::dataCorrupted(path.key("state"),
                                           QStringLiteral("Cannot initialize ToolCardState from invalid "
                                                          "String value ") +
                                               text);
    return *state;
}

// Reads the tone from a notice's payload, so the path passed in must be the payload's.
NoticeTone decodeTone(JsonRef object, const CodingPath& path) {
    const QString text = sessioncoding::required<QString>(object, QLatin1StringView("tone"), path);
    const auto tone = noticeToneFromWire(text);
    if (!tone)
        throw DecodingError::dataCorrupted(
            path.key("tone"),
            QStringLiteral("Cannot initialize NoticeTone from invalid String value ") + text);
    return *tone;
}

} // namespace

// These spellings are the JSON format: after renaming one, toolCardStateFromWire rejects JSON
// written with the old name. A new state needs a case here and an entry in that function's list.
QString toWire(ToolCardState state) {
    switch (state) {
    case ToolCardState::running:
        return QStringLiteral("running");
    case ToolCardState::proposed:
        return QStringLiteral("proposed");
    case ToolCardState::applied:
        return QStringLiteral("applied");
    case ToolCardState::cancelled:
        return QStringLiteral("cancelled");
    case ToolCardState::failed:
        return QStringLiteral("failed");
    case ToolCardState::clarify:
        return QStringLiteral("clarify");
    }
    // Reached only by a value outside the enum, since each listed state returns above.
    return {};
}

std::optional<ToolCardState> toolCardStateFromWire(const QString& text) {
    using S = ToolCardState;
    return fromWire(text, {S::running, S::proposed, S::applied, S::cancelled, S::failed, S::clarify});
}

// Everything except error is written as "info", so a third tone would be lost here unless it gets
// its own branch.
QString toWire(NoticeTone tone) {
    return tone == NoticeTone::error ? QStringLiteral("error") : QStringLiteral("info");
}

std::optional<NoticeTone> noticeToneFromWire(const QString& text) {
    return fromWire(text, {NoticeTone::error, NoticeTone::info});
}

QString toWire(AssistantSessionState state) {
    switch (state) {
    case AssistantSessionState::idle:
        return QStringLiteral("idle");
    case AssistantSessionState::starting:
        return QStringLiteral("starting");
    case AssistantSessionState::ready:
        return QStringLiteral("ready");
    case AssistantSessionState::responding:
        return QStringLiteral("responding");
    }
    return {};
}

// Sets just the two identifying fields. The state and the rest come from ToolCard's default
// values, so changing those defaults changes the card returned here.
ToolCard ToolCard::running(QString callId, QString name) {
    ToolCard card;
    card.callId = std::move(callId);
    card.name = std::move(name);
    return card;
}

// Merges the label into the card: a field the label lacks keeps its earlier value. A label with
// just a question leaves the subject as it was, and an empty result list does not clear rows
// already on the card.
void ToolCard::apply(const ToolCardLabel& label) {
    if (label.subject)
        subject = label.subject;
    if (!label.result.isEmpty())
        result = label.result;
    if (label.resultCount)
        resultCount = label.resultCount;
    if (label.question)
        question = label.question;
}

QString ToolCard::statusText() const {
    switch (state) {
    case ToolCardState::running:
        return AssistantCopy::progressText(name);
    case ToolCardState::proposed:
        // A tool without a confirmation title falls back to its plain done text, without the
        // subject.
        return AssistantCopy::confirmTitle(name).value_or(AssistantCopy::doneText(name));
    case ToolCardState::applied:
        // The subject takes part only in this state. For a tool name that has no texts and the
        // subject Roof, the line reads "Done · Roof".
        return AssistantCopy::doneText(name, subject);
    case ToolCardState::cancelled:
        return AssistantCopy::cancelled;
    case ToolCardState::failed:
        // Chosen by tool name; the card's own error text is not part of this line.
        return AssistantCopy::failureText(name);
    case ToolCardState::clarify:
        return AssistantCopy::needsDetail;
    }
    return {};
}

// Does not depend on the state, and is empty for a tool that has no confirmation title.
std::optional<QString> ToolCard::heading() const {
    return AssistantCopy::confirmTitle(name);
}

// False for user, tool and notice items, because get_if gives null for them.
bool AssistantItem::isStreamingAssistant() const {
    const auto* answer = std::get_if<Assistant>(&kind);
    return answer && answer->streaming;
}

// Returns a copy, so changes to it do not reach the item; toolCardPointer is the way to edit the
// card in place.
std::optional<ToolCard> AssistantItem::toolCard() const {
    if (const auto* tool = std::get_if<Tool>(&kind))
        return tool->card;
    return std::nullopt;
}

// Null when the item is not a tool. The pointer refers into the item's variant, so it must not be
// kept after kind is reassigned or the item is moved or destroyed.
ToolCard* AssistantItem::toolCardPointer() {
    auto* tool = std::get_if<Tool>(&kind);
    return tool ? &tool->card : nullptr;
}

const ToolCard* AssistantItem::toolCardPointer() const {
    const auto* tool = std::get_if<Tool>(&kind);
    return tool ? &tool->card : nullptr;
}

std::optional<QString> AssistantItem::userText() const {
    if (const auto* user = std::get_if<User>(&kind))
        return user->text;
    return std::nullopt;
}

ToolCard JsonCodec<ToolCard>::decode(JsonRef value, const CodingPath& path) {
    using namespace sessioncoding;
    const JsonRef o = requireObject(value, path, name);
    ToolCard card;
    card.callId = required<QString>(o, QLatin1StringView("callId"), path);
    card.name = required<QString>(o, QLatin1StringView("name"), path);
    card.isWrite = required<bool>(o, QLatin1StringView("isWrite"), path);
    card.state = decodeState(o, path);
    card.summary = requiredList<ConfirmLine>(o, QLatin1StringView("summary"), path);
    card.error = optional<QString>(o, QLatin1StringView("error"), path);
    // An absent key and a JSON null both leave the chips unset, which is different from an empty
    // list.
    if (const auto chips = o.member(QLatin1StringView("chips")); chips && !chips->isNull())
        card.chips = coding::decodeWholeList<SuggestionChip>(*chips, path.key("chips"));
    card.subject = optional<QString>(o, QLatin1StringView("subject"), path);
    card.result = requiredList<ConfirmLine>(o, QLatin1StringView("result"), path);
    card.resultCount = optional<int>(o, QLatin1StringView("resultCount"), path);
    card.question = optional<QString>(o, QLatin1StringView("question"), path);
    card.repeats = required<int>(o, QLatin1StringView("repeats"), path);
    card.presentation = optional<ToolPresentation>(o, QLatin1StringView("presentation"), path);
    return card;
}

// Fields that decode requires are written unconditionally, even when empty; optional ones are
// written only when set. Making a required field conditional here would produce cards that decode
// refuses.
QJsonValue JsonCodec<ToolCard>::encode(const ToolCard& card) {
    QJsonObject o;
    o.insert(QLatin1String("callId"), card.callId);
    o.insert(QLatin1String("name"), card.name);
    o.insert(QLatin1String("isWrite"), card.isWrite);
    o.insert(QLatin1String("state"), toWire(card.state));
    o.insert(QLatin1String("summary"), encodeList(card.summary));
    if (card.error)
        o.insert(QLatin1String("error"), *card.error);
    // Unset chips leave the key out, while a set but empty list writes an empty array, so the
    // difference survives in the JSON.
    if (card.chips)
        o.insert(QLatin1String("chips"), encodeList(*card.chips));
    if (card.subject)
        o.insert(QLatin1String("subject"), *card.subject);
    o.insert(QLatin1String("result"), encodeList(card.result));
    // Tests whether a count is present, not its size, so a count of 0 is still written.
    if (card.resultCount)
        o.insert(QLatin1String("resultCount"), *card.resultCount);
    if (card.question)
        o.insert(QLatin1String("question"), *card.question);
    o.insert(QLatin1String("repeats"), card.repeats);
    if (card.presentation)
        o.insert(QLatin1String("presentation"), encodeValue(*card.presentation));
    return o;
}

// Expects an id and a kind object whose single known key names the case, for example
// {"id":"1","kind":{"user":{"text":"Hi"}}}.
AssistantItem JsonCodec<AssistantItem>::decode(JsonRef value, const CodingPath& path) {
    using namespace sessioncoding;
    const JsonRef o = requireObject(value, path, name);
    AssistantItem item;
    item.id = required<QString>(o, QLatin1StringView("id"), path);
    const auto kindValue = o.member(QLatin1StringView("kind"));
    if (!kindValue)
        throw DecodingError::keyNotFound(path, QStringLiteral("kind"));
    const CodingPath kindPath = path.key("kind");
    const JsonRef kind = requireObject(*kindValue, kindPath, "Kind");
    // The positions are the case numbers of the switch below: 0 user, 1 assistant, 2 tool, and 3
    // notice through default. Reordering or extending this array means changing the switch and the
    // loop bound as well.
    static const QLatin1StringView cases[] = {QLatin1StringView("user"), QLatin1StringView("assistant"),
                                              QLatin1StringView("tool"), QLatin1StringView("notice")};
    int found = -1;
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        if (kind.member(cases[i])) {
            found = i;
            ++count;
        }
    }
    // Rejects a kind with no known key (count 0) and one with both user and tool (count 2).
    // Unknown keys are not counted, so user beside an unfamiliar key still passes. The check must
    // come before cases[found] is used, because found is -1 when nothing matched.
    if (count != 1)
        throw DecodingError::dataCorrupted(kindPath,
                                           QStringLiteral("Invalid number of keys found, expected one."));
    const CodingPath casePath = kindPath.key(cases[found]);
    const JsonRef payload = requireObject(*kind.member(cases[found]), casePath);
    switch (found) {
    case 0:
        item.kind = AssistantItem::User{required<QString>(payload, QLatin1StringView("text"), casePath)};
        break;
    case 1:
        item.kind =
            AssistantItem::Assistant{required<QString>(payload, QLatin1StringView("text"), casePath),
                                     required<bool>(payload, QLatin1StringView("streaming"), casePath)};
        break;
    case 2:
        // The card sits one level deeper, under "_0", and encode writes the same key.
        item.kind = AssistantItem::Tool{required<ToolCard>(payload, QLatin1StringView("_0"), casePath)};
        break;
    default:
        item.kind = AssistantItem::Notice{decodeTone(payload, casePath),
                                          required<QString>(payload, QLatin1StringView("text"), casePath)};
        break;
    }
    return item;
}

// Builds the kind object with exactly one key, as decode demands. The branches are chosen at
// compile time for each alternative, so each one may use members that the other alternatives do
// not have.
QJsonValue JsonCodec<AssistantItem>::encode(const AssistantItem& item) {
    QJsonObject kind;
    std::visit(
        [&](const auto& value) {
            using V = std::decay_t<decltype(value)>;
            QJsonObject payload;
            if constexpr (std::is_same_v<V, AssistantItem::User>) {
                payload.insert(QLatin1String("text"), value.text);
                kind.insert(QLatin1String("user"), payload);
            } else if constexpr (std::is_same_v<V, AssistantItem::Assistant>) {
                payload.insert(QLatin1String("text"), value.text);
                payload.insert(QLatin1String("streaming"), value.streaming);
                kind.insert(QLatin1String("assistant"), payload);
            } else if constexpr (std::is_same_v<V, AssistantItem::Tool>) {
                payload.insert(QLatin1String("_0"), encodeValue(value.card));
                kind.insert(QLatin1String("tool"), payload);
            } else {
                // The final branch takes whatever the earlier tests did not match, which is
                // Notice; a new alternative needs its own branch above so that it is not written
                // as a notice.
                payload.insert(QLatin1String("tone"), toWire(value.tone));
                payload.insert(QLatin1String("text"), value.text);
                kind.insert(QLatin1String("notice"), payload);
            }
        },
        item.kind);
    QJsonObject o;
    o.insert(QLatin1String("id"), item.id);
    o.insert(QLatin1String("kind"), kind);
    return o;
}

} // namespace orvane
