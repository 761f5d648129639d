/*
 * Describes the shape of generated values as a tree and renders it as JSON Schema. A DynamicSchema
 * node is one struct for all kinds: kind says which fields count, and the factories fill just
 * those. GenerationSchema::build checks the whole tree before wrapping it, and toJSONSchema then
 * walks the same tree to produce the output.
 */
#include "ai/tools/GenerationSchema.h"

#include "api/core/OrvaneCoding.h"

#include <QJsonArray>
#include <QSet>

namespace orvane {

DynamicSchema DynamicSchema::object(QString name, std::optional<QString> description,
                                    std::vector<SchemaProperty> properties) {
    DynamicSchema schema;
    schema.kind = Kind::object;
    schema.name = std::move(name);
    schema.description = std::move(description);
    schema.properties = std::move(properties);
    return schema;
}

DynamicSchema DynamicSchema::choice(QString name, std::optional<QString> description, QStringList values) {
    DynamicSchema schema;
    schema.kind = Kind::stringChoice;
    schema.name = std::move(name);
    schema.description = std::move(description);
    schema.choices = std::move(values);
    return schema;
}

DynamicSchema DynamicSchema::anyOf(QString name, std::optional<QString> description,
                                   std::vector<DynamicSchema> alternatives) {
    DynamicSchema schema;
    schema.kind = Kind::anyOf;
    schema.name = std::move(name);
    schema.description = std::move(description);
    schema.alternatives = std::move(alternatives);
    return schema;
}

// The item schema sits behind a shared pointer because a struct cannot hold itself by value.
// Copies of the array share that node, which is const so that none of them can change it for the
// others.
DynamicSchema DynamicSchema::array(DynamicSchema items, std::optional<qint64> minimumCount,
                                   std::optional<qint64> maximumCount) {
    DynamicSchema schema;
    schema.kind = Kind::array;
    schema.items = std::make_shared<const DynamicSchema>(std::move(items));
    schema.minimumCount = minimumCount;
    schema.maximumCount = maximumCount;
    return schema;
}

// The caller chooses the kind. The bounds are rendered for integer and number only; on a string or
// boolean they have no effect on the output.
DynamicSchema DynamicSchema::scalar(Kind kind, std::optional<double> minimum, std::optional<double> maximum) {
    DynamicSchema schema;
    schema.kind = kind;
    schema.minimum = minimum;
    schema.maximum = maximum;
    return schema;
}

bool operator==(const DynamicSchema& a, const DynamicSchema& b) {
    // Compares the item schemas themselves and not the pointers, so two arrays built separately
    // from equal items are equal. An array with items never equals one without.
    const bool itemsEqual = (!a.items && !b.items) || (a.items && b.items && *a.items == *b.items);
    return a.kind == b.kind && a.name == b.name && a.description == b.description &&
           a.properties == b.properties && a.choices == b.choices && a.alternatives == b.alternatives &&
           itemsEqual && a.minimumCount == b.minimumCount && a.maximumCount == b.maximumCount &&
           a.minimum == b.minimum && a.maximum == b.maximum;
}

// Renders the node and, by recursion, everything below it. The node's name is not written; it
// serves equality and the error paths in check.
QJsonObject DynamicSchema::toJSONSchema() const {
    QJsonObject out;
    if (description)
        out.insert(QLatin1StringView("description"), *description);
    switch (kind) {
    case Kind::object: {
        QJsonObject props;
        QJsonArray required;
        for (const SchemaProperty& property : properties) {
            QJsonObject rendered = property.schema.toJSONSchema();
            // Inserting an existing key replaces its value, so the property's description wins
            // over the one its schema wrote for itself.
            if (property.description)
                rendered.insert(QLatin1StringView("description"), *property.description);
            // QJsonObject keeps its keys sorted, so the declared order of the properties is lost
            // here; the required array does keep it. A repeated name would replace the earlier
            // property, which is why check refuses one.
            props.insert(property.name, rendered);
            if (!property.isOptional)
                required.append(property.name);
        }
        out.insert(QLatin1StringView("type"), QLatin1StringView("object"));
        out.insert(QLatin1StringView("properties"), props);
        // Written even when empty. With title required and due optional it is ["title"].
        out.insert(QLatin1StringView("required"), required);
        out.insert(QLatin1StringView("additionalProperties"), false);
        break;
    }
    case Kind::stringChoice:
        out.insert(QLatin1StringView("type"), QLatin1StringView("string"));
        out.insert(QLatin1StringView("enum"), QJsonArray::fromStringList(choices));
        break;
    case Kind::anyOf: {
        QJsonArray list;
        for (const DynamicSchema& alternative : alternatives)
            list.append(alternative.toJSONSchema());
        out.insert(QLatin1StringView("anyOf"), list);
        break;
    }
    case Kind::array:
        out.insert(QLatin1StringView("type"), QLatin1StringView("array"));
        if (items)
            out.insert(QLatin1StringView("items"), items->toJSONSchema());
        // Tests whether a bound was given, not its value: a minimum of 0 is still written as
        // "minItems": 0.
        if (minimumCount)
            out.insert(QLatin1StringView("minItems"), *minimumCount);
        if (maximumCount)
            out.insert(QLatin1StringView("maxItems"), *maximumCount);
        break;
    case Kind::string:
        out.insert(QLatin1StringView("type"), QLatin1StringView("string"));
        break;
    case Kind::boolean:
        out.insert(QLatin1StringView("type"), QLatin1StringView("boolean"));
        break;
    case Kind::integer:
    case Kind::number:
        out.insert(QLatin1StringView("type"),
                   kind == Kind::integer ? QLatin1StringView("integer") : QLatin1StringView("number"));
        // Bounds are stored as double for both kinds. For an integer the cast truncates toward
        // zero, so 2.5 is written as 2, while a number keeps 2.5.
        if (minimum)
            out.insert(QLatin1StringView("minimum"),
                       kind == Kind::integer ? QJsonValue(qint64(*minimum)) : QJsonValue(*minimum));
        if (maximum)
            out.insert(QLatin1StringView("maximum"),
                       kind == Kind::integer ? QJsonValue(qint64(*maximum)) : QJsonValue(*maximum));
        break;
    }
    return out;
}

namespace {

// Walks the tree depth first and throws at the first problem found; where is the path from the
// root to this node, used only in the message.
void check(const DynamicSchema& node, const QString& where) {
    using Kind = DynamicSchema::Kind;
    // A node's own name replaces the path gathered so far. Under a root named Issue, a property
    // labels holding an unnamed array of unnamed choices without values reports "Issue.labels[]: a
    // choice without values"; if the choice were named Label, the message would start with "Label"
    // instead.
    const QString here = node.name.isEmpty() ? where : node.name;
    switch (node.kind) {
    case Kind::object: {
        // A fresh set for each object, so the same name may appear again at another level.
        QSet<QString> seen;
        for (const SchemaProperty& property : node.properties) {
            if (seen.contains(property.name))
                throw GenerationSchema::BuildError{here + QStringLiteral(": property ") + property.name +
                                                   QStringLiteral(" is listed twice")};
            seen.insert(property.name);
            check(property.schema, here + QLatin1Char('.') + property.name);
        }
        break;
    }
    case Kind::stringChoice:
        if (node.choices.isEmpty())
            throw GenerationSchema::BuildError{here + QStringLiteral(": a choice without values")};
        break;
    case Kind::anyOf:
        if (node.alternatives.empty())
            throw GenerationSchema::BuildError{here + QStringLiteral(": a union without alternatives")};
        // Alternatives add nothing to the path, so an unnamed one is reported under the union's
        // own place.
        for (const DynamicSchema& alternative : node.alternatives)
            check(alternative, here);
        break;
    case Kind::array:
        if (!node.items)
            throw GenerationSchema::BuildError{here + QStringLiteral(": an array without items")};
        check(*node.items, here + QStringLiteral("[]"));
        break;
    // The scalar kinds have no children and no rule to check.
    default:
        break;
    }
}

} // namespace

// The check runs before the root is moved, and a BuildError leaves no schema behind. The root's
// name starts the path, so an unnamed root gives paths that begin with a dot or brackets.
GenerationSchema GenerationSchema::build(DynamicSchema root) {
    check(root, root.name);
    return GenerationSchema(std::move(root));
}

QString GenerationSchema::jsonText() const {
    return QString::fromUtf8(OrvaneCoding::serialize(toJSONSchema()));
}

} // namespace orvane
