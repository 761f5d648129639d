/*
 * Exercises the sign-in stubs through whole flows: email sign-up, Apple, a web provider and
 * passkeys. Each test builds its own stub, sets its public switches and awaits calls in order,
 * because a switch or an earlier call can change what the next one returns. Values from one step
 * feed the next, such as the code taken from the sheet's callback URL. Two helpers check the
 * common outcomes, a session or a server error, and the call logs are counted to show that refused
 * calls are recorded too.
 */
#include "kit/session/SignInStubs.h"

#include "api/auth/MobileHandoff.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QUrlQuery>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;

namespace {

// A session token is "stub_" plus 36 more characters. The expiry is compared with a fresh clock
// reading, 30 days of 86,400 seconds ahead, so five seconds of slack cover the time between
// issuing and checking.
void expectSession(const HandoffExchangeResponse& session) {
    EXPECT_EQ(session.token.size(), 41);
    EXPECT_TRUE(session.token.startsWith("stub_"));
    const auto inThirtyDays = QDateTime::currentDateTimeUtc().addSecs(2'592'000);
    EXPECT_LE(qAbs(session.expiresAt.secsTo(inThirtyDays)), 5);
}

// Passing no code demands that the error carries none; it does not skip the check. The ASSERT
// leaves only this helper, so the calling test carries on after it.
void expectServerFailure(const APIError& error, int status, const QString& message,
                         std::optional<APIErrorCode> code) {
    ASSERT_NE(error.serverFailure(), nullptr);
    EXPECT_EQ(error.serverFailure()->status, status);
    EXPECT_EQ(error.serverFailure()->message, message);
    if (code)
        EXPECT_EQ(error.serverFailure()->code, code);
    else
        EXPECT_FALSE(error.serverFailure()->code);
}

} // namespace

TEST(SignInStubsTests, emailSignUpWithOneTimeCode) {
    // The delivery failure given here does not fail the sign-up: it comes back inside the proof of
    // the accepted address below.
    StubNativeAuthAPI stub(StubNativeAuthAPI::defaultCapabilities(), OTPDeliveryFailure::rateLimited);
    stub.existingEmails = {"taken@example.com"};
    SignUpRequest taken;
    taken.email = "taken@example.com";
    const auto exists = awaitError<APIError>(stub.startSignUp(taken, {}));
    expectServerFailure(exists, 409, "An account with this email already exists.",
                        APIErrorCode::accountExists);
    EXPECT_EQ(exists.serverFailure()->field, QString("email"));

    SignUpRequest fresh;
    fresh.email = "new@example.com";
    EXPECT_EQ(await(stub.startSignUp(fresh, {})),
              (SignUpProof{"mock_vouch", false, OTPDeliveryFailure::rateLimited}));
    // The refused address counts as well, so the log holds both attempts.
    EXPECT_EQ(stub.signUps.size(), 2);

    struct Case {
        QString proof, code;
        int status; // 0: a session
    };
    // Each refusal changes one input of the accepted pair: a stale proof with the right code gives
    // 410, a current proof with a wrong code gives 400. The session comes last, which also shows
    // that the failed tries did not block it.
    for (const auto& c :
         QList<Case>{{"old", "472913", 410}, {"mock_vouch", "000000", 400}, {"mock_vouch", "472913", 0}}) {
        SCOPED_TRACE(c.status);
        auto verify = stub.verifyCode(VerifyOTPRequest{"new@example.com", c.code, c.proof}, {});
        if (c.status == 0)
            expectSession(await(std::move(verify)));
        else
            EXPECT_EQ(awaitError<APIError>(std::move(verify)).serverFailure()->status, c.status);
    }
    EXPECT_EQ(awaitError<APIError>(stub.finishSignUp(SignUpFinishRequest{"e", "old"}, {})).message(),
              "This sign-up has expired.");
}

TEST(SignInStubsTests, armedFailureFailsOneLoggedCall) {
    StubNativeAuthAPI stub;
    // The failure is armed by call name and used up by the first resend. The second, identical
    // call succeeds, and both are logged.
    stub.fail("resend", APIError::cancelled());
    EXPECT_EQ(awaitError<APIError>(stub.resendCode("a@b.c", "p", {})).kind(), APIError::Kind::cancelled);
    EXPECT_EQ(await(stub.resendCode("a@b.c", "p", {})),
              (OTPResendReceipt{true, std::nullopt, QString("mock_vouch")}));
    EXPECT_EQ(stub.resends.size(), 2);
    EXPECT_EQ(await(stub.fetchCapabilities({})), StubNativeAuthAPI::defaultCapabilities());
}

TEST(SignInStubsTests, appleSignInNeedsAnswersFirst) {
    StubNativeAuthAPI stub;
    AppleSignInRequest bare;
    EXPECT_EQ(await(stub.signInWithApple(bare, {})).continuation(), QString("mock.resumekey.zz"));
    AppleSignInRequest answered;
    // Default-constructed answers are enough: what matters is that they are present, not what they
    // say.
    answered.answers = SentenceAnswers{};
    EXPECT_TRUE(await(stub.signInWithApple(answered, {})).sessionResponse());
    // With this switch off, the same answered request is sent back for a continuation as if it had
    // no answers.
    stub.appleTakesAnswers = false;
    EXPECT_TRUE(await(stub.signInWithApple(answered, {})).continuation());

    AppleCompleteRequest wrong;
    wrong.continuation = "other";
    expectServerFailure(awaitError<APIError>(stub.completeAppleSignIn(wrong, {})), 400,
                        "Sign in with Apple again.", APIErrorCode::continuationInvalid);
    AppleCompleteRequest right;
    right.continuation = StubNativeAuthAPI::continuation;
    expectSession(await(stub.completeAppleSignIn(right, {})));
}

// The verifier stays with the test while its challenge goes into the start request. The stub can
// then match the two at the exchange, which is why an exchange before any start is refused.
TEST(SignInStubsTests, providerSignInThroughTheSheetWithPKCE) {
    StubNativeAuthAPI stub;
    const QString verifier = MobileHandoff::makeCodeVerifier();
    const auto invalid = awaitError<APIError>(stub.exchangeCode("c", verifier, {})); // nothing started yet
    expectServerFailure(
        invalid, 400, "This sign-in link is invalid or has expired. Start again from the app.", std::nullopt);

    ProviderSignInRequest request;
    request.provider = WebSignInProvider::microsoft;
    request.codeChallenge = MobileHandoff::codeChallenge(verifier);
    // The space makes the state need URL encoding, so a round trip through the start URL and the
    // callback shows that it is escaped and decoded properly.
    request.state = "st ate";
    const auto start = await(stub.startProviderSignIn(request, {}));
    EXPECT_EQ(start.url.path(), "/mobile-connect/social/open");
    // Comparing the full list also shows that the code challenge is not among the URL's query
    // items.
    EXPECT_EQ(QUrlQuery(start.url).queryItems(QUrl::FullyDecoded),
              (QList<std::pair<QString, QString>>{{"provider", "microsoft"}, {"state", "st ate"}}));

    StubProviderSheet sheet;
    const auto callback = await(sheet.authenticate(start.url, {}, true));
    const auto parsed = HandoffCallback::parse(callback, "st ate");
    ASSERT_TRUE(parsed && parsed->codeValue());
    EXPECT_TRUE(MobileHandoff::isWellFormedCode(*parsed->codeValue()));
    // A refusal still ends in a callback URL, with an error in place of the code, so it is parsed
    // with the same state.
    sheet.refusal = HandoffCallbackError::accountNotLinked;
    EXPECT_EQ(HandoffCallback::parse(await(sheet.authenticate(start.url, {}, true)), "st ate")->errorValue(),
              HandoffCallbackError::accountNotLinked);
    // Cancelling wins over the refusal that is still set, and raises an error instead of returning
    // a callback. The sheet logs this opening too, hence three.
    sheet.cancels = true;
    EXPECT_EQ(awaitError<HandoffSignInError>(sheet.authenticate(start.url, {}, true)).kind(),
              HandoffSignInError::Kind::cancelled);
    EXPECT_EQ(sheet.opened.size(), 3);

    EXPECT_EQ(await(stub.exchangeCode(*parsed->codeValue(), verifier, {})).continuation(),
              QString("mock.resumekey.zz"));
    // This verifier does not hash to the challenge given at the start, so the exchange fails
    // although one has already succeeded.
    EXPECT_EQ(awaitError<APIError>(stub.exchangeCode("c", "another-verifier", {})).serverFailure()->status,
              400);
    // For an account that is not new the exchange gives a session directly. The first verifier
    // still works here, so neither the earlier success nor the mismatch used up the started
    // sign-in.
    stub.providerAccountIsNew = false;
    EXPECT_TRUE(await(stub.exchangeCode("c", verifier, {})).sessionResponse());
    // Counts the two refused exchanges, including the one before the start, and the two that
    // succeeded.
    EXPECT_EQ(stub.providerExchanges.size(), 4);
    expectServerFailure(awaitError<APIError>(stub.completeProviderSignIn(ProviderCompleteRequest{"x"}, {})),
                        400, "Your sign-in timed out. Sign in again to finish.",
                        APIErrorCode::socialContinuationInvalid);
}

TEST(SignInStubsTests, passkeyOptionsParseAndTheDeviceStubsAnswer) {
    StubNativeAuthAPI stub;
    const auto registration = await(stub.passkeyRegistrationOptions({}));
    EXPECT_EQ(registration.challenge, "mock_crumbs");
    EXPECT_EQ(registration.registration, StubNativeAuthAPI::registration());
    const auto options = PasskeyRegistrationOptions::fromJSON(registration.options);
    // Stops the test here, since the options are dereferenced below.
    ASSERT_TRUE(options);
    EXPECT_EQ(options->challenge, "fake_nonce_abc");
    EXPECT_EQ(options->userID, "user-1");
    EXPECT_EQ(options->relyingPartyID, StubNativeAuthAPI::host);
    const auto assertion =
        PasskeyAssertionOptions::fromJSON(await(stub.passkeyAuthenticationOptions({})).options);
    ASSERT_TRUE(assertion);
    EXPECT_EQ(assertion->challenge, "mock_signed");
    // An empty list names no credential, which in WebAuthn leaves the choice to the passkeys held
    // for the relying party.
    EXPECT_TRUE(assertion->allowedCredentialIDs.isEmpty());

    StubPasskeys passkeys;
    // The relying party passed here differs from the one in the options; the stub records it
    // without comparing them.
    EXPECT_EQ(await(passkeys.registerPasskey(*options, "anything.example")),
              WebAuthnRegistrationResponse("cred-1", "{}", "att"));
    passkeys.failure = AuthorizationFailure::cancelled();
    EXPECT_EQ(awaitError<AuthorizationFailure>(passkeys.assertPasskey(*assertion, "x.example", true)),
              AuthorizationFailure::cancelled());
    // The assertion that failed is in the log as well.
    EXPECT_EQ(passkeys.relyingParties, (QList<QString>{"anything.example", "x.example"}));

    auto preview = makeSignInPreview();
    EXPECT_EQ(await(preview.apple->authorize("digest")).identityToken, "mock.persona.ticket");
    preview.apple->failure = AuthorizationFailure::failed("No.");
    EXPECT_EQ(awaitError<AuthorizationFailure>(preview.apple->authorize("d2")),
              AuthorizationFailure::failed("No."));
    EXPECT_EQ(preview.apple->hashedNonces, (QList<QString>{"digest", "d2"}));
    // The failure is still set, yet the credential state is answered: it affects only authorize().
    EXPECT_EQ(await(preview.apple->credentialState("any")), AppleCredentialState::authorized);
}

} // namespace orvane::ORVANE_TEST_FILE
