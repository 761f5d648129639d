/*
 * Checks the requests that the sign-in, session and sign-out calls of OrvaneClient send to a
 * loopback server, and how answers and failures come back. The two table tests hand their rows to
 * expectRequests, which queues a row's answer, awaits its call and compares the one recorded
 * request with the row. The other tests script the server by hand, because they need a changed
 * token, several answers in turn or a slow server. An answer has to be queued before the call that
 * consumes it.
 */
#include "tests/api/account/ClientFixture.h"

#include <QElapsedTimer>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;
using test::CallCase;
using test::ScriptedResponse;

namespace {

using Client = std::shared_ptr<OrvaneClient>;

// Adds nothing to the fixture but a suite name. GoogleTest builds a new object for each test, so
// server, client, token and recorded events start fresh, and a test that clears the token does not
// affect the next one.
class AuthCallsTest : public test::ClientFixture {};

// Both keys are needed: a similar answer without expiresAt must fail to decode further down. This
// is a token the server hands out, not the fixture's tok-A, which the Authorization header
// carries.
const QByteArray token = R"({"token":"s1","expiresAt":"2026-12-31T00:00:00Z"})";
const QByteArray challenge = R"({"options":{},"challenge":"c1"})";

// Sets two fields and leaves the rest at their defaults. The calls and answersJSON() both start
// from here, so a changed value moves the request and the expected body together.
SentenceAnswers sampleAnswers() {
    SentenceAnswers answers;
    answers.name = "Ada";
    answers.workspaceName = "Acme";
    return answers;
}

// The request bodies of the table, kept short: only the keys that tell the calls apart.
QByteArray answersJSON() {
    return OrvaneCoding::encode(sampleAnswers());
}

} // namespace

TEST_F(AuthCallsTest, SignInCallsGoUnderTheHandoffPrefix) {
    // Must be built from the same arguments as the assertion in the verifyPasskeyAuthentication
    // row, because it is spliced into that row's expected body.
    const QByteArray webAuthnAssertion =
        OrvaneCoding::encode(WebAuthnAssertionResponse("id", "c", "a", "s", {}));
    // After the body come two flags: whether the bearer token is sent, then whether x-workspace-id
    // is. The fixture has both values, so false proves that the call leaves the header out, not
    // that there was nothing to send. Here only the two passkey registration calls send the token,
    // and none sends the workspace. Bodies are compared byte for byte, so their keys stand in
    // sorted order.
    const QList<CallCase> cases{
        {"fetchCapabilities",
         [](Client c) -> QCoro::Task<void> { co_await c->fetchCapabilities(CancellationToken()); }, "GET",
         "/mobile-connect/capabilities", std::nullopt, false, false},
        {"startSignUp",
         [](Client c) -> QCoro::Task<void> {
             // The request is a local of the coroutine, so it stays in the coroutine frame while
             // the awaited call is suspended.
             SignUpRequest request{sampleAnswers(), "a@b.c", "pw", false};
             co_await c->startSignUp(request, CancellationToken());
         },
         "POST", "/mobile-connect/sign-up",
         R"({"answers":)" + answersJSON() + R"(,"email":"a@b.c","password":"pw","setupTipsOptIn":false})",
         false, false, ScriptedResponse::json(200, R"({"proof":"p1"})")},
        {"resendCode",
         [](Client c) -> QCoro::Task<void> { co_await c->resendCode("a@b.c", "p1", CancellationToken()); },
         "POST", "/mobile-connect/sign-up/resend", R"({"email":"a@b.c","proof":"p1"})", false, false,
         ScriptedResponse::json(204, "")},
        {"verifyCode",
         [](Client c) -> QCoro::Task<void> {
             VerifyOTPRequest request{"a@b.c", "123456", "p1"};
             co_await c->verifyCode(request, CancellationToken());
         },
         "POST", "/mobile-connect/sign-up/verify",
         R"({"email":"a@b.c","otp":"123456","platform":"macos","proof":"p1"})", false, false,
         ScriptedResponse::json(200, token)},
        {"finishSignUp",
         [](Client c) -> QCoro::Task<void> {
             SignUpFinishRequest request{"a@b.c", "p1"};
             co_await c->finishSignUp(request, CancellationToken());
         },
         "POST", "/mobile-connect/sign-up/finish", R"({"email":"a@b.c","platform":"macos","proof":"p1"})",
         false, false, ScriptedResponse::json(200, token)},
        {"signInWithApple",
         [](Client c) -> QCoro::Task<void> {
             AppleSignInRequest request{"idt", "n1"};
             co_await c->signInWithApple(request, CancellationToken());
         },
         "POST", "/mobile-connect/apple", R"({"identityToken":"idt","nonce":"n1","platform":"macos"})", false,
         false, ScriptedResponse::json(200, token)},
        {"completeAppleSignIn",
         [](Client c) -> QCoro::Task<void> {
             // The trailing true appears in the body as setupTipsOptIn. completeProviderSignIn
             // below takes no such value, and its body has no such key.
             AppleCompleteRequest request{"k1", sampleAnswers(), true};
             co_await c->completeAppleSignIn(request, CancellationToken());
         },
         "POST", "/mobile-connect/apple/complete",
         R"({"answers":)" + answersJSON() +
             R"(,"continuation":"k1","platform":"macos","setupTipsOptIn":true})",
         false, false, ScriptedResponse::json(200, token)},
        {"startProviderSignIn",
         [](Client c) -> QCoro::Task<void> {
             ProviderSignInRequest request{WebSignInProvider::microsoft, "ch", "st"};
             co_await c->startProviderSignIn(request, CancellationToken());
         },
         "POST", "/mobile-connect/social",
         R"({"codeChallenge":"ch","platform":"macos","provider":"microsoft","state":"st"})", false, false,
         ScriptedResponse::json(200, R"({"url":"https://id.example/start"})")},
        {"exchangeCode",
         [](Client c) -> QCoro::Task<void> { co_await c->exchangeCode("k", "v", CancellationToken()); },
         "POST", "/mobile-connect/exchange", R"({"code":"k","code_verifier":"v"})", false, false,
         ScriptedResponse::json(200, token)},
        {"completeProviderSignIn",
         [](Client c) -> QCoro::Task<void> {
             ProviderCompleteRequest request{"k1", sampleAnswers()};
             co_await c->completeProviderSignIn(request, CancellationToken());
         },
         "POST", "/mobile-connect/social/complete",
         R"({"answers":)" + answersJSON() + R"(,"continuation":"k1","platform":"macos"})", false, false,
         ScriptedResponse::json(200, token)},
        {"passkeyRegistrationOptions",
         [](Client c) -> QCoro::Task<void> { co_await c->passkeyRegistrationOptions(CancellationToken()); },
         "POST", "/mobile-connect/passkey/register/options", "{}", true, false,
         ScriptedResponse::json(200, challenge)},
        {"verifyPasskeyRegistration reads no body",
         [](Client c) -> QCoro::Task<void> {
             // The HTML answer would fail a JSON decoder, so this row passes only if the call
             // takes a 200 as success without decoding the body.
             PasskeyRegistrationVerifyRequest request{WebAuthnRegistrationResponse("id", "c", "a"), "c1"};
             co_await c->verifyPasskeyRegistration(request, CancellationToken());
         },
         "POST", "/mobile-connect/passkey/register/verify",
         R"({"challenge":"c1","response":)" +
             OrvaneCoding::encode(WebAuthnRegistrationResponse("id", "c", "a")) + "}",
         true, false, ScriptedResponse::json(200, "<html>ok</html>")},
        {"passkeyAuthenticationOptions",
         [](Client c) -> QCoro::Task<void> { co_await c->passkeyAuthenticationOptions(CancellationToken()); },
         "POST", "/mobile-connect/passkey/authenticate/options", "{}", false, false,
         ScriptedResponse::json(200, challenge)},
        {"verifyPasskeyAuthentication",
         [](Client c) -> QCoro::Task<void> {
             PasskeyAuthenticationVerifyRequest request{WebAuthnAssertionResponse("id", "c", "a", "s", {}),
                                                        "c1"};
             co_await c->verifyPasskeyAuthentication(request, CancellationToken());
         },
         "POST", "/mobile-connect/passkey/authenticate/verify",
         R"({"challenge":"c1","platform":"macos","response":)" + webAuthnAssertion + "}", false, false,
         ScriptedResponse::json(200, token)},
        {"exchange (browser hand-off)",
         [](Client c) -> QCoro::Task<void> { co_await c->exchange("k", "v", CancellationToken()); }, "POST",
         "/mobile-connect/exchange", R"({"code":"k","code_verifier":"v"})", false, false,
         ScriptedResponse::json(200, token)},
    };
    // The ASSERT_EQ inside leaves expectRequests at once, so a row that sends no request, or two,
    // ends the table there and later rows are not tried.
    expectRequests(cases);
}

TEST_F(AuthCallsTest, SessionCallsUseTheApiAndSignOutScopes) {
    // The three reads send token and workspace; signOut sends the token alone, with an empty JSON
    // object as its body. The workspaces list may be missing from the second answer, while the
    // role in the first may not.
    const QList<CallCase> cases{
        {"getSession", [](Client c) -> QCoro::Task<void> { co_await c->getSession(CancellationToken()); },
         "GET", "/api/session", std::nullopt, true, true,
         ScriptedResponse::json(200, R"({"user":{"id":"u","email":"e","role":"owner"},"workspaceId":"w"})")},
        {"listWorkspaces",
         [](Client c) -> QCoro::Task<void> { co_await c->listWorkspaces(CancellationToken()); }, "GET",
         "/api/workspaces", std::nullopt, true, true,
         ScriptedResponse::json(200, R"({"currentWorkspaceId":"w"})")},
        {"listAccountWorkspaces",
         [](Client c) -> QCoro::Task<void> { co_await c->listAccountWorkspaces(CancellationToken()); }, "GET",
         "/api/account/workspaces", std::nullopt, true, true,
         ScriptedResponse::json(200, R"({"account":{"email":"e"}})")},
        {"signOut", [](Client c) -> QCoro::Task<void> { co_await c->signOut(CancellationToken()); }, "POST",
         "/api/auth/sign-out", "{}", true, false, ScriptedResponse::json(204, "")},
    };
    expectRequests(cases);
}

TEST_F(AuthCallsTest, BasePathIsKeptAndATrailingSlashIgnored) {
    // Resolving the absolute path /app/ against the server's URL keeps scheme, host and port and
    // replaces the path. The base then ends in a slash, yet the expected paths have just one slash
    // at the joint.
    auto prefixed = OrvaneClient::create(ServerEnvironment::custom(server.baseUrl().resolved(QUrl("/app/"))),
                                         client->clientInfo(), tokens);
    prefixed->setLogSink([](const RequestLogEntry&) {});
    server.enqueue(ScriptedResponse::json(200, "{}"));
    await(prefixed->fetchCapabilities(CancellationToken()));
    EXPECT_EQ(server.lastRequest().path(), "/app/mobile-connect/capabilities");
    server.enqueue(ScriptedResponse::json(204, ""));
    await(prefixed->signOut(CancellationToken()));
    EXPECT_EQ(server.lastRequest().path(), "/app/api/auth/sign-out");
}

TEST_F(AuthCallsTest, PasskeyRegistrationNeedsASessionOthersDoNot) {
    // The client holds this same provider object, and accessToken() reads the field at each call,
    // so the reset takes effect for a client that already exists.
    tokens->token.reset();
    const APIError error = awaitError<APIError>(client->passkeyRegistrationOptions(CancellationToken()));
    EXPECT_EQ(error.status(), 401);
    EXPECT_EQ(error.message(), "Authentication required.");
    // Nothing was queued and nothing was received: the client makes the 401 itself, before
    // sending. A caller can't take status 401 as proof that the server answered.
    EXPECT_TRUE(server.requests().isEmpty());

    server.enqueue(ScriptedResponse::json(200, challenge));
    EXPECT_EQ(await(client->passkeyAuthenticationOptions(CancellationToken())).challenge, "c1");
}

TEST_F(AuthCallsTest, ResendReadsAnEmptyAnswerAsSent) {
    // An empty 200, an empty 204 and an empty object must all give the default receipt. An empty
    // body is not valid JSON, so the call can't simply pass it to the decoder.
    for (const auto& [status, body] :
         {std::pair{200, QByteArray()}, std::pair{204, QByteArray()}, std::pair{200, QByteArray("{}")}}) {
        server.enqueue(ScriptedResponse::json(status, body));
        EXPECT_EQ(await(client->resendCode("a@b.c", "p1", CancellationToken())), OTPResendReceipt{});
    }
    // A 200 can still report that no code went out. That is data in the receipt, not an APIError,
    // and it may bring a new proof, here p2 after the p1 that was sent.
    server.enqueue(ScriptedResponse::json(200, R"({"sent":false,"reason":"rate_limited","proof":"p2"})"));
    EXPECT_EQ(await(client->resendCode("a@b.c", "p1", CancellationToken())),
              (OTPResendReceipt{false, OTPDeliveryFailure::rateLimited, QString("p2")}));
}

TEST_F(AuthCallsTest, RefusalsReachTheCallerWithoutSessionEvents) {
    // A 401 on verifyCode means a refused code, not an ended session, and on signOut the session
    // is being left anyway. Neither may reach the handler from SetUp, which appends to events.
    server.enqueue(ScriptedResponse::json(401, R"({"error":"Invalid code"})"));
    const APIError refused = awaitError<APIError>(client->verifyCode(VerifyOTPRequest{"a", "1", "p"}, {}));
    EXPECT_EQ(refused.status(), 401);
    server.enqueue(ScriptedResponse::json(401, R"({"error":"Gone"})"));
    awaitError<APIError>(client->signOut(CancellationToken()));
    EXPECT_TRUE(events.isEmpty());

    // A 200 that lacks expiresAt is a failure too, told apart by its kind rather than its status.
    server.enqueue(ScriptedResponse::json(200, R"({"token":"s1"})"));
    EXPECT_EQ(awaitError<APIError>(client->exchange("k", "v", CancellationToken())).kind(),
              APIError::Kind::decoding);
}

TEST_F(AuthCallsTest, ExchangeCodeReadsTheOutcome) {
    // The call has two good outcomes. A session answer gives a non-null sessionResponse();
    // needsAnswers gives a continuation, the value that completeProviderSignIn sends back.
    server.enqueue(ScriptedResponse::json(200, token));
    const auto session = await(client->exchangeCode("k", "v", CancellationToken()));
    ASSERT_NE(session.sessionResponse(), nullptr);
    EXPECT_EQ(session.sessionResponse()->token, "s1");

    server.enqueue(ScriptedResponse::json(200, R"({"needsAnswers":true,"continuation":"k9"})"));
    EXPECT_EQ(await(client->exchangeCode("k", "v", CancellationToken())).continuation(), "k9");
}

TEST_F(AuthCallsTest, SignOutGivesUpOnASilentServerAfterFiveSeconds) {
    ScriptedResponse late = ScriptedResponse::json(204, "");
    // The two bounds work as a pair. The answer is held for 8000 ms, so ending below 7500 ms shows
    // that the client gave up by itself. Both numbers must stay above the client's own limit, and
    // 7500 must stay below the delay, or the test no longer tells a timeout from a late answer.
    late.delayMs = 8000;
    server.enqueue(late);
    QElapsedTimer clock;
    clock.start();
    const APIError error = awaitError<APIError>(client->signOut(CancellationToken()));
    ASSERT_TRUE(error.urlError().has_value());
    EXPECT_EQ(error.urlError()->code, URLError::timedOut);
    EXPECT_LT(clock.elapsed(), 7500);
}

} // namespace orvane::ORVANE_TEST_FILE
