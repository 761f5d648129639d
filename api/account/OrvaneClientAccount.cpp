/*
 * Each account call is a coroutine that describes a request as an Endpoint, awaits the shared send
 * helpers and returns the decoded record, or nothing when the body is discarded. Every method
 * first takes a shared pointer to the client, which keeps it alive while the coroutine is
 * suspended, even if the caller lets go of its own. The client must therefore already be owned by
 * a shared_ptr. Arguments are taken by value so that they live in the coroutine frame and not in
 * the caller's scope.
 */
#include "api/core/OrvaneClient.h"

namespace orvane {

QCoro::Task<AccountProfile> OrvaneClient::getAccount(CancellationToken cancel) {
    auto self = shared_from_this();
    const auto envelope =
        co_await sendAndDecode<AccountEnvelope>(Endpoint::get(QStringLiteral("/account")), std::move(cancel));
    // The envelope is const, so the profile is copied out of it before the frame is destroyed.
    co_return AccountProfile(envelope.account);
}

// An input whose isEmpty() is true is still sent; this method does not test for it, so a caller
// wanting to skip a pointless request must check first.
QCoro::Task<AccountProfile> OrvaneClient::updateProfile(UpdateProfileInput input, CancellationToken cancel) {
    auto self = shared_from_this();
    const auto envelope =
        co_await sendAndDecode<AccountEnvelope>(Endpoint::json(WriteKind::updateProfile, HTTPMethod::patch,
                                                               QStringLiteral("/account/profile"), input),
                                                std::move(cancel));
    co_return AccountProfile(envelope.account);
}

QCoro::Task<AccountSessionsResponse> OrvaneClient::listSessions(CancellationToken cancel) {
    auto self = shared_from_this();
    co_return co_await sendAndDecode<AccountSessionsResponse>(
        Endpoint::get(QStringLiteral("/account/sessions")), std::move(cancel));
}

QCoro::Task<void> OrvaneClient::revokeSession(QString sessionId, CancellationToken cancel) {
    auto self = shared_from_this();
    // The id becomes part of the path, so it goes through pathComponent before being joined on;
    // the request body is an empty object.
    co_await sendDiscardingBody(
        Endpoint::emptyObject(WriteKind::revokeSession, HTTPMethod::del,
                              QStringLiteral("/account/sessions/") + pathComponent(sessionId)),
        std::move(cancel));
}

QCoro::Task<void> OrvaneClient::revokeOtherSessions(CancellationToken cancel) {
    auto self = shared_from_this();
    co_await sendDiscardingBody(Endpoint::emptyObject(WriteKind::revokeOtherSessions, HTTPMethod::post,
                                                      QStringLiteral("/account/sessions/revoke-others")),
                                std::move(cancel));
}

// Shares its path with deleteAccountWithProof but has its own write kind, and sends the caller's
// record as it stands, with any password in the body and no proof header.
QCoro::Task<void> OrvaneClient::deleteAccount(DeleteAccountInput input, CancellationToken cancel) {
    auto self = shared_from_this();
    co_await sendDiscardingBody(
        Endpoint::json(WriteKind::deleteAccount, HTTPMethod::post, QStringLiteral("/account/delete"), input),
        std::move(cancel));
}

QCoro::Task<void> OrvaneClient::registerPushDevice(PushDeviceInput input, CancellationToken cancel) {
    auto self = shared_from_this();
    co_await sendDiscardingBody(Endpoint::json(WriteKind::registerPushDevice, HTTPMethod::put,
                                               QStringLiteral("/account/push-devices"), input),
                                std::move(cancel));
}

QCoro::Task<void> OrvaneClient::unregisterPushDevice(CancellationToken cancel) {
    auto self = shared_from_this();
    // The path names the current device, so no push token has to be kept for this call.
    co_await sendDiscardingBody(Endpoint::emptyObject(WriteKind::unregisterPushDevice, HTTPMethod::del,
                                                      QStringLiteral("/account/push-devices/current")),
                                std::move(cancel));
}

// The result can be empty even when the request succeeds, so callers must handle a missing status
// apart from one whose flags are false.
QCoro::Task<std::optional<AccountSecurityStatus>> OrvaneClient::securityStatus(CancellationToken cancel) {
    auto self = shared_from_this();
    Endpoint endpoint = AccountSecurity::securityStatusEndpoint();
    co_return co_await sendAndDecode<std::optional<AccountSecurityStatus>>(std::move(endpoint),
                                                                           std::move(cancel));
}

QCoro::Task<ReauthenticationProof> OrvaneClient::reauthenticationProof(QString password,
                                                                       std::optional<QString> code,
                                                                       bool backup,
                                                                       CancellationToken cancel) {
    auto self = shared_from_this();
    // The base address of the client's environment is passed along because the builder derives the
    // "Origin" header from it.
    Endpoint endpoint =
        AccountSecurity::reauthenticationProofEndpoint(password, code, backup, m_environment.baseURL);
    co_return co_await sendAndDecode<ReauthenticationProof>(std::move(endpoint), std::move(cancel));
}

QCoro::Task<void> OrvaneClient::deleteAccountWithProof(QString confirmEmail, QString proof,
                                                       CancellationToken cancel) {
    auto self = shared_from_this();
    Endpoint endpoint = AccountSecurity::deleteAccountEndpoint(confirmEmail, proof);
    co_await sendDiscardingBody(std::move(endpoint), std::move(cancel));
}

} // namespace orvane
