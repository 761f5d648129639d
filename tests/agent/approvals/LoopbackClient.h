/*
 * Builds a client for a given test server, with a fixed token in place of a real sign-in, so tests
 * can send authorised requests.
 */
#pragma once

// A signed-in service client that talks to a loopback test server.

#include "api/core/OrvaneClient.h"
#include "tests/support/TestHttpServer.h"

namespace orvane::test {

class LoopbackTokens : public TokenProvider {
public:
    QCoro::Task<std::optional<QString>> accessToken() override { co_return std::optional<QString>(u"tok"_s); }
};

inline std::shared_ptr<OrvaneClient> loopbackClient(const TestHttpServer& server) {
    auto client = OrvaneClient::create(ServerEnvironment::custom(server.baseUrl()),
                                       ClientInfo{ClientInfo::Platform::macos, "1.0.0", "1", "Linux; Test"},
                                       std::make_shared<LoopbackTokens>());
    // An empty sink keeps request log entries out of the test output.
    client->setLogSink([](const RequestLogEntry&) {});
    return client;
}

} // namespace orvane::test
