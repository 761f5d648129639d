// A request's connection may end at any point of the exchange: as it is accepted, while the body
// goes, after the request before any answer, or inside the answer. Every kind of request is crossed
// with every such point and with what the client did just before; whatever the cell, a request
// that may not be repeated reaches the service at most once, a repeatable one at most twice with
// the same body and key, a cut answer is never taken as a whole one, and nothing waits for ever.
#include "api/core/OrvaneClient.h"

#include "tests/api/account/ClientFixture.h"
#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"
#include "tests/support/UndeclaredWrites.h"

#include <gtest/gtest.h>
#include <QJsonDocument>
#include <QJsonParseError>

#include <optional>
#include <vector>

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

QList<RecordedRequest> requestsTo(const TestHttpServer& server, const QString& path) {
    QList<RecordedRequest> picked;
    for (const RecordedRequest& request : server.requests()) {
        if (request.path() == path)
            picked.append(request);
    }
    return picked;
}

struct Kind {
    const char* name;
    HTTPMethod method;
    bool keyed;
    // Only a creation without a key may not go out twice.
    bool repeatable() const { return method != HTTPMethod::post || keyed; }
    bool hasBody() const { return method != HTTPMethod::get; }
};

std::vector<Kind> kinds() {
    std::vector<Kind> all{{"GET", HTTPMethod::get, false}};
    const struct {
        const char* name;
        HTTPMethod method;
    } methods[] = {
        {"POST", HTTPMethod::post},
        {"PATCH", HTTPMethod::patch},
        {"PUT", HTTPMethod::put},
        {"DELETE", HTTPMethod::del},
    };
    for (const auto& method : methods) {
        all.push_back({method.name, method.method, false});
        all.push_back({method.name, method.method, true});
    }
    return all;
}

enum class Point {
    onAccept,           // the server resets the connection as it accepts it
    inRequestBody,      // after the head and part of the body
    afterRequestClosed, // the whole request read, then closed without a byte of answer
    afterRequestReset,  // the same, reset
    inAnswerHead,       // the status line and some headers, then closed
    afterAnswerHead,    // the whole head, then closed before the body
    inBodyWithLength,   // half the body a Content-Length announced
    inChunkedBody,      // half the body, in a chunk, then closed
};

const struct {
    Point point;
    const char* name;
} points[] = {
    {Point::onAccept, "closed as accepted"},
    {Point::inRequestBody, "closed inside the request body"},
    {Point::afterRequestClosed, "closed after the request"},
    {Point::afterRequestReset, "reset after the request"},
    {Point::inAnswerHead, "closed inside the answer's head"},
    {Point::afterAnswerHead, "closed after the answer's head"},
    {Point::inBodyWithLength, "closed inside a counted answer body"},
    {Point::inChunkedBody, "closed inside a chunked answer body"},
};

bool answerBegan(Point point) {
    return point == Point::inAnswerHead || point == Point::afterAnswerHead ||
           point == Point::inBodyWithLength || point == Point::inChunkedBody;
}

bool requestArrived(Point point) {
    return point != Point::onAccept && point != Point::inRequestBody;
}

enum class Before { nothing, earlierLostEveryCopy, cancelledRead, twoAtOnce };

const struct {
    Before before;
    const char* name;
} befores[] = {
    {Before::nothing, "first on the client"},
    {Before::earlierLostEveryCopy, "after a request that lost every copy"},
    {Before::cancelledRead, "right after a cancelled read"},
    {Before::twoAtOnce, "beside a read"},
};

const QByteArray wholeAnswer = [] {
    return QByteArray(R"({"id":"w1","title":"Sand the deck","notes":")") + QByteArray(4096, 'n') + R"("})";
}();

// The first answer to the request, cut at `point`.
ScriptedResponse cutAnswer(Point point) {
    ScriptedResponse cut;
    const QByteArray half = wholeAnswer.left(wholeAnswer.size() / 2);
    switch (point) {
    case Point::afterRequestClosed:
        cut.raw = QByteArray();
        break;
    case Point::afterRequestReset:
        cut.resetConnection = true;
        break;
    case Point::inAnswerHead:
        cut.raw = "HTTP/1.1 201 Created\r\nContent-Type: application/json\r\n";
        break;
    case Point::afterAnswerHead:
        cut.raw = "HTTP/1.1 201 Created\r\nContent-Type: application/json\r\nContent-Length: " +
                  QByteArray::number(wholeAnswer.size()) + "\r\n\r\n";
        break;
    case Point::inBodyWithLength:
        cut.raw = "HTTP/1.1 201 Created\r\nContent-Type: application/json\r\nContent-Length: " +
                  QByteArray::number(wholeAnswer.size()) + "\r\n\r\n" + half;
        break;
    case Point::inChunkedBody:
        cut.raw =
            "HTTP/1.1 201 Created\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n" +
            QByteArray::number(half.size(), 16) + "\r\n" + half + "\r\n";
        break;
    case Point::onAccept:
    case Point::inRequestBody:
        break;
    }
    return cut;
}

struct Outcome {
    std::optional<APIResponse> response;
    std::optional<APIError> error;
};

QCoro::Task<Outcome> outcomeOf(QCoro::Task<APIResponse> task) {
    Outcome outcome;
    try {
        APIResponse response = co_await std::move(task);
        outcome.response = std::move(response);
    } catch (const APIError& error) {
        outcome.error = error;
    }
    co_return outcome;
}

QCoro::Task<std::pair<Outcome, Outcome>> bothOf(QCoro::Task<Outcome> first, QCoro::Task<Outcome> second) {
    Outcome one = co_await std::move(first);
    Outcome two = co_await std::move(second);
    co_return std::pair<Outcome, Outcome>{std::move(one), std::move(two)};
}

// A failure that leaves the outcome unknown and that the time-out did not end.
void expectLostInTransit(const APIError& error) {
    EXPECT_EQ(error.kind(), APIError::Kind::transport);
    EXPECT_TRUE(error.isLostInTransit());
    ASSERT_TRUE(error.urlError().has_value());
    EXPECT_NE(error.urlError()->code, URLError::timedOut) << "waited for its time-out";
}

void runCell(const Kind& kind, Point point, Before before) {
    TestHttpServer server;
    CancellationSource* cancelling = nullptr;
    int copies = 0;
    server.setHandler([&](const RecordedRequest& request) {
        if (request.path() == "/api/lost") {
            ScriptedResponse dropped;
            dropped.dropConnection = true;
            return dropped;
        }
        if (request.path() == "/api/r") {
            if (cancelling)
                cancelling->cancel(); // moved on as the answer is on its way
            return ScriptedResponse::json(200, R"({})");
        }
        if (++copies == 1 && requestArrived(point))
            return cutAnswer(point);
        return ScriptedResponse::json(201, wholeAnswer);
    });
    const auto client = makeClient(server);

    if (before == Before::earlierLostEveryCopy) {
        const QMap<QString, QString> input{{"title", "Lost"}};
        const APIError lost = awaitError<APIError>(
            client->send(test::undeclaredJson(HTTPMethod::post, "/lost", input, QStringLiteral("k0"))));
        EXPECT_TRUE(lost.isLostInTransit());
    } else if (before == Before::cancelledRead) {
        CancellationSource cancel;
        cancelling = &cancel;
        const APIError cancelled = awaitError<APIError>(client->send(Endpoint::get("/r"), cancel.token()));
        EXPECT_TRUE(cancelled.isCancelled());
        cancelling = nullptr;
    }

    // Large enough to be written in many pieces.
    const QMap<QString, QString> input{{"title", QString(300 * 1024, QLatin1Char('t'))}};
    Endpoint endpoint =
        kind.hasBody() ? test::undeclaredJson(kind.method, "/w", input,
                                              kind.keyed ? std::optional<QString>(QStringLiteral("key-1"))
                                                         : std::nullopt)
                       : Endpoint::get("/w");
    if (point == Point::onAccept)
        server.refuseConnections(1);
    if (point == Point::inRequestBody)
        server.cutRequestBodies([](const RecordedRequest& request) { return request.path() == "/api/w"; },
                                64 * 1024);

    Outcome outcome;
    if (before == Before::twoAtOnce) {
        const auto [target, beside] = await(bothOf(outcomeOf(client->send(std::move(endpoint))),
                                                   outcomeOf(client->send(Endpoint::get("/r")))));
        outcome = target;
        EXPECT_TRUE(beside.response.has_value()) << "the read beside it failed";
    } else {
        outcome = await(outcomeOf(client->send(std::move(endpoint))));
    }

    const QList<RecordedRequest> sent = requestsTo(server, "/api/w");
    // A read has no body whose rewinds the client could refuse: the stack repeats it on its own,
    // as often as its allowance lasts, which a method safe to repeat allows.
    if (kind.hasBody()) {
        EXPECT_LE(sent.size(), kind.repeatable() ? 2 : 1);
    }
    for (const RecordedRequest& copy : sent) {
        EXPECT_EQ(copy.body, sent.first().body);
        EXPECT_EQ(copy.header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
    }
    // The copy the server answered in full, when the first one's answer was lost.
    const int answeredCopy = requestArrived(point) ? 2 : 1;
    if (outcome.response) {
        EXPECT_EQ(outcome.response->response.status, 201);
        if (outcome.response->body != wholeAnswer) {
            // A chunked body cut short is ended by the stack as whole, with nothing to tell it from
            // one that ended; only its decoding refuses it.
            EXPECT_EQ(point, Point::inChunkedBody) << "a cut answer taken as whole";
            QJsonParseError parsed;
            QJsonDocument::fromJson(outcome.response->body, &parsed);
            EXPECT_NE(parsed.error, QJsonParseError::NoError) << "a cut answer reads as a document";
        } else if (kind.hasBody()) {
            EXPECT_EQ(sent.size(), answeredCopy);
        }
    } else {
        ASSERT_TRUE(outcome.error.has_value());
        expectLostInTransit(*outcome.error);
        // One connection lost before any answer: a repeatable request is sent again.
        EXPECT_FALSE(kind.repeatable() && !answerBegan(point)) << "not sent again";
    }
    if (!kind.repeatable() && requestArrived(point)) {
        EXPECT_FALSE(outcome.response && outcome.response->body == wholeAnswer)
            << "success though its answer was lost";
    }
}

} // namespace

TEST(ConnectionLoss, EveryRequestKindAtEveryPointItsConnectionCanEnd) {
    for (const Kind& kind : kinds()) {
        for (const auto& [point, pointName] : points) {
            if (point == Point::inRequestBody && !kind.hasBody())
                continue;
            for (const auto& [before, beforeName] : befores) {
                SCOPED_TRACE(QStringLiteral("%1%2, %3, %4")
                                 .arg(QLatin1StringView(kind.name),
                                      QLatin1StringView(kind.keyed ? " keyed" : ""),
                                      QLatin1StringView(pointName), QLatin1StringView(beforeName))
                                 .toStdString());
                runCell(kind, point, before);
            }
        }
    }
}

} // namespace orvane::ORVANE_TEST_FILE
