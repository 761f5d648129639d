#pragma once

// A client talking to the loopback server, with a token and a workspace, for the tests of
// the account, workspace and sign-in calls.

#include "api/core/OrvaneClient.h"

#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

#include <functional>
#include <gtest/gtest.h>

namespace orvane::test {

class StaticTokenProvider : public TokenProvider {
public:
    std::optional<QString> token = QStringLiteral("tok-A");
    QCoro::Task<std::optional<QString>> accessToken() override {
        std::optional<QString> current = token; // a copy: QCoro moves from what co_return names
        co_return current;
    }
};

// One call of a table: how to make it, and the request it must send.
struct CallCase {
    const char* name;
    std::function<QCoro::Task<void>(std::shared_ptr<OrvaneClient>)> call;
    QByteArray method;
    QString path;
    std::optional<QByteArray> body; // none: no body and no content type
    bool authorization = true;
    bool workspace = true;
    ScriptedResponse answer = ScriptedResponse::json(200, "{}");
};

class ClientFixture : public ::testing::Test {
protected:
    void SetUp() override {
        tokens = std::make_shared<StaticTokenProvider>();
        client = OrvaneClient::create(ServerEnvironment::custom(server.baseUrl()),
                                      ClientInfo{ClientInfo::Platform::macos, "1.0.0", "1", "Linux; Test"},
                                      tokens);
        client->setWorkspaceId(QStringLiteral("ws1"));
        client->setLogSink([](const RequestLogEntry&) {});
        client->setAuthEventHandler([this](const AuthEvent& event) { events.append(event); });
    }

    void expectRequests(const QList<CallCase>& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            server.clear();
            server.enqueue(c.answer);
            await(c.call(client));
            ASSERT_EQ(server.requests().size(), 1);
            const auto& request = server.lastRequest();
            EXPECT_EQ(request.method, c.method);
            EXPECT_EQ(request.path(), c.path);
            EXPECT_TRUE(request.query().isEmpty());
            if (c.body) {
                EXPECT_EQ(request.body, *c.body);
                EXPECT_EQ(request.header("Content-Type"), "application/json");
            } else {
                EXPECT_TRUE(request.body.isEmpty());
                EXPECT_FALSE(request.hasHeader("Content-Type"));
            }
            EXPECT_EQ(request.header("Authorization"),
                      c.authorization ? std::optional<QByteArray>("Bearer tok-A") : std::nullopt);
            EXPECT_EQ(request.header("x-workspace-id"),
                      c.workspace ? std::optional<QByteArray>("ws1") : std::nullopt);
            EXPECT_FALSE(request.hasHeader("Idempotency-Key"));
        }
    }

    TestHttpServer server;
    std::shared_ptr<StaticTokenProvider> tokens;
    std::shared_ptr<OrvaneClient> client;
    QList<AuthEvent> events;
};

// Decodes a JSON text as the shared decoder does.
template <class T>
T decodeJSON(const char* json) {
    return OrvaneCoding::decode<T>(QByteArray(json));
}

template <class T>
QByteArray encodeJSON(const T& value) {
    return OrvaneCoding::encode(value);
}

} // namespace orvane::test
