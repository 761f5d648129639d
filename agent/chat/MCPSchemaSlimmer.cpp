/*
 * Cuts a tool's JSON input schema down to what a chat model needs, and answers questions about its
 * properties: dates, identifiers, nullable values, allowed values. The public slimming calls,
 * apart from the single-node one, go through slimWalk, which picks, ranks and caps the top-level
 * properties and then hands each survivor to slimmedNode. That function recurses through nested
 * schemas, editing a shared copy and, when a Writer is passed, writing the JSON text in the same
 * pass. NodeFacts carries what one read of a schema object found, by member position, so edits
 * that shift positions must come last.
 */
#include "agent/chat/MCPSchemaSlimmer.h"

#include "agent/chat/UnicodeOrder.h"
#include "ai/dispatch/ToolJSON.h"
#include "ai/tools/BridgedTool.h"
#include "ai/tools/JSONText.h"

#include <algorithm>
#include <array>
#include <functional>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QStringMatcher>
#include <QVarLengthArray>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

using Members = QMap<QString, JSONValue>;

// Names are nearly always plain ASCII, where a character is one code unit.
qsizetype nameLength(const QString& name) {
    // A carriage return leaves the fast path although it is ASCII: with a line feed after it, it
    // forms one character of two code units.
    for (const QChar c : name) {
        if (c.unicode() >= 0x7F || c == u'\r')
            return characterCount(name);
    }
    return name.size();
}

// Anything that is not an object gives an empty map, so callers can loop without checking the kind
// first.
Members members(const JSONValue& value) {
    return value.objectValue().value_or(Members());
}

std::optional<QString> textMember(const JSONValue& value, const QString& key) {
    const auto member = value.value(key);
    return member ? member->stringValue() : std::nullopt;
}

// The elements of "anyOf" when it is an array, then those of "oneOf" when it is one.
QList<JSONValue> alternatives(const JSONValue& schema) {
    // "anyOf" always comes before "oneOf"; allowedValues keeps this order, and so matchAllowed's
    // first match depends on it.
    QList<JSONValue> out;
    for (const QString& key : {u"anyOf"_s, u"oneOf"_s}) {
        if (const auto member = schema.value(key))
            out += member->arrayValue().value_or(QList<JSONValue>());
    }
    return out;
}

// The schema itself, then its alternatives.
QList<JSONValue> candidates(const JSONValue& schema) {
    // The schema's own values come first, ahead of those its alternatives list.
    QList<JSONValue> out{schema};
    out += alternatives(schema);
    return out;
}

// A required list is short: searched in place, without hashing each name.
QVarLengthArray<QString, 8> requiredNames(const QJsonObject& schema) {
    // A missing or non-array "required" gives an empty list, and elements that are not texts are
    // skipped. Duplicates stay, which does not matter to a caller that only asks whether a name is
    // present.
    QVarLengthArray<QString, 8> out;
    const QJsonArray elements = schema.value("required"_L1).toArray();
    for (const QJsonValue& element : elements) {
        if (element.isString())
            out.append(element.toString());
    }
    return out;
}

// A fixed set of names asked of every property, told by length and a comparison or two: hashing
// each property's name for each set cost more than the rest of reading it.
class NameTable {
public:
    // Each name is filed under its length together with its place in the list, which slimWalk uses
    // as a rank. Names must be under 32 code units, the size of the table; the assertion checks
    // this in debug builds only.
    explicit NameTable(const QStringList& names) {
        for (qsizetype i = 0; i < names.size(); ++i) {
            Q_ASSERT(names[i].size() < qsizetype(m_byLength.size()));
            m_byLength[names[i].size()].append({names[i], int(i)});
        }
    }
    // When built from a QSet the indices follow the set's arbitrary order, so only contains()
    // means anything on such a table.
    template <typename Names>
    static NameTable of(const Names& names) {
        return NameTable(QStringList(names.begin(), names.end()));
    }
    // The name's index in the list given, or -1.
    int indexOf(QStringView name) const {
        // A property name can have any length, so this check must come before the array is
        // indexed.
        if (name.size() >= qsizetype(m_byLength.size()))
            return -1;
        for (const auto& [known, at] : m_byLength[name.size()]) {
            if (name == known)
                return at;
        }
        return -1;
    }
    bool contains(QStringView name) const { return indexOf(name) >= 0; }

private:
    std::array<QList<std::pair<QString, int>>, 32> m_byLength;
};

// The code units of the first `limit` characters; most descriptions are plain ASCII and short.
qsizetype leadingLength(const QString& text, qsizetype limit) {
    // Counting code units is enough here: a text never has more characters than code units, so one
    // this short needs no cut.
    if (text.size() <= limit)
        return text.size();
    bool plain = true;
    // The unit just past the limit is tested too, since a combining mark there would belong to the
    // last character kept. The index is valid because the text is longer than the limit at this
    // point.
    for (qsizetype i = 0; i <= limit && plain; ++i)
        plain = text[i].unicode() < 0x7F && text[i] != u'\r';
    return plain ? limit : leadingCharacters(text, limit).size();
}

// What slimming and the date questions read from one schema object, gathered in one pass over
// its members; positions are member indices, so edits need no second search by key.
struct NodeFacts {
    // A shared copy of the object; the positions below are only valid for it and for copies whose
    // members have not been added or removed.
    QJsonObject object;
    QString format; // empty when absent or not a text
    // Set only when the member is a text, unlike hasPattern, which is true for a pattern of any
    // kind.
    std::optional<QString> pattern;
    std::optional<QString> description;
    bool hasFormat = false;
    bool hasPattern = false;
    bool hasEnum = false;
    bool additionalIsFalse = false;
    // For this and the other positions, -1 means the member is absent; it never equals a loop
    // index, so comparisons need no separate check.
    qsizetype descriptionAt = -1;
    qsizetype propertiesAt = -1;
    qsizetype itemsAt = -1;
    qsizetype anyOfAt = -1;
    qsizetype oneOfAt = -1;
    qsizetype additionalAt = -1;
    QJsonValue properties;
    QJsonValue items;
    QJsonValue anyOf;
    QJsonValue oneOf;
    // Ascending, because gather walks the members in order; slimmedNode steps through it with a
    // single cursor.
    QVarLengthArray<qsizetype, 8> droppedAt;
    QVarLengthArray<QString, 8> keys; // every member's, in order, for writing the text
};

// Whether the key is one of droppedKeywords, told by its length and one comparison: the member
// keys of every schema object are asked, and hashing each cost more than the rest of the walk.
bool isDroppedKeyword(QStringView key) {
    // Built once. Keywords of 19 or more code units would share the last slot, which the length
    // check below never searches, so a longer keyword needs a larger table and a higher bound. The
    // longest now has 16.
    static const auto byLength = [] {
        std::array<QList<QString>, 20> lists;
        for (const QString& keyword : MCPSchemaSlimmer::droppedKeywords())
            lists[std::min<qsizetype>(keyword.size(), 19)].append(keyword);
        return lists;
    }();
    if (key.size() >= 19)
        return false;
    for (const QString& keyword : byLength[key.size()]) {
        if (key == keyword)
            return true;
    }
    return false;
}

// Into facts made in place: moving them would copy each of their texts.
void gather(NodeFacts& facts, const QJsonObject& object) {
    // The facts must be fresh: keys and dropped positions are appended, so gathering twice into
    // the same object would break the match between index and member.
    facts.object = object;
    qsizetype at = 0;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it, ++at) {
        // Recorded before any branch, so that keys[i] is the key of member i even for members that
        // are skipped or dropped.
        const QString& key = facts.keys.emplace_back(it.key());
        if (key == "type"_L1) {
            continue; // the commonest member, kept as it is
        } else if (key == "description"_L1) {
            facts.descriptionAt = at;
            // A description that is not a text leaves a position but no value, and slimmedNode
            // relies on that pair to remove or replace the member.
            if (const QJsonValue value = it.value(); value.isString())
                facts.description = value.toString();
        } else if (key == "properties"_L1) {
            facts.propertiesAt = at;
            facts.properties = it.value();
        } else if (key == "items"_L1) {
            facts.itemsAt = at;
            facts.items = it.value();
        } else if (key == "anyOf"_L1) {
            facts.anyOfAt = at;
            facts.anyOf = it.value();
        } else if (key == "oneOf"_L1) {
            facts.oneOfAt = at;
            facts.oneOf = it.value();
        } else if (key == "additionalProperties"_L1) {
            facts.additionalAt = at;
            // Only a literal false counts; true, a schema or anything else leaves the flag unset,
            // and slimmedNode then overwrites it if the node has properties.
            facts.additionalIsFalse = QJsonValue(it.value()) == QJsonValue(false);
        } else if (key == "enum"_L1) {
            facts.hasEnum = true;
        } else if (isDroppedKeyword(key)) {
            // "format" and "pattern" are read inside this branch, so they reach the date and UUID
            // questions only while they stay listed in droppedKeywords.
            facts.droppedAt.append(at);
            if (key == "format"_L1) {
                // Set even when the value is not a text, because the mere presence of a format
                // stops dateKindOf from guessing by name.
                facts.hasFormat = true;
                facts.format = it.value().toString();
            } else if (key == "pattern"_L1) {
                facts.hasPattern = true;
                if (const QJsonValue value = it.value(); value.isString())
                    facts.pattern = value.toString();
            }
        }
    }
}

// Indexing a value that is not an object gives an undefined value whose text is empty, so
// malformed candidates simply answer no.
bool declaresUUIDIn(const QJsonValue& candidate) {
    return candidate["format"_L1].toString() == "uuid"_L1 ||
           candidate["items"_L1]["format"_L1].toString() == "uuid"_L1;
}

// The same question as MCPSchemaSlimmer::declaresUUID, answered from facts already gathered. It
// looks at the node, its items, and each alternative with that alternative's items, but no deeper.
bool declaresUUID(const NodeFacts& facts) {
    if (facts.format == "uuid"_L1 || facts.items["format"_L1].toString() == "uuid"_L1)
        return true;
    for (const QJsonValue* alternatives : {&facts.anyOf, &facts.oneOf}) {
        if (!alternatives->isArray())
            continue;
        const QJsonArray elements = alternatives->toArray();
        for (const QJsonValue& alternative : elements) {
            if (declaresUUIDIn(alternative))
                return true;
        }
    }
    return false;
}

// The slimmed schema's text, written while slimming reads each node, in the order the result
// keeps its keys, so the result is not read a second time to be encoded.
struct Writer {
    JSONTextBuffer text;
    bool ok = true;        // false once a number could not be written
    bool textOnly = false; // no slimmed node is made, only the text

    // The caller owns the flag, one for each open object or array, so nested values cannot disturb
    // the separators of the level above.
    void comma(bool& first) {
        if (!first)
            text += u',';
        first = false;
    }
    void key(const QString& key) {
        appendJSONString(text, key);
        text += u':';
    }
    // The append comes first in the expression so that writing goes on after a failure, while the
    // flag stays false. slimWalk then discards the whole text.
    void value(const QJsonValue& value) { ok = ToolJSON::appendEncoded(value, text) && ok; }
};

// Declared ahead because the two functions below recurse through it. When `known` is given it must
// have been gathered from `raw` itself, since its positions are used to edit that object.
std::optional<QJsonValue> slimmedNode(const QJsonValue& raw, const QString* name,
                                      std::optional<MCPSchemaSlimmer::DateKind> dateKind, bool required,
                                      int depth, const NodeFacts* known = nullptr, Writer* writer = nullptr);

// The members slimmed in place; nothing when none changes.
std::optional<QJsonValue> slimmedMembers(const QJsonObject& members, int depth, Writer* writer) {
    // The keys here are property names, not schema keywords, so a property called "title" or
    // "format" survives; dropping happens only inside each property's own schema.
    std::optional<QJsonObject> out;
    qsizetype at = 0;
    bool first = true;
    if (writer)
        writer->text += u'{';
    for (auto it = members.constBegin(); it != members.constEnd(); ++it, ++at) {
        if (writer) {
            writer->comma(first);
            writer->key(it.key());
        }
        // No name and no date kind are passed down, so hint texts are added to top-level
        // properties only. A "dueDate" nested in an object parameter is slimmed but gets no hint.
        if (auto slimmed = slimmedNode(it.value(), nullptr, std::nullopt, false, depth, nullptr, writer)) {
            // The copy is made at the first change. Replacing a value keeps the key order, so `at`
            // points to the same member in the copy.
            if (!out)
                out = members;
            *(out->begin() + at) = *slimmed;
        }
    }
    if (writer)
        writer->text += u'}';
    return out ? std::optional<QJsonValue>(*out) : std::nullopt;
}

// Works like slimmedMembers, for the elements of "anyOf" and "oneOf": elements are replaced in
// place, and the count and order stay as they were.
std::optional<QJsonValue> slimmedElements(const QJsonArray& elements, int depth, Writer* writer) {
    std::optional<QJsonArray> out;
    bool first = true;
    if (writer)
        writer->text += u'[';
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (writer)
            writer->comma(first);
        if (auto slimmed =
                slimmedNode(elements.at(i), nullptr, std::nullopt, false, depth, nullptr, writer)) {
            if (!out)
                out = elements;
            out->replace(i, *slimmed);
        }
    }
    if (writer)
        writer->text += u']';
    return out ? std::optional<QJsonValue>(*out) : std::nullopt;
}

// The slimmed node, or nothing when slimming leaves it as it is: unchanged nodes stay shared
// with the input all the way up, and a changed one is edited at the members' known positions.
std::optional<QJsonValue> slimmedNode(const QJsonValue& raw, const QString* name,
                                      std::optional<MCPSchemaSlimmer::DateKind> dateKind, bool required,
                                      int depth, const NodeFacts* known, Writer* writer) {
    // Past the depth limit a subtree is passed on untouched, dropped keywords included. The raw
    // value still has to be written, or the text would have a key or comma with nothing after it.
    if (!raw.isObject() || depth > MCPSchemaSlimmer::maxDepth) {
        if (writer)
            writer->value(raw);
        return std::nullopt;
    }
    // Facts are gathered here only for nested nodes; slimWalk passes in those it already read for
    // a top-level property.
    std::optional<NodeFacts> own;
    if (!known)
        gather(own.emplace(), raw.toObject());
    const NodeFacts& facts = known ? *known : *own;

    std::optional<QStringView> base;
    // A view into the facts' description, so it costs no copy but must not outlive the facts.
    if (facts.description)
        base = QStringView(*facts.description)
                   .first(leadingLength(*facts.description, MCPSchemaSlimmer::descriptionLimit));
    const QString* added = nullptr;
    // A date hint wins over an identifier hint, so a property never gets both. Without a name,
    // neither is added.
    if (name && dateKind) {
        added = *dateKind == MCPSchemaSlimmer::DateKind::day ? &MCPSchemaSlimmer::dayText()
                                                             : &MCPSchemaSlimmer::momentText();
    } else if (name && (*name == "id"_L1 || name->endsWith("Id"_L1) || name->endsWith("Ids"_L1) ||
                        declaresUUID(facts))) {
        // The "Ids" ending is tested before `required`: "contactIds" gets the list text either
        // way, while "companyId" gets the required or the optional wording. A UUID property with
        // another kind of name is treated like a single identifier.
        added = name->endsWith("Ids"_L1) ? &MCPSchemaSlimmer::identifierListText()
                : required               ? &MCPSchemaSlimmer::requiredIdentifierText()
                                         : &MCPSchemaSlimmer::optionalIdentifierText();
    }
    // The description written is the leading text, then what is added; it is made as a text of
    // its own only for a slimmed node.
    const bool changesDescription = added || (base && base->size() != facts.description->size());
    // Stays empty when only text is wanted, since writeDescription escapes the pieces straight
    // into the buffer.
    std::optional<QString> description;
    if (changesDescription && !(writer && writer->textOnly)) {
        description = !base ? *added : added ? base->toString() + u' ' + *added : base->toString();
    }
    // Must give the same text as `description` above: the leading part, one space if both parts
    // exist, then the hint.
    const auto writeDescription = [&] {
        writer->text += u'"';
        if (base)
            appendJSONStringBody(writer->text, *base);
        if (base && added)
            writer->text += u' ';
        if (added)
            appendJSONStringBody(writer->text, *added);
        writer->text += u'"';
    };
    // True only for a description that is not a text and that no hint replaces.
    const bool removeDescription = !added && !base && facts.descriptionAt >= 0;
    const bool hasProperties = facts.properties.isObject();
    // Only nodes that list properties are closed. A free-form object without "properties" keeps
    // whatever "additionalProperties" it declares.
    const bool setAdditional = hasProperties && !facts.additionalIsFalse;

    // The members in order: the nested schemas slimmed where they stand, the text written as it
    // goes, with the two members slimming may add put where the object's key order puts them.
    static const QString additionalKey = u"additionalProperties"_s;
    static const QString descriptionKey = u"description"_s;
    // Pending members are those the input lacks. For the description this can only mean a hint, as
    // there is no text of its own to shorten.
    bool additionalPending = writer && setAdditional && facts.additionalAt < 0;
    bool descriptionPending = writer && changesDescription && facts.descriptionAt < 0;
    bool first = true;
    // Writes the added members just before the first kept key that sorts after them; null means
    // the end of the object. For {"format":"uuid","type":"string"} under the name "id", "format"
    // is skipped and the description goes out before "type". The two checks stand in key order, as
    // both may fall due before the same key.
    const auto writePending = [&](const QString* before) {
        if (additionalPending && (!before || additionalKey < *before)) {
            writer->comma(first);
            writer->key(additionalKey);
            writer->text += "false"_L1;
            additionalPending = false;
        }
        if (descriptionPending && (!before || descriptionKey < *before)) {
            writer->comma(first);
            writer->key(descriptionKey);
            writeDescription();
            descriptionPending = false;
        }
    };
    std::optional<QJsonValue> properties;
    std::optional<QJsonValue> items;
    std::optional<QJsonValue> anyOf;
    std::optional<QJsonValue> oneOf;
    if (writer)
        writer->text += u'{';
    qsizetype nextDropped = 0;
    for (qsizetype at = 0; at < facts.keys.size(); ++at) {
        // Skipped before writePending and the comma, so a dropped member leaves no trace in the
        // text.
        if (nextDropped < facts.droppedAt.size() && facts.droppedAt[nextDropped] == at) {
            ++nextDropped;
            continue;
        }
        if (at == facts.descriptionAt && removeDescription)
            continue;
        // The key goes out first, and the branch taken below then writes exactly one value for it,
        // directly or through the recursion.
        if (writer) {
            writePending(&facts.keys[at]);
            writer->comma(first);
            writer->key(facts.keys[at]);
        }
        // The nested schemas are visited with or without a writer, because their slimmed nodes are
        // needed for the edit further down.
        if (at == facts.propertiesAt && hasProperties) {
            properties = slimmedMembers(facts.properties.toObject(), depth + 1, writer);
        } else if (at == facts.itemsAt) {
            // Needs no check of the kind: slimmedNode writes a non-object as it is and reports no
            // change.
            items = slimmedNode(facts.items, nullptr, std::nullopt, false, depth + 1, nullptr, writer);
        } else if (at == facts.anyOfAt && facts.anyOf.isArray()) {
            anyOf = slimmedElements(facts.anyOf.toArray(), depth + 1, writer);
        } else if (at == facts.oneOfAt && facts.oneOf.isArray()) {
            oneOf = slimmedElements(facts.oneOf.toArray(), depth + 1, writer);
        } else if (!writer) {
            // Without a writer the remaining members need nothing here; they are edited by
            // position after the loop.
            continue;
        } else if (at == facts.descriptionAt) {
            writeDescription();
        } else if (at == facts.additionalAt && setAdditional) {
            writer->text += "false"_L1;
        } else {
            writer->value(*(facts.object.constBegin() + at));
        }
    }
    if (writer) {
        writePending(nullptr);
        writer->text += u'}';
        // In this mode an empty result says nothing about whether the node changed; the caller has
        // to use the text.
        if (writer->textOnly)
            return std::nullopt;
    }

    // Returning nothing is what lets the levels above keep sharing the input, so every kind of
    // edit made below has to appear in this condition.
    if (facts.droppedAt.isEmpty() && !properties && !items && !anyOf && !oneOf && !changesDescription &&
        !removeDescription && !setAdditional)
        return std::nullopt;

    // Shares its data with the input until the first write. The order of edits matters from here
    // on: replacements first, while the gathered positions still hold, then removals, then
    // insertions.
    QJsonObject out = facts.object;
    const auto replace = [&out](qsizetype at, const QJsonValue& value) { *(out.begin() + at) = value; };
    if (properties)
        replace(facts.propertiesAt, *properties);
    if (items)
        replace(facts.itemsAt, *items);
    if (anyOf)
        replace(facts.anyOfAt, *anyOf);
    if (oneOf)
        replace(facts.oneOfAt, *oneOf);
    if (description && facts.descriptionAt >= 0)
        replace(facts.descriptionAt, *description);
    if (setAdditional && facts.additionalAt >= 0)
        replace(facts.additionalAt, false);

    QVarLengthArray<qsizetype, 8> erased = facts.droppedAt;
    if (removeDescription)
        erased.append(facts.descriptionAt);
    // Removing from the highest position down keeps the lower ones valid: with 1 and 3 to remove,
    // taking 3 first leaves 1 where it was.
    std::sort(erased.begin(), erased.end(), std::greater<>());
    for (const qsizetype at : erased)
        out.erase(out.begin() + at);

    // Insertion places a key by sort order and shifts the members after it, so it has to wait
    // until no position is needed any more.
    if (description && facts.descriptionAt < 0)
        out.insert("description"_L1, *description);
    if (setAdditional && facts.additionalAt < 0)
        out.insert("additionalProperties"_L1, false);
    return out;
}

// Whether "date-time" stands in the text in any case. Only a hyphen folds to a hyphen, so the
// search looks at the text around each one instead of folding the whole text.
bool containsDateTime(const QString& text) {
    constexpr QStringView phrase(u"date-time");
    // The search starts at 4 to leave room for "date" before the hyphen, and it ends once fewer
    // than five units, "-time", remain. In "A Date-Time" the hyphen is at 6 and the slice compared
    // starts at 2.
    for (qsizetype at = text.indexOf(u'-', 4); at >= 0 && at + 5 <= text.size();
         at = text.indexOf(u'-', at + 1)) {
        if (QStringView(text).sliced(at - 4, phrase.size()).compare(phrase, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// `root` is absent when the schema is no object: then only the name can tell.
std::optional<MCPSchemaSlimmer::DateKind> dateKindOf(const NodeFacts* root, const QString* name) {
    using DateKind = MCPSchemaSlimmer::DateKind;
    // Most descriptions are long and hold neither; a matcher skips through them.
    static const QStringMatcher dayPattern(u"\\d{4}-\\d{2}-\\d{2}"_s);
    static const QStringMatcher dayPhrase(u"YYYY-MM-DD"_s);
    // The schema, then the objects among its alternatives (any other alternative has no members).
    QVarLengthArray<NodeFacts, 3> alternatives;
    QVarLengthArray<const NodeFacts*, 4> all;
    if (root) {
        // A list that is absent or not an array becomes an empty array here.
        for (const QJsonValue* list : {&root->anyOf, &root->oneOf}) {
            const QJsonArray elements = list->toArray();
            for (const QJsonValue& alternative : elements) {
                if (alternative.isObject())
                    gather(alternatives.emplace_back(), alternative.toObject());
            }
        }
        // Pointers are taken only after the last alternative was added, because growth of the
        // array may move its elements.
        all.append(root);
        for (const NodeFacts& alternative : alternatives)
            all.append(&alternative);
    }
    // Each clue is tried on all candidates before a weaker one is considered, so an "anyOf" of
    // "date" and "date-time" is a moment whichever comes first.
    for (const NodeFacts* candidate : all) {
        if (candidate->format == "date-time"_L1)
            return DateKind::moment;
    }
    for (const NodeFacts* candidate : all) {
        if (candidate->format == "date"_L1)
            return DateKind::day;
        // The matcher looks for the expression's own source text inside the declared pattern; it
        // does not run it. A pattern such as ^\d{4}-\d{2}-\d{2}$ means a day, but one that also
        // holds a T is not taken as one.
        if (candidate->pattern && dayPattern.indexIn(*candidate->pattern) >= 0 &&
            !candidate->pattern->contains(u'T'))
            return DateKind::day;
    }
    // The descriptions read as one text joined by spaces; neither phrase holds a space, so
    // each description is searched alone.
    for (const NodeFacts* candidate : all) {
        // Runs over every description before the day phrase is looked for, so a text that mentions
        // both forms gives a moment.
        if (candidate->description && containsDateTime(*candidate->description))
            return DateKind::moment;
    }
    for (const NodeFacts* candidate : all) {
        if (candidate->description && dayPhrase.indexIn(*candidate->description) >= 0)
            return DateKind::day;
    }
    if (!name)
        return std::nullopt;
    // The name is the weakest clue and counts only if the schema says nothing else about the
    // value's form: an "until" with an "enum" is not taken for a day.
    for (const NodeFacts* candidate : all) {
        if (candidate->hasFormat || candidate->hasPattern || candidate->hasEnum)
            return std::nullopt;
    }
    static const NameTable momentNames = NameTable::of(MCPSchemaSlimmer::momentNames());
    static const NameTable dayNames = NameTable::of(MCPSchemaSlimmer::dayNames());
    if (momentNames.contains(*name))
        return DateKind::moment;
    if (dayNames.contains(*name))
        return DateKind::day;
    return std::nullopt;
}

std::optional<MCPSchemaSlimmer::DateKind> dateKindOf(const QJsonValue& schema, const QString* name) {
    // A schema that is a bare true, for instance, has no members to read, yet a name such as
    // "dueDate" still decides.
    if (!schema.isObject())
        return dateKindOf(nullptr, name);
    NodeFacts facts;
    gather(facts, schema.toObject());
    return dateKindOf(&facts, name);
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

// The index becomes the key's rank in keyRank, so the order of the lists given here carries
// meaning.
QHash<QString, int> positions(const QStringList& keys) {
    QHash<QString, int> out;
    for (int i = 0; i < keys.size(); ++i)
        out.insert(keys[i], i);
    return out;
}

// The slimmed "required" list; the schema's own list with the others taken out when that gives
// the same names in the same order, which spares making each text anew.
QJsonArray requiredArray(const QJsonValue& declared, const QStringList& names) {
    // Walks the declared list once, matching the names in order. Declared b, a, c with names a, c
    // leaves only b to remove. Declared c, a never matches c after a, so the list is built from
    // the names instead.
    const QJsonArray source = declared.toArray();
    QVarLengthArray<qsizetype, 8> others;
    qsizetype matched = 0;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QJsonValue element = source.at(i);
        if (matched < names.size() && element.isString() && element.toString() == names[matched])
            ++matched;
        else
            others.append(i);
    }
    // Every name must have been matched, or removal would give the wrong list. With more than 16
    // others, building anew is chosen over removing them one at a time.
    if (matched != names.size() || others.size() > 16)
        return QJsonArray::fromStringList(names);
    QJsonArray out = source;
    // From the back, so that the earlier indices stay valid.
    for (qsizetype i = others.size() - 1; i >= 0; --i)
        out.removeAt(others[i]);
    return out;
}

} // namespace

QString MCPSchemaSlimmer::toWire(DateKind kind) {
    // These two words are the ones dateKindFromWire reads back, so both functions have to change
    // together.
    return kind == DateKind::day ? u"day"_s : u"moment"_s;
}

std::optional<MCPSchemaSlimmer::DateKind> MCPSchemaSlimmer::dateKindFromWire(const QString& text) {
    if (text == u"day")
        return DateKind::day;
    if (text == u"moment")
        return DateKind::moment;
    // An unknown text gives nothing rather than a default kind.
    return std::nullopt;
}

bool MCPSchemaSlimmer::textLess(const QString& a, const QString& b) {
    return unicodeScalarLess(a, b);
}

JSONValue MCPSchemaSlimmer::slim(const JSONValue& schema, qsizetype maxProperties,
                                 const QStringList& mustKeep, const QSet<QString>& unfindable) {
    // The set decides by name alone, so the UUID flag is ignored. The lambda holds a reference to
    // the caller's set, which is fine because it is used only during this call.
    return slimWith(schema, maxProperties, mustKeep,
                    [&unfindable](const QString& name, bool) { return unfindable.contains(name); });
}

JSONValue MCPSchemaSlimmer::slimWith(const JSONValue& schema, qsizetype maxProperties,
                                     const QStringList& mustKeep, const Unfindable& unfindable,
                                     QString* text) {
    return slimWalk(schema, maxProperties, mustKeep, unfindable, text, nullptr);
}

QString MCPSchemaSlimmer::slimmedText(const JSONValue& schema, qsizetype maxProperties,
                                      const QStringList& mustKeep, const Unfindable& unfindable,
                                      QSet<QString>* offered) {
    // If `offered` is null the text is the same, but slimWalk also builds the schema, which is
    // thrown away here.
    QString text;
    slimWalk(schema, maxProperties, mustKeep, unfindable, &text, offered);
    return text;
}

// With `offered`, only the text is written and the kept names given; no schema is made.
JSONValue MCPSchemaSlimmer::slimWalk(const JSONValue& schema, qsizetype maxProperties,
                                     const QStringList& mustKeep, const Unfindable& unfindable, QString* text,
                                     QSet<QString>* offered) {
    // A schema that is not an object is read as an empty one, and the result is an object schema
    // without properties. `text` must not be null when `offered` is given, since that branch uses
    // the writer unchecked.
    const QJsonObject root = schema.toQJsonValue().toObject();
    const QJsonObject properties = root.value("properties"_L1).toObject();
    const QVarLengthArray<QString, 8> required = requiredNames(root);
    // These names are left out even if they are required or must be kept. They also vanish from
    // "required", which is derived from the properties kept.
    static const NameTable neverOffered = NameTable::of(runtimeKeySet() + noiseKeys());
    static const NameTable leading(leadingKeys());
    static const NameTable trailing(trailingKeys());

    // One property that stays, with its positions in the input and in the facts. Sorting moves
    // these entries about, so the link to both is by index.
    struct Kept {
        QString name;
        qsizetype at;      // the member's index in `properties`
        qsizetype factsAt; // in `facts`
        std::optional<QJsonValue> slimmed;
        bool isRequired = false;
        int rank = 0;
        bool isProtected = false; // required, or a must-keep name
    };
    QVarLengthArray<Kept, 16> kept;
    // Read once, for the UUID question and for slimming the properties that stay.
    QVarLengthArray<std::optional<NodeFacts>, 16> facts;
    qsizetype at = -1;
    for (auto it = properties.constBegin(); it != properties.constEnd(); ++it) {
        ++at;
        QString name = it.key();
        if (neverOffered.contains(name))
            continue;
        const bool isRequired = required.contains(name);
        const QJsonValue property = it.value();
        // The reference is good only until the next entry is added. The entry is popped again for
        // a dropped property, so the last index always belongs to the property just kept.
        std::optional<NodeFacts>& read = facts.emplace_back();
        if (property.isObject())
            gather(read.emplace(), property.toObject());
        // For required and must-keep names the callback is not asked at all, so it cannot count on
        // seeing every property.
        bool dropped = !isRequired && !mustKeep.contains(name) &&
                       unfindable(name, read && ::orvane::declaresUUID(*read));
        // An optional id is dropped if a sibling can name the same record: "ownerId" goes when
        // "owner" or "ownerName" is declared, while a lone "companyId" stays. Only required names
        // are exempt. The length check spares a property called just "Id", whose stem would be
        // empty.
        if (!dropped && !isRequired && name.endsWith("Id"_L1) && nameLength(name) > 2) {
            const QString stem = name.chopped(2);
            dropped = properties.contains(stem) || properties.contains(stem + "Name"_L1);
        }
        if (dropped) {
            facts.pop_back();
            continue;
        }
        kept.append({std::move(name), at, facts.size() - 1, std::nullopt, isRequired});
    }

    // The order sortKeys gives with the must-keep names present as its second set, kept with
    // each name's slimmed node; the ranks of the two sets are put in directly.
    for (Kept& k : kept) {
        // The same numbers as keyRank gives, so a change to the ranks must be made in both places.
        if (k.isRequired) {
            k.rank = -2;
            k.isProtected = true;
        } else if (mustKeep.contains(k.name)) {
            k.rank = -1;
            k.isProtected = true;
        } else {
            // keyRank with no first or second names.
            const int lead = leading.indexOf(k.name);
            const int trail = lead < 0 ? trailing.indexOf(k.name) : -1;
            // The 39 leading keys take ranks 0 to 38, unknown names 39, and trailing keys 40
            // upwards, so "foundationDate" at index 3 gets 43. Another leading key would get rank
            // 39 and mix with the unknown names unless these numbers move too.
            k.rank = lead >= 0 ? lead : trail >= 0 ? 40 + trail : 39;
        }
    }
    const auto before = [](const Kept& a, const Kept& b) {
        return a.rank != b.rank ? a.rank < b.rank : textLess(a.name, b.name);
    };
    // A plain insertion sort: an entry moves forward only while it sorts strictly before its
    // neighbour.
    if (kept.size() <= 32) {
        // Stable, and without the buffer std::stable_sort takes from the heap.
        for (qsizetype i = 1; i < kept.size(); ++i) {
            for (qsizetype j = i; j > 0 && before(kept[j], kept[j - 1]); --j)
                std::swap(kept[j], kept[j - 1]);
        }
    } else {
        std::stable_sort(kept.begin(), kept.end(), before);
    }
    qsizetype protectedCount = 0;
    for (const Kept& k : kept)
        protectedCount += k.isProtected;
    // The cap gives way to protected names: with a maximum of 8 and 10 protected, 10 stay. Because
    // they have the lowest ranks, the cut below only takes others.
    const qsizetype limit = std::max(maxProperties, protectedCount);
    if (kept.size() > limit)
        kept.resize(limit);

    // Only the properties that stay are slimmed, in the object's key order, so their text is
    // written as they are.
    QVarLengthArray<Kept*, 16> inKeyOrder;
    // Points into `kept`, which must not be resized or reordered from here on.
    for (Kept& k : kept)
        inKeyOrder.append(&k);
    std::sort(inKeyOrder.begin(), inKeyOrder.end(),
              [](const Kept* a, const Kept* b) { return a->at < b->at; });
    std::optional<Writer> writer;
    if (text) {
        writer.emplace();
        writer->textOnly = offered != nullptr;
        writer->text.reserve(4096);
        // The four root members are written in key order by hand, with the properties filled in
        // below. Nothing else of the root, such as its description, is carried over.
        writer->text += R"({"additionalProperties":false,"properties":{)"_L1;
    }
    bool first = true;
    for (Kept* k : inKeyOrder) {
        if (writer) {
            writer->comma(first);
            writer->key(k->name);
        }
        // A property whose schema is not an object has no facts; it goes out as it is and keeps
        // `slimmed` empty.
        if (const std::optional<NodeFacts>& read = facts[k->factsAt]) {
            k->slimmed =
                slimmedNode(*(properties.constBegin() + k->at), &k->name, dateKindOf(&*read, &k->name),
                            k->isRequired, 0, &*read, writer ? &*writer : nullptr);
        } else if (writer) {
            writer->value(*(properties.constBegin() + k->at));
        }
    }

    if (offered) {
        // Names are added to what the caller's set already holds. They are the ones left after the
        // cap, so a property cut by rank is not reported.
        offered->reserve(kept.size());
        for (const Kept& k : kept)
            offered->insert(k.name);
        QStringList names;
        for (const Kept& k : kept) {
            if (k.isRequired)
                names.append(k.name);
        }
        // Sorted by name, not by rank, so "required" does not change when the ranking lists do.
        // requiredArray also needs a fixed order to compare against.
        std::sort(names.begin(), names.end(), textLess);
        // If any number could not be encoded, the partial text is discarded for a bare object
        // schema, so the caller always gets valid JSON.
        writer->text += R"(},"required":)"_L1;
        writer->value(requiredArray(root.value("required"_L1), names));
        writer->text += R"(,"type":"object"})"_L1;
        *text = writer->ok ? writer->text.take() : u"{\"type\":\"object\"}"_s;
        return JSONValue();
    }

    // The surviving properties are mostly the schema's own object with the others taken out and
    // the slimmed nodes put in place, which spares making every key anew; when most go, taking
    // them out one by one would cost more than building the few that stay.
    QJsonObject surviving;
    QStringList survivingRequired;
    const qsizetype dropped = properties.size() - kept.size();
    // With 30 properties and 10 kept, 20 go, which is within 26, so they are removed from a copy.
    // With 40 and 10 kept, 30 go, and the object is built from the ten.
    if (dropped <= kept.size() + 16) {
        QVarLengthArray<bool, 32> survives(properties.size(), false);
        surviving = properties;
        // Slimmed nodes are put in before anything is removed, while `at` still names the right
        // member.
        for (const Kept& k : kept) {
            survives[k.at] = true;
            if (k.slimmed)
                *(surviving.begin() + k.at) = *k.slimmed;
        }
        // Backwards, so each removal leaves the positions still to be visited unchanged.
        for (qsizetype i = properties.size() - 1; i >= 0; --i) {
            if (!survives[i])
                surviving.erase(surviving.begin() + i);
        }
    } else {
        for (const Kept& k : kept)
            surviving.insert(k.name, k.slimmed ? *k.slimmed : QJsonValue(*(properties.constBegin() + k.at)));
    }
    for (const Kept& k : kept) {
        if (k.isRequired)
            survivingRequired.append(k.name);
    }
    std::sort(survivingRequired.begin(), survivingRequired.end(), textLess);

    // Its four members' keys are made once; each schema only sets two values.
    static const QJsonObject shape{
        {u"type"_s, u"object"_s},
        {u"properties"_s, QJsonObject()},
        {u"required"_s, QJsonArray()},
        {u"additionalProperties"_s, false},
    };
    // A shared copy; setting the values below detaches it and leaves the static shape as it was.
    QJsonObject out = shape;
    *out.find("properties"_L1) = surviving;
    const QJsonArray requiredList = requiredArray(root.value("required"_L1), survivingRequired);
    *out.find("required"_L1) = requiredList;
    // Reached when the caller asked for both text and schema. The text uses the same required list
    // as the object, so the two agree.
    if (writer) {
        writer->text += R"(},"required":)"_L1;
        writer->value(requiredList);
        writer->text += R"(,"type":"object"})"_L1;
        *text = writer->ok ? writer->text.take() : u"{\"type\":\"object\"}"_s;
    }
    // Made of the schema's own parts, whose numbers are already held as floats.
    return JSONValue::fromNormalQJsonValue(out);
}

JSONValue MCPSchemaSlimmer::slimNode(const JSONValue& node, const std::optional<QString>& name,
                                     std::optional<DateKind> dateKind, bool required) {
    // Slims a single node outside a tool schema, starting at depth 0. A node that needs no change
    // comes back as given.
    const QJsonValue& raw = node.toQJsonValue();
    return JSONValue::fromNormalQJsonValue(
        slimmedNode(raw, name ? &*name : nullptr, dateKind, required, 0).value_or(raw));
}

QString MCPSchemaSlimmer::schemaText(const JSONValue& schema) {
    // Falls back to an object schema without any detail when the value cannot be encoded, as
    // slimWalk does for its own text.
    return ToolJSON::encode(schema).value_or(u"{\"type\":\"object\"}"_s);
}

std::optional<MCPSchemaSlimmer::DateKind> MCPSchemaSlimmer::dateKind(const JSONValue& schema,
                                                                     const std::optional<QString>& name) {
    return dateKindOf(schema.toQJsonValue(), name ? &*name : nullptr);
}

QHash<QString, MCPSchemaSlimmer::DateKind> MCPSchemaSlimmer::dateKinds(const JSONValue& toolSchema) {
    QHash<QString, DateKind> out;
    // Only the top level is looked at; dates inside nested objects are not reported. A schema
    // without "properties" gives an empty result.
    const Members properties = members(toolSchema.value(u"properties"_s).value_or(JSONValue()));
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        if (const auto kind = dateKind(it.value(), it.key()))
            out.insert(it.key(), *kind);
    }
    return out;
}

bool MCPSchemaSlimmer::declaresUUID(const JSONValue& schema) {
    // Read in Qt's value in place: the catalogue asks this of every property of every tool.
    const QJsonValue& value = schema.toQJsonValue();
    // Must give the same answer as the version that reads NodeFacts, since slimWalk relies on that
    // one for the same question.
    if (!value.isObject())
        return false;
    if (declaresUUIDIn(value))
        return true;
    for (const QLatin1StringView key : {"anyOf"_L1, "oneOf"_L1}) {
        const QJsonValue list = value[key];
        if (!list.isArray())
            continue;
        const QJsonArray elements = list.toArray();
        for (const QJsonValue& alternative : elements) {
            if (declaresUUIDIn(alternative))
                return true;
        }
    }
    return false;
}

bool MCPSchemaSlimmer::isIdentifier(const QString& name, const std::optional<JSONValue>& schema) {
    // The name settles it where it can, and the schema is asked only otherwise. slimmedNode uses
    // the same test to choose its hint, so the two have to stay in step.
    if (name == u"id" || name.endsWith(u"Id") || name.endsWith(u"Ids"))
        return true;
    return schema && declaresUUID(*schema);
}

bool MCPSchemaSlimmer::isNullable(const JSONValue& schema) {
    // "oneOf" is read only if "anyOf" is absent; alternatives() differs in that it joins both.
    QList<JSONValue> options;
    if (const auto anyOf = schema.value(u"anyOf"_s))
        options = anyOf->arrayValue().value_or(QList<JSONValue>());
    else if (const auto oneOf = schema.value(u"oneOf"_s))
        options = oneOf->arrayValue().value_or(QList<JSONValue>());
    for (const JSONValue& option : options) {
        if (textMember(option, u"type"_s) == u"null")
            return true;
    }
    // The other way to allow null, a list of types such as ["string", "null"]. A single type given
    // as a text has no elements to check.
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
    // The count is fixed before the loop appends to the same list, so the items of the schema and
    // its alternatives are added, but not the items of those items.
    const qsizetype own = visited.size();
    for (qsizetype i = 0; i < own; ++i) {
        if (const auto items = visited[i].value(u"items"_s))
            visited.append(*items);
    }
    QStringList out;
    // For an array schema whose items list "low" and "high" this gives those two. Values that are
    // not texts are left out, and duplicates stay.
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
    // Returns the schema's spelling, not the caller's: "HIGH" becomes "high" if that is what the
    // enum holds. If two values differ only in case, the first wins.
    for (const QString& allowed : allowedValues(*schema)) {
        if (allowed.compare(text, Qt::CaseInsensitive) == 0)
            return allowed;
    }
    return std::nullopt;
}

std::optional<QString> MCPSchemaSlimmer::idProperty(const QString& name, const QSet<QString>& declared) {
    // The whole name is tried first: "stageName" looks for "stageNameId", and only then for
    // "stageId".
    if (const QString id = name + u"Id"_s; declared.contains(id))
        return id;
    // A property called just "Name" is left out, because its stem would be empty and the search
    // would be for a bare "Id".
    if (name.endsWith(u"Name") && nameLength(name) > 4) {
        if (const QString id = name.chopped(4) + u"Id"_s; declared.contains(id))
            return id;
    }
    return std::nullopt;
}

int MCPSchemaSlimmer::keyRank(const QString& key, const QSet<QString>& first, const QSet<QString>& second) {
    static const QHash<QString, int> leading = positions(leadingKeys());
    static const QHash<QString, int> trailing = positions(trailingKeys());
    // A key in both sets takes the lower rank, so `first` wins over `second`, and both win over
    // the fixed lists.
    if (first.contains(key))
        return -2;
    if (second.contains(key))
        return -1;
    if (const auto found = leading.constFind(key); found != leading.constEnd())
        return *found;
    // The offset keeps trailing keys behind the 39 given to unknown names, as long as the leading
    // list has no more than 39 entries.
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
        // Equal ranks are common, since all unknown names share 39 and each of the two sets shares
        // one rank; the name then decides.
        return a.first != b.first ? a.first < b.first : textLess(a.second, b.second);
    });
    for (qsizetype i = 0; i < keys.size(); ++i)
        keys[i] = std::move(ranked[i].second);
}

QSet<QString> MCPSchemaSlimmer::declaredRuntimeKeys(const JSONValue& toolSchema) {
    QSet<QString> out;
    const auto properties = toolSchema.value(u"properties"_s);
    // A "properties" member that is not an object declares nothing.
    if (!properties || properties->kind() != JSONValue::Kind::object)
        return out;
    for (const QString& key : runtimeKeys()) {
        if (properties->value(key))
            out.insert(key);
    }
    return out;
}

const QStringList& MCPSchemaSlimmer::runtimeKeys() {
    // slimWalk never offers these names to the model; declaredRuntimeKeys tells which of them a
    // given tool declares.
    static const QStringList keys =
        listOf({u"requestId", u"clientMessageId", u"responseId", u"expectedSequence", u"expectedRevision",
                u"expectedVersion", u"connectionId"});
    return keys;
}

const QSet<QString>& MCPSchemaSlimmer::runtimeKeySet() {
    // Both iterators come from one static list, so they form a valid pair.
    static const QSet<QString> keys(runtimeKeys().begin(), runtimeKeys().end());
    return keys;
}

const QSet<QString>& MCPSchemaSlimmer::noiseKeys() {
    // Left out of every slimmed schema like the runtime keys, but not reported by
    // declaredRuntimeKeys.
    static const QSet<QString> keys = setOf({u"createLabels", u"estimate", u"sortRank", u"cursor", u"offset",
                                             u"contextBudget", u"maxBytes", u"diffFrom", u"diffTo"});
    return keys;
}

const QSet<QString>& MCPSchemaSlimmer::droppedKeywords() {
    // Matched against the keywords of a schema object, never against property names. Adding
    // "type", "description", "items" or another key that gather tests earlier would have no
    // effect, because the check for dropped keywords comes last.
    static const QSet<QString> keys =
        setOf({u"format", u"pattern", u"minLength", u"maxLength", u"default", u"$schema", u"exclusiveMinimum",
               u"exclusiveMaximum", u"multipleOf", u"prefixItems", u"title"});
    return keys;
}

const QSet<QString>& MCPSchemaSlimmer::dayNames() {
    // Consulted only if the schema and its alternatives have no format, pattern or enum. Names
    // here and in momentNames must be under 32 code units for NameTable.
    static const QSet<QString> keys = setOf({u"dueDate", u"targetDate", u"startDate", u"foundationDate",
                                             u"issuedOn", u"dueOn", u"expiresOn", u"until"});
    return keys;
}

const QSet<QString>& MCPSchemaSlimmer::momentNames() {
    // Asked before dayNames, so a name put in both would count as a moment.
    static const QSet<QString> keys = setOf({u"dueAt", u"startsAt", u"endsAt", u"validUntil"});
    return keys;
}

const QStringList& MCPSchemaSlimmer::leadingKeys() {
    // The order is the rank: when a tool has more properties than the cap allows, the later of
    // these are cut before the earlier ones.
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
    // Ranked behind even unknown names, so these are the first to go when the cap applies, unless
    // they are required or must be kept.
    static const QStringList keys = listOf(
        {u"connectionStrength", u"employeeRange", u"estimatedArr", u"foundationDate", u"fundingRaisedAmount",
         u"fundingRaisedCurrency", u"lastCalendarInteractionAt", u"lastEmailInteractionAt", u"signalMode",
         u"linkedin", u"x", u"xFollowerCount", u"angellist", u"facebook", u"instagram"});
    return keys;
}

const QString& MCPSchemaSlimmer::identifierListText() {
    // Like the other hint texts, it is added after the description has been shortened, so it is
    // never cut itself.
    static const QString text = u"Only handles results in this conversation gave."_s;
    return text;
}

const QString& MCPSchemaSlimmer::requiredIdentifierText() {
    // Differs from the optional wording because a required argument cannot simply be left out; the
    // model is told to look the record up instead.
    static const QString text =
        u"Only a handle a result in this conversation gave; look the record up first if none did."_s;
    return text;
}

const QString& MCPSchemaSlimmer::optionalIdentifierText() {
    static const QString text = u"Only a handle a result in this conversation gave; else leave it out."_s;
    return text;
}

const QString& MCPSchemaSlimmer::dayText() {
    // The example phrase stands in quotes, which are escaped when the text is written as JSON.
    static const QString text = u"A date as YYYY-MM-DD, or the phrase as said (\"next Friday\")."_s;
    return text;
}

const QString& MCPSchemaSlimmer::momentText() {
    // Also admits a plain day, so a moment property may be given a value without a time.
    static const QString text =
        u"A date and time as ISO 8601 with an offset, a day as YYYY-MM-DD, or the phrase as said (\"next Monday\")."_s;
    return text;
}

} // namespace orvane
