/*
 * Folds a stream of model events into the list of items a chat shows. Text events carry the whole
 * text of the turn so far, so each one replaces the streaming answer at the end of the list. A
 * tool call closes that answer and moves turnBoundary past it, so later text opens a new answer
 * holding only what is new. Done and error events close the turn and reset the boundary.
 */
#include "ai/session/AssistantTranscript.h"

#include "ai/dispatch/ToolJSON.h"
#include "ai/session/AssistantCopy.h"

namespace orvane {

namespace {

// The text without its first `count` characters; only counts when there is a boundary.
QString dropCharacters(const QString& text, qsizetype count) {
    if (count <= 0)
        return text;
    // The count is in characters while mid() works in UTF-16 units, so the length of the leading
    // part is measured first. Cutting at the raw count could split an emoji.
    return text.mid(leadingCharacters(text, count).size());
}

// Only the last item can be the streaming answer; once anything is appended after it, text starts
// a new item. The pointer goes into the list, so it must not be used after an append or removal.
AssistantItem::Assistant* streamingAnswer(QList<AssistantItem>& items) {
    if (items.isEmpty())
        return nullptr;
    auto* answer = std::get_if<AssistantItem::Assistant>(&items.last().kind);
    return answer && answer->streaming ? answer : nullptr;
}

} // namespace

QString AssistantTranscript::takeId() {
    return QStringLiteral("i") + QString::number(nextId++);
}

void AssistantTranscript::beginTurn(const QString& userText) {
    items.append(AssistantItem{takeId(), AssistantItem::User{userText}});
    sessionState = AssistantSessionState::responding;
}

void AssistantTranscript::appendAssistant(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return;
    items.append(AssistantItem{takeId(), AssistantItem::Assistant{trimmed, false}});
}

void AssistantTranscript::appendNotice(NoticeTone tone, const QString& text) {
    items.append(AssistantItem{takeId(), AssistantItem::Notice{tone, text}});
}

void AssistantTranscript::apply(const AssistantEvent& event, const QString& unreachableNotice) {
    switch (event.kind) {
    case AssistantEvent::Kind::text: {
        const QString visible = dropCharacters(event.text, turnBoundary);
        if (visible.isEmpty())
            return;
        // The text is cumulative, so it replaces what is shown; appending would repeat the
        // beginning.
        if (auto* answer = streamingAnswer(items))
            answer->text = visible;
        else
            items.append(AssistantItem{takeId(), AssistantItem::Assistant{visible, true}});
        return;
    }
    case AssistantEvent::Kind::toolCall:
        // Must run before finishStreaming, which trims the answer. If “Checking. ” was streamed,
        // the boundary grows by 10, not by the 9 left after trimming, so the next cumulative text
        // is cut at the right place. A second call with no text in between finds no streaming
        // answer and leaves the boundary alone.
        if (const auto* answer = streamingAnswer(items))
            turnBoundary += characterCount(answer->text);
        finishStreaming();
        items.append(
            AssistantItem{takeId(), AssistantItem::Tool{ToolCard::running(event.callId, event.name)}});
        return;
    case AssistantEvent::Kind::done: {
        const QString visible = dropCharacters(event.text, turnBoundary);
        if (streamingAnswer(items))
            finishStreaming(visible);
        else
            appendAssistant(visible);
        // The next turn's cumulative text starts from nothing and beginTurn does not reset this; a
        // leftover boundary would swallow its first characters.
        turnBoundary = 0;
        sessionState = AssistantSessionState::ready;
        return;
    }
    case AssistantEvent::Kind::error: {
        // Called without text, so the part already streamed stays as a finished answer above the
        // notice.
        finishStreaming();
        std::optional<QString> notice = errorNotice(event.errorKind);
        if (event.errorKind == AssistantEvent::ErrorKind::unavailable && !unreachableNotice.isEmpty())
            notice = unreachableNotice;
        // A cut-off answer says what happened and that trying again helps.
        if (event.cutOff && !event.text.isEmpty())
            notice = event.text;
        if (notice)
            appendNotice(NoticeTone::error, *notice);
        turnBoundary = 0;
        sessionState = AssistantSessionState::ready;
        return;
    }
    }
}

// Without an argument the streamed text is kept; a given text replaces it, even when blank.
// Whichever is used is trimmed, and if nothing remains the item is removed, so no empty answer is
// left behind.
void AssistantTranscript::finishStreaming(const std::optional<QString>& text) {
    auto* answer = streamingAnswer(items);
    if (!answer)
        return;
    const QString trimmed = text.value_or(answer->text).trimmed();
    if (trimmed.isEmpty()) {
        items.removeLast();
        return;
    }
    answer->text = trimmed;
    answer->streaming = false;
}

// Returns a copy of the first match; changing a card in the list goes through updateCard.
std::optional<ToolCard> AssistantTranscript::card(const QString& callId) const {
    for (const AssistantItem& item : items) {
        if (const ToolCard* card = item.toolCardPointer(); card && card->callId == callId)
            return *card;
    }
    return std::nullopt;
}

bool AssistantTranscript::updateCard(const QString& callId, const std::function<void(ToolCard&)>& edit) {
    bool matched = false;
    for (AssistantItem& item : items) {
        if (ToolCard* card = item.toolCardPointer(); card && card->callId == callId) {
            edit(*card);
            matched = true;
        }
    }
    return matched;
}

bool AssistantTranscript::removeCard(const QString& callId) {
    return items.removeIf([&](const AssistantItem& item) {
        const ToolCard* card = item.toolCardPointer();
        return card && card->callId == callId;
    }) > 0;
}

std::optional<QString> AssistantTranscript::lastUserText() const {
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        if (auto text = it->userText())
            return text;
    }
    return std::nullopt;
}

// Gives a starting nextId that does not collide with existing items: i0 and i4 give 5. The digit
// test is needed because toLongLong also accepts a sign, so i-3 or i+7 would otherwise count as
// numbered.
qint64 AssistantTranscript::nextIdAfter(const QList<AssistantItem>& items) {
    qint64 next = 0;
    for (const AssistantItem& item : items) {
        bool ok = false;
        const qint64 number = item.id.mid(1).toLongLong(&ok);
        if (ok && item.id.size() > 1 && item.id.at(1).isDigit())
            next = std::max(next, number + 1);
    }
    return next;
}

std::optional<QString> AssistantTranscript::errorNotice(AssistantEvent::ErrorKind kind) {
    switch (kind) {
    case AssistantEvent::ErrorKind::guardrail:
        return AssistantCopy::guardrailNotice;
    case AssistantEvent::ErrorKind::context:
        return AssistantCopy::contextNotice;
    case AssistantEvent::ErrorKind::unavailable:
        return AssistantCopy::unreachableNotice;
    case AssistantEvent::ErrorKind::generation:
        return AssistantCopy::generationNotice;
    case AssistantEvent::ErrorKind::cancelled:
    case AssistantEvent::ErrorKind::budget:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace orvane
