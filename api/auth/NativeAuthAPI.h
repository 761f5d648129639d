/*
 * Declares the abstract asynchronous interface for signing a person up or in, with one coroutine
 * per service call and a cancellation token as the last argument. The sign-up calls, the passkey
 * sign-in and the two completion calls all end in a HandoffExchangeResponse, while signInWithApple
 * and exchangeCode yield an AppleSignInOutcome. Each passkey ceremony takes two calls: the options
 * call hands out a challenge, and the matching verify call sends that challenge back with the
 * credential.
 */
#pragma once

#include "api/auth/AppleSignInRecords.h"
#include "api/auth/HandoffRecords.h"
#include "api/auth/PasskeyRecords.h"
#include "api/auth/SessionRecords.h"
#include "api/auth/SignUpRecords.h"
#include "api/core/Cancellation.h"

#include <qcoro/qcorotask.h>

namespace orvane {

// Native sign-in and sign-up: capabilities, codes, Apple, providers, hand-off, passkeys.
// Implemented by OrvaneClient and by the offline sign-in stubs.
class NativeAuthAPI {
public:
    // Lets an implementation be destroyed through a pointer to this interface.
    virtual ~NativeAuthAPI() = default;

    // Default arguments follow the static type of the call, so a call made through this interface
    // uses the default token declared here, whatever an override declares.
    virtual QCoro::Task<OnboardingCapabilities> fetchCapabilities(CancellationToken cancel = {}) = 0;
    // Requests are taken by value so that they live in the coroutine frame; a reference could
    // dangle once the task suspends.
    virtual QCoro::Task<SignUpProof> startSignUp(SignUpRequest request, CancellationToken cancel = {}) = 0;
    // An answer without a body reports the code as sent.
    virtual QCoro::Task<OTPResendReceipt> resendCode(QString email, QString proof,
                                                     CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<HandoffExchangeResponse> verifyCode(VerifyOTPRequest request,
                                                            CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<HandoffExchangeResponse> finishSignUp(SignUpFinishRequest request,
                                                              CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<AppleSignInOutcome> signInWithApple(AppleSignInRequest request,
                                                            CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<HandoffExchangeResponse> completeAppleSignIn(AppleCompleteRequest request,
                                                                     CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<ProviderSignInStart> startProviderSignIn(ProviderSignInRequest request,
                                                                 CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<AppleSignInOutcome> exchangeCode(QString code, QString codeVerifier,
                                                         CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<HandoffExchangeResponse> completeProviderSignIn(ProviderCompleteRequest request,
                                                                        CancellationToken cancel = {}) = 0;
    // The registration pair needs a signed-in session.
    virtual QCoro::Task<PasskeyChallenge> passkeyRegistrationOptions(CancellationToken cancel = {}) = 0;
    // The task carries no value, so a failure can reach the awaiting caller only as an exception.
    virtual QCoro::Task<void> verifyPasskeyRegistration(PasskeyRegistrationVerifyRequest request,
                                                        CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<PasskeyChallenge> passkeyAuthenticationOptions(CancellationToken cancel = {}) = 0;
    virtual QCoro::Task<HandoffExchangeResponse>
    verifyPasskeyAuthentication(PasskeyAuthenticationVerifyRequest request,
                                CancellationToken cancel = {}) = 0;
};

} // namespace orvane
