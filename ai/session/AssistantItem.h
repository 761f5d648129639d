#pragma once

#include "ai/dispatch/ToolResult.h"
#include "api/core/Coding.h"

#include <optional>
#include <QList>
#include <QString>
#include <variant>

namespace orvane {

enum class ToolCardState { running, proposed, applied, cancelled, failed, clarify };
QString toWire(ToolCardState state);
std::optional<ToolCardState> toolCardStateFromWire(const QString& text);

enum class NoticeTone { error, info };
QString toWire(NoticeTone tone);
std::optional<NoticeTone> noticeToneFromWire(const QString& text);

// The session's state as the panel shows it; never stored.
enum class AssistantSessionState { idle, starting, ready, responding };
QString toWire(AssistantSessionState state);

// The card of one tool call, from running to its outcome.
struct ToolCard {
    QString callId;
    QString name;
    bool isWrite = false;
    ToolCardState state = ToolCardState::running;
    QList<ConfirmLine> summary;
    std::optional<QString> error;
    std::optional<QList<SuggestionChip>> chips;
    std::optional<QString> subject;
    QList<ConfirmLine> result;
    std::optional<int> resultCount;
    std::optional<QString> question;
    int repeats = 0;
    std::optional<ToolPresentation> presentation;

    // A new card of a call: running, not a write, nothing else set.
    static ToolCard running(QString callId, QString name);

    // Overwrites only what the label carries.
    void apply(const ToolCardLabel& label);
    // The card's short status line.
    QString statusText() const;
    // The title of the tool's proposals; none without one.
    std::optional<QString> heading() const;

    friend bool operator==(const ToolCard&, const ToolCard&) = default;
};

// One transcript entry.
struct AssistantItem {
    struct User {
        QString text;
        friend bool operator==(const User&, const User&) = default;
    };
    struct Assistant {
        QString text;
        bool streaming = false;
        friend bool operator==(const Assistant&, const Assistant&) = default;
    };
    struct Tool {
        ToolCard card;
        friend bool operator==(const Tool&, const Tool&) = default;
    };
    struct Notice {
        NoticeTone tone = NoticeTone::info;
        QString text;
        friend bool operator==(const Notice&, const Notice&) = default;
    };
    using Kind = std::variant<User, Assistant, Tool, Notice>;

    QString id;
    Kind kind;

    bool isStreamingAssistant() const;
    std::optional<ToolCard> toolCard() const;
    // The card in place, for edits; null for other kinds.
    ToolCard* toolCardPointer();
    const ToolCard* toolCardPointer() const;
    std::optional<QString> userText() const;

    friend bool operator==(const AssistantItem&, const AssistantItem&) = default;
};

ORVANE_CODING(ConfirmLine, field("label", &ConfirmLine::label), field("value", &ConfirmLine::value),
              field("note", &ConfirmLine::note))
ORVANE_CODING(SuggestionChip, field("label", &SuggestionChip::label), field("send", &SuggestionChip::send),
              field("fill", &SuggestionChip::fill), field("navigate", &SuggestionChip::navigate))

// Stored form of saved chats: optional fields left out when absent, every other key required.
template <>
struct JsonCodec<ToolCard> {
    static constexpr const char* name = "ToolCard";
    static ToolCard decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const ToolCard& card);
};

template <>
struct JsonCodec<AssistantItem> {
    static constexpr const char* name = "AssistantItem";
    static AssistantItem decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const AssistantItem& item);
};

namespace sessioncoding {
// A required key of an object, read by its codec; a list read whole (one bad element fails).
template <class T>
T required(JsonRef object, QLatin1StringView key, const CodingPath& path);
template <class T>
QList<T> requiredList(JsonRef object, QLatin1StringView key, const CodingPath& path);
template <class T>
std::optional<T> optional(JsonRef object, QLatin1StringView key, const CodingPath& path);
} // namespace sessioncoding

template <class T>
T sessioncoding::required(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    const auto found = object.member(key);
    if (!found)
        throw DecodingError::keyNotFound(path, QString(key));
    if (found->isNull())
        throw DecodingError::valueNotFound(path.key(key), QString::fromLatin1(coding::typeName<T>()));
    return decodeValue<T>(*found, path.key(key));
}

template <class T>
QList<T> sessioncoding::requiredList(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    const auto found = object.member(key);
    if (!found)
        throw DecodingError::keyNotFound(path, QString(key));
    return coding::decodeWholeList<T>(*found, path.key(key));
}

template <class T>
std::optional<T> sessioncoding::optional(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    const auto found = object.member(key);
    if (!found || found->isNull())
        return std::nullopt;
    return decodeValue<T>(*found, path.key(key));
}

} // namespace orvane
