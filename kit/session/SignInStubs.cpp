/*
 * Answers the sign-in calls from fixed values and settable fields, keeping no accounts or
 * sessions. Where a method keeps its request, it does so before it can fail, so failed attempts
 * are recorded too; in StubNativeAuthAPI an armed failure then comes ahead of the method's own
 * checks. A provider sign-in runs from the page built by startProviderSignIn, through
 * StubProviderSheet, to exchangeCode, which depends on the last recorded start. No coroutine here
 * awaits anything, so each runs to its end without suspending, and a thrown error reaches the
 * caller when the task is awaited.
 */
#include "kit/session/SignInStubs.h"

#include "api/auth/MobileHandoff.h"

#include <QDateTime>
#include <QUrlQuery>
#include <QUuid>

namespace orvane {

namespace {

// Every session gets a fresh UUID in its token, so two sign-ins can be told apart. The expiry is
// 2,592,000 / 86,400 = 30 days ahead, in UTC.
HandoffExchangeResponse newSession() {
    HandoffExchangeResponse session;
    session.token = QStringLiteral("stub_") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    session.expiresAt = QDateTime::currentDateTimeUtc().addSecs(2'592'000);
    return session;
}

// Only builds the error; the caller throws it. A failure without a machine-readable code passes
// `std::nullopt`, as exchangeCode does, and `field` names the input at fault when there is one.
APIError serverFailure(int status, const QString& message, std::optional<APIErrorCode> code,
                       std::optional<QString> field = std::nullopt) {
    ServerFailure failure;
    failure.status = status;
    failure.message = message;
    failure.code = std::move(code);
    failure.field = std::move(field);
    return APIError::server(failure);
}

// Shared by verifyCode and finishSignUp for a proof other than the one startSignUp hands out.
APIError signUpExpired() {
    return serverFailure(410, QStringLiteral("This sign-up has expired."), APIErrorCode::signupExpired);
}

// Follows the shape of WebAuthn creation options, in which binary values travel as base64url text.
// The user id encodes the same bytes, `user-1`, that StubPasskeys::assertPasskey returns, so both
// ends name one user.
JSONValue registrationOptions() {
    const auto rp = JSONValue::makeObject({{QStringLiteral("id"), StubNativeAuthAPI::host},
                                           {QStringLiteral("name"), QStringLiteral("Orvane")}});
    const auto user =
        JSONValue::makeObject({{QStringLiteral("id"), Base64URL::encode(QByteArrayLiteral("user-1"))},
                               {QStringLiteral("name"), QStringLiteral("you@preview.orvane.invalid")},
                               {QStringLiteral("displayName"), QStringLiteral("You")}});
    // In WebAuthn, -7 is the COSE identifier of ES256, the one algorithm offered here.
    const auto algorithm = JSONValue::makeObject(
        {{QStringLiteral("type"), QStringLiteral("public-key")}, {QStringLiteral("alg"), -7}});
    const auto selection =
        JSONValue::makeObject({{QStringLiteral("userVerification"), QStringLiteral("preferred")},
                               {QStringLiteral("residentKey"), QStringLiteral("required")}});
    return JSONValue::makeObject(
        {{QStringLiteral("challenge"), Base64URL::encode(QByteArrayLiteral("fake_nonce_abc"))},
         {QStringLiteral("rp"), rp},
         {QStringLiteral("user"), user},
         {QStringLiteral("pubKeyCredParams"), JSONValue::array({algorithm})},
         {QStringLiteral("authenticatorSelection"), selection}});
}

// The empty `allowCredentials` list names no passkey, which in WebAuthn leaves the choice to any
// discoverable one for this host. That fits registrationOptions, which requires a resident key.
JSONValue authenticationOptions() {
    return JSONValue::makeObject(
        {{QStringLiteral("challenge"), Base64URL::encode(QByteArrayLiteral("mock_signed"))},
         {QStringLiteral("rpId"), StubNativeAuthAPI::host},
         {QStringLiteral("userVerification"), QStringLiteral("preferred")},
         {QStringLiteral("allowCredentials"), JSONValue(QList<JSONValue>{})}});
}

} // namespace

// Built on the first call and shared by reference afterwards. The values are matched to the fields
// of OnboardingCapabilities by position, so a change in the order of those fields must be repeated
// here.
const OnboardingCapabilities& StubNativeAuthAPI::defaultCapabilities() {
    static const OnboardingCapabilities capabilities{
        true,
        true,
        true,
        true,
        QStringLiteral("2026-10-06"),
        QStringLiteral("By continuing you agree to the Terms of Service and acknowledge the Privacy Policy."),
        std::nullopt,
        std::nullopt};
    return capabilities;
}

// Handed out by passkeyRegistrationOptions next to the options. verifyPasskeyRegistration only
// records what comes back and does not compare it with this value.
const JSONValue& StubNativeAuthAPI::registration() {
    static const JSONValue value =
        JSONValue::makeObject({{QStringLiteral("id"), QStringLiteral("fake_enrolment_qq")}});
    return value;
}

// The parameters carry the names of the fields: in each initialiser the name outside the brackets
// is the field and the one inside is the parameter.
StubNativeAuthAPI::StubNativeAuthAPI(OnboardingCapabilities capabilities,
                                     std::optional<OTPDeliveryFailure> deliveryFailure,
                                     QMap<QString, APIError> failures)
    : capabilities(std::move(capabilities))
    , deliveryFailure(deliveryFailure)
    , failures(std::move(failures)) {}

// Throws the failure armed for `operation`, once. The error is copied before the erase, which
// would leave a reference into the map dangling, and erased before the throw, so a retry goes
// through. After `fail("verify", e)` the first verifyCode throws `e` and the second checks the
// code as usual. The key must match the text used by the method exactly, or the failure stays
// armed.
void StubNativeAuthAPI::throwArmed(const QString& operation) {
    const auto armed = failures.constFind(operation);
    if (armed == failures.constEnd())
        return;
    APIError error = *armed;
    failures.erase(armed);
    throw error;
}

QCoro::Task<OnboardingCapabilities> StubNativeAuthAPI::fetchCapabilities(CancellationToken) {
    throwArmed(QStringLiteral("capabilities"));
    OnboardingCapabilities answer = capabilities;
    co_return answer;
}

// The email is looked up as typed, with case counting. A set `deliveryFailure` does not fail the
// call: the proof is still returned, with the sent flag false and the reason beside it, so the
// flow can go on to resendCode.
QCoro::Task<SignUpProof> StubNativeAuthAPI::startSignUp(SignUpRequest request, CancellationToken) {
    signUps.append(request);
    throwArmed(QStringLiteral("sign-up"));
    if (existingEmails.contains(request.email))
        throw serverFailure(409, QStringLiteral("An account with this email already exists."),
                            APIErrorCode::accountExists, QStringLiteral("email"));
    co_return SignUpProof{proof, !deliveryFailure.has_value(), deliveryFailure};
}

// The parameter is called `sentProof` because `proof` is the field returned below. The answer
// repeats that same proof, so one received earlier stays valid after a resend.
QCoro::Task<OTPResendReceipt> StubNativeAuthAPI::resendCode(QString email, QString sentProof,
                                                            CancellationToken) {
    resends.append(ResendOTPRequest{email, sentProof});
    throwArmed(QStringLiteral("resend"));
    co_return OTPResendReceipt{!deliveryFailure.has_value(), deliveryFailure, proof};
}

// The proof is checked before the code, so a wrong proof gives 410 even with the right code. A
// wrong code changes nothing: after a 400 the same proof can be sent again with `acceptedCode`.
QCoro::Task<HandoffExchangeResponse> StubNativeAuthAPI::verifyCode(VerifyOTPRequest request,
                                                                   CancellationToken) {
    verifications.append(request);
    throwArmed(QStringLiteral("verify"));
    if (request.proof != proof)
        throw signUpExpired();
    if (request.otp != acceptedCode)
        throw serverFailure(400, QStringLiteral("That code is not right."), APIErrorCode::otpInvalid);
    co_return newSession();
}

// Depends on the proof alone; no earlier verifyCode is needed, and the proof is not used up.
QCoro::Task<HandoffExchangeResponse> StubNativeAuthAPI::finishSignUp(SignUpFinishRequest request,
                                                                     CancellationToken) {
    finishes.append(request);
    throwArmed(QStringLiteral("finish"));
    if (request.proof != proof)
        throw signUpExpired();
    co_return newSession();
}

QCoro::Task<AppleSignInOutcome> StubNativeAuthAPI::signInWithApple(AppleSignInRequest request,
                                                                   CancellationToken) {
    appleRequests.append(request);
    throwArmed(QStringLiteral("apple"));
    // With `appleNeedsAnswers` set, a request without answers gets the continuation. One with
    // answers gets a session, unless `appleTakesAnswers` is false, which sends it to
    // completeAppleSignIn as well.
    if (appleNeedsAnswers && (!request.answers || !appleTakesAnswers))
        co_return AppleSignInOutcome::needsAnswers(continuation);
    co_return AppleSignInOutcome::session(newSession());
}

QCoro::Task<HandoffExchangeResponse> StubNativeAuthAPI::completeAppleSignIn(AppleCompleteRequest request,
                                                                            CancellationToken) {
    appleCompletions.append(request);
    throwArmed(QStringLiteral("apple/complete"));
    if (request.continuation != continuation)
        throw serverFailure(400, QStringLiteral("Sign in with Apple again."),
                            APIErrorCode::continuationInvalid);
    co_return newSession();
}

// The page carries the state for StubProviderSheet to read back. The code challenge is not put in
// the address; it stays in `providerStarts`, where exchangeCode finds it.
QCoro::Task<ProviderSignInStart> StubNativeAuthAPI::startProviderSignIn(ProviderSignInRequest request,
                                                                        CancellationToken) {
    providerStarts.append(request);
    throwArmed(QStringLiteral("social"));
    QUrl page;
    page.setScheme(QStringLiteral("https"));
    page.setHost(host);
    page.setPath(QStringLiteral("/mobile-connect/social/open"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("provider"), toWire(request.provider));
    query.addQueryItem(QStringLiteral("state"), request.state);
    page.setQuery(query);
    co_return ProviderSignInStart{page};
}

QCoro::Task<AppleSignInOutcome> StubNativeAuthAPI::exchangeCode(QString, QString codeVerifier,
                                                                CancellationToken) {
    providerExchanges.append(codeVerifier);
    throwArmed(QStringLiteral("exchange"));
    // The verifier must hash to the challenge of the latest start: after starts A and B, the
    // verifier of A gets a 400. The empty check has to come first, since `last()` may not be
    // called on an empty list.
    if (providerStarts.isEmpty() ||
        MobileHandoff::codeChallenge(codeVerifier) != providerStarts.last().codeChallenge)
        throw serverFailure(
            400, QStringLiteral("This sign-in link is invalid or has expired. Start again from the app."),
            std::nullopt);
    // Answers are looked for in the start request, as the exchange carries none.
    if (providerAccountIsNew && !providerStarts.last().answers)
        co_return AppleSignInOutcome::needsAnswers(continuation);
    co_return AppleSignInOutcome::session(newSession());
}

// Accepts the same `continuation` constant as completeAppleSignIn; a mismatch differs in its error
// code and message.
QCoro::Task<HandoffExchangeResponse>
StubNativeAuthAPI::completeProviderSignIn(ProviderCompleteRequest request, CancellationToken) {
    providerCompletions.append(request);
    throwArmed(QStringLiteral("social/complete"));
    if (request.continuation != continuation)
        throw serverFailure(400, QStringLiteral("Your sign-in timed out. Sign in again to finish."),
                            APIErrorCode::socialContinuationInvalid);
    co_return newSession();
}

QCoro::Task<PasskeyChallenge> StubNativeAuthAPI::passkeyRegistrationOptions(CancellationToken) {
    throwArmed(QStringLiteral("register/options"));
    co_return PasskeyChallenge{registrationOptions(), QStringLiteral("mock_crumbs"), registration()};
}

QCoro::Task<void> StubNativeAuthAPI::verifyPasskeyRegistration(PasskeyRegistrationVerifyRequest request,
                                                               CancellationToken) {
    passkeyRegistrations.append(request);
    throwArmed(QStringLiteral("register/verify"));
    co_return;
}

QCoro::Task<PasskeyChallenge> StubNativeAuthAPI::passkeyAuthenticationOptions(CancellationToken) {
    throwArmed(QStringLiteral("authenticate/options"));
    co_return PasskeyChallenge{authenticationOptions(), QStringLiteral("mock_crumbs"), std::nullopt};
}

// Any assertion is accepted and gives a session; its content is only recorded.
QCoro::Task<HandoffExchangeResponse>
StubNativeAuthAPI::verifyPasskeyAuthentication(PasskeyAuthenticationVerifyRequest request,
                                               CancellationToken) {
    passkeyAuthentications.append(request);
    throwArmed(QStringLiteral("authenticate/verify"));
    co_return newSession();
}

// Plays the browser: reads the state from the page address and returns it in the callback with
// either a code or the refusal's error, never both. `cancels` wins over `refusal`. The code's
// content does not matter to StubNativeAuthAPI::exchangeCode, which ignores it.
QCoro::Task<QUrl> StubProviderSheet::authenticate(QUrl url, QString, bool) {
    opened.append(url);
    if (cancels)
        throw HandoffSignInError::cancelled();
    const QString state = QUrlQuery(url).queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    QUrlQuery query;
    if (refusal)
        query.addQueryItem(QStringLiteral("error"), toWire(*refusal));
    else
        query.addQueryItem(QStringLiteral("code"), QString(43, u'q'));
    query.addQueryItem(QStringLiteral("state"), state);
    QUrl callback(QStringLiteral("orvane://auth/callback"));
    callback.setQuery(query);
    co_return callback;
}

AppleCredential StubAppleSignIn::placeholderCredential() {
    return AppleCredential{QStringLiteral("mock.persona.ticket"), QStringLiteral("001234.stub"),
                           QStringLiteral("stub@relay.preview.orvane.invalid"),
                           AppleFullName{QStringLiteral("Robin"), QStringLiteral("Preview")}};
}

// Unlike the failures of throwArmed, `failure` stays set and fails every call until it is cleared.
// The same holds for StubPasskeys.
QCoro::Task<AppleCredential> StubAppleSignIn::authorize(QString hashedNonce) {
    hashedNonces.append(hashedNonce);
    if (failure)
        throw *failure;
    AppleCredential answer = credential;
    co_return answer;
}

QCoro::Task<AppleCredentialState> StubAppleSignIn::credentialState(QString) {
    co_return state;
}

// `relyingParties` is shared with assertPasskey and follows the order of calls to both. After one
// registration and one assertion it holds two entries, so its indexes do not match those of
// `registrations` or `assertions`.
QCoro::Task<WebAuthnRegistrationResponse> StubPasskeys::registerPasskey(PasskeyRegistrationOptions options,
                                                                        QString relyingPartyID) {
    registrations.append(options);
    relyingParties.append(relyingPartyID);
    if (failure)
        throw *failure;
    co_return WebAuthnRegistrationResponse(QByteArrayLiteral("cred-1"), QByteArrayLiteral("{}"),
                                           QByteArrayLiteral("att"));
}

// Returns the credential id that registerPasskey gives, whether or not a registration came before.
QCoro::Task<WebAuthnAssertionResponse> StubPasskeys::assertPasskey(PasskeyAssertionOptions options,
                                                                   QString relyingPartyID, bool) {
    assertions.append(options);
    relyingParties.append(relyingPartyID);
    if (failure)
        throw *failure;
    co_return WebAuthnAssertionResponse(QByteArrayLiteral("cred-1"), QByteArrayLiteral("{}"),
                                        QByteArrayLiteral("auth"), QByteArrayLiteral("sig"),
                                        QByteArrayLiteral("user-1"));
}

// The capabilities are set first because the API object is built from them. Each side holds its
// own copy, so a later change to one does not reach the other.
SignInPreview makeSignInPreview() {
    SignInPreview preview;
    preview.capabilities = StubNativeAuthAPI::defaultCapabilities();
    preview.nativeAuth = std::make_shared<StubNativeAuthAPI>(preview.capabilities);
    preview.providerSheet = std::make_shared<StubProviderSheet>();
    preview.apple = std::make_shared<StubAppleSignIn>(StubAppleSignIn::placeholderCredential());
    preview.passkeys = std::make_shared<StubPasskeys>();
    return preview;
}

} // namespace orvane
