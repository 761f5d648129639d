/*
 * Answers the account calls from the profile held in `account`, which updateProfile alone changes
 * here and getAccount then returns. The other calls read fixed demo data, accept a request without
 * effect, or fail. Every write calls namesWrite with its own kind first, even when it goes on to
 * fail. Failures are APIErrors that surface when the returned task is awaited.
 */
#include "api/core/WorkspacePin.h"
#include "kit/demo/DemoBackend.h"
#include "kit/demo/DemoData.h"

namespace orvane {

QCoro::Task<AccountProfile> DemoBackend::getAccount(CancellationToken) {
    AccountProfile profile = account;
    co_return profile;
}

QCoro::Task<AccountProfile> DemoBackend::updateProfile(UpdateProfileInput input, CancellationToken) {
    namesWrite(WriteKind::updateProfile);
    // A null title or username counts as a change, because it clears the field; only a wholly
    // absent input is refused, before `account` is touched.
    if (!input.name && input.title.isAbsent() && input.username.isAbsent())
        throw failure(400, QStringLiteral("Nothing to change."));
    AccountProfile profile = account;
    if (input.name)
        profile.name = *input.name;
    // Null clears, a value replaces, absent keeps: a null title with an absent username empties
    // the title and leaves the username alone. The name has no null case, so it can be replaced
    // but not cleared.
    if (input.title.isNull())
        profile.title.reset();
    else if (input.title.hasValue())
        profile.title = input.title.value();
    if (input.username.isNull())
        profile.username.reset();
    else if (input.username.hasValue())
        profile.username = input.username.value();
    account = profile;
    co_return profile;
}

QCoro::Task<AccountSessionsResponse> DemoBackend::listSessions(CancellationToken) {
    co_return AccountSessionsResponse(DemoData::sessions());
}

// Session and push-device changes are accepted and change nothing.

QCoro::Task<void> DemoBackend::revokeSession(QString, CancellationToken) {
    namesWrite(WriteKind::revokeSession);
    co_return;
}

QCoro::Task<void> DemoBackend::revokeOtherSessions(CancellationToken) {
    namesWrite(WriteKind::revokeOtherSessions);
    co_return;
}

QCoro::Task<void> DemoBackend::deleteAccount(DeleteAccountInput, CancellationToken) {
    namesWrite(WriteKind::deleteAccount);
    throw failure(
        400, QStringLiteral("The demo account cannot be deleted. Leave the demo to use your own account."));
    // Never reached, but it makes this function a coroutine, so the exception is kept in the task
    // instead of leaving the call itself.
    co_return;
}

QCoro::Task<void> DemoBackend::registerPushDevice(PushDeviceInput, CancellationToken) {
    namesWrite(WriteKind::registerPushDevice);
    co_return;
}

QCoro::Task<void> DemoBackend::unregisterPushDevice(CancellationToken) {
    namesWrite(WriteKind::unregisterPushDevice);
    co_return;
}

// The account's security calls go to the real service only; the demo has no account to prove.

QCoro::Task<std::optional<AccountSecurityStatus>> DemoBackend::securityStatus(CancellationToken) {
    // Not a coroutine itself: it hands on the task of notAvailable, which carries the 501.
    return notAvailable<std::optional<AccountSecurityStatus>>();
}

QCoro::Task<ReauthenticationProof> DemoBackend::reauthenticationProof(QString, std::optional<QString>, bool,
                                                                      CancellationToken) {
    namesWrite(WriteKind::reauthenticationProof);
    return notAvailable<ReauthenticationProof>();
}

QCoro::Task<void> DemoBackend::deleteAccountWithProof(QString, QString, CancellationToken) {
    namesWrite(WriteKind::deleteAccountWithProof);
    return notAvailable<void>();
}

} // namespace orvane
