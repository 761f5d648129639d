/*
 * Checks the tools that edit comments, attachments and relations of an issue, from the planned
 * card to the request recorded by a fake service and the JSON answer. The fixture builds three
 * issues and hangs all comments, attachments and relations on ENG-1, chosen so that lookups meet
 * an exact match, several matches or none. Tables of cases share one check helper. The last test
 * builds its own pair of issues and compares how reading, planning and applying word the same
 * relation.
 */
#include "tests/ai/tools/work/WorkToolFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

class IssueLinkToolsTest : public WorkToolTest {
protected:
    void SetUp() override {
        WorkToolTest::SetUp();
        // The reference is filled in after two more issues are registered, so known must return
        // one that those later calls leave valid.
        IssueDetail& one = known(makeIssue("i1", "ENG-1", "One"));
        known(makeIssue("i2", "ENG-2", "Two"));
        known(makeIssue("i3", "ENG-3", "Three"));
        // A comment counts as removed when archivedAt is set. The current time will do, as no test
        // here compares it.
        auto comment = [](const QString& id, const QString& author, const QString& text, bool removed) {
            IssueComment c;
            c.id = id;
            c.authorId = author;
            c.bodyMd = text;
            if (removed)
                c.archivedAt = QDateTime::currentDateTimeUtc();
            return c;
        };
        // Just c1 can be edited by u1: c2 has another author, and c3, though later and by u1, is
        // already removed. The 201 characters of c1 are one more than the card can show.
        one.comments = {comment("c1", "u1", QString(201, QChar('o')), false),
                        comment("c2", "u2", "Theirs", false), comment("c3", "u1", "Removed", true)};
        auto attachment = [](const QString& id, const QString& title, AttachmentKind::Case kind) {
            IssueAttachment a;
            a.id = id;
            a.title = title;
            a.kind = AttachmentKind(kind);
            return a;
        };
        // Two titles start with "Spec" so that a short name is ambiguous, and both kinds are
        // present because removing a file adds a note to the card that removing a link does not.
        one.attachments = {attachment("a1", "Spec doc", AttachmentKind::link),
                           attachment("a2", "Spec sheet", AttachmentKind::file),
                           attachment("a3", "Photo", AttachmentKind::file)};
        // Direction matters: the word is stored as the source reads it, so r1, where i2 blocks i1,
        // reads "blocked by" from ENG-1.
        auto relation = [](const QString& id, const QString& source, const QString& target,
                           IssueRelationType::Case type) {
            IssueRelation r;
            r.id = id;
            r.sourceIssueId = source;
            r.targetIssueId = target;
            r.relation = IssueRelationType(type);
            return r;
        };
        // ENG-2 has one link with ENG-1 and ENG-3 has two, which separates the case where the
        // relation may be left out from the one where the tool has to ask.
        one.relations = {relation("r1", "i2", "i1", IssueRelationType::blocks),
                         relation("r2", "i1", "i3", IssueRelationType::blocks),
                         relation("r3", "i1", "i3", IssueRelationType::relatesTo)};
    }
    struct Case {
        QString arguments;
        QStringList lines; // or the question
        QString request;
        QString answer;
    };
    // Follows a row from plan to answer and stops after the card when no request is expected. Rows
    // that are applied must have ENG-1 as their first issue, because the chip is compared with
    // that issue's page.
    template <class Tool>
    void check(const QList<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.arguments.toStdString());
            const ToolPlan p = plan<Tool>(c.arguments);
            EXPECT_EQ(cardLines(p), c.lines);
            if (c.request.isEmpty())
                continue;
            ASSERT_TRUE(p.isConfirm());
            // Drops whatever planning may have recorded, so that the one request left is the write
            // itself.
            api->requests.clear();
            const ToolResult result = apply(p);
            EXPECT_EQ(api->requests, QStringList{c.request});
            EXPECT_EQ(result.json, c.answer);
            // The size is asserted first because taking the first element of an empty list is not
            // allowed.
            ASSERT_EQ(result.chips.size(), 1);
            EXPECT_EQ(result.chips.first().navigate, QString("/issues/i1"));
        }
    }
};

TEST_F(IssueLinkToolsTest, EditTheLatestOwnComment) {
    const QString g = "Give the new text to edit the comment, or removed true, not both.";
    // Exactly one of new text and removal must be given. Text of spaces counts as no text, so the
    // second row is a plain removal, and removed false beside real text is a plain edit. Giving
    // both or neither brings the same question. The removal card shows 199 characters and an
    // ellipsis, 200 in all.
    check<EditIssueCommentTool>({
        {R"({"issue":"eng-1","bodyMd":" New text ","removed":false})",
         {"Issue: ENG-1", "Comment: New text"},
         R"(editComment i1 c1 {"bodyMd":"New text"})",
         R"({"status":"edited","id":"ENG-1"})"},
        {R"({"issue":"ENG-1","bodyMd":"  ","removed":true})",
         {"Issue: ENG-1", "Remove comment: " + QString(199, QChar('o')) + "\u2026"},
         R"(editComment i1 c1 {"archived":true})",
         R"({"status":"removed","id":"ENG-1"})"},
        {R"({"issue":"ENG-1","bodyMd":"x","removed":true})", {g}, "", ""},
        {R"({"issue":"ENG-1"})", {g}, "", ""},
        {R"({"issue":"ENG-2","bodyMd":"x"})", {"You have no comment on ENG-2 to change."}, "", ""},
        {R"({"issue":"ENG-9","bodyMd":"x"})",
         {"I couldn\u2019t find ENG-9. Search for the issue first."},
         "",
         ""},
    });
}

TEST_F(IssueLinkToolsTest, AttachOnlyPlainWebLinks) {
    const QString refused = "That isn\u2019t an http or https link I can attach.";
    check<AttachLinkTool>({
        {R"({"issue":"eng-1","title":" Spec ","url":"  https://example.com/spec?a=1 "})",
         {"Issue: ENG-1 \u2014 One", "Link: Spec [  https://example.com/spec?a=1 ]"},
         R"(addAttachmentLink i1 {"title":"Spec","url":"https://example.com/spec?a=1"})",
         R"j({"status":"attached","id":"ENG-1","title":"Spec (saved)"})j"},
        {R"({"issue":"ENG-1","title":"","url":"HTTP://Example.com"})",
         {"Issue: ENG-1 \u2014 One", "Link: example.com [HTTP://Example.com]"},
         R"(addAttachmentLink i1 {"title":"example.com","url":"http://example.com"})",
         R"j({"status":"attached","id":"ENG-1","title":"example.com (saved)"})j"},
        {R"({"issue":"ENG-1","title":"x","url":"ftp://example.com/f"})", {refused}, "", ""},
        {R"({"issue":"ENG-1","title":"x","url":"mailto:a@example.com"})", {refused}, "", ""},
        {R"({"issue":"ENG-1","title":"x","url":"https://user:pw@example.com"})", {refused}, "", ""},
        {R"({"issue":"ENG-1","title":"x","url":"example.com/page"})", {refused}, "", ""},
    });
}

TEST_F(IssueLinkToolsTest, RemoveAnAttachmentByTitle) {
    // Titles match without regard to case. "spec" fits both Spec doc and Spec sheet, so the tool
    // asks and names the two; on ENG-2, which has no attachments, the same word finds nothing.
    check<RemoveAttachmentTool>({
        {R"({"issue":"ENG-1","attachment":"spec doc"})",
         {"Issue: ENG-1", "Remove: Spec doc"},
         "removeAttachment i1 a1",
         R"({"status":"removed","id":"ENG-1","title":"Spec doc"})"},
        {R"({"issue":"ENG-1","attachment":"photo"})",
         {"Issue: ENG-1", "Remove: Photo [The file stays in the workspace's storage.]"},
         "removeAttachment i1 a3",
         R"({"status":"removed","id":"ENG-1","title":"Photo"})"},
        {R"({"issue":"ENG-1","attachment":"spec"})", {"Which attachment: Spec doc or Spec sheet?"}, "", ""},
        {R"({"issue":"ENG-2","attachment":"spec"})",
         {"There is no attachment named \u201Cspec\u201D."},
         "",
         ""},
    });
}

// The card names both issues as the write will: each reference resolved to its identifier and
// title, however it was typed (lower case, or a number the assistant listed).
TEST_F(IssueLinkToolsTest, LinkAndUnlinkFromTheFirstIssuesSide) {
    // These handles let the rows below write 1 and 2 for the issues. Answers still give ENG-1 and
    // ENG-2, not the handle that was typed.
    identifiers->registerHandle("1", "i1");
    identifiers->registerHandle("2", "i2");
    check<LinkIssuesTool>({
        {R"({"issue":"eng-1","relation":"blocked_by","target":"eng-2"})",
         {"Issue: ENG-1 \u2014 One", "Link: blocked by ENG-2 \u2014 Two"},
         R"(linkRelation i1 {"relation":"blocked_by","targetIssueId":"i2"})",
         R"({"status":"linked","id":"ENG-1","relation":"blocked_by","target":"ENG-2"})"},
        {R"({"issue":"1","relation":"blocked_by","target":"2"})",
         {"Issue: ENG-1 \u2014 One", "Link: blocked by ENG-2 \u2014 Two"},
         R"(linkRelation i1 {"relation":"blocked_by","targetIssueId":"i2"})",
         R"({"status":"linked","id":"ENG-1","relation":"blocked_by","target":"ENG-2"})"},
        // The target's side of a duplicate is stored on the target, and told from the first issue.
        {R"({"issue":"eng-1","relation":"duplicated_by","target":"eng-2"})",
         {"Issue: ENG-1 \u2014 One", "Link: duplicated by ENG-2 \u2014 Two"},
         R"(linkRelation i2 {"relation":"duplicates","targetIssueId":"i1"})",
         R"({"status":"linked","id":"ENG-1","relation":"duplicated_by","target":"ENG-2"})"},
        {R"({"issue":"ENG-1","relation":"blocks","target":"ENG-77"})",
         {"I couldn\u2019t find ENG-77. Search for the issue first."},
         "",
         ""},
    });
    // The request needs the id of the stored relation, so the pair must lead to a single link.
    // With ENG-2 that is r1, whether or not the relation is named, but naming it "blocks" fails
    // because ENG-1 reads r1 as blocked_by. With ENG-3 both r2 and r3 fit, and the tool asks
    // which.
    check<UnlinkIssuesTool>({
        {R"({"issue":"eng-1","target":"eng-2","relation":"blocked_by"})",
         {"Issue: ENG-1 \u2014 One", "Unlink: blocked by ENG-2 \u2014 Two"},
         "removeRelation i1 r1",
         R"({"status":"unlinked","id":"ENG-1","relation":"blocked_by","target":"ENG-2"})"},
        {R"({"issue":"1","target":"2"})",
         {"Issue: ENG-1 \u2014 One", "Unlink: blocked by ENG-2 \u2014 Two"},
         "removeRelation i1 r1",
         R"({"status":"unlinked","id":"ENG-1","relation":"blocked_by","target":"ENG-2"})"},
        {R"({"issue":"ENG-1","target":"ENG-2","relation":"blocks"})",
         {"ENG-1 and ENG-2 aren\u2019t linked that way. They\u2019re linked as: blocked_by."},
         "",
         ""},
        {R"({"issue":"ENG-1","target":"ENG-3"})",
         {"ENG-1 and ENG-3 are linked more than one way: blocks and relates_to. Which link?"},
         "",
         ""},
        {R"({"issue":"ENG-2","target":"ENG-3"})", {"ENG-2 and ENG-3 aren\u2019t linked."}, "", ""},
    });
    // Plans the ambiguous case again to look at the chips, which the table's comparison of lines
    // does not cover. They follow the stored order, so r3's relates_to is the second, and the size
    // is asserted before indexing.
    const ToolPlan several = plan<UnlinkIssuesTool>(R"({"issue":"ENG-1","target":"ENG-3"})");
    ASSERT_EQ(several.clarification()->chips.size(), 2);
    EXPECT_EQ(several.clarification()->chips[1].send, QString("relates_to"));
}

// Every relation kind, read from each of its ends: what get_issue lists, what the unlink card
// shows and what its answer says tell the same relation, the target reading it the other way.
TEST_F(IssueLinkToolsTest, EveryRelationReadsTheSameFromItsEndInTheLinksTheCardAndTheAnswer) {
    // The word from the target's end; the source reads the stored word.
    const QHash<QString, QString> fromTarget{{"blocks", "blocked_by"},
                                             {"blocked_by", "blocks"},
                                             {"relates_to", "relates_to"},
                                             {"duplicates", "duplicated_by"},
                                             {"clones", "clones"}};
    // Taking the kinds from the type's own list means that a kind added there is tested here
    // without further work.
    QList<IssueRelationType> kinds;
    for (const QLatin1StringView wire : IssueRelationType::wireValues)
        kinds.append(IssueRelationType::fromWire(wire));
    kinds.append(IssueRelationType::fromWire(u"clones"_s)); // a kind this build does not know
    for (const IssueRelationType& kind : kinds) {
        // Stops with the name of the kind when the table above has no entry for it. Without this,
        // the lookup below would give an empty word and the failures would be harder to read.
        ASSERT_TRUE(fromTarget.contains(kind.wireValue()))
            << "no reading for " << kind.wireValue().toStdString();
        for (const bool readFromSource : {true, false}) {
            // The word expected from ENG-9, which is the first issue throughout. For "blocks" read
            // from the target, ENG-8 is stored as the source and the word is blocked_by.
            const QString word = readFromSource ? kind.wireValue() : fromTarget.value(kind.wireValue());
            SCOPED_TRACE((kind.wireValue() + (readFromSource ? u" from the source"_s : u" from the target"_s))
                             .toStdString());
            // Both issues are registered anew on each pass, and the single relation is assigned
            // rather than appended, so no link from an earlier kind can make the pair ambiguous.
            IssueDetail& nine = known(makeIssue("i9", "ENG-9", "Nine"));
            IssueDetail& eight = known(makeIssue("i8", "ENG-8", "Eight"));
            IssueRelation relation;
            relation.id = "r9";
            relation.sourceIssueId = readFromSource ? "i9" : "i8";
            relation.targetIssueId = readFromSource ? "i8" : "i9";
            relation.relation = kind;
            nine.relations = {relation};
            // The relation holds just the two ids, while the link read back is expected to name
            // the other issue as ENG-8.
            nine.relatedIssues = {eight.issue};

            const QJsonObject read =
                QJsonDocument::fromJson(run<GetIssueTool>(R"({"issue":"ENG-9"})").json.toUtf8()).object();
            EXPECT_EQ(read["links"].toArray().first().toString(), word + u" ENG-8"_s);

            // No relation is named here, so the tool has to find the one link between the pair by
            // itself.
            const ToolPlan unlink = plan<UnlinkIssuesTool>(R"({"issue":"ENG-9","target":"ENG-8"})");
            EXPECT_EQ(cardLines(unlink),
                      (QStringList{u"Issue: ENG-9 \u2014 Nine"_s,
                                   u"Unlink: "_s + kind.titleFrom(readFromSource).toLower() +
                                       u" ENG-8 \u2014 Eight"_s}));
            // The card's words are the answer's, spelt for reading.
            EXPECT_EQ(kind.titleFrom(readFromSource).toLower(), QString(word).replace(u'_', u' '));
            ASSERT_TRUE(unlink.isConfirm());
            // Named by the word read, the same link; from the target's end of a duplicate the
            // stored word names it too.
            QStringList sent{word};
            if (word == u"duplicated_by"_s)
                sent << u"duplicates"_s;
            for (const QString& each : sent) {
                // The kind unknown to this build is not sent as an argument. The plan above, which
                // names no relation, still covers unlinking it.
                if (each == u"clones"_s)
                    continue;
                EXPECT_TRUE(
                    plan<UnlinkIssuesTool>(u"{\"issue\":\"ENG-9\",\"target\":\"ENG-8\",\"relation\":\""_s +
                                           each + u"\"}"_s)
                        .isConfirm())
                    << each.toStdString();
            }
            // Applies the first plan, the one made without a relation. The answer spells the word
            // with underscores, blocked_by, where the card wrote "blocked by".
            EXPECT_EQ(apply(unlink).json, u"{\"status\":\"unlinked\",\"id\":\"ENG-9\",\"relation\":\""_s +
                                              word + u"\",\"target\":\"ENG-8\"}"_s);
        }
    }
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
