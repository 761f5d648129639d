#pragma once

#include "ai/providers/ModelAvailability.h"

#include <functional>
#include <optional>
#include <QString>

namespace orvane {

// One streamed event of a conversation's turn.
struct AssistantEvent {
    enum class Kind { text, toolCall, done, error };
    enum class ErrorKind { guardrail, context, cancelled, unavailable, generation, budget };

    Kind kind = Kind::done;
    QString text; // text: the turn's answer so far; done: the final answer; error: the message
    QString callId;
    QString name;
    QString argumentsJSON;
    ErrorKind errorKind = ErrorKind::generation;
    // error unavailable: why, when the back end knows (a missing model says so itself).
    std::optional<ModelAvailability::UnavailableReason> reason;
    // error generation: the answer's stream stopped before the server ended the answer. What had
    // come of it is no answer, and `text` is the sentence that tells the person so.
    bool cutOff = false;

    static AssistantEvent makeText(QString snapshot) {
        return {Kind::text, std::move(snapshot), {}, {}, {}, {}, {}, false};
    }
    static AssistantEvent makeToolCall(QString callId, QString name, QString argumentsJSON) {
        return {Kind::toolCall, {}, std::move(callId), std::move(name), std::move(argumentsJSON), {}, {},
                false};
    }
    static AssistantEvent makeDone(QString text) {
        return {Kind::done, std::move(text), {}, {}, {}, {}, {}, false};
    }
    static AssistantEvent
    makeError(ErrorKind kind, QString message,
              std::optional<ModelAvailability::UnavailableReason> reason = std::nullopt) {
        return {Kind::error, std::move(message), {}, {}, {}, kind, std::move(reason), false};
    }
    static AssistantEvent makeCutOff(QString message) {
        AssistantEvent event = makeError(ErrorKind::generation, std::move(message));
        event.cutOff = true;
        return event;
    }

    bool isTerminal() const { return kind == Kind::done || kind == Kind::error; }

    // A short form for logs and test failures: text("…"), toolCall(name, {…}), done("…"), error(kind, "…").
    QString describe() const;

    friend bool operator==(const AssistantEvent&, const AssistantEvent&) = default;
};

QString toWire(AssistantEvent::ErrorKind kind);

// Receives a conversation's events; returns at once.
using AssistantEventSink = std::function<void(const AssistantEvent&)>;

// How full a model's context is.
struct ContextUsage {
    enum class Measurement { exact, estimated };
    qint64 limit = 0;
    qint64 inputTokens = 0;
    Measurement measurement = Measurement::estimated;
    friend bool operator==(const ContextUsage&, const ContextUsage&) = default;
};

enum class AssistantContextPolicy { legacy, rolling };

// (UTF-8 bytes + 2) / 3: the token estimate every back end falls back on.
inline qint64 estimatedTokens(qint64 utf8Bytes) {
    return (utf8Bytes + 2) / 3;
}
qint64 estimatedTokens(const QString& text);

} // namespace orvane
