/*
 * Checks how a tool's input schema is reduced before the model sees it, and how the same schema is
 * questioned about dates, ids, nulls and allowed values. Most tests parse a small schema, run
 * slim() with a budget, a must-keep list and a set of unfindable names, and compare the surviving
 * names or the text from schemaText(). Others call slimNode() and the query helpers directly. The
 * last test fixes the full output for a large set of schemas with one digest, so any change in the
 * slimmed text shows there too.
 */
#include "agent/chat/MCPSchemaSlimmer.h"
#include "agent/chat/MCPToolProfiles.h"
#include "ai/dispatch/ToolJSON.h"
#include "bench/ServiceShapedSchema.h"

#include <QCryptographicHash>
#include <QSet>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using Slimmer = MCPSchemaSlimmer;
using DateKind = MCPSchemaSlimmer::DateKind;

// A literal that fails to parse marks the test as failed and goes on with null, so a typo is
// reported with its text instead of ending the run on an empty optional.
JSONValue json(const char* text) {
    const auto value = ToolJSON::parse(QString::fromUtf8(text));
    EXPECT_TRUE(value) << text;
    return value.value_or(JSONValue());
}

// A missing step gives an empty list instead of a crash. The keys come from a map, so they are
// sorted and say nothing about rank.
QStringList propertyNames(const JSONValue& schema) {
    return schema.value("properties")
        .value_or(JSONValue())
        .objectValue()
        .value_or(QMap<QString, JSONValue>())
        .keys();
}

// Expects a "required" list of strings, as slim() writes even when nothing is required. A schema
// without that member must not be passed in.
QStringList requiredNames(const JSONValue& schema) {
    QStringList out;
    for (const auto& element : schema.value("required")->arrayValue().value_or(QList<JSONValue>()))
        out.append(*element.stringValue());
    return out;
}

// Gives nullopt for a missing property, a missing description and one that is not a string, so a
// test that has to tell these apart must look at the member itself.
std::optional<QString> propertyDescription(const JSONValue& schema, const char* name) {
    const auto property = schema.value("properties")->value(name);
    if (!property)
        return std::nullopt;
    const auto description = property->value("description");
    return description ? description->stringValue() : std::nullopt;
}

// The wording depends on the property: a required id tells the model to look the record up, an
// optional one to leave it out, and a list speaks of handles in the plural.
const char* const requiredId =
    "Only a handle a result in this conversation gave; look the record up first if none did.";
const char* const optionalId = "Only a handle a result in this conversation gave; else leave it out.";
const char* const idList = "Only handles results in this conversation gave.";
const char* const dayText = "A date as YYYY-MM-DD, or the phrase as said (\"next Friday\").";

TEST(MCPSchemaSlimmer, RootWithoutPropertiesGivesTheFourMembers) {
    // No properties, properties of the wrong type and a root that is just true all give the same
    // closed, empty object. The root's own title and description do not survive.
    for (const char* input : {R"({"title":"x","description":"y"})", R"({"properties":[1]})", "true"}) {
        const JSONValue slim = Slimmer::slim(json(input), 6, {}, {});
        EXPECT_EQ(Slimmer::schemaText(slim),
                  R"({"additionalProperties":false,"properties":{},"required":[],"type":"object"})")
            << input;
    }
    // The text has sorted keys, no spaces and an unescaped slash, which lets the tests below
    // compare it exactly.
    EXPECT_EQ(Slimmer::schemaText(json(R"({"u":"a/b","b":1,"a":[]})")), R"({"a":[],"b":1,"u":"a/b"})");
}

// The budget table: which names survive, in which order they rank, what is required.
TEST(MCPSchemaSlimmer, BudgetsAndLeftOutNames) {
    const struct {
        const char* name;
        const char* schema;
        // Counts properties, but required and must-keep names stay even beyond it. In the third
        // case 8 + 3 = 11 survive a budget of 6, and the optional title and name find no room
        // left.
        qsizetype budget;
        // A name the schema does not declare, like "absent", is ignored and not added. Being
        // listed here does not rescue a runtime or noise key such as cursor.
        QStringList mustKeep;
        // Names left out although there is room. Being required saves memberId and being must-keep
        // saves stageId, so only labelId goes.
        QSet<QString> unfindable;
        QStringList survivors; // sorted, as the properties object lists them
        // Lists only names that also survive: expectedSequence is required in the first schema but
        // hidden, so it must vanish from here as well.
        QStringList required;
    } cases[] = {
        {"runtime and noise keys never shown, even required or must-keep",
         R"({"properties":{"expectedSequence":{},"requestId":{},"cursor":{},"title":{}},
             "required":["expectedSequence","cursor","title"]})",
         6,
         {"cursor"},
         {},
         {"title"},
         {"title"}},
        {"budget 6, nothing required: rank order, instagram dropped",
         R"({"properties":{"title":{},"teamKey":{},"notes":{},"body":{},"instagram":{},"limit":{},"view":{}}})",
         6,
         {},
         {},
         {"body", "limit", "notes", "teamKey", "title", "view"},
         {}},
        {"eight required and three must-keep outlast a budget of 6",
         R"({"properties":{"r1":{},"r2":{},"r3":{},"r4":{},"r5":{},"r6":{},"r7":{},"r8":{},
             "m1":{},"m2":{},"m3":{},"title":{},"name":{}},
             "required":["r1","r2","r3","r4","r5","r6","r7","r8"]})",
         6,
         {"m1", "m2", "m3", "absent"},
         {},
         {"m1", "m2", "m3", "r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8"},
         {"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8"}},
        {"unfindable left out unless required or must-keep",
         R"({"properties":{"labelId":{},"memberId":{},"stageId":{},"title":{}},"required":["memberId"]})",
         12,
         {"stageId"},
         {"labelId", "memberId", "stageId"},
         {"memberId", "stageId", "title"},
         {"memberId"}},
        {"optional id beside its stem left out; required stays; two-letter Id kept",
         R"({"properties":{"team":{},"teamId":{},"project":{},"projectId":{},"stage":{},"stageNameId":{},
             "Id":{},"I":{}},"required":["projectId"]})",
         12,
         {"teamId"},
         {},
         {"I", "Id", "project", "projectId", "stage", "stageNameId", "team"},
         {"projectId"}},
        {"a name property makes its id optional too",
         R"({"properties":{"assigneeName":{},"assigneeId":{}}})",
         12,
         {},
         {},
         {"assigneeName"},
         {}},
        {"a Boolean property schema counts against the budget",
         R"({"properties":{"a":true,"b":{},"title":{}}})",
         2,
         {},
         {},
         {"a", "title"},
         {}},
    };
    for (const auto& c : cases) {
        const JSONValue slim = Slimmer::slim(json(c.schema), c.budget, c.mustKeep, c.unfindable);
        // An id next to its stem is a duplicate, so projectId stays only because it is required
        // and teamId because it must be kept. stageNameId stays because its stem is stageName, not
        // stage, and the bare "Id" because nothing is left once the suffix is gone.
        EXPECT_EQ(propertyNames(slim), c.survivors) << c.name;
        EXPECT_EQ(requiredNames(slim), c.required) << c.name;
        EXPECT_EQ(slim.value("additionalProperties"), JSONValue(false)) << c.name;
        EXPECT_EQ(slim.objectValue()->size(), 4) << c.name;
    }
}

TEST(MCPSchemaSlimmer, AddedTextsAndCutDescriptions) {
    // Longer than the 160 characters a description may keep.
    const QString long200 = QString(200, u'd');
    // Covers the ways an id is recognised: by a uuid format, by one inside anyOf, in list items,
    // or by name alone as with teamId. The other properties cover dates, a description that is not
    // a string and members that are dropped, such as minLength and default.
    const QString schema = QString::fromUtf8(R"({"properties":{
        "id":{"type":"string","format":"uuid"},
        "contactIds":{"type":"array","items":{"type":"string","format":"uuid"},"description":"Who."},
        "owner":{"anyOf":[{"type":"string","format":"uuid"},{"type":"null"}]},
        "teamId":{"type":"string"},
        "dueDate":{"type":"string","description":"%1"},
        "startsAt":{"type":"string","format":"date-time","title":"Start"},
        "note":{"type":"string","description":12},
        "plain":{"type":"string","description":"Kept.","minLength":1,"default":"x"}
      },"required":["id","teamId"]})")
                               .arg(long200);
    const JSONValue slim = Slimmer::slim(*ToolJSON::parse(schema), 12, {}, {});
    EXPECT_EQ(propertyDescription(slim, "id"), QString::fromUtf8(requiredId));
    EXPECT_EQ(propertyDescription(slim, "teamId"), QString::fromUtf8(requiredId));
    // The added text follows the property's own description after a space.
    EXPECT_EQ(propertyDescription(slim, "contactIds"), "Who. " + QString::fromUtf8(idList));
    EXPECT_EQ(propertyDescription(slim, "owner"), QString::fromUtf8(optionalId));
    // The description is cut to 160 characters first and the date text is added afterwards, so the
    // instruction is never cut off.
    EXPECT_EQ(propertyDescription(slim, "dueDate"), QString(160, u'd') + " " + QString::fromUtf8(dayText));
    EXPECT_EQ(
        propertyDescription(slim, "startsAt"),
        "A date and time as ISO 8601 with an offset, a day as YYYY-MM-DD, or the phrase as said (\"next "
        "Monday\").");
    EXPECT_FALSE(propertyDescription(slim, "note"));
    // The helper also returns nullopt for a number, so this line makes sure the member itself is
    // gone.
    EXPECT_FALSE(slim.value("properties")->value("note")->value("description"));
    EXPECT_EQ(Slimmer::schemaText(*slim.value("properties")->value("plain")),
              R"({"description":"Kept.","type":"string"})");
    // Formats are gone everywhere below, replaced by the added texts.
    EXPECT_FALSE(Slimmer::schemaText(slim).contains("format"));
    // Searches the raw text, so it works only while no property name or description in this schema
    // contains the word.
    EXPECT_FALSE(Slimmer::schemaText(slim).contains("title"));
}

TEST(MCPSchemaSlimmer, DescriptionsCountCharactersNotCodeUnits) {
    // 159 letters then a family emoji (one character of many code units) then more.
    const QString family = QString::fromUtf8("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    // The emoji is three code points joined by two zero-width joiners, 8 code units in all. As
    // character 160 it is kept whole, while a cut at 160 code units would split its first
    // surrogate pair.
    const QString text = QString(159, u'a') + family + "tail";
    const JSONValue node = JSONValue::makeObject({{"description", text}});
    EXPECT_EQ(Slimmer::slimNode(node, std::nullopt, std::nullopt, false).value("description")->stringValue(),
              QString(159, u'a') + family);
    // Here the 160th character is a letter plus its combining accent. Both stay and only the x
    // goes.
    const QString combining = QString(159, u'e') + QString::fromUtf8("e\u0301") + "x";
    EXPECT_EQ(Slimmer::slimNode(JSONValue::makeObject({{"description", combining}}), std::nullopt,
                                std::nullopt, false)
                  .value("description")
                  ->stringValue(),
              QString(159, u'e') + QString::fromUtf8("e\u0301"));
}

TEST(MCPSchemaSlimmer, NestedNodes) {
    // Inner objects are cut as well, but with different rules from the root's properties.
    const JSONValue slim = Slimmer::slim(json(R"({"properties":{"update":{"type":"object",
        "additionalProperties":true,
        "properties":{"id":{"type":"string","format":"uuid","description":"Inner."}},
        "required":["id"]},
        "map":{"type":"object","additionalProperties":{"type":"string","format":"email"}},
        "tags":{"type":"array","items":{"type":"string","maxLength":3,"title":"Tag"}},
        "ref":{"$ref":"#/$defs/x"}}})"),
                                         12, {}, {});
    const JSONValue update = *slim.value("properties")->value("update");
    // An object with properties is closed even if it said true before. The inner id loses its
    // format but gets no handle text, although it is a required uuid.
    EXPECT_EQ(
        Slimmer::schemaText(update),
        R"({"additionalProperties":false,"properties":{"id":{"description":"Inner.","type":"string"}},"required":["id"],"type":"object"})");
    // With no properties the object is an open map, so its value schema is kept as it is,
    // including the format.
    EXPECT_EQ(Slimmer::schemaText(*slim.value("properties")->value("map")),
              R"({"additionalProperties":{"format":"email","type":"string"},"type":"object"})");
    // List items lose their length limit and title just as a property does.
    EXPECT_EQ(Slimmer::schemaText(*slim.value("properties")->value("tags")),
              R"({"items":{"type":"string"},"type":"array"})");
    EXPECT_EQ(Slimmer::schemaText(*slim.value("properties")->value("ref")), R"({"$ref":"#/$defs/x"})");
}

TEST(MCPSchemaSlimmer, DeepNestingIsKeptBelowTheBound) {
    QString text = R"({"type":"string","format":"x"})";
    // Wraps the innermost string in 200 levels of items, each with a format that has to go.
    for (int i = 0; i < 200; ++i)
        text = QString(R"({"items":%1,"format":"y"})").arg(text);
    const JSONValue slim = Slimmer::slimNode(*ToolJSON::parse(text), std::nullopt, std::nullopt, false);
    // Looks only at the two outermost levels. Since "format" sorts before "items", a format left
    // on either one would break this prefix.
    EXPECT_TRUE(Slimmer::schemaText(slim).startsWith(R"({"items":{"items":)"));
}

TEST(MCPSchemaSlimmer, DateKinds) {
    // A format counts first, also inside anyOf or oneOf, and moment wins when both kinds occur. A
    // pattern or an enum stops the guess from the name, so dueAt with a pattern that continues
    // past the day has no kind. A description naming YYYY-MM-DD outranks the name endsAt.
    // DATE-TIME matches in capitals, but a lower-case yyyy-mm-dd does not match.
    const struct {
        const char* schema;
        std::optional<QString> name;
        std::optional<DateKind> kind;
    } cases[] = {
        {R"({"anyOf":[{"format":"date"},{"format":"date-time"}]})", "x", DateKind::moment},
        {R"({"oneOf":[{"format":"date-time"}],"format":"date"})", "x", DateKind::moment},
        {R"({"pattern":"^\\d{4}-\\d{2}-\\d{2}$"})", "x", DateKind::day},
        {R"({"pattern":"^\\d{4}-\\d{2}-\\d{2}T"})", "dueAt", std::nullopt},
        {R"({"type":"string"})", "dueDate", DateKind::day},
        {R"({"type":"string","enum":["a"]})", "dueDate", std::nullopt},
        {R"({})", "validUntil", DateKind::moment},
        {R"({"description":"As YYYY-MM-DD."})", "endsAt", DateKind::day},
        {R"({"description":"A DATE-TIME value."})", "x", DateKind::moment},
        {R"({"description":"yyyy-mm-dd"})", "x", std::nullopt},
        {R"({"type":"string"})", std::nullopt, std::nullopt},
        {R"({"type":"string"})", "due", std::nullopt},
        {"true", "dueDate", DateKind::day},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Slimmer::dateKind(json(c.schema), c.name), c.kind) << c.schema;
    // Properties without a kind, like title, are left out of the map, so a lookup that finds
    // nothing means "not a date".
    const auto kinds = Slimmer::dateKinds(json(R"({"properties":{"dueDate":{},"title":{},"startsAt":{}}})"));
    EXPECT_EQ(kinds, (QHash<QString, DateKind>{{"dueDate", DateKind::day}, {"startsAt", DateKind::moment}}));
    EXPECT_EQ(Slimmer::dateKindFromWire("moment"), DateKind::moment);
    // The wire names are case-sensitive.
    EXPECT_FALSE(Slimmer::dateKindFromWire("Day"));
}

TEST(MCPSchemaSlimmer, SchemaQuestions) {
    EXPECT_TRUE(Slimmer::isNullable(json(R"({"anyOf":[{"type":"string"},{"type":"null"}]})")));
    EXPECT_TRUE(Slimmer::isNullable(json(R"({"type":["string","null"]})")));
    // An anyOf that is present but not a list settles the answer, and the oneOf beside it is not
    // tried, although alone it would make the schema nullable.
    EXPECT_FALSE(Slimmer::isNullable(json(R"({"anyOf":{"type":"null"},"oneOf":[{"type":"null"}]})")));
    EXPECT_TRUE(Slimmer::isNullable(json(R"({"oneOf":[{"type":"null"}]})")));
    EXPECT_EQ(Slimmer::nullableNames(json(R"({"properties":{"a":{"type":["null"]},"b":{}}})")),
              QSet<QString>{"a"});

    // Values that are not strings are skipped, so the 1 is missing from the result.
    EXPECT_EQ(Slimmer::allowedValues(json(R"({"enum":["low",1,"high"]})")), (QStringList{"low", "high"}));
    EXPECT_EQ(Slimmer::allowedValues(json(R"({"items":{"enum":["a"]}})")), QStringList{"a"});
    // Values are gathered in a fixed order: the schema's own, then those of its branches, then
    // those of its items.
    EXPECT_EQ(Slimmer::allowedValues(json(R"({"const":"c","anyOf":[{"enum":["x"]}],"items":{"const":"i"}})")),
              (QStringList{"c", "x", "i"}));
    // Case is ignored, and the result is the schema's spelling rather than the caller's.
    EXPECT_EQ(Slimmer::matchAllowed("High", json(R"({"enum":["high"]})")), "high");
    EXPECT_FALSE(Slimmer::matchAllowed("High", std::nullopt));

    // The format is found through a branch and then its items, so a nested list of ids counts too.
    EXPECT_TRUE(Slimmer::declaresUUID(json(R"({"oneOf":[{"items":{"format":"uuid"}}]})")));
    EXPECT_FALSE(Slimmer::declaresUUID(json(R"({"format":"date"})")));
    EXPECT_TRUE(Slimmer::isIdentifier("contactIds", std::nullopt));
    // A name without an id suffix needs the schema to say uuid, as the next line shows; contactIds
    // needs no schema.
    EXPECT_FALSE(Slimmer::isIdentifier("owner", std::nullopt));
    EXPECT_TRUE(Slimmer::isIdentifier("owner", json(R"({"format":"uuid"})")));

    // The id property is the given name plus Id, after a trailing Name is removed: teamName gives
    // team and then teamId. "Name" alone leaves an empty stem, which must not match a property
    // called "Id".
    EXPECT_EQ(Slimmer::idProperty("assignee", {"assigneeId"}), "assigneeId");
    EXPECT_EQ(Slimmer::idProperty("teamName", {"teamId"}), "teamId");
    EXPECT_FALSE(Slimmer::idProperty("Name", {"Id"}));
    EXPECT_FALSE(Slimmer::idProperty("title", {"teamId"}));

    EXPECT_EQ(Slimmer::declaredRuntimeKeys(
                  json(R"({"properties":{"requestId":{},"title":{},"expectedRevision":{}}})")),
              (QSet<QString>{"requestId", "expectedRevision"}));
}

TEST(MCPSchemaSlimmer, KeyRanks) {
    // Lower ranks come first. A key in the first list gets -2 even if it is also in the second,
    // which gives -1. Listed keys run up to teamKey at 38, unlisted ones share 39, and the
    // trailing keys come after them.
    const struct {
        const char* key;
        int rank;
    } cases[] = {{"title", 0},      {"teamKey", 38}, {"unlisted", 39}, {"foundationDate", 43},
                 {"instagram", 54}, {"both", -2},    {"second", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(Slimmer::keyRank(c.key, {"both"}, {"both", "second"}), c.rank) << c.key;
    QStringList keys{"zeta", "instagram", "alpha", "title", "req", "name"};
    // "req" is unlisted but leads because it is in the first list. alpha and zeta share rank 39,
    // so text order decides between them.
    Slimmer::sortKeys(keys, {"req"}, {});
    EXPECT_EQ(keys, (QStringList{"req", "title", "name", "alpha", "zeta", "instagram"}));
    // Text order is by code point: U+FFFD sorts before an astral character.
    EXPECT_TRUE(Slimmer::textLess(QString::fromUtf8("\uFFFD"), QString::fromUtf8("\U0001F600")));
}

// The whole output for the schemas the slimming benchmark uses, so that work on the slimmer's
// speed cannot change what the model is shown. The digest covers every tool's text at the
// catalogue's budget and at a budget small enough to cut the list.
TEST(MCPSchemaSlimmer, ServiceShapedSchemasKeepTheirSlimmedText) {
    const auto toolSchema = [](int n) {
        return json(bench::serviceShapedSchemaText(n).toUtf8().constData());
    };
    QString all;
    QString first;
    int n = 0;
    // Schemas are paired with profile names by position. Adding, removing or reordering a profile
    // therefore changes the digest even if the slimmer stays the same.
    for (const QString& name : MCPToolProfiles::profileNames()) {
        const JSONValue schema = toolSchema(n++);
        const QStringList mustKeep = MCPToolProfiles::profile(name)->mustKeep;
        for (const qsizetype budget : {12, 4}) {
            const QString text = Slimmer::schemaText(Slimmer::slim(schema, budget, mustKeep, {"labelIds"}));
            if (first.isEmpty())
                first = text;
            // The newline marks where one text ends, so text cannot move from one tool to the next
            // without changing the digest.
            all += text + u'\n';
        }
    }
    // Checks the number of profiles on its own, so a changed count can be told from changed text.
    // 82 profiles at two budgets make 164 texts.
    EXPECT_EQ(n, 82);
    // The digest cannot show which text differs. On failure the message prints only the first one,
    // from the first profile at budget 12.
    EXPECT_EQ(QCryptographicHash::hash(all.toUtf8(), QCryptographicHash::Sha256).toHex(),
              "f7af300d6f314ce60fc2f85dbcc63f80d5eb4d9f72859e31f208de24a243fd8b")
        << qPrintable(first);
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
