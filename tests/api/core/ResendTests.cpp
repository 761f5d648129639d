// When the network stack may send a request again by itself: a connection that closes before the
// answer begins is sent again on a fresh one only where nothing of it left, or where the service
// may act on it twice to the same effect.
#include "api/core/OrvaneClient.h"

#include "tests/api/account/ClientFixture.h"
#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/UndeclaredWrites.h"

#include <gtest/gtest.h>
#include <QTest>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;
using test::RecordedRequest;
using test::ScriptedResponse;
using test::TestHttpServer;

namespace {

std::shared_ptr<OrvaneClient> makeClient(const TestHttpServer& server) {
    return OrvaneClient::create(ServerEnvironment::custom(server.baseUrl()),
                                ClientInfo{ClientInfo::Platform::macos, "1.4.0", "57", "Linux; Test"},
                                std::make_shared<test::StaticTokenProvider>());
}

int requestsTo(const TestHttpServer& server, const QString& path) {
    int count = 0;
    for (const RecordedRequest& request : server.requests())
        count += request.path() == path ? 1 : 0;
    return count;
}

struct LostConnectionCase {
    const char* name;
    Endpoint endpoint;
    bool sentAgain; // the service may act on it twice to the same effect
};

std::vector<LostConnectionCase> lostConnectionCases() {
    const QMap<QString, QString> title{{"title", "Sand the deck"}};
    return {
        {"plain creation", test::undeclaredJson(HTTPMethod::post, "/w", title), false},
        {"keyed creation", test::undeclaredJson(HTTPMethod::post, "/w", title, QStringLiteral("key-1")),
         true},
        {"field-setting patch", test::undeclaredJson(HTTPMethod::patch, "/w", title), true},
        {"put", test::undeclaredJson(HTTPMethod::put, "/w", title), true},
        {"delete", test::undeclaredEmptyObject(HTTPMethod::del, "/w"), true},
    };
}

} // namespace

// The server reads the whole request, then closes the connection without answering, as one that
// closes an idle kept-alive connection just as a write arrives on it does; the next connection is
// answered. The body had gone out, so only what is safe to repeat is sent again.
TEST(NetworkResend, AConnectionClosedAfterTheBodyResendsOnlyWhatIsSafeToRepeat) {
    for (const LostConnectionCase& row : lostConnectionCases()) {
        SCOPED_TRACE(row.name);
        TestHttpServer server;
        ScriptedResponse dropped;
        dropped.dropConnection = true;
        server.enqueue(dropped);
        server.enqueue(ScriptedResponse::json(200, R"({})"));
        const auto client = makeClient(server);

        if (row.sentAgain) {
            const APIResponse response = await(client->send(row.endpoint));
            EXPECT_EQ(response.response.status, 200);
            ASSERT_EQ(requestsTo(server, "/api/w"), 2);
            EXPECT_EQ(server.requests().at(0).body, server.requests().at(1).body);
            EXPECT_EQ(server.requests().at(0).header("Idempotency-Key"),
                      server.requests().at(1).header("Idempotency-Key"));
        } else {
            const APIError error = awaitError<APIError>(client->send(row.endpoint));
            EXPECT_EQ(error.kind(), APIError::Kind::transport);
            EXPECT_TRUE(error.isLostInTransit());
            EXPECT_EQ(requestsTo(server, "/api/w"), 1);
        }
    }
}

// The network stack sends a request again after a closed connection only sometimes: as it notices
// the close, and while an allowance that earlier losses spend lasts. Whatever came before, a
// request that is safe to repeat and loses one connection is sent again and answered, a read as a
// keyed creation such as a file's upload; and one that loses every connection goes out twice.
TEST(NetworkResend, ARepeatableRequestIsSentAgainAfterAnEarlierOneLostEveryCopy) {
    const QMap<QString, QString> title{{"title", "Sand the deck"}};
    const struct {
        const char* name;
        Endpoint endpoint;
    } rows[] = {
        {"read", Endpoint::get("/w")},
        {"keyed creation", test::undeclaredJson(HTTPMethod::post, "/w", title, QStringLiteral("key-2"))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TestHttpServer server;
        bool firstOfSecondDropped = false;
        server.setHandler([&](const RecordedRequest& request) {
            ScriptedResponse dropped;
            dropped.dropConnection = true;
            if (request.header("Idempotency-Key") == "key-1")
                return dropped; // every copy of the first
            if (!firstOfSecondDropped) {
                firstOfSecondDropped = true;
                return dropped;
            }
            return ScriptedResponse::json(200, R"({})");
        });
        const auto client = makeClient(server);
        const APIError lost = awaitError<APIError>(
            client->send(test::undeclaredJson(HTTPMethod::post, "/w", title, QStringLiteral("key-1"))));
        EXPECT_TRUE(lost.isLostInTransit());
        const int before = requestsTo(server, "/api/w");
        EXPECT_EQ(before, 2);

        const APIResponse response = await(client->send(row.endpoint));
        EXPECT_EQ(response.response.status, 200);
        EXPECT_EQ(requestsTo(server, "/api/w"), before + 2);
    }
}

// A read cancelled just as its answer is written, and at once a plain creation to the same
// server: the stack tears the read's connection down late and may start the creation over on a new
// one before any of it has been read out to go. Such a creation is sent, exactly once, and
// answered.
TEST(NetworkResend, AWriteRightAfterACancelledReadIsSentOnceAndAnswered) {
    TestHttpServer server;
    CancellationSource* cancelling = nullptr;
    server.setHandler([&cancelling](const RecordedRequest& request) {
        if (request.method == "GET") {
            if (cancelling)
                cancelling->cancel(); // the person moves on as the answer is on its way
            return ScriptedResponse::json(200, R"({})");
        }
        return ScriptedResponse::json(201, R"({"id":"c1"})");
    });
    const auto client = makeClient(server);
    const QMap<QString, QString> body{{"title", "Grout the tiles"}};

    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const int before = requestsTo(server, "/api/w");
        CancellationSource cancel;
        cancelling = &cancel;
        const APIError cancelled = awaitError<APIError>(client->send(Endpoint::get("/r"), cancel.token()));
        EXPECT_TRUE(cancelled.isCancelled());
        cancelling = nullptr;
        const APIResponse response = await(client->send(test::undeclaredJson(HTTPMethod::post, "/w", body)));
        EXPECT_EQ(response.response.status, 201);
        EXPECT_EQ(requestsTo(server, "/api/w"), before + 1);
    }
}

} // namespace orvane::ORVANE_TEST_FILE
