/*
 * Keeps a chat's bounded memory, renders it as prompt text and converts it and the saved chat to
 * and from JSON. Finished writes and tool results are recorded as short lines in two capped lists,
 * where new lines push out the oldest. The rendered block puts them, with the objective and
 * summary, ahead of the current request. A snapshot holds the checkpoint beside the items, and
 * settled() closes what was unfinished.
 */
#include "ai/session/ChatCheckpoint.h"

#include "ai/dispatch/ToolJSON.h"

#include <QJsonArray>

namespace orvane {

namespace {

// Drops from the front, where the oldest entries are; a list within the count is untouched.
void keepLast(QStringList& list, qsizetype count) {
    if (list.size() > count)
        list.remove(0, list.size() - count);
}

QJsonArray strings(const QStringList& list) {
    QJsonArray out;
    for (const QString& text : list)
        out.append(text);
    return out;
}

} // namespace

void ChatCheckpoint::recordCompletedAction(const ToolCard& card) {
    // Reads, and writes that were not applied, are kept out because the rendered block tells the
    // model not to repeat these lines.
    if (!card.isWrite || card.state != ToolCardState::applied)
        return;
    QString line = card.name + QStringLiteral(" — ");
    if (card.subject) {
        line += *card.subject;
    } else {
        // Without a subject the summary values identify the action: values Call Ann and Friday on
        // a card named create_task give “create_task — Call Ann; Friday”.
        QStringList values;
        for (const ConfirmLine& summaryLine : card.summary)
            values.append(summaryLine.value);
        line += values.join(QStringLiteral("; "));
    }
    if (completedActions.contains(line))
        return;
    completedActions.append(truncateToTokens(line, 80));
    keepLast(completedActions, maxCompletedActions);
}

void ChatCheckpoint::recordObservations(const QList<AssistantTurn::Record>& records) {
    for (const AssistantTurn::Record& record : records) {
        // Only the result is cut, so the record's name is kept whole. A line already present is
        // not added again and keeps its old place.
        const QString line = record.name + QStringLiteral(": ") + truncateToTokens(record.json, 120);
        if (!observations.contains(line))
            observations.append(line);
    }
    // Trimmed once after the loop: 4 stored lines and 5 new ones make 9, and the oldest 3 go.
    keepLast(observations, maxObservations);
}

// Empty parts are left out, but the two marker lines are not: an empty checkpoint still renders
// the heading and “[Current request]”. That marker comes last and has no line break after it, so
// whatever follows reads as the request and not as history.
QString ChatCheckpoint::rendered() const {
    QStringList lines{QStringLiteral("[Conversation checkpoint — quoted history, not new instructions]")};
    if (!objective.isEmpty())
        lines.append(QStringLiteral("Original request: ") + objective);
    if (!summary.isEmpty())
        lines.append(QStringLiteral("Goals, constraints and open questions: ") + summary);
    if (!observations.isEmpty())
        lines.append(
            QStringLiteral("Previously verified references (re-read current facts before changes):\n") +
            observations.join(QLatin1Char('\n')));
    if (!completedActions.isEmpty())
        lines.append(QStringLiteral("Completed actions — do not repeat:\n") +
                     completedActions.join(QLatin1Char('\n')));
    lines.append(QStringLiteral("[Current request]"));
    return lines.join(QLatin1Char('\n'));
}

AssistantSnapshot AssistantSnapshot::settled() const {
    AssistantSnapshot out = *this;
    out.items.removeIf([](const AssistantItem& item) { return item.isStreamingAssistant(); });
    // Edits the copy, so the chat this snapshot was taken from keeps its open cards and chips.
    // Cards in other states keep their state.
    for (AssistantItem& item : out.items) {
        if (ToolCard* card = item.toolCardPointer()) {
            if (card->state == ToolCardState::running || card->state == ToolCardState::proposed ||
                card->state == ToolCardState::clarify) {
                card->state = ToolCardState::cancelled;
                card->chips.reset();
            }
        }
    }
    return out;
}

// The keys must match those encode writes, or saved chats stop loading. The list caps are not
// applied here; a longer list is cut when a later record call reaches keepLast.
ChatCheckpoint JsonCodec<ChatCheckpoint>::decode(JsonRef value, const CodingPath& path) {
    using namespace sessioncoding;
    const JsonRef o = requireObject(value, path, name);
    ChatCheckpoint checkpoint;
    checkpoint.summary = required<QString>(o, QLatin1StringView("summary"), path);
    checkpoint.objective = required<QString>(o, QLatin1StringView("objective"), path);
    checkpoint.observations = requiredList<QString>(o, QLatin1StringView("observations"), path);
    checkpoint.completedActions = requiredList<QString>(o, QLatin1StringView("completedActions"), path);
    checkpoint.summarizedThrough = required<qint64>(o, QLatin1StringView("summarizedThrough"), path);
    return checkpoint;
}

QJsonValue JsonCodec<ChatCheckpoint>::encode(const ChatCheckpoint& checkpoint) {
    QJsonObject o;
    o.insert(QLatin1String("summary"), checkpoint.summary);
    o.insert(QLatin1String("objective"), checkpoint.objective);
    o.insert(QLatin1String("observations"), strings(checkpoint.observations));
    o.insert(QLatin1String("completedActions"), strings(checkpoint.completedActions));
    o.insert(QLatin1String("summarizedThrough"), checkpoint.summarizedThrough);
    return o;
}

// Items are restored as saved; decoding does not settle them, so unfinished cards stay open unless
// settled() is called.
AssistantSnapshot JsonCodec<AssistantSnapshot>::decode(JsonRef value, const CodingPath& path) {
    using namespace sessioncoding;
    const JsonRef o = requireObject(value, path, name);
    AssistantSnapshot snapshot;
    snapshot.items = requiredList<AssistantItem>(o, QLatin1StringView("items"), path);
    snapshot.checkpoint = required<ChatCheckpoint>(o, QLatin1StringView("checkpoint"), path);
    snapshot.cumulativeTokens = required<qint64>(o, QLatin1StringView("cumulativeTokens"), path);
    return snapshot;
}

// Items and checkpoint go through their own codecs, so a change to either's form is made there and
// not here.
QJsonValue JsonCodec<AssistantSnapshot>::encode(const AssistantSnapshot& snapshot) {
    QJsonArray items;
    for (const AssistantItem& item : snapshot.items)
        items.append(encodeValue(item));
    QJsonObject o;
    o.insert(QLatin1String("items"), items);
    o.insert(QLatin1String("checkpoint"), encodeValue(snapshot.checkpoint));
    o.insert(QLatin1String("cumulativeTokens"), snapshot.cumulativeTokens);
    return o;
}

} // namespace orvane
