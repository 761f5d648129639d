#pragma once

#include "api/account/AccountRecords.h"
#include "api/account/AccountSecurity.h"
#include "api/core/Cancellation.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// The account of the signed-in person: profile, sessions, preferences, push devices.
// Implemented by OrvaneClient and by the demo back end.
class AccountAPI {
public:
    virtual ~AccountAPI() = default;

    virtual QCoro::Task<AccountProfile> getAccount(CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<AccountProfile> updateProfile(UpdateProfileInput input,
                                                      CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<AccountSessionsResponse> listSessions(CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<void> revokeSession(QString sessionId, CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<void> revokeOtherSessions(CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<void> deleteAccount(DeleteAccountInput input, CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<void> registerPushDevice(PushDeviceInput input, CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<void> unregisterPushDevice(CancellationToken cancel = {}) = 0;

    // Account security: how the account proves who it is, a fresh proof with the password (and
    // second-factor code), and the deletion that the service accepts only with that proof.
    // None when the service answers null.
    virtual QCoro::Task<std::optional<AccountSecurityStatus>>
    securityStatus(CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<ReauthenticationProof> reauthenticationProof(QString password,
                                                                     std::optional<QString> code, bool backup,
                                                                     CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<void> deleteAccountWithProof(QString confirmEmail, QString proof,
                                                     CancellationToken cancel = {}) = 0;
};

} // namespace orvane
