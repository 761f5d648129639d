/*
 * Asks once for the state of the linked Apple credential and runs the given callback if it is
 * revoked and the same user is still linked.
 */
#include "kit/session/AppleLinkMonitor.h"

namespace orvane {

namespace {

QCoro::Task<void> checkOnce(std::shared_ptr<AppleSignInAuthorizing> apple, std::shared_ptr<bool> alive,
                            std::function<std::optional<QString>()> linkedUserID,
                            std::function<QCoro::Task<void>()> onRevoked) {
    const std::optional<QString> userID = linkedUserID();
    if (!userID || !apple)
        co_return;
    const AppleCredentialState state = co_await apple->credentialState(*userID);
    // A stopped monitor, or an account whose link changed meanwhile, is left alone.
    if (!*alive || state != AppleCredentialState::revoked || linkedUserID() != userID)
        co_return;
    co_await onRevoked();
}

} // namespace

void AppleLinkMonitor::start(std::function<std::optional<QString>()> linkedUserID,
                             std::function<QCoro::Task<void>()> onRevoked) {
    stop();
    m_alive = std::make_shared<bool>(true);
    // The QCoro task runs on after its handle is discarded; by-value parameters keep the callbacks
    // and the shared service alive across its suspensions.
    checkOnce(m_apple, m_alive, std::move(linkedUserID), std::move(onRevoked));
}

} // namespace orvane
