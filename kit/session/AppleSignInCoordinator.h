#pragma once

#include "api/auth/AppleSignInRecords.h"
#include "kit/session/AuthorizationPerformer.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QString>

namespace orvane {

struct AppleCredential {
    QString identityToken; // never empty
    QString user;
    std::optional<QString> email;
    std::optional<AppleFullName> fullName; // only when a part is non-empty

    // Throws AuthorizationFailure when the platform gave no usable identity token.
    static AppleCredential fromPlatform(const AppleIDCredential& credential);
    friend bool operator==(const AppleCredential&, const AppleCredential&) = default;
};

// The raw nonce goes to the service; its digest goes into the Apple request.
namespace AppleNonce {
// 43 characters of the base64url alphabet from 32 secure random bytes.
QString generate();
// SHA-256 of the nonce's UTF-8 text, as 64 lower-case hex digits.
QString sha256(const QString& nonce);
} // namespace AppleNonce

class AppleSignInAuthorizing {
public:
    virtual ~AppleSignInAuthorizing() = default;
    // Throws AuthorizationFailure.
    virtual QCoro::Task<AppleCredential> authorize(QString hashedNonce) = 0;
    // Never throws; `unknown` when the state cannot be told.
    virtual QCoro::Task<AppleCredentialState> credentialState(QString userID) = 0;
    virtual void cancel() = 0;
};

// Sign in with Apple over the platform's authorization service. On Linux that service does
// not exist: the host controller reports every request unavailable and every state unknown,
// and the missing entitlement keeps the button hidden.
class AppleSignInCoordinator : public AppleSignInAuthorizing {
public:
    explicit AppleSignInCoordinator(std::shared_ptr<AuthorizationController> controller = {});

    QCoro::Task<AppleCredential> authorize(QString hashedNonce) override;
    QCoro::Task<AppleCredentialState> credentialState(QString userID) override;
    void cancel() override { m_performer->cancel(); }

private:
    std::unique_ptr<AuthorizationPerformer> m_performer;
};

} // namespace orvane
