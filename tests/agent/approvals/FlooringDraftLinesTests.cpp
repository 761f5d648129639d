/*
 * Checks how a flooring response, given as JSON, becomes the label and value rows of a draft card.
 * Each response text is decoded, passed through the row builder with a fixed US locale, and
 * compared with a full list of rows, so a missing, extra or reordered row fails. Odd input is
 * covered as closely as good input: wrong types, empty text and unreadable dates. The last test
 * calls the date formatter directly, in three locales.
 */
#include "agent/approvals/FlooringDraftLines.h"
#include "api/core/OrvaneCoding.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using Line = FlooringDraftLines::Line;
using Lines = QList<Line>;

// Fixed here so that expected money and dates do not depend on the locale of the machine running
// the tests.
const QLocale us(QLocale::English, QLocale::UnitedStates);

JSONValue json(const QByteArray& text) {
    return OrvaneCoding::decode<JSONValue>(text);
}

Lines linesOf(const QByteArray& text) {
    return FlooringDraftLines::lines(json(text), us);
}

// Builds an expected date by moving the instant into the zone first, since the day can change with
// it. The clock part uses the locale's own short format, so it follows Qt's locale data instead of
// a spelled-out pattern.
QString when(const QDateTime& instant, const char* zone, bool withTime) {
    const QDateTime local = instant.toTimeZone(QTimeZone(zone));
    QString text = us.toString(local, "ddd, MMM d, yyyy");
    if (withTime)
        text += ", " + us.toString(local, us.timeFormat(QLocale::ShortFormat));
    return text;
}

} // namespace orvane::ORVANE_TEST_FILE

namespace orvane::FlooringDraftLines {
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of Line;
// failed comparisons then print rows as text.
inline void PrintTo(const Line& line, std::ostream* out) {
    *out << line.label.toStdString() << ": " << line.value.toStdString();
}
} // namespace orvane::FlooringDraftLines

namespace orvane::ORVANE_TEST_FILE {

TEST(FlooringDraftLinesTest, OutcomesPickTheirRenderer) {
    const Lines unavailable = FlooringDraftLines::unavailableLines();
    // An unknown, mistyped or differently cased outcome gives the unavailable rows, while a known
    // outcome without its details gives no rows. A present reason beats the code even when empty.
    // Prices need whole numbers: 1200.5 or "100" drops the range but keeps the other rows. Unknown
    // field paths such as /x/y are shown as they are, and the number 3 is skipped.
    const struct {
        const char* response;
        Lines lines;
    } cases[] = {
        {R"({})", unavailable},
        {R"({"outcome":5})", unavailable},
        {R"({"outcome":"Estimate","estimate":{}})", unavailable},
        {R"({"outcome":"refund"})", unavailable},
        {R"([])", unavailable},
        {R"({"outcome":"declined"})", {}},
        {R"({"outcome":"declined","decline":null})", {{"Declines", "This job"}}},
        {R"({"outcome":"declined","decline":{"code":"too_far"}})", {{"Declines", "too_far"}}},
        {R"({"outcome":"declined","decline":{"reason":"","code":"x"}})", {{"Declines", ""}}},
        {R"({"outcome":"declined","decline":{"reason":"Too small","code":"x"}})",
         {{"Declines", "Too small"}}},
        {R"({"outcome":"estimate"})", {}},
        {R"({"outcome":"estimate","estimate":{"lowCents":1200.5,"highCents":1800,"validUntil":"soon"}})",
         {{"Valid until", "soon"}}},
        {R"({"outcome":"estimate","estimate":{"lowCents":"100","highCents":200,"basisAreaSqFt":12000,
             "exclusions":["Tax",""],"assumptions":"Dry"}})",
         {{"For", "12000 sq ft"}, {"Excludes", "Tax"}}},
        {R"({"outcome":"appointment_options","appointments":{}})",
         {{"Offers", "Onsite measurement times, not booked or held"}}},
        {R"({"outcome":"appointment_options","appointments":{"slots":{}}})",
         {{"Offers", "Onsite measurement times, not booked or held"}}},
        {R"({"outcome":"needs_information","missingInformation":{"fields":["/project/areaSqFt","/x/y",3],
             "reason":"We need it"}})",
         {{"Asks the buyer for", "area, /x/y"}, {"Because", "We need it"}}},
        {R"({"outcome":"needs_information","missingInformation":{"fields":[],"reason":""}})",
         {{"Asks the buyer for", "more details"}}},
        {R"({"outcome":"needs_information","missingInformation":{"fields":[""]}})",
         {{"Asks the buyer for", ""}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(linesOf(c.response), c.lines) << c.response;
}

TEST(FlooringDraftLinesTest, EstimateShowsMoneyAreaListsAndDay) {
    const Lines lines = linesOf(R"({"outcome":"estimate","estimate":{"lowCents":120000,"highCents":180000,
        "basisAreaSqFt":850,"includes":["Install","",5],"validUntil":"2025-03-14"}})");
    // Amounts are in cents, so 120000 reads $1,200.00. The empty text and the 5 are left out of
    // the includes list.
    const Lines expected{{"Price range", "$1,200.00 – $1,800.00, not binding"},
                         {"For", "850 sq ft"},
                         {"Includes", "Install"},
                         {"Valid until", "Fri, Mar 14, 2025"}};
    EXPECT_EQ(lines, expected);
}

TEST(FlooringDraftLinesTest, SlotsShowTheirZoneFeeAndOfferEnd) {
    const QDateTime start = QDateTime::fromString("2025-03-14T16:00:00Z", Qt::ISODate);
    const QDateTime end = start.addSecs(3600);
    const QString denver = QString::fromUtf8(FlooringDraftLines::fallbackTimeZone().id());
    // Slot 2 has an unknown zone, so it falls back, and its day-only end shows as "?". Its
    // day-only expiry counts as noon UTC, 6:00 AM in Denver. The entry that is no object still
    // takes number 3, and the fee of 1.5 cents in slot 4 is dropped.
    const Lines lines = linesOf(R"({"outcome":"appointment_options","appointments":{"slots":[
        {"start":"2025-03-14T16:00:00Z","end":"2025-03-14T17:00:00.000Z","timeZone":"America/New_York","feeCents":0},
        {"start":"2025-03-14T16:00:00Z","end":"2025-03-14","timeZone":"Mars/Olympus","feeCents":2500,
         "expiresAt":"2025-03-10"},
        "not a slot",
        {"start":"whenever","feeCents":1.5,"expiresAt":"later"}]}})");
    const QString tail = " (" + denver + ")";
    const Lines expected{
        {"Offers", "Onsite measurement times, not booked or held"},
        {"Time 1",
         when(start, "America/New_York", true) + "–" +
             us.toString(end.toTimeZone(QTimeZone("America/New_York")), us.timeFormat(QLocale::ShortFormat)) +
             " (America/New_York) · no fee"},
        {"Time 2",
         when(start, "America/Denver", true) + "–?" + tail + " · fee $25.00 · offer ends " +
             when(QDateTime(QDate(2025, 3, 10), QTime(12, 0), QTimeZone::utc()), "America/Denver", true)},
        {"Time 3", "?–?" + tail},
        {"Time 4", "whenever–?" + tail + " · offer ends later"},
    };
    EXPECT_EQ(lines, expected);
    // Pins the helper to literal text, as the rows above are computed with it: 16:00 UTC is 12:00
    // in New York under daylight time.
    EXPECT_TRUE(when(start, "America/New_York", true).startsWith("Fri, Mar 14, 2025, 12:00"));
}

// The card writes its days in the person's locale: order, words and clock.
TEST(FlooringDraftLinesTest, DatesFollowTheLocale) {
    const struct {
        const char* locale;
        const char* day;
        const char* moment;
    } cases[] = {
        {"en_US", "Fri, Mar 14, 2025", "Fri, Mar 14, 2025, 3:30 PM"},
        {"en_GB", "Fri, 14 Mar 2025", "Fri, 14 Mar 2025, 15:30"},
        {"de_DE", "Fr., 14. März 2025", "Fr., 14. März 2025, 15:30"},
    };
    const QTimeZone utc = QTimeZone::utc();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        const QLocale locale(QString::fromLatin1(c.locale));
        EXPECT_EQ(FlooringDraftLines::formatWhen("2025-03-14", utc, locale, false).toStdString(), c.day);
        EXPECT_EQ(FlooringDraftLines::formatWhen("2025-03-14T15:30:00Z", utc, locale, true).toStdString(),
                  c.moment);
        // Text that is no date comes back unchanged, even when a time is asked for.
        EXPECT_EQ(FlooringDraftLines::formatWhen("soon", utc, locale, true), "soon");
    }
}

} // namespace orvane::ORVANE_TEST_FILE
