/*
 * Builds, shortens and reads the JSON text that tools exchange with the model. Answers are
 * assembled as ordered pairs of key and encoded text, while values already parsed go through one
 * recursive encoder. When an answer is too long, it is pruned in ever harsher stages until the
 * token estimate fits. The remaining functions read answers and arguments back into short lines
 * and subjects for display. Lengths for display are counted in grapheme clusters, budgets in
 * estimated tokens.
 */
#include "ai/dispatch/ToolJSON.h"

#include "ai/tools/BridgedTool.h"
#include "ai/tools/JSONText.h"
#include "api/core/OrvaneCoding.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextBoundaryFinder>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

const QString ellipsis = QString(QChar(0x2026));

// Positions where characters end, in order, the last one being the text's length.
QList<qsizetype> characterEnds(const QString& text) {
    // Counts what a reader sees as one character, so a cut never splits a surrogate pair or a
    // combining accent. "e" with a combining accent followed by "x" gives 2 and 3. Empty text
    // gives an empty list, because the finder answers -1 at once.
    QList<qsizetype> ends;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype at = finder.toNextBoundary();
    while (at > 0) {
        ends.append(at);
        at = finder.toNextBoundary();
    }
    return ends;
}

QString numberText(double number) {
    // Whole numbers are written out in full, so 1e15 doesn't become "1e+15". The upper bound is
    // exclusive because 2^63 itself doesn't fit a qint64, and casting it would be undefined.
    // Fractions, and infinities or NaN, take the other branch.
    if (std::trunc(number) == number && number >= -9.2233720368547758e18 && number < 9.2233720368547758e18)
        return QString::number(static_cast<qint64>(number));
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

// Written from Qt's value itself: a JSONValue's members would each be copied into a map first.
// Qt keeps an object's keys sorted by code unit, the order the encoding promises.
bool encodeInto(const QJsonValue& value, JSONTextBuffer& out) {
    switch (value.type()) {
    case QJsonValue::Bool:
        out.append(value.toBool() ? "true"_L1 : "false"_L1);
        return true;
    case QJsonValue::Double: {
        const double number = value.toDouble();
        // JSON has no text for NaN or infinity. The false passes up through every enclosing array
        // and object, leaving the buffer half written, so a caller must discard it.
        if (!std::isfinite(number))
            return false;
        out.append(QStringView(numberText(number)));
        return true;
    }
    case QJsonValue::String:
        appendJSONString(out, value.toString());
        return true;
    case QJsonValue::Array: {
        out.append(QChar(u'['));
        bool first = true;
        const QJsonArray elements = value.toArray();
        for (const QJsonValue& element : elements) {
            if (!first)
                out.append(QChar(u','));
            first = false;
            if (!encodeInto(element, out))
                return false;
        }
        out.append(QChar(u']'));
        return true;
    }
    case QJsonValue::Object: {
        out.append(QChar(u'{'));
        const QJsonObject members = value.toObject();
        bool first = true;
        for (auto it = members.constBegin(); it != members.constEnd(); ++it) {
            if (!first)
                out.append(QChar(u','));
            first = false;
            appendJSONString(out, it.key());
            out.append(QChar(u':'));
            if (!encodeInto(it.value(), out))
                return false;
        }
        out.append(QChar(u'}'));
        return true;
    }
    default:
        // Null and undefined are both written as null.
        out.append("null"_L1);
        return true;
    }
}

QString capitalised(const QString& key) {
    if (key.isEmpty())
        return key;
    // The rest of the key is lowered too: "nextActions" becomes "Nextactions".
    return key.left(1).toUpper() + key.mid(1).toLower();
}

const QStringList& essentialKeys() {
    // The members kept once pruning the whole answer has not been enough. The shorter list below
    // names those that pruning copies unchanged, since a shortened id would no longer name its
    // record.
    static const QStringList keys{u"id"_s,        u"identifier"_s, u"handle"_s,  u"record"_s,    u"status"_s,
                                  u"receiptId"_s, u"question"_s,   u"summary"_s, u"error"_s,     u"hint"_s,
                                  u"warnings"_s,  u"assumed"_s,    u"choices"_s, u"candidates"_s};
    return keys;
}
const QStringList& untouchedKeys() {
    static const QStringList keys{u"id"_s,     u"identifier"_s, u"handle"_s,
                                  u"record"_s, u"status"_s,     u"receiptId"_s};
    return keys;
}

// Finds the list an answer is about. The map is sorted, so with several candidates the first key
// in sort order wins, not the first in the text. A list made wholly of objects is preferred, even
// beside an id.
std::optional<QList<JSONValue>> recordList(const QMap<QString, JSONValue>& object) {
    for (auto it = object.cbegin(); it != object.cend(); ++it) {
        const auto elements = it.value().arrayValue();
        if (!elements || elements->isEmpty())
            continue;
        if (std::all_of(elements->cbegin(), elements->cend(),
                        [](const JSONValue& e) { return e.kind() == JSONValue::Kind::object; }))
            return elements;
    }
    // An id or title marks a single record, whose plain lists are only its details:
    // {"id":"A-1","labels":["x"]} has no record list. Without either key, the first list that
    // isn't empty will do.
    if (object.contains(u"id"_s) || object.contains(u"title"_s))
        return std::nullopt;
    for (auto it = object.cbegin(); it != object.cend(); ++it) {
        const auto elements = it.value().arrayValue();
        if (elements && !elements->isEmpty())
            return elements;
    }
    return std::nullopt;
}

// One display line for a list element. {"id":"A-1","title":"Fix","status":"open"} gives the label
// "A-1" and the value "Fix · open". An element that is no object has an empty label and its scalar
// text as the value.
ConfirmLine recordLine(const JSONValue& element) {
    const auto object = element.objectValue();
    if (!object)
        return ConfirmLine{QString(),
                           truncateWithEllipsis(ToolJSON::scalarText(element).value_or(QString()), 120),
                           std::nullopt};
    QString label;
    for (const char* key : {"id", "key", "name", "number"}) {
        const auto text = object->value(QString::fromLatin1(key)).stringValue();
        if (text) {
            label = *text;
            break;
        }
    }
    QStringList parts;
    for (const char* key : {"title", "name", "type", "status", "stage", "assignee", "owner", "due", "value",
                            "priority", "detail", "lead", "health"}) {
        const auto text = object->value(QString::fromLatin1(key)).stringValue();
        // A name already used as the label is not repeated in the value.
        if (text && !text->isEmpty() && *text != label)
            parts.append(*text);
    }
    return ConfirmLine{label, truncateWithEllipsis(parts.join(u" \u00B7 "_s), 120), std::nullopt};
}

} // namespace

qsizetype characterCount(const QString& text) {
    return characterEnds(text).size();
}

QString leadingCharacters(const QString& text, qsizetype count) {
    if (count <= 0)
        return QString();
    const auto ends = characterEnds(text);
    if (count >= ends.size())
        return text;
    return text.left(ends[count - 1]);
}

QString truncateWithEllipsis(const QString& text, qsizetype limit) {
    const auto ends = characterEnds(text);
    if (ends.size() <= limit)
        return text;
    // The ellipsis counts towards the limit: "abcdefgh" at 5 keeps four characters, "abcd…". A
    // limit of 1 or less leaves the ellipsis alone, so text cut at 0 still shows one character.
    return (limit > 1 ? text.left(ends[limit - 2]) : QString()) + ellipsis;
}

// Finds the longest prefix within the token estimate by binary search, which relies on the
// estimate not falling as the prefix grows. No ellipsis is added.
QString truncateToTokens(const QString& text, int tokens) {
    if (tokens <= 0)
        return QString();
    if (estimatedTokens(text) <= tokens)
        return text;
    const auto ends = characterEnds(text);
    // Zero needs its own case, as there is no end before the first character.
    auto prefix = [&](qsizetype count) { return count == 0 ? QString() : text.left(ends[count - 1]); };
    qsizetype low = 0;
    // Text that must be cut keeps at most three characters per token, so 80 tokens give no more
    // than 240 characters, whatever the estimate would allow.
    qsizetype high = std::min<qsizetype>(qsizetype(3) * tokens, ends.size());
    while (low < high) {
        // Rounded up so that the search ends: with low 4 and high 5, rounding down would pick 4
        // again and again.
        const qsizetype middle = (low + high + 1) / 2;
        if (estimatedTokens(prefix(middle)) <= tokens)
            low = middle;
        else
            high = middle - 1;
    }
    return prefix(low);
}

// The text must already be valid JSON, because render() inserts it as it stands. Setting a key
// again replaces its text but keeps its first position, so no key appears twice.
void ToolJSON::setText(const QString& key, const QString& text) {
    for (auto& pair : m_pairs) {
        if (pair.first == key) {
            pair.second = text;
            return;
        }
    }
    m_pairs.append({key, text});
}

void ToolJSON::setValue(const QString& key, const JSONValue& value) {
    setText(key, jsonText(value));
}

void ToolJSON::setString(const QString& key, const QString& value, std::optional<qsizetype> maxLength) {
    // Shortened before it is encoded, so a cut can't fall inside an escape sequence and escapes
    // don't count towards the length.
    setText(key, toolJSONString(maxLength ? truncateWithEllipsis(value, *maxLength) : value));
}

void ToolJSON::setOptionalString(const QString& key, const std::optional<QString>& value,
                                 std::optional<qsizetype> maxLength) {
    // An absent or empty value leaves the key alone; a value set earlier under it stays.
    if (value && !value->isEmpty())
        setString(key, *value, maxLength);
}

void ToolJSON::setStringList(const QString& key, const QStringList& values) {
    QStringList texts;
    for (const QString& value : values)
        texts.append(toolJSONString(value));
    setText(key, QLatin1Char('[') + texts.join(QLatin1Char(',')) + QLatin1Char(']'));
}

void ToolJSON::setObjectList(const QString& key, const QList<ToolJSON>& objects) {
    QStringList texts;
    for (const ToolJSON& object : objects)
        texts.append(object.render());
    setText(key, QLatin1Char('[') + texts.join(QLatin1Char(',')) + QLatin1Char(']'));
}

QString ToolJSON::render() const {
    QString out(QLatin1Char('{'));
    bool first = true;
    // Members keep the order in which their keys were first set, unlike encoded values, whose keys
    // are sorted.
    for (const auto& [key, text] : m_pairs) {
        if (!first)
            out += QLatin1Char(',');
        first = false;
        out += toolJSONString(key) + QLatin1Char(':') + text;
    }
    return out + QLatin1Char('}');
}

bool ToolJSON::appendEncoded(const QJsonValue& value, JSONTextBuffer& out) {
    return encodeInto(value, out);
}

std::optional<QString> ToolJSON::encode(const JSONValue& value) {
    JSONTextBuffer out;
    // The partly written buffer is dropped here, so callers get a complete text or none.
    if (!encodeInto(value.toQJsonValue(), out))
        return std::nullopt;
    return out.take();
}

QString ToolJSON::jsonText(const JSONValue& value) {
    // The fallback stands in for one member's value, so the object around it stays valid.
    // renderValue() falls back to an empty object instead, as its text is a whole answer.
    return encode(value).value_or(u"null"_s);
}

QString ToolJSON::renderValue(const JSONValue& value) {
    return encode(value).value_or(u"{}"_s);
}

QString ToolJSON::listing(const QString& key, const QList<ToolJSON>& objects, qsizetype total) {
    ToolJSON json;
    json.setObjectList(key, objects);
    // The mark is present only when something was left out: 5 objects of 12 give "more":true, and
    // 12 of 12 give no such key.
    if (objects.size() < total)
        json.setValue(u"more"_s, true);
    return json.render();
}

QString ToolJSON::statusOnly(const QString& status) {
    ToolJSON json;
    json.setString(u"status"_s, status);
    return json.render();
}

QString ToolJSON::status(const QString& status, const QList<std::pair<QString, JSONValue>>& fields) {
    ToolJSON json;
    json.setString(u"status"_s, status);
    // Fields are set after the status, so a field with the key "status" would replace it.
    for (const auto& [key, value] : fields)
        json.setValue(key, value);
    return json.render();
}

// Shortens a value recursively: lists to maxItems elements, strings to maxTokens. Numbers,
// booleans and null come back as they are. The limits apply at each level separately, so they
// bound the parts and not the total; the caller has to measure the result.
JSONValue ToolJSON::prune(const JSONValue& value, qsizetype maxItems, int maxTokens) {
    switch (value.kind()) {
    case JSONValue::Kind::string:
        return JSONValue(truncateToTokens(*value.stringValue(), maxTokens));
    case JSONValue::Kind::array: {
        QList<JSONValue> kept;
        const auto elements = *value.arrayValue();
        for (qsizetype i = 0; i < elements.size() && i < maxItems; ++i)
            kept.append(prune(elements[i], maxItems, maxTokens));
        return JSONValue(kept);
    }
    case JSONValue::Kind::object: {
        static const QStringList listKeys{u"warnings"_s, u"assumed"_s, u"candidates"_s, u"choices"_s};
        const auto members = *value.objectValue();
        QList<std::pair<QString, JSONValue>> pairs;
        bool dropped = false;
        for (auto it = members.cbegin(); it != members.cend(); ++it) {
            const auto elements = it.value().arrayValue();
            // The mark goes on the object that holds the long list, so the model can tell which
            // level was cut.
            if (elements && elements->size() > maxItems)
                dropped = true;
            if (untouchedKeys().contains(it.key()))
                pairs.append({it.key(), it.value()});
            else if (listKeys.contains(it.key()))
                pairs.append({it.key(), prune(it.value(), std::max<qsizetype>(maxItems, 1), maxTokens)});
            else
                pairs.append({it.key(), prune(it.value(), maxItems, maxTokens)});
        }
        if (dropped)
            pairs.append({u"more"_s, JSONValue(true)});
        return JSONValue::makeObject(pairs);
    }
    default:
        return value;
    }
}

// Tries the mildest shortening first and returns the first result that fits. The fallbacks are
// returned without being measured again, so a caller with a hard limit must check the estimate
// itself, as budgetedInvoke does.
QString ToolJSON::fitToBudget(const QString& text, int budget) {
    if (estimatedTokens(text) <= budget)
        return text;
    const auto value = parse(text);
    if (!value) {
        // Text that isn't JSON is wrapped as a string. 32 tokens are held back for the wrapper, so
        // a budget of 132 leaves 100 for the text; the lower bound keeps the allowance positive
        // for small budgets.
        return renderValue(JSONValue::makeObject(
            {{u"result"_s, truncateToTokens(text, std::max(budget - 32, 1))}, {u"truncated"_s, true}}));
    }
    // Lists shrink before strings do: an answer with 12 records is tried with 5, 3 and 1 of them,
    // and only the last stage empties the list and halves the strings. Each stage prunes the
    // original value, not the previous result.
    const std::pair<qsizetype, int> stages[] = {{5, 80}, {3, 80}, {1, 80}, {0, 40}};
    for (const auto& [items, tokens] : stages) {
        const QString rendered = renderValue(prune(*value, items, tokens));
        if (estimatedTokens(rendered) <= budget)
            return rendered;
    }
    const auto members = value->objectValue();
    // An array or a scalar has no keys to choose from, so a fixed notice takes its place.
    if (!members) {
        return renderValue(JSONValue::makeObject(
            {{u"result"_s, u"Result omitted to fit. Ask for a specific record."_s}, {u"truncated"_s, true}}));
    }
    QList<std::pair<QString, JSONValue>> essential;
    for (auto it = members->cbegin(); it != members->cend(); ++it) {
        if (essentialKeys().contains(it.key()))
            essential.append({it.key(), it.value()});
    }
    // The mark is kept out of the essential list itself, which is filtered again below and gets
    // its own mark there.
    auto withTruncated = essential;
    withTruncated.append({u"truncated"_s, JSONValue(true)});
    const JSONValue essentialObject = JSONValue::makeObject(withTruncated);
    for (int tokens : {40, 16, 4}) {
        const QString rendered = renderValue(prune(essentialObject, 1, tokens));
        if (estimatedTokens(rendered) <= budget)
            return rendered;
    }
    // The last resort gives up the question, summary, error, hint, warnings and assumptions. What
    // remains is taken from the unpruned members, so choices and candidates are whole again here.
    static const QStringList lastKeys{u"id"_s,     u"identifier"_s, u"handle"_s,  u"record"_s,
                                      u"status"_s, u"receiptId"_s,  u"choices"_s, u"candidates"_s};
    QList<std::pair<QString, JSONValue>> last;
    for (const auto& pair : essential) {
        if (lastKeys.contains(pair.first))
            last.append(pair);
    }
    last.append({u"truncated"_s, JSONValue(true)});
    return renderValue(JSONValue::makeObject(last));
}

std::optional<JSONValue> ToolJSON::parse(const QString& text) {
    try {
        return OrvaneCoding::decode<JSONValue>(text.toUtf8());
    } catch (const std::exception&) {
        // Malformed text is an expected input, for example a plain text answer, and becomes an
        // empty result instead of an exception.
        return std::nullopt;
    }
}

QMap<QString, JSONValue> ToolJSON::parseObject(const QString& text) {
    const auto value = parse(text);
    if (!value)
        return {};
    // Unreadable text and JSON that is no object both give an empty map, so callers simply find no
    // keys.
    return value->objectValue().value_or(QMap<QString, JSONValue>());
}

std::optional<QString> ToolJSON::clarificationQuestion(const QString& text) {
    const auto object = parseObject(text);
    if (object.value(u"status"_s).stringValue() != u"needs_clarification"_s)
        return std::nullopt;
    // Also empty when the status asks for clarification but no question text came with it.
    return object.value(u"question"_s).stringValue();
}

// Flattens a value for display: [1,[true,"x"]] becomes "1, yes, x". Objects and null have no text
// and are skipped inside a list, so an empty list gives an empty string, not none.
std::optional<QString> ToolJSON::scalarText(const JSONValue& value) {
    switch (value.kind()) {
    case JSONValue::Kind::string:
        return value.stringValue();
    case JSONValue::Kind::number:
        return numberText(*value.numberValue());
    case JSONValue::Kind::boolean:
        return *value.boolValue() ? u"yes"_s : u"no"_s;
    case JSONValue::Kind::array: {
        QStringList texts;
        const QList<JSONValue> elements = *value.arrayValue();
        for (const JSONValue& element : elements) {
            if (auto text = scalarText(element))
                texts.append(*text);
        }
        return texts.join(u", "_s);
    }
    default:
        return std::nullopt;
    }
}

QList<ConfirmLine> ToolJSON::capLines(const QList<ConfirmLine>& lines) {
    QList<ConfirmLine> kept;
    qsizetype total = 0;
    for (const ConfirmLine& line : lines) {
        if (kept.size() == 6)
            break;
        // The 3 allows for the space around each line. Lines with a 7 character label and a 120
        // character value count 130 each, so four fit in 600 and the fifth would reach 650.
        // Stopping there, rather than skipping, keeps the result an unbroken start of the list.
        total += characterCount(line.label) + characterCount(line.value) + 3;
        if (total > 600)
            break;
        kept.append(line);
    }
    return kept;
}

ToolJSON::Summary ToolJSON::summaryLines(const QString& text) {
    const auto object = parseObject(text);
    // A clarification is a question and not a result, so it has no summary.
    if (object.value(u"status"_s).stringValue() == u"needs_clarification"_s)
        return {};
    if (const auto list = recordList(object)) {
        QList<ConfirmLine> lines;
        for (qsizetype i = 0; i < list->size() && i < 6; ++i)
            lines.append(recordLine(list->at(i)));
        // The closing line takes the sixth place when all are used: 8 records give five lines and
        // the marker, with a count of 8. The count covers the records in this text, even when
        // "more" says that others exist.
        if (object.value(u"more"_s).boolValue() == true || list->size() > 6) {
            if (lines.size() == 6)
                lines.removeLast();
            lines.append(ConfirmLine{QString(), ellipsis + u"and more"_s, std::nullopt});
        }
        return Summary{capLines(lines), static_cast<int>(list->size())};
    }
    QList<ConfirmLine> lines;
    // For a single record the lines follow this order, not the order of the JSON, and the summary
    // carries no count.
    for (const char* key : {"title", "status", "priority", "assignee", "due", "summary", "health", "stage",
                            "value", "owner", "lead", "labels", "nextActions"}) {
        const QString name = QString::fromLatin1(key);
        if (!object.contains(name))
            continue;
        const auto text = scalarText(object.value(name));
        if (text && !text->isEmpty())
            lines.append(ConfirmLine{capitalised(name), *text, std::nullopt});
    }
    return Summary{capLines(lines), std::nullopt};
}

std::optional<QString> ToolJSON::resultSubject(const QString& text) {
    const auto object = parseObject(text);
    // The keys run from the most specific to the most general, and the first text that isn't empty
    // wins.
    for (const char* key : {"id", "cycle", "project", "initiative", "deal", "contact", "company", "name"}) {
        const auto value = object.value(QString::fromLatin1(key)).stringValue();
        if (value && !value->isEmpty())
            return truncateWithEllipsis(*value, 60);
    }
    return std::nullopt;
}

// Names what a call is about from its arguments, before there is a result. Blank values are passed
// over.
std::optional<QString> ToolJSON::stepSubject(const QString& toolName, const QString& argumentsJSON) {
    if (toolName == u"list_my_work"_s)
        return u"your work"_s;
    const auto object = parseObject(argumentsJSON);
    for (const char* key : {"query", "issue", "project", "initiative", "cycle", "deal", "contact", "company",
                            "invoice", "item", "name", "title", "request"}) {
        const auto value = object.value(QString::fromLatin1(key)).stringValue();
        if (value && !value->trimmed().isEmpty())
            return truncateWithEllipsis(value->trimmed(), 60);
    }
    // Only a search without any of the named subjects is described by its filters.
    if (toolName == u"search_work"_s)
        return searchLabel(object);
    return std::nullopt;
}

// Words the filters as a phrase: priority "high", assignee "me" and dueWithin "this_week" give "my
// high issues due this week".
std::optional<QString> ToolJSON::searchLabel(const QMap<QString, JSONValue>& arguments) {
    QStringList words;
    if (const auto priority = arguments.value(u"priority"_s).stringValue())
        words.append(QString(*priority).replace(QLatin1Char('_'), QLatin1Char(' ')));
    if (const auto status = arguments.value(u"status"_s).stringValue())
        words.append(*status);
    const auto assignee = arguments.value(u"assignee"_s).stringValue();
    const auto dueWithin = arguments.value(u"dueWithin"_s).stringValue();
    // Tests for the keys and not their texts, so an assignee that isn't a string still gives the
    // plain label "issues".
    if (words.isEmpty() && !arguments.contains(u"assignee"_s) && !arguments.contains(u"dueWithin"_s))
        return std::nullopt;
    QString label = words.isEmpty() ? u"issues"_s : words.join(QLatin1Char(' ')) + u" issues"_s;
    if (assignee)
        label = *assignee == u"me"_s ? u"my "_s + label : *assignee + u"\u2019s "_s + label;
    if (dueWithin)
        label += u" due "_s + QString(*dueWithin).replace(QLatin1Char('_'), QLatin1Char(' '));
    return label;
}

} // namespace orvane
