#pragma once

#include "design/tokens/OrvaneEnums.h"

#include <optional>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <variant>

namespace orvane {

// One fact of a tool step, shown as a label and a value.
struct ChatDetailLine {
    QString label;
    QString value;
    std::optional<QString> note;
    friend bool operator==(const ChatDetailLine&, const ChatDetailLine&) = default;
};
size_t qHash(const ChatDetailLine& line, size_t seed = 0);

// A suggestion chip offered with a tool step; the host acts on whichever action text is set.
struct ChatChip {
    QString label;
    std::optional<QString> send;
    std::optional<QString> fill;
    std::optional<QString> navigate;

    // "label|send|fill|navigate", absent texts empty: equal texts share one identity.
    QString id() const;
    friend bool operator==(const ChatChip&, const ChatChip&) = default;
};
size_t qHash(const ChatChip& chip, size_t seed = 0);

// One tool call of the transcript; keeps its id while its status changes.
struct ChatToolStep {
    enum class Status { running, done, proposed, cancelled, failed, clarify };

    QString id;
    QString label;
    Status status = Status::running;
    QList<ChatDetailLine> details;
    QList<ChatChip> chips;
    std::optional<QString> message;
    std::optional<QString> heading;
    QString tool;

    // Done or cancelled: the steps that fold together.
    bool isSettled() const;
    // Anything to show below the header: details, a message or chips.
    bool hasDetails() const;
    friend bool operator==(const ChatToolStep&, const ChatToolStep&) = default;
};
size_t qHash(const ChatToolStep& step, size_t seed = 0);

// One entry of the transcript, in the order things happened.
struct ChatEntry {
    struct User {
        QString id;
        QString text;
        friend bool operator==(const User&, const User&) = default;
    };
    struct Assistant {
        QString id;
        QString text;
        bool streaming = false;
        friend bool operator==(const Assistant&, const Assistant&) = default;
    };
    struct Notice {
        QString id;
        OrvaneTone tone = OrvaneTone::neutral;
        QString text;
        friend bool operator==(const Notice&, const Notice&) = default;
    };
    using Kind = std::variant<User, Assistant, ChatToolStep, Notice>;

    Kind kind;

    static ChatEntry user(QString id, QString text) { return {User{std::move(id), std::move(text)}}; }
    static ChatEntry assistant(QString id, QString text, bool streaming) {
        return {Assistant{std::move(id), std::move(text), streaming}};
    }
    static ChatEntry tool(ChatToolStep step) { return {std::move(step)}; }
    static ChatEntry notice(QString id, OrvaneTone tone, QString text) {
        return {Notice{std::move(id), tone, std::move(text)}};
    }

    // The payload's id; a tool entry shares its step's id.
    QString id() const;
    std::optional<ChatToolStep> toolStep() const;
    bool isStreamingAssistant() const;
    friend bool operator==(const ChatEntry&, const ChatEntry&) = default;
};
size_t qHash(const ChatEntry& entry, size_t seed = 0);

} // namespace orvane
