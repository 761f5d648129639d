/*
 * Runs PageWalker::collectIssues against a local scripted HTTP server and checks both the issues
 * it gathers and the requests it sends. The fixture ties a server to a client; a test queues its
 * pages, awaits the walk to its end and then reads the recorded requests by index. Responses have
 * to be queued or a handler set before the walk starts. Rows in a page carry falling update times,
 * because the walk asks for the next page by the last row's time and id.
 */
#include "kit/workspace/PageWalker.h"

#include "api/core/OrvaneClient.h"

#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <QUrlQuery>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;
using test::ScriptedResponse;
using test::TestHttpServer;

namespace {

class StaticTokens : public TokenProvider {
public:
    QCoro::Task<std::optional<QString>> accessToken() override { co_return QStringLiteral("tok"); }
};

// Rows differ only by id and update time; the other fields are fixed. Both values go into a single
// arg call, which replaces its markers in one pass, so a percent sign in an id can't disturb the
// time. Ids are not escaped and must hold no quotes or backslashes.
QByteArray issueJson(const QString& id, const QDateTime& updatedAt) {
    return QStringLiteral(R"({"id":"%1","workspaceId":"w1","teamId":"t1","number":1,"identifier":"O-1",)"
                          R"("title":"T","statusId":"s1","createdAt":"2026-03-01T00:00:00Z",)"
                          R"("updatedAt":"%2"})")
        .arg(id, updatedAt.toString(Qt::ISODate))
        .toUtf8();
}

// A page of issues updated a second apart, newest first.
ScriptedResponse page(const QStringList& ids) {
    // Row i is i seconds older than this, so the third row carries 10:58:58, the time the cursor
    // test looks for. Each page starts again from the same time.
    const QDateTime newest = QDateTime::fromString("2026-03-01T10:59:00Z", Qt::ISODate);
    QByteArrayList rows;
    for (int i = 0; i < ids.size(); ++i)
        rows.append(issueJson(ids[i], newest.addSecs(-i)));
    return ScriptedResponse::json(200, R"({"issues":[)" + rows.join(',') + "]}");
}

QStringList numbered(const QString& prefix, int count) {
    QStringList ids;
    for (int i = 0; i < count; ++i)
        ids.append(prefix + QString::number(i));
    return ids;
}

QStringList idsOf(const QList<IssueListItem>& items) {
    QStringList ids;
    for (const auto& item : items)
        ids.append(item.issue.id);
    return ids;
}

class PageWalkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        client = OrvaneClient::create(ServerEnvironment::custom(server.baseUrl()),
                                      ClientInfo{ClientInfo::Platform::macos, "1.0.0", "1", "Linux; Test"},
                                      std::make_shared<StaticTokens>());
        client->setLogSink([](const RequestLogEntry&) {});
    }

    // Waits for the walk to finish and returns its issues. Walks that are meant to fail call
    // collectIssues themselves and go through awaitError.
    QList<IssueListItem> walk(IssueListQuery query, qint64 pageSize, qint64 pageLimit) {
        return await(PageWalker::collectIssues(client, std::move(query), pageSize, pageLimit));
    }

    // Requests count from 0 in the order they were recorded, and the index must be one that
    // exists.
    QUrlQuery queryOf(int request) const { return QUrlQuery(server.requests().at(request).query()); }

    // Declared before the client so that it is destroyed after it, as members go in reverse order.
    TestHttpServer server;
    std::shared_ptr<OrvaneClient> client;
};

} // namespace

TEST_F(PageWalkerTest, StopsAtAShortPageOrTheLimit) {
    struct Case {
        const char* name;
        QList<int> pageSizes;
        qint64 pageSize;
        qint64 pageLimit;
        int requests;
        int issues;
    };
    // Three rows of a possible 5 end the walk after one request. A full page can't show whether
    // more follow, so 5 of 5 leads to a second request, which brings 0. With a limit of 2 the page
    // of 50 is not asked for, which leaves 200 issues.
    const QList<Case> cases{
        {"no pages", {}, 100, 0, 0, 0},
        {"negative limit", {}, 100, -1, 0, 0},
        {"short first page", {3}, 5, 4, 1, 3},
        {"full page then empty", {5, 0}, 5, 4, 2, 5},
        {"limit reached", {100, 100, 50}, 100, 2, 2, 200},
    };
    for (const Case& c : cases) {
        // One server serves all cases, and requests left from the case before would add to this
        // one's count.
        server.clear();
        // The prefix keeps ids apart between pages, p0-0 and p1-0; a repeated id would be dropped
        // from the result and lower the count.
        for (int p = 0; p < c.pageSizes.size(); ++p)
            server.enqueue(page(numbered(QStringLiteral("p%1-").arg(p), c.pageSizes[p])));
        const auto result = walk(IssueListQuery{}, c.pageSize, c.pageLimit);
        EXPECT_EQ(server.requests().size(), c.requests) << c.name;
        EXPECT_EQ(result.size(), c.issues) << c.name;
        // Drain pages a case did not ask for, so the next case starts with an empty queue.
        for (int i = c.requests; i < c.pageSizes.size(); ++i)
            await(static_cast<IssuesAPI&>(*client).listIssues(IssueListQuery{}));
    }
}

TEST_F(PageWalkerTest, FollowsTheCursorAndKeepsFiltersButNotTheOffset) {
    server.enqueue(page({"a", "b", "c"}));
    server.enqueue(page({"d"}));
    IssueListQuery query;
    query.teamKey = "ENG";
    query.q = "login";
    // Offset, limit and cursor are the walk's to set: the limit of 7 gives way to the page size of
    // 3, and neither the offset nor the caller's cursor is sent.
    query.offset = 40;
    query.limit = 7;
    query.before =
        IssueListQuery::KeysetCursor{QDateTime::fromString("2020-01-01T00:00:00Z", Qt::ISODate), "x"};
    walk(query, 3, 2);

    ASSERT_EQ(server.requests().size(), 2);
    const QUrlQuery first = queryOf(0);
    EXPECT_EQ(first.queryItemValue("limit"), "3");
    EXPECT_EQ(first.queryItemValue("teamKey"), "ENG");
    EXPECT_EQ(first.queryItemValue("q"), "login");
    EXPECT_FALSE(first.hasQueryItem("offset"));
    EXPECT_FALSE(first.hasQueryItem("beforeId"));

    const QUrlQuery second = queryOf(1);
    EXPECT_EQ(second.queryItemValue("beforeId"), "c");
    // Row c is the third, two seconds before 10:59:00. The value is decoded because the colons may
    // be escaped in the query.
    EXPECT_TRUE(
        second.queryItemValue("beforeUpdatedAt", QUrl::FullyDecoded).startsWith("2026-03-01T10:58:58"));
    EXPECT_EQ(second.queryItemValue("teamKey"), "ENG");
    EXPECT_FALSE(second.hasQueryItem("offset"));
}

TEST_F(PageWalkerTest, DuplicatesStayAtTheirFirstPlace) {
    // The rows received, not the new issues, decide whether a page is full. The second page adds
    // only c and d but still has 3 rows, so the third page is asked for.
    server.enqueue(page({"a", "b", "a"}));
    server.enqueue(page({"b", "c", "d"}));
    server.enqueue(page({"e"}));
    EXPECT_EQ(idsOf(walk(IssueListQuery{}, 3, 5)), (QStringList{"a", "b", "c", "d", "e"}));
    // The cursor is the page's last row even when that row was a duplicate.
    EXPECT_EQ(queryOf(1).queryItemValue("beforeId"), "a");
}

TEST_F(PageWalkerTest, AFailureOrCancellationEndsTheWalkWithoutIssues) {
    server.enqueue(page({"a", "b"}));
    server.enqueue(ScriptedResponse::json(500, R"({"error":{"message":"boom"}})"));
    // The two issues of the first page are not handed back once the second fails. Two requests
    // under a limit of 3 also show that the walk neither retries the 500 nor moves on.
    const auto error = awaitError<APIError>(PageWalker::collectIssues(client, IssueListQuery{}, 2, 3));
    EXPECT_EQ(error.status(), 500);
    EXPECT_EQ(server.requests().size(), 2);

    server.clear();
    CancellationSource source;
    source.cancel();
    const auto cancelled =
        awaitError<APIError>(PageWalker::collectIssues(client, IssueListQuery{}, 2, 3, source.token()));
    EXPECT_TRUE(cancelled.isCancelled());
    EXPECT_TRUE(server.requests().isEmpty());

    // Cancelled while the first page is on its way: the walk asks for nothing more.
    CancellationSource midway;
    // The page sent back is full, 2 rows of 2, so by its size the walk would go on. Only the
    // cancellation made inside the handler keeps it at one request.
    server.setHandler([&](const test::RecordedRequest&) {
        midway.cancel();
        return page({"a", "b"});
    });
    const auto stopped =
        awaitError<APIError>(PageWalker::collectIssues(client, IssueListQuery{}, 2, 3, midway.token()));
    EXPECT_TRUE(stopped.isCancelled());
    EXPECT_EQ(server.requests().size(), 1);
}

} // namespace orvane::ORVANE_TEST_FILE
