/*
 * Turns a service's passkey options into a platform authorization request, awaits the performer,
 * and repacks the credential it returns as the WebAuthn response to send back. Registration and
 * assertion take the same path: compare relying parties, fill in the request, perform it, then
 * check that the credential is of the expected kind. The caller supplies the expected relying
 * party, which the static helper derives from the server address. Failures leave as
 * AuthorizationFailure, thrown where the task is awaited.
 */
#include "kit/session/PasskeyCoordinator.h"

namespace orvane {

PasskeyCoordinator::PasskeyCoordinator(std::shared_ptr<AuthorizationController> controller)
    : m_performer(std::make_unique<AuthorizationPerformer>(std::move(controller))) {}

std::optional<QString> PasskeyCoordinator::relyingPartyID(const ServerEnvironment& environment) {
    const QString host = environment.baseURL.host(QUrl::FullyEncoded).toLower();
    if (host.isEmpty() || !host.contains(u'.') || host == QLatin1StringView("localhost"))
        return std::nullopt;
    return host;
}

void PasskeyCoordinator::checkRelyingParty(const std::optional<QString>& fromOptions,
                                           const QString& expected) {
    // Options without a relying party pass; otherwise the comparison ignores case, so
    // "App.Example.com" matches "app.example.com".
    if (!fromOptions || fromOptions->toLower() == expected.toLower())
        return;
    throw AuthorizationFailure::failed(QStringLiteral("This passkey belongs to a different server (") +
                                       *fromOptions + QStringLiteral(")."));
}

UserVerificationPreference
PasskeyCoordinator::userVerificationPreference(const std::optional<QString>& text) {
    // An empty optional equals no string, so missing text falls through to `preferred`, as does an
    // unknown value or another spelling such as "Required".
    if (text == QStringLiteral("required"))
        return UserVerificationPreference::required;
    if (text == QStringLiteral("discouraged"))
        return UserVerificationPreference::discouraged;
    return UserVerificationPreference::preferred;
}

QCoro::Task<WebAuthnRegistrationResponse>
PasskeyCoordinator::registerPasskey(PasskeyRegistrationOptions options, QString relyingPartyID) {
    checkRelyingParty(options.relyingPartyID, relyingPartyID);
    PasskeyRegistrationRequest request;
    request.relyingPartyID = relyingPartyID; // never the options' spelling
    request.challenge = options.challenge;
    request.name = options.userName;
    request.userID = options.userID;
    request.userVerification = userVerificationPreference(options.userVerification);
    request.excludedCredentials = options.excludedCredentialIDs;
    auto* performer = m_performer.get();
    const AuthorizationCredential credential = co_await performer->perform(std::move(request), false);
    const auto* created = std::get_if<PasskeyRegistrationCredential>(&credential);
    // A credential of another kind and one without an attestation object both end here, which is
    // what makes the dereference below valid.
    if (!created || !created->rawAttestationObject)
        throw AuthorizationFailure::failed(QStringLiteral("The passkey could not be created."));
    co_return WebAuthnRegistrationResponse(created->credentialID, created->rawClientDataJSON,
                                           *created->rawAttestationObject);
}

QCoro::Task<WebAuthnAssertionResponse> PasskeyCoordinator::assertPasskey(PasskeyAssertionOptions options,
                                                                         QString relyingPartyID,
                                                                         bool preferImmediatelyAvailable) {
    checkRelyingParty(options.relyingPartyID, relyingPartyID);
    PasskeyAssertionRequest request;
    request.relyingPartyID = relyingPartyID;
    request.challenge = options.challenge;
    request.userVerification = userVerificationPreference(options.userVerification);
    request.allowedCredentials = options.allowedCredentialIDs;
    auto* performer = m_performer.get();
    const AuthorizationCredential credential =
        co_await performer->perform(std::move(request), preferImmediatelyAvailable);
    // The performer answers with a variant shared by both flows; get_if gives null for anything
    // but an assertion.
    const auto* used = std::get_if<PasskeyAssertionCredential>(&credential);
    if (!used)
        throw AuthorizationFailure::failed(QStringLiteral("No passkey was used."));
    co_return WebAuthnAssertionResponse(used->credentialID, used->rawClientDataJSON,
                                        used->rawAuthenticatorData, used->signature, used->userID);
}

} // namespace orvane
