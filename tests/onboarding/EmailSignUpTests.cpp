// The e-mail sign-up against the loopback server: from the first question to an adopted
// session, and the code step's resend, change of address and retry.

#include "tests/onboarding/OnboardingFixture.h"

#include "onboarding/model/OnboardingValidation.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::ORVANE_TEST_FILE {

using test::answeredDraft;
using test::RecordedRequest;
using test::ScriptedResponse;

namespace {

// Both the verify and the finish answers carry this body, so the token cannot tell which of the
// two signed the user in. A test that cares counts the requests instead.
const QByteArray kToken = R"({"token":"session-token","expiresAt":"2030-01-01T00:00:00Z"})";

// Scripts one answer per path of the sign-up service. The resend and verify answers are members,
// so a test can swap them between two steps of the same flow.
class EmailSignUpTest : public test::OnboardingFixture {
protected:
    void SetUp() override {
        // The fixture's set-up goes first, so nothing it does to the server can replace the
        // handler installed next.
        OnboardingFixture::SetUp();
        server.setHandler([this](const RecordedRequest& request) { return answer(request); });
    }

    // The members are read when a request arrives, not when the handler is installed. Setting
    // verifyAnswer after the sign-up call therefore still decides how the code step goes.
    ScriptedResponse answer(const RecordedRequest& request) {
        const QString path = request.path();
        if (path == "/mobile-connect/sign-up")
            return ScriptedResponse::json(200, R"({"proof":"proof-1","sent":true})");
        if (path == "/mobile-connect/sign-up/resend")
            return ScriptedResponse::json(200, resendAnswer);
        if (path == "/mobile-connect/sign-up/verify")
            return verifyAnswer;
        if (path == "/mobile-connect/sign-up/finish")
            return ScriptedResponse::json(200, kToken);
        // A path not listed above gets a 404, so a call to a mistyped or unexpected address
        // surfaces as an error and not as a success.
        return ScriptedResponse::json(404, R"({"error":{"message":"Not found"}})");
    }

    // Gives the first request sent to the path and ignores later ones. With no such request the
    // object is empty, so a comparison with expected fields fails without a crash.
    QJsonObject body(const QString& path) const {
        for (const RecordedRequest& request : server.requests()) {
            if (request.path() == path)
                return QJsonDocument::fromJson(request.body).object();
        }
        return {};
    }

    // Counts what has arrived up to now. To show that a request was not sent, a test must first
    // let the work finish or give it time.
    int count(const QString& path) const {
        int n = 0;
        for (const RecordedRequest& request : server.requests())
            n += request.path() == path ? 1 : 0;
        return n;
    }

    // The account step with every question answered and the account fields filled.
    OnboardingModel& onAccountStep() {
        // The passwords are set on the model and not in the draft. The one used here has 21
        // characters, so it passes the length check and sign-up can go ahead.
        OnboardingModel& m = makeModel();
        OnboardingDraft draft = answeredDraft();
        draft.email = "ada@example.com";
        m.setDraft(draft);
        m.setPath(OnboardingModel::pathTo(OnboardingStep::account()));
        m.setPassword("correct horse battery");
        m.setConfirmPassword("correct horse battery");
        return m;
    }

    // Carries no proof, unlike the answer the resend test puts in its place to see the proof
    // change.
    QByteArray resendAnswer = R"({"sent":true})";
    ScriptedResponse verifyAnswer = ScriptedResponse::json(200, kToken);
};

} // namespace

TEST_F(EmailSignUpTest, FromTheFirstQuestionToAnAdoptedSession) {
    OnboardingModel& m = makeModel();
    // The order matters: each edit answers the question the model shows at that moment. An edit
    // out of place would leave its question open, and the next round would start on the wrong
    // step.
    const std::function<void(OnboardingDraft&)> answers[] = {
        [](OnboardingDraft& d) { d.name = "Ada Lovelace"; },
        [](OnboardingDraft& d) { d.role = SignupRole::founder; },
        [](OnboardingDraft& d) { d.workspaceName = "Granite Hill"; },
        [](OnboardingDraft& d) { d.companySize = SignupCompanySize::upTo15; },
        [](OnboardingDraft& d) { d.industryChoice = SignupIndustry::construction; },
        [](OnboardingDraft& d) { d.clientType = SignupClientType::businesses; },
        [](OnboardingDraft& d) { d.useCase = SignupGoal::jobs; },
        [](OnboardingDraft& d) { d.toggleWork(SignupWork::projects); },
        [](OnboardingDraft& d) { d.togglePeople(SignupPeople::team); },
        [](OnboardingDraft& d) { d.toggleTool(SignupTool::spreadsheets); },
    };
    for (const auto& answerQuestion : answers) {
        // A copy, so the check after the refused advance compares with the step as it was before.
        const OnboardingStep before = m.currentStep();
        m.advance(); // refused until answered
        ASSERT_EQ(m.currentStep(), before);
        ASSERT_TRUE(m.fieldError());
        m.updateDraft(answerQuestion);
        m.advance();
    }
    ASSERT_EQ(m.currentStep(), OnboardingStep::account());

    // Typed with outer spaces and capitals on purpose: the request and the draft must both end up
    // with the trimmed, lower-case form.
    m.updateDraft([](OnboardingDraft& d) { d.email = "  Ada@Example.COM "; });
    m.setPassword("correct horse battery");
    m.setConfirmPassword("correct horse battery");
    // The task can be awaited, so the step is settled on the next line. Setting the code returns
    // no task here, which is why that part polls with qWaitFor.
    test::await(m.signUpWithEmail());
    ASSERT_EQ(m.currentStep(), OnboardingStep::otp());
    const QJsonObject start = body("/mobile-connect/sign-up");
    EXPECT_EQ(start["email"].toString(), "ada@example.com");
    EXPECT_EQ(start["answers"].toObject()["workspaceName"].toString(), "Granite Hill");
    EXPECT_EQ(m.draft().email, "ada@example.com");
    EXPECT_EQ(m.draft().signupProof, QString("proof-1"));
    // The scripted answer names neither number, so five attempts and a 30 second wait are what the
    // client starts with on its own.
    EXPECT_EQ(m.attemptsRemaining(), 5);
    EXPECT_EQ(m.resendSecondsRemaining(), 30);
    EXPECT_EQ(m.deliveryFailure(), std::nullopt);

    m.setOtp("123456"); // six digits send themselves
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.isFinished(); }, 5000));
    // Compares the whole object, so a surplus key fails as surely as a missing one.
    EXPECT_EQ(
        body("/mobile-connect/sign-up/verify"),
        QJsonObject(
            {{"email", "ada@example.com"}, {"otp", "123456"}, {"proof", "proof-1"}, {"platform", "macos"}}));
    EXPECT_TRUE(session->state().isSignedIn());
    const std::optional<StoredSession> stored = storage->storedSession(environment.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->token, "session-token");
    // Signing in also clears the saved draft, so a finished sign-up is not offered again.
    EXPECT_EQ(settings->onboardingDraft(), std::nullopt);
    EXPECT_FALSE(m.isBusy());
}

// The cases fix the order of the checks: address, then length, then match. The first has a bad
// address and a short password and reports the address. The second has 11 characters and a
// different confirmation and reports the length. Only the third, with 12 characters, gets as far
// as the mismatch.
TEST_F(EmailSignUpTest, InvalidInputNeverReachesTheService) {
    const struct {
        const char* name;
        QString email;
        QString password;
        QString confirmation;
        QString message;
    } cases[] = {
        {"bad address and short password", "ada@", "short", "short", OnboardingValidation::invalidEmail},
        {"11 characters, different confirmation", "ada@example.com", QString(11, 'p'), "x",
         OnboardingValidation::passwordLength},
        {"mismatch", "ada@example.com", QString(12, 'p'), QString(12, 'q'),
         OnboardingValidation::passwordMismatch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OnboardingModel& m = onAccountStep();
        m.updateDraft([&](OnboardingDraft& d) { d.email = c.email; });
        m.setPassword(c.password);
        m.setConfirmPassword(c.confirmation);
        test::await(m.signUpWithEmail());
        EXPECT_EQ(m.fieldError(), c.message);
    }
    // Missing answers lead back to the first open question, without a sentence.
    OnboardingModel& m = onAccountStep();
    // The path already stands at the account step, so this is a gap behind the current step, and
    // sign-up has to go back for it.
    m.updateDraft([](OnboardingDraft& d) { d.industryChoice.reset(); });
    test::await(m.signUpWithEmail());
    EXPECT_EQ(m.currentStep(), OnboardingStep::ask(OnboardingQuestion::industry));
    EXPECT_EQ(m.fieldError(), std::nullopt);
    // The list covers the whole test, so this one check speaks for the three cases and the missing
    // answer alike.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(EmailSignUpTest, ResendWaitsThenReplacesTheProof) {
    OnboardingModel& m = onAccountStep();
    test::await(m.signUpWithEmail());
    test::await(m.resendCode()); // inside the 30 seconds
    EXPECT_EQ(count("/mobile-connect/sign-up/resend"), 0);

    // Exactly the 30 seconds, so the wait is over at its last second and not one later.
    clock = clock.addSecs(30);
    // Failed delivery and a new proof in one answer: the proof must be replaced even though the
    // mail did not go out, and the wait starts again.
    resendAnswer = R"({"sent":false,"proof":"proof-2"})";
    test::await(m.resendCode());
    EXPECT_EQ(count("/mobile-connect/sign-up/resend"), 1);
    EXPECT_EQ(m.draft().signupProof, QString("proof-2"));
    EXPECT_EQ(m.deliveryFailure(), OTPDeliveryFailure::deliveryFailed);
    EXPECT_EQ(m.resendSecondsRemaining(), 30);

    // Going back drops the proof, which belonged to the old code, but keeps the address and
    // password so they need not be typed again.
    m.useDifferentEmail();
    EXPECT_EQ(m.currentStep(), OnboardingStep::account());
    EXPECT_EQ(m.draft().signupProof, std::nullopt);
    EXPECT_EQ(m.draft().email, "ada@example.com");
    EXPECT_EQ(m.password(), "correct horse battery");
}

TEST_F(EmailSignUpTest, AFailedVerifyRetriesByFinishingWithTheProof) {
    OnboardingModel& m = onAccountStep();
    test::await(m.signUpWithEmail());
    // Set after the sign-up call, so only the code step fails.
    verifyAnswer = ScriptedResponse::json(503, R"({"error":{"message":"Try later"}})");
    m.setOtp("123456");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.error().has_value(); }, 5000));
    EXPECT_EQ(m.otp(), "");
    ASSERT_TRUE(m.canRetry());
    // The retry goes to finish with the proof it holds. The code has been emptied by then, so
    // there is nothing to verify again, and the counts below stay at one each.
    m.retry();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.isFinished(); }, 5000));
    EXPECT_EQ(count("/mobile-connect/sign-up/verify"), 1);
    EXPECT_EQ(count("/mobile-connect/sign-up/finish"), 1);
    EXPECT_TRUE(session->state().isSignedIn());
}

TEST_F(EmailSignUpTest, ALockedCodeIsNotSent) {
    OnboardingModel& m = onAccountStep();
    test::await(m.signUpWithEmail());
    verifyAnswer =
        ScriptedResponse::json(429, R"({"error":{"message":"Slow","code":"RATE_LIMITED","retryAfter":30}})");
    m.setOtp("111111");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.isCodeLocked(); }, 5000));
    EXPECT_EQ(m.lockSecondsRemaining(), 30);
    // Six digits would normally send themselves; the lock has to stop that.
    m.setOtp("222222");
    // quiet: time for what must not happen
    QTest::qWait(50);
    EXPECT_EQ(count("/mobile-connect/sign-up/verify"), 1);
    clock = clock.addSecs(30);
    verifyAnswer = ScriptedResponse::json(200, kToken);
    m.setOtp("333333");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.isFinished(); }, 5000));
    // Two, for 111111 and 333333. The code typed during the lock was neither sent nor kept for
    // later.
    EXPECT_EQ(count("/mobile-connect/sign-up/verify"), 2);
}

TEST_F(EmailSignUpTest, WithAHandlerTheSessionStoreIsLeftAlone) {
    OnboardingModel& m = onAccountStep();
    std::optional<HandoffExchangeResponse> handed;
    // The lambda holds a reference to a local, so the test waits for the model to finish before it
    // reads the value or returns.
    m.onSignedIn = [&handed](HandoffExchangeResponse response) -> QCoro::Task<void> {
        handed = response;
        co_return;
    };
    test::await(m.signUpWithEmail());
    m.setOtp("123456");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.isFinished(); }, 5000));
    ASSERT_TRUE(handed);
    EXPECT_EQ(handed->token, "session-token");
    // The model counts as finished, yet the session is signed out: with a handler set, adopting
    // the token is the handler's business.
    EXPECT_FALSE(session->state().isSignedIn());
}

} // namespace orvane::ORVANE_TEST_FILE
