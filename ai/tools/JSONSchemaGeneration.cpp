/*
 * Converts a parsed JSON Schema into a DynamicSchema tree by recursive descent and hands it to
 * GenerationSchema::build. The root's named definitions are gathered first; convertNode then
 * settles a value by the first form it matches, in the order reference, union, const, enum, type,
 * and the union and object helpers call it again for their parts. A path such as
 * tool.filter.tags[] grows with the descent, naming nodes and placing refusals. Nothing is kept
 * between calls: definitions, path and depth travel as arguments.
 */
#include "ai/tools/JSONSchemaGeneration.h"

#include "api/core/OrvaneCoding.h"

#include <algorithm>

namespace orvane::JSONSchemaGeneration {

namespace {

// The root is depth 0; a node at depth 8 still converts and one at 9 is refused. Following a $ref
// also costs a level, so definitions that refer to each other in a circle end in a refusal, not in
// endless recursion.
constexpr int maximumDepth = 8;

using Object = QMap<QString, JSONValue>;

std::optional<QString> stringMember(const Object& object, const QString& key) {
    const auto it = object.find(key);
    return it == object.end() ? std::nullopt : it->stringValue();
}

// Reads a property's schema before its $ref or union is resolved, so a description written beside
// a $ref still reaches the SchemaProperty although convertNode does not pass it on.
std::optional<QString> descriptionOf(const JSONValue& value) {
    const auto object = value.objectValue();
    return object ? stringMember(*object, QStringLiteral("description")) : std::nullopt;
}

// Null alternatives turn into the nullable flag. Of the rest, a lone one stands for the whole
// union, alternatives that list only strings merge into one choice, and others stay an anyOf.
// Given const "b", enum ["a", "b"] and type null, the options gather as b, a, b and the result is
// a nullable choice of a and b.
Node convertUnion(const QList<JSONValue>& alternatives, const std::optional<QString>& description,
                  const QString& path, int depth, const Definitions& definitions) {
    QList<JSONValue> kept;
    for (const JSONValue& alternative : alternatives) {
        const auto object = alternative.objectValue();
        if (object) {
            if (stringMember(*object, QStringLiteral("type")) == QStringLiteral("null"))
                continue;
            // A null const has to be dropped here, because convertNode refuses a const that is
            // neither boolean nor string.
            const auto constant = object->find(QStringLiteral("const"));
            if (constant != object->end() && constant->isNull())
                continue;
        }
        kept.append(alternative);
    }
    const bool dropped = kept.size() != alternatives.size();
    if (kept.isEmpty())
        throw Unsupported(path, QStringLiteral("only null"));
    if (kept.size() == 1) {
        // The node keeps the union's path and its own isObject, so an object-or-null union still
        // counts as an object. It can be nullable by itself, as with type ["string", "null"],
        // hence the "or" below.
        Node node = convertNode(kept.first(), path, depth + 1, definitions);
        node.nullable = node.nullable || dropped;
        return node;
    }
    QStringList options;
    bool allStrings = true;
    for (const JSONValue& alternative : kept) {
        const auto object = alternative.objectValue();
        std::optional<QStringList> strings;
        if (object) {
            const auto constant = object->find(QStringLiteral("const"));
            const auto values = object->find(QStringLiteral("enum"));
            if (constant != object->end() && constant->stringValue()) {
                strings = QStringList{*constant->stringValue()};
            } else if (const auto members = values != object->end() ? values->arrayValue() : std::nullopt) {
                QStringList list;
                bool onlyStrings = true;
                for (const JSONValue& member : *members) {
                    if (const auto text = member.stringValue())
                        list.append(*text);
                    else
                        onlyStrings = false;
                }
                if (onlyStrings)
                    strings = list;
            }
        }
        if (!strings) {
            allStrings = false;
            break;
        }
        options += *strings;
    }
    if (allStrings) {
        // Alternatives may overlap. Sorting makes the result independent of their order in the
        // schema, whereas a plain enum in convertNode keeps the order given.
        options.removeDuplicates();
        std::sort(options.begin(), options.end());
        return {DynamicSchema::choice(path, description, options), dropped, false};
    }
    std::vector<DynamicSchema> schemas;
    // The index counts kept alternatives: with null first and two others after it, the paths end
    // in |0 and |1.
    for (qsizetype i = 0; i < kept.size(); ++i)
        schemas.push_back(
            convertNode(kept[i], path + QLatin1Char('|') + QString::number(i), depth + 1, definitions)
                .schema);
    return {DynamicSchema::anyOf(path, description, std::move(schemas)), dropped, false};
}

Node convertObject(const Object& object, const std::optional<QString>& description, const QString& path,
                   int depth, const Definitions& definitions) {
    const auto propertiesIt = object.find(QStringLiteral("properties"));
    const std::optional<Object> properties =
        propertiesIt == object.end() ? std::nullopt : propertiesIt->objectValue();
    if (!properties || properties->isEmpty()) {
        const auto additional = object.find(QStringLiteral("additionalProperties"));
        // Absent and false both give an empty object. True is refused, and so is a schema, which
        // has no boolean value and therefore differs from false too. Objects with properties
        // return further down without this check.
        if (additional != object.end() && additional->boolValue() != std::optional<bool>(false))
            throw Unsupported(path, QStringLiteral("a free-form map"));
        return {DynamicSchema::object(path, description, {}), false, true};
    }
    QStringList required;
    const auto requiredIt = object.find(QStringLiteral("required"));
    if (requiredIt != object.end()) {
        if (const auto list = requiredIt->arrayValue()) {
            for (const JSONValue& member : *list) {
                if (const auto text = member.stringValue(); text && properties->contains(*text))
                    required.append(*text);
            }
        }
    }
    QStringList names = properties->keys();
    // Required properties come first, then the others, both by name: a, b and c with only c
    // required come out as c, a, b.
    std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        const bool ra = required.contains(a);
        const bool rb = required.contains(b);
        if (ra != rb)
            return ra;
        return a < b;
    });
    std::vector<SchemaProperty> converted;
    for (const QString& name : names) {
        const JSONValue& schema = (*properties)[name];
        Node node = convertNode(schema, path + QLatin1Char('.') + name, depth + 1, definitions);
        // The tree has no null kind, so a required property that accepts null is marked optional.
        converted.push_back(SchemaProperty{name, descriptionOf(schema), std::move(node.schema),
                                           node.nullable || !required.contains(name)});
    }
    return {DynamicSchema::object(path, description, std::move(converted)), false, true};
}

// Gives a double because the tree stores integer bounds as doubles; the array branch turns its
// counts back into qint64. A value without an integer form counts as no bound.
std::optional<double> integralMember(const Object& object, const char* key) {
    const auto it = object.find(QString::fromLatin1(key));
    if (it == object.end())
        return std::nullopt;
    const auto integer = it->intValue();
    return integer ? std::optional<double>(static_cast<double>(*integer)) : std::nullopt;
}

std::optional<double> numberMember(const Object& object, const char* key) {
    const auto it = object.find(QString::fromLatin1(key));
    return it == object.end() ? std::nullopt : it->numberValue();
}

} // namespace

// Members are initialised in declaration order, so path and detail are ready when description()
// reads them for m_what. The bytes are stored because what() returns a pointer into them.
Unsupported::Unsupported(QString path_, QString detail_)
    : path(std::move(path_))
    , detail(std::move(detail_))
    , m_what(description().toUtf8()) {}

// Keys are whole reference texts such as #/$defs/Address, so convertNode can look up a $ref as it
// stands. Sections nested below the root are not collected.
Definitions collectDefinitions(const JSONValue& root) {
    Definitions definitions;
    const auto object = root.objectValue();
    if (!object)
        return definitions;
    for (const char* section : {"$defs", "definitions"}) {
        const auto it = object->find(QString::fromLatin1(section));
        if (it == object->end())
            continue;
        if (const auto members = it->objectValue()) {
            for (auto member = members->begin(); member != members->end(); ++member)
                definitions.insert(QStringLiteral("#/") + QString::fromLatin1(section) + QLatin1Char('/') +
                                       member.key(),
                                   member.value());
        }
    }
    return definitions;
}

// Nested calls must pass depth + 1, or the limit no longer bounds the recursion. Since enum is
// tried before type, a string type with an enum becomes a choice and not a plain string.
Node convertNode(const JSONValue& value, const QString& path, int depth, const Definitions& definitions) {
    if (depth > maximumDepth)
        throw Unsupported(path, QStringLiteral("nested too deeply"));
    const auto maybeObject = value.objectValue();
    if (!maybeObject)
        throw Unsupported(path, QStringLiteral("not a schema object"));
    const Object& object = *maybeObject;
    const std::optional<QString> description = stringMember(object, QStringLiteral("description"));

    if (const auto reference = stringMember(object, QStringLiteral("$ref"))) {
        const auto found = definitions.find(*reference);
        if (found == definitions.end())
            throw Unsupported(path, QStringLiteral("unresolved $ref ") + *reference);
        // The target takes the path of the place that refers to it, so a definition used twice
        // yields nodes with different paths.
        return convertNode(found.value(), path, depth + 1, definitions);
    }

    auto unionIt = object.find(QStringLiteral("anyOf"));
    if (unionIt == object.end())
        unionIt = object.find(QStringLiteral("oneOf"));
    if (unionIt != object.end()) {
        if (const auto alternatives = unionIt->arrayValue())
            return convertUnion(*alternatives, description, path, depth, definitions);
    }

    if (const auto constant = object.find(QStringLiteral("const")); constant != object.end()) {
        // This tests whether a boolean is present, not its value, so const false enters too. Which
        // value was fixed is not kept.
        if (constant->boolValue())
            return {DynamicSchema::scalar(DynamicSchema::Kind::boolean), false, false};
        if (const auto text = constant->stringValue())
            return {DynamicSchema::choice(path, description, {*text}), false, false};
        throw Unsupported(path, QStringLiteral("non-string const"));
    }

    if (const auto values = object.find(QStringLiteral("enum")); values != object.end()) {
        if (const auto members = values->arrayValue()) {
            QStringList strings;
            bool hasNull = false;
            for (const JSONValue& member : *members) {
                if (const auto text = member.stringValue())
                    strings.append(*text);
                else if (member.isNull())
                    hasNull = true;
            }
            // The count shows that nothing else was listed: ["a", "b", null] gives 2 + 1 = 3 and
            // is a nullable choice, while ["a", 1] gives 1 against 2 and is refused. A list that
            // is empty or holds only null is refused as well.
            if (!strings.isEmpty() && strings.size() + (hasNull ? 1 : 0) == members->size())
                return {DynamicSchema::choice(path, description, strings), hasNull, false};
            throw Unsupported(path, QStringLiteral("non-string enum"));
        }
    }

    QString typeName;
    bool nullable = false;
    const auto typeIt = object.find(QStringLiteral("type"));
    const std::optional<QList<JSONValue>> typeList =
        typeIt == object.end() ? std::nullopt : typeIt->arrayValue();
    const std::optional<QString> typeText = typeIt == object.end() ? std::nullopt : typeIt->stringValue();
    if (typeList) {
        // The type comes from rest; all only feeds the refusal text, so that it quotes null too.
        // ["string", "null"] leaves one name and is nullable, ["string", "integer"] leaves two and
        // is refused.
        QStringList all;
        QStringList rest;
        for (const JSONValue& member : *typeList) {
            if (const auto text = member.stringValue()) {
                all.append(*text);
                if (*text == QLatin1StringView("null"))
                    nullable = true;
                else
                    rest.append(*text);
            }
        }
        if (rest.isEmpty())
            throw Unsupported(path, QStringLiteral("type missing"));
        if (rest.size() > 1) {
            QStringList quoted;
            for (const QString& name : all)
                quoted.append(QLatin1Char('"') + name + QLatin1Char('"'));
            throw Unsupported(path, QStringLiteral("type list [") + quoted.join(QStringLiteral(", ")) +
                                        QLatin1Char(']'));
        }
        typeName = rest.first();
    } else if (typeText) {
        typeName = *typeText;
    } else if (object.contains(QStringLiteral("properties"))) {
        typeName = QStringLiteral("object");
    } else {
        throw Unsupported(path, QStringLiteral("type missing"));
    }

    using Kind = DynamicSchema::Kind;
    if (typeName == QLatin1StringView("object")) {
        Node node = convertObject(object, description, path, depth, definitions);
        node.nullable = nullable;
        return node;
    }
    if (typeName == QLatin1StringView("array")) {
        const auto itemsIt = object.find(QStringLiteral("items"));
        // Without items the elements are taken to be strings, since GenerationSchema::build
        // refuses an array that has no item schema.
        const JSONValue items = itemsIt != object.end()
                                    ? itemsIt.value()
                                    : JSONValue::makeObject({{QStringLiteral("type"), JSONValue("string")}});
        Node item = convertNode(items, path + QStringLiteral("[]"), depth + 1, definitions);
        const auto minimum = integralMember(object, "minItems");
        const auto maximum = integralMember(object, "maxItems");
        return {DynamicSchema::array(std::move(item.schema),
                                     minimum ? std::optional<qint64>(qint64(*minimum)) : std::nullopt,
                                     maximum ? std::optional<qint64>(qint64(*maximum)) : std::nullopt),
                nullable, false};
    }
    // A string's pattern or format has no field in the tree and is dropped. A scalar's description
    // is carried by the SchemaProperty that holds it.
    if (typeName == QLatin1StringView("string"))
        return {DynamicSchema::scalar(Kind::string), nullable, false};
    if (typeName == QLatin1StringView("integer"))
        return {DynamicSchema::scalar(Kind::integer, integralMember(object, "minimum"),
                                      integralMember(object, "maximum")),
                nullable, false};
    if (typeName == QLatin1StringView("number"))
        return {DynamicSchema::scalar(Kind::number, numberMember(object, "minimum"),
                                      numberMember(object, "maximum")),
                nullable, false};
    if (typeName == QLatin1StringView("boolean"))
        return {DynamicSchema::scalar(Kind::boolean), nullable, false};
    throw Unsupported(path, QStringLiteral("type ") + typeName);
}

// A parse failure becomes Unsupported, so callers have one exception type to handle for bad text
// and for schemas that do not fit.
GenerationSchema generationSchema(const QString& name, const QString& jsonSchema) {
    JSONValue root;
    try {
        root = OrvaneCoding::decode<JSONValue>(jsonSchema.toUtf8());
    } catch (const DecodingError&) {
        throw Unsupported(name, QStringLiteral("the input schema is not JSON"));
    }
    return generationSchema(name, root);
}

GenerationSchema generationSchema(const QString& name, const JSONValue& root) {
    const Definitions definitions = collectDefinitions(root);
    // The name starts the paths, so a refused property limit of a tool named lookup is reported at
    // lookup.limit.
    Node node = convertNode(root, name, 0, definitions);
    // A root that leads to an object through a $ref or a union with null passes; its nullable flag
    // is not used.
    if (!node.isObject)
        throw Unsupported(name, QStringLiteral("the input schema is not an object"));
    try {
        return GenerationSchema::build(std::move(node.schema));
    } catch (const GenerationSchema::BuildError& error) {
        throw Unsupported(name, error.message);
    }
}

} // namespace orvane::JSONSchemaGeneration
