#include "agent/chat/MCPSchemaSlimmer.h"

#include "agent/chat/UnicodeOrder.h"
#include "ai/dispatch/ToolJSON.h"

#include <algorithm>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QVarLengthArray>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

using Members = QMap<QString, JSONValue>;

// Names are nearly always plain ASCII, where a character is one code unit.
qsizetype nameLength(const QString& name) {
    for (const QChar c : name) {
        if (c.unicode() >= 0x7F || c == u'\r')
            return characterCount(name);
    }
    return name.size();
}

Members members(const JSONValue& value) {
    return value.objectValue().value_or(Members());
}

std::optional<QString> textMember(const JSONValue& value, const QString& key) {
    const auto member = value.value(key);
    return member ? member->stringValue() : std::nullopt;
}

// The elements of "anyOf" when it is an array, then those of "oneOf" when it is one.
QList<JSONValue> alternatives(const JSONValue& schema) {
    QList<JSONValue> out;
    for (const QString& key : {u"anyOf"_s, u"oneOf"_s}) {
        if (const auto member = schema.value(key))
            out += member->arrayValue().value_or(QList<JSONValue>());
    }
    return out;
}

// The schema itself, then its alternatives.
QList<JSONValue> candidates(const JSONValue& schema) {
    QList<JSONValue> out{schema};
    out += alternatives(schema);
    return out;
}

QSet<QString> requiredNames(const JSONValue& schema) {
    QSet<QString> out;
    if (const auto required = schema.value(u"required"_s)) {
        for (const JSONValue& element : required->arrayValue().value_or(QList<JSONValue>())) {
            if (const auto text = element.stringValue())
                out.insert(*text);
        }
    }
    return out;
}

// The first `limit` characters; most descriptions are plain ASCII and short.
QString leadingText(const QString& text, qsizetype limit) {
    if (text.size() <= limit)
        return text;
    bool plain = true;
    for (qsizetype i = 0; i <= limit && plain; ++i)
        plain = text[i].unicode() < 0x7F && text[i] != u'\r';
    return plain ? text.left(limit) : leadingCharacters(text, limit);
}

bool qDeclaresUUID(const QJsonValue& schema);

// A slimmed node starts as the node itself and changes only what slimming changes: the members
// it keeps stay where they are, shared, rather than being copied into a new object one by one.
QJsonValue slimNodeAt(const QJsonValue& raw, const QString* name,
                      std::optional<MCPSchemaSlimmer::DateKind> dateKind, bool required, int depth) {
    if (!raw.isObject() || depth > MCPSchemaSlimmer::maxDepth)
        return raw;
    const QJsonObject source = raw.toObject();
    const bool identifier =
        name && (*name == u"id" || name->endsWith(u"Id") || name->endsWith(u"Ids") || qDeclaresUUID(raw));

    QJsonObject out = source;
    std::optional<QString> base;
    bool hasDescription = false;
    bool hasProperties = false;
    for (auto it = source.begin(); it != source.end(); ++it) {
        const QString key = it.key();
        if (MCPSchemaSlimmer::droppedKeywords().contains(key)) {
            out.remove(key);
        } else if (key == u"description") {
            hasDescription = true;
            if (it.value().isString())
                base = leadingText(it.value().toString(), MCPSchemaSlimmer::descriptionLimit);
        } else if (key == u"properties" && it.value().isObject()) {
            hasProperties = true;
            QJsonObject properties = it.value().toObject();
            for (auto p = properties.begin(); p != properties.end(); ++p)
                *p = slimNodeAt(*p, nullptr, std::nullopt, false, depth + 1);
            out.insert(key, properties);
        } else if (key == u"items") {
            if (it.value().isObject())
                out.insert(key, slimNodeAt(it.value(), nullptr, std::nullopt, false, depth + 1));
        } else if ((key == u"anyOf" || key == u"oneOf") && it.value().isArray()) {
            QJsonArray alternatives = it.value().toArray();
            for (qsizetype i = 0; i < alternatives.size(); ++i)
                alternatives.replace(i,
                                     slimNodeAt(alternatives.at(i), nullptr, std::nullopt, false, depth + 1));
            out.insert(key, alternatives);
        }
    }
    if (hasProperties)
        out.insert(u"additionalProperties"_s, false);

    const QString* added = nullptr;
    if (name && dateKind) {
        added = *dateKind == MCPSchemaSlimmer::DateKind::day ? &MCPSchemaSlimmer::dayText()
                                                             : &MCPSchemaSlimmer::momentText();
    } else if (name && identifier) {
        added = name->endsWith(u"Ids") ? &MCPSchemaSlimmer::identifierListText()
                : required             ? &MCPSchemaSlimmer::requiredIdentifierText()
                                       : &MCPSchemaSlimmer::optionalIdentifierText();
    }
    if (added)
        out.insert(u"description"_s, base ? *base + u' ' + *added : *added);
    else if (base && base->size() != source.value(u"description"_s).toString().size())
        out.insert(u"description"_s, *base);
    else if (!base && hasDescription)
        out.remove(u"description"_s);
    return out;
}

bool qDeclaresUUID(const QJsonValue& schema) {
    const auto declares = [](const QJsonValue& candidate) {
        return candidate[u"format"_s].toString() == u"uuid" ||
               candidate[u"items"_s][u"format"_s].toString() == u"uuid";
    };
    if (declares(schema))
        return true;
    for (const QString& key : {u"anyOf"_s, u"oneOf"_s}) {
        const QJsonValue alternatives = schema[key];
        if (!alternatives.isArray())
            continue;
        for (const QJsonValue& alternative : alternatives.toArray()) {
            if (declares(alternative))
                return true;
        }
    }
    return false;
}

// Whether "date-time" stands in the text in any case. Only a hyphen folds to a hyphen, so the
// search looks at the text around each one instead of folding the whole text.
bool containsDateTime(const QString& text) {
    constexpr QStringView phrase(u"date-time");
    for (qsizetype at = text.indexOf(u'-', 4); at >= 0 && at + 5 <= text.size();
         at = text.indexOf(u'-', at + 1)) {
        if (QStringView(text).sliced(at - 4, phrase.size()).compare(phrase, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

std::optional<MCPSchemaSlimmer::DateKind> qDateKind(const QJsonValue& root, const QString* name) {
    using DateKind = MCPSchemaSlimmer::DateKind;
    QVarLengthArray<QJsonObject, 4> all;
    if (root.isObject()) {
        all.append(root.toObject());
        for (const QString& key : {u"anyOf"_s, u"oneOf"_s}) {
            const QJsonValue alternatives = all.first().value(key);
            for (const QJsonValue& alternative : alternatives.toArray())
                all.append(alternative.toObject()); // a non-object has no members
        }
    }
    QVarLengthArray<QString, 4> formats;
    for (const QJsonObject& candidate : all)
        formats.append(candidate.value(u"format"_s).toString());
    for (const QString& format : formats) {
        if (format == u"date-time")
            return DateKind::moment;
    }
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QJsonObject& candidate = all[i];
        if (formats[i] == u"date")
            return DateKind::day;
        if (const QJsonValue pattern = candidate.value(u"pattern"_s); pattern.isString()) {
            const QString text = pattern.toString();
            if (text.contains(u"\\d{4}-\\d{2}-\\d{2}") && !text.contains(u'T'))
                return DateKind::day;
        }
    }
    // The descriptions read as one text joined by spaces; neither phrase holds a space, so
    // each description is searched alone.
    QVarLengthArray<QString, 4> descriptions;
    for (const QJsonObject& candidate : all) {
        const QJsonValue description = candidate.value(u"description"_s);
        if (description.isString())
            descriptions.append(description.toString());
    }
    for (const QString& text : descriptions) {
        if (containsDateTime(text))
            return DateKind::moment;
    }
    for (const QString& text : descriptions) {
        if (text.contains(u"YYYY-MM-DD"))
            return DateKind::day;
    }
    if (!name)
        return std::nullopt;
    for (const QJsonObject& candidate : all) {
        if (candidate.contains(u"format"_s) || candidate.contains(u"pattern"_s) ||
            candidate.contains(u"enum"_s))
            return std::nullopt;
    }
    if (MCPSchemaSlimmer::momentNames().contains(*name))
        return DateKind::moment;
    if (MCPSchemaSlimmer::dayNames().contains(*name))
        return DateKind::day;
    return std::nullopt;
}

QSet<QString> setOf(std::initializer_list<const char16_t*> texts) {
    QSet<QString> out;
    for (const char16_t* text : texts)
        out.insert(QString::fromUtf16(text));
    return out;
}

QStringList listOf(std::initializer_list<const char16_t*> texts) {
    QStringList out;
    for (const char16_t* text : texts)
        out.append(QString::fromUtf16(text));
    return out;
}

QHash<QString, int> positions(const QStringList& keys) {
    QHash<QString, int> out;
    for (int i = 0; i < keys.size(); ++i)
        out.insert(keys[i], i);
    return out;
}

} // namespace

QString MCPSchemaSlimmer::toWire(DateKind kind) {
    return kind == DateKind::day ? u"day"_s : u"moment"_s;
}

std::optional<MCPSchemaSlimmer::DateKind> MCPSchemaSlimmer::dateKindFromWire(const QString& text) {
    if (text == u"day")
        return DateKind::day;
    if (text == u"moment")
        return DateKind::moment;
    return std::nullopt;
}

bool MCPSchemaSlimmer::textLess(const QString& a, const QString& b) {
    return unicodeScalarLess(a, b);
}

JSONValue MCPSchemaSlimmer::slim(const JSONValue& schema, qsizetype maxProperties,
                                 const QStringList& mustKeep, const QSet<QString>& unfindable) {
    const QJsonValue root = schema.toQJsonValue();
    const QJsonObject properties = root[u"properties"_s].toObject();
    const QSet<QString> required = requiredNames(schema);
    const QSet<QString> keep(mustKeep.begin(), mustKeep.end());

    QStringList kept;
    QHash<QString, QJsonValue> slimmed;
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        const QString name = it.key();
        if (runtimeKeySet().contains(name) || noiseKeys().contains(name))
            continue;
        const bool isRequired = required.contains(name);
        if (unfindable.contains(name) && !isRequired && !keep.contains(name))
            continue;
        if (!isRequired && name.endsWith(u"Id") && nameLength(name) > 2) {
            const QString stem = name.chopped(2);
            if (properties.contains(stem) || properties.contains(stem + u"Name"_s))
                continue;
        }
        const QJsonValue property = it.value();
        kept.append(name);
        slimmed.insert(name, slimNodeAt(property, &name, qDateKind(property, &name), isRequired, 0));
    }

    QSet<QString> present;
    for (const QString& name : mustKeep) {
        if (slimmed.contains(name))
            present.insert(name);
    }
    sortKeys(kept, required, present);
    qsizetype protectedCount = 0;
    for (const QString& name : kept)
        protectedCount += required.contains(name) || present.contains(name);
    const qsizetype limit = std::max(maxProperties, protectedCount);
    if (kept.size() > limit)
        kept.resize(limit);

    QJsonObject surviving;
    QStringList survivingRequired;
    for (const QString& name : kept) {
        surviving.insert(name, slimmed.value(name));
        if (required.contains(name))
            survivingRequired.append(name);
    }
    std::sort(survivingRequired.begin(), survivingRequired.end(), textLess);
    // Made of the schema's own parts, whose numbers are already held as floats.
    return JSONValue::fromNormalQJsonValue(QJsonObject{
        {u"type"_s, u"object"_s},
        {u"properties"_s, surviving},
        {u"required"_s, QJsonArray::fromStringList(survivingRequired)},
        {u"additionalProperties"_s, false},
    });
}

JSONValue MCPSchemaSlimmer::slimNode(const JSONValue& node, const std::optional<QString>& name,
                                     std::optional<DateKind> dateKind, bool required) {
    return JSONValue::fromNormalQJsonValue(
        slimNodeAt(node.toQJsonValue(), name ? &*name : nullptr, dateKind, required, 0));
}

QString MCPSchemaSlimmer::schemaText(const JSONValue& schema) {
    return ToolJSON::encode(schema).value_or(u"{\"type\":\"object\"}"_s);
}

std::optional<MCPSchemaSlimmer::DateKind> MCPSchemaSlimmer::dateKind(const JSONValue& schema,
                                                                     const std::optional<QString>& name) {
    return qDateKind(schema.toQJsonValue(), name ? &*name : nullptr);
}

QHash<QString, MCPSchemaSlimmer::DateKind> MCPSchemaSlimmer::dateKinds(const JSONValue& toolSchema) {
    QHash<QString, DateKind> out;
    const Members properties = members(toolSchema.value(u"properties"_s).value_or(JSONValue()));
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        if (const auto kind = dateKind(it.value(), it.key()))
            out.insert(it.key(), *kind);
    }
    return out;
}

bool MCPSchemaSlimmer::declaresUUID(const JSONValue& schema) {
    for (const JSONValue& candidate : candidates(schema)) {
        if (textMember(candidate, u"format"_s) == u"uuid")
            return true;
        if (const auto items = candidate.value(u"items"_s);
            items && textMember(*items, u"format"_s) == u"uuid")
            return true;
    }
    return false;
}

bool MCPSchemaSlimmer::isIdentifier(const QString& name, const std::optional<JSONValue>& schema) {
    if (name == u"id" || name.endsWith(u"Id") || name.endsWith(u"Ids"))
        return true;
    return schema && declaresUUID(*schema);
}

bool MCPSchemaSlimmer::isNullable(const JSONValue& schema) {
    QList<JSONValue> options;
    if (const auto anyOf = schema.value(u"anyOf"_s))
        options = anyOf->arrayValue().value_or(QList<JSONValue>());
    else if (const auto oneOf = schema.value(u"oneOf"_s))
        options = oneOf->arrayValue().value_or(QList<JSONValue>());
    for (const JSONValue& option : options) {
        if (textMember(option, u"type"_s) == u"null")
            return true;
    }
    if (const auto type = schema.value(u"type"_s)) {
        for (const JSONValue& element : type->arrayValue().value_or(QList<JSONValue>())) {
            if (element.stringValue() == u"null")
                return true;
        }
    }
    return false;
}

QSet<QString> MCPSchemaSlimmer::nullableNames(const JSONValue& toolSchema) {
    QSet<QString> out;
    const Members properties = members(toolSchema.value(u"properties"_s).value_or(JSONValue()));
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        if (isNullable(it.value()))
            out.insert(it.key());
    }
    return out;
}

QStringList MCPSchemaSlimmer::allowedValues(const JSONValue& schema) {
    QList<JSONValue> visited = candidates(schema);
    const qsizetype own = visited.size();
    for (qsizetype i = 0; i < own; ++i) {
        if (const auto items = visited[i].value(u"items"_s))
            visited.append(*items);
    }
    QStringList out;
    for (const JSONValue& visit : visited) {
        if (const auto constant = textMember(visit, u"const"_s))
            out.append(*constant);
        if (const auto values = visit.value(u"enum"_s)) {
            for (const JSONValue& value : values->arrayValue().value_or(QList<JSONValue>())) {
                if (const auto text = value.stringValue())
                    out.append(*text);
            }
        }
    }
    return out;
}

std::optional<QString> MCPSchemaSlimmer::matchAllowed(const QString& text,
                                                      const std::optional<JSONValue>& schema) {
    if (!schema)
        return std::nullopt;
    for (const QString& allowed : allowedValues(*schema)) {
        if (allowed.compare(text, Qt::CaseInsensitive) == 0)
            return allowed;
    }
    return std::nullopt;
}

std::optional<QString> MCPSchemaSlimmer::idProperty(const QString& name, const QSet<QString>& declared) {
    if (const QString id = name + u"Id"_s; declared.contains(id))
        return id;
    if (name.endsWith(u"Name") && nameLength(name) > 4) {
        if (const QString id = name.chopped(4) + u"Id"_s; declared.contains(id))
            return id;
    }
    return std::nullopt;
}

int MCPSchemaSlimmer::keyRank(const QString& key, const QSet<QString>& first, const QSet<QString>& second) {
    static const QHash<QString, int> leading = positions(leadingKeys());
    static const QHash<QString, int> trailing = positions(trailingKeys());
    if (first.contains(key))
        return -2;
    if (second.contains(key))
        return -1;
    if (const auto found = leading.constFind(key); found != leading.constEnd())
        return *found;
    if (const auto found = trailing.constFind(key); found != trailing.constEnd())
        return 40 + *found;
    return 39;
}

void MCPSchemaSlimmer::sortKeys(QStringList& keys, const QSet<QString>& first, const QSet<QString>& second) {
    // Each key's rank looked up once rather than at every comparison.
    QVarLengthArray<std::pair<int, QString>, 16> ranked;
    ranked.reserve(keys.size());
    for (const QString& key : keys)
        ranked.append({keyRank(key, first, second), key});
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : textLess(a.second, b.second);
    });
    for (qsizetype i = 0; i < keys.size(); ++i)
        keys[i] = std::move(ranked[i].second);
}

QSet<QString> MCPSchemaSlimmer::declaredRuntimeKeys(const JSONValue& toolSchema) {
    QSet<QString> out;
    const auto properties = toolSchema.value(u"properties"_s);
    if (!properties || properties->kind() != JSONValue::Kind::object)
        return out;
    for (const QString& key : runtimeKeys()) {
        if (properties->value(key))
            out.insert(key);
    }
    return out;
}

const QStringList& MCPSchemaSlimmer::runtimeKeys() {
    static const QStringList keys =
        listOf({u"requestId", u"clientMessageId", u"responseId", u"expectedSequence", u"expectedRevision",
                u"expectedVersion", u"connectionId"});
    return keys;
}

const QSet<QString>& MCPSchemaSlimmer::runtimeKeySet() {
    static const QSet<QString> keys(runtimeKeys().begin(), runtimeKeys().end());
    return keys;
}

const QSet<QString>& MCPSchemaSlimmer::noiseKeys() {
    static const QSet<QString> keys = setOf({u"createLabels", u"estimate", u"sortRank", u"cursor", u"offset",
                                             u"contextBudget", u"maxBytes", u"diffFrom", u"diffTo"});
    return keys;
}

const QSet<QString>& MCPSchemaSlimmer::droppedKeywords() {
    static const QSet<QString> keys =
        setOf({u"format", u"pattern", u"minLength", u"maxLength", u"default", u"$schema", u"exclusiveMinimum",
               u"exclusiveMaximum", u"multipleOf", u"prefixItems", u"title"});
    return keys;
}

const QSet<QString>& MCPSchemaSlimmer::dayNames() {
    static const QSet<QString> keys = setOf({u"dueDate", u"targetDate", u"startDate", u"foundationDate",
                                             u"issuedOn", u"dueOn", u"expiresOn", u"until"});
    return keys;
}

const QSet<QString>& MCPSchemaSlimmer::momentNames() {
    static const QSet<QString> keys = setOf({u"dueAt", u"startsAt", u"endsAt", u"validUntil"});
    return keys;
}

const QStringList& MCPSchemaSlimmer::leadingKeys() {
    static const QStringList keys =
        listOf({u"title",     u"name",          u"query",       u"q",           u"message",   u"bodyMd",
                u"entry",     u"section",       u"content",     u"assignee",    u"owner",     u"lead",
                u"dueDate",   u"targetDate",    u"status",      u"health",      u"stageName", u"priority",
                u"startDate", u"project",       u"company",     u"companyId",   u"team",      u"phone",
                u"email",     u"jobTitle",      u"valueAmount", u"emails",      u"phones",    u"domains",
                u"summary",   u"descriptionMd", u"scopeMd",     u"objectiveMd", u"labels",    u"types",
                u"view",      u"limit",         u"teamKey"});
    return keys;
}

const QStringList& MCPSchemaSlimmer::trailingKeys() {
    static const QStringList keys = listOf(
        {u"connectionStrength", u"employeeRange", u"estimatedArr", u"foundationDate", u"fundingRaisedAmount",
         u"fundingRaisedCurrency", u"lastCalendarInteractionAt", u"lastEmailInteractionAt", u"signalMode",
         u"linkedin", u"x", u"xFollowerCount", u"angellist", u"facebook", u"instagram"});
    return keys;
}

const QString& MCPSchemaSlimmer::identifierListText() {
    static const QString text = u"Only handles results in this conversation gave."_s;
    return text;
}

const QString& MCPSchemaSlimmer::requiredIdentifierText() {
    static const QString text =
        u"Only a handle a result in this conversation gave; look the record up first if none did."_s;
    return text;
}

const QString& MCPSchemaSlimmer::optionalIdentifierText() {
    static const QString text = u"Only a handle a result in this conversation gave; else leave it out."_s;
    return text;
}

const QString& MCPSchemaSlimmer::dayText() {
    static const QString text = u"A date as YYYY-MM-DD, or the phrase as said (\"next Friday\")."_s;
    return text;
}

const QString& MCPSchemaSlimmer::momentText() {
    static const QString text =
        u"A date and time as ISO 8601 with an offset, a day as YYYY-MM-DD, or the phrase as said (\"next Monday\")."_s;
    return text;
}

} // namespace orvane
