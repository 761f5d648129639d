#pragma once

#include "ai/dispatch/AssistantTurn.h"
#include "ai/session/AssistantItem.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

// The rolling memory of a chat: a model-written summary of its older part, the request that
// started it, the latest facts tools returned and the writes already carried out.
struct ChatCheckpoint {
    QString summary;
    QString objective;
    QStringList observations;     // at most 6, oldest first
    QStringList completedActions; // at most 12, oldest first
    qint64 summarizedThrough = 0; // first transcript item not yet summarised

    static constexpr qsizetype maxObservations = 6;
    static constexpr qsizetype maxCompletedActions = 12;

    // An applied write adds "name — subject" (or its summary values joined with "; ").
    void recordCompletedAction(const ToolCard& card);
    // One "name: result" line per record, the result cut to 120 tokens.
    void recordObservations(const QList<AssistantTurn::Record>& records);
    // The block of prompt text, marked as quoted history, ending with "[Current request]".
    QString rendered() const;

    friend bool operator==(const ChatCheckpoint&, const ChatCheckpoint&) = default;
};

// The saved form of a chat.
struct AssistantSnapshot {
    QList<AssistantItem> items;
    ChatCheckpoint checkpoint;
    qint64 cumulativeTokens = 0;

    // Unfinished items closed: running, proposed and clarify cards cancelled without chips.
    // An answer still streaming is left out: cut short, what came of it is not an answer, and a
    // chat opened again would show it, and send it to the model, as one.
    AssistantSnapshot settled() const;

    friend bool operator==(const AssistantSnapshot&, const AssistantSnapshot&) = default;
};

template <>
struct JsonCodec<ChatCheckpoint> {
    static constexpr const char* name = "ChatCheckpoint";
    static ChatCheckpoint decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const ChatCheckpoint& checkpoint);
};

template <>
struct JsonCodec<AssistantSnapshot> {
    static constexpr const char* name = "AssistantSnapshot";
    static AssistantSnapshot decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const AssistantSnapshot& snapshot);
};

} // namespace orvane
