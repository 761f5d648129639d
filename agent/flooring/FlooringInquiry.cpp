/*
 * Converts flooring inquiries between JSON and C++ structs, and their date-times between text and
 * instants. Decoding starts at the FlooringInquiry codec, which reads its members in turn and
 * reaches the nested codecs through the shared decode helpers; encoding walks the same tree the
 * other way. Window bounds pass through decodeFlooringDate on the way in and formatBusinessDate on
 * the way out. Each decode and encode pair must keep the same keys, or a written inquiry can't be
 * read back.
 */
#include "agent/flooring/FlooringInquiry.h"

#include "agent/core/AgentClock.h"
#include "api/core/OrvaneCoding.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

std::optional<QDateTime> FlooringDate::parse(QStringView text) {
    return OrvaneCoding::parseISO8601(text);
}

QDateTime FlooringDate::wholeSeconds(const QDateTime& instant) {
    // For -1500 ms this gives -((1500 + 999) / 1000) = -2, where plain division would give -1;
    // exactly -1000 ms stays at -1.
    const qint64 ms = instant.toMSecsSinceEpoch();
    // Floor, also before 1970, where integer division would round towards zero.
    const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
}

// The offset is looked up for the instant itself, so one zone gives different offsets in summer
// and winter: Denver is -07:00 in January and -06:00 in July.
QString FlooringDate::format(const QDateTime& instant, const QTimeZone& timeZone) {
    const QDateTime whole = wholeSeconds(instant);
    // A written offset has whole minutes, so a zone's local mean time (Denver's was 6 h 59 min
    // 56 s behind UTC before 1883) is written with its minutes and the wall time that goes with
    // them: the text still names the same instant, and reading it back changes nothing.
    const int zoneOffset = timeZone.offsetFromUtc(whole);
    // The remainder keeps the sign of the offset, so this cuts towards zero: -25196 has the
    // remainder -56 and becomes -25140, written as -06:59.
    const int offset = zoneOffset - zoneOffset % 60;
    // The wall time is the instant moved by the offset, read as UTC: one zone lookup instead
    // of a conversion.
    const QDateTime local = whole.addSecs(offset);
    // These read as the zone's wall time only because wholeSeconds returns its result in UTC. If
    // it came back in another zone, that zone's offset would be counted as well.
    const QDate date = local.date();
    const QTime time = local.time();
    const int magnitude = offset < 0 ? -offset : offset;
    // The sign comes from the offset and the digits from its magnitude: 19800 gives 19800 / 3600 =
    // 5 hours and 1800 / 60 = 30 minutes, so "+05:30".
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d%s%02d:%02d", date.year(), date.month(),
                             date.day(), time.hour(), time.minute(), time.second(), offset < 0 ? "-" : "+",
                             magnitude / 3600, (magnitude % 3600) / 60);
}

// The window encoder writes both bounds through this, so a change of zone or format here changes
// the text of every encoded window.
QString formatBusinessDate(const QDateTime& instant) {
    return FlooringDate::format(instant, AgentClock::timeZone());
}

QDateTime decodeFlooringDate(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    const QString text = decodeRequired<QString>(object, key, path);
    if (auto instant = FlooringDate::parse(text))
        return *instant;
    // The key is added to the path so that the error points at the field itself and not at the
    // object around it. The rejected text is part of the message.
    throw DecodingError::dataCorrupted(path.key(key),
                                       QStringLiteral("Not an ISO 8601 date-time with an offset: ") + text);
}

FlooringInquiry::Contract JsonCodec<FlooringInquiry::Contract>::decode(JsonRef value,
                                                                       const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    // The values fill the struct by position, and all three are strings: reordering Contract's
    // fields without changing this list would still compile and would swap them silently.
    return {decodeRequired<QString>(o, "id"_L1, path), decodeRequired<QString>(o, "version"_L1, path),
            decodeRequired<QString>(o, "digest"_L1, path)};
}

QJsonValue JsonCodec<FlooringInquiry::Contract>::encode(const FlooringInquiry::Contract& v) {
    // QJsonObject keeps its keys sorted, so the order written here has no effect on the output.
    return QJsonObject{{"id"_L1, v.id}, {"version"_L1, v.version}, {"digest"_L1, v.digest}};
}

FlooringInquiry::Location JsonCodec<FlooringInquiry::Location>::decode(JsonRef value,
                                                                       const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    // Filled by position like Contract, so this list has to follow the field order of Location.
    return {decodeRequired<QString>(o, "country"_L1, path), decodeRequired<QString>(o, "region"_L1, path),
            decodeRequired<QString>(o, "postalCode"_L1, path)};
}

QJsonValue JsonCodec<FlooringInquiry::Location>::encode(const FlooringInquiry::Location& v) {
    return QJsonObject{{"country"_L1, v.country}, {"region"_L1, v.region}, {"postalCode"_L1, v.postalCode}};
}

// Fields are assigned by name here, so the struct's order doesn't matter. The order of the lines
// decides only which of several bad members is reported, because the first failure leaves the
// function.
FlooringInquiry::Project JsonCodec<FlooringInquiry::Project>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    FlooringInquiry::Project p;
    p.location = decodeRequired<FlooringInquiry::Location>(o, "location"_L1, path);
    p.service = decodeRequired<QString>(o, "service"_L1, path);
    p.material = decodeRequired<FlooringInquiry::Material>(o, "material"_L1, path);
    p.areaSqFt = decodeRequired<qint64>(o, "areaSqFt"_L1, path);
    // A member left out stays an empty optional, which is not the same as the enum's own unknown
    // case: that one means the sender wrote "unknown".
    p.existingFloor = strictjson::optionalMember<FlooringInquiry::ExistingFloor>(o, "existingFloor"_L1, path);
    p.removalRequired = strictjson::optionalMember<bool>(o, "removalRequired"_L1, path);
    p.subfloorCondition =
        strictjson::optionalMember<FlooringInquiry::SubfloorCondition>(o, "subfloorCondition"_L1, path);
    p.rooms = strictjson::optionalMember<qint64>(o, "rooms"_L1, path);
    // Kept as the text received; unlike the window bounds it is not parsed as a date-time here.
    p.targetStart = strictjson::optionalMember<QString>(o, "targetStart"_L1, path);
    p.budgetMaxCents = strictjson::optionalMember<qint64>(o, "budgetMaxCents"_L1, path);
    return p;
}

QJsonValue JsonCodec<FlooringInquiry::Project>::encode(const FlooringInquiry::Project& v) {
    // The required members go straight into the object, and the optional ones follow through
    // putOptional. The material is written as its WireCases text, so luxuryVinylPlank becomes
    // "luxury_vinyl_plank".
    QJsonObject o{{"location"_L1, encodeValue(v.location)},
                  {"service"_L1, v.service},
                  {"material"_L1, wireText(v.material)},
                  {"areaSqFt"_L1, v.areaSqFt}};
    strictjson::putOptional(o, "existingFloor"_L1, v.existingFloor);
    strictjson::putOptional(o, "removalRequired"_L1, v.removalRequired);
    strictjson::putOptional(o, "subfloorCondition"_L1, v.subfloorCondition);
    strictjson::putOptional(o, "rooms"_L1, v.rooms);
    strictjson::putOptional(o, "targetStart"_L1, v.targetStart);
    strictjson::putOptional(o, "budgetMaxCents"_L1, v.budgetMaxCents);
    return o;
}

FlooringInquiry::PreferredWindow JsonCodec<FlooringInquiry::PreferredWindow>::decode(JsonRef value,
                                                                                     const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    FlooringInquiry::PreferredWindow w;
    // The bounds get their instants from the offsets in their own texts. timeZone plays no part in
    // reading them and is kept as plain text.
    w.start = decodeFlooringDate(o, "start"_L1, path);
    w.end = decodeFlooringDate(o, "end"_L1, path);
    w.timeZone = decodeRequired<QString>(o, "timeZone"_L1, path);
    return w;
}

QJsonValue JsonCodec<FlooringInquiry::PreferredWindow>::encode(const FlooringInquiry::PreferredWindow& v) {
    // Written in the business zone whatever the window's own zone says; the instants are kept.
    return QJsonObject{{"start"_L1, formatBusinessDate(v.start)},
                       {"end"_L1, formatBusinessDate(v.end)},
                       {"timeZone"_L1, v.timeZone}};
}

FlooringInquiry::SiteAddress JsonCodec<FlooringInquiry::SiteAddress>::decode(JsonRef value,
                                                                             const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    FlooringInquiry::SiteAddress a;
    a.line1 = decodeRequired<QString>(o, "line1"_L1, path);
    // The only member of the address that may be missing; the encoder adds it separately for the
    // same reason.
    a.line2 = strictjson::optionalMember<QString>(o, "line2"_L1, path);
    a.city = decodeRequired<QString>(o, "city"_L1, path);
    a.region = decodeRequired<QString>(o, "region"_L1, path);
    a.postalCode = decodeRequired<QString>(o, "postalCode"_L1, path);
    a.country = decodeRequired<QString>(o, "country"_L1, path);
    return a;
}

QJsonValue JsonCodec<FlooringInquiry::SiteAddress>::encode(const FlooringInquiry::SiteAddress& v) {
    QJsonObject o{{"line1"_L1, v.line1},
                  {"city"_L1, v.city},
                  {"region"_L1, v.region},
                  {"postalCode"_L1, v.postalCode},
                  {"country"_L1, v.country}};
    strictjson::putOptional(o, "line2"_L1, v.line2);
    return o;
}

FlooringInquiry::Contact JsonCodec<FlooringInquiry::Contact>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    // All three are optional, so an empty object still decodes to a Contact. An inquiry can thus
    // hold a contact without details, which differs from holding no contact. The values are placed
    // by position and share one type, so the order must match the struct.
    return {strictjson::optionalMember<QString>(o, "name"_L1, path),
            strictjson::optionalMember<QString>(o, "email"_L1, path),
            strictjson::optionalMember<QString>(o, "phone"_L1, path)};
}

QJsonValue JsonCodec<FlooringInquiry::Contact>::encode(const FlooringInquiry::Contact& v) {
    QJsonObject o;
    strictjson::putOptional(o, "name"_L1, v.name);
    strictjson::putOptional(o, "email"_L1, v.email);
    strictjson::putOptional(o, "phone"_L1, v.phone);
    return o;
}

// Nested values are decoded on the way, and a failure in any of them leaves this function by
// exception, so a caller never gets a half-filled inquiry.
FlooringInquiry JsonCodec<FlooringInquiry>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    FlooringInquiry i;
    i.requestId = decodeRequired<QString>(o, "requestId"_L1, path);
    i.businessId = decodeRequired<QString>(o, "businessId"_L1, path);
    // Read as given; it is not compared with contractSkillId here.
    i.skillId = decodeRequired<QString>(o, "skillId"_L1, path);
    i.contract = decodeRequired<FlooringInquiry::Contract>(o, "contract"_L1, path);
    i.intent = decodeRequired<FlooringInquiry::Intent>(o, "intent"_L1, path);
    i.project = decodeRequired<FlooringInquiry::Project>(o, "project"_L1, path);
    i.preferredWindows =
        strictjson::optionalList<FlooringInquiry::PreferredWindow>(o, "preferredWindows"_L1, path);
    i.siteAddress = strictjson::optionalMember<FlooringInquiry::SiteAddress>(o, "siteAddress"_L1, path);
    i.contact = strictjson::optionalMember<FlooringInquiry::Contact>(o, "contact"_L1, path);
    i.authorizationId = decodeRequired<QString>(o, "authorizationId"_L1, path);
    return i;
}

QJsonValue JsonCodec<FlooringInquiry>::encode(const FlooringInquiry& v) {
    QJsonObject o{{"requestId"_L1, v.requestId},
                  {"businessId"_L1, v.businessId},
                  {"skillId"_L1, v.skillId},
                  {"contract"_L1, encodeValue(v.contract)},
                  {"intent"_L1, wireText(v.intent)},
                  {"project"_L1, encodeValue(v.project)},
                  {"authorizationId"_L1, v.authorizationId}};
    // Tests whether a list is present, not whether it has entries: an empty list is written as [],
    // and an absent one leaves out the key. Testing for emptiness instead would lose that
    // difference when the text is read back.
    if (v.preferredWindows)
        o.insert("preferredWindows"_L1, strictjson::encodeList(*v.preferredWindows));
    strictjson::putOptional(o, "siteAddress"_L1, v.siteAddress);
    strictjson::putOptional(o, "contact"_L1, v.contact);
    return o;
}

} // namespace orvane
