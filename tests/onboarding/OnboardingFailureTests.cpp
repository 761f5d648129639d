// Every failure of the service reaching the flow: its sentence, field, step, retry and lock.

#include "tests/onboarding/OnboardingFixture.h"

#include "api/core/APIError.h"

#include <QElapsedTimer>

namespace orvane::ORVANE_TEST_FILE {

using test::answeredDraft;

namespace {

// Builds the exception a failed call would throw, because applyFailure takes a std::exception_ptr.
// An empty code leaves failure.code unset, so serverError(404, {}) is known by its status alone.
// The message is fixed: a test that reads "Server says no." back knows the model passed on the
// server's own sentence, while any other text was chosen by the model or came from fieldErrors.
std::exception_ptr serverError(qint64 status, const QString& code, std::optional<double> retryAfter = {},
                               std::optional<QString> field = {},
                               std::optional<QMap<QString, QString>> fieldErrors = {}) {
    ServerFailure failure;
    failure.status = status;
    failure.message = "Server says no.";
    if (!code.isEmpty())
        failure.code = APIErrorCode::fromWire(code);
    failure.retryAfter = retryAfter;
    failure.field = std::move(field);
    failure.fieldErrors = std::move(fieldErrors);
    return std::make_exception_ptr(APIError::server(failure));
}

// What the flow must show after a failure. An optional left empty is itself a check that nothing
// is shown there: each row of the table fills either error or fieldError and expects the other to
// be absent.
struct Outcome {
    std::optional<QString> error;
    std::optional<QString> fieldError;
    OnboardingStep step;
    bool webFallback = false;
    bool retry = false;
};

class OnboardingFailureTest : public test::OnboardingFixture {
protected:
    // Puts a new model directly on the step, with the questions and the e-mail filled in, so a
    // test need not walk there. The reference dies with the next call, because makeModel destroys
    // the model before it.
    OnboardingModel& modelOn(OnboardingStep step) {
        OnboardingModel& m = makeModel();
        OnboardingDraft draft = answeredDraft();
        draft.email = "ada@example.com";
        m.preparePreview(draft, step, std::nullopt, std::nullopt);
        return m;
    }
    // A retry that does nothing when run. The tests look at whether the model keeps and offers it,
    // not at what it does. The lambda captures nothing, so its coroutine holds no reference into
    // the test.
    static OnboardingModel::Action retryAction() {
        return []() -> QCoro::Task<void> { co_return; };
    }
};

} // namespace

TEST_F(OnboardingFailureTest, ServerFailuresBecomeSentencesStepsAndRetries) {
    const OnboardingStep account = OnboardingStep::account();
    const OnboardingStep otp = OnboardingStep::otp();
    const auto q = [](OnboardingQuestion question) { return OnboardingStep::ask(question); };
    // Each row starts on one step and names the step expected afterwards, so a jump shows as a
    // difference: SIGNUP_EXPIRED goes from the code back to the account, EMAIL_NOT_VERIFIED from
    // the account on to the code. The pairs narrow down the cause. SIGNUP_FAILED offers a retry
    // with 502 and none with 400, and RATE_LIMITED without a wait becomes a field sentence on the
    // code step but a general error with a retry on the account step.
    const struct {
        const char* name;
        OnboardingStep on;
        std::exception_ptr failure;
        Outcome outcome;
    } cases[] = {
        {"404 without a code",
         account,
         serverError(404, {}),
         {OnboardingModel::signUpUnavailableMessage, {}, account, true, false}},
        {"not available with 400",
         account,
         serverError(400, "NOT_AVAILABLE"),
         {OnboardingModel::signUpUnavailableMessage, {}, account, true, false}},
        {"account exists",
         account,
         serverError(409, "ACCOUNT_EXISTS"),
         {{}, OnboardingModel::accountExistsMessage, account, false, false}},
        {"code expired",
         otp,
         serverError(400, "OTP_EXPIRED"),
         {{}, OnboardingModel::codeExpiredMessage, otp, false, false}},
        {"too many code attempts",
         otp,
         serverError(400, "OTP_TOO_MANY_ATTEMPTS"),
         {{}, OnboardingModel::codeAttemptsUsedMessage, otp, false, false}},
        {"rate limited on the code without a wait",
         otp,
         serverError(429, "RATE_LIMITED"),
         {{}, OnboardingModel::tryLaterMessage, otp, false, false}},
        {"rate limited elsewhere",
         account,
         serverError(429, "RATE_LIMITED"),
         {"Server says no.", {}, account, false, true}},
        {"429 without a code", account, serverError(429, {}), {"Server says no.", {}, account, false, true}},
        {"multi-factor needed",
         account,
         serverError(403, "MFA_REQUIRED"),
         {"Server says no.", {}, account, true, false}},
        {"sign-up expired on the code",
         otp,
         serverError(400, "SIGNUP_EXPIRED"),
         {{}, OnboardingModel::signUpExpiredMessage, account, false, false}},
        {"proof refused on the code",
         otp,
         serverError(400, "SIGNUP_PROOF_INVALID"),
         {{}, OnboardingModel::signUpExpiredMessage, account, false, false}},
        {"already verified",
         otp,
         serverError(409, "ALREADY_VERIFIED"),
         {{}, OnboardingModel::alreadyVerifiedMessage, otp, false, false}},
        {"set-up failed", otp, serverError(500, "SETUP_FAILED"), {"Server says no.", {}, otp, true, true}},
        {"e-mail not verified",
         account,
         serverError(403, "EMAIL_NOT_VERIFIED"),
         {{}, OnboardingModel::codeFirstMessage, otp, false, false}},
        {"passkeys off without an offer",
         account,
         serverError(403, "PASSKEYS_DISABLED"),
         {"Server says no.", {}, account, false, false}},
        {"a named answer",
         account,
         serverError(400, "INVALID_ANSWERS", {}, QString("answers.role.other"),
                     QMap<QString, QString>{{"answers.role.other", "Pick a real role."}}),
         {{}, "Pick a real role.", q(OnboardingQuestion::role), false, false}},
        {"a named field without its sentence",
         otp,
         serverError(400, {}, {}, QString("email")),
         {{}, "Server says no.", account, false, false}},
        {"an unknown field",
         account,
         serverError(400, {}, {}, QString("favouriteColour")),
         {"Server says no.", {}, account, false, false}},
        {"a server error offers a retry",
         account,
         serverError(502, "SIGNUP_FAILED"),
         {"Server says no.", {}, account, false, true}},
        {"a client error does not",
         account,
         serverError(400, "SIGNUP_FAILED"),
         {"Server says no.", {}, account, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model per row, so an error, a lock or a retry left by one row cannot satisfy the
        // next.
        OnboardingModel& m = modelOn(c.on);
        // Every row hands over a retry action, so a false canRetry means that the model held it
        // back for this failure, not that there was none to offer.
        m.applyFailure(c.failure, retryAction());
        EXPECT_EQ(m.error(), c.outcome.error);
        EXPECT_EQ(m.fieldError(), c.outcome.fieldError);
        // The step is compared even where it should stay the same, which catches a failure that
        // moves the user without need.
        EXPECT_EQ(m.currentStep(), c.outcome.step);
        EXPECT_EQ(m.webFallback(), c.outcome.webFallback);
        EXPECT_EQ(m.canRetry(), c.outcome.retry);
    }
}

TEST_F(OnboardingFailureTest, WrongCodesCountDownAndARateLimitLocksTheCode) {
    // One model serves all the rows, because the count of attempts has to carry over from each
    // wrong code to the next.
    OnboardingModel& m = modelOn(OnboardingStep::otp());
    // The count starts at 5 and falls by one per wrong code. The 2 to 1 row pins the singular
    // "attempt", and the last row shows that a further wrong code at 0 stays at 0 and does not go
    // negative.
    const struct {
        int before;
        int after;
        QString sentence;
    } steps[] = {
        {5, 4, "That code is not right. 4 attempts left."},
        {4, 3, "That code is not right. 3 attempts left."},
        {3, 2, "That code is not right. 2 attempts left."},
        {2, 1, "That code is not right. 1 attempt left."},
        {1, 0, OnboardingModel::codeAttemptsUsedMessage},
        {0, 0, OnboardingModel::codeAttemptsUsedMessage},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.before);
        // An assertion that stops the test, since after one wrong count every later row would fail
        // for the same reason.
        ASSERT_EQ(m.attemptsRemaining(), s.before);
        m.applyFailure(serverError(400, "OTP_INVALID"), {});
        EXPECT_EQ(m.attemptsRemaining(), s.after);
        EXPECT_EQ(m.fieldError(), s.sentence);
    }

    // With a wait of 30 s the rate limit locks the code step and clears the sentence the wrong
    // codes left. Without a wait, as in the table above, the same code gives tryLaterMessage
    // instead.
    m.applyFailure(serverError(429, "RATE_LIMITED", 30.0), {});
    EXPECT_EQ(m.otpLockedUntil(), clock.addSecs(30));
    EXPECT_EQ(m.fieldError(), std::nullopt);
    // Exactly 30, because the test's clock stands still between the failure and this line.
    EXPECT_EQ(m.lockSecondsRemaining(), 30);
    EXPECT_EQ(OnboardingModel::lockedMessage(7), "Too many attempts. Wait 7 s and try again.");
}

TEST_F(OnboardingFailureTest, CancelledRequestsAndTransportFailures) {
    OnboardingModel& m = modelOn(OnboardingStep::account());
    // A cancelled request is not a failure to the user: no sentence appears, although a retry was
    // handed over.
    m.applyFailure(std::make_exception_ptr(APIError::cancelled()), retryAction());
    EXPECT_EQ(m.error(), std::nullopt);
    // Asks for the stored action and not for canRetry, which is also false while a kept action
    // waits for its window.
    EXPECT_FALSE(m.hasRetryAction());
    // The same model then takes a lost connection, so the silence above belongs to the
    // cancellation and not to the model's state.
    m.applyFailure(std::make_exception_ptr(APIError::transport(URLError{URLError::notConnectedToInternet})),
                   retryAction());
    EXPECT_TRUE(m.error().has_value());
    EXPECT_TRUE(m.canRetry());
}

TEST_F(OnboardingFailureTest, ASecondRateLimitReplacesTheFirstWindow) {
    OnboardingModel& m = modelOn(OnboardingStep::account());
    // The waits here are fractions of a second, 50 ms and then 200 ms, because the end of a window
    // is reached in real time: the test's clock is not moved again after the second failure, yet
    // the deadline must disappear.
    m.applyFailure(serverError(429, {}, 0.05), retryAction());
    const std::optional<QDateTime> first = m.retryAvailableAt();
    ASSERT_TRUE(first);
    // Moves now forward before the second failure, so its deadline is counted from a later moment
    // and cannot equal the first.
    clock = clock.addSecs(1);
    // Started before the second failure is applied, so it never shows less time than the new
    // window has run. Below 180 ms, at least about 20 ms of the 200 are left.
    QElapsedTimer since;
    since.start();
    m.applyFailure(serverError(429, {}, 0.2), retryAction());
    EXPECT_NE(m.retryAvailableAt(), first);
    // quiet: the first window's end leaves the new deadline alone
    QTest::qWait(100);
    // Checked only while the new window has surely not ended: a starved test reaches here late.
    if (since.elapsed() < 180) {
        EXPECT_TRUE(m.retryAvailableAt().has_value());
    }
    // The second window must still end by itself. The limit of 2 s is generous for a slow machine,
    // and the wait returns as soon as the deadline is gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m.retryAvailableAt(); }, 2000));
}

// Server field names are mapped by their part after "answers.", with deeper parts ignored:
// "answers.industryOther.x" still leads to the industry question.
TEST_F(OnboardingFailureTest, FieldKeysMapToTheirSteps) {
    EXPECT_EQ(OnboardingModel::stepForField("answers.role"), OnboardingStep::ask(OnboardingQuestion::role));
    EXPECT_EQ(OnboardingModel::stepForField("answers.industryOther.x"),
              OnboardingStep::ask(OnboardingQuestion::industry));
    // The agents have no question of their own; they are chosen on the people step, so their key
    // leads there.
    EXPECT_EQ(OnboardingModel::stepForField("agents"), OnboardingStep::ask(OnboardingQuestion::people));
    EXPECT_EQ(OnboardingModel::stepForField("confirmPassword"), OnboardingStep::account());
    EXPECT_EQ(OnboardingModel::stepForField("otp"), OnboardingStep::otp());
    // Keys are matched with their case, so "Email" is unknown although "email" leads to the
    // account step.
    EXPECT_EQ(OnboardingModel::stepForField("Email"), std::nullopt);
    // The bare prefix names no question and gives no step, which leaves the caller to show a
    // general error.
    EXPECT_EQ(OnboardingModel::stepForField("answers"), std::nullopt);
}

} // namespace orvane::ORVANE_TEST_FILE
