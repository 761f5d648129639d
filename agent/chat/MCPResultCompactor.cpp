/*
 * Turns the result of an MCP tool call into what the chat shows: a short JSON text for the model,
 * rows for a card, chips to press, and the lines of a confirmation card. A result is first split
 * into prose and JSON segments; the segments can then be learned into the shared handle table,
 * compacted for the model, or searched for a list to present. The table is shared state that const
 * methods change too, since learning, compacting and failures record handles, labels and
 * revisions. A receipt should be learned before it is turned into a result, because the result
 * names a record only by a handle that already exists. The card functions are static and leave the
 * table alone.
 */
#include "agent/chat/MCPResultCompactor.h"

#include "agent/chat/MCPSchemaSlimmer.h"
#include "agent/chat/MCPToolProfiles.h"
#include "agent/chat/UnicodeOrder.h"
#include "ai/dispatch/ToolJSON.h"
#include "api/core/DecodingError.h"
#include "api/core/OrvaneCoding.h"

#include <algorithm>
#include <cmath>
#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrl>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// Caps the rows of a card, and a list of this length or longer is reported as possibly having
// more.
constexpr qsizetype kCardRows = 50;
// Bounds the recursion of both searches below: the outermost value is depth 0, and values deeper
// than 7 are not looked at.
constexpr int kSearchDepth = 7;

const QLatin1StringView kFence("```");

// Looks at the very first character, so a text with leading white space does not count as JSON;
// callers trim it first.
bool startsLikeJSON(const QString& text) {
    return !text.isEmpty() && (text.front() == u'{' || text.front() == u'[');
}

// Copies the value with each array cut to `limit` items at every depth. A cut array gets a marker
// string as one extra element, so 10 items under a limit of 4 become 5 elements, one of them the
// marker for 6. Trimming the result again would count that marker as an item, so a smaller limit
// has to start from the original value. `key` is the member the value stands under, none for the
// top and for array elements.
QJsonValue trimmed(const QJsonValue& value, qsizetype limit, const std::optional<QString>& key) {
    if (value.isArray()) {
        const QJsonArray items = value.toArray();
        const qsizetype count = items.size();
        QJsonArray out;
        if (count <= limit) {
            for (const QJsonValue& item : items)
                out.append(trimmed(item, limit, std::nullopt));
            return out;
        }
        const QString marker = MCPResultCompactor::listMarker(count - limit);
        // A conversation's newest messages matter most; elsewhere the first items do.
        if (key && *key == "messages"_L1) {
            // The marker stands where the items were left out: before the kept tail here, after
            // the kept head in the other branch.
            out.append(marker);
            for (qsizetype i = count - limit; i < count; ++i)
                out.append(trimmed(items.at(i), limit, std::nullopt));
        } else {
            for (qsizetype i = 0; i < limit; ++i)
                out.append(trimmed(items.at(i), limit, std::nullopt));
            out.append(marker);
        }
        return out;
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        QJsonObject out;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            // Null members and dropped keys go at every depth, even when no list is over the
            // limit. Null array elements stay, so the places and the count of the items do not
            // shift.
            if (it.value().isNull() || MCPResultCompactor::droppedKeys().contains(it.key()))
                continue;
            // The member's key travels one level down, so an array directly under "messages" is
            // recognised, while an array nested inside that array is not.
            const QString memberKey = it.key();
            out.insert(memberKey, trimmed(it.value(), limit, memberKey));
        }
        return out;
    }
    return value;
}

void appendNumber(double number, QString& out) {
    // JSON has no spelling for infinity or NaN.
    if (!std::isfinite(number)) {
        out += "null"_L1;
        return;
    }
    // Whole numbers print as integers, so 1500000 does not turn into an exponent form. The upper
    // bound is exclusive because 2^63 is a double that does not fit in qint64, and converting it
    // would be undefined; -2^63 does fit.
    if (std::trunc(number) == number && number >= -9223372036854775808.0 && number < 9223372036854775808.0) {
        out += QString::number(static_cast<qint64>(number));
        return;
    }
    out += QString::number(number, 'g', QLocale::FloatingPointShortest);
}

// Appends compact JSON with a fixed member order, so equal values give equal text. The naming
// members come first, which keeps them when the text has to be cut at its end.
void render(const QJsonValue& value, QString& out) {
    switch (value.type()) {
    case QJsonValue::Bool:
        out += value.toBool() ? "true"_L1 : "false"_L1;
        return;
    case QJsonValue::Double:
        appendNumber(value.toDouble(), out);
        return;
    case QJsonValue::String:
        MCPResultCompactor::quoteJSONString(value.toString(), out);
        return;
    case QJsonValue::Array: {
        out += u'[';
        const QJsonArray items = value.toArray();
        bool first = true;
        for (const QJsonValue& item : items) {
            if (!first)
                out += u',';
            first = false;
            render(item, out);
        }
        out += u']';
        return;
    }
    case QJsonValue::Object: {
        static const QStringList leading{u"id"_s, u"identifier"_s, u"title"_s, u"name"_s};
        const QJsonObject object = value.toObject();
        QStringList keys;
        keys.reserve(object.size());
        for (const QString& key : leading) {
            if (object.contains(key))
                keys.append(key);
        }
        // Marks where the naming keys end; sorting starts here so that they keep their given
        // order. An object with "status", "title", "due" and "id" is written as id, title, due,
        // status.
        const qsizetype firstOther = keys.size();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (!leading.contains(it.key()))
                keys.append(it.key());
        }
        std::sort(keys.begin() + firstOther, keys.end(),
                  [](const QString& a, const QString& b) { return unicodeScalarLess(a, b); });
        out += u'{';
        bool first = true;
        for (const QString& key : keys) {
            if (!first)
                out += u',';
            first = false;
            MCPResultCompactor::quoteJSONString(key, out);
            out += u':';
            render(object.value(key), out);
        }
        out += u'}';
        return;
    }
    // Takes null and undefined values alike.
    default:
        out += "null"_L1;
        return;
    }
}

// Searches depth first, going down only through the list keys, in the order of listKeys(). For
// {"data":{"issues":[...]}} it steps into "data" and returns the array under "issues". An empty
// array counts as found and ends the search, and an array is returned without looking inside it.
std::optional<QJsonArray> firstList(const QJsonValue& value, int depth) {
    if (depth > kSearchDepth)
        return std::nullopt;
    if (value.isArray())
        return value.toArray();
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    for (const QString& key : MCPResultCompactor::listKeys()) {
        const auto found = object.constFind(key);
        if (found == object.constEnd())
            continue;
        if (auto list = firstList(found.value(), depth + 1))
            return list;
    }
    return std::nullopt;
}

// Unlike firstList, this goes down through each member whatever its key, because paging details
// may stand beside the list or in an object of their own. Arrays are not entered, so a flag inside
// a list's item says nothing about the list.
bool signalsMore(const QJsonValue& value, int depth) {
    if (depth > kSearchDepth || !value.isObject())
        return false;
    const QJsonObject object = value.toObject();
    for (const char* flag : {"hasMore", "has_more", "more", "limited", "truncated"}) {
        const QJsonValue member = object.value(QLatin1StringView(flag));
        // Needs a real boolean true; a count or a text under one of these names is no signal.
        if (member.isBool() && member.toBool())
            return true;
    }
    for (const char* paging : {"nextCursor", "next_cursor", "nextPage", "next_page"}) {
        const auto found = object.constFind(QLatin1StringView(paging));
        if (found == object.constEnd())
            continue;
        const QJsonValue member = found.value();
        // A cursor that is null, an empty string or false means the last page. Other values, the
        // number 0 included, count as a next page.
        const bool empty = member.isNull() || (member.isString() && member.toString().isEmpty()) ||
                           (member.isBool() && !member.toBool());
        if (!empty)
            return true;
    }
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (signalsMore(it.value(), depth + 1))
            return true;
    }
    return false;
}

std::optional<QString> stringMember(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// Makes a card row from one list item, or none when the item is not an object or has neither a
// title nor a name in text form. A marker string left by trimming therefore never becomes a row.
std::optional<ToolPresentation::Row> presentationRow(qsizetype index, const QJsonValue& item,
                                                     const QString& pathSegment) {
    const QJsonObject itemObject = item.toObject();
    // Some items wrap the record in an "issue" member; the row then describes the inner record,
    // and an "issue" that is not an object drops the item.
    const QJsonValue recordValue = itemObject.contains("issue"_L1) ? itemObject.value("issue"_L1) : item;
    if (!recordValue.isObject())
        return std::nullopt;
    const QJsonObject record = recordValue.toObject();
    std::optional<QString> source = stringMember(record, "title"_L1);
    if (!source)
        source = stringMember(record, "name"_L1);
    if (!source)
        return std::nullopt;
    ToolPresentation::Row row;
    QString title = *source;
    if (const auto identifier = stringMember(record, "identifier"_L1))
        title = *identifier + u" \u2014 "_s + title;
    row.title = leadingCharacters(title, 200);
    std::optional<QString> detail = stringMember(record, "status"_L1);
    if (!detail)
        detail = stringMember(record, "statusName"_L1);
    row.detail = leadingCharacters(detail.value_or(QString()), 120);
    const auto id = stringMember(record, "id"_L1);
    if (id)
        row.path = u'/' + pathSegment + u'/' + *id;
    // Without an id the row has no path to open, and its place in the list serves as its id.
    row.id = id ? *id : QString::number(index);
    return row;
}

// The first `count` characters and the shortening mark, when the text is longer.
QString shortened(const QString& text, qsizetype count) {
    if (characterCount(text) <= count)
        return text;
    // The mark is added on top of `count`, so a shortened text is longer than `count` by the
    // mark's length.
    return leadingCharacters(text, count) + MCPResultCompactor::shorteningMark();
}

std::optional<QString> textOf(const std::optional<JSONValue>& value) {
    return value ? value->stringValue() : std::nullopt;
}

std::optional<QString> textAt(const JSONValue& object, const QString& key) {
    return textOf(object.value(key));
}

std::optional<qint64> integerAt(const std::optional<JSONValue>& object, const QString& key) {
    if (!object)
        return std::nullopt;
    const auto member = object->value(key);
    return member ? member->intValue() : std::nullopt;
}

} // namespace

// A segment is either prose or JSON, and the leading 0 or 1 keeps the two kinds apart in the hash.
// The second return relies on a segment without text having a value.
size_t qHash(const MCPResultCompactor::Segment& segment, size_t seed) {
    if (const QString* text = segment.text())
        return qHashMulti(seed, 0, *text);
    return qHashMulti(seed, 1, *segment.value());
}

MCPResultCompactor::MCPResultCompactor(ChatModelProfile profile, std::shared_ptr<MCPHandleTable> handles)
    : m_profile(profile)
    , m_handles(std::move(handles)) {}

// The JSON's target length in characters, lower when prose shares the result so that the prose has
// room. It steers how many list items stay; the hard limit is dataCap(), applied afterwards in
// compact().
qsizetype MCPResultCompactor::jsonBudget(bool withProse) const {
    if (withProse)
        return isSmall() ? 800 : 2666;
    return isSmall() ? 1200 : 4000;
}

const QString& MCPResultCompactor::shorteningMark() {
    static const QString mark = u"\n\u2026(shortened)"_s;
    return mark;
}

QString MCPResultCompactor::listMarker(qsizetype leftOut) {
    return u"\u2026("_s + QString::number(leftOut) + u" more not shown)"_s;
}

// Members that trimmed() removes at each depth. Handles and labels can still be learned from them,
// since learn() works on the untrimmed segments.
const QStringList& MCPResultCompactor::droppedKeys() {
    static const QStringList keys{u"workspaceId"_s, u"sortRank"_s};
    return keys;
}

// The order is the order of search: when an object holds lists under both "issues" and "items",
// firstList returns the one under "issues".
const QStringList& MCPResultCompactor::listKeys() {
    static const QStringList keys{u"issues"_s,    u"results"_s,  u"projects"_s, u"deals"_s,
                                  u"companies"_s, u"contacts"_s, u"items"_s,    u"data"_s};
    return keys;
}

// The path segment under which a kind's records open. A kind missing here gets no card, since
// presentation() stops when this gives none.
std::optional<QString> MCPResultCompactor::cardPath(const QString& kind) {
    static const QHash<QString, QString> paths{{u"issue"_s, u"issues"_s},
                                               {u"project"_s, u"projects"_s},
                                               {u"deal"_s, u"deals"_s},
                                               {u"company"_s, u"companies"_s},
                                               {u"contact"_s, u"contacts"_s}};
    const auto found = paths.constFind(kind);
    if (found == paths.constEnd())
        return std::nullopt;
    return *found;
}

// None for text that does not start like JSON or does not decode. The first check spares ordinary
// prose the decoding and keeps a bare number or quoted word from being read as data.
std::optional<JSONValue> MCPResultCompactor::parseJSONText(const QString& text) {
    if (!startsLikeJSON(text))
        return std::nullopt;
    try {
        return OrvaneCoding::decode<JSONValue>(text.toUtf8());
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

// Splits a result into JSON and prose in their original order. Structured content, when present,
// is taken alone and the text blocks are ignored.
QList<MCPResultCompactor::Segment> MCPResultCompactor::segments(const MCPCallToolResult& result) {
    if (result.structuredContent)
        return {Segment::json(*result.structuredContent)};
    QList<Segment> out;
    const auto addProse = [&out](const QString& piece) {
        const QString text = piece.trimmed();
        if (!text.isEmpty())
            out.append(Segment::prose(text));
    };
    for (const MCPContent& block : result.content) {
        if (!block.text)
            continue;
        const QString& text = *block.text;
        // Tries the whole block first, so JSON whose strings contain a code fence is not torn
        // apart by the fence search below.
        if (const auto whole = parseJSONText(text.trimmed());
            whole && (whole->kind() == JSONValue::Kind::object || whole->kind() == JSONValue::Kind::array)) {
            out.append(Segment::json(*whole));
            continue;
        }
        qsizetype at = 0;
        while (true) {
            const qsizetype open = text.indexOf(kFence, at);
            // The text between the opening fence and the line end, such as a language name, is
            // skipped. Each search depends on the one before, so a missing piece gives -1 down to
            // `close`. For example, "Found:", then a fenced block tagged json that holds [1],
            // gives the prose "Found:" and the JSON [1].
            const qsizetype lineEnd = open < 0 ? -1 : text.indexOf(u'\n', open + kFence.size());
            const qsizetype close = lineEnd < 0 ? -1 : text.indexOf(kFence, lineEnd + 1);
            if (close < 0) {
                // No complete fenced block is left: the rest, an unclosed fence included.
                addProse(text.mid(at));
                break;
            }
            addProse(text.mid(at, open - at));
            const QString inner = text.mid(lineEnd + 1, close - lineEnd - 1).trimmed();
            // A fenced block that is not JSON stays in the result as prose, without its fences.
            if (auto value = parseJSONText(inner))
                out.append(Segment::json(*value));
            else
                out.append(Segment::prose(inner));
            // Moves past the closing fence; otherwise the next round would take it for an opening
            // one.
            at = close + kFence.size();
        }
    }
    return out;
}

// Returns the whole value around the receipt, not just its "receipt" member, because the entity,
// warnings and revision are read from the same object. Structured content decides alone: without a
// "receipt" member the answer is none, and the text blocks are not tried.
std::optional<JSONValue> MCPResultCompactor::receipt(const MCPCallToolResult& result) {
    if (result.structuredContent) {
        if (result.structuredContent->value(u"receipt"_s))
            return result.structuredContent;
        return std::nullopt;
    }
    for (const MCPContent& block : result.content) {
        if (!block.text)
            continue;
        // A text block must also have an "entity" member, a stricter test than for structured
        // content, so a JSON text that merely mentions a receipt is passed over.
        const auto value = parseJSONText(block.text->trimmed());
        if (value && value->value(u"receipt"_s) && value->value(u"entity"_s))
            return value;
    }
    return std::nullopt;
}

// Records what the segments name in the shared table. Given the segments as parsed, it also covers
// list items that compact() later leaves out, so references to those can still resolve.
void MCPResultCompactor::learn(const QList<Segment>& segments,
                               const std::optional<QString>& defaultKind) const {
    for (const Segment& segment : segments) {
        if (const QString* text = segment.text())
            m_handles->absorbProse(*text, defaultKind);
        else
            m_handles->absorb(*segment.value());
    }
}

JSONValue MCPResultCompactor::trim(const JSONValue& value, qsizetype limit,
                                   const std::optional<QString>& key) {
    return JSONValue::fromQJsonValue(trimmed(value.toQJsonValue(), limit, key));
}

QString MCPResultCompactor::renderJSON(const JSONValue& value) {
    QString out;
    render(value.toQJsonValue(), out);
    return out;
}

void MCPResultCompactor::quoteJSONString(const QString& text, QString& out) {
    out.reserve(out.size() + text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'\t':
            out += "\\t"_L1;
            break;
        case u'\n':
            out += "\\n"_L1;
            break;
        case u'\r':
            out += "\\r"_L1;
            break;
        case u'"':
            out += "\\\""_L1;
            break;
        case u'\\':
            out += "\\\\"_L1;
            break;
        default:
            if (c.unicode() < 0x20)
                out += "\\u"_L1 + QString::number(c.unicode(), 16).rightJustified(4, u'0');
            else
                out += c;
        }
    }
    out += u'"';
}

// Builds the JSON object the model reads, with prose under "text" and data under "data", or the
// prose alone under "result". Identifiers in prose are replaced at once, those in the data only
// after trimming, so items that were left out get no handle from this call.
QString MCPResultCompactor::compact(const QList<Segment>& segments,
                                    const std::optional<QString>& defaultKind) const {
    QStringList proseParts;
    QList<QJsonValue> values;
    for (const Segment& segment : segments) {
        if (const QString* text = segment.text())
            proseParts.append(m_handles->rewriteProse(*text, defaultKind));
        else
            values.append(segment.value()->toQJsonValue());
    }
    const QString prose = proseParts.join(u"\n\n"_s);
    ToolJSON json;
    if (values.isEmpty()) {
        json.setString(u"result"_s, shortened(prose, dataCap()));
        return json.render();
    }

    // Meet the budget with fewer list items, each time from the untrimmed values, rather than
    // by cutting text.
    const qsizetype budget = jsonBudget(!prose.isEmpty());
    // Starts from `values` each time, because a second pass over trimmed lists would count the old
    // markers as items and report too few left out.
    const auto trimAll = [&values](qsizetype limit) {
        QList<QJsonValue> out;
        out.reserve(values.size());
        for (const QJsonValue& value : values)
            out.append(trimmed(value, limit, std::nullopt));
        return out;
    };
    // Halves the limit until the rendered values fit together. Starting at 8, for example, the
    // tries are 8, 4, 2 and 1. The length is measured with the full identifiers still in place,
    // before handles replace them.
    qsizetype limit = firstListLimit();
    QList<QJsonValue> kept = trimAll(limit);
    while (true) {
        qsizetype length = 0;
        for (const QJsonValue& value : kept) {
            QString text;
            render(value, text);
            length += characterCount(text);
        }
        if (length <= budget)
            break;
        const qsizetype half = limit / 2;
        kept = trimAll(half);
        // The trim made from a limit of 3 or less is the last and is not measured again; if it is
        // still too long, the dataCap() check below cuts the text.
        if (limit <= 3)
            break;
        limit = half;
    }

    QList<JSONValue> rewritten;
    rewritten.reserve(kept.size());
    for (const QJsonValue& value : kept)
        rewritten.append(m_handles->rewriteJSON(JSONValue::fromQJsonValue(value), defaultKind));
    // A single value is written as itself and several as an array in segment order, so the model
    // sees an extra level only when there is more than one.
    const QString dataText = renderJSON(rewritten.size() == 1 ? rewritten.front() : JSONValue(rewritten));
    const qsizetype dataLength = characterCount(dataText);

    if (!prose.isEmpty()) {
        // Prose gets what the data leaves of the cap, but at least leastTextRoom() even when the
        // data fills it. Text and data together can therefore exceed dataCap().
        const qsizetype room = std::max(leastTextRoom(), dataCap() - dataLength);
        json.setString(u"text"_s, shortened(prose, room));
    }
    // Cut JSON no longer parses, so it goes in as a string with the shortening mark. Uncut data is
    // handed over as the rendered JSON text.
    if (dataLength > dataCap())
        json.setString(u"data"_s, leadingCharacters(dataText, dataCap()) + shorteningMark());
    else
        json.setText(u"data"_s, dataText);
    return json.render();
}

// Gives card rows for an entity that has a card path, and none when no row can be made. Rows come
// from the first list found in the segments, while signs of further pages are gathered from all
// JSON segments.
std::optional<ToolPresentation> MCPResultCompactor::presentation(const QList<Segment>& segments,
                                                                 const std::optional<QString>& entity) {
    const std::optional<QString> pathSegment = entity ? cardPath(*entity) : std::nullopt;
    if (!pathSegment)
        return std::nullopt;
    QJsonArray list;
    bool mayHaveMore = false;
    bool listFound = false;
    for (const Segment& segment : segments) {
        const JSONValue* value = segment.value();
        if (!value)
            continue;
        if (!listFound) {
            if (auto found = firstList(value->toQJsonValue(), 0)) {
                list = *found;
                listFound = true;
            }
        }
        if (signalsMore(value->toQJsonValue(), 0))
            mayHaveMore = true;
    }
    QList<ToolPresentation::Row> rows;
    const qsizetype shown = std::min<qsizetype>(list.size(), kCardRows);
    for (qsizetype i = 0; i < shown; ++i) {
        if (auto row = presentationRow(i, list.at(i), *pathSegment))
            rows.append(*row);
    }
    // Exactly 50 items also count as possibly more, since a full page cannot be told from a
    // complete list of that size.
    if (list.size() >= kCardRows)
        mayHaveMore = true;
    if (rows.isEmpty())
        return std::nullopt;
    return ToolPresentation(rows, mayHaveMore);
}

const QString& MCPResultCompactor::revisionConflictText() {
    static const QString text =
        u"Someone else changed it since it was read. Nothing was changed; read it again, "
        u"then propose the change again."_s;
    return text;
}

const QString& MCPResultCompactor::memoryConflictText() {
    static const QString text =
        u"Someone changed this memory since it was read. Nothing was changed; merge your "
        u"change into the section as it now reads, then propose it again."_s;
    return text;
}

// Tells the model and the person what a write did. It changes nothing in the table, so a record's
// handle appears only if learnFromReceipt() or an earlier result minted it.
ToolResult MCPResultCompactor::receiptResult(const JSONValue& receipt) const {
    ToolJSON json;
    const auto replayed = receipt.value(u"replayed"_s);
    // A missing "replayed", or one that is not a boolean, compares unequal to true and reads as a
    // fresh write.
    const bool already = replayed && replayed->boolValue() == true;
    json.setString(u"status"_s, already ? u"already_done"_s : u"done"_s);
    json.setString(u"summary"_s, textAt(receipt, u"summary"_s).value_or(u"Saved."_s), 600);
    QStringList warnings;
    if (const auto list = receipt.value(u"warnings"_s).value_or(JSONValue()).arrayValue()) {
        for (const JSONValue& item : *list) {
            if (const auto text = item.stringValue())
                warnings.append(*text);
        }
    }
    if (!warnings.isEmpty())
        json.setStringList(u"warnings"_s, warnings);

    QList<SuggestionChip> chips;
    const auto entity = receipt.value(u"entity"_s);
    if (entity && entity->kind() == JSONValue::Kind::object) {
        const QString type = textAt(*entity, u"type"_s).value_or(u"item"_s);
        const auto identifier = textAt(*entity, u"identifier"_s);
        const auto title = textAt(*entity, u"title"_s);
        if (const auto id = textAt(*entity, u"id"_s)) {
            // Looks up without minting; an id the table does not know leaves "record" and
            // "entityType" out, and the id itself is not shown.
            if (const auto known = m_handles->existingHandle(id->toLower())) {
                json.setString(u"record"_s, *known);
                json.setString(u"entityType"_s, type);
            }
        }
        std::optional<QString> label;
        // A comment's identifier belongs to the record it was made on, hence "comment on KEY". A
        // comment without one gets no label, as its title is not used in its place.
        if (type != "comment"_L1)
            label = identifier ? identifier : title;
        else if (identifier)
            label = u"comment on "_s + *identifier;
        if (label)
            json.setString(u"label"_s, *label, 120);
        if (const auto address = textAt(*entity, u"url"_s)) {
            const QUrl url(*address, QUrl::StrictMode);
            // The chip carries just the path of the address, so it navigates inside the app and
            // drops host and query. An address that does not parse strictly, or has no path, gives
            // no chip.
            if (url.isValid() && !url.path().isEmpty()) {
                std::optional<QString> name = identifier ? identifier : title;
                if (!name)
                    name = textAt(*entity, u"name"_s);
                SuggestionChip chip;
                chip.label = u"Open "_s + name.value_or(u"it"_s);
                chip.navigate = url.path();
                chips.append(chip);
            }
        }
    }
    return ToolResult{json.render(), chips, std::nullopt};
}

// Brings the table up to date after a write: handle, label, issue key and the new revision.
// Without an entity id nothing is recorded.
void MCPResultCompactor::learnFromReceipt(const JSONValue& receipt) const {
    const auto entity = receipt.value(u"entity"_s);
    if (!entity || entity->kind() != JSONValue::Kind::object)
        return;
    const auto id = textAt(*entity, u"id"_s);
    if (!id)
        return;
    const QString type = textAt(*entity, u"type"_s).value_or(u"item"_s);
    // A memory receipt carries its owner's id, so the handle is minted for the company or
    // workspace and not for a kind of its own.
    const QString kind = type == "company_memory"_L1     ? u"company"_s
                         : type == "workspace_memory"_L1 ? u"workspace"_s
                                                         : type;
    // A memory's title is not the name of the company or workspace it belongs to; recording it
    // would overwrite that label.
    const std::optional<QString> label =
        type.endsWith("_memory"_L1) ? std::nullopt : textAt(*entity, u"title"_s);
    m_handles->handle(*id, kind, label);
    if (const auto identifier = textAt(*entity, u"identifier"_s)) {
        if (type == "comment"_L1) {
            // A comment's identifier names the record it was made on, whose revision moved.
            if (const auto commented = m_handles->idForIdentifier(*identifier))
                m_handles->forgetRevision(*commented);
        } else {
            m_handles->recordIdentifier(*identifier, *id);
        }
    }
    // A receipt without a whole-number revision leaves the recorded revision or memory version as
    // it was.
    const auto revision = integerAt(receipt, u"revision"_s);
    if (!revision)
        return;
    // Memory versions are kept apart from record revisions, so a company's memory version does not
    // replace the revision of the company itself. The table uses memory keys exactly as passed, so
    // the id is lower-cased here to give one spelling.
    if (type == "company_memory"_L1)
        m_handles->setMemoryVersion(*revision, u"company:"_s + id->toLower());
    else if (type == "workspace_memory"_L1)
        m_handles->setMemoryVersion(*revision, u"workspace"_s);
    else
        m_handles->setRevision(*revision, *id);
}

// Turns a failed call into a result the model can act on. Conflicts also correct the table, so the
// outdated revision or version is not kept; `recordId` and `memoryKey` name what the call wrote
// to, and without them the table stays untouched.
ToolResult MCPResultCompactor::failureResult(const MCPToolFailure& failure,
                                             const std::optional<QString>& recordId,
                                             const std::optional<QString>& memoryKey) const {
    const MCPToolFailure parsed = failure.parse();
    const QString code = parsed.code.value_or(QString());
    ToolJSON json;
    if (code == "needs_choice"_L1)
        return clarification(parsed.details, parsed.message);
    // Three conflict codes fold into one status, so the model has one case to handle.
    if (code == "revision_conflict"_L1 || code == "invoice_revision_conflict"_L1 ||
        code == "summary_revision_conflict"_L1) {
        if (recordId) {
            // The current revision replaces the recorded one when the failure states it; otherwise
            // the recorded one is forgotten, because it is known to be outdated.
            if (const auto current = integerAt(parsed.details, u"currentRevision"_s))
                m_handles->setRevision(*current, *recordId);
            else
                m_handles->forgetRevision(*recordId);
        }
        json.setString(u"status"_s, u"revision_conflict"_s);
        json.setString(u"error"_s, revisionConflictText());
    } else if (code == "memory_version_conflict"_L1) {
        if (memoryKey) {
            if (const auto current = integerAt(parsed.details, u"currentVersion"_s))
                m_handles->setMemoryVersion(*current, *memoryKey);
            else
                m_handles->forgetMemoryVersion(*memoryKey);
        }
        // Shares its status with record conflicts; the error text and the current section tell the
        // model to merge instead of just proposing again.
        json.setString(u"status"_s, u"revision_conflict"_s);
        json.setString(u"error"_s, memoryConflictText());
        const auto section = parsed.details ? parsed.details->value(u"section"_s) : std::nullopt;
        if (section && section->kind() == JSONValue::Kind::object) {
            if (const auto content = textAt(*section, u"content"_s))
                json.setString(u"currentSection"_s, *content, 1500);
        }
    } else {
        json.setString(u"status"_s, u"failed"_s);
        // Known ids are shown as handles, but a failure message mints none, so an id the table has
        // not met stays as it is.
        json.setString(u"error"_s, m_handles->replaceKnownIds(parsed.message), 400);
        if (parsed.code)
            json.setString(u"code"_s, *parsed.code);
    }
    return ToolResult{json.render(), {}, std::nullopt};
}

// Asks which candidate was meant, with a handle for each so that the answer points to one record.
// For the field "projectId" the question begins "Which project:", and a chip sends, say, "Use
// project2 for the project". Without details the word is "one", and without named candidates the
// given message is used.
ToolResult MCPResultCompactor::clarification(const std::optional<JSONValue>& details,
                                             const QString& message) const {
    const QString field = details ? textAt(*details, u"field"_s).value_or(u"one"_s) : u"one"_s;
    QString fieldWord = field;
    if (field.endsWith("Id"_L1))
        fieldWord.chop(2);
    else if (field.endsWith("Name"_L1))
        fieldWord.chop(4);
    const QString kind = MCPHandleTable::kindFromKey(fieldWord);

    QList<JSONValue> candidates;
    if (details) {
        if (const auto list = details->value(u"candidates"_s).value_or(JSONValue()).arrayValue())
            candidates = *list;
    }
    // All names are gathered before any chip is made, since a chip has to know whether a later
    // candidate shares its name.
    QStringList names;
    for (const JSONValue& candidate : candidates) {
        if (const auto name = textAt(candidate, u"name"_s))
            names.append(*name);
    }

    QStringList options;
    QList<SuggestionChip> chips;
    for (const JSONValue& candidate : candidates) {
        const auto name = textAt(candidate, u"name"_s);
        if (!name)
            continue;
        std::optional<QString> detail = textAt(candidate, u"detail"_s);
        if (!detail)
            detail = textAt(candidate, u"email"_s);
        const QString display = detail ? *name + u" ("_s + *detail + u')' : *name;
        const auto id = textAt(candidate, u"id"_s);
        // Labels, and candidates without an id, are offered by name alone: they get no handle and
        // no chip.
        if (!id || field == "labels"_L1) {
            options.append(display);
            continue;
        }
        // Mints or finds the handle and records the candidate's name as its label, so the reply
        // can be resolved.
        const QString handle = m_handles->handle(*id, kind, *name);
        options.append(display + u" \u2014 "_s + handle);
        // Two candidates of one name are told apart by their detail.
        QString chipLabel = *name;
        if (names.count(*name) >= 2 && detail)
            chipLabel = *name + u" \u00B7 "_s + *detail;
        // A chip's label is a single line, and a name may contain a line break.
        chipLabel.replace(u'\n', u' ');
        SuggestionChip chip;
        chip.label = truncateWithEllipsis(chipLabel.trimmed(), 60);
        chip.send = u"Use "_s + handle + u" for the "_s + fieldWord;
        chips.append(chip);
    }
    if (options.isEmpty())
        return ToolResult::clarification(message);
    // The question lists all named candidates, while the chips stop at the first four.
    return ToolResult::clarification(u"Which "_s + fieldWord + u": "_s + options.join(u", or "_s) +
                                         u"? Nothing was changed."_s,
                                     chips.mid(0, 4));
}

namespace {

// A trailing "Ids" read as a plural, a trailing "Id" (after at least one character) dropped.
QString withoutIdSuffix(const QString& key) {
    if (key.endsWith("Ids"_L1))
        return key.left(key.size() - 3) + u's';
    if (characterCount(key) >= 3 && key.endsWith("Id"_L1))
        return key.left(key.size() - 2);
    return key;
}

// The text a card shows for an argument: the caller's label when there is one, else the value as
// prose. cardLines() and oversizedField() both use it, so the length that is checked belongs to
// the text that is shown.
std::optional<QString> cardText(const QString& key, const JSONValue& value,
                                const QMap<QString, QString>& labels) {
    const auto label = labels.constFind(key);
    if (label != labels.constEnd())
        return *label;
    return MCPResultCompactor::proseText(value);
}

} // namespace

// Splits a camel-case key into words: "dueDate" gives "Due date", "assigneeId" gives "Assignee"
// and "descriptionMd" gives "Description". A key made of nothing but "md" gives an empty label.
QString MCPResultCompactor::fieldLabel(const QString& key) {
    if (key == "id"_L1)
        return u"Record"_s;
    QStringList words;
    QString word;
    // Walks whole code points, so a letter outside the basic plane is not split into its two
    // surrogates.
    for (const uint point : withoutIdSuffix(key).toUcs4()) {
        const char32_t c = char32_t(point);
        const QString character = QString::fromUcs4(&c, 1);
        if (QChar::isUpper(c) && !word.isEmpty()) {
            words.append(word);
            word = character.toLower();
        } else {
            word += character;
        }
    }
    if (!word.isEmpty())
        words.append(word);
    words.removeAll(u"md"_s);
    QString label = words.join(u' ');
    if (label.isEmpty())
        return label;
    // The first character, which may be a surrogate pair.
    const qsizetype firstLength = label.front().isHighSurrogate() && label.size() > 1 ? 2 : 1;
    return label.left(firstLength).toUpper() + label.mid(firstLength);
}

// Writes a value as plain words, with none for null, so nulls vanish from lists and objects. For
// example, {"b":true,"a":[1,null,2]} reads "A: 1, 2; B: Yes". An empty list gives an empty text,
// not none, so callers that skip blanks must check for both.
std::optional<QString> MCPResultCompactor::proseText(const JSONValue& value) {
    switch (value.kind()) {
    case JSONValue::Kind::null:
        return std::nullopt;
    case JSONValue::Kind::string:
        return value.stringValue();
    case JSONValue::Kind::boolean:
        return *value.boolValue() ? u"Yes"_s : u"No"_s;
    case JSONValue::Kind::number: {
        const double number = *value.numberValue();
        if (!std::isfinite(number))
            return u"\u2014"_s;
        QString text;
        appendNumber(number, text);
        return text;
    }
    case JSONValue::Kind::array: {
        QStringList texts;
        const QList<JSONValue> items = *value.arrayValue();
        for (const JSONValue& item : items) {
            if (auto text = proseText(item))
                texts.append(*text);
        }
        return texts.join(u", "_s);
    }
    case JSONValue::Kind::object: {
        const auto members = *value.objectValue();
        QStringList keys = members.keys();
        // Sorted keys make the same object read the same each time it is shown.
        std::sort(keys.begin(), keys.end(),
                  [](const QString& a, const QString& b) { return unicodeScalarLess(a, b); });
        QStringList parts;
        for (const QString& key : keys) {
            if (auto text = proseText(members.value(key)))
                parts.append(fieldLabel(key) + u": "_s + *text);
        }
        return parts.join(u"; "_s);
    }
    }
    return std::nullopt;
}

// States how much was cut, so the person confirming knows the card does not show the whole text. A
// value exactly at the limit stays whole.
QString MCPResultCompactor::clipCardValue(const QString& text) {
    const qsizetype length = characterCount(text);
    if (length <= cardValueLimit)
        return text;
    return leadingCharacters(text, cardValueLimit) + u"\u2026("_s + QString::number(length - cardValueLimit) +
           u" more characters)"_s;
}

// Words what applying the write does for the buyer. A known delivery decides by itself;
// noConversation falls through to the tool's name, where a message is described as a draft and a
// close as final.
QString MCPResultCompactor::deliveryNote(const QString& tool, Delivery delivery) {
    static const QString closing =
        u"Closes this conversation now and tells the buyer. There is no review step, and "
        u"the buyer can't reply after it."_s;
    static const QString sent =
        u"Sent to the buyer as soon as you apply: this form doesn't ask for review."_s;
    static const QString draft =
        u"Saved as a draft: this form asks for review, so the buyer sees it only after you "
        u"approve it (menu bar, or Orvane on the web)."_s;
    switch (delivery) {
    case Delivery::closesConversation:
        return closing;
    case Delivery::goesToBuyer:
        return sent;
    case Delivery::savedAsDraft:
        return draft;
    case Delivery::noConversation:
        break;
    }
    if (tool == "close_inquiry_conversation"_L1)
        return closing;
    if (tool == "send_inquiry_message"_L1)
        return draft;
    return u"This reaches someone outside your workspace."_s;
}

// Orders card fields by the schema's key rank, compared without the id suffix so "projectId" ranks
// like "project". Ties are settled on the full keys, so two different keys never compare as equal.
bool MCPResultCompactor::cardKeyPrecedes(const QString& a, const QString& b) {
    static const QSet<QString> none;
    const int rankA = MCPSchemaSlimmer::keyRank(withoutIdSuffix(a), none, none);
    const int rankB = MCPSchemaSlimmer::keyRank(withoutIdSuffix(b), none, none);
    if (rankA != rankB)
        return rankA < rankB;
    return unicodeScalarLess(a, b);
}

// Builds the card for a proposed write: the buyer warning first, then the fields, the warning
// about changed work, and last whose name it is saved under.
QList<ConfirmLine>
MCPResultCompactor::cardLines(const MCPToolInfo& info, const QMap<QString, JSONValue>& arguments,
                              const QStringList& cleared, const QMap<QString, QString>& labels,
                              const QString& clientName, const std::optional<QString>& ownerEmail,
                              Delivery delivery) {
    // Runtime keys are not shown as fields; oversizedField() skips the same set.
    const QSet<QString>& hidden = MCPSchemaSlimmer::runtimeKeySet();
    QStringList shown;
    for (auto it = arguments.constBegin(); it != arguments.constEnd(); ++it) {
        if (!hidden.contains(it.key()))
            shown.append(it.key());
    }
    std::stable_sort(shown.begin(), shown.end(), cardKeyPrecedes);

    QList<ConfirmLine> lines;
    for (const QString& key : shown) {
        // A cleared field gets its own line, because its value may be empty and would otherwise be
        // dropped by the check below. Keys in `cleared` that are missing from the arguments add no
        // line.
        if (cleared.contains(key)) {
            lines.append(ConfirmLine{u"Clear"_s, fieldLabel(key), std::nullopt});
            continue;
        }
        const auto text = cardText(key, arguments.value(key), labels);
        if (text && !text->isEmpty())
            lines.append(ConfirmLine{fieldLabel(key), clipCardValue(*text), std::nullopt});
    }

    // A write that reaches a buyer says so whatever the tool's annotations claim: a conversation
    // write, or any inbox tool, warns even when its open-world hint is missing or false.
    const auto& annotations = info.annotations;
    const auto profile = MCPToolProfiles::profile(info.name);
    const bool reachesBuyer = (annotations && annotations->openWorldHint == true) ||
                              delivery != Delivery::noConversation ||
                              (profile && profile->group == ToolGroup::inbox);
    // Put in front after the fields are sorted, so the warning stays the first line whatever the
    // field order.
    if (reachesBuyer)
        lines.prepend(ConfirmLine{u"Goes to the buyer"_s, deliveryNote(info.name, delivery), std::nullopt});
    if (annotations && annotations->destructiveHint == true)
        lines.append(
            ConfirmLine{u"Changes existing work"_s, annotations->title.value_or(info.name), std::nullopt});

    const QString author = ownerEmail && !ownerEmail->isEmpty() ? *ownerEmail + u" via "_s + clientName
                                                                : u"you, via "_s + clientName;
    lines.append(ConfirmLine{u"Saved as"_s, author, std::nullopt});
    return lines;
}

// Finds a field whose text clipCardValue() would shorten, so a caller can act before the person
// confirms a value they cannot read in full. Hidden keys are skipped, and so are cleared ones,
// whose value the card does not show.
std::optional<MCPResultCompactor::OversizedField>
MCPResultCompactor::oversizedField(const QMap<QString, JSONValue>& arguments, const QStringList& cleared,
                                   const QMap<QString, QString>& labels) {
    const QSet<QString>& hidden = MCPSchemaSlimmer::runtimeKeySet();
    QStringList keys = arguments.keys();
    // The fixed order decides which field is reported when several are too long: the first by key,
    // not the first on the card.
    std::sort(keys.begin(), keys.end(),
              [](const QString& a, const QString& b) { return unicodeScalarLess(a, b); });
    for (const QString& key : keys) {
        if (hidden.contains(key) || cleared.contains(key))
            continue;
        const auto text = cardText(key, arguments.value(key), labels);
        if (!text)
            continue;
        const qsizetype length = characterCount(*text);
        if (length > cardValueLimit)
            return OversizedField{key, length};
    }
    return std::nullopt;
}

} // namespace orvane
