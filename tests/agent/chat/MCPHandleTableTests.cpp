#include "agent/chat/MCPHandleTable.h"
#include "api/core/OrvaneCoding.h"

#include <QRegularExpression>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

const QString A = "1b4e28ba-2fa1-11d2-883f-0016d3cca427";
const QString B = "6fa459ea-ee8a-3ca4-894e-db77e160355e";
const QString C = "9c5b94b1-35ad-49bb-b118-8e8fc24abf80";
const QString D = "0d1f6b5e-8c53-4c9e-9d7c-2a5f3b1e7c44";

JSONValue json(const QString& text) {
    return OrvaneCoding::decode<JSONValue>(text.toUtf8());
}

TEST(MCPHandleTable, OneHandlePerIdentifierWhateverItsCase) {
    MCPHandleTable table;
    EXPECT_EQ(table.handle(A.toUpper(), "issue"), "issue1");
    EXPECT_EQ(table.handle(A, "project"), "issue1"); // the first kind holds
    EXPECT_EQ(table.handle(B, "issue"), "issue2");
    EXPECT_EQ(table.resolve(A.toUpper()), A);
    EXPECT_EQ(table.resolve(A), A);
    EXPECT_EQ(table.idForHandle("ISSUE2"), B);
    EXPECT_EQ(table.existingHandle(C), std::nullopt);
    EXPECT_EQ(table.existingHandle(C), std::nullopt); // asking mints nothing
    EXPECT_EQ(table.handle(C, "issue"), "issue3");
}

TEST(MCPHandleTable, ResolvesOnlyWhatAResultShowed) {
    MCPHandleTable table;
    EXPECT_EQ(table.resolve(A), std::nullopt); // well-formed, but invented
    EXPECT_EQ(table.resolve("issue1"), std::nullopt);
    EXPECT_EQ(table.resolve("ORVN-12"), std::nullopt);

    table.noteSeenIds(json(QString(R"({"links":["https://orvane.example/issues/%1"]})").arg(A)));
    EXPECT_EQ(table.resolve(A), A); // seen inside a link
    EXPECT_EQ(table.existingHandle(A), std::nullopt);

    table.rewriteJSON(json(QString(R"({"issues":[{"id":"%1","identifier":"ORVN-12"}]})").arg(B)));
    table.learnRecords(json(QString(R"({"issues":[{"id":"%1","identifier":"ORVN-12"}]})").arg(B)));
    const struct {
        QString reference;
        std::optional<QString> id;
    } cases[] = {
        {"ISSUE1", B}, {"  issue1 \n", B}, {"orvn-12", B}, {"ORVN-12", B},  {"issue2", {}}, {"ORVN-13", {}},
        {C, {}},       {B.toUpper(), B},   {"", {}},       {"member1", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table.resolve(c.reference), c.id) << c.reference.toStdString();
}

TEST(MCPHandleTable, RecordsAreNumberedByTheirSortedPlaces) {
    const JSONValue result = json(QString(R"({"issues":[{"id":"%1","title":"First","assigneeId":"%4"},
        {"id":"%2","title":"Second"}],"assignee":{"id":"%3","name":"Dana"},"projectIds":["%4"]})")
                                      .arg(A, B, C, D));
    MCPHandleTable table;
    const JSONValue rewritten = table.rewriteJSON(result);
    EXPECT_EQ(rewritten, json(R"({"issues":[{"id":"issue1","title":"First","assigneeId":"member2"},
        {"id":"issue2","title":"Second"}],"assignee":{"id":"member1","name":"Dana"},"projectIds":["member2"]})"));
    // The second pass gives D the kind of where it is first met: under assigneeId.
    EXPECT_EQ(table.idForHandle("member2"), D);

    EXPECT_EQ(table.rewriteJSON(result), rewritten);
    EXPECT_EQ(table.handle("99999999-9999-4999-8999-999999999999", "issue"), "issue3"); // nothing more minted
    // Labels come from learning, not from rewriting.
    EXPECT_EQ(table.label(A), std::nullopt);
}

TEST(MCPHandleTable, KindOfARecordFromWhereItStands) {
    const QString items = QString(R"({"items":[{"id":"%1","entityType":"deal"}]})").arg(A);
    const QString results = QString(R"({"results":[{"id":"%1","type":"project"}]})").arg(B);
    {
        MCPHandleTable table;
        EXPECT_EQ(table.rewriteJSON(json(items)), json(R"({"items":[{"id":"deal1","entityType":"deal"}]})"));
        EXPECT_EQ(table.rewriteJSON(json(results)),
                  json(R"({"results":[{"id":"project1","type":"project"}]})"));
    }
    {
        MCPHandleTable table;
        EXPECT_EQ(table.rewriteJSON(json(results), QString("contact")),
                  json(R"({"results":[{"id":"contact1","type":"project"}]})"));
        // A bare list at the top takes the default kind; without one, "item".
        EXPECT_EQ(table.rewriteJSON(json(QString(R"([{"id":"%1"}])").arg(C))), json(R"([{"id":"item1"}])"));
        // An entity names its type even beside a default kind.
        EXPECT_EQ(table.rewriteJSON(json(QString(R"({"entity":{"id":"%1","type":"invoice"}})").arg(D)),
                                    QString("contact")),
                  json(R"({"entity":{"id":"invoice1","type":"invoice"}})"));
    }
}

TEST(MCPHandleTable, KindsOfKeysAndValues) {
    const struct {
        QString key;
        QString kind;
    } cases[] = {
        {"projectId", "project"}, {"assigneeIds", "member"}, {"createdBy", "member"},
        {"workId", "issue"},      {"companies", "company"},  {"ids", "ids"},
        {"parentIssue", "issue"}, {"addresses", "address"},  {"statuses", "status"},
        {"boxes", "box"},         {"entityId", "entity"},    {"Id", "id"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MCPHandleTable::kindForValue(c.key, JSONValue(), {}, {}), c.kind) << c.key.toStdString();

    EXPECT_EQ(
        MCPHandleTable::kindForValue(QString("entityId"), json(R"({"entityType":"crm_activity"})"), {}, {}),
        "crm_activity");
    EXPECT_EQ(MCPHandleTable::kindForValue(QString("entityId"), json(R"({"entityType":"Company"})"), {}, {}),
              "entity");
    EXPECT_EQ(MCPHandleTable::kindForValue(QString("id"), JSONValue(), QString("deal"), QString("note")),
              "note");
    EXPECT_EQ(MCPHandleTable::kindForValue({}, JSONValue(), QString("deal"), {}), "deal");
    EXPECT_EQ(MCPHandleTable::kindForValue(QString("results"), JSONValue(), {}, {}), "item");
}

TEST(MCPHandleTable, HandlePrefixes) {
    const struct {
        QString kind;
        QString prefix;
    } cases[] = {
        {"crm_activity", "crmactivity"},
        {"123", "item"},
        {"", "item"},
        {"Deal", "deal"},
        {"ärende", "ärende"},
        {"issue2", "issue"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MCPHandleTable::handlePrefix(c.kind), c.prefix);

    MCPHandleTable table;
    EXPECT_EQ(table.handle(A, "crm_activity"), "crmactivity1");
    EXPECT_EQ(table.handle(B, "crm_activity"), "crmactivity2");
    EXPECT_EQ(table.handle(C, "42"), "item1");
}

TEST(MCPHandleTable, LabelsAreCutToEightyCharacters) {
    const QString thumbs = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"); // one character, four units
    const QString accented = QString::fromUtf8("e\xCC\x81");                      // e and a combining acute
    const struct {
        QString label;
        std::optional<QString> kept;
    } cases[] = {
        {QString(80, 'a'), QString(80, 'a')},
        {QString(81, 'a'), QString(79, 'a') + QChar(0x2026)},
        {thumbs.repeated(80), thumbs.repeated(80)},
        {thumbs.repeated(81), thumbs.repeated(79) + QChar(0x2026)},
        {accented.repeated(81), accented.repeated(79) + QChar(0x2026)},
        {"  \n Roof repair\t\n", "Roof repair"},
        {" \n\t", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MCPHandleTable::cleanLabel(c.label), c.kept) << c.label.toStdString();
}

TEST(MCPHandleTable, LearnsLabelsKeysRevisionsAndMemoryVersions) {
    MCPHandleTable table;
    table.handle(A, "issue", QString("Old title"));
    table.handle(B, "member", QString("Pat"));
    table.learnRecords(json(QString(R"({"issues":[{"id":"%1","title":"  New title ","identifier":"orvn-7",
        "revision":4},{"id":"%2","email":"pat@example.com","version":2},
        {"id":"%3","name":"Lee","email":"lee@example.com","revision":"5","version":9}],
        "memory":{"target":{"kind":"company","companyId":"%4","companyName":"Acme"},"version":12},
        "workspaceMemory":{"target":{"kind":"workspace"},"version":3}})")
                                .arg(A, B, C.toUpper(), D.toUpper())));
    EXPECT_EQ(table.label(A), "New title");
    EXPECT_EQ(table.identifier(A), "orvn-7");
    EXPECT_EQ(table.idForIdentifier("ORVN-7"), A);
    EXPECT_EQ(table.revision(A), 4);
    EXPECT_EQ(table.label(B), "Pat"); // the e-mail only stands in for a missing label
    EXPECT_EQ(table.revision(B), 2);
    EXPECT_EQ(table.label(C), "Lee");
    EXPECT_EQ(table.revision(C), std::nullopt); // a revision that is not a number does not fall back
    EXPECT_EQ(table.memoryVersion("company:" + D), 12);
    EXPECT_EQ(table.label(D), "Acme");
    EXPECT_EQ(table.memoryVersion("workspace"), 3);
    EXPECT_EQ(table.shortName(A), "orvn-7");
    EXPECT_EQ(table.shortName(C), "Lee");

    table.learnRecords(json(QString(R"([{"id":"%1","email":"new@example.com"}])").arg(D)));
    EXPECT_EQ(table.label(D), "Acme");
    table.learnRecords(
        json(QString(R"([{"id":"%1","title":7,"name":"Not used","email":"x@example.com"}])").arg(C)));
    EXPECT_EQ(table.label(C), "Lee");

    table.forgetRevision(A.toUpper());
    table.forgetMemoryVersion("workspace");
    EXPECT_EQ(table.revision(A), std::nullopt);
    EXPECT_EQ(table.memoryVersion("workspace"), std::nullopt);
    table.recordIdentifier("not a key", A);
    EXPECT_EQ(table.identifier(A), "orvn-7");
}

TEST(MCPHandleTable, ProseKeepsIdentifiersInsideLinks) {
    MCPHandleTable table;
    const QString text = QString("Moved %1 to `%1`.\nSee https://orvane.example/issues/%1 and ?%1, &%1, #%1, "
                                 "a/%1 and b=%1.\n%2")
                             .arg(A, B);
    const QString rewritten = table.rewriteProse(text, QString("issue"));
    EXPECT_EQ(rewritten, QString("Moved issue1 to `issue1`.\nSee https://orvane.example/issues/%1 and ?%1, "
                                 "&%1, #%1, a/%1 and b=%1.\nissue2")
                             .arg(A));
    EXPECT_TRUE(table.hasSeen(A));

    const QString atStart = table.rewriteProse(C + " opened", {});
    EXPECT_EQ(atStart, "item1 opened");
}

TEST(MCPHandleTable, ProseListItemsAndQuotedPairs) {
    MCPHandleTable table;
    const QString text =
        QString::fromUtf8("- [deal] **Kitchen floor** \xE2\x80\x94 ORVN-4\n  - id: `%1`\n"
                          "- [crm_activity] **Call back** \xE2\x80\x94 tomorrow\n\t- id: `%2`\n"
                          "- `ab-77` **Fix the door**  (open)\n  - id: `%3`\n"
                          "{\"assigneeId\": \"%4\"}")
            .arg(A, B, C, D);
    const QString rewritten = table.rewriteProse(text);
    EXPECT_EQ(table.label(A), "Kitchen floor");
    EXPECT_EQ(table.identifier(A), "ORVN-4");
    EXPECT_EQ(table.label(B), "Call back");
    EXPECT_EQ(table.identifier(B), std::nullopt); // "tomorrow" is not an issue key
    EXPECT_EQ(table.identifier(C), "ab-77");
    EXPECT_EQ(table.resolve("AB-77"), C);
    EXPECT_EQ(table.existingHandle(A), "deal1");
    EXPECT_EQ(table.existingHandle(B), "crmactivity1");
    EXPECT_EQ(table.existingHandle(C), "issue1");
    EXPECT_EQ(table.existingHandle(D), "member1"); // quoted pairs are minted first
    EXPECT_TRUE(rewritten.endsWith("{\"assigneeId\": \"member1\"}"));
    EXPECT_TRUE(rewritten.contains("- id: `deal1`"));
}

TEST(MCPHandleTable, DisplayNames) {
    MCPHandleTable table;
    table.handle(A, "issue", QString("Roof"));
    table.recordIdentifier("ORVN-9", A);
    table.handle(B, "member", QString("Dana"));
    table.handle(C, "project");
    EXPECT_EQ(table.displayName(A.toUpper()), "Roof (ORVN-9)");
    EXPECT_EQ(table.displayName(B), "Dana (member1)");
    EXPECT_EQ(table.displayName(C), "project1");
    EXPECT_EQ(table.displayName("Something else"), "Something else");
}

TEST(MCPHandleTable, KnownIdsAndHandlesBothWays) {
    MCPHandleTable table;
    table.handle(A, "issue");
    EXPECT_EQ(table.replaceKnownIds(QString("Refused %1 and %2").arg(A.toUpper(), B)),
              QString("Refused issue1 and %1").arg(B));
    EXPECT_EQ(table.existingHandle(B), std::nullopt);
    EXPECT_EQ(
        table.idsForHandles(json(R"({"issueId":"ISSUE1","ids":["issue1","issue9"],"title":"issue1 x"})")),
        json(QString(R"({"issueId":"%1","ids":["%1","issue9"],"title":"issue1 x"})").arg(A)));
}

TEST(MCPHandleTable, ResetForgetsEverything) {
    MCPHandleTable table;
    table.rewriteJSON(json(QString(R"({"issues":[{"id":"%1","identifier":"ORVN-1"}]})").arg(A)));
    table.learnRecords(
        json(QString(R"({"issues":[{"id":"%1","identifier":"ORVN-1","revision":3}]})").arg(A)));
    table.setMemoryVersion(2, "workspace");
    table.reset();
    EXPECT_EQ(table.resolve("issue1"), std::nullopt);
    EXPECT_EQ(table.resolve(A), std::nullopt);
    EXPECT_EQ(table.resolve("ORVN-1"), std::nullopt);
    EXPECT_EQ(table.revision(A), std::nullopt);
    EXPECT_EQ(table.memoryVersion("workspace"), std::nullopt);
    EXPECT_EQ(table.handle(B, "issue"), "issue1");
}

TEST(MCPHandleTable, MemoryKeysAndPatterns) {
    EXPECT_EQ(MCPHandleTable::memoryKey(QString("ABC"), true), "workspace");
    EXPECT_EQ(MCPHandleTable::memoryKey(QString("ABC"), false), "company:abc");
    EXPECT_EQ(MCPHandleTable::memoryKey({}, false), std::nullopt);
    EXPECT_TRUE(MCPHandleTable::isIssueKey("ORVN-12"));
    EXPECT_TRUE(MCPHandleTable::isIssueKey("a-1234567"));
    EXPECT_FALSE(MCPHandleTable::isIssueKey("1A-2"));
    EXPECT_FALSE(MCPHandleTable::isIssueKey("ABCDEFGHIJK-1"));
    EXPECT_FALSE(MCPHandleTable::isIssueKey("ORVN-12345678"));
    // The hand checks agree with the patterns they stand for.
    const QString texts[] = {"ORVN-12",
                             "a-1234567",
                             "1A-2",
                             "ABCDEFGHIJ-1",
                             "ABCDEFGHIJK-1",
                             "ORVN-",
                             "-12",
                             "A--1",
                             "A-1-2",
                             "ORVN-12\n",
                             " ORVN-1",
                             QString::fromUtf8("ORVN-\xD9\xA1\xD9\xA2"),
                             "",
                             A,
                             A.toUpper(),
                             A + "\n",
                             A.left(35) + "g",
                             "x" + A,
                             QString(A).replace('-', '_')};
    for (const QString& text : texts) {
        EXPECT_EQ(MCPHandleTable::isIssueKey(text), MCPHandleTable::issueKeyPattern().match(text).hasMatch())
            << text.toStdString();
        EXPECT_EQ(MCPHandleTable::isUUID(text),
                  MCPHandleTable::uuidPattern().match(text).hasMatch() && text.size() == 36)
            << text.toStdString();
    }
    EXPECT_TRUE(
        MCPHandleTable::isIssueKey(QString::fromUtf8("ORVN-\xD9\xA1\xD9\xA2"))); // any script's digits
    EXPECT_TRUE(MCPHandleTable::isUUID(A.toUpper()));
    EXPECT_FALSE(MCPHandleTable::isUUID(A + " "));
    EXPECT_FALSE(MCPHandleTable::isUUID(A.left(35) + "g"));
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
