#pragma once

#include "api/core/OrvaneClient.h"

#include <optional>

namespace orvane {

// The bearer token the client sends: the token of the current session, or none. The
// session store is its only writer; the client asks for it afresh on every request.
class SessionTokenProvider : public TokenProvider {
public:
    QCoro::Task<std::optional<QString>> accessToken() override {
        std::optional<QString> current = m_token; // a copy: never hand a member to co_return
        co_return current;
    }
    void setToken(std::optional<QString> token) { m_token = std::move(token); }
    const std::optional<QString>& token() const { return m_token; }

private:
    std::optional<QString> m_token;
};

} // namespace orvane
