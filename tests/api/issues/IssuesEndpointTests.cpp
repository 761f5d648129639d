/*
 * Drives the issue, record attachment and search calls of one client against a local scripted HTTP
 * server, checking what goes out on the wire and what comes back as a value or an error. A test
 * queues an answer, awaits the call, then reads the recorded request; the answer has to be queued
 * first because the call is awaited to its end. Table-driven tests keep the decoded checks in a
 * lambda per row and the request checks in one shared loop. Server and client live in the fixture,
 * so each test starts with its own pair.
 */
#include "api/core/OrvaneClient.h"

#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

#include <functional>
#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;
using test::ScriptedResponse;
using test::TestHttpServer;

namespace {

// Answers with the same fixed token without suspending, so no test depends on a sign-in or refresh
// step.
class StaticTokens : public TokenProvider {
public:
    QCoro::Task<std::optional<QString>> accessToken() override { co_return QStringLiteral("tok"); }
};

// These bodies are spliced as raw text into envelopes such as {"issue":...}, so each one has to
// stay a complete JSON object.
const QByteArray issueJson =
    R"({"id":"i1","workspaceId":"w1","teamId":"t1","number":1,"identifier":"O-1",)"
    R"("title":"T","statusId":"s1","createdAt":"2025-03-01T00:00:00Z","updatedAt":"2025-03-01T00:00:00Z"})";
const QByteArray commentJson = R"({"id":"c1","issueId":"i1","bodyMd":"b","createdAt":"2025-03-01T00:00:00Z",)"
                               R"("updatedAt":"2025-03-01T00:00:00Z"})";
const QByteArray relationJson = R"({"id":"r1","sourceIssueId":"i1","targetIssueId":"i2","relation":"blocks",)"
                                R"("createdAt":"2025-03-01T00:00:00Z"})";
const QByteArray attachmentJson = R"({"id":"f1","issueId":"i1","title":"Spec","kind":"file",)"
                                  R"("createdAt":"2025-03-01T00:00:00Z","updatedAt":"2025-03-01T00:00:00Z"})";
// Unlike attachmentJson this has no issueId, because the owner of a record attachment can also be
// a project or an initiative.
const QByteArray recordAttachmentJson =
    R"({"id":"f1","title":"Spec","kind":"file",)"
    R"("createdAt":"2025-03-01T00:00:00Z","updatedAt":"2025-03-01T00:00:00Z"})";
const QByteArray uploadJson = R"({"id":"u1","issueId":"i1","filename":"a.txt","state":"processing",)"
                              R"("createdAt":"2025-03-01T00:00:00Z"})";
const QByteArray ticketJson = R"({"token":"tk","expiresAt":"2025-03-01T00:00:00Z"})";
// Also answers the fetchFollowState row, which asks for memo/m1. That works because the row checks
// only the request, not the subject in the answer.
const QByteArray followJson =
    R"({"subjectType":"crm_activity","subjectId":"a 1","following":true,"responsible":false})";
// Built from issueJson, so it must stay below it: globals in one source file are initialized from
// top to bottom.
const QByteArray resumeJson = R"({"issue":)" + issueJson +
                              R"(,"lastTouchedAt":"2025-03-01T00:00:00Z","staleForDays":2,)"
                              R"("currentStateSummary":"s","suggestedNextActions":["a"]})";

// Parsed from upper case with braces, while keyText is the form expected in the Idempotency-Key
// header: lower case and without braces.
const QUuid key = QUuid::fromString(QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}"));
const QByteArray keyText = "6f9619ff-8b86-d011-b42d-00c04fc964ff";

// GoogleTest builds a new fixture object for each test, so recorded requests and queued answers
// don't carry over from one test to the next.
class IssuesEndpointTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The base URL comes from the running server, which as a member is already constructed
        // when SetUp runs.
        client = OrvaneClient::create(ServerEnvironment::custom(server.baseUrl()),
                                      ClientInfo{ClientInfo::Platform::macos, "1.0.0", "1", "Linux; Test"},
                                      std::make_shared<StaticTokens>());
        // An empty sink drops the request log entries, so they don't mix with the test output.
        client->setLogSink([](const RequestLogEntry&) {});
    }

    // These accessors narrow the one client to a single interface, so a test compiles only against
    // the calls that interface declares.
    IssuesAPI& issues() { return *client; }
    RecordAttachmentsAPI& records() { return *client; }
    SearchAPI& searchAPI() { return *client; }

    // Declared before client, so it is destroyed after it: the fixture's hold on the client is
    // released while the server still exists.
    TestHttpServer server;
    std::shared_ptr<OrvaneClient> client;
};

// One row of the request table. The call lambda makes the request and checks the decoded result;
// the other fields describe the answer to serve and the request expected for it.
struct CallCase {
    const char* name;
    std::function<void(IssuesAPI&)> call;
    QByteArray answer;
    QByteArray method;
    // Path and query in their percent-encoded form, so the comparison also covers escaping and the
    // order of query items.
    QByteArray target;
    std::optional<QByteArray> body; // none: no body at all
    // Rows that leave this out expect a request without the header; in this table only createIssue
    // sets it.
    std::optional<QByteArray> idempotencyKey = std::nullopt;
};

} // namespace

TEST_F(IssuesEndpointTest, EachCallSendsItsRequestAndUnwrapsItsAnswer) {
    // The milliseconds must survive (.125Z) and the colons become %3A. The id is empty on purpose:
    // the query still has to carry "beforeId=" with nothing after it.
    HistoryCursor cursor{QDateTime::fromString("2025-03-01T09:30:00.125Z", Qt::ISODateWithMs), ""};
    UpdateIssueInput unassign;
    // A null patch differs from an untouched field. The body must be {"assigneeId":null}, with no
    // other member of the input in it.
    unassign.assigneeId = Patch<QString>::null();
    // Ids are escaped as one path segment: "a/b c" becomes a%2Fb%20c, so its slash can't add a
    // segment, while the unreserved characters in "Az09-._~" pass unchanged.
    const QList<CallCase> cases = {
        {"listIssues",
         [](IssuesAPI& c) {
             IssueListQuery query;
             query.limit = 10;
             const auto rows = await(c.listIssues(query));
             // The answer holds two rows, but {"id":"broken"} lacks the other members and is
             // dropped instead of failing the list. ASSERT leaves only this lambda, which is
             // enough to protect rows[0]; the request checks in the loop still run.
             ASSERT_EQ(rows.size(), 1);
             EXPECT_EQ(rows[0].issue.id, "i1");
         },
         R"({"issues":[)" + issueJson + R"(,{"id":"broken"}]})", "GET", "/api/issues?limit=10", std::nullopt},
        {"fetchIssue", [](IssuesAPI& c) { EXPECT_EQ(await(c.fetchIssue("a/b c")).issue.id, "i1"); },
         R"({"issue":)" + issueJson + "}", "GET", "/api/issues/a%2Fb%20c", std::nullopt},
        {"listIssueActivity without cursor",
         [](IssuesAPI& c) { EXPECT_TRUE(await(c.listIssueActivity("i1", std::nullopt, 25)).hasMore); },
         R"({"hasMore":true})", "GET", "/api/issues/i1/activity?limit=25", std::nullopt},
        {"listIssueActivity with cursor",
         [cursor](IssuesAPI& c) { await(c.listIssueActivity("i1", cursor, 25)); }, R"({"hasMore":false})",
         "GET", "/api/issues/i1/activity?limit=25&beforeCreatedAt=2025-03-01T09%3A30%3A00.125Z&beforeId=",
         std::nullopt},
        {"createIssue",
         [](IssuesAPI& c) { EXPECT_EQ(await(c.createIssue(CreateIssueInput{.title = "T"}, key)).id, "i1"); },
         R"({"issue":)" + issueJson + "}", "POST", "/api/issues", R"({"title":"T"})", keyText},
        {"updateIssue", [unassign](IssuesAPI& c) { await(c.updateIssue("Az09-._~", unassign)); },
         R"({"issue":)" + issueJson + "}", "PATCH", "/api/issues/Az09-._~", R"({"assigneeId":null})"},
        {"addComment",
         [](IssuesAPI& c) {
             EXPECT_EQ(await(c.addComment("i1", {"hi", "c0"})).id, "c1");
         },
         R"({"comment":)" + commentJson + "}", "POST", "/api/issues/i1/comments",
         R"({"bodyMd":"hi","parentCommentId":"c0"})"},
        {"editComment",
         [](IssuesAPI& c) { await(c.editComment("i1", "c 1", EditCommentInput::archived(true))); },
         R"({"comment":)" + commentJson + "}", "PATCH", "/api/issues/i1/comments/c%201",
         R"({"archived":true})"},
        {"linkRelation",
         [](IssuesAPI& c) {
             // The input names the target first, yet the expected body starts with "relation".
             // Bodies are compared byte for byte, so member order counts.
             EXPECT_EQ(await(c.linkRelation("i1", {"i2", IssueRelationType::blocks})).relation,
                       IssueRelationType::blocks);
         },
         R"({"relation":)" + relationJson + "}", "POST", "/api/issues/i1/relations",
         R"({"relation":"blocks","targetIssueId":"i2"})"},
        {"removeRelation", [](IssuesAPI& c) { EXPECT_EQ(await(c.removeRelation("i1", "r1")).id, "r1"); },
         R"({"relation":)" + relationJson + "}", "DELETE", "/api/issues/i1/relations/r1", "{}"},
        {"addAttachmentLink",
         [](IssuesAPI& c) {
             await(c.addAttachmentLink("i1", {"Doc", "https://x/y"}));
         },
         R"({"attachment":)" + attachmentJson + "}", "POST", "/api/issues/i1/attachments",
         R"({"title":"Doc","url":"https://x/y"})"},
        {"removeAttachment",
         [](IssuesAPI& c) { EXPECT_EQ(await(c.removeAttachment("i1", "f1")).issueId, "i1"); },
         R"({"attachment":)" + attachmentJson + "}", "DELETE", "/api/issues/i1/attachments/f1", "{}"},
        {"createDownloadTicket",
         [](IssuesAPI& c) { EXPECT_EQ(await(c.createDownloadTicket("i1", "f1")).token, "tk"); }, ticketJson,
         "POST", "/api/issues/i1/attachments/f1/download-ticket", "{}"},
        {"fetchIssueResume", [](IssuesAPI& c) { EXPECT_EQ(await(c.fetchIssueResume("i1")).staleForDays, 2); },
         resumeJson, "GET", "/api/resume/issue/i1", std::nullopt},
        {"setFollowing",
         [](IssuesAPI& c) {
             // The subject type goes into the path as its wire text crm_activity, and the space in
             // the id becomes %20.
             EXPECT_TRUE(await(c.setFollowing(NotificationSubjectType::crmActivity, "a 1", true)).following);
         },
         followJson, "PUT", "/api/follows/crm_activity/a%201", R"({"following":true})"},
        {"fetchFollowState with a kept unknown subject",
         [](IssuesAPI& c) { await(c.fetchFollowState(NotificationSubjectType::withUnknown("memo"), "m1")); },
         followJson, "GET", "/api/follows/memo/m1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the requests of earlier rows, so the count below covers this call alone.
        server.clear();
        server.enqueue(ScriptedResponse::json(200, c.answer));
        c.call(*client);
        // A call must send exactly one request. ASSERT ends the test here, as lastRequest would
        // have nothing to return if none was sent.
        ASSERT_EQ(server.requests().size(), 1);
        const auto& request = server.lastRequest();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.target, c.target);
        // No body and an empty object are different expectations: the GET rows send nothing, while
        // the DELETE rows and the download ticket send "{}" with a JSON content type.
        if (c.body) {
            EXPECT_EQ(request.body, *c.body);
            EXPECT_EQ(request.header("Content-Type"), "application/json");
        } else {
            EXPECT_TRUE(request.body.isEmpty());
        }
        EXPECT_EQ(request.header("Idempotency-Key"), c.idempotencyKey);
    }
}

// The same answer "{}" has two meanings: a call that returns one record fails as a decoding error,
// while a list call treats its missing member as an empty list.
TEST_F(IssuesEndpointTest, SingleRecordEnvelopeWithoutItsMemberFails) {
    server.enqueue(ScriptedResponse::json(200, "{}"));
    const auto error = awaitError<APIError>(issues().updateIssue("i1", UpdateIssueInput{}));
    EXPECT_EQ(error.kind(), APIError::Kind::decoding);
    server.enqueue(ScriptedResponse::json(200, "{}"));
    EXPECT_TRUE(await(issues().listIssues(IssueListQuery{})).isEmpty());
}

// The size limit is inclusive and checked before any traffic: maxAttachmentBytes passes, one byte
// more fails. Both upload calls have to keep it.
TEST_F(IssuesEndpointTest, UploadRefusesMoreThanTheLimitBeforeSending) {
    using Upload = std::function<QCoro::Task<void>(QByteArray)>;
    auto self = client;
    // The lambdas are coroutines that reach self through their closure, so the closure must
    // outlive the task. Keeping them in this list until the loop ends ensures that.
    const QList<std::pair<const char*, Upload>> uploads = {
        {"issue",
         [self](QByteArray data) -> QCoro::Task<void> {
             // The cast picks the interface to test, since self is the whole client. The data
             // arrives by value and can be moved on into the call.
             co_await static_cast<IssuesAPI&>(*self).uploadAttachment("i1", std::move(data), "a.txt", key);
         }},
        {"record",
         [self](QByteArray data) -> QCoro::Task<void> {
             co_await static_cast<RecordAttachmentsAPI&>(*self).uploadRecordAttachment(
                 AttachmentTarget::initiative("i/2"), std::move(data), "a.txt", key);
         }},
    };
    for (const auto& [name, upload] : uploads) {
        SCOPED_TRACE(name);
        server.clear();
        // No answer is queued for this call. The client produces the error itself, in the shape of
        // a 413 server failure, so callers can handle it like a refusal by the server.
        const auto error =
            awaitError<APIError>(upload(QByteArray(OrvaneClient::maxAttachmentBytes + 1, 'x')));
        // Guards the dereferences below, as an error of another kind carries no server failure.
        ASSERT_TRUE(error.serverFailure());
        EXPECT_EQ(error.serverFailure()->status, 413);
        EXPECT_EQ(error.serverFailure()->code, APIErrorCode::attachmentTooLarge);
        EXPECT_EQ(error.message(), "Attachments can be up to 4 MB.");
        // Shows that the refusal came before sending and not from a server reply.
        EXPECT_TRUE(server.requests().isEmpty());

        // Queued only now because the refused call takes no answer.
        server.enqueue(ScriptedResponse::json(201, R"({"upload":)" + uploadJson + "}"));
        await(upload(QByteArray(OrvaneClient::maxAttachmentBytes, 'x')));
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.lastRequest().body.size(), OrvaneClient::maxAttachmentBytes);
    }
    // The last request comes from the record row, so this checks its path: the id "i/2" stays one
    // segment as i%2F2.
    EXPECT_EQ(server.lastRequest().path(), "/api/initiatives/i%2F2/attachments/uploads");
}

// Covers how an upload answer becomes an outcome, and how the file name, key and bytes travel
// outside a JSON body.
TEST_F(IssuesEndpointTest, UploadSendsNameKeyAndBytesAndPicksTheOutcome) {
    const QByteArray both = R"({"attachment":)" + attachmentJson + R"(,"upload":)" + uploadJson + "}";
    struct Case {
        int status;
        QByteArray body;
        std::optional<bool> processing; // none: fails
    };
    // With both records present the status decides: 202 gives processing, 201 gives the finished
    // attachment. With only one present, that one decides whatever the status, so 202 with just an
    // attachment is not processing. A null attachment counts as absent, and an answer with neither
    // record fails.
    const QList<Case> cases = {
        {202, both, true},
        {201, both, false},
        {202, R"({"attachment":)" + attachmentJson + "}", false},
        {200, R"({"upload":)" + uploadJson + "}", true},
        {200, R"({"attachment":null,"upload":)" + uploadJson + "}", true},
        {201, "{}", std::nullopt},
    };
    for (const auto& c : cases) {
        // Statuses repeat in the table, so the body is traced as well to tell the rows apart.
        SCOPED_TRACE(c.status);
        SCOPED_TRACE(c.body.constData());
        server.enqueue(ScriptedResponse::json(c.status, c.body));
        // Mixes a slash, a space, quotes and a non-ASCII letter. The header must carry plain
        // ASCII, so ï is sent as its UTF-8 bytes %C3%AF.
        const QString name = QString::fromUtf8("my plan/fïnal \"v2\".pdf");
        if (!c.processing) {
            const auto error = awaitError<APIError>(issues().uploadAttachment("i1", "data", name, key));
            EXPECT_EQ(error.kind(), APIError::Kind::decoding);
            EXPECT_EQ(error.decodingPath(), "attachment");
            // The text names the status received, here the 201 of the last row.
            EXPECT_EQ(error.decodingDescription(), "Upload answered 201 without an attachment or upload");
            continue;
        }
        const UploadOutcome outcome = await(issues().uploadAttachment("i1", "data", name, key));
        EXPECT_EQ(outcome.isProcessing(), *c.processing);
        const auto& request = server.lastRequest();
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path(), "/api/issues/i1/attachments/uploads");
        // The file is the whole body, sent raw and not as a form or JSON, which is why the name
        // needs a header of its own.
        EXPECT_EQ(request.body, "data");
        EXPECT_EQ(request.header("Content-Type"), "application/octet-stream");
        EXPECT_EQ(request.header("X-Orvane-Filename"), "my%20plan%2Ff%C3%AFnal%20%22v2%22.pdf");
        EXPECT_EQ(request.header("Idempotency-Key"), keyText);
    }

    // Record uploads follow the same rule with their own records.
    server.enqueue(ScriptedResponse::json(202, R"({"attachment":)" + recordAttachmentJson + R"(,"upload":)" +
                                                   uploadJson + "}"));
    // Status 202 with both records has to choose the upload here too, even though this attachment
    // has no issueId.
    EXPECT_TRUE(await(records().uploadRecordAttachment(AttachmentTarget::project("p"), "d", "a", key))
                    .isProcessing());
}

// Checks that the bytes, the suggested file name and the content type reach the caller, with the
// name cut down to its last path segment.
TEST_F(IssuesEndpointTest, DownloadReturnsBytesSafeNameAndType) {
    struct Case {
        std::optional<QByteArray> disposition;
        std::optional<QString> filename;
    };
    // An encoded name is decoded before it is split: "..%2F..%2F.ssh%2Fauthorized_keys" becomes a
    // path, of which authorized_keys remains. Splitting first would find no slash. A bare ".."
    // leaves no usable name, so the result is none, as it is without the header.
    const QList<Case> cases = {
        {"attachment; filename*=UTF-8''r%C3%A9sum%C3%A9.pdf", QString::fromUtf8("résumé.pdf")},
        {R"(attachment; filename="../../etc/passwd")", "passwd"},
        {"attachment; filename*=UTF-8''..%2F..%2F.ssh%2Fauthorized_keys", "authorized_keys"},
        {"attachment; filename=..", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // The temporary lives until the end of this statement, which is long enough because
        // SCOPED_TRACE copies the text.
        SCOPED_TRACE(c.disposition.value_or("<none>").constData());
        ScriptedResponse response;
        response.body = "PDF";
        response.headers = {{"Content-Type", "application/pdf; charset=binary"}};
        // The header name is sent in lower case, so finding it must not depend on its spelling.
        // Without a value the header is left out, not sent empty.
        if (c.disposition)
            response.headers.append({"content-disposition", *c.disposition});
        server.enqueue(response);
        const AttachmentContent content = await(issues().downloadAttachment("i1", "f 1"));
        EXPECT_EQ(content.data, "PDF");
        EXPECT_EQ(content.filename, c.filename);
        // The type is passed on with its parameters, not reduced to application/pdf.
        EXPECT_EQ(content.contentType, "application/pdf; charset=binary");
        EXPECT_EQ(server.lastRequest().target, "/api/issues/i1/attachments/f%201/content");
    }
    // Sent without headers, so the content type has to be none and not a default.
    server.enqueue(ScriptedResponse{200, {}, "x"});
    EXPECT_FALSE(
        await(records().downloadRecordAttachment(AttachmentTarget::project("p 1"), "f1")).contentType);
    EXPECT_EQ(server.lastRequest().target, "/api/projects/p%201/attachments/f1/content");
}

// The limit applies to downloads as well and is inclusive. It must hold both when the server
// announces the length and when it doesn't.
TEST_F(IssuesEndpointTest, DownloadOverTheLimitFailsAndIsCutOff) {
    ScriptedResponse exact;
    exact.body = QByteArray(OrvaneClient::maxAttachmentBytes, 'x');
    server.enqueue(exact);
    EXPECT_EQ(await(issues().downloadAttachment("i1", "f1")).data.size(), OrvaneClient::maxAttachmentBytes);

    // Announced too large: refused on its Content-Length.
    ScriptedResponse large;
    large.body = QByteArray(OrvaneClient::maxAttachmentBytes + 1, 'x');
    server.enqueue(large);
    auto error = awaitError<APIError>(issues().downloadAttachment("i1", "f1"));
    // A reply that is too large counts as a transport error, unlike a refused upload, which
    // appears as a server failure.
    EXPECT_EQ(error.kind(), APIError::Kind::transport);
    EXPECT_EQ(error.urlError()->code, URLError::dataLengthExceedsMaximum);

    // No length announced: the reply is aborted once the bytes pass the limit.
    ScriptedResponse unannounced;
    // Raw bytes with no Content-Length, where closing the connection marks the end. Twice the
    // limit is sent, so the count passes it well before the reply is complete.
    unannounced.raw = QByteArray("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n") +
                      QByteArray(OrvaneClient::maxAttachmentBytes * 2, 'x');
    server.enqueue(unannounced);
    // Goes through the record call, so the limit is checked on both download paths.
    error = awaitError<APIError>(records().downloadRecordAttachment(AttachmentTarget::issue("i1"), "f1"));
    EXPECT_EQ(error.urlError()->code, URLError::dataLengthExceedsMaximum);
}

// The target chooses the path prefix: project gives /api/projects, initiative gives
// /api/initiatives and issue gives /api/issues, each followed by the escaped id.
TEST_F(IssuesEndpointTest, RecordAttachmentCallsUseTheTargetPath) {
    struct Case {
        const char* name;
        std::function<void(RecordAttachmentsAPI&)> call;
        QByteArray answer;
        QByteArray method;
        QByteArray target;
    };
    const QList<Case> cases = {
        {"list",
         [](RecordAttachmentsAPI& c) {
             // The second entry has only an id and is skipped, so one of the two remains.
             EXPECT_EQ(await(c.listRecordAttachments(AttachmentTarget::project("p 1"))).size(), 1);
         },
         R"({"attachments":[)" + recordAttachmentJson + R"(,{"id":"bad"}]})", "GET",
         "/api/projects/p%201/attachments"},
        {"add link",
         [](RecordAttachmentsAPI& c) {
             await(c.addRecordAttachmentLink(AttachmentTarget::initiative("n"), {"a", "b"}));
         },
         R"({"attachment":)" + recordAttachmentJson + "}", "POST", "/api/initiatives/n/attachments"},
        {"remove",
         [](RecordAttachmentsAPI& c) {
             // An issue target leads to the same path that removeAttachment uses.
             await(c.removeRecordAttachment(AttachmentTarget::issue("i1"), "f1"));
         },
         R"({"attachment":)" + recordAttachmentJson + "}", "DELETE", "/api/issues/i1/attachments/f1"},
        {"ticket",
         [](RecordAttachmentsAPI& c) {
             await(c.createRecordDownloadTicket(AttachmentTarget::project("p"), "f1"));
         },
         ticketJson, "POST", "/api/projects/p/attachments/f1/download-ticket"},
    };
    // Requests pile up across rows because nothing clears them, so the checks look only at the
    // last one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.enqueue(ScriptedResponse::json(200, c.answer));
        c.call(*client);
        EXPECT_EQ(server.lastRequest().method, c.method);
        EXPECT_EQ(server.lastRequest().target, c.target);
        EXPECT_FALSE(server.lastRequest().hasHeader("Idempotency-Key"));
    }
}

// Query items appear in a fixed order, q, types, teamKey, limit, offset, and the first three only
// when they hold something.
TEST_F(IssuesEndpointTest, SearchSendsOnlyPresentItemsThenThePage) {
    struct Case {
        QString q;
        QList<SearchEntityType> types;
        std::optional<QString> teamKey;
        OffsetPage page;
        QByteArray query;
    };
    // The second row has an empty text, no types and an empty team key, so only
    // "limit=50&offset=100" remains: empty counts as absent. Types are joined by a comma, sent as
    // %2C. The plus in "a+b" becomes %2B, since a bare plus in a query is often read as a space.
    const QList<Case> cases = {
        {"red door",
         {SearchEntityType::issue, SearchEntityType::note},
         std::nullopt,
         {20, 0},
         "q=red%20door&types=issue%2Cnote&limit=20&offset=0"},
        {"", {}, "", {50, 100}, "limit=50&offset=100"},
        {"a+b",
         {SearchEntityType::withUnknown("memo")},
         "ENG",
         {10, 0},
         "q=a%2Bb&types=memo&teamKey=ENG&limit=10&offset=0"},
    };
    for (const auto& c : cases) {
        server.enqueue(ScriptedResponse::json(200, R"({"results":[],"hasMore":true})"));
        EXPECT_TRUE(await(searchAPI().search(c.q, c.types, c.teamKey, c.page)).hasMore);
        EXPECT_EQ(server.lastRequest().path(), "/api/search");
        EXPECT_EQ(server.lastRequest().query(), c.query);
    }
    // Here hasMore is missing. It has no default for a search, so the answer fails to decode even
    // though the results are there.
    server.enqueue(ScriptedResponse::json(200, R"({"results":[]})"));
    EXPECT_EQ(awaitError<APIError>(searchAPI().search("x", {}, std::nullopt, OffsetPage{})).kind(),
              APIError::Kind::decoding);
}

} // namespace orvane::ORVANE_TEST_FILE
