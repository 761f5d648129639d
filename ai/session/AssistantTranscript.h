#pragma once

#include "ai/providers/AssistantEvent.h"
#include "ai/session/AssistantItem.h"

#include <functional>
#include <optional>
#include <QList>
#include <QString>

namespace orvane {

// What the panel shows of one chat: the items, the session's state and the two counters the
// streaming of a turn needs. Edited in place, so a long chat does not copy on every snapshot.
struct AssistantTranscript {
    QList<AssistantItem> items;
    // Characters of the turn's cumulative text already shown by earlier answers of the turn.
    qsizetype turnBoundary = 0;
    AssistantSessionState sessionState = AssistantSessionState::idle;
    qint64 nextId = 0;

    // The identifier the next created item gets: "i" and nextId, which then grows.
    QString takeId();
    void beginTurn(const QString& userText);
    // Trimmed; nothing when blank.
    void appendAssistant(const QString& text);
    void appendNotice(NoticeTone tone, const QString& text);
    // Folds one streamed model event into the transcript. `unreachableNotice` replaces the
    // notice of an unavailable model (the session knows which model it is).
    void apply(const AssistantEvent& event, const QString& unreachableNotice = {});
    void finishStreaming(const std::optional<QString>& text = std::nullopt);

    std::optional<ToolCard> card(const QString& callId) const;
    // Runs the edit on every card of the call; false when none matched.
    bool updateCard(const QString& callId, const std::function<void(ToolCard&)>& edit);
    bool removeCard(const QString& callId);
    std::optional<QString> lastUserText() const;
    // 1 + the largest number after the first character of an identifier; 0 without one.
    static qint64 nextIdAfter(const QList<AssistantItem>& items);
    // The notice of an error kind; none for cancelled and budget.
    static std::optional<QString> errorNotice(AssistantEvent::ErrorKind kind);

    friend bool operator==(const AssistantTranscript&, const AssistantTranscript&) = default;
};

} // namespace orvane
