/*
 * Checks how arguments written by a language model are turned into the values sent to a tool. The
 * text is parsed, names and empty values are filtered against the schema, short handles such as
 * member1 become real ids, and dates become absolute. Alongside the arguments the result carries
 * labels for the confirmation card, cleared fields, and references or dates that could not be
 * resolved. The fixture fixes the clock, the time zone and the known handles, so every expected
 * value is exact.
 */
#include "agent/chat/MCPArgumentNormalizer.h"
#include "agent/chat/MCPHandleTable.h"
#include "agent/chat/MCPResultCompactor.h"
#include "agent/core/AgentClock.h"
#include "ai/dispatch/ToolJSON.h"

#include <QCalendar>
#include <QLocale>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

const QString issueId = "0b7c6a2e-1d7f-4c55-9f5e-6b2a8f0c1d11";
const QString memberId = "a1b2c3d4-0000-4000-8000-00000000000a";
const QString labelId = "a1b2c3d4-0000-4000-8000-00000000000b";
const QString projectId = "a1b2c3d4-0000-4000-8000-00000000000c";

JSONValue json(const char* text) {
    const auto value = ToolJSON::parse(QString::fromUtf8(text));
    EXPECT_TRUE(value) << text;
    // Falls back to an empty value after the failed expectation, so a mistyped literal is reported
    // without reading an empty optional.
    return value.value_or(JSONValue());
}

struct Fixture {
    std::shared_ptr<MCPHandleTable> handles = std::make_shared<MCPHandleTable>();
    MCPArgumentNormalizer normalizer{
        handles, [] { return QDateTime::fromString("2026-03-04T17:00:00Z", Qt::ISODate); },
        AgentCalendar{QCalendar(QCalendar::System::Gregorian), QTimeZone("America/Denver"), QLocale::c()}};

    Fixture() {
        // Handles are made of the kind and a count, so these entries become issue1, member1,
        // label1 and p1. The issue also gets the key FLR-7, which then stands for it in labels and
        // free text.
        handles->handle(issueId, "issue", QString("Fix the stairs"));
        handles->recordIdentifier("FLR-7", issueId);
        handles->handle(memberId, "member", QString("Sam Installer"));
        handles->handle(labelId, "label", QString("Outdoor"));
        handles->handle(projectId, "p", QString("Kitchen"));
    }

    NormalizedArguments normalize(const char* arguments, const char* schema,
                                  std::optional<QSet<QString>> offered = std::nullopt,
                                  bool destructive = false) {
        return normalizer.normalize(QString::fromUtf8(arguments), json(schema), offered, destructive);
    }
};

TEST(MCPArgumentNormalizer, ParsingRefusesWhatIsNotAnObject) {
    // Blank text counts as a call without arguments, while other text has to be a JSON object, so
    // even a literal null throws.
    EXPECT_TRUE(MCPArgumentNormalizer::parseArguments(" \n\t ").isEmpty());
    for (const char* text : {"[1]", "12", "\"text\"", "{\"a\":", "null", "{'a':1}"})
        EXPECT_THROW(MCPArgumentNormalizer::parseArguments(text), MCPArgumentNormalizer::Malformed) << text;
    EXPECT_EQ(MCPArgumentNormalizer::parseArguments(R"( {"a":1} )").value("a"), JSONValue(1));
}

TEST(MCPArgumentNormalizer, NamesDroppedAndEmptyValues) {
    Fixture f;
    const char* schema = R"({"properties":{"title":{"anyOf":[{"type":"string"},{"type":"null"}]},
        "notes":{"type":"string"},"labelIds":{"type":"array"},"requestId":{},"expectedRevision":{}}})";
    NormalizedArguments out = f.normalize(
        R"({"requestId":"mine","expectedRevision":9,"invented":1,"title":"  ","notes":"\n","labelIds":[]})",
        schema);
    // The two runtime names go although the schema lists them, and "invented" goes because it does
    // not. The blank title becomes null because its type allows null, while the blank notes allow
    // none and are dropped. The empty list is dropped too, as this call is not destructive.
    EXPECT_EQ(out.arguments, (QMap<QString, JSONValue>{{"title", JSONValue()}}));
    EXPECT_EQ(out.cleared, QStringList{"title"});

    // In a destructive call the empty list is kept and reported as cleared, since there it can
    // mean removing every label. The names come back sorted, not in the order given.
    out = f.normalize(R"({"title":"","labelIds":[]})", schema, std::nullopt, true);
    EXPECT_EQ(out.arguments, (QMap<QString, JSONValue>{{"labelIds", JSONValue(QList<JSONValue>())},
                                                       {"title", JSONValue()}}));
    EXPECT_EQ(out.cleared, (QStringList{"labelIds", "title"}));

    // Not offered to the model: an empty value is dropped even where null is allowed.
    out = f.normalize(R"({"title":null})", schema, QSet<QString>{"notes"});
    EXPECT_TRUE(out.arguments.isEmpty());
    // An empty offered set must not be taken for a missing one, or this null would be sent and
    // clear the title.
    out = f.normalize(R"({"title":null})", schema, QSet<QString>{});
    EXPECT_TRUE(out.arguments.isEmpty());

    // Without listed properties every name but the runtime's own passes.
    out = f.normalize(R"({"anything":1,"clientMessageId":"x"})", R"({"type":"object"})");
    EXPECT_EQ(out.arguments, (QMap<QString, JSONValue>{{"anything", JSONValue(1)}}));
}

TEST(MCPArgumentNormalizer, References) {
    Fixture f;
    const char* schema = R"({"properties":{
        "assigneeId":{"type":"string"},
        "labelIds":{"type":"array","items":{"type":"string","enum":["Urgent"]}},
        "projectId":{"type":"string"},
        "parentId":{"type":"string"},
        "count":{"type":"integer"},
        "owner":{"type":"string","format":"uuid"}}})";
    const NormalizedArguments out = f.normalize(
        R"({"assigneeId":" Member1 ","labelIds":["urgent","label1"],"projectId":"marketing","parentId":"ORVN-99",
            "owner":"Nobody"})",
        schema);
    EXPECT_EQ(out.arguments.value("assigneeId"), JSONValue(memberId));
    EXPECT_EQ(out.labels.value("assigneeId"), "Sam Installer (member1)");
    // "urgent" takes the spelling of the schema's enum, and label1 in the same list still resolves
    // as a handle.
    EXPECT_EQ(out.arguments.value("labelIds"), JSONValue::array({"Urgent", labelId}));
    EXPECT_EQ(out.labels.value("labelIds"), "Urgent, Outdoor (label1)");
    // A plain word is sent and not reported. ORVN-99 has the form of an issue key that was not
    // recorded, so it is sent as given but also reported.
    EXPECT_EQ(out.arguments.value("projectId"), JSONValue("marketing"));
    EXPECT_EQ(out.arguments.value("parentId"), JSONValue("ORVN-99"));
    // A uuid-typed property makes any unresolved text a reference.
    EXPECT_EQ(out.unknownReferences, (QMap<QString, QString>{{"parentId", "ORVN-99"}, {"owner", "Nobody"}}));

    // Issue keys and seen UUIDs resolve; an unseen UUID does not.
    const QString unseen = "ffffffff-0000-4000-8000-000000000000";
    const NormalizedArguments keys =
        f.normalizer.normalize(QString(R"({"parentId":"flr-7","assigneeId":"%1","projectId":7})").arg(unseen),
                               json(schema), std::nullopt, false);
    EXPECT_EQ(keys.arguments.value("parentId"), JSONValue(issueId));
    // An issue found by its key is labelled with that key, not with issue1; matching ignores case,
    // so "flr-7" works.
    EXPECT_EQ(keys.labels.value("parentId"), "Fix the stairs (FLR-7)");
    EXPECT_EQ(keys.unknownReferences.value("assigneeId"), unseen);
    // The number stays a number in the arguments, while the report holds it as text.
    EXPECT_EQ(keys.arguments.value("projectId"), JSONValue(7));
    EXPECT_EQ(keys.unknownReferences.value("projectId"), "7");
}

TEST(MCPArgumentNormalizer, FreeTextAndCompanionIds) {
    Fixture f;
    const char* schema = R"({"properties":{"project":{},"projectId":{},"teamName":{},"teamId":{},
        "title":{},"query":{}}})";
    NormalizedArguments out = f.normalize(R"({"project":"p1","title":"issue1","query":" member1 "})", schema);
    // A handle under "project" moves to the companion "projectId", and the name property is not
    // sent as well.
    EXPECT_FALSE(out.arguments.contains("project"));
    EXPECT_EQ(out.arguments.value("projectId"), JSONValue(projectId));
    EXPECT_EQ(out.labels.value("projectId"), "Kitchen (p1)");
    // In free text a handle turns into something readable: the key for an issue, the name for a
    // member. An id would mean nothing to a reader there.
    EXPECT_EQ(out.arguments.value("title"), JSONValue("FLR-7"));
    EXPECT_EQ(out.arguments.value("query"), JSONValue("Sam Installer"));

    // An explicit id visited after its name property wins.
    out = f.normalize(R"({"project":"p1","projectId":"issue1"})", schema);
    // The handle's kind is not compared with the property, so an issue handle resolves under
    // projectId too and replaces the id taken from p1.
    EXPECT_EQ(out.arguments.value("projectId"), JSONValue(issueId));

    // A UUID no result showed, under a name with a companion id: reported.
    out = f.normalize(R"({"teamName":"ffffffff-0000-4000-8000-000000000000"})", schema);
    EXPECT_EQ(out.unknownReferences.value("teamName"), "ffffffff-0000-4000-8000-000000000000");
    out = f.normalize(R"({"title":"  Plain words "})", schema);
    // Text without a handle keeps its outer spaces, unlike " member1 " above, which was trimmed to
    // resolve it.
    EXPECT_EQ(out.arguments.value("title"), JSONValue("  Plain words "));
}

TEST(MCPArgumentNormalizer, ACardLabelAlwaysDescribesTheValueSent) {
    Fixture f;
    const QString otherId = "a1b2c3d4-0000-4000-8000-00000000000d";
    // The second member registered, so its handle is member2.
    f.handles->handle(otherId, "member", QString("Pat Floor"));
    const char* schema = R"({"properties":{"assignee":{"type":"string"},
        "assigneeId":{"anyOf":[{"type":"string"},{"enum":["me"]},{"type":"null"}]}}})";
    // The name and the id of the same assignee, given both: the id is visited last and is sent.
    const struct {
        const char* arguments;
        JSONValue sent;
        QString line;
    } cases[] = {
        {R"({"assignee":"member1","assigneeId":"me"})", JSONValue("me"), "me"},
        {R"({"assignee":"member1","assigneeId":"Pat Floor"})", JSONValue("Pat Floor"), "Pat Floor"},
        {R"({"assignee":"member1","assigneeId":"member2"})", JSONValue(otherId), "Pat Floor (member2)"},
        {R"({"assignee":"member1"})", JSONValue(memberId), "Sam Installer (member1)"},
        {R"({"assigneeId":"member1"})", JSONValue(memberId), "Sam Installer (member1)"},
    };
    for (const auto& c : cases) {
        const NormalizedArguments out = f.normalize(c.arguments, schema);
        EXPECT_EQ(out.arguments.value("assigneeId"), c.sent) << c.arguments;
        MCPToolInfo info;
        info.name = "update_issue";
        // Goes through the real card builder, because the promise concerns what a person reads,
        // not the labels map alone.
        const QList<ConfirmLine> lines =
            MCPResultCompactor::cardLines(info, out.arguments, out.cleared, out.labels, "Front desk",
                                          std::nullopt, MCPResultCompactor::Delivery::noConversation);
        ASSERT_FALSE(lines.isEmpty()) << c.arguments;
        EXPECT_EQ(lines.first().label, "Assignee") << c.arguments;
        EXPECT_EQ(lines.first().value, c.line) << c.arguments;
    }
}

TEST(MCPArgumentNormalizer, DatesTopLevelAndNested) {
    Fixture f;
    const char* schema = R"({"properties":{"dueDate":{"type":"string"},"startsAt":{"format":"date-time"},
        "due":{"type":"object","properties":{"endsAt":{},"ownerId":{}}},"items":{"type":"array"}}})";
    const NormalizedArguments out = f.normalize(
        R"({"dueDate":"tomorrow","startsAt":"2026-03-06",
            "due":{"endsAt":" 2026-03-09\t","when":"someday","ownerId":"member1","other":"issue1","zId":"ffffffff-0000-4000-8000-000000000000"},
            "items":[{"until":"soon"},"p1",3]})",
        schema);
    // The property has no format, so its name alone makes it a date, and it stays a plain day.
    EXPECT_EQ(out.arguments.value("dueDate"), JSONValue("2026-03-05"));
    EXPECT_EQ(out.labels.value("dueDate"), "Thu Mar 5, 2026 (2026-03-05)");
    // A day given where a moment is needed starts at 9:00 local time. March 6 is before the clock
    // change, hence the offset -07:00.
    EXPECT_EQ(out.arguments.value("startsAt"), JSONValue("2026-03-06T09:00:00-07:00"));
    EXPECT_EQ(out.labels.value("startsAt"), "Fri Mar 6, 2026, 9:00 AM (2026-03-06T09:00:00-07:00)");
    // An end given as a day falls at 17:00, and by March 9 daylight time applies, hence -06:00.
    // Inside the object, ownerId becomes an id and "other" becomes readable text, while "when" is
    // not treated as a date. Keys come out sorted.
    EXPECT_EQ(ToolJSON::jsonText(out.arguments.value("due")),
              R"({"endsAt":"2026-03-09T17:00:00-06:00","other":"FLR-7","ownerId":")" + memberId +
                  R"(","when":"someday","zId":"ffffffff-0000-4000-8000-000000000000"})");
    EXPECT_EQ(ToolJSON::jsonText(out.arguments.value("items")), R"([{"until":"soon"},"Kitchen",3])");
    // Nested problems are reported under a dotted path that leaves out the list position, so the
    // first item gives "items.until".
    EXPECT_EQ(out.unparsedDates, (QMap<QString, QString>{{"items.until", "soon"}}));
    EXPECT_EQ(out.unknownReferences,
              (QMap<QString, QString>{{"due.zId", "ffffffff-0000-4000-8000-000000000000"}}));
    EXPECT_FALSE(out.labels.contains("due"));

    const NormalizedArguments unread = f.normalize(R"({"dueDate":" someday "})", schema);
    // A date that cannot be read is still sent, trimmed, and the same trimmed text is reported.
    EXPECT_EQ(unread.arguments.value("dueDate"), JSONValue("someday"));
    EXPECT_EQ(unread.unparsedDates.value("dueDate"), "someday");
}

TEST(MCPArgumentNormalizer, LooksLikeReference) {
    const JSONValue statuses = json(R"({"enum":["Todo1"]})");
    const struct {
        const char* text;
        std::optional<JSONValue> schema;
        bool reference;
    } cases[] = {
        {"issue12", std::nullopt, true},
        {"ORVN-12", std::nullopt, true},
        {" 0b7c6a2e-1d7f-4c55-9f5e-6b2a8f0c1d11 ", std::nullopt, true},
        {"marketing", std::nullopt, false},
        {"todo1", statuses, false},
        {"marketing", json(R"({"format":"uuid"})"), true},
        {"issue-12x", std::nullopt, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MCPArgumentNormalizer::looksLikeReference(c.text, c.schema), c.reference) << c.text;
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
