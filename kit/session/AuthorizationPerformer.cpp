/*
 * Bridges a delegate-style authorization controller to one awaited call. Each request gets an
 * attempt number; the controller's report, or a cancel, is stored under that number and a signal
 * wakes the waiting coroutine, which takes its own outcome and returns or throws it. Errors are
 * first converted to the single failure type. One flag tells whether the controller is still
 * working, another whether a caller still lacks an outcome, so an attempt settles once.
 */
#include "kit/session/AuthorizationPerformer.h"

#include "api/core/SignalOrGone.h"
#include <QPointer>
#include <QTimer>

namespace orvane {

AuthorizationFailure AuthorizationFailure::from(std::exception_ptr error) {
    try {
        // Rethrowing lets the handlers pick by type. The two specific classes derive from
        // std::exception, so they must be caught before it.
        std::rethrow_exception(error);
    } catch (const AuthorizationFailure& failure) {
        return failure;
    } catch (const PlatformAuthorizationError& platform) {
        switch (platform.code()) {
        case PlatformAuthorizationError::unknown:
        case PlatformAuthorizationError::notHandled:
        case PlatformAuthorizationError::notInteractive:
            return unavailable(QStringLiteral("The system sign-in is not available right now."));
        case PlatformAuthorizationError::canceled:
            return cancelled();
        case PlatformAuthorizationError::matchedExcludedCredential:
            return failed(QStringLiteral("This device already has a passkey for your account."));
        case PlatformAuthorizationError::deviceNotConfiguredForPasskeyCreation:
            return unavailable(QStringLiteral("This device is not set up to create passkeys. Turn on a "
                                              "passcode and the keyring first."));
        // Codes without a case of their own, such as 1002 and 1004, show the platform's own
        // description.
        default:
            return failed(platform.localizedDescription());
        }
    } catch (const std::exception& other) {
        return failed(QString::fromUtf8(other.what()));
    } catch (...) {
        return failed(QStringLiteral("The sign-in failed."));
    }
}

void UnavailableAuthorizationController::performRequest(AuthorizationRequest, bool,
                                                        AuthorizationControllerDelegate* delegate) {
    // The number identifies this request. If it is 1 and a cancel raises the counter to 2, the
    // timer finds 2 instead of 1 and reports nothing.
    const quint64 request = ++*m_request;
    // Reported later, as a platform would; a cancel or the controller's end drops the report.
    std::weak_ptr<quint64> current = m_request;
    QTimer::singleShot(0, [current, request, delegate] {
        const auto latest = current.lock();
        if (!latest || *latest != request)
            return;
        delegate->didCompleteWithError(std::make_exception_ptr(PlatformAuthorizationError(
            PlatformAuthorizationError::notHandled, QStringLiteral("No sign-in service on this system."))));
    });
}

void UnavailableAuthorizationController::cancel() {
    ++*m_request;
}

QCoro::Task<AppleCredentialState> UnavailableAuthorizationController::appleCredentialState(QString) {
    co_return AppleCredentialState::unknown;
}

AuthorizationPerformer::AuthorizationPerformer(std::shared_ptr<AuthorizationController> controller,
                                               QObject* parent)
    : QObject(parent)
    , m_controller(controller ? std::move(controller)
                              : std::make_shared<UnavailableAuthorizationController>()) {}

AuthorizationPerformer::~AuthorizationPerformer() {
    if (m_controllerRunning)
        m_controller->cancel(); // the controller must not report to a performer that is gone
}

QCoro::Task<AuthorizationCredential> AuthorizationPerformer::perform(AuthorizationRequest request,
                                                                     bool preferImmediatelyAvailable) {
    // The performer may be destroyed while the coroutine is suspended, so this is tested before
    // any member is touched again.
    QPointer<AuthorizationPerformer> self(this);
    // Must come before the new number is drawn, because settling files the outcome under the
    // current attempt. With attempt 1 waiting, its cancellation is stored under 1 and this call
    // then becomes attempt 2.
    cancel();
    const quint64 attempt = ++m_attempt;
    // Both flags are set before the controller is called, so that a report made during that call
    // is accepted and found by the loop's first pass.
    m_controllerRunning = true;
    m_waiting = true;
    m_controller->performRequest(std::move(request), preferImmediatelyAvailable, this);
    for (;;) {
        if (!self)
            throw AuthorizationFailure::cancelled();
        // Empty when the signal belonged to another attempt; the loop then waits again. Taking
        // also removes the entry, so finished attempts do not pile up.
        if (auto outcome = m_outcomes.take(attempt)) {
            if (const auto* failure = std::get_if<AuthorizationFailure>(outcome.get()))
                throw *failure;
            AuthorizationCredential credential = std::get<AuthorizationCredential>(*outcome);
            co_return credential;
        }
        // Outcomes are kept until taken, so the signal is awaited only when there is none yet:
        // a waiter armed ahead of time would be left behind, never woken, when the call ends.
        co_await signalOrGone(this, &AuthorizationPerformer::settled);
    }
}

void AuthorizationPerformer::cancel() {
    if (m_controllerRunning) {
        m_controllerRunning = false;
        m_controller->cancel();
    }
    // Tested after the controller was cancelled: if it reported during that call, the attempt is
    // already settled and keeps that outcome.
    if (m_waiting)
        settle(AuthorizationFailure::cancelled());
}

void AuthorizationPerformer::didCompleteWithAuthorization(AuthorizationCredential credential) {
    m_controllerRunning = false;
    // A report that arrives when nobody waits, for instance after a cancel, is dropped.
    if (m_waiting)
        settle(std::move(credential));
}

void AuthorizationPerformer::didCompleteWithError(std::exception_ptr error) {
    auto failure = AuthorizationFailure::from(error);
    m_controllerRunning = false;
    if (m_waiting)
        settle(std::move(failure));
}

void AuthorizationPerformer::settle(Outcome outcome) {
    // The flag is cleared and the outcome stored before the signal goes out, since whoever it
    // wakes may look for the outcome or begin another request at once.
    m_waiting = false;
    m_outcomes.insert(m_attempt, std::make_shared<Outcome>(std::move(outcome)));
    Q_EMIT settled(m_attempt);
}

} // namespace orvane
