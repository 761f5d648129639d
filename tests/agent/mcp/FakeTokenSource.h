/*
 * Feeds a client fixed access and refresh tokens, or throws the failure a test has set.
 */
#pragma once

#include "agent/mcp/MCPTokenSource.h"

#include <exception>
#include <functional>
#include <QStringList>

namespace orvane::test {

// Hands out scripted tokens and records what the client asked for.
class FakeTokenSource final : public MCPTokenSource {
public:
    QString token = QStringLiteral("token-1");
    QString refreshed = QStringLiteral("token-2");
    std::exception_ptr accessFailure;
    std::exception_ptr refreshFailure;
    int accessCalls = 0;
    QStringList refusedTokens;

    QCoro::Task<QString> accessToken(CancellationToken) override {
        // Counted before the failure check, so calls that throw are included.
        ++accessCalls;
        if (accessFailure)
            std::rethrow_exception(accessFailure);
        QString value = token;
        co_return value;
    }
    // Leaves token as it was: a later accessToken still returns the old value unless the test
    // changes it.
    QCoro::Task<QString> refreshAccessToken(QString refusedToken, CancellationToken) override {
        refusedTokens.append(refusedToken);
        if (refreshFailure)
            std::rethrow_exception(refreshFailure);
        QString value = refreshed;
        co_return value;
    }
};

} // namespace orvane::test
