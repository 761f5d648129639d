#include "agent/chat/MCPHandleTable.h"

#include "agent/chat/UnicodeOrder.h"
#include "ai/dispatch/ToolJSON.h"
#include "api/core/TextTrim.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <QJsonArray>
#include <QRegularExpression>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// Every string of a value, and every object before its members, depth first.
template <class OnString, class OnObject>
void walkJson(const QJsonValue& value, const OnString& onString, const OnObject& onObject) {
    switch (value.type()) {
    case QJsonValue::String:
        onString(value.toString());
        break;
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        for (const QJsonValue& element : array)
            walkJson(element, onString, onObject);
        break;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        onObject(object);
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            walkJson(it.value(), onString, onObject);
        break;
    }
    default:
        break;
    }
}

// Identifiers and handles are kept lower-cased; a lookup of one not seen gives nothing.
template <class Map>
std::optional<typename Map::mapped_type> lowerKeyLookup(const Map& map, const QString& key) {
    const auto found = map.constFind(key.toLower());
    if (found == map.constEnd())
        return std::nullopt;
    return *found;
}

constexpr qsizetype kUUIDLength = 36;
constexpr qsizetype kLabelLimit = 80;

// For each of the first 128 code points: a hexadecimal digit's value, with kUpperLetter added
// for an upper-case letter; kNotHex for anything else. Entry 128 stands for every code point
// beyond, so a lookup needs no branch.
constexpr unsigned char kUpperLetter = 0x10;
constexpr unsigned char kNotHex = 0x80;
constexpr std::array<unsigned char, 129> kHexValues = [] {
    std::array<unsigned char, 129> values{};
    values.fill(kNotHex);
    for (unsigned char c = '0'; c <= '9'; ++c)
        values[c] = static_cast<unsigned char>(c - '0');
    for (unsigned char c = 'a'; c <= 'f'; ++c)
        values[c] = static_cast<unsigned char>(c - 'a' + 10);
    for (unsigned char c = 'A'; c <= 'F'; ++c)
        values[c] = static_cast<unsigned char>((c - 'A' + 10) | kUpperLetter);
    return values;
}();

// The 128 bits a UUID's digits spell. Case does not change them, so two UUIDs are the same
// identifier exactly when their values are equal.
struct UUIDValue {
    quint64 high = 0;
    quint64 low = 0;
    friend bool operator==(const UUIDValue&, const UUIDValue&) = default;
};

// Whether the 36 characters from `start` have the UUID layout: hexadecimal digits in groups of
// 8, 4, 4, 4 and 12 joined by hyphens. The classes are ASCII, so this is the pattern itself.
// When it has, `upperCase` tells whether a letter of it is upper-case and `value` is set.
bool uuidAt(QStringView text, qsizetype start, bool* upperCase = nullptr, UUIDValue* value = nullptr) {
    if (start < 0 || text.size() - start < kUUIDLength)
        return false;
    const QChar* c = text.data() + start;
    // The hyphens first: most stretches fail on them.
    if (c[8] != u'-' || c[13] != u'-' || c[18] != u'-' || c[23] != u'-')
        return false;
    static constexpr std::array<unsigned char, 32> digitPlaces{0,  1,  2,  3,  4,  5,  6,  7,  9,  10, 11,
                                                               12, 14, 15, 16, 17, 19, 20, 21, 22, 24, 25,
                                                               26, 27, 28, 29, 30, 31, 32, 33, 34, 35};
    unsigned any = 0;
    quint64 halves[2] = {0, 0};
    for (int half = 0; half < 2; ++half) {
        quint64 bits = 0;
        for (int i = 0; i < 16; ++i) {
            const char16_t u = c[digitPlaces[half * 16 + i]].unicode();
            const unsigned digit = kHexValues[std::min<char16_t>(u, 128)];
            any |= digit;
            bits = (bits << 4) | (digit & 0xF);
        }
        halves[half] = bits;
    }
    if (any & kNotHex)
        return false;
    if (upperCase)
        *upperCase = (any & kUpperLetter) != 0;
    if (value)
        *value = {halves[0], halves[1]};
    return true;
}

// Whether some UUID could start in the text: four hyphens five characters apart, with room for
// the groups around them. Texts without one are spared the pattern.
bool mayHoldUUID(const QString& text) {
    const qsizetype size = text.size();
    for (qsizetype i = 8; i + 28 <= size; ++i) {
        if (text.at(i) == u'-' && text.at(i + 5) == u'-' && text.at(i + 10) == u'-' &&
            text.at(i + 15) == u'-')
            return true;
    }
    return false;
}

// Where the first UUID at or after `from` starts, or -1: the free pattern's leftmost match,
// found by hand (its classes are ASCII), so a large text is not run through the pattern.
qsizetype nextUUID(QStringView text, qsizetype from, bool* upperCase = nullptr, UUIDValue* value = nullptr) {
    // A UUID starting at i has its first hyphen at i + 8: the hyphens, found in order, give the
    // possible starts in order.
    const qsizetype first = std::max<qsizetype>(from, 0);
    for (qsizetype hyphen = text.indexOf(u'-', first + 8);
         hyphen >= 0 && hyphen - 8 + kUUIDLength <= text.size(); hyphen = text.indexOf(u'-', hyphen + 1)) {
        if (uuidAt(text, hyphen - 8, upperCase, value))
            return hyphen - 8;
    }
    return -1;
}

// The character classes of prose, as Unicode defines them: "\s" (white space), "\w" (a letter,
// a number or "_") and "\d" (a decimal digit of any script). A lone surrogate is a character
// of its own in none of them.
bool isProseSpace(char32_t c) {
    switch (c) {
    case U'\t':
    case U'\n':
    case U'\v':
    case U'\f':
    case U'\r':
    case U' ':
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x180E:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

bool isAsciiLetter(char16_t u) {
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

bool isAsciiDigit(char16_t u) {
    return u >= u'0' && u <= u'9';
}

bool isProseWord(char32_t c) {
    if (c < 0x80)
        return isAsciiLetter(char16_t(c)) || isAsciiDigit(char16_t(c)) || c == U'_';
    return QChar::isLetterOrNumber(c);
}

bool isProseDigit(char32_t c) {
    return c < 0x80 ? isAsciiDigit(char16_t(c)) : QChar::isDigit(c);
}

// The character at `at` and its length in code units.
std::pair<char32_t, qsizetype> characterAt(QStringView text, qsizetype at) {
    const QChar c = text.at(at);
    if (c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        return {QChar::surrogateToUcs4(c, text.at(at + 1)), 2};
    return {c.unicode(), 1};
}

// The character that ends just before `end`, and its length in code units.
std::pair<char32_t, qsizetype> characterBefore(QStringView text, qsizetype end) {
    const QChar c = text.at(end - 1);
    if (c.isLowSurrogate() && end >= 2 && text.at(end - 2).isHighSurrogate())
        return {QChar::surrogateToUcs4(text.at(end - 2), c), 2};
    return {c.unicode(), 1};
}

constexpr QStringView kScheme = u"://";
constexpr QStringView kBold = u"**";

bool hasAt(QStringView text, qsizetype at, QStringView part) {
    if (at < 0 || text.size() - at < part.size())
        return false;
    // Compared here: the parts are a few characters, shorter than a call's own work.
    return std::equal(part.begin(), part.end(), text.begin() + at);
}

// The key of a quoted pair `"key": "UUID"` (a key of one or more word characters, white space
// around the colon) whose UUID starts at `uuidStart`, if the pair starts at or after `from`;
// the pair starts one before the key.
std::optional<QStringView> quotedPairKey(QStringView text, qsizetype uuidStart, qsizetype from) {
    const qsizetype uuidEnd = uuidStart + kUUIDLength;
    if (uuidStart < 1 || text.at(uuidStart - 1) != u'"' || uuidEnd >= text.size() || text.at(uuidEnd) != u'"')
        return std::nullopt;
    qsizetype at = uuidStart - 1;
    // White space is never a surrogate, so it is stepped over one code unit at a time.
    while (at > 0 && isProseSpace(text.at(at - 1).unicode()))
        --at;
    if (at == 0 || text.at(at - 1) != u':')
        return std::nullopt;
    --at;
    while (at > 0 && isProseSpace(text.at(at - 1).unicode()))
        --at;
    if (at == 0 || text.at(at - 1) != u'"')
        return std::nullopt;
    const qsizetype keyEnd = at - 1;
    qsizetype keyStart = keyEnd;
    while (keyStart > 0) {
        const auto [c, length] = characterBefore(text, keyStart);
        if (!isProseWord(c))
            break;
        keyStart -= length;
    }
    if (keyStart == keyEnd || keyStart - 1 < std::max<qsizetype>(from, 0) || text.at(keyStart - 1) != u'"')
        return std::nullopt;
    return text.sliced(keyStart, keyEnd - keyStart);
}

bool isSchemeCharacter(char16_t u) {
    return isAsciiLetter(u) || isAsciiDigit(u) || u == u'+' || u == u'.' || u == u'-';
}

bool endsLink(char16_t u) {
    if (u > u' ' && u < 0x7F && u != u'"' && u != u'\'' && u != u'<' && u != u'>' && u != u'`' && u != u')' &&
        u != u']')
        return false;
    switch (u) {
    case u'"':
    case u'\'':
    case u'<':
    case u'>':
    case u'`':
    case u')':
    case u']':
        return true;
    default:
        return isProseSpace(u);
    }
}

// The links of the text, in order: a scheme (a letter, then letters, digits, "+", "." or
// "-"), "://", and everything up to white space, a quote, "<", ">", "`", ")" or "]". Each link
// is the leftmost one after the previous link's end.
QList<std::pair<qsizetype, qsizetype>> links(QStringView text) {
    QList<std::pair<qsizetype, qsizetype>> found;
    const qsizetype size = text.size();
    qsizetype from = 0;
    // Colons are rare and found fast; "//" is checked after each.
    for (qsizetype at = text.indexOf(u':'); at >= 0; at = text.indexOf(u':', at + 1)) {
        if (!hasAt(text, at, kScheme))
            continue;
        qsizetype start = at;
        while (start > from && isSchemeCharacter(text.at(start - 1).unicode()))
            --start;
        while (start < at && !isAsciiLetter(text.at(start).unicode()))
            ++start;
        if (start == at)
            continue;
        qsizetype end = at + 3;
        while (end < size && !endsLink(text.at(end).unicode()))
            ++end;
        if (end == at + 3)
            continue;
        found.append({start, end});
        from = end;
        at = end - 1;
    }
    return found;
}

// `- id: `UUID`` on the line after the one ending at `lineEnd`, after any spaces and tabs:
// where the UUID starts, or -1.
qsizetype listedIdAfter(QStringView text, qsizetype lineEnd) {
    qsizetype at = lineEnd + 1;
    while (at < text.size() && (text.at(at) == u' ' || text.at(at) == u'\t'))
        ++at;
    if (!hasAt(text, at, u"- id: `"))
        return -1;
    at += 7;
    if (!uuidAt(text, at) || at + kUUIDLength >= text.size() || text.at(at + kUUIDLength) != u'`')
        return -1;
    return at;
}

// What the item scans of one pass look up, kept between items: the items are tried at
// ascending places, so each answer serves every later item until the place passes it, and no
// part of a long line is read again for each item that opens on it.
class LineLookups {
public:
    explicit LineLookups(QStringView text)
        : m_text(text) {}

    // The first line break at or after `from`, or -1.
    qsizetype lineEnd(qsizetype from) {
        if (m_newlineFrom < 0 || from < m_newlineFrom || (m_newline >= 0 && m_newline < from)) {
            m_newlineFrom = from;
            m_newline = m_text.indexOf(u'\n', from);
        }
        return m_newline;
    }

    // The first "**" at or after `from`, or -1.
    qsizetype bold(qsizetype from) {
        if (m_boldFrom < 0 || from < m_boldFrom || (m_bold >= 0 && m_bold < from)) {
            m_boldFrom = from;
            m_bold = m_text.indexOf(kBold, from);
        }
        return m_bold;
    }

    // The first "**" at or after `from` that is followed by " — " on its line or ends the line
    // ending at `lineEnd`, or -1.
    qsizetype titleClose(qsizetype from, qsizetype lineEnd) {
        if (m_closeLine != lineEnd || from < m_closeFrom || (m_close >= 0 && m_close < from)) {
            m_closeLine = lineEnd;
            m_closeFrom = from;
            m_close = -1;
            for (qsizetype close = m_text.indexOf(kBold, from); close >= 0 && close + 2 <= lineEnd;
                 close = m_text.indexOf(kBold, close + 1)) {
                const bool dash = hasAt(m_text, close + 2, u" \u2014 ") && close + 5 <= lineEnd;
                if (dash || close + 2 == lineEnd) {
                    m_close = close;
                    break;
                }
            }
        }
        return m_close;
    }

    // listedIdAfter for the line ending at `lineEnd`.
    qsizetype listedId(qsizetype lineEnd) {
        if (m_listedLine != lineEnd) {
            m_listedLine = lineEnd;
            m_listed = listedIdAfter(m_text, lineEnd);
        }
        return m_listed;
    }

private:
    QStringView m_text;
    qsizetype m_newlineFrom = -1;
    qsizetype m_newline = -1;
    qsizetype m_boldFrom = -1;
    qsizetype m_bold = -1;
    qsizetype m_closeLine = -1;
    qsizetype m_closeFrom = -1;
    qsizetype m_close = -1;
    qsizetype m_listedLine = -1;
    qsizetype m_listed = -1;
};

struct KindListItem {
    QStringView kind;
    QStringView title;
    std::optional<QStringView> after; // what follows " — " on the title's line
    QStringView uuid;
};

struct KeyListItem {
    QStringView key;
    QStringView title;
    QStringView uuid;
};

// `- [kind] **Title** — after` (the dash part optional, the kind of "a"-"z" and "_"), then
// the id line; the title is the shortest that leaves the dash part or the line's end after its
// closing "**". From `at`, where "- [" stands; the item's end, or -1.
qsizetype kindListItemAt(QStringView text, qsizetype at, KindListItem& item, LineLookups& lookups) {
    qsizetype kindEnd = at + 3;
    while (kindEnd < text.size() &&
           ((text.at(kindEnd) >= u'a' && text.at(kindEnd) <= u'z') || text.at(kindEnd) == u'_'))
        ++kindEnd;
    if (kindEnd == at + 3 || !hasAt(text, kindEnd, u"] **"))
        return -1;
    const qsizetype titleStart = kindEnd + 4;
    const qsizetype lineEnd = lookups.lineEnd(titleStart);
    if (lineEnd < 0)
        return -1;
    // Whether a close ends the title depends on what follows it alone, so the first one that
    // does is the shortest title; the id line is the same for every close of the line.
    const qsizetype close = lookups.titleClose(titleStart + 1, lineEnd);
    if (close < 0)
        return -1;
    const qsizetype uuidStart = lookups.listedId(lineEnd);
    if (uuidStart < 0)
        return -1;
    const bool dash = close + 2 != lineEnd;
    item.kind = text.sliced(at + 3, kindEnd - at - 3);
    item.title = text.sliced(titleStart, close - titleStart);
    item.after = dash ? std::optional(text.sliced(close + 5, lineEnd - close - 5)) : std::nullopt;
    item.uuid = text.sliced(uuidStart, kUUIDLength);
    return uuidStart + kUUIDLength + 1;
}

// `- `KEY` **Title**…` (an issue key: a letter, up to 9 letters or digits, "-", 1 to 7 digits of
// any script), then the id line; the title ends at the first "**" after its first character.
// From `at`, where "- `" stands; the item's end, or -1.
qsizetype keyListItemAt(QStringView text, qsizetype at, KeyListItem& item, LineLookups& lookups) {
    const qsizetype keyStart = at + 3;
    if (keyStart >= text.size() || !isAsciiLetter(text.at(keyStart).unicode()))
        return -1;
    qsizetype hyphen = keyStart + 1;
    while (hyphen < text.size() &&
           (isAsciiLetter(text.at(hyphen).unicode()) || isAsciiDigit(text.at(hyphen).unicode())))
        ++hyphen;
    if (hyphen - keyStart > 10 || hyphen >= text.size() || text.at(hyphen) != u'-')
        return -1;
    qsizetype keyEnd = hyphen + 1;
    int digits = 0;
    while (keyEnd < text.size() && digits <= 7) {
        const auto [c, length] = characterAt(text, keyEnd);
        if (!isProseDigit(c))
            break;
        keyEnd += length;
        ++digits;
    }
    if (digits < 1 || digits > 7 || !hasAt(text, keyEnd, u"` **"))
        return -1;
    const qsizetype titleStart = keyEnd + 4;
    const qsizetype lineEnd = lookups.lineEnd(titleStart);
    if (lineEnd < 0)
        return -1;
    const qsizetype close = lookups.bold(titleStart + 1);
    if (close < 0 || close + 2 > lineEnd)
        return -1;
    const qsizetype uuidStart = lookups.listedId(lineEnd);
    if (uuidStart < 0)
        return -1;
    item.key = text.sliced(keyStart, keyEnd - keyStart);
    item.title = text.sliced(titleStart, close - titleStart);
    item.uuid = text.sliced(uuidStart, kUUIDLength);
    return uuidStart + kUUIDLength + 1;
}

// The UUID lower-cased: its characters are ASCII.
QString loweredUUID(QStringView uuid) {
    QString lower(uuid.size(), Qt::Uninitialized);
    QChar* out = lower.data();
    for (const QChar c : uuid) {
        const char16_t u = c.unicode();
        *out++ = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u);
    }
    return lower;
}

// A list item's title as the table records it: trimmed, at most the label limit; empty when
// blank.
QString proseLabel(QStringView title) {
    const QString trimmed = title.trimmed().toString();
    return trimmed.size() <= kLabelLimit ? trimmed : truncateWithEllipsis(trimmed, kLabelLimit);
}

// Room for `more` entries beyond those held. Only when it is lacking: a reserve always rebuilds.
template <class Hash>
void reserveFor(Hash& hash, qsizetype more) {
    if (hash.size() + more > hash.capacity())
        hash.reserve(hash.size() + more);
}

QRegularExpression compiled(const QString& pattern) {
    QRegularExpression expression(pattern, QRegularExpression::UseUnicodePropertiesOption);
    Q_ASSERT_X(expression.isValid(), "MCPHandleTable", qPrintable(expression.errorString()));
    expression.optimize();
    return expression;
}

std::optional<QString> textMember(const QJsonObject& object, QLatin1StringView key) {
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

// A number that is integral and inside the signed 64-bit range.
std::optional<qint64> integral(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(number);
}

// 1 to 30 characters, each a lower-case letter or "_".
bool isAcceptableKind(const QJsonValue& value) {
    if (!value.isString())
        return false;
    const QList<uint> points = value.toString().toUcs4();
    if (points.isEmpty() || points.size() > 30)
        return false;
    return std::all_of(points.cbegin(), points.cend(),
                       [](uint point) { return point == u'_' || QChar::isLower(char32_t(point)); });
}

// The count of user-perceived characters; keys are nearly always plain ASCII, one character
// a code unit ("\r" aside, which joins a following "\n").
qsizetype characters(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x7F || c == u'\r')
            return characterCount(text);
    }
    return text.size();
}

QString valueKind(const std::optional<QString>& key, const QJsonObject& parent,
                  const std::optional<QString>& defaultKind, const std::optional<QString>& hint) {
    if (!key || *key == "id"_L1 || MCPHandleTable::containerKeys().contains(*key))
        return hint ? *hint : defaultKind ? *defaultKind : u"item"_s;
    if (*key == "entityId"_L1) {
        const QJsonValue type = parent.value("entityType"_L1);
        if (isAcceptableKind(type))
            return type.toString();
    }
    const qsizetype length = characters(*key);
    QString stem = *key;
    if (length >= 4 && key->endsWith("Ids"_L1))
        stem.chop(3);
    else if (length >= 3 && key->endsWith("Id"_L1))
        stem.chop(2);
    return MCPHandleTable::kindFromKey(stem);
}

QString recordKind(const QJsonObject& record, const std::optional<QString>& key,
                   const std::optional<QString>& defaultKind, const std::optional<QString>& hint) {
    if (key && *key != "entity"_L1 && !MCPHandleTable::containerKeys().contains(*key))
        return MCPHandleTable::kindFromKey(*key);
    const QJsonValue entityType = record.value("entityType"_L1);
    if (isAcceptableKind(entityType))
        return entityType.toString();
    if ((key && *key == "entity"_L1) || !defaultKind) {
        const QJsonValue type = record.value("type"_L1);
        if (isAcceptableKind(type))
            return type.toString();
    }
    return hint ? *hint : defaultKind ? *defaultKind : u"item"_s;
}

QList<QString> sortedKeys(const QJsonObject& object) {
    QList<QString> keys = object.keys();
    std::sort(keys.begin(), keys.end(),
              [](const QString& a, const QString& b) { return unicodeScalarLess(a, b); });
    return keys;
}

} // namespace

const QStringList& MCPHandleTable::containerKeys() {
    static const QStringList keys{u"items"_s,   u"results"_s, u"data"_s,    u"rows"_s,
                                  u"records"_s, u"list"_s,    u"entries"_s, u"matches"_s,
                                  u"result"_s,  u"values"_s,  u"page"_s};
    return keys;
}

const QHash<QString, QString>& MCPHandleTable::kindAliases() {
    static const QHash<QString, QString> aliases = [] {
        QHash<QString, QString> table;
        for (const char* word : {"assignee", "owner", "lead", "author", "creator", "actor", "user", "by",
                                 "reporter", "approver", "person", "people", "to"})
            table.insert(QString::fromLatin1(word), u"member"_s);
        table.insert(u"work"_s, u"issue"_s);
        return table;
    }();
    return aliases;
}

const QRegularExpression& MCPHandleTable::uuidPattern() {
    static const QRegularExpression pattern =
        compiled(u"^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"_s);
    return pattern;
}

const QRegularExpression& MCPHandleTable::freeUUIDPattern() {
    static const QRegularExpression pattern =
        compiled(u"[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}"_s);
    return pattern;
}

const QRegularExpression& MCPHandleTable::issueKeyPattern() {
    static const QRegularExpression pattern = compiled(uR"re(^[A-Za-z][A-Za-z0-9]{0,9}-\d{1,7}$)re"_s);
    return pattern;
}

bool MCPHandleTable::isUUID(const QString& text) {
    // The anchored pattern, checked by hand: it is called for every text of a large result.
    return text.size() == kUUIDLength && uuidAt(text, 0);
}

bool MCPHandleTable::isIssueKey(const QString& text) {
    // Texts of ASCII letters, digits and hyphens, the commonest by far, are checked by hand;
    // the pattern decides the others (its digits are any script's, and "$" passes a final
    // line break).
    const auto isLetter = [](char16_t u) { return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'); };
    const auto isDigit = [](char16_t u) { return u >= u'0' && u <= u'9'; };
    const bool plain = std::all_of(text.cbegin(), text.cend(), [&](QChar c) {
        return isLetter(c.unicode()) || isDigit(c.unicode()) || c == u'-';
    });
    if (!plain)
        return issueKeyPattern().match(text).hasMatch();
    const qsizetype hyphen = text.indexOf(u'-');
    const qsizetype digits = text.size() - hyphen - 1;
    if (hyphen < 1 || hyphen > 10 || digits < 1 || digits > 7 || !isLetter(text.front().unicode()))
        return false;
    return std::all_of(text.cbegin() + hyphen + 1, text.cend(),
                       [&](QChar c) { return isDigit(c.unicode()); });
}

std::optional<QString> MCPHandleTable::cleanLabel(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // No more code units than the limit means no more characters either.
    if (trimmed.size() <= kLabelLimit)
        return trimmed;
    return truncateWithEllipsis(trimmed, kLabelLimit);
}

QString MCPHandleTable::handlePrefix(const QString& kind) {
    if (std::all_of(kind.cbegin(), kind.cend(), [](QChar c) { return c.unicode() < 0x80; })) {
        QString prefix;
        prefix.reserve(kind.size());
        for (const QChar c : kind) {
            if (isAsciiLetter(c.unicode()))
                prefix.append(c.toLower());
        }
        return prefix.isEmpty() ? u"item"_s : prefix;
    }
    QList<uint> letters;
    for (const uint point : kind.toUcs4()) {
        if (QChar::isLetter(char32_t(point)))
            letters.append(point);
    }
    if (letters.isEmpty())
        return u"item"_s;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(letters.constData()), letters.size())
        .toLower();
}

QString MCPHandleTable::singular(const QString& word) {
    const qsizetype length = characters(word);
    if (length >= 5 && word.endsWith("ies"_L1))
        return word.left(word.size() - 3) + u'y';
    if (word.endsWith("sses"_L1) || word.endsWith("uses"_L1) || word.endsWith("xes"_L1))
        return word.left(word.size() - 2);
    if (word.endsWith("ss"_L1) || word.endsWith("us"_L1) || !word.endsWith(u's') || length < 4)
        return word;
    return word.left(word.size() - 1);
}

QString MCPHandleTable::kindFromKey(const QString& key) {
    QString wordText;
    const bool ascii = std::all_of(key.cbegin(), key.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        // The same walk over ASCII, where an upper-case letter is "A" to "Z" alone.
        qsizetype start = 0;
        for (qsizetype i = 0; i < key.size(); ++i) {
            if (key.at(i) >= u'A' && key.at(i) <= u'Z')
                start = i;
        }
        wordText = key.sliced(start).toLower();
        const QString word = singular(wordText);
        if (const auto alias = kindAliases().constFind(word); alias != kindAliases().constEnd())
            return *alias;
        return word.isEmpty() ? u"item"_s : word;
    }
    for (const uint point : key.toUcs4()) {
        const char32_t c = char32_t(point);
        if (QChar::isUpper(c)) {
            wordText.clear();
            wordText += QString::fromUcs4(&c, 1).toLower();
        } else {
            wordText += QString::fromUcs4(&c, 1);
        }
    }
    const QString word = singular(wordText.toLower());
    if (const auto alias = kindAliases().constFind(word); alias != kindAliases().constEnd())
        return *alias;
    return word.isEmpty() ? u"item"_s : word;
}

QString MCPHandleTable::kindForValue(const std::optional<QString>& key, const JSONValue& parent,
                                     const std::optional<QString>& defaultKind,
                                     const std::optional<QString>& hint) {
    return valueKind(key, parent.toQJsonValue().toObject(), defaultKind, hint);
}

QString MCPHandleTable::kindForRecord(const JSONValue& record, const std::optional<QString>& key,
                                      const std::optional<QString>& defaultKind,
                                      const std::optional<QString>& hint) {
    return recordKind(record.toQJsonValue().toObject(), key, defaultKind, hint);
}

std::optional<QString> MCPHandleTable::memoryKey(const std::optional<QString>& companyId, bool workspace) {
    if (workspace)
        return u"workspace"_s;
    if (!companyId)
        return std::nullopt;
    return u"company:"_s + companyId->toLower();
}

bool MCPHandleTable::isStandaloneId(std::pair<qsizetype, qsizetype> range,
                                    const QList<std::pair<qsizetype, qsizetype>>& outside,
                                    const QString& text) {
    for (const auto& [start, end] : outside) {
        if (range.first < end && start < range.second)
            return false;
    }
    if (range.first > 0 && range.first <= text.size()) {
        const QChar before = text.at(range.first - 1);
        if (before == u'/' || before == u'=' || before == u'#' || before == u'?' || before == u'&')
            return false;
    }
    return true;
}

namespace {

std::size_t uuidHash(quint64 high, quint64 low) {
    quint64 h = high * 0x9E3779B97F4A7C15ULL ^ low;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 29;
    return static_cast<std::size_t>(h);
}

// The bits of a lower-cased identifier with the UUID layout.
std::optional<UUIDValue> uuidValueOf(QStringView lowerId) {
    UUIDValue value;
    if (lowerId.size() != kUUIDLength || !uuidAt(lowerId, 0, nullptr, &value))
        return std::nullopt;
    return value;
}

} // namespace

qint32 MCPHandleTable::findUUIDEntry(quint64 high, quint64 low) const {
    if (m_uuidSlots.empty())
        return -1;
    const std::size_t mask = m_uuidSlots.size() - 1;
    for (std::size_t at = uuidHash(high, low) & mask;; at = (at + 1) & mask) {
        const UUIDSlot& slot = m_uuidSlots[at];
        if (slot.entry < 0 || (slot.high == high && slot.low == low))
            return slot.entry;
    }
}

void MCPHandleTable::growUUIDSlots() {
    const std::size_t size = std::max<std::size_t>(64, m_uuidSlots.size() * 2);
    const std::vector<UUIDSlot> old = std::exchange(m_uuidSlots, std::vector<UUIDSlot>(size));
    const std::size_t mask = size - 1;
    for (const UUIDSlot& slot : old) {
        if (slot.entry < 0)
            continue;
        std::size_t at = uuidHash(slot.high, slot.low) & mask;
        while (m_uuidSlots[at].entry >= 0)
            at = (at + 1) & mask;
        m_uuidSlots[at] = slot;
    }
}

qint32 MCPHandleTable::addEntry(QString lowerId) {
    m_entries.push_back(Entry{std::move(lowerId), {}, {}, {}, {}, 0, 0});
    return static_cast<qint32>(m_entries.size() - 1);
}

qint32 MCPHandleTable::uuidEntryFor(quint64 high, quint64 low, QStringView uuid, const QString* lowered) {
    if (std::size_t(m_uuidCount + 1) * 2 > m_uuidSlots.size())
        growUUIDSlots();
    const std::size_t mask = m_uuidSlots.size() - 1;
    std::size_t at = uuidHash(high, low) & mask;
    for (;; at = (at + 1) & mask) {
        const UUIDSlot& slot = m_uuidSlots[at];
        if (slot.entry < 0)
            break;
        if (slot.high == high && slot.low == low)
            return slot.entry;
    }
    // A lower-cased text the caller has is shared rather than copied.
    const qint32 entry = addEntry(lowered ? *lowered : loweredUUID(uuid));
    m_uuidSlots[at] = UUIDSlot{high, low, entry};
    ++m_uuidCount;
    return entry;
}

qint32 MCPHandleTable::findEntry(const QString& lowerId) const {
    if (const auto value = uuidValueOf(lowerId))
        return findUUIDEntry(value->high, value->low);
    return m_entryByOtherId.value(lowerId, -1);
}

qint32 MCPHandleTable::entryFor(const QString& lowerId) {
    if (const auto value = uuidValueOf(lowerId)) {
        return uuidEntryFor(value->high, value->low, lowerId, &lowerId);
    }
    if (const auto found = m_entryByOtherId.constFind(lowerId); found != m_entryByOtherId.constEnd())
        return *found;
    const qint32 entry = addEntry(lowerId);
    m_entryByOtherId.insert(lowerId, entry);
    return entry;
}

const MCPHandleTable::Entry* MCPHandleTable::entryAt(const QString& id) const {
    const qint32 entry = findEntry(id.toLower());
    return entry >= 0 ? &m_entries[std::size_t(entry)] : nullptr;
}

QString MCPHandleTable::handle(const QString& id, const QString& kind, const std::optional<QString>& label) {
    const QString key = id.toLower();
    const qint32 entry = entryFor(key);
    if (isUUID(id))
        m_entries[std::size_t(entry)].has |= Entry::Seen;
    if (label) {
        if (auto cleaned = cleanLabel(*label)) {
            Entry& record = m_entries[std::size_t(entry)];
            record.label = *std::move(cleaned);
            record.has |= Entry::Label;
        }
    }
    if (const QString& existing = m_entries[std::size_t(entry)].handle; !existing.isNull())
        return existing;
    return mintNewHandle(entry, kind);
}

const QString& MCPHandleTable::mintNewHandle(qint32 entry, const QString& kind) {
    auto cachedPrefix = m_prefixByKind.constFind(kind);
    if (cachedPrefix == m_prefixByKind.constEnd())
        cachedPrefix = m_prefixByKind.insert(kind, handlePrefix(kind));
    const QString& prefix = *cachedPrefix;
    std::vector<qint32>& minted = m_entriesByPrefix[prefix];
    minted.push_back(entry);
    QString handle;
    handle.reserve(prefix.size() + 20);
    handle.append(prefix);
    // The digits written here spare a text for the number alone.
    char digits[24];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), qint64(minted.size()));
    handle.append(QLatin1StringView(digits, written.ptr - digits));
    Entry& record = m_entries[std::size_t(entry)];
    record.handle = std::move(handle);
    return record.handle;
}

std::optional<QString> MCPHandleTable::existingHandle(const QString& id) const {
    const Entry* entry = entryAt(id);
    if (!entry || entry->handle.isNull())
        return std::nullopt;
    return entry->handle;
}

std::optional<QString> MCPHandleTable::idForHandle(const QString& handle) const {
    // A handle is its prefix's letters and its number; the number gives its place.
    const QString lower = handle.toLower();
    qsizetype digits = lower.size();
    while (digits > 0 && lower.at(digits - 1) >= u'0' && lower.at(digits - 1) <= u'9')
        --digits;
    if (digits == 0 || digits == lower.size() || lower.size() - digits > 18)
        return std::nullopt;
    const auto minted = m_entriesByPrefix.constFind(lower.first(digits));
    if (minted == m_entriesByPrefix.constEnd())
        return std::nullopt;
    const qint64 number = QStringView(lower).sliced(digits).toLongLong();
    if (number < 1 || number > qint64(minted->size()))
        return std::nullopt;
    const Entry& entry = m_entries[std::size_t((*minted)[std::size_t(number - 1)])];
    // "issue01" names no handle, though its number is issue1's.
    if (entry.handle != lower)
        return std::nullopt;
    return entry.id;
}

std::optional<QString> MCPHandleTable::label(const QString& id) const {
    const Entry* entry = entryAt(id);
    if (!entry || !(entry->has & Entry::Label))
        return std::nullopt;
    return entry->label;
}

std::optional<QString> MCPHandleTable::identifier(const QString& id) const {
    const Entry* entry = entryAt(id);
    if (!entry || !(entry->has & Entry::Identifier))
        return std::nullopt;
    return entry->identifier;
}

std::optional<QString> MCPHandleTable::shortName(const QString& id) const {
    if (auto key = identifier(id))
        return key;
    return label(id);
}

QString MCPHandleTable::displayName(const QString& text) const {
    const QString key = text.toLower();
    std::optional<QString> name = identifier(key);
    if (!name)
        name = existingHandle(key);
    const std::optional<QString> recorded = label(key);
    if (recorded && name)
        return *recorded + u" ("_s + *name + u')';
    if (recorded)
        return *recorded;
    if (name)
        return *name;
    return text;
}

void MCPHandleTable::recordIdentifier(const QString& issueKey, const QString& id) {
    if (!isIssueKey(issueKey))
        return;
    const qint32 entry = entryFor(id.toLower());
    if (isUUID(id))
        m_entries[std::size_t(entry)].has |= Entry::Seen;
    recordIssueKey(issueKey, entry);
}

void MCPHandleTable::recordIssueKey(const QString& issueKey, qint32 entry) {
    Entry& record = m_entries[std::size_t(entry)];
    record.identifier = issueKey;
    record.has |= Entry::Identifier;
    m_entryByIdentifier.insert(issueKey.toUpper(), entry);
}

std::optional<QString> MCPHandleTable::idForIdentifier(const QString& issueKey) const {
    const auto found = m_entryByIdentifier.constFind(issueKey.toUpper());
    if (found == m_entryByIdentifier.constEnd())
        return std::nullopt;
    return m_entries[std::size_t(*found)].id;
}

std::optional<QString> MCPHandleTable::resolve(const QString& reference) const {
    const QString text = reference.trimmed();
    if (isUUID(text)) {
        // A well-formed identifier that no result of this chat carried is refused.
        if (hasSeen(text))
            return text.toLower();
        return std::nullopt;
    }
    if (auto id = idForHandle(text))
        return id;
    return idForIdentifier(text);
}

bool MCPHandleTable::hasSeen(const QString& id) const {
    const Entry* entry = entryAt(id);
    return entry && (entry->has & Entry::Seen);
}

void MCPHandleTable::setRevision(qint64 revision, const QString& id) {
    Entry& entry = m_entries[std::size_t(entryFor(id.toLower()))];
    entry.revision = revision;
    entry.has |= Entry::Revision;
}

std::optional<qint64> MCPHandleTable::revision(const QString& id) const {
    const Entry* entry = entryAt(id);
    if (!entry || !(entry->has & Entry::Revision))
        return std::nullopt;
    return entry->revision;
}

void MCPHandleTable::forgetRevision(const QString& id) {
    if (const qint32 entry = findEntry(id.toLower()); entry >= 0)
        m_entries[std::size_t(entry)].has &= quint8(~Entry::Revision);
}

void MCPHandleTable::setMemoryVersion(qint64 version, const QString& memoryKey) {
    m_memoryVersions.insert(memoryKey, version);
}

std::optional<qint64> MCPHandleTable::memoryVersion(const QString& memoryKey) const {
    const auto found = m_memoryVersions.constFind(memoryKey);
    if (found == m_memoryVersions.constEnd())
        return std::nullopt;
    return *found;
}

void MCPHandleTable::forgetMemoryVersion(const QString& memoryKey) {
    m_memoryVersions.remove(memoryKey);
}

void MCPHandleTable::noteSeenIdsInText(const QString& text) {
    if (text.size() < kUUIDLength)
        return;
    // A text of exactly one UUID's length can hold only itself, the commonest case by far.
    if (text.size() == kUUIDLength) {
        UUIDValue value;
        bool upperCase = false;
        if (uuidAt(text, 0, &upperCase, &value)) {
            const qint32 entry = uuidEntryFor(value.high, value.low, text, upperCase ? nullptr : &text);
            m_entries[std::size_t(entry)].has |= Entry::Seen;
        }
        return;
    }
    if (!mayHoldUUID(text))
        return;
    UUIDValue value;
    for (qsizetype at = nextUUID(text, 0, nullptr, &value); at >= 0;
         at = nextUUID(text, at + kUUIDLength, nullptr, &value)) {
        const qint32 entry = uuidEntryFor(value.high, value.low, QStringView(text).sliced(at, kUUIDLength));
        m_entries[std::size_t(entry)].has |= Entry::Seen;
    }
}

void MCPHandleTable::noteSeenIdsIn(const QJsonValue& value) {
    walkJson(
        value, [this](const QString& text) { noteSeenIdsInText(text); }, [](const QJsonObject&) {});
}

void MCPHandleTable::noteSeenIds(const JSONValue& value) {
    noteSeenIdsIn(value.toQJsonValue());
}

void MCPHandleTable::learnRecord(const QJsonObject& record) {
    const QJsonValue idValue = record.value("id"_L1);
    const QString id = idValue.isString() ? idValue.toString() : QString();
    if (isUUID(id)) {
        const qint32 entry = entryFor(id.toLower());
        // A member that is missing reads as undefined, so one lookup tells both.
        QJsonValue labelSource = record.value("title"_L1);
        if (labelSource.isUndefined())
            labelSource = record.value("name"_L1);
        std::optional<QString> cleaned;
        if (labelSource.isString())
            cleaned = cleanLabel(labelSource.toString());
        Entry& known = m_entries[std::size_t(entry)];
        if (cleaned) {
            known.label = *std::move(cleaned);
            known.has |= Entry::Label;
        } else {
            const auto email = textMember(record, "email"_L1);
            if (email && !email->isEmpty() && !(known.has & Entry::Label)) {
                known.label = *email;
                known.has |= Entry::Label;
            }
        }
        if (const auto issueKey = textMember(record, "identifier"_L1); issueKey && isIssueKey(*issueKey)) {
            known.has |= Entry::Seen;
            recordIssueKey(*issueKey, entry);
        }
        QJsonValue revisionValue = record.value("revision"_L1);
        if (revisionValue.isUndefined())
            revisionValue = record.value("version"_L1);
        if (const auto number = integral(revisionValue)) {
            Entry& numbered = m_entries[std::size_t(entry)];
            numbered.revision = *number;
            numbered.has |= Entry::Revision;
        }
    }
    const QJsonValue targetValue = record.value("target"_L1);
    if (!targetValue.isObject())
        return;
    const auto version = integral(record.value("version"_L1));
    if (!version)
        return;
    const QJsonObject target = targetValue.toObject();
    const QJsonValue kind = target.value("kind"_L1);
    const auto companyId = textMember(target, "companyId"_L1);
    const auto key = memoryKey(companyId, kind.isString() && kind.toString() == "workspace"_L1);
    if (!key)
        return;
    m_memoryVersions.insert(*key, *version);
    const auto companyName = textMember(target, "companyName"_L1);
    if (companyId && companyName) {
        Entry& company = m_entries[std::size_t(entryFor(companyId->toLower()))];
        company.label = *companyName;
        company.has |= Entry::Label;
    }
}

void MCPHandleTable::learnRecordsIn(const QJsonValue& value) {
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (const QJsonValue& element : array)
            learnRecordsIn(element);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        learnRecord(object);
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            const QJsonValue member = it.value();
            if (member.isArray() || member.isObject())
                learnRecordsIn(member);
        }
    }
}

void MCPHandleTable::learnRecords(const JSONValue& value) {
    learnRecordsIn(value.toQJsonValue());
}

// Seen ids and records in one walk: the two touch different fields, so the outcome is that of
// noting every id first and then learning the records.
void MCPHandleTable::absorbIn(const QJsonValue& value) {
    walkJson(
        value, [this](const QString& text) { noteSeenIdsInText(text); },
        [this](const QJsonObject& record) { learnRecord(record); });
}

void MCPHandleTable::absorb(const JSONValue& value) {
    absorbIn(value.toQJsonValue());
}

void MCPHandleTable::setProseLabel(qint32 entry, const QString& label) {
    Entry& record = m_entries[std::size_t(entry)];
    record.label = label;
    if (label.isEmpty())
        record.has &= quint8(~Entry::Label);
    else
        record.has |= Entry::Label;
}

void MCPHandleTable::learnListItems(QStringView text, const std::optional<QString>& defaultKind,
                                    const std::function<qint32(QStringView)>& entryFor, qsizetype mostItems) {
    // Each kind of item is found as if alone, as its own pass: an item of one kind may hold one
    // of the other; the kind items' pass comes first, so a later item of the same id wins.
    // Items are found from the "[" or "`" after their "- ", both rare. What the table keeps of
    // an item is recorded as it is found: read again after the pass, a long text and the item's
    // id would have left the cache. The passes read none of what they record.
    const auto entryOf = [&](QStringView uuid) {
        if (entryFor)
            return entryFor(uuid);
        UUIDValue value;
        uuidAt(uuid, 0, nullptr, &value);
        return uuidEntryFor(value.high, value.low, uuid);
    };
    // Each item stands over a line of its id, and each id has one entry: the index of issue keys
    // is sized once, as growing would hash every key it holds again.
    const qsizetype items = mostItems >= 0 ? mostItems : text.count(u"- id: `");
    reserveFor(m_entryByIdentifier, items);
    qsizetype from = 0;
    LineLookups kindLookups(text);
    for (qsizetype at = text.indexOf(u'['); at >= 0; at = text.indexOf(u'[', at + 1)) {
        KindListItem item;
        if (at - 2 < from || !hasAt(text, at - 2, u"- "))
            continue;
        if (const qsizetype end = kindListItemAt(text, at - 2, item, kindLookups); end >= 0) {
            const qint32 entry = entryOf(item.uuid);
            Entry& record = m_entries[std::size_t(entry)];
            record.hint = item.kind.toString();
            record.has |= Entry::Hint;
            setProseLabel(entry, proseLabel(item.title));
            if (item.after) {
                const QString after = trimSpacesAndTabs(item.after->toString());
                if (isIssueKey(after))
                    recordIssueKey(after, entry);
            }
            from = end;
            at = end - 1; // the item's own brackets start nothing
        }
    }
    from = 0;
    LineLookups keyLookups(text);
    const QString keyHint = defaultKind ? *defaultKind : u"issue"_s;
    for (qsizetype at = text.indexOf(u'`'); at >= 0; at = text.indexOf(u'`', at + 1)) {
        KeyListItem item;
        if (at - 2 < from || !hasAt(text, at - 2, u"- "))
            continue;
        if (const qsizetype end = keyListItemAt(text, at - 2, item, keyLookups); end >= 0) {
            const qint32 entry = entryOf(item.uuid);
            Entry& record = m_entries[std::size_t(entry)];
            record.hint = keyHint;
            record.has |= Entry::Hint;
            setProseLabel(entry, proseLabel(item.title));
            // The item's key has the layout of an issue key.
            recordIssueKey(item.key.toString(), entry);
            from = end;
            at = end - 1; // the item's own backticks start nothing
        }
    }
}

void MCPHandleTable::absorbProse(const QString& text, const std::optional<QString>& defaultKind) {
    noteSeenIdsInText(text);
    learnListItems(text, defaultKind);
}

std::optional<QString> MCPHandleTable::hint(const QString& lowerId) const {
    const qint32 entry = findEntry(lowerId);
    if (entry < 0 || !(m_entries[std::size_t(entry)].has & Entry::Hint))
        return std::nullopt;
    return m_entries[std::size_t(entry)].hint;
}

void MCPHandleTable::mintHandles(const QJsonValue& value, const std::optional<QString>& parentKey,
                                 const std::optional<QString>& defaultKind) {
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (const QJsonValue& element : array)
            mintHandles(element, parentKey, defaultKind);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    const QJsonValue id = object.value("id"_L1);
    if (id.isString() && isUUID(id.toString())) {
        const QString text = id.toString();
        handle(text, recordKind(object, parentKey, defaultKind, hint(text.toLower())));
    }
    // Sorted, so that the numbering of the records does not depend on the map's order.
    for (const QString& key : sortedKeys(object)) {
        if (key == "id"_L1)
            continue;
        const QJsonValue member = object.value(key);
        if (member.isArray() || member.isObject())
            mintHandles(member, key, defaultKind);
    }
}

QJsonValue MCPHandleTable::rewriteIds(const QJsonValue& value, const std::optional<QString>& parentKey,
                                      const QJsonObject& parent, const std::optional<QString>& defaultKind) {
    switch (value.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        QJsonObject out;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            out.insert(it.key(), rewriteIds(it.value(), it.key(), object, defaultKind));
        return out;
    }
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        QJsonArray out;
        for (const QJsonValue& element : array)
            out.append(rewriteIds(element, parentKey, parent, defaultKind));
        return out;
    }
    case QJsonValue::String: {
        const QString text = value.toString();
        if (!isUUID(text))
            return value;
        return handle(text, valueKind(parentKey, parent, defaultKind, hint(text.toLower())));
    }
    default:
        return value;
    }
}

JSONValue MCPHandleTable::rewriteJSON(const JSONValue& value, const std::optional<QString>& defaultKind) {
    noteSeenIds(value);
    mintHandles(value.toQJsonValue(), std::nullopt, defaultKind);
    return JSONValue::fromQJsonValue(
        rewriteIds(value.toQJsonValue(), std::nullopt, QJsonObject(), defaultKind));
}

namespace {

// The text with each 36-character stretch at the given ascending, disjoint starts replaced by
// its text, built in one pass: replacing in place moves the whole tail each time.
QString spliced(const QString& text, const QList<std::pair<qsizetype, QString>>& replacements) {
    if (replacements.isEmpty())
        return text;
    qsizetype size = text.size();
    for (const auto& [start, replacement] : replacements)
        size += replacement.size() - kUUIDLength;
    QString out;
    out.reserve(size);
    qsizetype from = 0;
    for (const auto& [start, replacement] : replacements) {
        out.append(QStringView(text).sliced(from, start - from));
        out.append(replacement);
        from = start + kUUIDLength;
    }
    out.append(QStringView(text).sliced(from));
    return out;
}

} // namespace

QString MCPHandleTable::rewriteProse(const QString& text, const std::optional<QString>& defaultKind) {
    // One walk over the UUIDs of the text. The same ids recur (an assignee on every item, a
    // listed id again in its link), and each is the table's entry at once; the quoted pairs
    // are minted first, in order, then the free ids, so that the numbering stays the same.
    // Everything an id's role depends on in the text around it is read in that walk: a text of
    // megabytes has left the cache by the time the handles are minted, and reading it again at
    // every id cost more per character the longer the text.
    struct Found {
        qsizetype start;
        qint32 entry; // the table's entry of the id standing here
        qint32 key;   // the quoted pair's key, an index into the keys; -1 when not in one
        enum Role : char { Pair, Free, Kept } role;
    };
    struct PairKey {
        QStringView key;
        bool byRecord; // "id" or a container's: the kind is the record's own
        QString kind;  // else the key's, worked out once
    };
    QList<Found> found;
    // UUIDs do not overlap: this bounds their number, and pages not written cost nothing.
    found.reserve(text.size() / kUUIDLength);
    QList<PairKey> pairKeys;
    QHash<QStringView, qint32> pairKeyIndex;
    const qsizetype entriesBefore = qsizetype(m_entries.size());
    // Links come in ascending order and do not overlap one another, so the links a UUID might
    // overlap start at the first one not ended before it.
    const QList<std::pair<qsizetype, qsizetype>> linkRanges = links(text);
    qsizetype firstLink = 0;
    QList<std::pair<qsizetype, qsizetype>> nearby;
    qsizetype pairFrom = 0;
    UUIDValue value;
    for (qsizetype at = nextUUID(text, 0, nullptr, &value); at >= 0;
         at = nextUUID(text, at + kUUIDLength, nullptr, &value)) {
        const qint32 entry = uuidEntryFor(value.high, value.low, QStringView(text).sliced(at, kUUIDLength));
        m_entries[std::size_t(entry)].has |= Entry::Seen;
        Found spot{at, entry, -1, Found::Free};
        if (const auto key = quotedPairKey(text, at, pairFrom)) {
            auto known = pairKeyIndex.constFind(*key);
            if (known == pairKeyIndex.constEnd()) {
                known = pairKeyIndex.insert(*key, static_cast<qint32>(pairKeys.size()));
                pairKeys.append(PairKey{*key, *key == u"id" || containerKeys().contains(*key), QString()});
            }
            spot.key = *known;
            spot.role = Found::Pair;
            pairFrom = at + kUUIDLength + 1;
        } else {
            const qsizetype end = at + kUUIDLength;
            while (firstLink < linkRanges.size() && linkRanges.at(firstLink).second <= at)
                ++firstLink;
            nearby.clear();
            for (qsizetype i = firstLink; i < linkRanges.size() && linkRanges.at(i).first < end; ++i)
                nearby.append(linkRanges.at(i));
            if (!isStandaloneId({at, end}, nearby, text))
                spot.role = Found::Kept;
        }
        found.append(spot);
    }
    // The listed ids are asked for in ascending order within each kind of item, so the search
    // goes on from the last one found.
    qsizetype cursor = 0;
    learnListItems(
        text, defaultKind,
        [&](QStringView uuid) {
            // A listed id is one of the text's own, found at its place.
            const qsizetype start = uuid.data() - text.data();
            if (cursor >= found.size() || found.at(cursor).start > start)
                cursor = std::lower_bound(found.cbegin(), found.cend(), start,
                                          [](const Found& f, qsizetype s) { return f.start < s; }) -
                         found.cbegin();
            while (cursor < found.size() && found.at(cursor).start < start)
                ++cursor;
            if (cursor < found.size() && found.at(cursor).start == start)
                return found.at(cursor).entry;
            UUIDValue listed;
            uuidAt(uuid, 0, nullptr, &listed);
            return uuidEntryFor(listed.high, listed.low, uuid);
        },
        qsizetype(m_entries.size()) - entriesBefore);
    if (found.isEmpty())
        return text;

    const QString fallbackKind = defaultKind.value_or(u"item"_s);
    // The kind is worked out only for an id that has no handle yet.
    const auto putHandle = [this](qint32 entry, const auto& kindOf) {
        if (m_entries[std::size_t(entry)].handle.isNull())
            mintNewHandle(entry, kindOf());
    };
    const auto hintOf = [this](qint32 entry) -> const QString* {
        const Entry& record = m_entries[std::size_t(entry)];
        return (record.has & Entry::Hint) ? &record.hint : nullptr;
    };
    for (const Found& uuid : std::as_const(found)) {
        if (uuid.role != Found::Pair)
            continue;
        putHandle(uuid.entry, [&]() -> QString {
            PairKey& key = pairKeys[uuid.key];
            if (key.byRecord) {
                const QString* hinted = hintOf(uuid.entry);
                return hinted ? *hinted : fallbackKind;
            }
            // Under a key other than "id" or a container's, the kind is the key's alone.
            if (key.kind.isNull())
                key.kind = valueKind(key.key.toString(), QJsonObject(), defaultKind, std::nullopt);
            return key.kind;
        });
    }
    qsizetype size = text.size();
    for (const Found& uuid : std::as_const(found)) {
        if (uuid.role == Found::Kept)
            continue;
        if (uuid.role == Found::Free)
            putHandle(uuid.entry, [&]() -> QString {
                const QString* hinted = hintOf(uuid.entry);
                return hinted ? *hinted : fallbackKind;
            });
        size += m_entries[std::size_t(uuid.entry)].handle.size() - kUUIDLength;
    }

    QString out;
    out.reserve(size);
    qsizetype from = 0;
    for (const Found& uuid : std::as_const(found)) {
        if (uuid.role == Found::Kept)
            continue;
        out.append(QStringView(text).sliced(from, uuid.start - from));
        out.append(m_entries[std::size_t(uuid.entry)].handle);
        from = uuid.start + kUUIDLength;
    }
    out.append(QStringView(text).sliced(from));
    return out;
}

QString MCPHandleTable::replaceKnownIds(const QString& text) const {
    QList<std::pair<qsizetype, QString>> known;
    for (qsizetype at = nextUUID(text, 0); at >= 0; at = nextUUID(text, at + kUUIDLength)) {
        if (auto found = existingHandle(text.sliced(at, kUUIDLength)))
            known.append({at, *std::move(found)});
    }
    return spliced(text, known);
}

namespace {

template <class IdForHandle>
QJsonValue withIds(const QJsonValue& value, const IdForHandle& idByHandle) {
    switch (value.type()) {
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        QJsonObject out;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            out.insert(it.key(), withIds(it.value(), idByHandle));
        return out;
    }
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        QJsonArray out;
        for (const QJsonValue& element : array)
            out.append(withIds(element, idByHandle));
        return out;
    }
    case QJsonValue::String: {
        const std::optional<QString> found = idByHandle(value.toString());
        if (!found)
            return value;
        return *found;
    }
    default:
        return value;
    }
}

} // namespace

JSONValue MCPHandleTable::idsForHandles(const JSONValue& value) const {
    return JSONValue::fromQJsonValue(
        withIds(value.toQJsonValue(), [this](const QString& text) { return idForHandle(text); }));
}

void MCPHandleTable::setUnsettledWrite(const QString& write, UnsettledWrite unsettled) {
    m_unsettled.insert(write, std::move(unsettled));
}

std::optional<MCPHandleTable::UnsettledWrite> MCPHandleTable::unsettledWrite(const QString& write) const {
    const auto found = m_unsettled.constFind(write);
    if (found == m_unsettled.constEnd())
        return std::nullopt;
    return *found;
}

void MCPHandleTable::settleWrite(const QString& write) {
    m_unsettled.remove(write);
}

void MCPHandleTable::reset() {
    m_entries = {};
    m_uuidSlots = {};
    m_uuidCount = 0;
    m_entryByOtherId.clear();
    m_entriesByPrefix.clear();
    m_entryByIdentifier.clear();
    m_memoryVersions.clear();
    m_readStamps.clear();
    m_prefixByKind.clear();
}

void MCPHandleTable::stampRead(const QString& id, quint64 clock) {
    m_readStamps.insert(id.toLower(), clock);
}

std::optional<quint64> MCPHandleTable::readStamp(const QString& id) const {
    const auto found = m_readStamps.constFind(id.toLower());
    if (found == m_readStamps.constEnd())
        return std::nullopt;
    return *found;
}

void MCPHandleTable::stampRecordsRead(const JSONValue& value, quint64 clock) {
    if (const auto elements = value.arrayValue()) {
        for (const JSONValue& element : *elements)
            stampRecordsRead(element, clock);
        return;
    }
    const auto members = value.objectValue();
    if (!members)
        return;
    if (const auto id = members->value(u"id"_s).stringValue(); id && isUUID(*id))
        stampRead(*id, clock);
    for (const JSONValue& member : *members)
        stampRecordsRead(member, clock);
}

} // namespace orvane
