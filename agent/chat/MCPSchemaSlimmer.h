#pragma once

#include "api/core/JSONValue.h"

#include <functional>
#include <optional>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace orvane {

// The compact argument schema the chat model is shown for one MCP tool, and the questions
// about a property schema that argument repair asks. Pure functions over constant tables.
class MCPSchemaSlimmer {
public:
    MCPSchemaSlimmer() = delete;

    enum class DateKind { day, moment };
    static QString toWire(DateKind kind);
    static std::optional<DateKind> dateKindFromWire(const QString& text);

    // A strict object schema of at most `maxProperties` properties (required and present
    // must-keep ones always survive), without validation keywords, runtime-filled or noise
    // arguments, with cut descriptions and a sentence on each top-level id or date property.
    static JSONValue slim(const JSONValue& schema, qsizetype maxProperties, const QStringList& mustKeep,
                          const QSet<QString>& unfindable);
    // The same, asking whether a property is unfindable of its name and whether its schema
    // declares a UUID (read as slimming reads it), so the schema is walked once; with `text`,
    // that walk also writes the result's schemaText there.
    using Unfindable = std::function<bool(const QString& name, bool declaresUUID)>;
    static JSONValue slimWith(const JSONValue& schema, qsizetype maxProperties, const QStringList& mustKeep,
                              const Unfindable& unfindable, QString* text = nullptr);
    // Only the text slimWith writes, and the names of the properties kept, without making the
    // slimmed schema.
    static QString slimmedText(const JSONValue& schema, qsizetype maxProperties, const QStringList& mustKeep,
                               const Unfindable& unfindable, QSet<QString>* offered);
    static JSONValue slimNode(const JSONValue& node, const std::optional<QString>& name,
                              std::optional<DateKind> dateKind, bool required);
    // Sorted keys, "/" unescaped, no whitespace.
    static QString schemaText(const JSONValue& schema);

    static std::optional<DateKind> dateKind(const JSONValue& schema, const std::optional<QString>& name);
    static QHash<QString, DateKind> dateKinds(const JSONValue& toolSchema);
    static bool declaresUUID(const JSONValue& schema);
    static bool isIdentifier(const QString& name, const std::optional<JSONValue>& schema);
    static bool isNullable(const JSONValue& schema);
    static QSet<QString> nullableNames(const JSONValue& toolSchema);
    static QStringList allowedValues(const JSONValue& schema);
    static std::optional<QString> matchAllowed(const QString& text, const std::optional<JSONValue>& schema);
    static std::optional<QString> idProperty(const QString& name, const QSet<QString>& declared);
    static int keyRank(const QString& key, const QSet<QString>& first, const QSet<QString>& second);
    static void sortKeys(QStringList& keys, const QSet<QString>& first, const QSet<QString>& second);
    static QSet<QString> declaredRuntimeKeys(const JSONValue& toolSchema);

    // The arguments the chat runtime fills itself; never shown to the model.
    static const QStringList& runtimeKeys();
    static const QSet<QString>& runtimeKeySet();
    // Arguments the chat never offers.
    static const QSet<QString>& noiseKeys();
    static const QSet<QString>& droppedKeywords();
    static const QSet<QString>& dayNames();
    static const QSet<QString>& momentNames();
    static const QStringList& leadingKeys();
    static const QStringList& trailingKeys();

    static constexpr qsizetype descriptionLimit = 160;
    // Below this depth nodes are kept as they are.
    static constexpr int maxDepth = 64;

    static const QString& identifierListText();
    static const QString& requiredIdentifierText();
    static const QString& optionalIdentifierText();
    static const QString& dayText();
    static const QString& momentText();

    // Ascending by code point (not UTF-16 unit).
    static bool textLess(const QString& a, const QString& b);

private:
    static JSONValue slimWalk(const JSONValue& schema, qsizetype maxProperties, const QStringList& mustKeep,
                              const Unfindable& unfindable, QString* text, QSet<QString>* offered);
};

} // namespace orvane
