#pragma once

#include "api/auth/WebAuthnRecords.h"
#include "api/core/ServerEnvironment.h"
#include "kit/session/AuthorizationPerformer.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QString>

namespace orvane {

class PasskeyAuthorizing {
public:
    virtual ~PasskeyAuthorizing() = default;
    // Both throw AuthorizationFailure.
    virtual QCoro::Task<WebAuthnRegistrationResponse> registerPasskey(PasskeyRegistrationOptions options,
                                                                      QString relyingPartyID) = 0;
    virtual QCoro::Task<WebAuthnAssertionResponse> assertPasskey(PasskeyAssertionOptions options,
                                                                 QString relyingPartyID,
                                                                 bool preferImmediatelyAvailable) = 0;
    virtual void cancel() = 0;
};

// Passkeys over the platform's authorization service. On Linux there is none: requests end
// unavailable, and without the associated-domains entitlement passkeys are never offered.
class PasskeyCoordinator : public PasskeyAuthorizing {
public:
    explicit PasskeyCoordinator(std::shared_ptr<AuthorizationController> controller = {});

    // The relying party for a server, or none when passkeys cannot be used there (no host,
    // a host without a dot, "localhost").
    static std::optional<QString> relyingPartyID(const ServerEnvironment& environment);
    // Throws `failed` when the options name another relying party than the expected one.
    static void checkRelyingParty(const std::optional<QString>& fromOptions, const QString& expected);
    static UserVerificationPreference userVerificationPreference(const std::optional<QString>& text);

    QCoro::Task<WebAuthnRegistrationResponse> registerPasskey(PasskeyRegistrationOptions options,
                                                              QString relyingPartyID) override;
    QCoro::Task<WebAuthnAssertionResponse> assertPasskey(PasskeyAssertionOptions options,
                                                         QString relyingPartyID,
                                                         bool preferImmediatelyAvailable) override;
    void cancel() override { m_performer->cancel(); }

private:
    std::unique_ptr<AuthorizationPerformer> m_performer;
};

} // namespace orvane
