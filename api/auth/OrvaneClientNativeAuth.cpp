/*
 * Turns each native sign-in or sign-up operation into one HTTP request and decodes the JSON answer
 * into the record the caller awaits. Apart from the capabilities GET, the calls build their
 * endpoint with handoffPost, which fixes the method, scope and timeout, and pass it to a shared
 * send helper of the client. The calls keep no state between them: whatever a later step needs,
 * such as a proof, code or challenge, comes in through its arguments. Each coroutine first takes a
 * shared reference to the client, so the client must already be owned by a shared_ptr.
 */
#include "api/core/OrvaneClient.h"

namespace orvane {

namespace {

// The sign-in calls live under "/mobile-connect" and carry no session, except the passkey
// registration pair (handoffBearer), made while signed in.
constexpr double shortTimeout = 15.0;
constexpr double longTimeout = 30.0; // calls that make the service send mail or create accounts

// Builds the POST endpoint shared by the calls below. The scope defaults to handoff, which carries
// no session, so a call that needs the signed-in session has to pass handoffBearer itself; leaving
// it out still compiles. The timeout has no default, which makes each call choose between 15.0 and
// 30.0.
Endpoint handoffPost(WriteKind kind, QString path, Endpoint::Body body, double timeout,
                     Endpoint::Scope scope = Endpoint::Scope::handoff) {
    // The path and body are by-value parameters not used again here, so they can be moved into the
    // endpoint. Scope and timeout are set afterwards, replacing whatever Endpoint::write put
    // there.
    Endpoint endpoint = Endpoint::write(kind, HTTPMethod::post, std::move(path), std::move(body));
    endpoint.scope = scope;
    endpoint.timeout = timeout;
    return endpoint;
}

} // namespace

// The one GET in this group. It bypasses handoffPost, which always makes a POST, and therefore has
// to set the handoff scope and the timeout by hand.
QCoro::Task<OnboardingCapabilities> OrvaneClient::fetchCapabilities(CancellationToken cancel) {
    // The reference sits in the coroutine frame and keeps the client alive across every
    // suspension, even if all other owners let go before the answer arrives. Without it, resuming
    // could touch a destroyed client. If no shared_ptr owns the client, shared_from_this throws
    // std::bad_weak_ptr, which surfaces through the task. The other calls begin the same way for
    // the same reason.
    auto self = shared_from_this();
    Endpoint endpoint = Endpoint::get(QStringLiteral("/capabilities"));
    endpoint.scope = Endpoint::Scope::handoff;
    endpoint.timeout = shortTimeout;
    co_return co_await sendAndDecode<OnboardingCapabilities>(std::move(endpoint), std::move(cancel));
}

QCoro::Task<SignUpProof> OrvaneClient::startSignUp(SignUpRequest request, CancellationToken cancel) {
    auto self = shared_from_this();
    // The body is encoded from request before the send starts, so the request record itself plays
    // no part in the transfer. Each POST here passes a WriteKind of its own, so a new call needs a
    // new kind rather than a borrowed one.
    co_return co_await sendAndDecode<SignUpProof>(handoffPost(WriteKind::startSignUp,
                                                              QStringLiteral("/sign-up"),
                                                              Endpoint::encodedBody(request), longTimeout),
                                                  std::move(cancel));
}

// Uses send instead of sendAndDecode because the raw body has to be looked at before decoding: an
// empty body is a valid answer here and is not JSON.
QCoro::Task<OTPResendReceipt> OrvaneClient::resendCode(QString email, QString proof,
                                                       CancellationToken cancel) {
    auto self = shared_from_this();
    // The fields are filled by position and both arguments are QString, so swapping them would
    // compile unnoticed.
    const ResendOTPRequest request{std::move(email), std::move(proof)};
    const APIResponse response =
        co_await send(handoffPost(WriteKind::resendCode, QStringLiteral("/sign-up/resend"),
                                  Endpoint::encodedBody(request), longTimeout),
                      std::move(cancel));
    // An answer without a body means the code went out and the proof stands.
    if (response.body.isEmpty())
        co_return OTPResendReceipt{};
    // A body that is present must decode; a malformed one throws rather than counting as a plain
    // success.
    co_return decodeResponse<OTPResendReceipt>(response.body);
}

QCoro::Task<HandoffExchangeResponse> OrvaneClient::verifyCode(VerifyOTPRequest request,
                                                              CancellationToken cancel) {
    auto self = shared_from_this();
    co_return co_await sendAndDecode<HandoffExchangeResponse>(
        handoffPost(WriteKind::verifyCode, QStringLiteral("/sign-up/verify"), Endpoint::encodedBody(request),
                    longTimeout),
        std::move(cancel));
}

QCoro::Task<HandoffExchangeResponse> OrvaneClient::finishSignUp(SignUpFinishRequest request,
                                                                CancellationToken cancel) {
    auto self = shared_from_this();
    co_return co_await sendAndDecode<HandoffExchangeResponse>(
        handoffPost(WriteKind::finishSignUp, QStringLiteral("/sign-up/finish"),
                    Endpoint::encodedBody(request), longTimeout),
        std::move(cancel));
}

// Yields an AppleSignInOutcome rather than a finished HandoffExchangeResponse, so the caller has
// to inspect the outcome; completeAppleSignIn is the call that returns the response type directly.
QCoro::Task<AppleSignInOutcome> OrvaneClient::signInWithApple(AppleSignInRequest request,
                                                              CancellationToken cancel) {
    auto self = shared_from_this();
    co_return co_await sendAndDecode<AppleSignInOutcome>(
        handoffPost(WriteKind::signInWithApple, QStringLiteral("/apple"), Endpoint::encodedBody(request),
                    longTimeout),
        std::move(cancel));
}

QCoro::Task<HandoffExchangeResponse> OrvaneClient::completeAppleSignIn(AppleCompleteRequest request,
                                                                       CancellationToken cancel) {
    auto self = shared_from_this();
    co_return co_await sendAndDecode<HandoffExchangeResponse>(
        handoffPost(WriteKind::completeAppleSignIn, QStringLiteral("/apple/complete"),
                    Endpoint::encodedBody(request), longTimeout),
        std::move(cancel));
}

// Gets the short timeout, whereas completeProviderSignIn below gets the long one.
QCoro::Task<ProviderSignInStart> OrvaneClient::startProviderSignIn(ProviderSignInRequest request,
                                                                   CancellationToken cancel) {
    auto self = shared_from_this();
    co_return co_await sendAndDecode<ProviderSignInStart>(
        handoffPost(WriteKind::startProviderSignIn, QStringLiteral("/social"), Endpoint::encodedBody(request),
                    shortTimeout),
        std::move(cancel));
}

// Posts the same body to the same "/exchange" path as exchange at the end of this group. The two
// differ in their WriteKind and in the record decoded: this one reads the answer as an
// AppleSignInOutcome, so they are not interchangeable for a caller.
QCoro::Task<AppleSignInOutcome> OrvaneClient::exchangeCode(QString code, QString codeVerifier,
                                                           CancellationToken cancel) {
    auto self = shared_from_this();
    const HandoffExchangeRequest request{std::move(code), std::move(codeVerifier)};
    co_return co_await sendAndDecode<AppleSignInOutcome>(
        handoffPost(WriteKind::exchangeCode, QStringLiteral("/exchange"), Endpoint::encodedBody(request),
                    shortTimeout),
        std::move(cancel));
}

QCoro::Task<HandoffExchangeResponse> OrvaneClient::completeProviderSignIn(ProviderCompleteRequest request,
                                                                          CancellationToken cancel) {
    auto self = shared_from_this();
    co_return co_await sendAndDecode<HandoffExchangeResponse>(
        handoffPost(WriteKind::completeProviderSignIn, QStringLiteral("/social/complete"),
                    Endpoint::encodedBody(request), longTimeout),
        std::move(cancel));
}

// The service gets an empty JSON object because the call has no inputs. The handoffBearer scope is
// what ties the request to the signed-in session.
QCoro::Task<PasskeyChallenge> OrvaneClient::passkeyRegistrationOptions(CancellationToken cancel) {
    auto self = shared_from_this();
    co_return co_await sendAndDecode<PasskeyChallenge>(
        handoffPost(WriteKind::passkeyRegistrationOptions, QStringLiteral("/passkey/register/options"),
                    Endpoint::emptyObjectBody(), shortTimeout, Endpoint::Scope::handoffBearer),
        std::move(cancel));
}

QCoro::Task<void> OrvaneClient::verifyPasskeyRegistration(PasskeyRegistrationVerifyRequest request,
                                                          CancellationToken cancel) {
    auto self = shared_from_this();
    // The answer's content is not decoded, so only the sending itself can fail. Both registration
    // calls must keep the handoffBearer scope.
    co_await sendDiscardingBody(
        handoffPost(WriteKind::verifyPasskeyRegistration, QStringLiteral("/passkey/register/verify"),
                    Endpoint::encodedBody(request), shortTimeout, Endpoint::Scope::handoffBearer),
        std::move(cancel));
}

// Unlike its registration counterpart, this leaves the scope at the handoff default, since nobody
// is signed in yet.
QCoro::Task<PasskeyChallenge> OrvaneClient::passkeyAuthenticationOptions(CancellationToken cancel) {
    auto self = shared_from_this();
    co_return co_await sendAndDecode<PasskeyChallenge>(
        handoffPost(WriteKind::passkeyAuthenticationOptions, QStringLiteral("/passkey/authenticate/options"),
                    Endpoint::emptyObjectBody(), shortTimeout),
        std::move(cancel));
}

QCoro::Task<HandoffExchangeResponse>
OrvaneClient::verifyPasskeyAuthentication(PasskeyAuthenticationVerifyRequest request,
                                          CancellationToken cancel) {
    auto self = shared_from_this();
    co_return co_await sendAndDecode<HandoffExchangeResponse>(
        handoffPost(WriteKind::verifyPasskeyAuthentication, QStringLiteral("/passkey/authenticate/verify"),
                    Endpoint::encodedBody(request), shortTimeout),
        std::move(cancel));
}

// Reads the "/exchange" answer directly as a HandoffExchangeResponse, for callers that expect no
// other outcome; an answer of another shape fails in decoding.
QCoro::Task<HandoffExchangeResponse> OrvaneClient::exchange(QString code, QString codeVerifier,
                                                            CancellationToken cancel) {
    auto self = shared_from_this();
    const HandoffExchangeRequest request{std::move(code), std::move(codeVerifier)};
    co_return co_await sendAndDecode<HandoffExchangeResponse>(
        handoffPost(WriteKind::exchange, QStringLiteral("/exchange"), Endpoint::encodedBody(request),
                    shortTimeout),
        std::move(cancel));
}

} // namespace orvane
