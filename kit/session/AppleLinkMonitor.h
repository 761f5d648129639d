#pragma once

#include "kit/session/AppleSignInCoordinator.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QString>

namespace orvane {

// Ends the session when the Apple credential linked to the account is revoked. This system
// sends no revocation notice, so the state is asked once when the monitor starts; where Sign in
// with Apple is unavailable the answer is "unknown" and nothing happens.
class AppleLinkMonitor {
public:
    explicit AppleLinkMonitor(std::shared_ptr<AppleSignInAuthorizing> apple)
        : m_apple(std::move(apple)) {}

    void start(std::function<std::optional<QString>()> linkedUserID,
               std::function<QCoro::Task<void>()> onRevoked);
    void stop() { m_alive = std::make_shared<bool>(false); }

private:
    std::shared_ptr<AppleSignInAuthorizing> m_apple;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace orvane
