#pragma once

#include "ai/dispatch/ToolResult.h"
#include "ai/providers/AssistantEvent.h"
#include "api/core/JSONValue.h"

#include <optional>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <utility>

namespace orvane {

class JSONTextBuffer;

// User-perceived characters (extended grapheme clusters).
qsizetype characterCount(const QString& text);
// The first `count` characters of the text.
QString leadingCharacters(const QString& text, qsizetype count);
// The text cut to `limit` characters, the last one "…" when cut.
QString truncateWithEllipsis(const QString& text, qsizetype limit);
// The longest prefix of whole characters within `tokens` estimated tokens; no ellipsis.
QString truncateToTokens(const QString& text, int tokens);

// The builder of one tool answer: keys in the order first set, each with a finished JSON
// text, rendered without whitespace. Nested objects made from a JSONValue have sorted keys.
class ToolJSON {
public:
    void setText(const QString& key, const QString& text);
    void setValue(const QString& key, const JSONValue& value);
    void setString(const QString& key, const QString& value, std::optional<qsizetype> maxLength = {});
    void setOptionalString(const QString& key, const std::optional<QString>& value,
                           std::optional<qsizetype> maxLength = {});
    void setStringList(const QString& key, const QStringList& values);
    void setObjectList(const QString& key, const QList<ToolJSON>& objects);
    bool isEmpty() const { return m_pairs.isEmpty(); }

    QString render() const;
    friend bool operator==(const ToolJSON& a, const ToolJSON& b) { return a.render() == b.render(); }

    // Compact, sorted keys, "/" unescaped; nothing when a number is not finite.
    static std::optional<QString> encode(const JSONValue& value);
    // The same text appended to `out` from Qt's value; false (and `out` partly written) when a
    // number is not finite.
    static bool appendEncoded(const QJsonValue& value, JSONTextBuffer& out);
    static QString jsonText(const JSONValue& value);    // "null" on failure
    static QString renderValue(const JSONValue& value); // "{}" on failure
    static QString listing(const QString& key, const QList<ToolJSON>& objects, qsizetype total);
    static QString statusOnly(const QString& status);
    // "status" first, then the fields; a repeated key keeps its first place.
    static QString status(const QString& status, const QList<std::pair<QString, JSONValue>>& fields = {});

    // The answer cut to a token budget (32 or more).
    static QString fitToBudget(const QString& text, int budget);
    static JSONValue prune(const JSONValue& value, qsizetype maxItems, int maxTokens);

    static std::optional<JSONValue> parse(const QString& text);
    static QMap<QString, JSONValue> parseObject(const QString& text);
    static std::optional<QString> clarificationQuestion(const QString& text);
    struct Summary {
        QList<ConfirmLine> lines;
        std::optional<int> total;
    };
    static Summary summaryLines(const QString& text);
    static std::optional<QString> resultSubject(const QString& text);
    static std::optional<QString> stepSubject(const QString& toolName, const QString& argumentsJSON);
    static std::optional<QString> searchLabel(const QMap<QString, JSONValue>& arguments);
    static std::optional<QString> scalarText(const JSONValue& value);
    static QList<ConfirmLine> capLines(const QList<ConfirmLine>& lines);

private:
    QList<std::pair<QString, QString>> m_pairs;
};

} // namespace orvane
