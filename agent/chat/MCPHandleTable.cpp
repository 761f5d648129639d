#include "agent/chat/MCPHandleTable.h"

#include "agent/chat/UnicodeOrder.h"
#include "ai/dispatch/ToolJSON.h"
#include "api/core/TextTrim.h"

#include <algorithm>
#include <cmath>
#include <QJsonArray>
#include <QRegularExpression>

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

bool isHex(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

// Whether the 36 characters from `start` have the UUID layout: hexadecimal digits in groups of
// 8, 4, 4, 4 and 12 joined by hyphens. The classes are ASCII, so this is the pattern itself.
bool uuidAt(const QString& text, qsizetype start) {
    if (start < 0 || text.size() - start < kUUIDLength)
        return false;
    for (qsizetype i = 0; i < kUUIDLength; ++i) {
        const QChar c = text.at(start + i);
        const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphen ? c != u'-' : !isHex(c))
            return false;
    }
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
qsizetype nextUUID(const QString& text, qsizetype from) {
    // A UUID starting at i has its first hyphen at i + 8: the hyphens, found in order, give the
    // possible starts in order.
    const qsizetype first = std::max<qsizetype>(from, 0);
    for (qsizetype hyphen = text.indexOf(u'-', first + 8);
         hyphen >= 0 && hyphen - 8 + kUUIDLength <= text.size(); hyphen = text.indexOf(u'-', hyphen + 1)) {
        if (uuidAt(text, hyphen - 8))
            return hyphen - 8;
    }
    return -1;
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

QString valueKind(const std::optional<QString>& key, const QJsonObject& parent,
                  const std::optional<QString>& defaultKind, const std::optional<QString>& hint) {
    if (!key || *key == "id"_L1 || MCPHandleTable::containerKeys().contains(*key))
        return hint ? *hint : defaultKind ? *defaultKind : u"item"_s;
    if (*key == "entityId"_L1) {
        const QJsonValue type = parent.value("entityType"_L1);
        if (isAcceptableKind(type))
            return type.toString();
    }
    const qsizetype length = characterCount(*key);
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

const QRegularExpression& MCPHandleTable::jsonPairPattern() {
    static const QRegularExpression pattern = compiled(
        uR"re("(\w+)"\s*:\s*"([0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12})")re"_s);
    return pattern;
}

const QRegularExpression& MCPHandleTable::linkPattern() {
    static const QRegularExpression pattern = compiled(uR"re([A-Za-z][A-Za-z0-9+.\-]*://[^\s"'<>`)\]]+)re"_s);
    return pattern;
}

const QRegularExpression& MCPHandleTable::kindListItemPattern() {
    static const QRegularExpression pattern = compiled(
        uR"re(- \[([a-z_]+)\] \*\*([^\n]+?)\*\*(?: — ([^\n]*))?\n[ \t]*- id: `([0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12})`)re"_s);
    return pattern;
}

const QRegularExpression& MCPHandleTable::keyListItemPattern() {
    static const QRegularExpression pattern = compiled(
        uR"re(- `([A-Za-z][A-Za-z0-9]{0,9}-\d{1,7})` \*\*([^\n]+?)\*\*[^\n]*\n[ \t]*- id: `([0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12})`)re"_s);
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
    const qsizetype length = characterCount(word);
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

QString MCPHandleTable::handle(const QString& id, const QString& kind, const std::optional<QString>& label) {
    const QString key = id.toLower();
    if (isUUID(id))
        m_seen.insert(key);
    if (label) {
        if (auto cleaned = cleanLabel(*label))
            m_labelById.insert(key, *cleaned);
    }
    if (const auto existing = m_handleById.constFind(key); existing != m_handleById.constEnd())
        return *existing;
    const QString prefix = handlePrefix(kind);
    const qint64 number = m_counters.value(prefix, 0) + 1;
    m_counters.insert(prefix, number);
    const QString minted = prefix + QString::number(number);
    m_handleById.insert(key, minted);
    m_idByHandle.insert(minted, key);
    return minted;
}

std::optional<QString> MCPHandleTable::existingHandle(const QString& id) const {
    return lowerKeyLookup(m_handleById, id);
}

std::optional<QString> MCPHandleTable::idForHandle(const QString& handle) const {
    return lowerKeyLookup(m_idByHandle, handle);
}

std::optional<QString> MCPHandleTable::label(const QString& id) const {
    return lowerKeyLookup(m_labelById, id);
}

std::optional<QString> MCPHandleTable::identifier(const QString& id) const {
    return lowerKeyLookup(m_identifierById, id);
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
    const QString key = id.toLower();
    if (isUUID(id))
        m_seen.insert(key);
    m_identifierById.insert(key, issueKey);
    m_idByIdentifier.insert(issueKey.toUpper(), key);
}

std::optional<QString> MCPHandleTable::idForIdentifier(const QString& issueKey) const {
    const auto found = m_idByIdentifier.constFind(issueKey.toUpper());
    if (found == m_idByIdentifier.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QString> MCPHandleTable::resolve(const QString& reference) const {
    const QString text = reference.trimmed();
    if (isUUID(text)) {
        // A well-formed identifier that no result of this chat carried is refused.
        const QString key = text.toLower();
        if (m_seen.contains(key))
            return key;
        return std::nullopt;
    }
    if (auto id = idForHandle(text))
        return id;
    return idForIdentifier(text);
}

bool MCPHandleTable::hasSeen(const QString& id) const {
    return m_seen.contains(id.toLower());
}

void MCPHandleTable::setRevision(qint64 revision, const QString& id) {
    m_revisions.insert(id.toLower(), revision);
}

std::optional<qint64> MCPHandleTable::revision(const QString& id) const {
    return lowerKeyLookup(m_revisions, id);
}

void MCPHandleTable::forgetRevision(const QString& id) {
    m_revisions.remove(id.toLower());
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
        if (uuidAt(text, 0))
            m_seen.insert(text.toLower());
        return;
    }
    if (!mayHoldUUID(text))
        return;
    for (qsizetype at = nextUUID(text, 0); at >= 0; at = nextUUID(text, at + kUUIDLength))
        m_seen.insert(text.sliced(at, kUUIDLength).toLower());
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
        const QString key = id.toLower();
        // A member that is missing reads as undefined, so one lookup tells both.
        QJsonValue labelSource = record.value("title"_L1);
        if (labelSource.isUndefined())
            labelSource = record.value("name"_L1);
        std::optional<QString> cleaned;
        if (labelSource.isString())
            cleaned = cleanLabel(labelSource.toString());
        if (cleaned) {
            m_labelById.insert(key, *cleaned);
        } else {
            const auto email = textMember(record, "email"_L1);
            if (email && !email->isEmpty() && !m_labelById.contains(key))
                m_labelById.insert(key, *email);
        }
        if (const auto issueKey = textMember(record, "identifier"_L1); issueKey && isIssueKey(*issueKey)) {
            m_seen.insert(key);
            m_identifierById.insert(key, *issueKey);
            m_idByIdentifier.insert(issueKey->toUpper(), key);
        }
        QJsonValue revisionValue = record.value("revision"_L1);
        if (revisionValue.isUndefined())
            revisionValue = record.value("version"_L1);
        if (const auto number = integral(revisionValue))
            m_revisions.insert(key, *number);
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
    if (companyId && companyName)
        m_labelById.insert(companyId->toLower(), *companyName);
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

void MCPHandleTable::setProseLabel(const QString& lowerId, const QString& title) {
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty()) {
        m_labelById.remove(lowerId);
        return;
    }
    m_labelById.insert(lowerId,
                       trimmed.size() <= kLabelLimit ? trimmed : truncateWithEllipsis(trimmed, kLabelLimit));
}

void MCPHandleTable::absorbProse(const QString& text, const std::optional<QString>& defaultKind) {
    noteSeenIdsInText(text);
    auto kindItems = kindListItemPattern().globalMatch(text);
    while (kindItems.hasNext()) {
        const auto match = kindItems.next();
        const QString uuid = match.captured(4);
        const QString id = uuid.toLower();
        m_entityHintById.insert(id, match.captured(1));
        setProseLabel(id, match.captured(2));
        if (match.capturedStart(3) >= 0) {
            const QString after = trimSpacesAndTabs(match.captured(3));
            if (isIssueKey(after))
                recordIdentifier(after, uuid);
        }
    }
    auto keyItems = keyListItemPattern().globalMatch(text);
    while (keyItems.hasNext()) {
        const auto match = keyItems.next();
        const QString uuid = match.captured(3);
        const QString id = uuid.toLower();
        m_entityHintById.insert(id, defaultKind ? *defaultKind : u"issue"_s);
        setProseLabel(id, match.captured(2));
        recordIdentifier(match.captured(1), uuid);
    }
}

std::optional<QString> MCPHandleTable::hint(const QString& lowerId) const {
    const auto found = m_entityHintById.constFind(lowerId);
    if (found == m_entityHintById.constEnd())
        return std::nullopt;
    return *found;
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
    absorbProse(text, defaultKind);

    QList<std::pair<qsizetype, QString>> pairs; // where each quoted UUID starts, and its handle
    // Under a key other than "id" or a container's, the kind is the key's alone: worked out
    // once per key.
    QHash<QString, QString> kindByKey;
    auto pairMatches = jsonPairPattern().globalMatch(text);
    while (pairMatches.hasNext()) {
        const auto match = pairMatches.next();
        const QString uuid = match.captured(2);
        const QString key = match.captured(1);
        QString kind;
        if (key == "id"_L1 || containerKeys().contains(key)) {
            kind = valueKind(key, QJsonObject(), defaultKind, hint(uuid.toLower()));
        } else {
            auto known = kindByKey.constFind(key);
            if (known == kindByKey.constEnd())
                known = kindByKey.insert(key, valueKind(key, QJsonObject(), defaultKind, std::nullopt));
            kind = *known;
        }
        pairs.append({match.capturedStart(2), handle(uuid, kind)});
    }
    const QString out = spliced(text, pairs);

    QList<std::pair<qsizetype, qsizetype>> links;
    auto linkMatches = linkPattern().globalMatch(out);
    while (linkMatches.hasNext()) {
        const auto match = linkMatches.next();
        links.append({match.capturedStart(0), match.capturedEnd(0)});
    }
    // Links and UUIDs both come in ascending order, and links do not overlap one another, so
    // the links a UUID might overlap start at the first one not ended before it.
    qsizetype firstLink = 0;
    QList<std::pair<qsizetype, qsizetype>> nearby;
    QList<std::pair<qsizetype, QString>> kept;
    for (qsizetype start = nextUUID(out, 0); start >= 0; start = nextUUID(out, start + kUUIDLength)) {
        const qsizetype end = start + kUUIDLength;
        while (firstLink < links.size() && links.at(firstLink).second <= start)
            ++firstLink;
        nearby.clear();
        for (qsizetype i = firstLink; i < links.size() && links.at(i).first < end; ++i)
            nearby.append(links.at(i));
        if (!isStandaloneId({start, end}, nearby, out))
            continue;
        const QString uuid = out.sliced(start, kUUIDLength);
        const QString kind = hint(uuid.toLower()).value_or(defaultKind.value_or(u"item"_s));
        kept.append({start, handle(uuid, kind)});
    }
    return spliced(out, kept);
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

QJsonValue withIds(const QJsonValue& value, const QHash<QString, QString>& idByHandle) {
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
        const auto found = idByHandle.constFind(value.toString().toLower());
        if (found == idByHandle.constEnd())
            return value;
        return *found;
    }
    default:
        return value;
    }
}

} // namespace

JSONValue MCPHandleTable::idsForHandles(const JSONValue& value) const {
    return JSONValue::fromQJsonValue(withIds(value.toQJsonValue(), m_idByHandle));
}

void MCPHandleTable::reset() {
    m_handleById.clear();
    m_idByHandle.clear();
    m_counters.clear();
    m_labelById.clear();
    m_identifierById.clear();
    m_idByIdentifier.clear();
    m_entityHintById.clear();
    m_revisions.clear();
    m_memoryVersions.clear();
    m_seen.clear();
}

} // namespace orvane
