/*
 * Compares, words and serialises the result of a flooring inquiry, which carries one of four
 * payloads: an estimate, appointment options, a request for missing information or a decline.
 * message() picks the payload by outcome and gives its text; messageLength() works out the size of
 * that same text, counting the longer forms piece by piece, so wording and counted lengths must
 * change together. The codecs read and write the payload under a key chosen by the outcome, and
 * decoding also insists on the fixed contract values that encoding writes.
 */
#include "agent/flooring/FlooringResultBody.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

// Texts count as the same when they are canonically equivalent in Unicode: "é" as one code point
// equals "e" followed by a combining accent. The plain comparison comes first and spares identical
// strings the cost of normalizing. Form D is not a compatibility form, so a ligature still differs
// from its separate letters.
bool sameContractText(const QString& a, const QString& b) {
    return a == b || a.normalized(QString::NormalizationForm_D) == b.normalized(QString::NormalizationForm_D);
}

bool sameContractTexts(const QList<QString>& a, const QList<QString>& b) {
    // The sizes must agree before the loop, which indexes b by the positions of a. Order counts
    // too: the same entries in another order are not equal.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!sameContractText(a[i], b[i]))
            return false;
    }
    return true;
}

bool operator==(const FlooringEstimate& a, const FlooringEstimate& b) {
    // Amounts and area must match exactly, while the lists use the canonical text comparison.
    // QDateTime compares moments, so valid times in different zones are equal if they name the
    // same instant. A new member has to be added here by hand to be compared.
    return a.lowCents == b.lowCents && a.highCents == b.highCents && a.basisAreaSqFt == b.basisAreaSqFt &&
           sameContractTexts(a.includes, b.includes) && sameContractTexts(a.exclusions, b.exclusions) &&
           sameContractTexts(a.assumptions, b.assumptions) && a.validUntil == b.validUntil;
}

bool operator==(const FlooringSlot& a, const FlooringSlot& b) {
    // Zone, currency, appointment type and status are constants of the type, the same for each
    // slot, so they are left out.
    return sameContractText(a.slotId, b.slotId) && a.start == b.start && a.end == b.end &&
           a.feeCents == b.feeCents && a.expiresAt == b.expiresAt;
}

bool operator==(const FlooringMissingInformation& a, const FlooringMissingInformation& b) {
    return a.fields == b.fields && sameContractText(a.reason, b.reason);
}

bool operator==(const FlooringDecline& a, const FlooringDecline& b) {
    return a.code == b.code && sameContractText(a.reason, b.reason);
}

// ---- text ------------------------------------------------------------------------------

QString FlooringResultBody::centsText(qint64 cents) {
    // The magnitude as unsigned, so the most negative value prints too.
    const quint64 magnitude = cents < 0 ? quint64(0) - quint64(cents) : quint64(cents);
    // The sign is written by itself because the whole part cannot carry it: -5 cents has a whole
    // part of 0 and prints as "-0.05". The cents are padded to two digits, so 1205 prints as
    // "12.05".
    return QString::asprintf("%s%llu.%02llu", cents < 0 ? "-" : "",
                             static_cast<unsigned long long>(magnitude / 100),
                             static_cast<unsigned long long>(magnitude % 100));
}

// summaryLineLength() counts these literals by hand, so a change of wording here needs the
// matching change there.
QString FlooringSlot::summaryLine() const {
    return formatBusinessDate(start) + " to "_L1 + formatBusinessDate(end) + " ("_L1 + timeZone +
           "), USD "_L1 + FlooringResultBody::centsText(feeCents) + ", offer expires "_L1 +
           formatBusinessDate(expiresAt);
}

namespace {

// The length of a number printed in decimal.
qsizetype digitCount(quint64 value) {
    // Starts at one because 0 still prints one digit; 1234 is divided three times and gives 4.
    qsizetype digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

qsizetype centsTextLength(qint64 cents) {
    const quint64 magnitude = cents < 0 ? quint64(0) - quint64(cents) : quint64(cents);
    // The 3 stands for the point and the two digits after it. For -1234 that is 1 for the sign, 2
    // for "12" and 3, the six characters of "-12.34".
    return (cents < 0 ? 1 : 0) + digitCount(magnitude / 100) + 3;
}

// Instants from 1000-01-02 to 9999-12-30 UTC: a zone's offset, under a day, keeps their local
// year at four digits, so the text is "YYYY-MM-DDTHH:MM:SS+HH:MM" whatever the zone.
constexpr qint64 kFourDigitYearsFrom = -30610137600;
constexpr qint64 kFourDigitYearsTo = 253402128000;
// Ten characters for the date, one for the T, eight for the time and six for the offset.
constexpr qsizetype kFourDigitDateLength = 25;

qsizetype businessDateLength(const QDateTime& instant) {
    // Ordinary times take the fixed length without being formatted. An invalid time, or one
    // outside the range, has no length known in advance and is formatted and measured instead.
    if (instant.isValid()) {
        const qint64 seconds = instant.toSecsSinceEpoch();
        if (seconds >= kFourDigitYearsFrom && seconds < kFourDigitYearsTo)
            return kFourDigitDateLength;
    }
    return formatBusinessDate(instant).size();
}

qsizetype joinedLength(const QList<QString>& texts, qsizetype separator) {
    // An empty list needs its own case, or the number of separators would be -1 and the length
    // negative. Three texts with a separator of 2 add 4. size() counts UTF-16 units, the same
    // measure as the size of the finished message.
    qsizetype length = texts.isEmpty() ? 0 : separator * (texts.size() - 1);
    for (const QString& text : texts)
        length += text.size();
    return length;
}

} // namespace

qsizetype FlooringSlot::summaryLineLength() const {
    // The numbers are the literals of summaryLine() in order: " to " is 4, " (" is 2, "), USD " is
    // 7 and ", offer expires " is 16. With three dates of 25 characters and a fee of 0, shown as
    // "0.00", the line has 108 characters plus the zone's name.
    return businessDateLength(start) + 4 + businessDateLength(end) + 2 + timeZone.size() + 7 +
           centsTextLength(feeCents) + 16 + businessDateLength(expiresAt);
}

namespace {

// estimateText() and estimateTextLength() must test against the same limit, or the length could
// describe the long form while the text is the short one. A text of exactly 4000 still goes out in
// full.
constexpr qsizetype kFullEstimateLimit = 4000;

constexpr QLatin1StringView kEstimateShortTail{
    ". Review the full estimate details for inclusions, exclusions and assumptions. Next: request "
    "inspection options."};
constexpr QLatin1StringView kAppointmentsHead{"Available onsite measurement times: "};
constexpr QLatin1StringView kAppointmentsTail{". Times are not held and no appointment is booked."};

QString estimateText(const FlooringEstimate& e) {
    const QString validity = formatBusinessDate(e.validUntil);
    const QString head = "Preliminary estimate: USD "_L1 + FlooringResultBody::centsText(e.lowCents) +
                         " to "_L1 + FlooringResultBody::centsText(e.highCents) + " for "_L1 +
                         QString::number(e.basisAreaSqFt) + " square feet. Nonbinding."_L1;
    const QString full = head + " Includes: "_L1 + e.includes.join(", "_L1) + ". Excludes: "_L1 +
                         e.exclusions.join(", "_L1) + ". Assumptions: "_L1 + e.assumptions.join(", "_L1) +
                         ". Valid until "_L1 + validity + "."_L1;
    if (full.size() <= kFullEstimateLimit)
        return full;
    // The three lists are dropped here, while amounts, area and validity stay. No full stop
    // follows the date because the tail begins with one.
    return head + " Valid until "_L1 + validity + kEstimateShortTail;
}

// Each piece as estimateText writes it.
qsizetype estimateTextLength(const FlooringEstimate& e) {
    const qsizetype validity = businessDateLength(e.validUntil);
    const qint64 area = e.basisAreaSqFt;
    const qsizetype areaLength =
        (area < 0 ? 1 : 0) + digitCount(area < 0 ? quint64(0) - quint64(area) : quint64(area));
    // 26 is "Preliminary estimate: USD ", 4 is " to ", 5 is " for " and 25 is " square feet.
    // Nonbinding.".
    const qsizetype head =
        26 + centsTextLength(e.lowCents) + 4 + centsTextLength(e.highCents) + 5 + areaLength + 25;
    // 11, 12, 15 and 14 are the labels from " Includes: " to ". Valid until ", each 2 is the ", "
    // between entries, and the last 1 is the closing full stop.
    const qsizetype full = head + 11 + joinedLength(e.includes, 2) + 12 + joinedLength(e.exclusions, 2) + 15 +
                           joinedLength(e.assumptions, 2) + 14 + validity + 1;
    if (full <= kFullEstimateLimit)
        return full;
    return head + 13 + validity + kEstimateShortTail.size();
}

QString appointmentsText(const FlooringAppointments& a) {
    QStringList lines;
    lines.reserve(a.slots.size());
    for (const FlooringSlot& slot : a.slots)
        lines.append(slot.summaryLine());
    return kAppointmentsHead + lines.join("; "_L1) + kAppointmentsTail;
}

qsizetype appointmentsTextLength(const FlooringAppointments& a) {
    qsizetype length = kAppointmentsHead.size() + kAppointmentsTail.size();
    for (const FlooringSlot& slot : a.slots)
        length += slot.summaryLineLength();
    // Without the test an empty list would subtract 2. Three slots add 4, for two separators of ";
    // ".
    if (!a.slots.isEmpty())
        length += 2 * (a.slots.size() - 1);
    return length;
}

} // namespace

QString FlooringResultBody::message() const {
    // The accessors are dereferenced without a check, which relies on outcome() naming the payload
    // that is held. With no default case, a compiler that warns about switches can point out a new
    // outcome that has no text.
    switch (outcome()) {
    case Outcome::estimate:
        return estimateText(*estimate());
    case Outcome::appointmentOptions:
        return appointmentsText(*appointments());
    case Outcome::needsInformation:
        return missingInformation()->reason;
    case Outcome::declined:
        return decline()->reason;
    }
    return {};
}

qsizetype FlooringResultBody::messageLength() const {
    // Each case has to give the size of what message() returns for it. The last two outcomes store
    // their text ready made, so its size is read directly.
    switch (outcome()) {
    case Outcome::estimate:
        return estimateTextLength(*estimate());
    case Outcome::appointmentOptions:
        return appointmentsTextLength(*appointments());
    case Outcome::needsInformation:
        return missingInformation()->reason.size();
    case Outcome::declined:
        return decline()->reason.size();
    }
    return 0;
}

// ---- JSON ------------------------------------------------------------------------------

namespace {

// Gives ["a", "b"], or [] for an empty list, for use in the error text of a failed list
// comparison.
QString quotedList(const QList<QString>& items) {
    QStringList quoted;
    for (const QString& item : items)
        quoted.append(u'"' + item + u'"');
    return u'[' + quoted.join(", "_L1) + u']';
}

[[noreturn]] void throwConstant(const CodingPath& path, const QString& expected, const QString& found) {
    throw DecodingError::dataCorrupted(path, "Expected the contract constant "_L1 + expected + ", found "_L1 +
                                                 found);
}

void requireConstant(JsonRef o, QLatin1StringView key, const CodingPath& path, QLatin1StringView expected) {
    // An exact comparison, without the canonical equivalence used for free text. The key is added
    // to the path so that the error points at the member that differs.
    const QString found = decodeRequired<QString>(o, key, path);
    if (found != expected)
        throwConstant(path.key(key), expected, found);
}

// Expected text must be passed as a Latin-1 view, not as a bare literal: a char pointer converts
// to bool by a built-in conversion and would pick this overload.
void requireConstant(JsonRef o, QLatin1StringView key, const CodingPath& path, bool expected) {
    const bool found = decodeRequired<bool>(o, key, path);
    if (found != expected)
        throwConstant(path.key(key), expected ? "true"_L1 : "false"_L1, found ? "true"_L1 : "false"_L1);
}

template <size_t N>
void requireConstant(JsonRef o, QLatin1StringView key, const CodingPath& path,
                     const std::array<QLatin1StringView, N>& expected) {
    // The list must hold the same entries in the same order, with none added or left out.
    const QList<QString> found = strictjson::requiredList<QString>(o, key, path);
    QList<QString> wanted;
    for (const auto& item : expected)
        wanted.append(QString(item));
    if (found != wanted)
        throwConstant(path.key(key), quotedList(wanted), quotedList(found));
}

template <size_t N>
QJsonArray constantList(const std::array<QLatin1StringView, N>& items) {
    QJsonArray array;
    for (const auto& item : items)
        array.append(QString(item));
    return array;
}

} // namespace

FlooringEstimate JsonCodec<FlooringEstimate>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    // Constants are checked before the figures are read, so a document in another currency is
    // refused whatever its amounts. They are not stored, being static members with one value for
    // all estimates.
    requireConstant(o, "currency"_L1, path, FlooringEstimate::currency);
    requireConstant(o, "binding"_L1, path, FlooringEstimate::binding);
    requireConstant(o, "nextAction"_L1, path, FlooringEstimate::nextAction);
    FlooringEstimate e;
    e.lowCents = decodeRequired<qint64>(o, "lowCents"_L1, path);
    e.highCents = decodeRequired<qint64>(o, "highCents"_L1, path);
    e.basisAreaSqFt = decodeRequired<qint64>(o, "basisAreaSqFt"_L1, path);
    e.includes = strictjson::requiredList<QString>(o, "includes"_L1, path);
    e.exclusions = strictjson::requiredList<QString>(o, "exclusions"_L1, path);
    e.assumptions = strictjson::requiredList<QString>(o, "assumptions"_L1, path);
    e.validUntil = decodeFlooringDate(o, "validUntil"_L1, path);
    return e;
}

QJsonValue JsonCodec<FlooringEstimate>::encode(const FlooringEstimate& v) {
    return QJsonObject{{"currency"_L1, QString(FlooringEstimate::currency)},
                       {"lowCents"_L1, v.lowCents},
                       {"highCents"_L1, v.highCents},
                       {"binding"_L1, FlooringEstimate::binding},
                       {"basisAreaSqFt"_L1, v.basisAreaSqFt},
                       {"includes"_L1, strictjson::encodeList(v.includes)},
                       {"exclusions"_L1, strictjson::encodeList(v.exclusions)},
                       {"assumptions"_L1, strictjson::encodeList(v.assumptions)},
                       {"validUntil"_L1, formatBusinessDate(v.validUntil)},
                       {"nextAction"_L1, QString(FlooringEstimate::nextAction)}};
}

FlooringSlot JsonCodec<FlooringSlot>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    requireConstant(o, "timeZone"_L1, path, FlooringSlot::timeZone);
    requireConstant(o, "appointmentType"_L1, path, FlooringSlot::appointmentType);
    requireConstant(o, "currency"_L1, path, FlooringSlot::currency);
    requireConstant(o, "status"_L1, path, FlooringSlot::status);
    FlooringSlot s;
    s.slotId = decodeRequired<QString>(o, "slotId"_L1, path);
    s.start = decodeFlooringDate(o, "start"_L1, path);
    s.end = decodeFlooringDate(o, "end"_L1, path);
    s.feeCents = decodeRequired<qint64>(o, "feeCents"_L1, path);
    s.expiresAt = decodeFlooringDate(o, "expiresAt"_L1, path);
    return s;
}

QJsonValue JsonCodec<FlooringSlot>::encode(const FlooringSlot& v) {
    // The fixed members are written from the same constants that decode() compares with, so the
    // two directions agree even if a constant is changed.
    return QJsonObject{{"slotId"_L1, v.slotId},
                       {"start"_L1, formatBusinessDate(v.start)},
                       {"end"_L1, formatBusinessDate(v.end)},
                       {"timeZone"_L1, QString(FlooringSlot::timeZone)},
                       {"appointmentType"_L1, QString(FlooringSlot::appointmentType)},
                       {"feeCents"_L1, v.feeCents},
                       {"currency"_L1, QString(FlooringSlot::currency)},
                       {"status"_L1, QString(FlooringSlot::status)},
                       {"expiresAt"_L1, formatBusinessDate(v.expiresAt)}};
}

FlooringAppointments JsonCodec<FlooringAppointments>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    requireConstant(o, "bookingState"_L1, path, FlooringAppointments::bookingState);
    requireConstant(o, "nextAction"_L1, path, FlooringAppointments::nextAction);
    requireConstant(o, "bookingRequiredFields"_L1, path, FlooringAppointments::bookingRequiredFields);
    FlooringAppointments a;
    a.reason = decodeRequired<FlooringAppointments::Reason>(o, "reason"_L1, path);
    a.slots = strictjson::requiredList<FlooringSlot>(o, "slots"_L1, path);
    return a;
}

QJsonValue JsonCodec<FlooringAppointments>::encode(const FlooringAppointments& v) {
    return QJsonObject{
        {"reason"_L1, wireText(v.reason)},
        {"slots"_L1, strictjson::encodeList(v.slots)},
        {"bookingState"_L1, QString(FlooringAppointments::bookingState)},
        {"nextAction"_L1, QString(FlooringAppointments::nextAction)},
        {"bookingRequiredFields"_L1, constantList(FlooringAppointments::bookingRequiredFields)}};
}

FlooringMissingInformation JsonCodec<FlooringMissingInformation>::decode(JsonRef value,
                                                                         const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    requireConstant(o, "nextAction"_L1, path, FlooringMissingInformation::nextAction);
    FlooringMissingInformation m;
    m.fields = strictjson::requiredList<FlooringMissingInformation::Field>(o, "fields"_L1, path);
    m.reason = decodeRequired<QString>(o, "reason"_L1, path);
    return m;
}

QJsonValue JsonCodec<FlooringMissingInformation>::encode(const FlooringMissingInformation& v) {
    return QJsonObject{{"fields"_L1, strictjson::encodeList(v.fields)},
                       {"reason"_L1, v.reason},
                       {"nextAction"_L1, QString(FlooringMissingInformation::nextAction)}};
}

FlooringDecline JsonCodec<FlooringDecline>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    FlooringDecline d;
    d.code = decodeRequired<FlooringDecline::Code>(o, "code"_L1, path);
    d.reason = decodeRequired<QString>(o, "reason"_L1, path);
    return d;
}

QJsonValue JsonCodec<FlooringDecline>::encode(const FlooringDecline& v) {
    return QJsonObject{{"code"_L1, wireText(v.code)}, {"reason"_L1, v.reason}};
}

namespace {

// Indexed by the numeric value of Outcome, so the order must follow its enumerators, and a new
// outcome needs an entry here or the index runs past the end. Two swapped entries would misname
// the payload in both directions, and a round trip would not reveal it.
constexpr std::array kPayloadKeys{QLatin1StringView("estimate"), QLatin1StringView("appointments"),
                                  QLatin1StringView("missingInformation"), QLatin1StringView("decline")};

} // namespace

FlooringResultBody JsonCodec<FlooringResultBody>::decode(JsonRef value, const CodingPath& path) {
    const JsonRef o = requireObject(value, path, name);
    const auto outcome = decodeRequired<FlooringResultBody::Outcome>(o, "outcome"_L1, path);
    const QLatin1StringView key = kPayloadKeys[static_cast<size_t>(outcome)];
    // The outcome decides which payload type is decoded, and the payload converts to the result
    // type on return. Payload keys that belong to other outcomes are not looked at.
    switch (outcome) {
    case FlooringResultBody::Outcome::estimate:
        return decodeRequired<FlooringEstimate>(o, key, path);
    case FlooringResultBody::Outcome::appointmentOptions:
        return decodeRequired<FlooringAppointments>(o, key, path);
    case FlooringResultBody::Outcome::needsInformation:
        return decodeRequired<FlooringMissingInformation>(o, key, path);
    case FlooringResultBody::Outcome::declined:
        break;
    }
    return decodeRequired<FlooringDecline>(o, key, path);
}

QJsonValue JsonCodec<FlooringResultBody>::encode(const FlooringResultBody& v) {
    QJsonObject o{{"outcome"_L1, wireText(v.outcome())}};
    const QLatin1StringView key = kPayloadKeys[static_cast<size_t>(v.outcome())];
    // The visitor runs for the one payload held, and the payload's static type selects the
    // encoder. The object ends up with two members: the outcome and that payload.
    std::visit([&](const auto& payload) { o.insert(key, encodeValue(payload)); }, v.payload());
    return o;
}

} // namespace orvane
