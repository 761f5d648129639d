#pragma once

#include "api/auth/HandoffExchanger.h"
#include "api/auth/NativeAuthAPI.h"
#include "api/core/WriteKind.h"

#include <exception>
#include <functional>
#include <memory>
#include <QString>
#include <QStringView>

namespace orvane {

class RecordWrites;

// The failure of a sign-up or sign-in step whose answer was lost: the service may have taken it
// (used the code, made the account or the session) and nothing reads that back, so the person
// is told so and starts the step over rather than sending what may be used up a second time.
std::exception_ptr unconfirmedSignInFailure(QStringView call);
bool isUnconfirmedSignInFailure(const std::exception_ptr& failure);

// The steps of signing up and signing in, each sent by the write road like every other write. A
// sign-in belongs to no workspace, so its road is bound to none, and all its steps share one
// line: a second attempt's step waits for the first's to end and never goes out between them.
// A step that can be sent once only and whose answer was lost fails with
// `unconfirmedSignInFailure`; every other failure is passed on as it came.
class SignInSteps final : public NativeAuthAPI,
                          public HandoffExchanger,
                          public std::enable_shared_from_this<SignInSteps> {
public:
    // Sends through `auth` (the client, or the sign-in previews' stand-in) and `exchanger`.
    static std::shared_ptr<SignInSteps> over(std::shared_ptr<NativeAuthAPI> auth,
                                             std::shared_ptr<HandoffExchanger> exchanger);
    ~SignInSteps() override;

    QCoro::Task<OnboardingCapabilities> fetchCapabilities(CancellationToken cancel = {}) override;
    QCoro::Task<SignUpProof> startSignUp(SignUpRequest request, CancellationToken cancel = {}) override;
    QCoro::Task<OTPResendReceipt> resendCode(QString email, QString proof,
                                             CancellationToken cancel = {}) override;
    QCoro::Task<HandoffExchangeResponse> verifyCode(VerifyOTPRequest request,
                                                    CancellationToken cancel = {}) override;
    QCoro::Task<HandoffExchangeResponse> finishSignUp(SignUpFinishRequest request,
                                                      CancellationToken cancel = {}) override;
    QCoro::Task<AppleSignInOutcome> signInWithApple(AppleSignInRequest request,
                                                    CancellationToken cancel = {}) override;
    QCoro::Task<HandoffExchangeResponse> completeAppleSignIn(AppleCompleteRequest request,
                                                             CancellationToken cancel = {}) override;
    QCoro::Task<ProviderSignInStart> startProviderSignIn(ProviderSignInRequest request,
                                                         CancellationToken cancel = {}) override;
    QCoro::Task<AppleSignInOutcome> exchangeCode(QString code, QString codeVerifier,
                                                 CancellationToken cancel = {}) override;
    QCoro::Task<HandoffExchangeResponse> completeProviderSignIn(ProviderCompleteRequest request,
                                                                CancellationToken cancel = {}) override;
    QCoro::Task<PasskeyChallenge> passkeyRegistrationOptions(CancellationToken cancel = {}) override;
    QCoro::Task<void> verifyPasskeyRegistration(PasskeyRegistrationVerifyRequest request,
                                                CancellationToken cancel = {}) override;
    QCoro::Task<PasskeyChallenge> passkeyAuthenticationOptions(CancellationToken cancel = {}) override;
    QCoro::Task<HandoffExchangeResponse>
    verifyPasskeyAuthentication(PasskeyAuthenticationVerifyRequest request,
                                CancellationToken cancel = {}) override;
    QCoro::Task<HandoffExchangeResponse> exchange(QString code, QString codeVerifier,
                                                  CancellationToken cancel = {}) override;

private:
    SignInSteps(std::shared_ptr<NativeAuthAPI> auth, std::shared_ptr<HandoffExchanger> exchanger);

    // Sends one step in its turn on the sign-in line.
    template <class T>
    QCoro::Task<T> step(std::function<QCoro::Task<T>()> send);

    std::shared_ptr<NativeAuthAPI> m_auth;
    std::shared_ptr<HandoffExchanger> m_exchanger;
    std::unique_ptr<RecordWrites> m_road;
};

} // namespace orvane
