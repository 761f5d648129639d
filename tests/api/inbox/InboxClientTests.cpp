/*
 * Sends the notification and waiting-list calls of an OrvaneClient to a local TestHttpServer. The
 * first test compares each request's method, encoded target and body; the others check the
 * returned values, the answers that must fail as decoding errors, and a server error whose status
 * and message reach the caller. Answers are queued before the call that uses them, and one
 * fixture's client and server serve all the calls of a test.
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

class InboxTokens : public TokenProvider {
public:
    QCoro::Task<std::optional<QString>> accessToken() override { co_return std::optional<QString>(u"tok"_s); }
};

// Each test gets its own server and client, so an answer left in the queue by one test cannot be
// taken by another.
class InboxClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        client = OrvaneClient::create(ServerEnvironment::custom(server.baseUrl()),
                                      ClientInfo{ClientInfo::Platform::macos, "1.0.0", "1", "Linux; Test"},
                                      std::make_shared<InboxTokens>());
        client->setLogSink([](const RequestLogEntry&) {});
    }
    TestHttpServer server;
    std::shared_ptr<OrvaneClient> client;
};

// Calls run outside coroutines: g++ 12 destroys class temporaries passed to a coroutine
// twice when the call is the operand of co_await.
using Call = std::function<void(std::shared_ptr<OrvaneClient>)>;

// Strings are compared exactly, so target must hold the escaped form and its parameters in the
// order they are sent.
struct CallCase {
    const char* name;
    Call call;
    const char* method;
    const char* target; // encoded path and query
    QByteArray body;    // expected request body; empty for none
    QByteArray answer;
};

} // namespace

TEST_F(InboxClientTest, EachCallSendsItsRequest) {
    // A UTC instant. The snooze row captures it by value and expects it written with milliseconds,
    // as 2026-03-01T09:00:00.000Z.
    const QDateTime until = QDateTime::fromString("2026-03-01T09:00:00Z", Qt::ISODate);
    const QList<CallCase> cases{
        {"first page, unread",
         [](auto c) {
             // Without a cursor the parameter is left out, which asks for the first page.
             await(c->listNotifications(NotificationQuery{NotificationFilter::unread, 20, std::nullopt}, {}));
         },
         "GET",
         "/api/notifications?filter=unread&limit=20",
         {},
         R"({"unreadCount":0})"},
        {"empty cursor is not sent",
         [](auto c) {
             // The cursor is present but empty, unlike the nullopt above; both must give a target
             // without a cursor parameter.
             await(c->listNotifications(NotificationQuery{NotificationFilter::all, 5, QString()}, {}));
         },
         "GET",
         "/api/notifications?filter=all&limit=5",
         {},
         R"({"unreadCount":0})"},
        {"cursor and unknown filter travel intact",
         [](auto c) {
             // The cursor must come back to the service unchanged, so each of its reserved
             // characters is escaped: a+b=/& becomes a%2Bb%3D%2F%26. A bare & would end the
             // parameter early. The unknown filter word is sent as it stands.
             await(c->listNotifications(
                 NotificationQuery{NotificationFilter::withUnknown("starred"), 5, QString("a+b=/&")}, {}));
         },
         "GET",
         "/api/notifications?filter=starred&limit=5&cursor=a%2Bb%3D%2F%26",
         {},
         R"({"unreadCount":0})"},
        {"unread count",
         [](auto c) { await(c->unreadCount({})); },
         "GET",
         "/api/notifications/unread-count",
         {},
         R"({"unreadCount":3})"},
        {"mark unread keeps one path segment",
         [](auto c) { await(c->setNotificationRead("n/1 x", false, {})); },
         "PATCH",
         "/api/notifications/n%2F1%20x",
         R"({"read":false})",
         {}},
        {"mark all read", [](auto c) { await(c->markAllNotificationsRead({})); }, "POST",
         "/api/notifications/read-all", "{}", R"({"changedCount":4})"},
        {"waiting, defaults",
         [](auto c) { await(c->listWaiting(WaitingQuery{}, {})); },
         "GET",
         "/api/waiting?view=mine&state=open",
         {},
         "{}"},
        {"waiting, everything set",
         [](auto c) {
             // Types and include each become one parameter, their values joined by a comma that is
             // escaped as %2C. The limit appears only because it is set here; the default query
             // above sends just view and state.
             WaitingQuery query;
             query.view = WaitingView::everyone;
             query.state = WaitingQuery::State::snoozed;
             query.types = {WaitingItemType::inquiry, WaitingItemType::followUp};
             query.include = {WaitingQuery::includeUpcoming, WaitingQuery::includeNoNextStep};
             query.limit = 50;
             await(c->listWaiting(query, {}));
         },
         "GET",
         "/api/"
         "waiting?view=everyone&state=snoozed&types=inquiry%2Cfollow_up&include=upcoming%2Cno_next_step&"
         "limit=50",
         {},
         "{}"},
        {"waiting count is always fresh",
         [](auto c) { await(c->waitingCount({})); },
         "GET",
         "/api/waiting/count?fresh=1",
         {},
         R"({"waiting":2,"extra":true})"},
        {"snooze",
         [until](auto c) { await(c->resolveWaiting("a/b c", WaitingResolution::snooze(until), {})); }, "POST",
         "/api/waiting/a%2Fb%20c/resolve", R"({"kind":"snooze","until":"2026-03-01T09:00:00.000Z"})",
         R"({"before":{"key":"k","type":"reply","subjectId":"s","title":"t","since":"2026-01-01"}})"},
        {"reassign", [](auto c) { await(c->resolveWaiting("k", WaitingResolution::reassign("u2"), {})); },
         "POST", "/api/waiting/k/resolve", R"({"kind":"reassign","toUserId":"u2"})",
         R"({"before":{"key":"k","type":"reply","subjectId":"s","title":"t","since":"2026-01-01"},"item":null})"},
    };
    // The answers differ in how much they hold: marking one notification takes an empty body,
    // while the other calls need JSON they can decode, or the exception would end the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.enqueue(ScriptedResponse::json(200, c.answer));
        c.call(client);
        const auto& request = server.lastRequest();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.target, c.target);
        EXPECT_EQ(request.body, c.body);
    }
}

TEST_F(InboxClientTest, ResultsComeFromTheAnswer) {
    // The calls return the bare number taken from the answer, and an extra key beside it, as in
    // the waiting count, does no harm.
    server.enqueue(ScriptedResponse::json(200, R"({"unreadCount":7})"));
    EXPECT_EQ(await(client->unreadCount({})), 7);
    server.enqueue(ScriptedResponse::json(200, R"({"changedCount":4})"));
    EXPECT_EQ(await(client->markAllNotificationsRead({})), 4);
    server.enqueue(ScriptedResponse::json(200, R"({"waiting":2,"extra":true})"));
    EXPECT_EQ(await(client->waitingCount({})), 2);

    server.enqueue(ScriptedResponse::json(
        200, R"({"before":{"key":"k","type":"reply","subjectId":"s","title":"t","since":"2026-01-01"}})"));
    const auto resolved = await(client->resolveWaiting("k", WaitingResolution::replied(), {}));
    EXPECT_EQ(resolved.before.key, "k");
    // An answer without an item is valid and leaves it unset. The request table also accepts
    // "item":null, while an empty object in its place must fail, as the next test shows.
    EXPECT_FALSE(resolved.item.has_value());
}

TEST_F(InboxClientTest, AnswersThatDoNotReadFailAsDecoding) {
    struct Case {
        const char* name;
        Call call;
        QByteArray answer;
    };
    // Each answer is paired with a call that needs more than it holds: a count sent as text, a
    // page lacking its unread count, a list that is a string. An item that is present but broken
    // fails the whole resolution instead of being treated as absent.
    const QList<Case> cases{
        {"mark all read with an empty body", [](auto c) { await(c->markAllNotificationsRead({})); }, ""},
        {"unread count not an integer", [](auto c) { await(c->unreadCount({})); }, R"({"unreadCount":"3"})"},
        {"page without unread count", [](auto c) { await(c->listNotifications(NotificationQuery{}, {})); },
         R"({"notifications":[]})"},
        {"count without waiting", [](auto c) { await(c->waitingCount({})); }, "{}"},
        {"waiting items not an array", [](auto c) { await(c->listWaiting(WaitingQuery{}, {})); },
         R"({"items":"x"})"},
        {"resolution with a broken item",
         [](auto c) { await(c->resolveWaiting("k", WaitingResolution::replied(), {})); },
         R"({"before":{"key":"k","type":"reply","subjectId":"s","title":"t","since":"2026-01-01"},"item":{}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The status stays 200, so the error can come only from reading the body and not from the
        // server refusing the call.
        server.enqueue(ScriptedResponse::json(200, c.answer));
        try {
            c.call(client);
            ADD_FAILURE() << "no error";
        } catch (const APIError& error) {
            EXPECT_EQ(error.kind(), APIError::Kind::decoding);
        }
    }
}

TEST_F(InboxClientTest, MarkReadAcceptsAnyBodyAndServerErrorsPassThrough) {
    // This call has no result to read, so an empty 204 is enough, whereas marking all as read
    // needs a count and fails on an empty body.
    server.enqueue(ScriptedResponse::json(204, ""));
    await(client->setNotificationRead("n1", true, {}));
    EXPECT_EQ(server.lastRequest().body, R"({"read":true})");

    server.enqueue(ScriptedResponse::json(404, R"({"error":{"message":"No such item."}})"));
    const auto error =
        awaitError<APIError>(client->resolveWaiting("gone", WaitingResolution::unsnooze(), {}));
    // ASSERT rather than EXPECT, because it leaves the test at once: the next line dereferences
    // the server failure, which belongs to this kind of error.
    ASSERT_EQ(error.kind(), APIError::Kind::server);
    EXPECT_EQ(error.serverFailure()->status, 404);
    // The text comes from error.message in the answer's body, so the caller can show the service's
    // own words.
    EXPECT_EQ(error.message(), "No such item.");
}

} // namespace orvane::ORVANE_TEST_FILE
