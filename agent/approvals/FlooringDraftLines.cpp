/*
 * Turns the structured JSON reply of a flooring draft into labelled lines of text. The reply's
 * outcome picks one builder, which receives just the matching part of the reply and the locale.
 * Lookups pass through small helpers on optionals, so an absent member travels on as "nothing" and
 * drops its line or gets a substitute text instead of raising an error. Dates are shown in the
 * slot's own time zone where it names a valid one, otherwise in the shared fallback zone.
 */
#include "agent/approvals/FlooringDraftLines.h"

#include "api/core/CalendarDay.h"
#include "api/core/OrvaneCoding.h"
#include "kit/workspace/DateText.h"

#include <QHash>

namespace orvane::FlooringDraftLines {

using namespace Qt::Literals::StringLiterals;

namespace {

// Taking an optional lets lookups be chained without a check at each step: a missing parent simply
// gives a missing child.
std::optional<JSONValue> member(const std::optional<JSONValue>& value, const QString& key) {
    return value ? value->value(key) : std::nullopt;
}

std::optional<QString> stringMember(const std::optional<JSONValue>& value, const QString& key) {
    const auto found = member(value, key);
    return found ? found->stringValue() : std::nullopt;
}

std::optional<qint64> integerMember(const std::optional<JSONValue>& value, const QString& key) {
    const auto found = member(value, key);
    return found ? found->intValue() : std::nullopt;
}

// An instant, else a bare day placed at noon UTC.
std::optional<QDateTime> parseWhen(const QString& text) {
    // The instant is tried first because it carries its own time; the bare day is the fallback.
    if (auto instant = OrvaneCoding::parseISO8601(text))
        return instant;
    if (const auto day = CalendarDay::fromString(text))
        return day->date(QTimeZone::utc());
    return std::nullopt;
}

// The weekday and the day abbreviated ("Fri, Mar 14, 2025", "Fr., 14. März 2025").
QString formatDate(const QDateTime& instant, const QTimeZone& zone, const QLocale& locale, bool includeTime) {
    // The conversion comes before the date is taken, since the day depends on the zone:
    // 2025-03-15T02:00Z is still Friday, March 14, 20:00 in Denver.
    const QDateTime local = instant.toTimeZone(zone);
    constexpr auto shape = DateText::Shape::shortWeekdayMonthDayYear;
    return includeTime ? DateText::withTime(local, shape, locale)
                       : DateText::text(local.date(), shape, locale);
}

// Returns the zone and writes its name to identifier. Both change together, so when an unknown
// name is replaced by the fallback, the text names the zone that the times were really computed
// in.
QTimeZone slotZone(const std::optional<JSONValue>& slot, QString& identifier) {
    if (const auto name = stringMember(slot, u"timeZone"_s)) {
        QTimeZone zone(name->toUtf8());
        if (zone.isValid()) {
            identifier = *name;
            return zone;
        }
    }
    identifier = QString::fromUtf8(fallbackTimeZone().id());
    return fallbackTimeZone();
}

// A slot from 2025-03-14T15:00Z to 17:00Z in "America/Denver" shows the date with 9:00 as its
// start, then 11:00 as its end and the zone name in parentheses. The end has no date of its own.
QString slotText(const std::optional<JSONValue>& slot, const QLocale& locale) {
    QString zoneId;
    const QTimeZone zone = slotZone(slot, zoneId);

    QString start = u"?"_s;
    if (const auto text = stringMember(slot, u"start"_s)) {
        const auto when = parseWhen(*text);
        start = when ? formatDate(*when, zone, locale, true) : *text;
    }
    QString end = u"?"_s;
    if (const auto text = stringMember(slot, u"end"_s)) {
        // Only a full instant yields an end time. A bare day has no clock time to show, so it
        // leaves the "?" in place.
        if (const auto instant = OrvaneCoding::parseISO8601(*text))
            end = DateText::time(instant->toTimeZone(zone).time(), locale);
    }
    QString value = start + u"–"_s + end + u" ("_s + zoneId + u")"_s;
    // A fee of 0 is stated as "no fee", while a missing fee adds nothing, so silence is not read
    // as free.
    if (const auto fee = integerMember(slot, u"feeCents"_s))
        value += *fee == 0 ? u" · no fee"_s : u" · fee "_s + dollarsText(*fee, locale);
    if (const auto expires = stringMember(slot, u"expiresAt"_s)) {
        const auto when = parseWhen(*expires);
        value += u" · offer ends "_s + (when ? formatDate(*when, zone, locale, true) : *expires);
    }
    return value;
}

} // namespace

const QList<Line>& unavailableLines() {
    static const QList<Line> lines{
        {u"Structured reply"_s, u"This build cannot show this reply’s details. Review it on the web."_s}};
    return lines;
}

const QTimeZone& fallbackTimeZone() {
    // Chosen once, on the first call, and kept for the life of the process, so the returned
    // reference stays valid and a later change of the system zone has no effect.
    static const QTimeZone zone = [] {
        QTimeZone denver("America/Denver");
        return denver.isValid() ? denver : QTimeZone::systemTimeZone();
    }();
    return zone;
}

QString dollarsText(qint64 cents, const QLocale& locale) {
    // The dollar sign alone is used only where the locale's own currency is USD. Elsewhere "$"
    // could be taken for another dollar, so 12345 cents is "$123.45" in en_US but carries "US$" in
    // en_CA.
    const QString symbol = locale.currencySymbol(QLocale::CurrencyIsoCode) == "USD"_L1
                               ? locale.currencySymbol(QLocale::CurrencySymbol)
                               : u"US$"_s;
    return locale.toCurrencyString(static_cast<double>(cents) / 100.0, symbol, 2);
}

// A missing or unknown outcome gives the unavailable lines. A known outcome whose details are
// missing gives an empty list instead, so callers must expect one.
QList<Line> lines(const JSONValue& response, const QLocale& locale) {
    const std::optional<JSONValue> body = response;
    const auto outcome = stringMember(body, u"outcome"_s);
    if (!outcome)
        return unavailableLines();
    if (*outcome == "estimate"_L1)
        return estimateLines(member(body, u"estimate"_s), locale);
    if (*outcome == "appointment_options"_L1)
        return appointmentLines(member(body, u"appointments"_s), locale);
    if (*outcome == "needs_information"_L1)
        return missingInformationLines(member(body, u"missingInformation"_s));
    if (*outcome == "declined"_L1) {
        const auto decline = member(body, u"decline"_s);
        if (!decline)
            return {};
        // The written reason wins, then the code, then a general phrase: with only the code
        // "out_of_area", the line reads "Declines" and "out_of_area".
        const QString value = stringMember(decline, u"reason"_s)
                                  .value_or(stringMember(decline, u"code"_s).value_or(u"This job"_s));
        return {{u"Declines"_s, value}};
    }
    return unavailableLines();
}

QList<Line> estimateLines(const std::optional<JSONValue>& estimate, const QLocale& locale) {
    QList<Line> out;
    if (!estimate)
        return out;
    const auto low = integerMember(estimate, u"lowCents"_s);
    const auto high = integerMember(estimate, u"highCents"_s);
    // Both bounds are needed, as one alone would not be a range. 250000 and 310000 give "$2,500.00
    // – $3,100.00, not binding" in en_US.
    if (low && high) {
        out.append({u"Price range"_s,
                    dollarsText(*low, locale) + u" – "_s + dollarsText(*high, locale) + u", not binding"_s});
    }
    if (const auto area = integerMember(estimate, u"basisAreaSqFt"_s))
        out.append({u"For"_s, QString::number(*area) + u" sq ft"_s});
    appendList(out, u"Includes"_s, member(estimate, u"includes"_s));
    appendList(out, u"Excludes"_s, member(estimate, u"exclusions"_s));
    appendList(out, u"Assumes"_s, member(estimate, u"assumptions"_s));
    // Noon UTC keeps a bare day on its date here: "2025-03-14" is 6:00 that day in Denver, whereas
    // midnight UTC would show March 13.
    if (const auto validUntil = stringMember(estimate, u"validUntil"_s))
        out.append({u"Valid until"_s, formatWhen(*validUntil, fallbackTimeZone(), locale, false)});
    return out;
}

QList<Line> appointmentLines(const std::optional<JSONValue>& appointments, const QLocale& locale) {
    QList<Line> out;
    if (!appointments)
        return out;
    // Added before the slots are looked at, so the person reads that nothing is booked even when
    // no times can be listed.
    out.append({u"Offers"_s, u"Onsite measurement times, not booked or held"_s});
    const auto slots = member(appointments, u"slots"_s);
    const auto elements = slots ? slots->arrayValue() : std::nullopt;
    if (!elements)
        return out;
    // Labels count from 1 and follow the array's order. An empty slot object still takes its
    // number and shows "?" for both times.
    for (qsizetype i = 0; i < elements->size(); ++i)
        out.append({u"Time "_s + QString::number(i + 1), slotText(elements->at(i), locale)});
    return out;
}

QList<Line> missingInformationLines(const std::optional<JSONValue>& missing) {
    if (!missing)
        return {};
    // Keys are the field paths the service sends. A path without a phrase here is shown as it
    // came, through the default given to value().
    static const QHash<QString, QString> phrases{
        {u"/project/material"_s, u"flooring material"_s},
        {u"/project/areaSqFt"_s, u"area"_s},
        {u"/project/location/postalCode"_s, u"ZIP code"_s},
        {u"/project/subfloorCondition"_s, u"subfloor condition"_s},
    };
    QStringList asked;
    const auto fields = member(missing, u"fields"_s);
    if (const auto elements = fields ? fields->arrayValue() : std::nullopt) {
        for (const JSONValue& element : *elements) {
            if (const auto field = element.stringValue())
                asked.append(phrases.value(*field, *field));
        }
    }
    QList<Line> out{{u"Asks the buyer for"_s, asked.isEmpty() ? u"more details"_s : asked.join(u", "_s)}};
    if (const auto reason = stringMember(missing, u"reason"_s); reason && !reason->isEmpty())
        out.append({u"Because"_s, *reason});
    return out;
}

// An absent value or one that is not an array ends here quietly, which is why estimateLines passes
// its members on unchecked. ["Underlay", "", 4, "Trim"] becomes "Underlay; Trim".
void appendList(QList<Line>& lines, const QString& label, const std::optional<JSONValue>& value) {
    const auto elements = value ? value->arrayValue() : std::nullopt;
    if (!elements)
        return;
    QStringList texts;
    for (const JSONValue& element : *elements) {
        if (const auto text = element.stringValue(); text && !text->isEmpty())
            texts.append(*text);
    }
    if (!texts.isEmpty())
        lines.append({label, texts.join(u"; "_s)});
}

QString formatWhen(const QString& text, const QTimeZone& timeZone, const QLocale& locale, bool includeTime) {
    const auto when = parseWhen(text);
    return when ? formatDate(*when, timeZone, locale, includeTime) : text;
}

} // namespace orvane::FlooringDraftLines
