/*
 * Runs Sign in with Apple through an authorization performer and converts the platform's
 * credential into the application's own record. The caller supplies the nonce already hashed, and
 * it goes into the request unchanged. Failures to sign in surface as exceptions, while a failed
 * state query is answered as unknown.
 */
#include "kit/session/AppleSignInCoordinator.h"

#include "api/core/RandomBytes.h"

#include "api/auth/MobileHandoff.h"

#include <QPointer>
#include <QStringDecoder>

namespace orvane {

AppleCredential AppleCredential::fromPlatform(const AppleIDCredential& credential) {
    std::optional<QString> token;
    if (credential.identityToken) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder(*credential.identityToken);
        // The error flag is meaningful only after decoding. Malformed UTF-8 and an empty token
        // both count as no token, which keeps the record's token non-empty.
        if (!decoder.hasError() && !text.isEmpty())
            token = text;
    }
    if (!token)
        throw AuthorizationFailure::failed(QStringLiteral("Apple did not return an identity token."));
    std::optional<AppleFullName> fullName;
    if (credential.fullName) {
        AppleFullName name{credential.fullName->givenName, credential.fullName->familyName};
        if (!name.isEmpty())
            fullName = name;
    }
    return AppleCredential{*token, credential.user, credential.email, fullName};
}

QString AppleNonce::generate() {
    return MobileHandoff::makeCodeVerifier(); // the same 32 random bytes, base64url-encoded
}

QString AppleNonce::sha256(const QString& nonce) {
    return sha256Hex(nonce);
}

AppleSignInCoordinator::AppleSignInCoordinator(std::shared_ptr<AuthorizationController> controller)
    : m_performer(std::make_unique<AuthorizationPerformer>(std::move(controller))) {}

QCoro::Task<AppleCredential> AppleSignInCoordinator::authorize(QString hashedNonce) {
    AppleIDRequest request;
    request.scopes = {AppleIDScope::fullName, AppleIDScope::email};
    request.nonce = hashedNonce;
    auto* performer = m_performer.get();
    const AuthorizationCredential credential = co_await performer->perform(std::move(request), false);
    // The variant can hold another kind of credential. A pointer lookup yields null then, so the
    // caller gets an AuthorizationFailure instead of std::bad_variant_access.
    const auto* apple = std::get_if<AppleIDCredential>(&credential);
    if (!apple)
        throw AuthorizationFailure::failed(QStringLiteral("Apple did not return a sign-in credential."));
    co_return AppleCredential::fromPlatform(*apple);
}

QCoro::Task<AppleCredentialState> AppleSignInCoordinator::credentialState(QString userID) {
    auto& controller = m_performer->controller();
    AppleCredentialState state = AppleCredentialState::unknown;
    // Catching everything here keeps the interface's promise that this query never throws.
    try {
        state = co_await controller.appleCredentialState(std::move(userID));
    } catch (...) {
        state = AppleCredentialState::unknown; // a failed query tells nothing
    }
    co_return state;
}

} // namespace orvane
