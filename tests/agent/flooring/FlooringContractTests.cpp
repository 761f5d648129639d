/*
 * Exercises the flooring contract from JSON text to validated result: dates, inquiry decoding,
 * result bodies, their message text and the validator. The work is split in two, and the tests
 * rely on it: decoding enforces types, exact words and contract constants, while amounts, list
 * sizes and times are judged later by the validator against an inquiry and a given "now". Small
 * builders produce one good inquiry, estimate or slot, and each test alters just the part it is
 * about. Dates are compared as instants or as text with a written offset.
 */
#include "agent/core/AgentClock.h"
#include "agent/flooring/FlooringResultValidator.h"
#include "api/core/OrvaneCoding.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;

// The text must be a valid date-time with an offset, because the parsed optional is dereferenced
// without a check.
QDateTime at(const char* iso) {
    return *FlooringDate::parse(QString::fromLatin1(iso));
}

// The extras are spliced in as raw text, so their commas matter: projectExtra follows areaSqFt and
// must begin with a comma, topExtra precedes authorizationId and must end with one. The digits 500
// occur only once in the base text, which lets tests swap the area by plain replacement.
QByteArray inquiryJson(const QByteArray& projectExtra = {}, const QByteArray& topExtra = {}) {
    return R"({"requestId":"r-1","businessId":"b-1","skillId":"flooring.estimate-or-inspection",
               "contract":{"id":"flooring","version":"1.0.0","digest":"sha256:00"},
               "intent":"preliminary_estimate",
               "project":{"location":{"country":"US","region":"CO","postalCode":"80211"},
                          "service":"supply_and_install","material":"tile","areaSqFt":500)" +
           projectExtra + "}," + topExtra + R"("authorizationId":"a-1"})";
}

template <class T>
QString decodeFailure(const QByteArray& json) {
    // Gives "path | description" for a refused document and "decoded" for an accepted one, so a
    // single string comparison covers both outcomes. Other exception types pass through and fail
    // the test.
    try {
        OrvaneCoding::decode<T>(json);
    } catch (const DecodingError& error) {
        return error.path() + QStringLiteral(" | ") + error.description();
    }
    return QStringLiteral("decoded");
}

TEST(FlooringDateTest, FormatsWholeSecondsWithTheZonesOffsetNeverZ) {
    const QTimeZone denver = AgentClock::timeZone();
    // 4 March is before the switch to summer time, hence -07:00, while July gives -06:00.
    // Fractions are dropped, so 59.900 stays at 59 instead of carrying into the next minute. UTC
    // is written as +00:00.
    EXPECT_EQ(FlooringDate::format(at("2026-03-04T16:30:00Z"), denver), "2026-03-04T09:30:00-07:00");
    EXPECT_EQ(FlooringDate::format(at("2026-07-04T16:30:00.900Z"), denver), "2026-07-04T10:30:00-06:00");
    EXPECT_EQ(FlooringDate::format(at("2026-03-04T09:30:59.900Z"), QTimeZone::utc()),
              "2026-03-04T09:30:59+00:00");
    EXPECT_EQ(FlooringDate::format(at("2026-03-04T09:30:00Z"), QTimeZone(19800)),
              "2026-03-04T15:00:00+05:30");
    // Without an offset the text names no single instant, so parsing yields nothing.
    EXPECT_FALSE(FlooringDate::parse(u"2026-03-04T09:30:00"));
}

TEST(FlooringDateTest, AnOffsetWithSecondsStillNamesTheSameInstant) {
    // Before 1883 Denver kept local mean time, 6 h 59 min 56 s behind UTC; a written offset
    // has whole minutes only, so the wall time follows the written offset.
    const QDateTime old = at("1013-05-01T12:00:00Z");
    const QString text = FlooringDate::format(old, AgentClock::timeZone());
    ASSERT_TRUE(FlooringDate::parse(text)) << text.toStdString();
    EXPECT_EQ(*FlooringDate::parse(text), old) << text.toStdString();
    EXPECT_EQ(FlooringDate::format(*FlooringDate::parse(text), AgentClock::timeZone()), text);
    // 12:00:00 less the written 6 h 59 min is 05:01:00. The true local time, 05:00:04, beside
    // -06:59 would read back as 11:59:04Z, 56 seconds off.
    EXPECT_EQ(FlooringDate::format(old, QTimeZone(-25196)), "1013-05-01T05:01:00-06:59");
}

TEST(FlooringInquiryTest, ReadsStrictlyAndWritesBack) {
    // The first argument lands inside project, the second at the top level. The window's end
    // differs from its start only by 250 ms, which the encoder cannot carry.
    const auto inquiry = OrvaneCoding::decode<FlooringInquiry>(inquiryJson(
        R"(,"removalRequired":true,"subfloorCondition":"uneven","rooms":0)",
        R"("preferredWindows":[{"start":"2026-03-04T09:30:00Z","end":"2026-03-04T09:30:00.250+00:00","timeZone":"Europe/Paris"}],"contact":{},)"));
    EXPECT_EQ(inquiry.project.material, FlooringInquiry::Material::tile);
    EXPECT_EQ(inquiry.project.removalRequired, true);
    // Zero rooms is kept as a value, distinct from the field being absent.
    EXPECT_EQ(inquiry.project.rooms, 0);
    // An empty contact object still counts as a contact; only its name is missing.
    ASSERT_TRUE(inquiry.contact);
    EXPECT_FALSE(inquiry.contact->name);
    const QJsonObject written = encodeValue(inquiry).toObject();
    const QJsonObject window = written["preferredWindows"].toArray()[0].toObject();
    // 09:30Z is 02:30 in Denver. Written times use the business zone whatever timeZone says; that
    // field is carried along as plain text.
    EXPECT_EQ(window["start"].toString(), "2026-03-04T02:30:00-07:00");
    EXPECT_EQ(window["end"].toString(), "2026-03-04T02:30:00-07:00");
    EXPECT_EQ(window["timeZone"].toString(), "Europe/Paris");
    EXPECT_FALSE(written.contains("siteAddress"));

    // A missing list and an empty one must stay distinct: the validator lets slots fall anywhere
    // when no windows are given, but an empty list leaves no slot acceptable.
    const auto plain = OrvaneCoding::decode<FlooringInquiry>(inquiryJson());
    EXPECT_FALSE(plain.preferredWindows);
    EXPECT_FALSE(encodeValue(plain).toObject().contains("preferredWindows"));
    const auto empty = OrvaneCoding::decode<FlooringInquiry>(inquiryJson({}, R"("preferredWindows":[],)"));
    ASSERT_TRUE(empty.preferredWindows);
    EXPECT_TRUE(encodeValue(empty).toObject()["preferredWindows"].toArray().isEmpty());
}

TEST(FlooringInquiryTest, RefusesWhatTheContractDoesNotAllow) {
    EXPECT_TRUE(
        decodeFailure<FlooringInquiry>(
            inquiryJson(
                {},
                R"("preferredWindows":[{"start":"2026-03-04T09:30:00","end":"2026-03-04T10:30:00Z","timeZone":"UTC"}],)"))
            .endsWith("Not an ISO 8601 date-time with an offset: 2026-03-04T09:30:00"));
    QByteArray capital = inquiryJson();
    // The quotes are part of the pattern, so only the whole value is replaced. Enum words are
    // matched with case, and the error carries the path to the field.
    capital.replace("\"tile\"", "\"Tile\"");
    EXPECT_TRUE(decodeFailure<FlooringInquiry>(capital).startsWith("project.material"));
    QByteArray fractional = inquiryJson();
    // The area is a whole number, so 12.5 is refused by type. The negative one below decodes,
    // since the decoder checks type and not range.
    fractional.replace("500", "12.5");
    EXPECT_NE(decodeFailure<FlooringInquiry>(fractional), "decoded");
    QByteArray negative = inquiryJson();
    negative.replace("500", "-5");
    EXPECT_EQ(decodeFailure<FlooringInquiry>(negative), "decoded");
}

TEST(FlooringInquiryTest, WindowsContainBothBounds) {
    const FlooringInquiry::PreferredWindow window{at("2026-03-04T16:00:00Z"), at("2026-03-04T17:00:00Z"),
                                                  "UTC"};
    // Both ends are inclusive: a slot filling the window exactly fits, and one second beyond
    // either end does not.
    EXPECT_TRUE(window.contains(window.start, window.end));
    EXPECT_FALSE(window.contains(window.start.addSecs(-1), window.end));
    EXPECT_FALSE(window.contains(window.start, window.end.addSecs(1)));
}

// An estimate that passes validation for a 500 square foot inquiry while "now" is before its
// validUntil. The values are positional: low and high cents, basis area, includes, exclusions,
// assumptions, expiry. Tests that expect exact text or findings depend on them.
FlooringEstimate sampleEstimate() {
    return {100050,
            150000,
            500,
            {"item one", "item two"},
            {"item three"},
            {"item four"},
            at("2026-03-31T23:59:59-06:00")};
}

TEST(FlooringResultBodyTest, DecodingInsistsOnTheContractConstants) {
    const QJsonObject estimate = encodeValue(FlooringResultBody(sampleEstimate())).toObject();
    // Qt's JSON objects are values, so the payload is copied out, changed and put back; editing
    // the copy alone would leave the body as it was. The shared base is never modified, so cases
    // do not affect each other.
    auto withEstimate = [&](const char* key, const QJsonValue& value) {
        QJsonObject body = estimate;
        QJsonObject payload = body["estimate"].toObject();
        payload[key] = value;
        body["estimate"] = payload;
        return QJsonDocument(body).toJson(QJsonDocument::Compact);
    };
    EXPECT_EQ(decodeFailure<FlooringResultBody>(withEstimate("currency", "usd")),
              "estimate.currency | Expected the contract constant USD, found usd");
    EXPECT_EQ(decodeFailure<FlooringResultBody>(withEstimate("binding", true)),
              "estimate.binding | Expected the contract constant false, found true");
    // Above both highCents and the validator's ceiling of 100000000, yet it decodes: amounts are
    // not the decoder's concern.
    EXPECT_EQ(decodeFailure<FlooringResultBody>(withEstimate("lowCents", 999999999)), "decoded");

    // The outcome decides which payload is required; a payload of another kind does not stand in
    // for it.
    EXPECT_TRUE(decodeFailure<FlooringResultBody>(R"({"outcome":"estimate","appointments":{}})")
                    .contains("estimate"));
    EXPECT_TRUE(decodeFailure<FlooringResultBody>(R"({"outcome":"Estimate"})").startsWith("outcome"));
    EXPECT_TRUE(decodeFailure<FlooringResultBody>(R"({"outcome":"appointments"})").startsWith("outcome"));

    const FlooringSlot slot{"onsite-20260304-0900", at("2026-03-04T16:00:00Z"), at("2026-03-04T17:00:00Z"),
                            7500, at("2026-03-04T00:00:00Z")};
    QJsonObject appointments = encodeValue(FlooringResultBody(FlooringAppointments{
                                               FlooringAppointments::Reason::inspectionRequested, {slot}}))
                                   .toObject();
    // The same four pointers with the first two swapped. The constant is compared as an ordered
    // list, so the order alone is enough to refuse it.
    QJsonObject payload = appointments["appointments"].toObject();
    payload["bookingRequiredFields"] =
        QJsonArray{"/siteAddress", "/selectedSlotId", "/contact/name", "/contact/email"};
    appointments["appointments"] = payload;
    EXPECT_EQ(decodeFailure<FlooringResultBody>(QJsonDocument(appointments).toJson()),
              "appointments.bookingRequiredFields | Expected the contract constant [\"/selectedSlotId\", "
              "\"/siteAddress\", \"/contact/name\", \"/contact/email\"], found [\"/siteAddress\", "
              "\"/selectedSlotId\", \"/contact/name\", \"/contact/email\"]");
    QByteArray otherZone = OrvaneCoding::encode(
        FlooringResultBody(FlooringAppointments{FlooringAppointments::Reason::inspectionRequested, {slot}}));
    // Replaced in the encoded bytes because the slot type offers no zone to set here. The check
    // looks at the end of the error, leaving the path in front of timeZone open.
    otherZone.replace("America/Denver", "America/Boise");
    EXPECT_TRUE(decodeFailure<FlooringResultBody>(otherZone).endsWith(
        "timeZone | Expected the contract constant America/Denver, found America/Boise"));
}

TEST(FlooringResultBodyTest, RoundTripKeepsWholeSecondBodiesOnly) {
    const FlooringResultBody whole(sampleEstimate());
    EXPECT_EQ(OrvaneCoding::decode<FlooringResultBody>(OrvaneCoding::encode(whole)), whole);
    FlooringEstimate fraction = sampleEstimate();
    // Encoded dates carry whole seconds, so the 250 ms are lost and the decoded body no longer
    // equals the one encoded. Code that compares bodies after a round trip must start from whole
    // seconds.
    fraction.validUntil = fraction.validUntil.addMSecs(250);
    const FlooringResultBody fractional(fraction);
    EXPECT_NE(OrvaneCoding::decode<FlooringResultBody>(OrvaneCoding::encode(fractional)), fractional);
    // A default estimate has no items, but the key is still written, as an array and not as null
    // or nothing.
    EXPECT_TRUE(encodeValue(FlooringResultBody(FlooringEstimate{}))
                    .toObject()
                    .value("estimate")
                    .toObject()
                    .value("includes")
                    .isArray());
    // Canonically equivalent texts are equal.
    const FlooringResultBody composed(FlooringDecline{FlooringDecline::Code::noAvailability, u"caf\u00e9"_s});
    // The first text has four UTF-16 units and this one five, with the accent as a separate mark.
    // A unit-by-unit comparison would call them different.
    const FlooringResultBody decomposed(
        FlooringDecline{FlooringDecline::Code::noAvailability, u"cafe\u0301"_s});
    EXPECT_EQ(composed, decomposed);
}

TEST(FlooringResultTextTest, AmountsSlotsAndEstimates) {
    // For -5 the whole part is zero, so the sign has to be written separately or it would vanish.
    // The smallest qint64 has no positive counterpart, so simply negating it first would overflow.
    for (const auto& [cents, text] : std::vector<std::pair<qint64, const char*>>{
             {0, "0.00"},
             {5, "0.05"},
             {1999, "19.99"},
             {123456, "1234.56"},
             {-250, "-2.50"},
             {-5, "-0.05"},
             {std::numeric_limits<qint64>::min(), "-92233720368547758.08"}})
        EXPECT_EQ(FlooringResultBody::centsText(cents), text) << cents;

    EXPECT_EQ(FlooringResultBody(sampleEstimate()).message(),
              "Preliminary estimate: USD 1000.50 to 1500.00 for 500 square feet. Nonbinding. Includes: item "
              "one, item "
              "two. Excludes: item three. Assumptions: item four. Valid until 2026-03-31T23:59:59-06:00.");
    const FlooringSlot slot{"s", at("2026-03-04T09:00:00-07:00"), at("2026-03-04T10:00:00-07:00"), 7500,
                            at("2026-03-03T17:00:00-07:00")};
    // 7500 cents become 75.00, and the three times carry the Denver offset.
    EXPECT_EQ(slot.summaryLine(),
              "2026-03-04T09:00:00-07:00 to 2026-03-04T10:00:00-07:00 (America/Denver), USD "
              "75.00, offer expires 2026-03-03T17:00:00-07:00");
    EXPECT_EQ(FlooringResultBody(FlooringAppointments{}).message(),
              "Available onsite measurement times: . Times are not held and no appointment is booked.");

    // The full estimate text up to 4000 UTF-16 units, the short form past it; a character
    // outside the BMP counts twice.
    FlooringEstimate longer = sampleEstimate();
    // The base length includes the nine units of "item four". Swapping that for 4000 - base + 9
    // units lands exactly on 4000. The next text uses one x fewer plus an emoji of two units, 4001
    // in all, though still 4000 code points.
    const qsizetype base = FlooringResultBody(longer).message().size();
    longer.assumptions = {QString(4000 - base + 9, u'x')};
    EXPECT_EQ(FlooringResultBody(longer).message().size(), 4000);
    longer.assumptions = {QString(4000 - base + 8, u'x') + u"\U0001F600"_s};
    EXPECT_TRUE(FlooringResultBody(longer).message().endsWith("Next: request inspection options."));
}

// The length the validator holds to the limit, counted without the text, is the text's.
TEST(FlooringResultTextTest, MessageLengthIsTheMessagesSize) {
    FlooringEstimate negative = sampleEstimate();
    // The extremes stress digit and sign counting: the longest negative number, an amount below
    // one unit of currency, and a negative area.
    negative.lowCents = std::numeric_limits<qint64>::min();
    negative.highCents = -5;
    negative.basisAreaSqFt = std::numeric_limits<qint64>::min();
    negative.includes = {};
    // Lengths are in UTF-16 units, not bytes or characters: the accented letter is one unit, the
    // emoji two, and the null string none.
    negative.exclusions = {u"caf\u00e9"_s, u"\U0001F600"_s, QString()};
    FlooringEstimate farOff = sampleEstimate();
    // 9999-12-31T12:00Z, past the range counted by hand.
    farOff.validUntil = QDateTime::fromSecsSinceEpoch(253402257600LL, QTimeZone::utc());
    FlooringEstimate unset = sampleEstimate();
    // An invalid date still has to give the same length in both computations.
    unset.validUntil = QDateTime();
    FlooringEstimate early = sampleEstimate();
    early.validUntil = QDateTime::fromSecsSinceEpoch(-30628713600LL, QTimeZone::utc()); // 999-06-01
    FlooringEstimate late = sampleEstimate();
    // Twice the seconds from 1970 to the year 10000, which lands near the year 18030 and makes the
    // date one character longer.
    late.validUntil =
        QDateTime::fromSecsSinceEpoch(253402300800LL * 2, QTimeZone::utc()); // a five-digit year
    FlooringEstimate atLimit = sampleEstimate();
    const qsizetype base = FlooringResultBody(atLimit).message().size();
    atLimit.assumptions = {QString(4000 - base + 9, u'x')};
    // One unit past the limit, 4001, so the message falls back to its short form. The computed
    // length must switch at the very same point as the text. Appending changes only this copy,
    // leaving the other at 4000.
    FlooringEstimate pastLimit = atLimit;
    pastLimit.assumptions.first().append(u'x');

    const FlooringSlot slot{"onsite-1", at("2026-03-04T09:00:00-07:00"), at("2026-03-04T10:00:00-07:00"),
                            7500, at("2026-03-03T17:00:00-07:00")};
    // A slot with a negative fee, an end whose year depends on the zone, and no expiry. Used
    // between two ordinary slots below, it also brings the separators between slots into the
    // count.
    FlooringSlot odd = slot;
    odd.feeCents = -123456789;
    // 1000-01-01T03:00Z: still the year 999 in Denver.
    odd.end = QDateTime::fromSecsSinceEpoch(-30610213200LL, QTimeZone::utc());
    odd.expiresAt = QDateTime();

    const std::vector<FlooringResultBody> bodies{
        sampleEstimate(),
        negative,
        farOff,
        unset,
        early,
        late,
        atLimit,
        pastLimit,
        FlooringAppointments{},
        FlooringAppointments{FlooringAppointments::Reason::inspectionRequested, {slot}},
        FlooringAppointments{FlooringAppointments::Reason::inspectionRequested, {slot, odd, slot}},
        FlooringMissingInformation{{FlooringMissingInformation::Field::material}, u"Which floor?"_s},
        FlooringDecline{FlooringDecline::Code::noAvailability, u"Nothing free \U0001F600"_s},
    };
    // The index in the failure output is the position in the list above, so new bodies are best
    // added at the end.
    for (qsizetype i = 0; i < qsizetype(bodies.size()); ++i)
        EXPECT_EQ(bodies[i].messageLength(), bodies[i].message().size()) << "body " << i;
    for (const FlooringSlot& s : {slot, odd})
        EXPECT_EQ(s.summaryLineLength(), s.summaryLine().size()) << s.summaryLine().toStdString();
}

// One row of the validator table. The body is a function, so it is built only when its row is
// checked. The expected findings are complete and in order; an empty list means the body is valid.
struct ViolationCase {
    const char* name;
    std::function<FlooringResultBody()> body;
    FlooringInquiry::Intent intent;
    QStringList expected; // "rule: detail"
};

TEST(FlooringResultValidatorTest, ReportsEveryFindingInOrder) {
    const QDateTime now = at("2026-03-02T17:00:00Z");
    FlooringInquiry inquiry;
    // Matches the sample estimate's basis area; with another value every estimate row would also
    // report a differing area.
    inquiry.project.areaSqFt = 500;
    // Turns an edit into a body factory. The inner lambda copies the edit, because it runs after
    // this call has returned, and starts from a fresh sample each time.
    auto estimate = [&](auto change) {
        return [=] {
            FlooringEstimate e = sampleEstimate();
            change(e);
            return FlooringResultBody(e);
        };
    };
    // Starts the given number of seconds after now, lasts 2700 s (45 minutes), costs nothing and
    // expires 600 s after now. An offset above 600 therefore makes a slot whose offer ends before
    // it starts.
    auto slot = [&](const char* id, qint64 startOffset) {
        return FlooringSlot{QString::fromLatin1(id), now.addSecs(startOffset),
                            now.addSecs(startOffset + 2700), 0, now.addSecs(600)};
    };
    const QString twoForty(240, u'a');
    const std::vector<ViolationCase> cases{
        {"valid estimate", estimate([](auto&) {}), FlooringInquiry::Intent::preliminaryEstimate, {}},
        {"estimate for an inspection request",
         estimate([](auto&) {}),
         FlooringInquiry::Intent::inspectionOptions,
         {"estimate.intent: an estimate answers only a preliminary_estimate inquiry"}},
        {"negative low and inverted range",
         estimate([](auto& e) {
             // One failed check does not hide the next: both amounts are out of range, and since
             // -1 is above -2 the inverted range is reported as well.
             e.lowCents = -1;
             e.highCents = -2;
         }),
         FlooringInquiry::Intent::preliminaryEstimate,
         {u"estimate.lowCents: -1 outside 0\u2026100000000"_s,
          u"estimate.highCents: -2 outside 0\u2026100000000"_s,
          "estimate.range: lowCents is above highCents"}},
        {"largest amount passes",
         estimate([](auto& e) { e.highCents = 100000000; }),
         FlooringInquiry::Intent::preliminaryEstimate,
         {}},
        {"zero area",
         estimate([](auto& e) { e.basisAreaSqFt = 0; }),
         FlooringInquiry::Intent::preliminaryEstimate,
         {u"estimate.basisAreaSqFt: outside 1\u2026100000"_s,
          "estimate.basisAreaSqFt: differs from the inquiry's areaSqFt"}},
        {"list rules",
         estimate([&](auto& e) {
             // Three equal items give a single uniqueness finding, reported ahead of the empty
             // item.
             e.includes = {"a", "a", "a", ""};
             e.exclusions = {};
             // The first item, exactly 240 long, passes; the second has 241 and is the only one
             // reported.
             e.assumptions = {twoForty, twoForty + "b"};
         }),
         FlooringInquiry::Intent::preliminaryEstimate,
         {"estimate.includes: items are not unique", "estimate.includes: empty",
          u"estimate.exclusions: 0 items, expected 1\u202620"_s, "estimate.assumptions: longer than 240"}},
        {"validity equal to now",
         estimate([&](auto& e) { e.validUntil = now; }),
         FlooringInquiry::Intent::preliminaryEstimate,
         {"estimate.validUntil: not after now"}},
        {"slot findings",
         [&] {
             // A start equal to now already counts as too early. Its offer, good for 600 s more,
             // also outlives that start.
             FlooringSlot early = slot("early", 0);
             FlooringSlot late = slot("late", 3600);
             // An expiry equal to the start is refused too: the offer must end strictly before the
             // slot begins.
             late.expiresAt = late.start;
             // The repeated id is found across the whole list before the slots are examined one by
             // one, so it comes first. The third slot expires at 600 s, ahead of its start at 7200
             // s, and adds nothing else.
             return FlooringResultBody(FlooringAppointments{{}, {early, late, slot("late", 7200)}});
         },
         FlooringInquiry::Intent::inspectionOptions,
         {"slot.slotId: slot ids are not unique", "slot.start: early starts before now",
          "slot.expiresAt: early offer outlives the slot's start",
          "slot.expiresAt: late offer outlives the slot's start"}},
        {"no slots",
         [] { return FlooringResultBody(FlooringAppointments{}); },
         FlooringInquiry::Intent::inspectionOptions,
         {u"appointments.slots: 0 slots, expected 1\u202610"_s}},
        {"repeated field",
         [] {
             using Field = FlooringMissingInformation::Field;
             // Both the fields and the question are filled in, so the repetition is the only
             // finding.
             return FlooringResultBody(
                 FlooringMissingInformation{{Field::material, Field::material}, "Which one?"});
         },
         FlooringInquiry::Intent::preliminaryEstimate,
         {"missingInformation.fields: fields are not unique"}},
        {"long decline",
         [] {
             // One character over the limit of 300.
             return FlooringResultBody(
                 FlooringDecline{FlooringDecline::Code::noAvailability, QString(301, u'x')});
         },
         FlooringInquiry::Intent::preliminaryEstimate,
         {"decline.reason: longer than 300"}},
    };
    for (const ViolationCase& c : cases) {
        // The intent is the only part of the inquiry that changes between rows. Preferred windows
        // stay unset, so no window findings appear in the table.
        inquiry.intent = c.intent;
        QStringList found;
        for (const auto& violation : FlooringResultValidator::violations(c.body(), inquiry, now))
            found.append(violation.description());
        // Compares whole lists, so a missing, extra or reordered finding fails the row.
        EXPECT_EQ(found, c.expected) << c.name;
    }
}

TEST(FlooringResultValidatorTest, PreferredWindowsBoundTheSlots) {
    const QDateTime now = at("2026-03-02T17:00:00Z");
    // Runs from 3600 to 6300 s after now, and its offer ends at 600 s, so the windows are the only
    // thing left to decide the result.
    const FlooringSlot slot{"s", now.addSecs(3600), now.addSecs(6300), 0, now.addSecs(600)};
    const FlooringResultBody body(FlooringAppointments{{}, {slot}});
    FlooringInquiry inquiry;
    inquiry.intent = FlooringInquiry::Intent::inspectionOptions;
    EXPECT_TRUE(FlooringResultValidator::isValid(body, inquiry, now));
    // A window with exactly the slot's bounds accepts it, because both ends are inclusive.
    inquiry.preferredWindows = QList<FlooringInquiry::PreferredWindow>{{slot.start, slot.end, "UTC"}};
    EXPECT_TRUE(FlooringResultValidator::isValid(body, inquiry, now));
    // Present but empty, unlike the unset list at the start: with no window to fall into, the slot
    // is refused.
    inquiry.preferredWindows = QList<FlooringInquiry::PreferredWindow>{};
    try {
        // Reports the finding by throwing, where violations returns a list and isValid a yes or
        // no. Reaching the next line means that nothing was thrown.
        FlooringResultValidator::validate(body, inquiry, now);
        FAIL() << "validated";
    } catch (const FlooringResultValidator::Violation& violation) {
        EXPECT_EQ(violation.description(), "slot.window: s is outside every preferred window");
    }
}

} // namespace orvane::ORVANE_TEST_FILE
