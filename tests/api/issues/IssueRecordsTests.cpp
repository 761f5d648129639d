/*
 * Pins down the wire format of issues and of the records around them: activity, attachments,
 * resume contexts, search results and update inputs. Most tests insert a field into a valid JSON
 * fragment, decode it and check which of three things happens: a default is used, an entry is
 * dropped, or DecodingError is thrown. Others compare encoded bytes or decode the encoded value
 * again and expect equality. The last two tests turn download headers and suggested names into
 * file names, without any JSON. The tests share constant text but no mutable state.
 */
#include "api/core/OrvaneCoding.h"
#include "api/issues/AttachmentContent.h"
#include "api/issues/IssueDetailRecords.h"
#include "api/issues/IssueInputs.h"
#include "api/issues/IssueRecords.h"
#include "api/issues/RecordAttachmentRecords.h"
#include "api/issues/ResumeContext.h"
#include "api/issues/SearchRecords.h"

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// The nine required members of an issue, without braces. Other tests rely on the exact spelling,
// because they replace parts of this text or count the resulting keys.
const QByteArray issueCore =
    R"("id":"i1","workspaceId":"w1","teamId":"t1","number":42,"identifier":"ORVN-42",)"
    R"("title":"Fix","statusId":"s1","createdAt":"2025-03-01T09:30:00.125Z",)"
    R"("updatedAt":"2025-03-02T10:00:00Z")";

// Adds the separating comma itself, so the extra text must not start with one. An empty argument
// adds no comma, which would otherwise make the JSON invalid.
QByteArray issueWith(const QByteArray& extra) {
    return "{" + issueCore + (extra.isEmpty() ? QByteArray() : "," + extra) + "}";
}

template <class T>
T decode(const QByteArray& json) {
    return OrvaneCoding::decode<T>(json);
}

// Parses the encoded bytes again so that single keys can be inspected. A key missing from the
// object means that the encoder left the field out.
QJsonObject encodedObject(const auto& value) {
    return QJsonDocument::fromJson(OrvaneCoding::encode(value)).object();
}

} // namespace

TEST(IssueRecords, RequiredFieldsFailTheIssue) {
    // Each case breaks one of the nine required keys.
    const QList<std::pair<QByteArray, QByteArray>> cases = {
        {R"("title":"Fix")", ""},                     // removed below
        {R"("statusId":"s1")", R"("statusId":null)"}, // null status
        {R"("number":42)", R"("number":"42")"},       // number as text
        {R"("updatedAt":"2025-03-02T10:00:00Z")", R"("updatedAt":"soon")"},
    };
    // Each pair is a fragment of the valid issue and its replacement. Checking both the issue
    // alone and the listing shows that one strict rule leads to two results: an error, or a lost
    // row.
    for (const auto& [from, to] : cases) {
        QByteArray json = issueWith({});
        // With an empty replacement the comma after the field goes too. Otherwise two commas in a
        // row would remain, and the decode would fail on syntax rather than on the missing title.
        json.replace(from + (to.isEmpty() ? "," : ""), to);
        // Keeps the text valid JSON should the removed field be the last one in the object.
        json.replace(",}", "}");
        EXPECT_THROW(decode<Issue>(json), DecodingError) << json.constData();
        // As a row of the listing the broken issue is dropped, the good one stays.
        const QByteArray list = R"({"issues":[)" + json + "," + issueWith({}) + "]}";
        EXPECT_EQ(decode<IssuesEnvelope>(list).issues.size(), 1) << json.constData();
    }
}

TEST(IssueRecords, LenientFieldsTakeTheirDefaults) {
    // The extra members for one issue and the assertions to run on the decoded result.
    struct Case {
        QByteArray extra;
        std::function<void(const Issue&)> check;
    };
    // For `priority`, unknown text is kept as it came, and "High" is unknown too because case
    // matters; null or a number means no priority. A text in place of a number is not converted:
    // revision "3" becomes 1 and estimate "3" stays unset. An unreadable archivedAt leaves the
    // issue unarchived. An empty assigneeId is a present value, not an absent one.
    const QList<Case> cases = {
        {"",
         [](const Issue& i) {
             EXPECT_EQ(i.revision, 1);
             EXPECT_EQ(i.priority, IssuePriority::noPriority);
         }},
        {R"("revision":"3")", [](const Issue& i) { EXPECT_EQ(i.revision, 1); }},
        {R"("revision":7)", [](const Issue& i) { EXPECT_EQ(i.revision, 7); }},
        {R"("priority":"critical")",
         [](const Issue& i) { EXPECT_EQ(i.priority, IssuePriority::withUnknown("critical")); }},
        {R"("priority":"High")",
         [](const Issue& i) { EXPECT_EQ(i.priority, IssuePriority::withUnknown("High")); }},
        {R"("priority":null)", [](const Issue& i) { EXPECT_EQ(i.priority, IssuePriority::noPriority); }},
        {R"("priority":3)", [](const Issue& i) { EXPECT_EQ(i.priority, IssuePriority::noPriority); }},
        {R"("estimate":"3")", [](const Issue& i) { EXPECT_FALSE(i.estimate); }},
        {R"("estimate":3)", [](const Issue& i) { EXPECT_EQ(i.estimate, 3.0); }},
        {R"("dueDate":"2024-05-01T10:00:00Z")",
         [](const Issue& i) {
             // A due date is a calendar day, so a full timestamp is accepted and its time of day
             // is dropped.
             EXPECT_EQ(i.dueDate, (CalendarDay{2024, 5, 1}));
         }},
        {R"("dueDate":"tomorrow")", [](const Issue& i) { EXPECT_FALSE(i.dueDate); }},
        {R"("archivedAt":"never")", [](const Issue& i) { EXPECT_FALSE(i.isArchived()); }},
        {R"("archivedAt":"2025-01-01T00:00:00Z")", [](const Issue& i) { EXPECT_TRUE(i.isArchived()); }},
        {R"("assigneeId":12)", [](const Issue& i) { EXPECT_FALSE(i.assigneeId); }},
        {R"("assigneeId":"")", [](const Issue& i) { EXPECT_EQ(i.assigneeId, QString()); }},
    };
    for (const auto& c : cases) {
        // Adds the JSON fragment to any failure message, since the assertions sit in lambdas that
        // do not name their case.
        SCOPED_TRACE(c.extra.constData());
        c.check(decode<Issue>(issueWith(c.extra)));
    }
}

TEST(IssueRecords, EncodingWritesRevisionAndPriorityAndOmitsAbsentFields) {
    const Issue issue = decode<Issue>(issueWith(R"("revision":"x","priority":"critical")"));
    const QJsonObject object = encodedObject(issue);
    // The unreadable revision was replaced by the default on decoding, and it is the default that
    // is written, not the original text.
    EXPECT_EQ(object.value("revision").toInteger(), 1);
    EXPECT_EQ(object.value("priority").toString(), "critical");
    EXPECT_FALSE(object.contains("assigneeId"));
    EXPECT_FALSE(object.contains("dueDate"));
    // The nine required fields plus revision and priority. Any optional field written as null
    // would raise the count.
    EXPECT_EQ(object.size(), 11);
    EXPECT_EQ(decode<Issue>(OrvaneCoding::encode(issue)), issue);
}

TEST(IssueRecords, ListRowLabelsAreLossyButMustBeAnArray) {
    const QByteArray label = R"({"id":"l1","workspaceId":"w1","name":"Bug","slug":"bug","color":"#f00",)"
                             R"("createdAt":"2025-01-01T00:00:00Z","updatedAt":"2025-01-01T00:00:00Z"})";
    // The second label has nothing but an id and is dropped. Null counts as no labels, but a text
    // is refused: leniency covers the entries, not the container.
    const auto row = decode<IssueListItem>(issueWith(R"("labels":[)" + label + R"(,{"id":"l2"}])"));
    ASSERT_EQ(row.labels.size(), 1);
    EXPECT_EQ(row.labels.first().id, "l1");
    EXPECT_TRUE(decode<IssueListItem>(issueWith(R"("labels":null)")).labels.isEmpty());
    EXPECT_THROW(decode<IssueListItem>(issueWith(R"("labels":"bug")")), DecodingError);

    const IssueListItem bare = decode<IssueListItem>(issueWith({}));
    // Issue fields and labels share one flat object. The labels key is written as an array even
    // when there are none.
    const QJsonObject object = encodedObject(bare);
    EXPECT_TRUE(object.value("labels").isArray());
    EXPECT_EQ(object.value("identifier").toString(), "ORVN-42");
    EXPECT_EQ(decode<IssueListItem>(OrvaneCoding::encode(row)), row);
}

TEST(IssueInputs, EncodeAbsentNullAndValueExactly) {
    // An update distinguishes three states for a field: untouched, set to null and set to a value.
    // An untouched field must leave no key, because a null would ask for the value to be cleared.
    UpdateIssueInput clearCycle;
    clearCycle.cycleId = Patch<QString>::null();
    UpdateIssueInput setCycle;
    setCycle.cycleId = QStringLiteral("c1");
    UpdateIssueInput restore;
    // False is a real value here and has to be sent.
    restore.archived = false;
    UpdateIssueInput noLabels;
    // An empty list is sent as [], which is different from leaving the labels alone.
    noLabels.labels = QList<QString>{};
    UpdateIssueInput clearDue;
    clearDue.dueDate = Patch<CalendarDay>::null();
    UpdateIssueInput setDue;
    setDue.dueDate = CalendarDay{2025, 4, 9};
    UpdateIssueInput clearEstimate;
    clearEstimate.estimate = Patch<double>::null();
    // Creation makes the same distinction: a priority that was not chosen is omitted, while
    // noPriority chosen explicitly is sent as "none".
    CreateIssueInput onlyTitle{.title = "T"};
    CreateIssueInput noPriority{.title = "T"};
    noPriority.priority = IssuePriority::noPriority;

    // The texts are compared byte for byte, so the expected keys stand in alphabetical order, as
    // in `priority` before `title`. An unknown relation type is sent with the text it holds.
    const QList<std::pair<QByteArray, QByteArray>> cases = {
        {OrvaneCoding::encode(UpdateIssueInput{}), "{}"},
        {OrvaneCoding::encode(clearCycle), R"({"cycleId":null})"},
        {OrvaneCoding::encode(setCycle), R"({"cycleId":"c1"})"},
        {OrvaneCoding::encode(restore), R"({"archived":false})"},
        {OrvaneCoding::encode(noLabels), R"({"labels":[]})"},
        {OrvaneCoding::encode(clearDue), R"({"dueDate":null})"},
        {OrvaneCoding::encode(setDue), R"({"dueDate":"2025-04-09"})"},
        {OrvaneCoding::encode(clearEstimate), R"({"estimate":null})"},
        {OrvaneCoding::encode(onlyTitle), R"({"title":"T"})"},
        {OrvaneCoding::encode(noPriority), R"({"priority":"none","title":"T"})"},
        {OrvaneCoding::encode(EditCommentInput::archived(false)), R"({"archived":false})"},
        {OrvaneCoding::encode(EditCommentInput::body("")), R"({"bodyMd":""})"},
        {OrvaneCoding::encode(LinkRelationInput{"i2", IssueRelationType::blockedBy}),
         R"({"relation":"blocked_by","targetIssueId":"i2"})"},
        {OrvaneCoding::encode(LinkRelationInput{"i2", IssueRelationType::withUnknown("parent_of")}),
         R"({"relation":"parent_of","targetIssueId":"i2"})"},
        {OrvaneCoding::encode(AddCommentInput{"hi", std::nullopt}), R"({"bodyMd":"hi"})"},
    };
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
    // Equality must tell a field set to null from one left alone; otherwise an edit that clears
    // the cycle would look like no edit.
    EXPECT_NE(clearCycle, UpdateIssueInput{});
}

TEST(ActivityRecords, EntryKeepsDefaultsAndRoundTrips) {
    // Four fields have the wrong type, yet the entry stays. The actor becomes absent, the type and
    // the summary become empty text, and the array given for metadata gives an empty object.
    const auto event = decode<ActivityEvent>(R"({"id":"a1","createdAt":"2025-03-01T00:00:00Z",)"
                                             R"("entityType":7,"summary":12,"actorId":12,"metadata":[1]})");
    EXPECT_FALSE(event.actorId);
    EXPECT_EQ(event.entityType, ActivityEntityType::withUnknown(QString()));
    EXPECT_EQ(event.summary, QString());
    EXPECT_TRUE(event.metadata.isEmpty());
    const QJsonObject object = encodedObject(event);
    // The fallback "x" tells the cases apart: a missing key or a non-text value would return "x",
    // so getting empty text proves that the key was written as a string.
    EXPECT_EQ(object.value("entityType").toString("x"), "");
    EXPECT_TRUE(object.value("metadata").isObject());
    EXPECT_EQ(decode<ActivityEvent>(OrvaneCoding::encode(event)), event);
    EXPECT_EQ(decode<ActivityEvent>(R"({"id":"a","createdAt":"2025-03-01T00:00:00Z","entityType":"robot"})")
                  .entityType,
              ActivityEntityType::withUnknown("robot"));

    // A page drops an entry without createdAt, but needs hasMore.
    const auto page = decode<ActivityPage>(
        R"({"activity":[{"id":"a"},{"id":"b","createdAt":"2025-03-01T00:00:00Z"}],"hasMore":true})");
    ASSERT_EQ(page.activity.size(), 1);
    EXPECT_EQ(page.activity.first().id, "b");
    EXPECT_THROW(decode<ActivityPage>(R"({"activity":[]})"), DecodingError);
    // The reverse case: with hasMore present, a missing activity list is simply empty.
    EXPECT_TRUE(decode<ActivityPage>(R"({"hasMore":false})").activity.isEmpty());
}

TEST(ActivityRecords, ChangeForField) {
    // Three results are told apart. For `title` just the new value is known, so the old one stays
    // unset. For `statusId` the entry is not an object, which gives a change with neither side
    // known. A field that is not listed gives no change at all.
    const auto event = decode<ActivityEvent>(
        R"({"id":"a","createdAt":"2025-03-01T00:00:00Z","metadata":{"changes":{"title":{"new":"B"},"statusId":"x"}}})");
    EXPECT_EQ(event.change("title"), (ActivityChange{std::nullopt, JSONValue("B")}));
    EXPECT_EQ(event.change("statusId"), ActivityChange{});
    EXPECT_FALSE(event.change("priority"));
    // An event without metadata is asked in the same way and reports no change.
    EXPECT_FALSE(decode<ActivityEvent>(R"({"id":"a","createdAt":"2025-03-01T00:00:00Z"})").change("title"));
}

TEST(AttachmentRecords, KindsSizesAndMetadata) {
    const QByteArray base = R"("id":"f1","issueId":"i1","title":"Spec","createdAt":"2025-03-01T00:00:00Z",)"
                            R"("updatedAt":"2025-03-01T00:00:00Z","url":"https://example.com/a")";
    // Inserts the comma between the base members and the extra ones, so callers pass bare members
    // without a leading comma.
    const auto attachment = [&](const QByteArray& extra) {
        return decode<IssueAttachment>("{" + base + "," + extra + "}");
    };
    // All three attachments carry the same URL, but just the link kind offers it. A file, or a
    // kind that is not known, gives none.
    EXPECT_EQ(attachment(R"("kind":"link")").linkURL(), QUrl("https://example.com/a"));
    EXPECT_FALSE(attachment(R"("kind":"file")").linkURL());
    EXPECT_FALSE(attachment(R"("kind":"folder")").linkURL());
    EXPECT_EQ(attachment(R"("kind":"folder")").kind, AttachmentKind::withUnknown("folder"));
    // The kind has no default. A text that is not known is kept, but a number is an error.
    EXPECT_THROW(attachment(R"("kind":1)"), DecodingError);
    // A size must be a whole number when given. Null counts as absent, whereas 2.5 fails the
    // attachment instead of being rounded.
    EXPECT_THROW(attachment(R"("kind":"file","byteSize":2.5)"), DecodingError);
    EXPECT_FALSE(attachment(R"("kind":"file","byteSize":null)").byteSize);
    // Metadata may be null but not an array. After null the field is absent and is not written
    // back.
    EXPECT_THROW(attachment(R"("kind":"file","metadata":[])"), DecodingError);
    const auto noMetadata = attachment(R"("kind":"file","metadata":null)");
    EXPECT_FALSE(encodedObject(noMetadata).contains("metadata"));

    const auto record =
        decode<RecordAttachment>(R"({"id":"r","title":"T","kind":"link","url":null,)"
                                 R"("createdAt":"2025-03-01T00:00:00Z","updatedAt":"2025-03-01T00:00:00Z"})");
    // Being of the link kind is not enough: with a null URL there is nothing to open, and the url
    // key is also missing from the encoded form.
    EXPECT_FALSE(record.linkURL());
    EXPECT_EQ(encodedObject(record).keys(), (QStringList{"createdAt", "id", "kind", "title", "updatedAt"}));
    EXPECT_EQ(decode<RecordAttachmentUpload>(R"({"id":"u","filename":"a","state":"failed","failure":"virus",)"
                                             R"("createdAt":"2025-03-01T00:00:00Z"})")
                  .state,
              UploadState::failed);
}

TEST(AttachmentRecords, TargetsAndTicketURLs) {
    // The identifier is escaped as a single path segment. The slash becomes %2F, and é becomes
    // %C3%A9, its two UTF-8 bytes. The unreserved characters in the next case pass through
    // unchanged.
    EXPECT_EQ(AttachmentTarget::issue("a b/é").path(), "/issues/a%20b%2F%C3%A9");
    EXPECT_EQ(AttachmentTarget::project("Az09-._~").path(), "/projects/Az09-._~");
    // The kind is part of equality and of the store key, so an issue and a project with the same
    // identifier are not confused.
    EXPECT_NE(AttachmentTarget::issue("x"), AttachmentTarget::project("x"));
    EXPECT_EQ(AttachmentTarget::initiative("x").storeKey(), "initiative:x");

    // The second check has a server address with a path of its own. The download path must be
    // appended to "/base", not replace it.
    const DownloadTicket ticket{"tok", QDateTime::currentDateTimeUtc()};
    EXPECT_EQ(ticket.url(ServerEnvironment::custom(QUrl("https://orvane.example"))).toString(),
              "https://orvane.example/api/attachment-downloads/tok");
    EXPECT_EQ(ticket.url(ServerEnvironment::custom(QUrl("https://orvane.example/base"))).toString(),
              "https://orvane.example/base/api/attachment-downloads/tok");
}

TEST(IssueDetailRecords, ListsAreLossyAndTheFlagIsLenient) {
    const QByteArray issue = "{" + issueCore + "}";
    const auto only = decode<IssueDetail>(R"({"issue":)" + issue + "}");
    // With nothing but the issue given, the lists checked here are empty and the flag is false.
    EXPECT_TRUE(only.comments.isEmpty() && only.relatedIssues.isEmpty() && !only.activityHasMore);
    const QJsonObject object = encodedObject(only);
    // Nine keys although one was received: the empty lists and the flag are written explicitly.
    EXPECT_EQ(object.size(), 9);
    EXPECT_EQ(decode<IssueDetail>(OrvaneCoding::encode(only)), only);

    // The %1 marks where the id goes and is filled in by plain text replacement.
    const QByteArray comment = R"({"id":"%1","issueId":"i1","bodyMd":"b","createdAt":"2025-03-01",)"
                               R"("updatedAt":"2025-03-01T00:00:00Z","archivedAt":null})";
    // A copy is needed because replace changes the array in place. The same holds for the
    // temporary copies made below, which keep the placeholder in the original.
    QByteArray broken = comment;
    broken.replace(R"("bodyMd":"b",)", "");
    // Comment c2 lacks its body and is dropped, while c1 and c3 keep their order. The text "yes"
    // is not a boolean and leaves the flag false. Relation r1 is kept with its unknown spelling
    // "Blocks", and r2 is dropped because its type is null.
    const auto detail = decode<IssueDetail>(
        R"({"issue":)" + issue + R"(,"comments":[)" + QByteArray(comment).replace("%1", "c1") + "," +
        broken.replace("%1", "c2") + "," + QByteArray(comment).replace("%1", "c3") +
        R"(],"activityHasMore":"yes","relations":[)"
        R"({"id":"r1","sourceIssueId":"i1","targetIssueId":"i2","relation":"Blocks","createdAt":"2025-03-01T00:00:00Z"},)"
        R"({"id":"r2","sourceIssueId":"i1","targetIssueId":"i2","relation":null,"createdAt":"2025-03-01T00:00:00Z"}]})");
    ASSERT_EQ(detail.comments.size(), 2);
    EXPECT_EQ(detail.comments[1].id, "c3");
    // A null archivedAt reads as absent and is left out on writing.
    EXPECT_FALSE(encodedObject(detail.comments[0]).contains("archivedAt"));
    EXPECT_FALSE(detail.activityHasMore);
    ASSERT_EQ(detail.relations.size(), 1);
    EXPECT_EQ(detail.relations[0].relation, IssueRelationType::withUnknown("Blocks"));

    // An object in place of the comment list, or a missing issue, fails the detail as a whole.
    EXPECT_THROW(decode<IssueDetail>(R"({"issue":)" + issue + R"(,"comments":{}})"), DecodingError);
    EXPECT_THROW(decode<IssueDetail>(R"({"comments":[]})"), DecodingError);
}

TEST(ResumeRecords, ContextsAndOpenEntities) {
    const QByteArray issue = "{" + issueCore + "}";
    // The members that both kinds of resume context need, without braces or a leading comma. The
    // suggested actions are left out on purpose, so that each case can supply them well formed,
    // spoiled or not at all.
    const QByteArray tail =
        R"("lastTouchedAt":"2025-03-01T00:00:00Z","staleForDays":3,"currentStateSummary":"s")";
    const auto context = decode<IssueResumeContext>(R"({"issue":)" + issue + "," + tail +
                                                    R"(,"relations":null,"suggestedNextActions":[]})");
    // One list was missing and the other null; both read as empty.
    EXPECT_TRUE(context.latestComments.isEmpty() && context.relations.isEmpty());
    EXPECT_EQ(decode<IssueResumeContext>(OrvaneCoding::encode(context)), context);
    // The suggested actions are strict: one number among them fails the context, and so does
    // leaving them out. An empty list is accepted.
    EXPECT_THROW(decode<IssueResumeContext>(R"({"issue":)" + issue + "," + tail +
                                            R"(,"suggestedNextActions":["a",1]})"),
                 DecodingError);
    EXPECT_THROW(decode<IssueResumeContext>(R"({"issue":)" + issue + "," + tail + "}"), DecodingError);

    // Wraps an entity in an otherwise valid context, so that a failure can be traced to the
    // entity.
    const auto generic = [&](const QByteArray& entity) {
        return decode<GenericResumeContext>(R"({"entity":)" + entity + "," + tail +
                                            R"(,"suggestedNextActions":["go"]})");
    };
    // An id of the wrong type and a missing id are reported alike, as a key that was not found.
    // The try block is used instead of EXPECT_THROW because the message and the kind are checked
    // as well.
    for (const QByteArray entity : {R"({"id":5})", R"({"name":"x"})"}) {
        try {
            generic(entity);
            ADD_FAILURE() << entity.constData();
        } catch (const DecodingError& error) {
            EXPECT_EQ(error.description(), "Resume entity has no id");
            EXPECT_EQ(error.kind(), DecodingError::Kind::keyNotFound);
        }
    }
    const auto decoded = generic(R"({"id":"p1","name":null,"updatedAt":"2025-03-01","health":"at_risk"})");
    EXPECT_FALSE(decoded.entity.name);
    // A bare day is not accepted as a point in time here, so the field is absent rather than set
    // to midnight.
    EXPECT_FALSE(decoded.entity.updatedAt);
    // Fields the entity does not know are collected in `extra`. The known name is not among them
    // although it was null, and on encoding `health` returns to its place beside the known fields.
    EXPECT_EQ(decoded.entity.extra.keys(), QList<QString>{"health"});
    EXPECT_EQ(encodedObject(decoded.entity).value("health").toString(), "at_risk");
    EXPECT_EQ(decode<GenericResumeContext>(OrvaneCoding::encode(decoded)), decoded);
}

TEST(SearchRecords, ResultsAndIdentity) {
    const auto page = decode<SearchResultsPage>(
        R"({"results":[{"entityType":"ticket","entityId":"t1","title":"T","subtitle":null,"updatedAt":"2025-03-01T00:00:00Z"},)"
        R"({"entityType":"issue","title":"no id","updatedAt":"2025-03-01T00:00:00Z"}],"hasMore":false})");
    ASSERT_EQ(page.results.size(), 1);
    // The identity joins type and entity id, so equal ids of different types stay apart. An
    // unfamiliar type such as "ticket" keeps its result; the second result has no entity id and is
    // dropped.
    EXPECT_EQ(page.results[0].id(), "ticket:t1");
    EXPECT_FALSE(encodedObject(page.results[0]).contains("subtitle"));
    EXPECT_TRUE(decode<SearchResultsPage>(R"({"results":null,"hasMore":true})").results.isEmpty());
    EXPECT_THROW(decode<SearchResultsPage>(R"({"results":[]})"), DecodingError);
}

TEST(ContentDisposition, FileNameGrammar) {
    // The extended `filename*` form wins over the plain one in either order. It is passed over
    // when it carries a language tag, and a bad escape such as %ZZ or a byte that is not valid
    // UTF-8 yields no name. Parameter names ignore case but values keep theirs, the later of two
    // plain names wins, and an empty value differs from no name at all.
    const QList<std::pair<std::optional<QString>, std::optional<QString>>> cases = {
        {R"(attachment; filename="report.pdf")", "report.pdf"},
        {"attachment; filename*=UTF-8''r%C3%A9sum%C3%A9.pdf", QString::fromUtf8("résumé.pdf")},
        {"attachment; filename=a.txt; filename*=UTF-8''b.txt", "b.txt"},
        {"attachment; filename*=UTF-8''b.txt; filename=a.txt", "b.txt"},
        {"attachment; filename*=UTF-8'en'b.txt; filename=a.txt", "a.txt"},
        {"attachment; filename*=UTF-8''%ZZ", std::nullopt},
        {"attachment; filename*=UTF-8''%FF", std::nullopt},
        {"attachment; FileName=Q3.PDF", "Q3.PDF"},
        {"inline", std::nullopt},
        {std::nullopt, std::nullopt},
        {R"(attachment; filename="x;y.txt")", "x"},
        {"attachment; filename=", ""},
        {"attachment;\tfilename=a.txt ; filename=b.txt", "b.txt"},
    };
    for (const auto& [header, expected] : cases)
        EXPECT_EQ(fileNameFromContentDisposition(header), expected)
            << header.value_or("<none>").toStdString();
}

TEST(ContentDisposition, SuggestedNamesAreMadeSafe) {
    // Just the part after the last slash or backslash is kept, which strips directories and drive
    // prefixes. If that leaves nothing, or a lone "." or "..", there is no name. A leading dot is
    // kept, so "../../.bashrc" gives ".bashrc". Control characters are removed rather than
    // replaced: the line feed and the 0x01 byte vanish from "ab.txt".
    const QList<std::pair<std::optional<QString>, std::optional<QString>>> cases = {
        {"report.pdf", "report.pdf"},
        {"../../.bashrc", ".bashrc"},
        {"..", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
        {"dir/", std::nullopt},
        {R"(C:\Windows\evil.exe)", "evil.exe"},
        {QString::fromUtf8("a\nb\x01.txt"), "ab.txt"},
        {QString::fromUtf8("résumé .pdf"), QString::fromUtf8("résumé .pdf")},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(safeFileName(name), expected) << name.value_or("<none>").toStdString();
}

} // namespace orvane::ORVANE_TEST_FILE
