/*
 * Pins how a responder playbook is read from JSON, written back and checked before use. The small
 * read helper feeds the decoding tests, which show that absent keys take defaults while most
 * values of a wrong type throw. The validation tests start from the sample flooring contractor,
 * which passes as it stands, so one edit to it decides the outcome. Validation either throws an
 * error naming one field or returns a tidied playbook, and tests of both outcomes are kept here.
 */
#include "agent/playbook/PlaybookValidation.h"
#include "api/core/OrvaneCoding.h"

#include <gtest/gtest.h>

#include <QJsonObject>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;

ResponderPlaybook read(const QByteArray& json) {
    return OrvaneCoding::decode<ResponderPlaybook>(json);
}

// Only a DecodingError counts as a refusal. Another exception type escapes and fails the calling
// test, so a crash of a different kind cannot pass for a rejected playbook.
bool reads(const QByteArray& json) {
    try {
        read(json);
        return true;
    } catch (const DecodingError&) {
        return false;
    }
}

TEST(ResponderPlaybookTest, ReadsLenientlyButRefusesWrongTypes) {
    EXPECT_EQ(read("{}"), ResponderPlaybook::empty());
    EXPECT_EQ(read(R"({"tone":"concise"})").tone, ResponderPlaybook::Tone::concise);
    // Tone is the lenient field: an unknown word, the wrong letter case, a number, null or an
    // object all fall back to friendly instead of throwing. The pieces are joined into a whole
    // document, so the third one reads {"tone":2}.
    for (const char* tone : {R"("Concise")", R"("warm")", "2", "null", "{}"})
        EXPECT_EQ(read(QByteArray(R"({"tone":)") + tone + "}").tone, ResponderPlaybook::Tone::friendly)
            << tone;

    // A section given in part overrides only the keys it names: 5 replaces the middle value of {2,
    // 3, 10} and the other two stay. The unknown keys "other" and "x" are ignored.
    const auto guardrails =
        read(R"({"guardrails":{"maxConsecutiveFailures":5},"generic":{"other":1},"x":2})");
    EXPECT_EQ(guardrails.guardrails, (ResponderPlaybook::Guardrails{2, 5, 10}));
    // A null section counts as an absent one, so all three guardrails keep their defaults.
    EXPECT_EQ(read(R"({"guardrails":null})").guardrails, (ResponderPlaybook::Guardrails{2, 3, 10}));
    const auto autonomy = read(R"({"autonomy":{"followUps":false}})").autonomy;
    EXPECT_TRUE(autonomy.captureLeads && autonomy.quoteDrafts && autonomy.memory);
    EXPECT_FALSE(autonomy.followUps);
    EXPECT_FALSE(autonomy.followUpTeamKey);

    // Reading keeps strings exactly as given. The empty reason is not replaced by its default and
    // the postal code keeps its leading space, since trimming and refusing belong to validated().
    const auto flooring = read(R"({"flooring":{"availability":{"slotMinutes":30},
        "reasons":{"noAvailability":""},"servicePostalCodes":[" 80211"]}})")
                              .flooring;
    EXPECT_EQ(flooring.availability.slotMinutes, 30);
    EXPECT_EQ(flooring.availability.weekdayWindows, FlooringAvailability::WeekdayWindow::weekdays(9, 17));
    EXPECT_EQ(flooring.reasons.noAvailability, "");
    EXPECT_EQ(flooring.reasons.outsideServiceArea, FlooringPlaybook::Reasons{}.outsideServiceArea);
    EXPECT_EQ(flooring.servicePostalCodes, QList<QString>{" 80211"});
    // An empty list is a value of its own. It must not be taken for a missing key, which would
    // bring back the 9 to 17 weekday windows seen above.
    EXPECT_TRUE(read(R"({"flooring":{"availability":{"weekdayWindows":[]}}})")
                    .flooring.availability.weekdayWindows.isEmpty());

    // Each document breaks one rule: a number for text, text for a number, null inside a list, a
    // fraction for an integer, 0 for a boolean, or an array where an object belongs. Rows inside
    // lists get no defaults, so a price without "enabled" or a window without its end is refused.
    // "Tile" fails on letter case alone, as a material is not lenient the way tone is.
    for (
        const char* bad :
        {R"({"businessName":1})", R"({"guardrails":{"maxConsecutiveFailures":"3"}})",
         R"({"forbiddenPromises":[null]})", R"({"guardrails":{"maxConsecutiveFailures":2.5}})",
         R"({"autonomy":{"memory":0}})", R"({"flooring":[]})",
         R"({"flooring":{"pricing":[{"material":"tile","lowCentsPerSqFt":1,"highCentsPerSqFt":2}]}})",
         R"({"flooring":{"pricing":[{"material":"Tile","lowCentsPerSqFt":1,"highCentsPerSqFt":2,"enabled":true}]}})",
         R"({"flooring":{"availability":{"weekdayWindows":[{"weekday":2,"startMinutes":540}]}}})", "[]"})
        EXPECT_FALSE(reads(bad)) << bad;
}

TEST(ResponderPlaybookTest, WritesEveryKeyAndReadsBack) {
    const QJsonObject empty = encodeValue(ResponderPlaybook::empty()).toObject();
    // QJsonObject returns its keys sorted, so the expected list is alphabetical and not in the
    // order the fields are declared.
    EXPECT_EQ(empty.keys(),
              QStringList({"allowedURLs", "autonomy", "businessName", "flooring", "forbiddenPromises",
                           "generic", "guardrails", "instructions", "tone"}));
    EXPECT_EQ(empty["businessName"].toString(), "");
    EXPECT_TRUE(empty["flooring"]["pricing"].isArray());
    // The unset followUpTeamKey is left out, not written as null. That gives 8 keys here and 9
    // once the team key is set below.
    EXPECT_EQ(empty["autonomy"].toObject().size(), 8);
    ResponderPlaybook team = ResponderPlaybook::sampleFlooringContractor();
    team.autonomy.followUpTeamKey = u"ENG"_s;
    EXPECT_EQ(encodeValue(team)["autonomy"].toObject().size(), 9);
    EXPECT_EQ(read(OrvaneCoding::encode(team)), team);

    // The limit is maxMessageChars clamped to 80 through 4000: 20 and -3 rise to 80, 10000 drops
    // to 4000, and values within the range, both ends included, pass unchanged.
    for (const auto& [chars, limit] : std::vector<std::pair<qint64, qint64>>{
             {20, 80}, {80, 80}, {1200, 1200}, {4000, 4000}, {10000, 4000}, {-3, 80}}) {
        ResponderPlaybook p;
        p.generic.maxMessageChars = chars;
        EXPECT_EQ(p.replyCharacterLimit(), limit) << chars;
    }
}

TEST(FlooringPlaybookTest, PricingTakesTheFirstEnabledRow) {
    using Material = FlooringInquiry::Material;
    FlooringPlaybook section;
    // The order of rows matters. The disabled 500 to 900 row is skipped, 600 to 1000 is the first
    // enabled one and wins, and the 700 row shows that a later match does not replace it.
    section.pricing = {{Material::tile, 500, 900, false},
                       {Material::tile, 600, 1000, true},
                       {Material::tile, 700, 1100, true}};
    EXPECT_EQ(section.pricingFor(Material::tile), (FlooringPlaybook::PriceRange{Material::tile, 600, 1000}));
    // Only the disabled row is left, so the material has no price at all instead of falling back
    // to a disabled one.
    section.pricing.resize(1);
    EXPECT_FALSE(section.pricingFor(Material::tile));
}

struct ValidationCase {
    const char* name;
    // Edits a fresh copy of the sample playbook in place, so no case sees the changes of another.
    std::function<void(ResponderPlaybook&)> change;
    const char* field; // empty: passes
    // Compared only when validation throws; a passing case leaves it empty.
    QString message;
};

TEST(PlaybookValidationTest, ReportsTheFirstProblemWithItsField) {
    using Material = FlooringInquiry::Material;
    // One character past the 200 allowed for an entry. The expected message quotes just the first
    // 40 and an ellipsis.
    const QString longEntry = QString(201, u'x');
    // Limits are tested on both sides where it counts. Instructions are measured after trimming,
    // so 1500 letters with two spaces before and a newline after still pass, and by visible
    // character, so 1500 accented letters stored as 3000 code units pass too.
    const std::vector<ValidationCase> cases{
        {"sample passes", [](auto&) {}, "", {}},
        {"instructions at the limit",
         [](auto& p) { p.instructions = u"  "_s + QString(1500, u'a') + u"\n"_s; },
         "",
         {}},
        {"instructions past the limit", [](auto& p) { p.instructions = QString(1501, u'a'); }, "instructions",
         u"Keep the instructions under 1500 characters."_s},
        {"a combining accent is one character",
         [](auto& p) { p.instructions = QString(1500, u'a').replace(u"a"_s, u"a\u0301"_s); },
         "",
         {}},
        {"a link without a scheme",
         [](auto& p) {
             // The blank entry comes first yet the error names example.com, so blanks are passed
             // over before links are checked.
             p.allowedURLs = {u" "_s, u"example.com"_s};
         },
         "allowedURLs", u"example.com is not an http(s) address."_s},
        {"four digits", [](auto& p) { p.flooring.servicePostalCodes = {u"8021"_s}; },
         "flooring.servicePostalCodes", u"8021 is not a five-digit ZIP code."_s},
        {"non-ASCII digits",
         [](auto& p) { p.flooring.servicePostalCodes = {u"\u0668\u0660\u0662\u0661\u0661"_s}; },
         "flooring.servicePostalCodes", u"\u0668\u0660\u0662\u0661\u0661 is not a five-digit ZIP code."_s},
        {"undecided priced while disabled",
         [](auto& p) {
             // The row is disabled and still refused: being switched off does not excuse an
             // undecided material from the check.
             p.flooring.pricing.append({Material::undecided, 1, 2, false});
         },
         "flooring.pricing", u"\u201CUndecided\u201D cannot be priced."_s},
        {"priced twice",
         [](auto& p) {
             // Duplicates are counted across disabled rows as well, although pricingFor would only
             // ever pick the enabled one.
             p.flooring.pricing = {{Material::tile, 1, 2, true}, {Material::tile, 1, 2, false}};
         },
         "flooring.pricing", u"tile is priced twice."_s},
        {"low above high",
         [](auto& p) {
             p.flooring.pricing = {{Material::luxuryVinylPlank, 1500, 1200, true}};
         },
         "flooring.pricing", u"The low price is above the high price for luxury_vinyl_plank."_s},
        {"too dear",
         [](auto& p) {
             // Prices are in cents, so 100001 is $1,000.01, one cent over the cap.
             p.flooring.pricing = {{Material::tile, 1, 100001, true}};
         },
         "flooring.pricing", u"Prices above $1,000 per square foot are not accepted."_s},
        {"negative surcharge", [](auto& p) { p.flooring.removalSurchargeCentsPerSqFt = -1; },
         "flooring.removalSurchargeCentsPerSqFt", u"Use 0 to $1,000 per square foot."_s},
        {"21 includes",
         [](auto& p) {
             // The sample's own entries are cleared first so the count is exactly 21. The numbers
             // are all different, so dropping duplicates could not bring it back to 20.
             p.flooring.includes.clear();
             for (int i = 0; i < 21; ++i)
                 p.flooring.includes.append(QString::number(i));
         },
         "flooring.includes", u"Keep at most 20 entries."_s},
        {"20 assumptions",
         [](auto& p) {
             // Twenty entries would suit the other lists, but here the limit is 19 because the
             // area takes the first place.
             p.flooring.assumptions.clear();
             for (int i = 0; i < 20; ++i)
                 p.flooring.assumptions.append(QString::number(i));
         },
         "flooring.assumptions", u"Keep at most 19 assumptions; the area is always the first."_s},
        {"a long include", [&](auto& p) { p.flooring.includes = {longEntry}; }, "flooring.includes",
         u"\u201C"_s + QString(40, u'x') + u"\u2026\u201D is longer than 200 characters."_s},
        {"no exclusions", [](auto& p) { p.flooring.exclusions = {u" "_s}; }, "flooring.includes",
         u"An estimate needs at least one inclusion and one exclusion."_s},
        {"no exclusions while off",
         [](auto& p) {
             p.flooring.exclusions.clear();
             // With the section off, the empty exclusions that fail in the case above are
             // accepted.
             p.flooring.enabled = false;
         },
         "",
         {}},
        {"a blank reason", [](auto& p) { p.flooring.reasons.outsideServiceArea = u"   "_s; },
         "flooring.reasons.outsideServiceArea", u"Write 1 to 300 characters."_s},
        {"an empty opening",
         [](auto& p) {
             // Minutes count from midnight, so this opens and closes at 9:00. An opening of no
             // length is refused.
             p.flooring.availability.weekdayWindows = {{2, 540, 540}};
         },
         "flooring.availability.weekdayWindows",
         u"Each opening must start before it ends, within one day."_s},
        {"an opening to midnight",
         [](auto& p) {
             // 1440 is 24 times 60, the end of the day, and is still a valid closing time.
             p.flooring.availability.weekdayWindows = {{2, 540, 1440}};
         },
         "",
         {}},
        {"weekday zero",
         [](auto& p) {
             p.flooring.availability.weekdayWindows = {{0, 540, 600}};
         },
         "flooring.availability.weekdayWindows", u"Weekdays run 1 (Sunday) to 7 (Saturday)."_s},
        {"horizon equal to the lead time",
         [](auto& p) {
             // The horizon must be greater than the lead time, not equal to it; 3 is within 1 to
             // 90 and fails only for that reason.
             p.flooring.availability.leadTimeDays = 3;
             p.flooring.availability.horizonDays = 3;
         },
         "flooring.availability.horizonDays", u"Use 1 to 90 days, beyond the lead time."_s},
        {"a bad team key", [](auto& p) { p.autonomy.followUpTeamKey = u"E-NG"_s; },
         "autonomy.followUpTeamKey", u"A team key is 2 to 12 letters or digits, such as ENG."_s},
        {"a daily limit below the hourly one",
         [](auto& p) {
             // The hourly limit is the lower bound of the daily one, which is why the message says
             // 10 to 150. At 10 an hour quote drafts still have their 3 writes, so that rule does
             // not interfere.
             p.autonomy.maxWritesPerHour = 10;
             p.autonomy.maxWritesPerDay = 5;
         },
         "autonomy.maxWritesPerDay", u"Use 10 to 150, at least the hourly limit."_s},
        // What a read of the file would switch off is refused, in the read's words.
        {"quote drafts under an hourly limit of 2", [](auto& p) { p.autonomy.maxWritesPerHour = 2; },
         "autonomy.quoteDrafts",
         u"A quote draft needs 3 writes; the limit is 2 an hour, so quote drafts are switched off."_s},
        {"quote drafts off under an hourly limit of 2",
         [](auto& p) {
             // Two writes an hour are too few for a quote draft's 3, but the limit itself is
             // valid, so switching quote drafts off makes the same number pass.
             p.autonomy.maxWritesPerHour = 2;
             p.autonomy.quoteDrafts = false;
         },
         "", QString()},
        {"only the first of two problems",
         [](auto& p) {
             // Both values are invalid, but only the instructions are reported. Changing the order
             // of the checks would change which error a user sees.
             p.instructions = QString(1501, u'a');
             p.guardrails.maxConsecutiveFailures = 0;
         },
         "instructions", u"Keep the instructions under 1500 characters."_s},
    };
    for (const ValidationCase& c : cases) {
        ResponderPlaybook playbook = ResponderPlaybook::sampleFlooringContractor();
        c.change(playbook);
        try {
            // Reaching the next line means nothing was thrown, which is right only for a case with
            // an empty field.
            playbook.validated();
            EXPECT_STREQ(c.field, "") << c.name;
        } catch (const PlaybookValidationError& error) {
            EXPECT_EQ(error.field(), QString::fromLatin1(c.field)) << c.name;
            EXPECT_EQ(error.message(), c.message) << c.name;
        }
    }
}

TEST(PlaybookValidationTest, ReturnsTheTidiedPlaybook) {
    ResponderPlaybook playbook = ResponderPlaybook::sampleFlooringContractor();
    playbook.businessName = u"  Floors \n"_s;
    // Trimming comes before duplicates are dropped, so the first two become one entry, and the
    // empty one disappears.
    playbook.forbiddenPromises = {u" guarantee "_s, u"guarantee"_s, u""_s};
    playbook.flooring.servicePostalCodes = {u" 80211 "_s, u"80211"_s};
    // An out-of-range slot count is clamped without an error: 25 becomes 10 here, and 0 becomes 1
    // further down.
    playbook.flooring.availability.maxSlotsToOffer = 25;
    playbook.flooring.reasons.noAvailability = u" Kept as given "_s;
    playbook.autonomy.followUpTeamKey = u" eng "_s;
    const ResponderPlaybook tidy = playbook.validated();
    EXPECT_EQ(tidy.businessName, "Floors");
    EXPECT_EQ(tidy.forbiddenPromises, QList<QString>{"guarantee"});
    EXPECT_EQ(tidy.flooring.servicePostalCodes, QList<QString>{"80211"});
    EXPECT_EQ(tidy.flooring.availability.maxSlotsToOffer, 10);
    EXPECT_EQ(tidy.flooring.reasons.noAvailability, "Kept as given");
    EXPECT_EQ(tidy.autonomy.followUpTeamKey, u"ENG"_s);

    // A blank team key is cleared to no key, while a malformed one such as E-NG is refused.
    playbook.autonomy.followUpTeamKey = u"   "_s;
    playbook.flooring.availability.maxSlotsToOffer = 0;
    const ResponderPlaybook blank = playbook.validated();
    EXPECT_FALSE(blank.autonomy.followUpTeamKey);
    EXPECT_EQ(blank.flooring.availability.maxSlotsToOffer, 1);
}

} // namespace orvane::ORVANE_TEST_FILE
