// The e-mail door: sign-up with a work address and a password, the e-mailed code, a new
// code and a change of address.

#include "onboarding/model/OnboardingModel.h"

#include "onboarding/model/OnboardingValidation.h"

namespace orvane {

// Both a fresh sign-up and a resend end here, so each new code starts with five attempts, no lock
// and a full wait. For a code requested at 12:00:00 the resend time becomes 12:00:30, and
// resendCode returns early until then.
void OnboardingModel::applyNewCodeState(std::optional<bool> sent, std::optional<OTPDeliveryFailure> reason) {
    assign(m_attemptsRemaining, std::optional<int>(codeAttempts));
    assign(m_otpLockedUntil, std::optional<QDateTime>());
    std::optional<OTPDeliveryFailure> failure;
    // An explicit false counts as a failed delivery; an absent value clears any earlier failure.
    // False without a reason becomes deliveryFailed, while an absent `sent` leaves the failure
    // empty even if a reason came with it.
    if (sent.has_value() && !*sent)
        failure = reason.value_or(OTPDeliveryFailure::deliveryFailed);
    assign(m_deliveryFailure, failure);
    assign(m_resendAvailableAt, std::optional<QDateTime>(m_now().addSecs(resendWaitSeconds)));
}

QCoro::Task<void> OnboardingModel::signUpWithEmail() {
    // The empty check has to come first, since last() needs a non-empty list.
    if (m_path.isEmpty() || m_path.last() != OnboardingStep::account() || m_isBusy)
        co_return;
    const std::optional<SentenceAnswers> answers = m_draft.answers();
    if (!answers) {
        const OnboardingQuestion first =
            OnboardingValidation::firstBlockingQuestion(m_draft).value_or(OnboardingQuestion::name);
        setPath(pathTo(OnboardingStep::ask(first)));
        setFieldError(std::nullopt);
        co_return;
    }
    const std::optional<QString> email = OnboardingValidation::normalizedEmail(m_draft.email);
    if (!email) {
        setFieldError(OnboardingValidation::invalidEmail);
        co_return;
    }
    if (std::optional<QString> message =
            OnboardingValidation::passwordMessage(m_password, m_confirmPassword)) {
        setFieldError(std::move(message));
        co_return;
    }
    setFieldError(std::nullopt);
    clearFailure();
    setBusy(true);
    // The model can be destroyed while the request is in flight. The weak pointer tells the
    // resumed coroutine whether members may still be touched, and the copied shared pointer keeps
    // the API alive without the model.
    QPointer<OnboardingModel> self = this;
    const std::shared_ptr<NativeAuthAPI> api = m_services.api;
    std::exception_ptr failure;
    SignUpProof proof;
    try {
        SignUpRequest request{*answers, *email, m_password, m_draft.setupTipsOptIn};
        proof = co_await api->startSignUp(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        applyFailure(failure, weakRetry([](OnboardingModel* model) { return model->signUpWithEmail(); }));
        setBusy(false);
        co_return;
    }
    // The normalized address replaces the typed one because verifying, finishing and resending all
    // send m_draft.email together with this proof. The address and proof change in a single
    // setDraft call.
    OnboardingDraft next = m_draft;
    next.email = *email;
    next.signupProof = proof.proof;
    setDraft(std::move(next));
    setFieldError(std::nullopt);
    assign(m_otp, QString());
    applyNewCodeState(proof.sent, proof.reason);
    // This append bypasses assign(), so changed() has to be emitted by hand. The code state is set
    // beforehand, so a view that reacts to the new step already finds the attempts and the resend
    // time.
    m_path.append(OnboardingStep::otp());
    Q_EMIT changed();
    pathChanged();
    setBusy(false);
}

QCoro::Task<void> OnboardingModel::submitCode() {
    // The proof from signUpWithEmail is required here, and the check also guards its dereference
    // in the request below.
    if (currentStep() != OnboardingStep::otp() || m_isBusy || lockSecondsRemaining() > 0 ||
        !m_draft.signupProof)
        co_return;
    if (!OnboardingValidation::isValidCode(m_otp)) {
        setFieldError(OnboardingValidation::codeInvalid);
        co_return;
    }
    setFieldError(std::nullopt);
    clearFailure();
    setBusy(true);
    QPointer<OnboardingModel> self = this;
    const std::shared_ptr<NativeAuthAPI> api = m_services.api;
    std::exception_ptr failure;
    HandoffExchangeResponse response;
    try {
        VerifyOTPRequest request{m_draft.email, m_otp, *m_draft.signupProof, m_services.clientInfo.platform};
        response = co_await api->verifyCode(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        assign(m_otp, QString());
        // A retry finishes with the proof: the code may have been accepted before the
        // answer was lost.
        applyFailure(failure, weakRetry([](OnboardingModel* model) { return model->finishEmailSignUp(); }));
        setBusy(false);
        co_return;
    }
    // Busy stays on from the request through the hand-over, which switches it off itself, so no
    // second submission can start in between.
    co_await handOverAndRest(response);
}

// Completes the sign-up from the address and proof alone, which is why a retry of submitCode can
// use it after the typed code has been cleared. It checks neither the code nor the lock, and its
// own failure is passed on without a retry action.
QCoro::Task<void> OnboardingModel::finishEmailSignUp() {
    if (currentStep() != OnboardingStep::otp() || m_isBusy || !m_draft.signupProof)
        co_return;
    clearFailure();
    setBusy(true);
    QPointer<OnboardingModel> self = this;
    const std::shared_ptr<NativeAuthAPI> api = m_services.api;
    std::exception_ptr failure;
    HandoffExchangeResponse response;
    try {
        SignUpFinishRequest request{m_draft.email, *m_draft.signupProof, m_services.clientInfo.platform};
        response = co_await api->finishSignUp(request);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        applyFailure(failure, {});
        setBusy(false);
        co_return;
    }
    co_await handOverAndRest(response);
}

QCoro::Task<void> OnboardingModel::resendCode() {
    if (currentStep() != OnboardingStep::otp() || m_isBusy || resendSecondsRemaining() > 0 ||
        !m_draft.signupProof)
        co_return;
    clearFailure();
    setBusy(true);
    QPointer<OnboardingModel> self = this;
    const std::shared_ptr<NativeAuthAPI> api = m_services.api;
    std::exception_ptr failure;
    OTPResendReceipt receipt;
    try {
        const QString email = m_draft.email;
        const QString proof = *m_draft.signupProof;
        receipt = co_await api->resendCode(email, proof);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        applyFailure(failure, weakRetry([](OnboardingModel* model) { return model->resendCode(); }));
        setBusy(false);
        co_return;
    }
    // The server may replace the proof along with the code. A receipt without one, or with the
    // same one, leaves the draft as it is, so later steps continue with the proof already held.
    if (receipt.proof && receipt.proof != m_draft.signupProof) {
        OnboardingDraft next = m_draft;
        next.signupProof = receipt.proof;
        setDraft(std::move(next));
        setFieldError(std::nullopt);
    }
    assign(m_otp, QString());
    setFieldError(std::nullopt);
    applyNewCodeState(receipt.sent, receipt.reason);
    setBusy(false);
}

// Without the proof, submitCode, finishEmailSignUp and resendCode all return early, so the old
// code can't be used until signUpWithEmail obtains a new proof. The address and password stay for
// editing, and the next sign-up resets the attempts and the resend time.
void OnboardingModel::useDifferentEmail() {
    if (currentStep() != OnboardingStep::otp())
        return;
    OnboardingDraft next = m_draft;
    next.signupProof.reset();
    setDraft(std::move(next));
    setFieldError(std::nullopt);
    assign(m_otp, QString());
    assign(m_deliveryFailure, std::optional<OTPDeliveryFailure>());
    assign(m_otpLockedUntil, std::optional<QDateTime>());
    popStep();
}

} // namespace orvane
