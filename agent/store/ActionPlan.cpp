/*
 * Turns an agentic record (plans and action attempts) into JSON and back, and gives it its
 * lookups, upserts and tallies. An attempt's key is joined from scope, kind and discriminator, its
 * request id is the hash of that key, and the key also decides whether an upsert replaces or
 * appends. Decoding goes from the record down to plans, attempts, receipts and quote bases, with
 * the coding path handed along so that an error can say where it arose. Each encoder writes the
 * member names its decoder reads, so the two must be changed together. Dates pass through
 * journaldate in both directions.
 */
#include "agent/store/ActionPlan.h"

#include "agent/core/CanonicalJSON.h"

#include <cmath>
#include <QJsonArray>
#include <QJsonObject>

namespace orvane {

using namespace Qt::StringLiterals;
using strictjson::optionalMember;
using strictjson::putOptional;

namespace {

// Seconds between 1970-01-01 and 2001-01-01.
constexpr double referenceDateOffset = 978'307'200.0;

// The member pointer chooses the field to compare, so one scan serves both attempts (by key) and
// plans (by id). The result is a copy: changing it leaves the list as it was until the entry is
// upserted again. With duplicates the earliest entry wins, and an empty list gives none.
template <class T>
std::optional<T> findFirst(const QList<T>& list, const QString& wanted, QString T::*member) {
    for (const T& entry : list) {
        if (entry.*member == wanted)
            return entry;
    }
    return std::nullopt;
}

// A match is overwritten where it stands, so the order of the list survives updates. With keys a,
// b, upserting b keeps b second, and upserting c then gives a, b, c.
template <class T>
void replaceOrAppend(QList<T>& list, const T& value, QString T::*member) {
    for (T& entry : list) {
        if (entry.*member == value.*member) {
            entry = value;
            // Stops at the first match, the same entry that findFirst would return, so a lookup
            // after an upsert sees the new value.
            return;
        }
    }
    list.append(value);
}

// A missing member and an explicit null both mean no date. Anything else must decode as a date: a
// value of the wrong type throws and is not treated as absent.
std::optional<QDateTime> optionalDate(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    const std::optional<JsonRef> found = object.member(key);
    if (!found || found->isNull())
        return std::nullopt;
    return journaldate::decode(*found, path.key(key));
}

// Unlike optionalDate, this has no way to report absence. A null fails as well, since
// journaldate::decode takes nothing but a number.
QDateTime requiredDate(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    return journaldate::decode(requireMember(object, key, path, "Date"), path.key(key));
}

// An unset date leaves the member out instead of writing null; optionalDate reads that absence
// back as none.
void putOptionalDate(QJsonObject& object, QLatin1StringView key, const std::optional<QDateTime>& value) {
    if (value)
        object.insert(key, journaldate::encode(*value));
}

QJsonArray stringArray(const QList<QString>& list) {
    QJsonArray array;
    for (const QString& text : list)
        array.append(text);
    return array;
}

} // namespace

// ---- identifiers ---------------------------------------------------------------------------

QString hexEncoded(const QByteArray& bytes) {
    // Two lowercase hex digits per byte, so a 32-byte digest becomes 64 characters.
    return QString::fromLatin1(bytes.toHex());
}

ActionAttempt::ActionAttempt(QString key, Kind kind, Condition condition, QString planId,
                             std::optional<JSONValue> arguments, State state,
                             std::optional<ActionReceipt> receipt, qint64 tries,
                             std::optional<QDateTime> startedAt, std::optional<QDateTime> finishedAt,
                             std::optional<QString> note)
    : key(std::move(key))
    , kind(kind)
    , condition(condition)
    , planId(std::move(planId))
    , arguments(std::move(arguments))
    , state(state)
    , receipt(std::move(receipt))
    , tries(tries)
    , startedAt(std::move(startedAt))
    , finishedAt(std::move(finishedAt))
    , note(std::move(note)) {
    // Must read the member: the parameter of the same name hides it here and was already moved
    // from in the initializer list, so hashing the parameter would not hash the key.
    requestId = requestIdFor(this->key);
}

// Equal scope, kind and discriminator give an equal key, and so an equal request id. For scope "s"
// and discriminator "1" the key is "s|", the kind's wire text, then "|1". Changing the separator
// or a wire text would stop new keys from matching those already stored.
QString ActionAttempt::makeKey(const QString& scope, Kind kind, const QString& discriminator) {
    return scope + u'|' + wireText(kind) + u'|' + discriminator;
}

// Depends on the key's UTF-8 bytes alone, with no time or random part, so building the attempt
// again under the same key gives the same request id.
QString ActionAttempt::requestIdFor(const QString& key) {
    return hexEncoded(sha256Digest(key.toUtf8()));
}

QList<ActionAttempt::Kind> ActionAttempt::allKinds() {
    return allWireCases<Kind>();
}

// ---- record operations -----------------------------------------------------------------------

std::optional<ActionAttempt> AgenticRecord::attempt(const QString& key) const {
    return findFirst(actions, key, &ActionAttempt::key);
}

std::optional<ResponderActionPlan> AgenticRecord::plan(const QString& id) const {
    return findFirst(plans, id, &ResponderActionPlan::id);
}

// The whole entry is replaced, not merged. The caller must pass a complete attempt, because tries,
// receipt and dates of the former entry are lost unless they were carried over.
void AgenticRecord::upsertAttempt(const ActionAttempt& attempt) {
    replaceOrAppend(actions, attempt, &ActionAttempt::key);
}

void AgenticRecord::upsertPlan(const ResponderActionPlan& plan) {
    replaceOrAppend(plans, plan, &ResponderActionPlan::id);
}

// Skipped follow-ups don't count; those in whatever other state do, finished or not. Three
// follow-up attempts with one skipped give 2.
qint64 AgenticRecord::followUpCount() const {
    qint64 count = 0;
    for (const ActionAttempt& attempt : actions) {
        if (attempt.kind == ActionAttempt::Kind::followUp && attempt.state != ActionAttempt::State::skipped)
            ++count;
    }
    return count;
}

// False for a record without attempts, since any_of over an empty range is false.
bool AgenticRecord::hasOpenAttempt() const {
    return std::any_of(actions.cbegin(), actions.cend(),
                       [](const ActionAttempt& attempt) { return attempt.isOpen(); });
}

// ---- dates ---------------------------------------------------------------------------------

QJsonValue journaldate::encode(const QDateTime& instant) {
    return double(instant.toMSecsSinceEpoch()) / 1000.0 - referenceDateOffset;
}

QDateTime journaldate::decode(JsonRef value, const CodingPath& path) {
    if (!value.isDouble())
        coding::throwMismatch(path, "Double", value);
    // Reverses encode: 1.5 becomes (1.5 + 978307200) * 1000 = 978307201500 ms.
    const double milliseconds = (value.toDouble() + referenceDateOffset) * 1000.0;
    // Past this the instant cannot be held; such a number is not a date the journal wrote.
    constexpr double limit = 8.0e15;
    // Has to come before the rounding, because llround has no defined result for a value that does
    // not fit its integer type. The isfinite test is needed for NaN, which compares false with the
    // limit and would slip past the second test.
    if (!std::isfinite(milliseconds) || std::abs(milliseconds) > limit)
        throw DecodingError::dataCorrupted(path, u"Date out of range."_s);
    // Rounds rather than truncates: most decimal fractions are inexact in a double, and cutting
    // off the remainder could lose a millisecond on each trip through the journal.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(milliseconds)), Qt::UTC);
}

// ---- codecs --------------------------------------------------------------------------------

FlooringQuoteDraft::Basis JsonCodec<FlooringQuoteDraft::Basis>::decode(JsonRef value,
                                                                       const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    FlooringQuoteDraft::Basis basis;
    basis.material = decodeRequired<FlooringInquiry::Material>(o, "material"_L1, path);
    basis.areaSqFt = decodeRequired<qint64>(o, "areaSqFt"_L1, path);
    basis.materialCentsPerSqFt = decodeRequired<qint64>(o, "materialCentsPerSqFt"_L1, path);
    basis.removalCentsPerSqFt = decodeRequired<qint64>(o, "removalCentsPerSqFt"_L1, path);
    basis.highCents = decodeRequired<qint64>(o, "highCents"_L1, path);
    basis.validUntil = requiredDate(o, "validUntil"_L1, path);
    return basis;
}

QJsonValue JsonCodec<FlooringQuoteDraft::Basis>::encode(const FlooringQuoteDraft::Basis& v) {
    return QJsonObject{{"material"_L1, wireText(v.material)},
                       {"areaSqFt"_L1, v.areaSqFt},
                       {"materialCentsPerSqFt"_L1, v.materialCentsPerSqFt},
                       {"removalCentsPerSqFt"_L1, v.removalCentsPerSqFt},
                       {"highCents"_L1, v.highCents},
                       {"validUntil"_L1, journaldate::encode(v.validUntil)}};
}

ActionReceipt JsonCodec<ActionReceipt>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    ActionReceipt receipt;
    receipt.entityType = decodeRequired<QString>(o, "entityType"_L1, path);
    receipt.id = decodeRequired<QString>(o, "id"_L1, path);
    receipt.identifier = optionalMember<QString>(o, "identifier"_L1, path);
    receipt.path = optionalMember<QString>(o, "path"_L1, path);
    receipt.summary = optionalMember<QString>(o, "summary"_L1, path);
    receipt.details = decodeRequired<QMap<QString, QString>>(o, "details"_L1, path);
    return receipt;
}

// The details are written even when the map is empty, because decode requires that member.
QJsonValue JsonCodec<ActionReceipt>::encode(const ActionReceipt& v) {
    QJsonObject o{{"entityType"_L1, v.entityType},
                  {"id"_L1, v.id},
                  {"details"_L1, encodeValue<QMap<QString, QString>>(v.details)}};
    putOptional(o, "identifier"_L1, v.identifier);
    putOptional(o, "path"_L1, v.path);
    putOptional(o, "summary"_L1, v.summary);
    return o;
}

// Members read with decodeRequired, requiredDate or requiredList must be present in every stored
// plan. A field added later has to be read as optional, or plans written before it would no longer
// decode.
ResponderActionPlan JsonCodec<ResponderActionPlan>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    ResponderActionPlan plan;
    plan.id = decodeRequired<QString>(o, "id"_L1, path);
    plan.sequence = decodeRequired<qint64>(o, "sequence"_L1, path);
    plan.createdAt = requiredDate(o, "createdAt"_L1, path);
    plan.source = decodeRequired<ResponderActionPlan::Source>(o, "source"_L1, path);
    plan.decision = decodeRequired<ResponderActionPlan::Decision>(o, "decision"_L1, path);
    plan.reason = optionalMember<QString>(o, "reason"_L1, path);
    plan.note = optionalMember<QString>(o, "note"_L1, path);
    plan.model = optionalMember<QString>(o, "model"_L1, path);
    plan.plannerCalls = decodeRequired<qint64>(o, "plannerCalls"_L1, path);
    plan.actionKeys = strictjson::requiredList<QString>(o, "actionKeys"_L1, path);
    plan.nextStep = optionalMember<QString>(o, "nextStep"_L1, path);
    plan.followUpSuggestion = optionalMember<QString>(o, "followUpSuggestion"_L1, path);
    plan.memoryEntry = optionalMember<QString>(o, "memoryEntry"_L1, path);
    plan.quote = optionalMember<FlooringQuoteDraft::Basis>(o, "quote"_L1, path);
    plan.settledAt = optionalDate(o, "settledAt"_L1, path);
    return plan;
}

QJsonValue JsonCodec<ResponderActionPlan>::encode(const ResponderActionPlan& v) {
    QJsonObject o{{"id"_L1, v.id},
                  {"sequence"_L1, v.sequence},
                  {"createdAt"_L1, journaldate::encode(v.createdAt)},
                  {"source"_L1, wireText(v.source)},
                  {"decision"_L1, wireText(v.decision)},
                  {"plannerCalls"_L1, v.plannerCalls},
                  {"actionKeys"_L1, stringArray(v.actionKeys)}};
    putOptional(o, "reason"_L1, v.reason);
    putOptional(o, "note"_L1, v.note);
    putOptional(o, "model"_L1, v.model);
    putOptional(o, "nextStep"_L1, v.nextStep);
    putOptional(o, "followUpSuggestion"_L1, v.followUpSuggestion);
    putOptional(o, "memoryEntry"_L1, v.memoryEntry);
    putOptional(o, "quote"_L1, v.quote);
    putOptionalDate(o, "settledAt"_L1, v.settledAt);
    return o;
}

ActionAttempt JsonCodec<ActionAttempt>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    // Starts from a default attempt instead of the constructor that derives the request id. An id
    // stored earlier therefore survives loading even if the derivation changes, and it is not
    // compared with the key.
    ActionAttempt attempt;
    attempt.key = decodeRequired<QString>(o, "key"_L1, path);
    attempt.requestId = decodeRequired<QString>(o, "requestId"_L1, path); // kept as stored
    attempt.kind = decodeRequired<ActionAttempt::Kind>(o, "kind"_L1, path);
    attempt.condition = decodeRequired<ActionAttempt::Condition>(o, "condition"_L1, path);
    attempt.planId = decodeRequired<QString>(o, "planId"_L1, path);
    attempt.arguments = optionalMember<JSONValue>(o, "arguments"_L1, path);
    attempt.state = decodeRequired<ActionAttempt::State>(o, "state"_L1, path);
    attempt.receipt = optionalMember<ActionReceipt>(o, "receipt"_L1, path);
    attempt.tries = decodeRequired<qint64>(o, "tries"_L1, path);
    attempt.startedAt = optionalDate(o, "startedAt"_L1, path);
    attempt.finishedAt = optionalDate(o, "finishedAt"_L1, path);
    attempt.note = optionalMember<QString>(o, "note"_L1, path);
    return attempt;
}

QJsonValue JsonCodec<ActionAttempt>::encode(const ActionAttempt& v) {
    QJsonObject o{{"key"_L1, v.key},
                  {"requestId"_L1, v.requestId},
                  {"kind"_L1, wireText(v.kind)},
                  {"condition"_L1, wireText(v.condition)},
                  {"planId"_L1, v.planId},
                  {"state"_L1, wireText(v.state)},
                  {"tries"_L1, v.tries}};
    putOptional(o, "arguments"_L1, v.arguments);
    putOptional(o, "receipt"_L1, v.receipt);
    putOptionalDate(o, "startedAt"_L1, v.startedAt);
    putOptionalDate(o, "finishedAt"_L1, v.finishedAt);
    putOptional(o, "note"_L1, v.note);
    return o;
}

// Both lists are required, though they may be empty. Entries keep their stored order, and one
// entry that fails to decode fails the whole record.
AgenticRecord JsonCodec<AgenticRecord>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    AgenticRecord record;
    record.plans = strictjson::requiredList<ResponderActionPlan>(o, "plans"_L1, path);
    record.actions = strictjson::requiredList<ActionAttempt>(o, "actions"_L1, path);
    return record;
}

QJsonValue JsonCodec<AgenticRecord>::encode(const AgenticRecord& v) {
    return QJsonObject{{"plans"_L1, strictjson::encodeList(v.plans)},
                       {"actions"_L1, strictjson::encodeList(v.actions)}};
}

} // namespace orvane
