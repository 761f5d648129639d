// The doors beside e-mail: a web provider through the browser and the orvane:// callback,
// Sign in with Apple and passkeys over scripted platform services.

#include "tests/onboarding/OnboardingFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace orvane::ORVANE_TEST_FILE {

using test::answeredDraft;
using test::RecordedRequest;
using test::ScriptedResponse;

namespace {

// Default answer of the exchange, Apple, completion and passkey verify steps, so a door ends
// signed in unless a test overrides its step.
const QByteArray kToken = R"({"token":"session-token","expiresAt":"2030-01-01T00:00:00Z"})";
const QString kCode = QString(43, 'c');

// The handler and the browser callback read the members below when they run, not when they are
// installed. A test can therefore change an answer between two calls, and the next request gets
// the new one.
class SignInDoorTest : public test::OnboardingFixture {
protected:
    void SetUp() override {
        OnboardingFixture::SetUp();
        server.setHandler([this](const RecordedRequest& request) { return answer(request); });
        // The browser comes back with the state of the start request unless told otherwise.
        web->callback = [this](const QUrl&) {
            QUrl url("orvane://auth/callback");
            QUrlQuery query;
            // Without an override the state is echoed from the latest start request, so the start
            // must have reached the server before the browser comes back. With no such request the
            // state would be an empty string.
            query.addQueryItem("state", callbackState.value_or(startBody()["state"].toString()));
            if (callbackError)
                query.addQueryItem("error", *callbackError);
            else
                query.addQueryItem("code", kCode);
            // An error takes the place of the code, never joins it; the state goes along in both
            // cases.
            url.setQuery(query);
            return url;
        };
    }

    // Routes by path alone, ignoring method and body. A path not listed gets the 404 at the end,
    // so a step the model newly calls needs an entry here.
    ScriptedResponse answer(const RecordedRequest& request) {
        const QString path = request.path();
        if (path == "/mobile-connect/social")
            return ScriptedResponse::json(200, R"({"url":"https://accounts.example/start"})");
        if (path == "/mobile-connect/exchange")
            return ScriptedResponse::json(200, exchangeAnswer);
        // Both completions share one answer, so a test that sets completeAnswer must use the error
        // code of the door it drives.
        if (path == "/mobile-connect/social/complete" || path == "/mobile-connect/apple/complete")
            return completeAnswer;
        if (path == "/mobile-connect/apple")
            return ScriptedResponse::json(200, appleAnswer);
        if (path == "/mobile-connect/passkey/authenticate/options" ||
            path == "/mobile-connect/passkey/register/options")
            return ScriptedResponse::json(200, passkeyOptions);
        // This answer is a whole response, so a test can change its status too; the exchange and
        // Apple answers are bodies that go out with 200.
        if (path == "/mobile-connect/passkey/authenticate/verify")
            return passkeyVerify;
        if (path == "/mobile-connect/passkey/register/verify")
            return ScriptedResponse::json(204, "");
        return ScriptedResponse::json(404, R"({"error":{"message":"Not found"}})");
    }

    // The latest start request.
    QJsonObject startBody() const {
        QJsonObject body;
        // Later requests overwrite earlier ones, so the last start wins. No start, or a body that
        // isn't a JSON object, gives an empty object.
        for (const RecordedRequest& request : server.requests()) {
            if (request.path() == "/mobile-connect/social")
                body = QJsonDocument::fromJson(request.body).object();
        }
        return body;
    }

    // Counts over the whole test, across the models it has made, not only the latest one.
    int count(const QString& path) const {
        int n = 0;
        for (const RecordedRequest& request : server.requests())
            n += request.path() == path ? 1 : 0;
        return n;
    }

    // Unset means the callback behaves well: the state matches and a code is sent.
    std::optional<QString> callbackState;
    std::optional<QString> callbackError;
    QByteArray exchangeAnswer = kToken;
    QByteArray appleAnswer = kToken;
    ScriptedResponse completeAnswer = ScriptedResponse::json(200, kToken);
    QByteArray passkeyOptions =
        R"({"options":{"challenge":"Y2hhbGxlbmdlLWJ5dGVz","user":{"id":"dXNlcg","name":"ada"}},"challenge":"c1"})";
    ScriptedResponse passkeyVerify = ScriptedResponse::json(200, kToken);
};

} // namespace

TEST_F(SignInDoorTest, ProviderSignInEndsInAnAdoptedSession) {
    OnboardingModel& m = makeModel();
    test::await(m.signInWithProvider(WebSignInProvider::google, OnboardingModel::AppleDoor::signIn));
    // Comparing the whole list also proves that the browser was opened just once, at the address
    // the start step returned.
    EXPECT_EQ(web->opened, QList<QUrl>{QUrl("https://accounts.example/start")});
    EXPECT_FALSE(startBody().contains("answers")); // the sign-in door sends none
    EXPECT_TRUE(session->state().isSignedIn());
    EXPECT_TRUE(m.isFinished());
    EXPECT_FALSE(m.isBusy());
}

TEST_F(SignInDoorTest, ACallbackWithAnotherStateIsRefused) {
    callbackState = "someone-elses-state";
    OnboardingModel& m = makeModel();
    test::await(m.signInWithProvider(WebSignInProvider::microsoft, OnboardingModel::AppleDoor::signUp));
    EXPECT_EQ(m.error(), QString("Signing in with Microsoft didn't finish. Try again."));
    EXPECT_TRUE(m.canRetry());
    EXPECT_EQ(count("/mobile-connect/exchange"), 0); // the code is never exchanged
    EXPECT_FALSE(session->state().isSignedIn());
}

// Known callback errors have their own sentence, and an unlinked account offers no retry. An
// unknown one such as something_new falls back to the general sentence, the same one a wrong state
// gives.
TEST_F(SignInDoorTest, ProviderCallbackErrorsAndAClosedPage) {
    const struct {
        const char* error;
        QString sentence;
        bool retry;
    } cases[] = {
        {"account_not_linked",
         "An account already uses this email. Sign in to it another way, then link Microsoft in Settings, "
         "under "
         "Connected accounts.",
         false},
        {"expired", "Your Microsoft sign-in timed out. Try again.", true},
        {"something_new", "Signing in with Microsoft didn't finish. Try again.", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        callbackError = c.error;
        OnboardingModel& m = makeModel();
        test::await(m.signInWithProvider(WebSignInProvider::microsoft, OnboardingModel::AppleDoor::signUp));
        EXPECT_EQ(m.error(), c.sentence);
        EXPECT_EQ(m.canRetry(), c.retry);
    }
    // callbackError still holds something_new from the last row. The missing error below thus
    // shows that closing the page counts as a cancellation, told without any message or retry.
    web->error = HandoffSignInError::cancelled();
    OnboardingModel& m = makeModel();
    test::await(m.signInWithProvider(WebSignInProvider::google, OnboardingModel::AppleDoor::signUp));
    EXPECT_EQ(m.error(), std::nullopt);
    EXPECT_FALSE(m.hasRetryAction());
    EXPECT_FALSE(m.isBusy());
}

// The exchange succeeds but returns a continuation instead of a token. The model keeps it in the
// draft's provider, asks the questions, and then completes with it.
TEST_F(SignInDoorTest, AProviderThatNeedsAnswersAsksThemThenCompletes) {
    exchangeAnswer = R"({"needsAnswers":true,"continuation":"cont-1"})";
    OnboardingModel& m = makeModel();
    m.updateDraft([](OnboardingDraft& d) { d.name = "Ada"; });
    test::await(m.signInWithProvider(WebSignInProvider::microsoft, OnboardingModel::AppleDoor::signIn));
    EXPECT_TRUE(m.needsSentence());
    EXPECT_EQ(m.mode(), OnboardingModel::Mode::withProvider(WebSignInProvider::microsoft));
    EXPECT_TRUE(m.path().isEmpty()); // role not answered: the first question
    // The exchange answer carries no address, so the sentence names the account instead.
    EXPECT_EQ(m.sentence().phrase(SentenceBlank::email), QString("your Microsoft account"));
    // The draft is saved, but the continuation must stay out of what is written.
    EXPECT_FALSE(savedJSON().contains("cont-1"));

    OnboardingDraft draft = answeredDraft();
    // setDraft replaces the whole draft, so without this copy the continuation would be lost and
    // there would be nothing to complete with.
    draft.provider = m.draft().provider;
    m.setDraft(draft);
    m.goToQuestion(OnboardingQuestion::tools);
    m.advance();
    // advance() hands back nothing to await, so the test runs the event loop until the completion
    // it set off is done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.isFinished(); }, 5000));
    EXPECT_EQ(count("/mobile-connect/social/complete"), 1);
    EXPECT_TRUE(session->state().isSignedIn());
}

TEST_F(SignInDoorTest, ARefusedProviderContinuationReturnsToTheAccountStep) {
    exchangeAnswer = R"({"needsAnswers":true,"continuation":"cont-1"})";
    completeAnswer =
        ScriptedResponse::json(400, R"({"error":{"message":"Gone","code":"SOCIAL_CONTINUATION_INVALID"}})");
    OnboardingModel& m = makeModel();
    // With the questions already answered, the one call below goes from the exchange straight on
    // to the completion, which is refused.
    m.setDraft(answeredDraft());
    test::await(m.signInWithProvider(WebSignInProvider::google, OnboardingModel::AppleDoor::signUp));
    EXPECT_EQ(m.currentStep(), OnboardingStep::account());
    EXPECT_EQ(m.error(), OnboardingModel::providerTimeoutMessage(WebSignInProvider::google));
    EXPECT_EQ(m.mode(), OnboardingModel::Mode::email());
    EXPECT_FALSE(m.draft().provider);
}

TEST_F(SignInDoorTest, AppleNeedsAnswersKeepsTheNameAndExpiresWithTheServer) {
    appleAnswer = R"({"needsAnswers":true,"continuation":"apple-cont"})";
    apple->credential = AppleCredential{"id-token", "apple-user", QString("ada@icloud.example"),
                                        AppleFullName{QString("Ada"), QString("Lovelace")}};
    OnboardingModel& m = makeModel();
    test::await(m.signInWithApple(OnboardingModel::AppleDoor::signIn));
    EXPECT_EQ(apple->nonces.size(), 1);
    // The name is joined from the given and family names of the credential, "Ada" and "Lovelace".
    EXPECT_EQ(m.draft().name, "Ada Lovelace");
    EXPECT_EQ(m.mode(), OnboardingModel::Mode::apple());
    EXPECT_TRUE(m.needsSentence());
    EXPECT_EQ(m.sentence().phrase(SentenceBlank::email), QString("ada@icloud.example"));
    EXPECT_FALSE(savedJSON().contains("apple-cont"));

    completeAnswer =
        ScriptedResponse::json(400, R"({"error":{"message":"Late","code":"APPLE_CONTINUATION_EXPIRED"}})");
    OnboardingDraft draft = answeredDraft();
    // Carries the Apple continuation into the fresh draft, as finishAppleSignIn needs it.
    draft.apple = m.draft().apple;
    m.setDraft(draft);
    test::await(m.finishAppleSignIn(*draft.apple));
    EXPECT_EQ(m.error(), OnboardingModel::appleTimedOutMessage);
    EXPECT_EQ(m.currentStep(), OnboardingStep::account());
    EXPECT_TRUE(m.canRetry());

    // A failure of the platform brings its own sentence, which reaches the screen word for word.
    apple->failure = AuthorizationFailure::unavailable("The system sign-in is not available right now.");
    m.clearFailure();
    test::await(m.signInWithApple(OnboardingModel::AppleDoor::signUp));
    EXPECT_EQ(m.error(), QString("The system sign-in is not available right now."));
}

TEST_F(SignInDoorTest, PasskeySignInAndTheOffer) {
    OnboardingModel& m = makeModel();
    test::await(m.signInWithPasskey());
    EXPECT_EQ(passkeys->assertions, 1);
    EXPECT_TRUE(session->state().isSignedIn());
    EXPECT_TRUE(m.isFinished());
    EXPECT_EQ(m.passkeyOffer(), std::nullopt);

    offerCapabilities(OnboardingCapabilities{false, false, false, true, {}, {}, {}, {}});
    OnboardingModel& offered = makeModel();
    offered.finishSignIn(true);
    ASSERT_TRUE(offered.passkeyOffer());
    // Cancelling the system prompt still counts as a registration attempt. It closes the offer and
    // lets onboarding finish, with no passkey reported as saved.
    passkeys->failure = AuthorizationFailure::cancelled();
    test::await(offered.savePasskey());
    EXPECT_EQ(passkeys->registrations, 1);
    EXPECT_FALSE(offered.passkeyOffer());
    EXPECT_TRUE(offered.isFinished());
    EXPECT_FALSE(offered.passkeySaved());
}

TEST_F(SignInDoorTest, PasskeyFailures) {
    passkeyVerify = ScriptedResponse::json(503, R"({"error":{"message":"Down"}})");
    OnboardingModel& m = makeModel();
    test::await(m.signInWithPasskey());
    // For a 503 the message from the server's error body is shown as it is.
    EXPECT_EQ(m.error(), QString("Down"));
    ASSERT_TRUE(m.canRetry());
    passkeyVerify = ScriptedResponse::json(200, kToken);
    m.retry();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.isFinished(); }, 5000));
    // One request from the failed attempt and one from the retry.
    EXPECT_EQ(count("/mobile-connect/passkey/authenticate/options"), 2); // new options each time

    // The inner options lack a challenge, though the outer one is there. Verification would
    // succeed by now, so the error can only come from reading the options, and trying again isn't
    // offered.
    passkeyOptions = R"({"options":{},"challenge":"c1"})";
    OnboardingModel& unreadable = makeModel();
    test::await(unreadable.signInWithPasskey());
    EXPECT_EQ(unreadable.error(), OnboardingModel::passkeyOptionsUnreadableMessage);
    EXPECT_FALSE(unreadable.hasRetryAction());

    // On a server without a relying party nothing starts.
    environment = ServerEnvironment::custom(QUrl("http://localhost:8787"));
    OnboardingModel& local = makeModel();
    test::await(local.signInWithPasskey());
    EXPECT_FALSE(local.isBusy());
    // passkeyOptions is still the unreadable one, so an attempt that got as far as reading it
    // would have left an error here.
    EXPECT_EQ(local.error(), std::nullopt);
}

} // namespace orvane::ORVANE_TEST_FILE
