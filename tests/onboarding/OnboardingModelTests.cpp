// The flow model without the network: moving between steps, saving and resuming the draft,
// what never reaches the settings file, the code field and the passkey offer's window.

#include "tests/onboarding/OnboardingFixture.h"

#include "onboarding/model/OnboardingValidation.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::ORVANE_TEST_FILE {

using test::answeredDraft;
using test::kStart;

namespace {

class OnboardingModelTest : public test::OnboardingFixture {
protected:
    // A draft saved by an earlier run, `age` seconds before now.
    void saveEarlier(OnboardingDraft draft, qint64 age, OnboardingStep step) {
        // Step and time go in before encoding. The age is counted back from the test's clock, so
        // 86'399 means one second short of a day whatever the real time is.
        draft.resumeStep = step;
        draft.updatedAt = clock.addSecs(-age);
        settings->setOnboardingDraft(draft.encode());
    }
};

} // namespace

// Follows one model from the first question to the account step. Each part builds on the state the
// one before it left, so the order of the blocks matters.
TEST_F(OnboardingModelTest, WalksTheQuestionsSavingEachStep) {
    OnboardingModel& m = makeModel();
    EXPECT_EQ(m.currentStep(), OnboardingStep::ask(OnboardingQuestion::name));
    EXPECT_EQ(m.currentBlank(), SentenceBlank::name);
    m.goBack(); // nothing below the root
    EXPECT_TRUE(m.path().isEmpty());

    // With the name still blank, advance refuses: it sets the field's sentence and leaves the path
    // as it was.
    m.advance();
    EXPECT_EQ(m.fieldError(), OnboardingValidation::nameMissing);
    EXPECT_TRUE(m.path().isEmpty());
    // An edit clears the sentence at once, without waiting for the next advance.
    m.updateDraft([](OnboardingDraft& d) { d.name = "Ada"; });
    EXPECT_EQ(m.fieldError(), std::nullopt);
    m.advance();
    EXPECT_EQ(m.currentStep(), OnboardingStep::ask(OnboardingQuestion::role));
    EXPECT_EQ(m.reachedBlank(), SentenceBlank::role);
    // Read back from the settings and not from the model. The stored resume step is the question
    // just arrived at, role, and not the name that was just answered.
    const auto saved = OnboardingDraft::decode(savedJSON());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name, "Ada");
    EXPECT_EQ(saved->resumeStep, OnboardingStep::ask(OnboardingQuestion::role));

    // Jumping ahead past an unanswered question is refused without a word.
    m.goToQuestion(OnboardingQuestion::companySize);
    EXPECT_EQ(m.currentStep(), OnboardingStep::ask(OnboardingQuestion::role));
    EXPECT_EQ(m.fieldError(), std::nullopt);

    // With every question answered the same kind of jump is allowed, so the refusal above came
    // from the missing answers and not from the distance.
    m.setDraft(answeredDraft());
    m.goToQuestion(OnboardingQuestion::tools);
    // Tools is the last question; moving on from it leaves the questions for the account step.
    m.advance();
    EXPECT_EQ(m.currentStep(), OnboardingStep::account());
    EXPECT_EQ(m.currentBlank(), SentenceBlank::email);
    EXPECT_EQ(m.path(), OnboardingModel::pathTo(OnboardingStep::account()));
    // Done has no place of its own on the path: its path is the account step's.
    EXPECT_EQ(OnboardingModel::pathTo(OnboardingStep::done()),
              OnboardingModel::pathTo(OnboardingStep::account()));
    // The name question is the root, which the path leaves out, so an empty path means the first
    // screen.
    EXPECT_TRUE(OnboardingModel::pathTo(OnboardingStep::ask(OnboardingQuestion::name)).isEmpty());
}

TEST_F(OnboardingModelTest, ResumesADraftYoungerThanADayAndDeletesAnOlderOne) {
    // One second short of a day (86'400 s) still resumes, answers and step together.
    saveEarlier(answeredDraft(), 86'399, OnboardingStep::ask(OnboardingQuestion::industry));
    OnboardingModel& young = makeModel();
    EXPECT_EQ(young.draft().name, "Ada Lovelace");
    EXPECT_EQ(young.currentStep(), OnboardingStep::ask(OnboardingQuestion::industry));

    // At exactly one day the draft is already too old, so the limit itself is excluded.
    saveEarlier(answeredDraft(), 86'400, OnboardingStep::ask(OnboardingQuestion::industry));
    OnboardingModel& old = makeModel();
    EXPECT_TRUE(old.draft().isBlank());
    EXPECT_TRUE(old.path().isEmpty());
    // The abandoned answers do not stay behind in the settings file.
    EXPECT_EQ(settings->onboardingDraft(), std::nullopt);
    // A second Settings over the same suite shows that the removal reached the suite and not just
    // the first object.
    EXPECT_FALSE(Settings(std::make_shared<DefaultsSuite>(suiteName)).onboardingDraft());
}

TEST_F(OnboardingModelTest, AnUnreadableSavedDraftIsDeleted) {
    // Well-formed JSON, but not a whole draft. The name in it is not rescued: the model starts
    // blank and removes the entry, so the next start does not meet it again.
    settings->setOnboardingDraft(QByteArray(R"({"name":"Ada"})"));
    OnboardingModel& m = makeModel();
    EXPECT_TRUE(m.draft().isBlank());
    EXPECT_EQ(settings->onboardingDraft(), std::nullopt);
}

TEST_F(OnboardingModelTest, SecretsNeverReachTheSettingsFile) {
    OnboardingModel& m = makeModel();
    OnboardingDraft draft = answeredDraft();
    draft.email = "ada@example.com";
    draft.signupProof = "proof-secret";
    draft.apple = AppleContinuation{"apple-secret", clock.addSecs(600), std::nullopt, "user"};
    draft.provider = ProviderContinuation{WebSignInProvider::google, "provider-secret", clock.addSecs(600)};
    m.setDraft(draft);
    // On the code step, where the proof is in use, the draft is saved like on any other step.
    m.setPath(OnboardingModel::pathTo(OnboardingStep::otp()));
    EXPECT_EQ(m.draft().signupProof, QString("proof-secret")); // kept in memory
    const QByteArray onDisk = savedJSON();
    // Without this the checks below would pass on an empty file, which contains no secret either.
    ASSERT_FALSE(onDisk.isEmpty());
    for (const char* secret : {"proof-secret", "apple-secret", "provider-secret"})
        EXPECT_FALSE(onDisk.contains(secret)) << secret;

    // A settings file written with secrets by an earlier build is cleaned on the next start,
    // and the flow, without the proof, resumes on the account step.
    draft.resumeStep = OnboardingStep::otp();
    draft.updatedAt = clock;
    // Written straight to the settings, past the model, so that the next model finds it as stored
    // data.
    settings->setOnboardingDraft(draft.encode());
    OnboardingModel& resumed = makeModel();
    EXPECT_EQ(resumed.currentStep(), OnboardingStep::account());
    EXPECT_EQ(resumed.mode(), OnboardingModel::Mode::email());
    // All three values contain the word "secret", so one search covers them.
    EXPECT_FALSE(savedJSON().contains("secret"));
}

TEST_F(OnboardingModelTest, ResumeStepsRebuildThePath) {
    OnboardingDraft withEmail = answeredDraft();
    withEmail.email = "ada@example.com";
    // A stored e-mail shows that the user had already chosen the form, so it is open again after
    // the restart.
    saveEarlier(withEmail, 10, OnboardingStep::account());
    OnboardingModel& account = makeModel();
    EXPECT_EQ(account.currentStep(), OnboardingStep::account());
    EXPECT_TRUE(account.emailFormOpen());
    EXPECT_EQ(account.reachedBlank(), SentenceBlank::email);

    // Done cannot be resumed and falls back to the account step. This draft has no e-mail, so the
    // form stays closed.
    saveEarlier(answeredDraft(), 10, OnboardingStep::done());
    EXPECT_EQ(makeModel().currentStep(), OnboardingStep::account());
    EXPECT_FALSE(model->emailFormOpen());
}

TEST_F(OnboardingModelTest, CodeFieldKeepsSixDigitsAndSubmitsOnce) {
    int verifies = 0;
    // Counts the verify calls alone; other requests get the same refusal but do not disturb the
    // number.
    server.setHandler([&verifies](const test::RecordedRequest& request) {
        if (request.path() == "/mobile-connect/sign-up/verify")
            ++verifies;
        return test::ScriptedResponse::json(400, R"({"error":{"message":"No","code":"OTP_INVALID"}})");
    });
    OnboardingModel& m = makeModel();
    OnboardingDraft draft = answeredDraft();
    draft.email = "ada@example.com";
    m.preparePreview(draft, OnboardingStep::otp(), std::nullopt, std::nullopt);
    // Of the characters typed, the digits are 1234567; the first six are kept and the 7 is
    // dropped. Reaching six sends the code without a button.
    m.setOtp("12 3-4a567");
    EXPECT_EQ(m.otp(), "123456");
    // The count falling from 5 to 4 shows that the refusal has arrived, so the number of calls can
    // be read after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.attemptsRemaining() == 4; }, 5000));
    EXPECT_EQ(verifies, 1);
    EXPECT_EQ(m.otp(), ""); // emptied for the next try
    EXPECT_EQ(m.fieldError(), QString("That code is not right. 4 attempts left."));

    // Not on the code step, a full code is only kept.
    m.goBack();
    // Six digits again, but now on the account step: the step decides whether a full code is sent.
    m.setOtp("654321");
    // quiet: time for what must not happen
    QTest::qWait(50);
    EXPECT_EQ(verifies, 1);
}

TEST_F(OnboardingModelTest, GoingBackFromTheCodeReopensTheEmailForm) {
    OnboardingModel& m = makeModel();
    // Starts with a code that could not be delivered, so there is a failure for going back to
    // clear.
    m.preparePreview(answeredDraft(), OnboardingStep::otp(), std::nullopt, OTPDeliveryFailure::suppressed);
    EXPECT_EQ(m.resendSecondsRemaining(), 30);
    EXPECT_EQ(
        m.deliveryFailureMessage(),
        QString("We couldn't send the code. This address can't receive mail from Orvane. Use a different "
                "email."));
    m.goBack();
    EXPECT_EQ(m.currentStep(), OnboardingStep::account());
    EXPECT_TRUE(m.emailFormOpen());
    // The delivery failure belongs to the old address. It goes with the step, and the next code
    // has all five attempts.
    EXPECT_EQ(m.deliveryFailure(), std::nullopt);
    EXPECT_EQ(m.attemptsRemaining(), 5);
}

TEST_F(OnboardingModelTest, SuggestsTheTeamKeyOfTheTrimmedWorkspaceName) {
    OnboardingModel& m = makeModel();
    EXPECT_EQ(m.suggestedTeamKey(), std::nullopt);
    // The spaces around the name do not count: " Granite Hill " gives the initials GH.
    m.updateDraft([](OnboardingDraft& d) { d.workspaceName = " Granite Hill "; });
    EXPECT_EQ(m.suggestedTeamKey(), QString("GH"));
    // A name of spaces alone is empty after trimming, so there is nothing to suggest.
    m.updateDraft([](OnboardingDraft& d) { d.workspaceName = "   "; });
    EXPECT_EQ(m.suggestedTeamKey(), std::nullopt);
}

TEST_F(OnboardingModelTest, RetryWaitsForItsWindow) {
    server.setHandler([](const test::RecordedRequest&) {
        return test::ScriptedResponse::json(429, R"({"error":{"message":"Slow down","retryAfter":10}})");
    });
    OnboardingModel& m = makeModel();
    OnboardingDraft draft = answeredDraft();
    draft.email = "ada@example.com";
    m.setDraft(draft);
    m.setPath(OnboardingModel::pathTo(OnboardingStep::account()));
    // Both passwords are filled and equal, so the form's own checks pass and the request reaches
    // the server.
    m.setPassword("correct horse battery");
    m.setConfirmPassword("correct horse battery");
    test::await(m.signUpWithEmail());
    EXPECT_EQ(m.error(), QString("Slow down"));
    // The wait comes from retryAfter in the answer's body and is counted from the test's clock.
    EXPECT_EQ(m.retryAvailableAt(), clock.addSecs(10));
    EXPECT_FALSE(m.canRetry());
    // A retry that ran would have cleared or replaced the sentence; it is still there, so nothing
    // was started.
    m.retry();
    EXPECT_EQ(m.error(), QString("Slow down")); // refused inside the window
    clock = clock.addSecs(10);
    EXPECT_TRUE(m.canRetry()); // at the deadline itself
}

TEST_F(OnboardingModelTest, PasskeyIsOfferedOnlyWithinTenMinutesOfTheSignIn) {
    offerCapabilities(OnboardingCapabilities{false, false, false, true, {}, {}, {}, {}});
    // The sign-in's time is taken from the clock here, still at kStart, so the offsets in the loop
    // are the age of the sign-in.
    test::await(session->adoptSession(HandoffExchangeResponse{"tok", kStart.addDays(30)}, environment));
    // 599 s is inside the ten minutes and 600 s is outside, so the end of the window is excluded.
    for (const auto& [after, offered] : {std::pair{599, true}, std::pair{600, false}}) {
        SCOPED_TRACE(after);
        clock = kStart.addSecs(after);
        OnboardingModel& m = makeModel();
        m.finishSignIn(true);
        EXPECT_EQ(m.passkeyOffer().has_value(), offered);
        // Without an offer the flow is finished at once; with one it stays open until the offer is
        // answered.
        EXPECT_EQ(m.isFinished(), !offered);
        if (offered) {
            EXPECT_EQ(m.passkeyOffer()->biometricName, "a passkey");
            EXPECT_EQ(m.passkeyOffer()->symbolName(), "person.badge.key");
        }
    }
    // Puts the clock back for what still runs while the test is torn down.
    clock = kStart;
}

} // namespace orvane::ORVANE_TEST_FILE
