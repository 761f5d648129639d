#pragma once

// Offline stand-ins for the service's sign-in calls, the browser sheet of a provider sign-in,
// Sign in with Apple and passkeys, so the sign-in flows run without a server. Only a preview
// launch builds them (see makeSignInPreview).

#include "api/auth/MobileHandoff.h"
#include "api/auth/NativeAuthAPI.h"
#include "api/core/APIError.h"
#include "kit/session/AppleSignInCoordinator.h"
#include "kit/session/HandoffSignIn.h"
#include "kit/session/PasskeyCoordinator.h"

#include <memory>
#include <optional>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

namespace orvane {

class StubNativeAuthAPI : public NativeAuthAPI {
public:
    static const OnboardingCapabilities& defaultCapabilities();
    static inline const QString acceptedCode = QStringLiteral("472913");
    static inline const QString proof = QStringLiteral("mock_vouch");
    static inline const QString continuation = QStringLiteral("mock.resumekey.zz");
    static const JSONValue& registration();
    // The placeholder host of the stub's provider page and relying party.
    static inline const QString host = QStringLiteral("preview.orvane.invalid");

    explicit StubNativeAuthAPI(OnboardingCapabilities capabilities = defaultCapabilities(),
                               std::optional<OTPDeliveryFailure> deliveryFailure = std::nullopt,
                               QMap<QString, APIError> failures = {});

    // Configuration; every field below can also be read.
    OnboardingCapabilities capabilities;
    bool appleNeedsAnswers = true;
    bool appleTakesAnswers = true;
    QSet<QString> existingEmails;
    std::optional<OTPDeliveryFailure> deliveryFailure;
    bool providerAccountIsNew = true;
    // Armed one-shot failures by operation key ("sign-up", "verify", "apple/complete", …).
    QMap<QString, APIError> failures;
    void fail(const QString& operation, APIError error) { failures.insert(operation, std::move(error)); }

    // What the flow sent.
    QList<SignUpRequest> signUps;
    QList<VerifyOTPRequest> verifications;
    QList<SignUpFinishRequest> finishes;
    QList<ResendOTPRequest> resends;
    QList<AppleSignInRequest> appleRequests;
    QList<AppleCompleteRequest> appleCompletions;
    QList<ProviderSignInRequest> providerStarts;
    QList<QString> providerExchanges;
    QList<ProviderCompleteRequest> providerCompletions;
    QList<PasskeyRegistrationVerifyRequest> passkeyRegistrations;
    QList<PasskeyAuthenticationVerifyRequest> passkeyAuthentications;

    QCoro::Task<OnboardingCapabilities> fetchCapabilities(CancellationToken cancel) override;
    QCoro::Task<SignUpProof> startSignUp(SignUpRequest request, CancellationToken cancel) override;
    QCoro::Task<OTPResendReceipt> resendCode(QString email, QString proof, CancellationToken cancel) override;
    QCoro::Task<HandoffExchangeResponse> verifyCode(VerifyOTPRequest request,
                                                    CancellationToken cancel) override;
    QCoro::Task<HandoffExchangeResponse> finishSignUp(SignUpFinishRequest request,
                                                      CancellationToken cancel) override;
    QCoro::Task<AppleSignInOutcome> signInWithApple(AppleSignInRequest request,
                                                    CancellationToken cancel) override;
    QCoro::Task<HandoffExchangeResponse> completeAppleSignIn(AppleCompleteRequest request,
                                                             CancellationToken cancel) override;
    QCoro::Task<ProviderSignInStart> startProviderSignIn(ProviderSignInRequest request,
                                                         CancellationToken cancel) override;
    QCoro::Task<AppleSignInOutcome> exchangeCode(QString code, QString codeVerifier,
                                                 CancellationToken cancel) override;
    QCoro::Task<HandoffExchangeResponse> completeProviderSignIn(ProviderCompleteRequest request,
                                                                CancellationToken cancel) override;
    QCoro::Task<PasskeyChallenge> passkeyRegistrationOptions(CancellationToken cancel) override;
    QCoro::Task<void> verifyPasskeyRegistration(PasskeyRegistrationVerifyRequest request,
                                                CancellationToken cancel) override;
    QCoro::Task<PasskeyChallenge> passkeyAuthenticationOptions(CancellationToken cancel) override;
    QCoro::Task<HandoffExchangeResponse>
    verifyPasskeyAuthentication(PasskeyAuthenticationVerifyRequest request,
                                CancellationToken cancel) override;

private:
    void throwArmed(const QString& operation);
};

class StubProviderSheet : public WebAuthenticationRunner {
public:
    explicit StubProviderSheet(std::optional<HandoffCallbackError> refusal = std::nullopt)
        : refusal(refusal) {}

    std::optional<HandoffCallbackError> refusal;
    bool cancels = false;
    QList<QUrl> opened;

    QCoro::Task<QUrl> authenticate(QUrl url, QString clientHeader, bool ephemeral) override;
    void cancel() override {}
};

class StubAppleSignIn : public AppleSignInAuthorizing {
public:
    explicit StubAppleSignIn(AppleCredential credential)
        : credential(std::move(credential)) {}
    // The placeholder credential a preview launch hands out.
    static AppleCredential placeholderCredential();

    AppleCredential credential;
    std::optional<AuthorizationFailure> failure;
    AppleCredentialState state = AppleCredentialState::authorized;
    QList<QString> hashedNonces;
    int cancels = 0;

    QCoro::Task<AppleCredential> authorize(QString hashedNonce) override;
    QCoro::Task<AppleCredentialState> credentialState(QString userID) override;
    void cancel() override { ++cancels; }
};

// Does no relying-party check.
class StubPasskeys : public PasskeyAuthorizing {
public:
    std::optional<AuthorizationFailure> failure;
    QList<PasskeyRegistrationOptions> registrations;
    QList<PasskeyAssertionOptions> assertions;
    QList<QString> relyingParties;

    QCoro::Task<WebAuthnRegistrationResponse> registerPasskey(PasskeyRegistrationOptions options,
                                                              QString relyingPartyID) override;
    QCoro::Task<WebAuthnAssertionResponse> assertPasskey(PasskeyAssertionOptions options,
                                                         QString relyingPartyID,
                                                         bool preferImmediatelyAvailable) override;
    void cancel() override {}
};

// Everything a preview launch swaps in for the real sign-in components. The launch option
// that asks for it belongs to the application model; the service container then uses these
// for onboarding and shows `capabilities` through CapabilitiesStore::showPreviewCapabilities
// after rebinding with Caching::previewOnly, so nothing is remembered for the real server.
struct SignInPreview {
    std::shared_ptr<StubNativeAuthAPI> nativeAuth;
    OnboardingCapabilities capabilities;
    std::shared_ptr<StubProviderSheet> providerSheet;
    std::shared_ptr<StubAppleSignIn> apple;
    std::shared_ptr<StubPasskeys> passkeys;
};

SignInPreview makeSignInPreview();

} // namespace orvane
