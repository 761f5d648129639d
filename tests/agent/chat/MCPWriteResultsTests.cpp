/*
 * Feeds hand-written receipts and failures to the result compactor and checks both the short JSON
 * and chips it returns for the model and what it leaves in the handle table. Fixture and compactor
 * share one table, so a test can seed handles and revisions first and read the changes afterwards.
 * Turning a receipt into a result leaves a new record without a handle; learning from the receipt
 * is a separate call that stores handles, labels and revisions. Failures either become a question
 * with choices, a conflict that updates the remembered revision, or a plain error. Within a test
 * the steps build on each other, as handles given early are reused later.
 */
#include "agent/chat/MCPResultCompactor.h"
#include "api/core/OrvaneCoding.h"

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

// Both ids are lowercase, so that A.toUpper() below can show that ids match whatever their case.
const QString A = "1b4e28ba-2fa1-11d2-883f-0016d3cca427";
const QString B = "6fa459ea-ee8a-3ca4-894e-db77e160355e";
// Written as UTF-8 bytes so the result does not depend on the source encoding. The dash stands
// between a candidate and its handle in a question, the dot between a name and its detail on a
// chip.
const QString dash = QString::fromUtf8(" \xE2\x80\x94 ");
const QString dot = QString::fromUtf8(" \xC2\xB7 ");

JSONValue json(const QString& text) {
    return OrvaneCoding::decode<JSONValue>(text.toUtf8());
}

struct Fixture {
    // Must stay above compactor: members are initialised in the order they are declared, and the
    // compactor is built from this pointer.
    std::shared_ptr<MCPHandleTable> table = std::make_shared<MCPHandleTable>();
    MCPResultCompactor compactor{ChatModelProfile::localServer(32768), table};
};

// Sets navigate and leaves send at its default. Chips are compared whole, so a chip that both
// opened and sent would not match.
SuggestionChip openChip(const QString& label, const QString& path) {
    SuggestionChip chip;
    chip.label = label;
    chip.navigate = path;
    return chip;
}

SuggestionChip sendChip(const QString& label, const QString& text) {
    SuggestionChip chip;
    chip.label = label;
    chip.send = text;
    return chip;
}

// Works through the fallbacks of a receipt. Only A has a handle, so only the first case reports a
// record and its type.
TEST(MCPWriteResults, ReceiptResults) {
    Fixture f;
    f.table->handle(A, "issue");
    // Longer than the 600 characters a summary may take: the expected text is 599 characters plus
    // the ellipsis.
    const QString longSummary = QString(700, 's');
    const struct {
        QString receipt;
        QString json;
        QList<SuggestionChip> chips;
    } cases[] = {
        {QString(R"({"receipt":{},"replayed":true,"summary":"Moved.","entity":{"type":"issue","id":"%1",)"
                 R"("identifier":"ORVN-3","title":"Roof","url":"https://orvane.example/issues/ORVN-3"}})")
             .arg(A.toUpper()),
         R"({"status":"already_done","summary":"Moved.","record":"issue1","entityType":"issue","label":"ORVN-3"})",
         {openChip("Open ORVN-3", "/issues/ORVN-3")}},
        {QString(R"({"receipt":{},"replayed":"yes","summary":"%1","warnings":["Check the date",3,"Late"],)"
                 R"("entity":{"id":"%2","title":"New deal","url":"https://orvane.example/deals/x"}})")
             .arg(longSummary, B),
         QString(
             R"({"status":"done","summary":"%1","warnings":["Check the date","Late"],"label":"New deal"})")
             .arg(QString(599, 's') + QChar(0x2026)),
         {openChip("Open New deal", "/deals/x")}},
        {R"({"receipt":{}})", R"({"status":"done","summary":"Saved."})", {}},
        {R"({"receipt":{},"entity":{"type":"comment","identifier":"ORVN-3","title":"Ignored"}})",
         R"({"status":"done","summary":"Saved.","label":"comment on ORVN-3"})",
         {}},
        {R"({"receipt":{},"entity":{"type":"comment","title":"A title","url":"https://orvane.example"}})",
         R"({"status":"done","summary":"Saved."})",
         {}},
        {R"({"receipt":{},"entity":{"type":"note","url":"https://orvane.example/notes/n1"}})",
         R"({"status":"done","summary":"Saved."})",
         {openChip("Open it", "/notes/n1")}},
        {R"({"receipt":{},"entity":{"name":"Acme","url":"/companies/c1","summary":7}})",
         R"({"status":"done","summary":"Saved."})",
         {openChip("Open Acme", "/companies/c1")}},
    };
    for (const auto& c : cases) {
        const ToolResult result = f.compactor.receiptResult(json(c.receipt));
        EXPECT_EQ(result.json, c.json);
        EXPECT_EQ(result.chips, c.chips) << c.receipt.toStdString();
        EXPECT_EQ(result.presentation, std::nullopt);
    }
    EXPECT_EQ(f.table->existingHandle(B), std::nullopt); // a receipt's result mints nothing
}

TEST(MCPWriteResults, LearningFromReceipts) {
    Fixture f;
    // The issue starts with a handle, an identifier and revision 4, so the comment's receipt below
    // has something to invalidate.
    f.table->handle(A, "issue");
    f.table->recordIdentifier("ORVN-3", A);
    f.table->setRevision(4, A);

    // The comment carries its issue's identifier, in lowercase here. The receipt's revision 1 is
    // that of the comment, so it is stored for B, while the issue's remembered 4 is dropped and
    // has to be read again before the next write.
    f.compactor.learnFromReceipt(json(
        QString(R"({"receipt":{},"revision":1,"entity":{"type":"comment","id":"%1","identifier":"orvn-3",)"
                R"("title":"Looks good"}})")
            .arg(B)));
    EXPECT_EQ(f.table->revision(A), std::nullopt); // the commented issue changed
    EXPECT_EQ(f.table->revision(B), 1);
    EXPECT_EQ(f.table->existingHandle(B), "comment1");
    EXPECT_EQ(f.table->label(B), "Looks good");
    // The identifier must go on pointing to the issue; taking it over for the comment's id would
    // send later uses of ORVN-3 to the wrong record.
    EXPECT_EQ(f.table->idForIdentifier("ORVN-3"), A);

    const QString company = "0D1F6B5E-8C53-4C9E-9D7C-2A5F3B1E7C44";
    f.compactor.learnFromReceipt(json(
        QString(
            R"({"receipt":{},"revision":8,"entity":{"type":"company_memory","id":"%1","title":"Memory"}})")
            .arg(company)));
    // A memory's version is kept under a scope key, not as a revision of the id. The key has the
    // id in lowercase, so an uppercase id in a receipt reaches the same entry.
    EXPECT_EQ(f.table->memoryVersion("company:" + company.toLower()), 8);
    EXPECT_EQ(f.table->existingHandle(company), "company1");
    // The receipt's title "Memory" is not taken as the company's label.
    EXPECT_EQ(f.table->label(company), std::nullopt);

    f.compactor.learnFromReceipt(
        json(R"({"receipt":{},"revision":2,"entity":{"type":"workspace_memory","id":"ws"}})"));
    // The workspace key has no id part: the "ws" of the receipt is left out.
    EXPECT_EQ(f.table->memoryVersion("workspace"), 2);

    const QString issue = "9c5b94b1-35ad-49bb-b118-8e8fc24abf80";
    f.compactor.learnFromReceipt(json(
        QString(R"({"receipt":{},"revision":5.5,"entity":{"type":"issue","id":"%1","identifier":"ORVN-9"}})")
            .arg(issue)));
    EXPECT_EQ(f.table->resolve("orvn-9"), issue);
    // 5.5 is not a whole number, so no revision is stored, yet the identifier from the same
    // receipt is learned.
    EXPECT_EQ(f.table->revision(issue), std::nullopt);

    // Without an id there is nothing to attach a handle or the revision 3 to.
    f.compactor.learnFromReceipt(json(R"({"receipt":{},"revision":3,"entity":{"type":"issue"}})"));
    EXPECT_EQ(f.table->existingHandle("issue"), std::nullopt);
}

MCPToolFailure failure(const QString& message, std::optional<QString> code = {},
                       std::optional<QString> details = {}) {
    // Details are parsed only when given, so a test can tell a failure without details from one
    // whose details lack a field.
    return MCPToolFailure{"update_issue", message, std::move(code),
                          details ? std::optional(json(*details)) : std::nullopt};
}

TEST(MCPWriteResults, ChoiceQuestions) {
    Fixture f;
    const QString c1 = "aaaaaaaa-0000-4000-8000-000000000001";
    const QString c2 = "aaaaaaaa-0000-4000-8000-000000000002";
    const QString c3 = "aaaaaaaa-0000-4000-8000-000000000003";
    // "assigneeId" is asked about as "assignee" and its candidates get member handles. The one
    // without an id is named in the question but has no chip, as there is no handle to send; the
    // nameless one is left out. The email keeps the two Sam Lees apart. A line break in a name
    // stays in the question and becomes a space on the chip.
    const ToolResult twins = f.compactor.failureResult(
        failure(
            "Several people match.", "needs_choice",
            QString(
                R"({"field":"assigneeId","candidates":[{"name":"Sam Lee","email":"sam@a.example","id":"%1"},
                    {"name":"Sam Lee","email":"sam@b.example","id":"%2"},{"name":"Dana\nKim","id":"%3"},
                    {"name":"No id","detail":"Sales"},{"detail":"nameless"}]})")
                .arg(c1, c2, c3)),
        std::nullopt, std::nullopt);
    EXPECT_EQ(twins, ToolResult::clarification(
                         "Which assignee: Sam Lee (sam@a.example)" + dash +
                             "member1, or Sam Lee (sam@b.example)" + dash + "member2, or Dana\nKim" + dash +
                             "member3, or No id (Sales)? Nothing was changed.",
                         {sendChip("Sam Lee" + dot + "sam@a.example", "Use member1 for the assignee"),
                          sendChip("Sam Lee" + dot + "sam@b.example", "Use member2 for the assignee"),
                          sendChip("Dana Kim", "Use member3 for the assignee")}));
    EXPECT_EQ(f.table->label(c3), "Dana\nKim");

    const ToolResult labels = f.compactor.clarification(
        json(QString(R"({"field":"labels","candidates":[{"name":"Bug","id":"%1"},{"name":"Feature"}]})")
                 .arg(c1)),
        "Which labels?");
    // For labels the question gives names without handles or chips, although c1 has an id and
    // already holds member1 from the step above.
    EXPECT_EQ(labels, ToolResult::clarification("Which labels: Bug, or Feature? Nothing was changed."));

    QStringList six;
    for (int i = 1; i <= 6; ++i)
        six.append(QString(R"({"name":"Team %1","id":"bbbbbbbb-0000-4000-8000-00000000000%1"})").arg(i));
    const ToolResult teams = f.compactor.clarification(
        json(R"({"field":"teamName","candidates":[)" + six.join(',') + "]}"), "Which team?");
    // Chips stop at four while the question still lists all six, so the last two can be chosen by
    // typing.
    EXPECT_EQ(teams.chips.size(), 4);
    EXPECT_EQ(teams.chips.front(), sendChip("Team 1", "Use team1 for the team"));
    EXPECT_TRUE(teams.json.contains("Team 6" + dash + "team6? Nothing was changed."));

    const QString longName = QString(70, 'n');
    // With no field the question falls back to "the one". c2 keeps the member2 it was given in the
    // first question, so this expectation depends on that step having run. The chip's label is cut
    // to 60 characters, 59 plus the ellipsis.
    const ToolResult cut = f.compactor.clarification(
        json(QString(R"({"candidates":[{"name":"%1","id":"%2"}]})").arg(longName, c2)), "?");
    EXPECT_EQ(cut.chips,
              (QList<SuggestionChip>{sendChip(QString(59, 'n') + QChar(0x2026), "Use member2 for the one")}));

    // No candidates, or only ones without a name, leave nothing to choose from, so the message is
    // passed on unchanged and without chips.
    for (const QString& details :
         {QString(R"({"field":"projectId"})"), QString(R"({"candidates":[{"id":"x"}]})")}) {
        EXPECT_EQ(f.compactor.failureResult(failure("Pick a project.", "needs_choice", details), {}, {}),
                  ToolResult::clarification("Pick a project."));
    }
    EXPECT_EQ(f.compactor.clarification(std::nullopt, "Which one?"), ToolResult::clarification("Which one?"));
}

TEST(MCPWriteResults, ConflictsAndFailures) {
    Fixture f;
    f.table->handle(A, "issue");
    f.table->setRevision(3, A);
    f.table->setMemoryVersion(5, "workspace");
    const QString revisionConflict = QString(R"({"status":"revision_conflict","error":"%1"})")
                                         .arg(MCPResultCompactor::revisionConflictText());

    EXPECT_EQ(
        f.compactor.failureResult(failure("Stale.", "revision_conflict", R"({"currentRevision":7})"), A, {})
            .json,
        revisionConflict);
    // The failure told the current revision, so 7 replaces the remembered 3 and a retry need not
    // read the record first.
    EXPECT_EQ(f.table->revision(A), 7);
    EXPECT_EQ(f.compactor.failureResult(failure("Stale.", "invoice_revision_conflict"), A.toUpper(), {}).json,
              revisionConflict);
    // This failure had no details. Keeping the 7 would repeat the conflict, so the revision is
    // forgotten; the uppercase id still finds the entry.
    EXPECT_EQ(f.table->revision(A), std::nullopt);

    // 1600 characters exceed the 1500 allowed for the section, so 1499 and an ellipsis are
    // expected.
    const QString section = QString(1600, 'm');
    const ToolResult memory = f.compactor.failureResult(
        failure("Changed.", "memory_version_conflict",
                QString(R"({"currentVersion":9,"section":{"content":"%1"}})").arg(section)),
        {}, QString("workspace"));
    EXPECT_EQ(memory.json,
              QString(R"({"status":"revision_conflict","error":"%1","currentSection":"%2"})")
                  .arg(MCPResultCompactor::memoryConflictText(), QString(1499, 'm') + QChar(0x2026)));
    EXPECT_EQ(f.table->memoryVersion("workspace"), 9);
    f.compactor.failureResult(failure("Changed.", "memory_version_conflict"), {}, QString("workspace"));
    // Same rule as for revisions: 9 was stored when the failure named it, and is dropped when the
    // next conflict names none.
    EXPECT_EQ(f.table->memoryVersion("workspace"), std::nullopt);

    // Ids in a message are swapped for handles where one exists: A becomes issue1 even in
    // uppercase, while B has none and stays as it is. A message that is itself an error object is
    // unwrapped into its text and code. Errors are cut at 400 characters, so 450 become 399 plus
    // the ellipsis.
    const struct {
        MCPToolFailure failure;
        QString json;
    } plain[] = {
        {failure("No such issue " + A.toUpper() + " or " + B),
         R"({"status":"failed","error":"No such issue issue1 or )" + B + R"("})"},
        {failure("Not allowed.", "forbidden"),
         R"({"status":"failed","error":"Not allowed.","code":"forbidden"})"},
        {failure(R"({"error":{"message":"Too long.","code":"too_long"}})"),
         R"({"status":"failed","error":"Too long.","code":"too_long"})"},
        {failure(QString(450, 'e')),
         R"({"status":"failed","error":")" + QString(399, 'e') + QChar(0x2026) + R"("})"},
    };
    for (const auto& c : plain) {
        const ToolResult result = f.compactor.failureResult(c.failure, A, QString("workspace"));
        EXPECT_EQ(result.json, c.json);
        EXPECT_TRUE(result.chips.isEmpty());
    }
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
