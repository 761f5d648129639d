/*
 * Turns short property descriptions into the DynamicSchema trees of the tools' argument records,
 * renders such a tree as JSON Schema text, and words the error for an unknown choice.
 */
#include "ai/tools/arguments/ArgumentForm.h"

namespace orvane {

QString unexpectedRawValue(const QString& text, const char* typeName) {
    // Text "soon" with type name "HealthArgument" gives: Unexpected rawValue "soon" for
    // HealthArgument.
    return QStringLiteral("Unexpected rawValue \"") + text + QStringLiteral("\" for ") +
           QString::fromLatin1(typeName);
}

namespace argument {

namespace {
// Without the null check, a property with no guide would get a description that is present but
// empty.
std::optional<QString> guideText(const char* guide) {
    return guide ? std::optional(QString::fromUtf8(guide)) : std::nullopt;
}
} // namespace

SchemaProperty text(const char* name, const char* guide, bool required) {
    // The last member of SchemaProperty means optional, so the required flag is inverted here.
    return SchemaProperty{QString::fromLatin1(name), guideText(guide),
                          DynamicSchema::scalar(DynamicSchema::Kind::string), !required};
}

SchemaProperty flag(const char* name, const char* guide) {
    return SchemaProperty{QString::fromLatin1(name), guideText(guide),
                          DynamicSchema::scalar(DynamicSchema::Kind::boolean), true};
}

SchemaProperty textList(const char* name, const char* guide, std::optional<qint64> maximumCount) {
    return SchemaProperty{
        QString::fromLatin1(name), guideText(guide),
        DynamicSchema::array(DynamicSchema::scalar(DynamicSchema::Kind::string), std::nullopt, maximumCount),
        true};
}

DynamicSchema record(const char* typeName, std::vector<SchemaProperty> properties) {
    return DynamicSchema::object(QString::fromLatin1(typeName), std::nullopt, std::move(properties));
}

} // namespace argument

QString toolJSONSchema(const DynamicSchema& schema) {
    try {
        return GenerationSchema::build(schema).jsonText();
    } catch (const GenerationSchema::BuildError&) {
        // Only BuildError ends in this bare object schema, which names no properties; any other
        // exception reaches the caller.
        return QStringLiteral("{\"type\":\"object\"}");
    }
}

} // namespace orvane
