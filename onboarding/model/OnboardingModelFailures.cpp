// The one sink of the flow's failures: which sentence is shown and where, the step the flow
// moves to, the web fallback, the retry and its window, and the code's attempts and lock.

#include "onboarding/model/OnboardingModel.h"

#include "api/core/APIError.h"
#include "kit/errors/PresentableError.h"
#include "kit/session/CapabilitiesStore.h"

#include <cmath>

namespace orvane {

namespace {

// Taken by value so the coroutine frame holds its own guarded pointer, which stays usable after
// the caller has returned. A store already gone makes the call do nothing.
QCoro::Task<void> refreshCapabilities(QPointer<CapabilitiesStore> capabilities) {
    if (capabilities)
        co_await capabilities->refresh();
}

} // namespace

// Rethrows the stored exception so the catch clauses can sort it by type, so error must not be
// null. Except for cancellation, each branch sets a sentence and a retry here or hands both on to
// applyServerFailure.
void OnboardingModel::applyFailure(std::exception_ptr error, Action retry) {
    try {
        std::rethrow_exception(error);
    } catch (const APIError& apiError) {
        switch (apiError.kind()) {
        case APIError::Kind::server:
            // The dereference relies on an error of kind server carrying its ServerFailure.
            applyServerFailure(*apiError.serverFailure(), std::move(retry));
            return;
        case APIError::Kind::cancelled:
            // A cancelled call is no failure to the person: the sentence, retry and step already
            // in place stay as they are.
            return;
        case APIError::Kind::transport:
        case APIError::Kind::decoding:
            setError(PresentableError::from(error).message());
            setRetryAction(std::move(retry));
            return;
        }
    } catch (const std::exception& other) {
        setError(QString::fromUtf8(other.what()));
        setRetryAction(std::move(retry));
    } catch (...) {
        setError(PresentableError::from(error).message());
        setRetryAction(std::move(retry));
    }
}

// Tests run from top to bottom and the first match returns, so their order decides. The two
// sign-in codes come before the 404 test, and a rate limit on the code step comes before the
// general 429 test.
void OnboardingModel::applyServerFailure(const ServerFailure& failure, Action retry) {
    using C = APIErrorCode;
    const auto showOnWeb = [this] {
        setError(signUpUnavailableMessage);
        assign(m_webFallback, true);
    };
    // Captures by reference, which holds because the lambda is called only during this call. The
    // retry is copied, not moved.
    const auto rateLimit = [&] {
        setError(failure.message);
        setRetryAction(retry);
        startRetryWindow(failure.retryAfter);
    };
    // Sends the person to the step that owns the rejected field. For example, a failure on
    // "answers.roleOther" opens the role question and shows that field's own sentence, or the
    // general message if the field has none. An unknown field, or none, ends in the general error.
    const auto fieldOrGeneric = [&] {
        if (const std::optional<QString> field = failure.fieldPath()) {
            if (const std::optional<OnboardingStep> step = stepForField(*field)) {
                if (currentStep() != *step)
                    setPath(pathTo(*step));
                // The notice that shows a field error sits inside the email form, so the form has
                // to be open for the sentence to be seen.
                if (*step == OnboardingStep::account())
                    setEmailFormOpen(true);
                setFieldError(failure.fieldError(*field).value_or(failure.message));
                return;
            }
        }
        setError(failure.message);
        // A 503 may pass on a second try, so the retry is kept. A 422 would fail again with the
        // same input, so an empty Action is set in its place.
        setRetryAction(failure.status >= 500 ? retry : Action{});
    };

    // Without a code only the status can guide the choice. This return also guards the dereference
    // of failure.code below.
    if (!failure.code) {
        if (failure.status == 404)
            showOnWeb();
        else if (failure.status == 429)
            rateLimit();
        else
            fieldOrGeneric();
        return;
    }
    const C code = *failure.code;
    const auto is = [&code](C::Case c) { return code == C(c); };
    if (is(C::appleSignInDisabled) || is(C::providerSignInDisabled)) {
        setError(failure.message);
        // Not awaited: the message shows at once while the refresh goes on by itself.
        // AccountStepView draws its provider buttons again when the store signals a change.
        refreshCapabilities(m_services.capabilities);
        return;
    }
    if (is(C::notAvailable) || failure.status == 404) {
        showOnWeb();
        return;
    }
    if (is(C::accountExists)) {
        setFieldError(accountExistsMessage);
        return;
    }
    if (is(C::otpInvalid)) {
        // An unset count means no wrong code has been counted yet, so counting starts from
        // codeAttempts. From 2 the person reads "1 attempt left."; from 1 the count reaches 0 and
        // the used-up sentence shows; at 0 it stays 0.
        const int left = std::max(0, m_attemptsRemaining.value_or(codeAttempts) - 1);
        assign(m_attemptsRemaining, std::optional<int>(left));
        if (left == 0)
            setFieldError(codeAttemptsUsedMessage);
        else
            setFieldError(QStringLiteral("That code is not right. ") + QString::number(left) +
                          (left == 1 ? QStringLiteral(" attempt") : QStringLiteral(" attempts")) +
                          QStringLiteral(" left."));
        return;
    }
    if (is(C::otpExpired)) {
        setFieldError(codeExpiredMessage);
        return;
    }
    if (is(C::otpTooManyAttempts)) {
        // The server's word overrides the local count, whatever it had reached.
        assign(m_attemptsRemaining, std::optional<int>(0));
        setFieldError(codeAttemptsUsedMessage);
        return;
    }
    if (is(C::rateLimited) && currentStep() == OnboardingStep::otp()) {
        if (failure.retryAfter && *failure.retryAfter > 0) {
            // The wait comes in seconds and is rounded up to whole milliseconds, so the lock never
            // ends early: 1.2345 seconds gives 1234.5 and locks for 1235 ms.
            const qint64 ms = static_cast<qint64>(std::ceil(*failure.retryAfter * 1000.0));
            assign(m_otpLockedUntil, std::optional<QDateTime>(m_now().addMSecs(ms)));
            setFieldError(std::nullopt);
        } else {
            // With no wait given, or one of zero or less, there is no end time to lock until, so
            // only a sentence is shown.
            setFieldError(tryLaterMessage);
        }
        return;
    }
    if (failure.status == 429) {
        rateLimit();
        return;
    }
    // No retry is set on this path, unlike setupFailed below, which offers both the web and a
    // retry.
    if (is(C::mfaRequired) || is(C::accountNotReady)) {
        setError(failure.message);
        assign(m_webFallback, true);
        return;
    }
    if (is(C::signupExpired) || is(C::signupProofInvalid)) {
        // Only the proof is removed from the copy, so the person's answers survive and need not be
        // typed again.
        OnboardingDraft next = m_draft;
        next.signupProof.reset();
        setDraft(std::move(next));
        assign(m_deliveryFailure, std::optional<OTPDeliveryFailure>());
        assign(m_otpLockedUntil, std::optional<QDateTime>());
        // Popping only from the code step keeps the person in place when the proof fails on
        // another step.
        if (currentStep() == OnboardingStep::otp())
            popStep();
        setFieldError(signUpExpiredMessage);
        return;
    }
    if (is(C::alreadyVerified)) {
        setFieldError(alreadyVerifiedMessage);
        return;
    }
    if (is(C::setupFailed)) {
        setError(failure.message);
        assign(m_webFallback, true);
        setRetryAction(std::move(retry));
        return;
    }
    // While a passkey offer is open, these codes drop the offer and finish the flow without
    // showing an error. With no offer open, the server's message is shown and the step stays.
    if (is(C::passkeysDisabled) || is(C::sessionRequired) || is(C::reauthenticationRequired) ||
        is(C::userVerificationRequired) || is(C::passkeyRegistrationInvalid)) {
        if (m_passkeyOffer) {
            // The person is signed in; only the optional passkey is given up.
            assign(m_passkeyOffer, std::optional<PasskeyOffer>());
            setFinished(true);
        } else {
            setError(failure.message);
        }
        return;
    }
    if (is(C::notVerified)) {
        if (currentStep() != OnboardingStep::otp())
            setPath(pathTo(OnboardingStep::otp()));
        setFieldError(codeFirstMessage);
        return;
    }
    fieldOrGeneric();
}

// Maps a server field path to the step that asks for it. "answers.work.0" loses its prefix, then
// everything from the first dot, and matches "work". A path without the prefix is compared whole,
// so "work.0" finds nothing.
std::optional<OnboardingStep> OnboardingModel::stepForField(const QString& field) {
    QString key = field;
    const QString prefix = QStringLiteral("answers.");
    if (key.startsWith(prefix)) {
        key = key.mid(prefix.size());
        const qsizetype dot = key.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            key = key.left(dot);
    }
    using Q = OnboardingQuestion;
    // Several fields may share a step, such as "people" and "agents". A field missing from the
    // table gives none, and its failure is then shown as a general error.
    static const QList<std::pair<QString, OnboardingStep>> table{
        {QStringLiteral("name"), OnboardingStep::ask(Q::name)},
        {QStringLiteral("role"), OnboardingStep::ask(Q::role)},
        {QStringLiteral("roleOther"), OnboardingStep::ask(Q::role)},
        {QStringLiteral("workspaceName"), OnboardingStep::ask(Q::workspaceName)},
        {QStringLiteral("companySize"), OnboardingStep::ask(Q::companySize)},
        {QStringLiteral("industryChoice"), OnboardingStep::ask(Q::industry)},
        {QStringLiteral("industryOther"), OnboardingStep::ask(Q::industry)},
        {QStringLiteral("industry"), OnboardingStep::ask(Q::industry)},
        {QStringLiteral("clientType"), OnboardingStep::ask(Q::clientType)},
        {QStringLiteral("useCase"), OnboardingStep::ask(Q::useCase)},
        {QStringLiteral("work"), OnboardingStep::ask(Q::work)},
        {QStringLiteral("workOther"), OnboardingStep::ask(Q::work)},
        {QStringLiteral("people"), OnboardingStep::ask(Q::people)},
        {QStringLiteral("agents"), OnboardingStep::ask(Q::people)},
        {QStringLiteral("tools"), OnboardingStep::ask(Q::tools)},
        {QStringLiteral("email"), OnboardingStep::account()},
        {QStringLiteral("password"), OnboardingStep::account()},
        {QStringLiteral("confirmPassword"), OnboardingStep::account()},
        {QStringLiteral("setupTipsOptIn"), OnboardingStep::account()},
        {QStringLiteral("otp"), OnboardingStep::otp()},
    };
    for (const auto& [name, step] : table) {
        if (name == key)
            return step;
    }
    return std::nullopt;
}

} // namespace orvane
