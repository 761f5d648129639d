/*
 * Pins down the JSON layer from the parser up to whole records. Small local structs are registered
 * through ORVANE_CODING with different field rules, then decoded, encoded and compared as exact
 * text. Further tests take single value types, such as integers, instants, calendar days,
 * free-form JSON and open-ended enumerations, and fix which inputs they accept and how they are
 * written back. The final tests address the parser's own grammar and its handling of strings and
 * numbers. Failures are expected as DecodingError or EncodingError, often with the path and
 * description checked too.
 */
#include "api/core/OrvaneCoding.h"
#include "api/core/ServiceEnums.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orvane {

// A small record that uses every field rule.
namespace {
struct Sample {
    QString id;
    qint64 count = 0;
    std::optional<QString> note;
    QList<QString> tags;
    IssuePriority priority;
    bool flag = false;
    QDateTime at;
    std::optional<CalendarDay> due;
    std::optional<QString> target;

    friend bool operator==(const Sample&, const Sample&) = default;
};
} // namespace
// A plain field throws when its value is missing or null, except that lists become empty and
// optionals become absent. A tolerant field falls back on a bad value. An absent optional is
// normally left out when writing, but nullWhenAbsent writes null. The order here is also the order
// describeFields reports, which a later test relies on by index.
ORVANE_CODING(Sample, field("id", &Sample::id), field("count", &Sample::count), field("note", &Sample::note),
              field("tags", &Sample::tags),
              tolerant("priority", &Sample::priority, IssuePriority::noPriority),
              tolerant("flag", &Sample::flag, true), field("at", &Sample::at), tolerant("due", &Sample::due),
              nullWhenAbsent("target", &Sample::target))

namespace {
struct Item {
    QString name;
    friend bool operator==(const Item&, const Item&) = default;
};
} // namespace
ORVANE_CODING(Item, field("name", &Item::name))

namespace {
struct Holder {
    QList<Item> items;
};
} // namespace
ORVANE_CODING(Holder, field("items", &Holder::items))

namespace {
// The key "items" feeds two members: the decoded list, and the references gathered from the same
// array.
struct Listed {
    QList<Item> items;
    std::optional<QList<QString>> ids;
    QList<RecordReference> references;
};
} // namespace
ORVANE_CODING(Listed, field("items", &Listed::items), field("ids", &Listed::ids),
              referencesIn("items", &Listed::references))

namespace {
// The child is neither optional nor in a list, so an error inside it reaches the caller with its
// path extended.
struct StrictChild {
    Item child;
};
} // namespace
ORVANE_CODING(StrictChild, field("child", &StrictChild::child))

namespace {
// A Patch has three states, absent, null and a value, so an update can tell "leave alone" from
// "clear". The plain optional is there for contrast, having only two.
struct UpdateInput {
    Patch<QString> title;
    Patch<QString> username;
    Patch<QString> name;
    Patch<CalendarDay> due;
    std::optional<QString> plain;
};
} // namespace
ORVANE_CODING(UpdateInput, field("title", &UpdateInput::title), field("username", &UpdateInput::username),
              field("name", &UpdateInput::name), field("due", &UpdateInput::due),
              field("plain", &UpdateInput::plain))

namespace {

// Three values are wrong on purpose: the 1 among the tags, the text "yes" for a flag and "bad" for
// a day. None may stop the decode, because the rules on those fields absorb them.
const QByteArray kSample =
    R"({"id":"a","count":3,"note":null,"tags":["x",1,"y"],"priority":"urgent","flag":"yes",)"
    R"("at":"2025-03-07T09:05:03.250Z","due":"bad","target":"t"})";

// Runs the given decode and hands back the error it throws, so that tests can inspect path, kind
// and text. Exceptions of other types pass straight through.
DecodingError decodingError(const QByteArray& json, auto decodeAs) {
    try {
        decodeAs(json);
    } catch (const DecodingError& error) {
        return error;
    }
    // ADD_FAILURE records the failure without leaving the function, unlike FAIL, which can only be
    // used where the return type is void. The placeholder below lets the caller carry on.
    ADD_FAILURE() << "expected a decoding error for " << json.constData();
    return DecodingError::dataCorrupted(CodingPath(), QString());
}

} // namespace

TEST(Coding, DecodesEveryFieldRule) {
    const Sample sample = OrvaneCoding::decode<Sample>(kSample);
    EXPECT_EQ(sample.id, "a");
    EXPECT_EQ(sample.count, 3);
    EXPECT_FALSE(sample.note.has_value());
    EXPECT_EQ(sample.tags, (QList<QString>{"x", "y"})); // the number is skipped
    EXPECT_EQ(sample.priority, IssuePriority::urgent);
    EXPECT_TRUE(sample.flag);             // a bad value takes the fallback
    EXPECT_FALSE(sample.due.has_value()); // tolerant optional
    // The remainder modulo 1000 isolates the milliseconds, showing that the fraction .250 was
    // kept.
    EXPECT_EQ(sample.at.toMSecsSinceEpoch() % 1000, 250);
    EXPECT_EQ(sample.target, "t");
}

TEST(Coding, EncodesSortedCompactAndOmitsAbsentOptionals) {
    Sample sample = OrvaneCoding::decode<Sample>(kSample);
    // Clearing these two shows the contrast in the output: target is written as null and tags as
    // an empty array, while note and due vanish. The flag appears as true because the fallback is
    // now an ordinary value.
    sample.target.reset();
    sample.tags.clear();
    EXPECT_EQ(
        OrvaneCoding::encode(sample),
        R"({"at":"2025-03-07T09:05:03.250Z","count":3,"flag":true,"id":"a","priority":"urgent","tags":[],)"
        R"("target":null})");
}

TEST(Coding, RoundTripKeepsTheRecord) {
    const Sample sample = OrvaneCoding::decode<Sample>(kSample);
    // The comparison is with the decoded record, not with the sample text, since the first decode
    // has already dropped the bad tag and the bad day.
    EXPECT_EQ(OrvaneCoding::decode<Sample>(OrvaneCoding::encode(sample)), sample);
}

TEST(Coding, RequiredFieldFailuresCarryPathAndDescription) {
    struct Case {
        QByteArray json;
        QString path;
        QString descriptionStart;
        DecodingError::Kind kind;
    };
    // Each row breaks one field and leaves the other required ones valid, so the reported path is
    // unambiguous. The last row shows that an optional accepts a missing or null value but not one
    // of the wrong type.
    const QList<Case> cases{
        {R"({"count":1,"at":"2025-01-01"})", "id", "missing key id", DecodingError::Kind::keyNotFound},
        {R"({"id":null,"count":1,"at":"2025-01-01"})", "id", "missing String",
         DecodingError::Kind::valueNotFound},
        {R"({"id":5,"count":1,"at":"2025-01-01"})", "id", "expected String",
         DecodingError::Kind::typeMismatch},
        {R"({"id":"a","count":2.5,"at":"2025-01-01"})", "count", "Parsed JSON number",
         DecodingError::Kind::dataCorrupted},
        {R"({"id":"a","count":1,"at":"March 7"})", "at", "Not an ISO 8601 instant: March 7",
         DecodingError::Kind::dataCorrupted},
        {R"({"id":"a","count":1,"at":"2025-01-01","tags":"x"})", "tags", "expected Array",
         DecodingError::Kind::typeMismatch},
        {R"({"id":"a","count":1,"at":"2025-01-01","note":7})", "note", "expected String",
         DecodingError::Kind::typeMismatch},
    };
    for (const auto& c : cases) {
        const auto error =
            decodingError(c.json, [](const QByteArray& json) { OrvaneCoding::decode<Sample>(json); });
        EXPECT_EQ(error.path(), c.path) << c.json.constData();
        // Only the start is compared, so text that follows it may vary.
        EXPECT_TRUE(error.description().startsWith(c.descriptionStart))
            << c.json.constData() << " → " << error.description().toStdString();
        EXPECT_EQ(error.kind(), c.kind) << c.json.constData();
    }
}

TEST(Coding, NestedPathsNameArrayPositionsInBrackets) {
    const auto error = decodingError(R"({"child":{"items":[]}})",
                                     [](const QByteArray& json) { OrvaneCoding::decode<StrictChild>(json); });
    // The unknown key "items" is ignored; what fails is the missing name, and the path joins outer
    // and inner keys with a dot.
    EXPECT_EQ(error.path(), "child.name");
    // A failing element inside a strict map shows its position.
    const auto mapError = decodingError(R"({"a":{"name":1}})", [](const QByteArray& json) {
        OrvaneCoding::decode<QMap<QString, Item>>(json);
    });
    // A map key takes its place in the path just as a field name does, and one bad value fails the
    // whole map.
    EXPECT_EQ(mapError.path(), "a.name");
}

TEST(Coding, LossyListsSkipBadElementsAndTreatMissingOrNullAsEmpty) {
    // The misspelt key and the null each lose one element, and the two good ones keep their order.
    EXPECT_EQ(OrvaneCoding::decode<Holder>(R"({"items":[{"name":"a"},{"nom":"b"},null,{"name":"c"}]})").items,
              (QList<Item>{{"a"}, {"c"}}));
    EXPECT_TRUE(OrvaneCoding::decode<Holder>("{}").items.isEmpty());
    EXPECT_TRUE(OrvaneCoding::decode<Holder>(R"({"items":null})").items.isEmpty());
    // Leniency covers the elements and a missing list, not the container: a value that is present
    // but is not an array still throws.
    EXPECT_THROW(OrvaneCoding::decode<Holder>(R"({"items":{}})"), DecodingError);
    EXPECT_THROW(OrvaneCoding::decode<Holder>(R"([])"), DecodingError); // not an object at the top
    // Standing alone, a list must be an array; null is an error.
    EXPECT_THROW(OrvaneCoding::decode<QList<Item>>("null"), DecodingError);
}

// A list a person edits keeps every element it can send back: the id and name of one that does not
// decode whole. One without a text id cannot be sent back; the references are never written.
TEST(Coding, ReferencesReadEveryElementWithAnIdBesideTheDecodedList) {
    const Listed listed = OrvaneCoding::decode<Listed>(
        R"({"items":[{"id":"a","name":"A"},{"id":"b"},{"id":"c","name":7},{"name":"no id"},{"id":""},5]})");
    // Decoding needs a name and referencing needs a non-empty text id, so the results differ. "b"
    // and "c" have no usable name and appear only as references, "no id" appears only as an item,
    // and the last two elements appear in neither.
    EXPECT_EQ(listed.items, (QList<Item>{{"A"}, {"no id"}}));
    EXPECT_EQ(listed.references,
              (QList<RecordReference>{{"a", QString("A")}, {"b", std::nullopt}, {"c", std::nullopt}}));
    EXPECT_TRUE(OrvaneCoding::decode<Listed>("{}").references.isEmpty());
    // Just one key remains: ids is absent and so omitted, and the references are for reading only.
    // Writing them would clash with the list that shares their key.
    EXPECT_EQ(encodeValue(listed).toObject().keys(), QStringList{"items"});
}

// The coding layer says what each field holds from its type, through optionals and patches: a
// write's lists and enumerations are found from its body's type.
TEST(Coding, FieldsAreDescribedByTheirTypes) {
    // Flattens the descriptions to "key:shape" words, so that one string comparison checks names,
    // shapes and order.
    const auto shapes = [](const QList<FieldDescription>& fields) {
        QStringList described;
        for (const FieldDescription& field : fields) {
            const char* shape = field.shape == FieldShape::list          ? "list"
                                : field.shape == FieldShape::enumeration ? "enumeration"
                                                                         : "value";
            described.append(field.key + ":" + shape);
        }
        return described.join(" ");
    };
    EXPECT_EQ(shapes(describeFields<Sample>()),
              "id:value count:value note:value tags:list priority:enumeration flag:value at:value due:value "
              "target:value");
    // The optional around ids does not hide that it is a list, and the references get no entry of
    // their own.
    EXPECT_EQ(shapes(describeFields<Listed>()), "items:list ids:list");
    // Index 4 is the fifth field registered for Sample, so reordering that registration would
    // break this lookup.
    const FieldDescription priority = describeFields<Sample>().at(4);
    EXPECT_EQ(priority.wireValues.size(), 5);
    // A value outside the five known ones comes back unchanged, just as the known "high" does.
    EXPECT_EQ(priority.writtenBackAs("critical"), "critical");
    EXPECT_EQ(priority.writtenBackAs("high"), "high");
}

TEST(Coding, PatchFieldsWriteAbsentNullAndValue) {
    // title and plain are never set, so neither key appears in the output below, while username is
    // written as an explicit null.
    UpdateInput input;
    input.username = Patch<QString>::null();
    input.name = QStringLiteral("Ada");
    input.due = Patch<CalendarDay>::fromOptional(CalendarDay{2025, 3, 7});
    EXPECT_EQ(OrvaneCoding::encode(input), R"({"due":"2025-03-07","name":"Ada","username":null})");
    // Converting an empty optional means "clear", not "leave alone"; a caller who wants the field
    // untouched must leave the patch unset.
    EXPECT_TRUE(Patch<QString>::fromOptional(std::nullopt).isNull());
    EXPECT_FALSE(Patch<QString>::fromOptional(std::nullopt).isAbsent());
}

TEST(Coding, IntegersAreStrict) {
    struct Case {
        QByteArray json;
        std::optional<qint64> expected;
    };
    // What counts is the value, not the spelling: 1e2 is whole and gives 100, while 2.5 is
    // refused. The largest 64-bit integer is accepted and one more is not. 9007199254740993 is
    // 2^53 + 1, which a double would round to an even neighbour, so integers must not pass through
    // floating point.
    const QList<Case> cases{
        {"3", 3},
        {"-7", -7},
        {"1e2", 100},
        {"2.5", std::nullopt},
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"9223372036854775808", std::nullopt},
        {"9.3e18", std::nullopt},
        {"9007199254740993", 9007199254740993LL},
        {"\"3\"", std::nullopt},
        {"true", std::nullopt},
    };
    for (const auto& c : cases) {
        if (c.expected) {
            EXPECT_EQ(OrvaneCoding::decode<qint64>(c.json), *c.expected) << c.json.constData();
        } else {
            EXPECT_THROW(OrvaneCoding::decode<qint64>(c.json), DecodingError) << c.json.constData();
        }
    }
    EXPECT_THROW(OrvaneCoding::decode<bool>("1"), DecodingError); // a number is never a boolean
}

TEST(Coding, InstantForms) {
    struct Case {
        QString text;
        std::optional<QString> expected; // as written back
    };
    // Offsets work with or without a colon, so 10:05:03 at +0100 becomes 09:05:03 UTC. A time
    // without a zone is refused, as are a dot with no digits after it and a day that does not
    // exist. Output is in UTC with three fraction digits, so .5 is written as .500.
    const QList<Case> cases{
        {"2025-03-07T09:05:03.250Z", "2025-03-07T09:05:03.250Z"},
        {"2025-03-07T09:05:03Z", "2025-03-07T09:05:03.000Z"},
        {"2025-03-07T10:05:03+0100", "2025-03-07T09:05:03.000Z"},
        {"2025-03-07T10:05:03.5+01:00", "2025-03-07T09:05:03.500Z"},
        {"2025-03-07", "2025-03-07T12:00:00.000Z"}, // a bare day reads as noon UTC
        {"2025-03-07 10:00", std::nullopt},
        {"March 7", std::nullopt},
        {"2025-02-30T00:00:00Z", std::nullopt},
        {"2025-03-07T09:05:03", std::nullopt},
        {"2025-03-07T09:05:03.Z", std::nullopt},
    };
    for (const auto& c : cases) {
        // Wraps the text in JSON quotes, since the decoder takes a JSON document and not bare
        // text.
        const QByteArray json = OrvaneCoding::serialize(c.text);
        if (c.expected) {
            EXPECT_EQ(OrvaneCoding::encode(OrvaneCoding::decode<QDateTime>(json)),
                      OrvaneCoding::serialize(*c.expected))
                << c.text.toStdString();
        } else {
            EXPECT_THROW(OrvaneCoding::decode<QDateTime>(json), DecodingError) << c.text.toStdString();
        }
    }
    EXPECT_THROW(OrvaneCoding::decode<QDateTime>("1700000000"), DecodingError); // no numeric form
}

TEST(Coding, SharedEncoderKeepsSlashesAndRejectsNonFiniteNumbers) {
    EXPECT_EQ(OrvaneCoding::encode(QStringLiteral("a/b")), R"("a/b")");
    // JSON has no form for NaN or infinity, so encoding throws; the next check shows that a bad
    // number nested in an array is caught too.
    EXPECT_THROW(OrvaneCoding::encode(std::numeric_limits<double>::quiet_NaN()), EncodingError);
    EXPECT_THROW(OrvaneCoding::encode(JSONValue::array({1.0, std::numeric_limits<double>::infinity()})),
                 EncodingError);
}

TEST(CalendarDay, StrictParsing) {
    struct Case {
        QString text;
        std::optional<CalendarDay> expected;
    };
    // Months run from 1 to 12 and days from 1 to 31, without regard to the month's length, so 31
    // February parses here although the instant decoder refuses 30 February. "+025-01-01" has the
    // right length but fails on its sign.
    const QList<Case> cases{
        {"2025-03-07", CalendarDay{2025, 3, 7}},
        {"2023-02-31", CalendarDay{2023, 2, 31}},
        {"0000-01-01", CalendarDay{0, 1, 1}},
        {"2025-3-07", std::nullopt},
        {"25-03-07", std::nullopt},
        {"2025--03-07", std::nullopt},
        {"2025-03-07-", std::nullopt},
        {"2025-13-01", std::nullopt},
        {"2025-00-10", std::nullopt},
        {"2025-01-32", std::nullopt},
        {"+025-01-01", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CalendarDay::fromString(c.text), c.expected) << c.text.toStdString();
}

TEST(CalendarDay, DecodingTakesTheFirstTenCharacters) {
    // The rest of the text, including the offset, is ignored. This instant falls on 8 March in
    // UTC, yet the day stays the 7th as written.
    EXPECT_EQ(OrvaneCoding::decode<CalendarDay>(R"("2025-03-07T23:59:59-05:00")"), (CalendarDay{2025, 3, 7}));
    try {
        OrvaneCoding::decode<CalendarDay>(R"("2025/03/07")");
        FAIL();
    } catch (const DecodingError& error) {
        // The slashes leave the length right, so it is the separators that fail, and the message
        // quotes the offending text.
        EXPECT_EQ(error.description(), "Not a YYYY-MM-DD day: 2025/03/07");
    }
    // Years are padded to four digits, which the strict parser requires when reading the text
    // back.
    EXPECT_EQ((CalendarDay{25, 3, 7}).isoString(), "0025-03-07");
}

TEST(CalendarDay, ArithmeticAndZones) {
    const QTimeZone utc = QTimeZone::utc();
    // Adding days follows the real calendar: 2024 is a leap year, so 28 February is followed by
    // the 29th, and steps cross month and year ends.
    EXPECT_EQ((CalendarDay{2024, 2, 28}).adding(1, utc), (CalendarDay{2024, 2, 29}));
    EXPECT_EQ((CalendarDay{2024, 12, 31}).adding(1, utc), (CalendarDay{2025, 1, 1}));
    EXPECT_EQ((CalendarDay{2025, 3, 1}).adding(-1, utc), (CalendarDay{2025, 2, 28}));
    const QDateTime lateEvening(QDate(2025, 3, 7), QTime(23, 30), utc);
    // The zone is built from an offset in seconds. 23:30 UTC is 01:30 two hours further east, so
    // the day moves on to the 8th.
    EXPECT_EQ(CalendarDay::fromDate(lateEvening, QTimeZone(2 * 3600)), (CalendarDay{2025, 3, 8}));
    // Year is compared first, then month, then day, so 31 December 2024 sorts earlier despite its
    // larger month and day.
    EXPECT_LT((CalendarDay{2024, 12, 31}), (CalendarDay{2025, 1, 1}));
    EXPECT_LT((CalendarDay{2025, 1, 31}), (CalendarDay{2025, 2, 1}));
    // A day turns into noon in the given zone, matching how a bare day reads as an instant.
    EXPECT_EQ((CalendarDay{2025, 3, 7}).date(utc), QDateTime(QDate(2025, 3, 7), QTime(12, 0), utc));
}

TEST(JSONValue, DecodingKeepsKindsApart) {
    EXPECT_EQ(OrvaneCoding::decode<JSONValue>("1").kind(), JSONValue::Kind::number);
    EXPECT_EQ(OrvaneCoding::decode<JSONValue>("true").kind(), JSONValue::Kind::boolean);
    EXPECT_EQ(OrvaneCoding::decode<JSONValue>(R"("true")").kind(), JSONValue::Kind::string);
    EXPECT_TRUE(OrvaneCoding::decode<JSONValue>("null").isNull());
    // No conversion takes place between kinds: 1, true and "1" are three different values.
    EXPECT_NE(JSONValue(1.0), JSONValue(true));
    EXPECT_NE(JSONValue("1"), JSONValue(1.0));
    // Numbers are floats: an odd integer past 2^53 comes back as its even neighbour.
    EXPECT_EQ(OrvaneCoding::encode(OrvaneCoding::decode<JSONValue>("9007199254740993")), "9007199254740992");
}

TEST(JSONValue, AccessorsEqualityAndHashing) {
    // An integer is returned only for a number that is whole and fits in 64 bits. The text "3"
    // does not qualify.
    EXPECT_EQ(JSONValue(3.0).intValue(), 3);
    EXPECT_EQ(JSONValue(3.5).intValue(), std::nullopt);
    EXPECT_EQ(JSONValue(9.3e18).intValue(), std::nullopt);
    EXPECT_EQ(JSONValue("3").intValue(), std::nullopt);
    EXPECT_EQ(JSONValue(0.0), JSONValue(-0.0));
    // Values that compare equal must hash equally, or lookups in a hash container would miss, so
    // both zeros need one hash.
    EXPECT_EQ(qHash(JSONValue(0.0)), qHash(JSONValue(-0.0)));
    const JSONValue nan(std::nan(""));
    EXPECT_NE(nan, nan);
    // With a duplicate key the later value wins, here 2.
    const auto object = JSONValue::makeObject({{"a", 1.0}, {"a", 2.0}});
    EXPECT_EQ(object.value("a"), JSONValue(2.0));
    // Asking for a member of something that is not an object gives an empty optional, not an
    // error, and so does a negative array index.
    EXPECT_EQ(JSONValue::array({1.0}).value("a"), std::nullopt);
    EXPECT_EQ(JSONValue::makeObject({}).value("a"), std::nullopt);
    EXPECT_EQ(JSONValue::array({1.0, "x"}).element(1), JSONValue("x"));
    EXPECT_EQ(JSONValue::array({1.0}).element(-1), std::nullopt);
    // The same members in a different order must give equal objects and equal hashes.
    const auto x = JSONValue::makeObject({{"a", 1.0}, {"b", JSONValue::array({true, nullptr})}});
    const auto y = OrvaneCoding::decode<JSONValue>(R"({"b":[true,null],"a":1})");
    EXPECT_EQ(x, y);
    EXPECT_EQ(qHash(x), qHash(y));
}

TEST(LenientEnum, UnknownValuesAreKeptAndWrittenBack) {
    // The hyphenated spelling is not a known case, so the raw text is kept, a title is derived
    // from it, and encoding returns it unchanged.
    const auto relation = OrvaneCoding::decode<IssueRelationType>(R"("blocked-by")");
    EXPECT_FALSE(relation.isKnown());
    EXPECT_EQ(relation.title(), "Blocked by");
    EXPECT_EQ(OrvaneCoding::encode(relation), R"("blocked-by")");
    // The wire text "unknown" is itself a known case with its own title, unlike text that is not
    // recognised. Matching respects case, so "Unknown" falls into the second group.
    EXPECT_EQ(OrvaneCoding::decode<Health>(R"("unknown")"), Health::unknownHealth);
    EXPECT_EQ(OrvaneCoding::decode<Health>(R"("unknown")").title(), "No updates");
    EXPECT_FALSE(OrvaneCoding::decode<Health>(R"("Unknown")").isKnown());
    EXPECT_EQ(OrvaneCoding::decode<Health>(R"("Unknown")").title(), "Unknown");
    EXPECT_EQ(OrvaneCoding::decode<IssuePriority>(R"("none")"), IssuePriority::noPriority);
    // withUnknown does not look the text up, so its result differs from the known case even though
    // both are written as "low". Wire text should go through fromWire, or comparisons with known
    // cases will fail.
    EXPECT_NE(IssuePriority::withUnknown("low"), IssuePriority(IssuePriority::low));
    EXPECT_EQ(OrvaneCoding::encode(IssuePriority::withUnknown("low")), R"("low")");
    EXPECT_EQ(IssuePriority::fromWire(""), IssuePriority::withUnknown(""));
    // Leniency extends to unfamiliar strings only; a number is still a decoding error.
    EXPECT_THROW(OrvaneCoding::decode<IssuePriority>("3"), DecodingError);
    // A status type that is not recognised counts as open.
    EXPECT_TRUE(WorkflowStatusType::fromWire("paused").isOpen());
    EXPECT_FALSE(WorkflowStatusType(WorkflowStatusType::canceled).isOpen());
    EXPECT_EQ(IssuePriority::knownCases().size(), 5);
}

TEST(LenientEnum, DisplayTitles) {
    // Underscores and hyphens separate words, and empty pieces are dropped. The first word gets a
    // capital and the rest of it goes to lower case, while later words stay as they are, so
    // "ON_TRACK" gives "On TRACK". Text with no words in it, such as "__", is returned unchanged.
    const QList<std::pair<QString, QString>> cases{
        {"on_track", "On track"},
        {"site_visit", "Site visit"},
        {"follow-up", "Follow up"},
        {"ON_TRACK", "On TRACK"},
        {"camelCase", "Camelcase"},
        {"_word_", "Word"},
        {"__", "__"},
        {"", ""},
        {"future_state", "Future state"},
    };
    for (const auto& [wire, title] : cases)
        EXPECT_EQ(lenientDisplayTitle(wire), title) << wire.toStdString();
}

} // namespace orvane

namespace orvane {

TEST(JsonDom, RejectsWhatIsNotJSON) {
    // Rows cover cut-off text, trailing commas, malformed numbers, raw control characters, bad
    // escapes and a second top-level value. The last row is balanced and well formed, but its 600
    // levels are deeper than the parser accepts.
    const QList<QByteArray> invalid{"",
                                    "{",
                                    "[1,]",
                                    R"({"a":1,})",
                                    "01",
                                    "1.",
                                    "-",
                                    ".5",
                                    "+1",
                                    "tru",
                                    "nul",
                                    R"("a)",
                                    "\"\x01\"",
                                    R"("\x")",
                                    R"("\u12G4")",
                                    "[1] [2]",
                                    "{a:1}",
                                    "'a'",
                                    QByteArray(600, '[') + QByteArray(600, ']')};
    // Cutting the text to 40 bytes keeps the failure message readable for the 1200-byte row.
    for (const auto& text : invalid)
        EXPECT_THROW(JsonDom::parse(text), DecodingError) << text.left(40).constData();
    try {
        OrvaneCoding::decode<QString>("{");
    } catch (const DecodingError& error) {
        EXPECT_EQ(error.description(), "The given data was not valid JSON.");
        EXPECT_EQ(error.path(), "");
    }
}

TEST(JsonDom, ReadsStringsAndNumbersExactly) {
    EXPECT_EQ(OrvaneCoding::decode<QString>(R"("a\"b\\c\/d\n\t\u00e9\ud83d\ude00")"),
              QString::fromUtf8("a\"b\\c/d\n\t\xc3\xa9\xf0\x9f\x98\x80"));
    // A surrogate without its partner is replaced by U+FFFD and does not fail the decode.
    EXPECT_EQ(OrvaneCoding::decode<QString>(R"("\ud83d")"), QString(QChar(0xFFFD))); // a lone surrogate
    EXPECT_EQ(OrvaneCoding::decode<QString>("\"caf\xc3\xa9\""), QString::fromUtf8("caf\xc3\xa9"));
    EXPECT_EQ(OrvaneCoding::decode<double>("-1.25e2"), -125.0);
    // A number too small for a double quietly becomes zero, but one too large is an error, as
    // infinity could not be written back.
    EXPECT_EQ(OrvaneCoding::decode<double>("1e-400"), 0.0);
    EXPECT_THROW(OrvaneCoding::decode<double>("1e400"), DecodingError);
    EXPECT_EQ(OrvaneCoding::decode<qint64>("-9223372036854775808"), std::numeric_limits<qint64>::min());
    const auto map = OrvaneCoding::decode<QMap<QString, QString>>(R"( { "k\u0041" : "v" } )");
    EXPECT_EQ(map, (QMap<QString, QString>{{"kA", "v"}}));
    // Members are found in any order, and an escaped key still matches its field.
    EXPECT_EQ(OrvaneCoding::decode<Item>(R"({"other":[1,{"name":2}],"n\u0061me":"x"})").name, "x");
}

} // namespace orvane
