// What the sign-up and sign-in screens say when a step's answer is lost after the service acted,
// and what trying again sends: never a code, token or proof the service may have used up.

#include "tests/onboarding/OnboardingFixture.h"

#include "kit/errors/PresentableError.h"
#include "tests/support/LosingRelay.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace orvane::ORVANE_TEST_FILE {

using test::answeredDraft;
using test::RecordedRequest;
using test::ScriptedResponse;

namespace {

const QByteArray kToken = R"({"token":"session-token","expiresAt":"2030-01-01T00:00:00Z"})";
const QByteArray kPasskeyOptions =
    R"({"options":{"challenge":"Y2hhbGxlbmdlLWJ5dGVz","user":{"id":"dXNlcg","name":"ada"}},"challenge":"c1"})";

class SignInLostAnswerTest : public test::OnboardingFixture {
protected:
    void SetUp() override {
        OnboardingFixture::SetUp();
        server.setHandler([this](const RecordedRequest& request) { return answer(request); });
        apple->credential =
            AppleCredential{"id-token", "apple-user", QString("ada@icloud.example"), std::nullopt};
        // The browser comes back with a new one-time code for each visit.
        web->callback = [this](const QUrl&) {
            QUrlQuery query;
            query.addQueryItem("state", lastBody("/mobile-connect/social")["state"].toString());
            query.addQueryItem("code", QString(43, QLatin1Char(char('a' + web->opened.size()))));
            QUrl url("orvane://auth/callback");
            url.setQuery(query);
            return url;
        };
    }

    QUrl serviceUrl() const override { return relay.baseUrl(); }

    ScriptedResponse answer(const RecordedRequest& request) {
        const QString path = request.path();
        if (path == "/mobile-connect/sign-up")
            return ScriptedResponse::json(200, R"({"proof":"proof-1","sent":true})");
        if (path == "/mobile-connect/sign-up/resend")
            return ScriptedResponse::json(200, R"({"sent":true})");
        if (path == "/mobile-connect/social")
            return ScriptedResponse::json(200, R"({"url":"https://accounts.example/start"})");
        if (path == "/mobile-connect/apple" || path == "/mobile-connect/exchange")
            return ScriptedResponse::json(
                200, continuation ? R"({"needsAnswers":true,"continuation":"cont-1"})" : kToken);
        if (path.startsWith("/mobile-connect/passkey/") && path.endsWith("/options")) {
            // A new challenge for each ceremony.
            QByteArray options = kPasskeyOptions;
            options.replace("\"c1\"", "\"c" + QByteArray::number(server.requests().size()) + "\"");
            return ScriptedResponse::json(200, options);
        }
        if (path == "/mobile-connect/passkey/register/verify")
            return ScriptedResponse::json(204, "");
        if (path.startsWith("/mobile-connect/"))
            return ScriptedResponse::json(200, kToken);
        return ScriptedResponse::json(404, R"({"error":{"message":"Not found"}})");
    }

    QJsonObject lastBody(const QString& path) const {
        QJsonObject body;
        for (const RecordedRequest& request : server.requests()) {
            if (request.path() == path)
                body = QJsonDocument::fromJson(request.body).object();
        }
        return body;
    }

    // Whether any step went out twice with the same body.
    std::optional<QString> sentTwice() const {
        QSet<QByteArray> seen;
        for (const RecordedRequest& request : server.requests()) {
            // Asking for passkey options again is harmless: nothing in them is used up.
            if (request.method != "POST" || request.path().endsWith("/options"))
                continue;
            const QByteArray sent = request.path().toUtf8() + " " + request.body;
            if (seen.contains(sent))
                return request.path();
            seen.insert(sent);
        }
        return std::nullopt;
    }

    void loseAnswerOf(const QString& path) {
        relay.loseAnswers([path](const RecordedRequest& request) { return request.path() == path; });
    }

    // Waits for the model to be done with what it was doing once `sent` steps reached the service.
    void settle(OnboardingModel& m, qsizetype sent) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() >= sent && !m.isBusy(); }, 5000));
    }

    test::LosingRelay relay{server.baseUrl()};
    bool continuation = false; // the doors ask for the answers before they finish
};

struct Row {
    const char* call;
    const char* path; // the step whose answer is lost
    // Brings the model to the step and makes it; the step's answer is lost.
    std::function<void(OnboardingModel&)> make;
    // Whether the screen offers to try again, and whether that may send the same step again
    // (asking for a code anew; nothing the service may have used up).
    bool retry;
    bool resendsSame;
};

} // namespace

// Each step the screens make, its answer lost once the service acted: the screen says that it
// may have gone through and what to do, never that a code was wrong nor to check the connection;
// trying again starts the step over and never sends what the service may have used up again.
TEST_F(SignInLostAnswerTest, EveryStepWhoseAnswerIsLostIsToldAndStartedOver) {
    const auto onAccount = [](OnboardingModel& m) {
        OnboardingDraft draft = answeredDraft();
        draft.email = "ada@example.com";
        m.setDraft(draft);
        m.setPath(OnboardingModel::pathTo(OnboardingStep::account()));
        m.setPassword("correct horse battery");
        m.setConfirmPassword("correct horse battery");
    };
    const Row rows[] = {
        {"startSignUp", "/mobile-connect/sign-up",
         [&](OnboardingModel& m) {
             onAccount(m);
             loseAnswerOf("/mobile-connect/sign-up");
             test::await(m.signUpWithEmail());
         },
         true, true},
        {"resendCode", "/mobile-connect/sign-up/resend",
         [&](OnboardingModel& m) {
             onAccount(m);
             test::await(m.signUpWithEmail());
             clock = clock.addSecs(OnboardingModel::resendWaitSeconds);
             loseAnswerOf("/mobile-connect/sign-up/resend");
             test::await(m.resendCode());
         },
         true, true},
        {"verifyCode", "/mobile-connect/sign-up/verify",
         [&](OnboardingModel& m) {
             onAccount(m);
             test::await(m.signUpWithEmail());
             loseAnswerOf("/mobile-connect/sign-up/verify");
             m.setOtp("123456"); // six digits send themselves
             settle(m, 2);
         },
         true, false},
        {"signInWithApple", "/mobile-connect/apple",
         [&](OnboardingModel& m) {
             loseAnswerOf("/mobile-connect/apple");
             test::await(m.signInWithApple(OnboardingModel::AppleDoor::signIn));
         },
         true, false},
        {"completeAppleSignIn", "/mobile-connect/apple/complete",
         [&](OnboardingModel& m) {
             continuation = true;
             test::await(m.signInWithApple(OnboardingModel::AppleDoor::signIn));
             continuation = false;
             ASSERT_TRUE(m.draft().apple);
             OnboardingDraft draft = answeredDraft();
             draft.apple = m.draft().apple;
             m.setDraft(draft);
             loseAnswerOf("/mobile-connect/apple/complete");
             test::await(m.finishAppleSignIn(*draft.apple));
         },
         true, false},
        {"startProviderSignIn", "/mobile-connect/social",
         [&](OnboardingModel& m) {
             loseAnswerOf("/mobile-connect/social");
             test::await(m.signInWithProvider(WebSignInProvider::google, OnboardingModel::AppleDoor::signIn));
         },
         true, false},
        {"exchangeCode", "/mobile-connect/exchange",
         [&](OnboardingModel& m) {
             loseAnswerOf("/mobile-connect/exchange");
             test::await(m.signInWithProvider(WebSignInProvider::google, OnboardingModel::AppleDoor::signIn));
         },
         true, false},
        {"completeProviderSignIn", "/mobile-connect/social/complete",
         [&](OnboardingModel& m) {
             m.setDraft(answeredDraft());
             continuation = true;
             loseAnswerOf("/mobile-connect/social/complete");
             test::await(m.signInWithProvider(WebSignInProvider::google, OnboardingModel::AppleDoor::signUp));
             continuation = false;
         },
         true, false},
        {"verifyPasskeyAuthentication", "/mobile-connect/passkey/authenticate/verify",
         [&](OnboardingModel& m) {
             loseAnswerOf("/mobile-connect/passkey/authenticate/verify");
             test::await(m.signInWithPasskey());
         },
         true, false},
        {"verifyPasskeyRegistration", "/mobile-connect/passkey/register/verify",
         [&](OnboardingModel& m) {
             test::await(session->adoptSession(HandoffExchangeResponse{"session-token", clock.addDays(30)}));
             offerCapabilities(OnboardingCapabilities{false, false, false, true, {}, {}, {}, {}});
             m.finishSignIn(true);
             ASSERT_TRUE(m.passkeyOffer());
             loseAnswerOf("/mobile-connect/passkey/register/verify");
             test::await(m.savePasskey());
         },
         false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.call);
        server.clear();
        session->setState(SessionState::signedOut());
        OnboardingModel& m = makeModel();
        const int lostBefore = relay.lost();
        row.make(m);
        ASSERT_EQ(relay.lost(), lostBefore + 1) << "no answer was lost";
        ASSERT_FALSE(m.isBusy());
        EXPECT_EQ(m.error(),
                  PresentableError::from(unconfirmedSignInFailure(QString::fromLatin1(row.call))).message());
        EXPECT_EQ(m.fieldError(), std::nullopt);
        EXPECT_EQ(m.attemptsRemaining().value_or(OnboardingModel::codeAttempts),
                  OnboardingModel::codeAttempts);
        if (row.retry) {
            EXPECT_FALSE(session->state().isSignedIn());
        }
        EXPECT_EQ(m.canRetry(), row.retry);
        EXPECT_EQ(sentTwice(), std::nullopt);
        if (!row.retry)
            continue;
        const qsizetype sent = server.requests().size();
        m.retry();
        settle(m, sent + 1);
        EXPECT_EQ(m.error(), std::nullopt);
        if (!row.resendsSame) {
            EXPECT_EQ(sentTwice(), std::nullopt) << "trying again sent a used step again";
        }
        // A door whose continuation may be used up starts over rather than finishing with it.
        EXPECT_EQ(m.draft().apple, std::nullopt);
    }
}

} // namespace orvane::ORVANE_TEST_FILE
