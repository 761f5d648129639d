#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>
#include <QTimer>

#include "api/auth/MobileHandoff.h"
#include "api/auth/NativeAuthAPI.h"
#include "api/core/ClientInfo.h"
#include "api/core/ServerEnvironment.h"
#include "kit/session/AppleSignInCoordinator.h"
#include "kit/session/DeviceTraits.h"
#include "onboarding/model/OnboardingDraft.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane {

class CapabilitiesStore;
class PasskeyAuthorizing;
struct ServerFailure;
class SessionStore;
class Settings;
class WebAuthenticationRunner;

// The state of the native sign-up and sign-in flow: the questions, the account step, the
// e-mailed code, the sign-in doors and the hand-over of the session. Views read it and call
// its operations; it tells them of every change through changed(). Main thread only.
//
// The draft is saved in the settings on every change, without the sign-up proof and the
// continuation tokens: those are secrets and stay in memory for the life of the model.
class OnboardingModel : public QObject {
    Q_OBJECT
public:
    struct Mode {
        enum class Kind { email, apple, provider };
        Kind kind = Kind::email;
        WebSignInProvider provider = WebSignInProvider::google; // for `provider` only

        static Mode email() { return {}; }
        static Mode apple() { return {Kind::apple, WebSignInProvider::google}; }
        static Mode withProvider(WebSignInProvider p) { return {Kind::provider, p}; }
        friend bool operator==(const Mode& a, const Mode& b) {
            return a.kind == b.kind && (a.kind != Kind::provider || a.provider == b.provider);
        }
    };

    // Where a door was opened: the account step of the sign-up, or the sign-in screen.
    enum class AppleDoor { signUp, signIn };

    struct PasskeyOffer {
        QString biometricName;
        QString deviceName;
        QString symbolName() const;
        friend bool operator==(const PasskeyOffer&, const PasskeyOffer&) = default;
    };

    struct Services {
        std::shared_ptr<NativeAuthAPI> api;
        SessionStore* session = nullptr;
        Settings* settings = nullptr;
        CapabilitiesStore* capabilities = nullptr;
        std::shared_ptr<AppleSignInAuthorizing> apple;
        std::shared_ptr<PasskeyAuthorizing> passkeys;
        std::shared_ptr<WebAuthenticationRunner> web;
        ClientInfo clientInfo;
        ServerEnvironment environment;
        QString deviceName;
        DeviceTraits device;
    };

    using Clock = std::function<QDateTime()>;
    using Action = std::function<QCoro::Task<void>()>;

    static constexpr int codeAttempts = 5;
    static constexpr int previewResendSeconds = 30;
    static constexpr int resendWaitSeconds = 30;
    static constexpr int passkeyOfferWindowSeconds = 600;
    static constexpr qint64 draftLifetimeSeconds = 86'400;

    static inline const QString signUpUnavailableMessage = QStringLiteral(
        "Creating an account in the app isn't available on this server yet. Create it on the web, "
        "then sign in here.");
    static inline const QString accountExistsMessage =
        QStringLiteral("An account with this email already exists. Sign in instead.");
    static inline const QString codeExpiredMessage = QStringLiteral("This code has expired. Send a new one.");
    static inline const QString codeAttemptsUsedMessage =
        QStringLiteral("Too many attempts. Send a new code.");
    static inline const QString tryLaterMessage = QStringLiteral("Too many attempts. Try again in a moment.");
    static inline const QString signUpExpiredMessage =
        QStringLiteral("This sign-up has expired. Enter your details again.");
    static inline const QString alreadyVerifiedMessage =
        QStringLiteral("This email is already verified. Sign in instead.");
    static inline const QString codeFirstMessage = QStringLiteral("Enter the code we sent first.");
    static inline const QString codeNotSentMessage = QStringLiteral("We couldn't send the code.");
    static inline const QString appleTimedOutMessage =
        QStringLiteral("Your Apple sign-in timed out. Sign in with Apple again to finish.");
    static inline const QString passkeyOptionsUnreadableMessage =
        QStringLiteral("The server's passkey options could not be read.");
    static inline const QString signInWindowUnavailableMessage = QStringLiteral("Could not open sign-in.");

    explicit OnboardingModel(Services services, Clock now = {}, QObject* parent = nullptr);
    ~OnboardingModel() override;

    // Observed state.
    const OnboardingDraft& draft() const { return m_draft; }
    void setDraft(OnboardingDraft draft);
    const QList<OnboardingStep>& path() const { return m_path; }
    void setPath(QList<OnboardingStep> path);
    const Mode& mode() const { return m_mode; }
    const QString& password() const { return m_password; }
    void setPassword(const QString& value);
    const QString& confirmPassword() const { return m_confirmPassword; }
    void setConfirmPassword(const QString& value);
    const QString& otp() const { return m_otp; }
    void setOtp(const QString& value);
    const std::optional<QString>& fieldError() const { return m_fieldError; }
    const std::optional<QString>& error() const { return m_error; }
    bool isBusy() const { return m_isBusy; }
    const std::optional<QDateTime>& resendAvailableAt() const { return m_resendAvailableAt; }
    const std::optional<int>& attemptsRemaining() const { return m_attemptsRemaining; }
    const std::optional<OTPDeliveryFailure>& deliveryFailure() const { return m_deliveryFailure; }
    const std::optional<QDateTime>& otpLockedUntil() const { return m_otpLockedUntil; }
    const std::optional<QDateTime>& retryAvailableAt() const { return m_retryAvailableAt; }
    const std::optional<PasskeyOffer>& passkeyOffer() const { return m_passkeyOffer; }
    bool passkeySaved() const { return m_passkeySaved; }
    bool webFallback() const { return m_webFallback; }
    bool isFinished() const { return m_isFinished; }
    bool needsSentence() const { return m_needsSentence; }
    bool emailFormOpen() const { return m_emailFormOpen; }
    void setEmailFormOpen(bool value);
    SentenceBlank reachedBlank() const { return m_reachedBlank; }

    // Collaborators and plain state.
    CapabilitiesStore* capabilities() const { return m_services.capabilities; }
    const ServerEnvironment& environment() const { return m_services.environment; }
    const ClientInfo& clientInfo() const { return m_services.clientInfo; }
    const std::optional<AppleCredential>& appleCredential() const { return m_appleCredential; }
    const std::optional<QString>& rawNonce() const { return m_rawNonce; }
    bool hasRetryAction() const { return static_cast<bool>(m_retryAction); }
    QDateTime now() const { return m_now(); }
    // When set, a finished sign-in goes here instead of to the session store.
    std::function<QCoro::Task<void>(HandoffExchangeResponse)> onSignedIn;

    // Derived values.
    OnboardingStep currentStep() const;
    std::optional<OnboardingQuestion> currentQuestion() const { return currentStep().questionValue(); }
    std::optional<SentenceBlank> currentBlank() const;
    SentencePhrases sentence() const;
    int resendSecondsRemaining() const;
    int lockSecondsRemaining() const;
    bool isCodeLocked() const { return lockSecondsRemaining() != 0; }
    bool canRetry() const;
    bool hasOtherDoors() const;
    bool showsEmailForm() const;
    static QList<SignupGoal> goalOptions();
    std::optional<QString> suggestedTeamKey() const;
    std::optional<QString> deliveryFailureMessage() const;
    static QString deliveryMessage(OTPDeliveryFailure failure);
    static QString lockedMessage(int seconds);
    static QString providerTimeoutMessage(WebSignInProvider provider);
    static QString appleDisplayName(const std::optional<QString>& givenName,
                                    const std::optional<QString>& familyName);
    static QList<OnboardingStep> pathTo(const OnboardingStep& step);

    // Navigation and editing.
    void updateDraft(const std::function<void(OnboardingDraft&)>& edit);
    void advance();
    void goBack();
    void goToQuestion(OnboardingQuestion question);
    void clearFailure();
    void retry();
    void resetExitFlags();
    void startOver();
    void preparePreview(OnboardingDraft draft, OnboardingStep step, std::optional<QString> fieldError,
                        std::optional<OTPDeliveryFailure> deliveryFailure);
    void finishSignIn(bool offerPasskey);
    QCoro::Task<void> continueOnWeb();

    // E-mail sign-up and the code.
    QCoro::Task<void> signUpWithEmail();
    QCoro::Task<void> submitCode();
    QCoro::Task<void> finishEmailSignUp();
    QCoro::Task<void> resendCode();
    void useDifferentEmail();

    // Failures of every door end here.
    void applyFailure(std::exception_ptr error, Action retry);
    static std::optional<OnboardingStep> stepForField(const QString& field);

    // Sign in with Apple.
    QString makeAppleNonce();
    void handleAppleFailure(const AuthorizationFailure& failure);
    QCoro::Task<void> signInWithApple(AppleDoor door);
    QCoro::Task<void> handleAppleCredential(AppleCredential credential, AppleDoor door);
    QCoro::Task<void> finishAppleSignIn(AppleContinuation continuation);
    // The Apple continuation can no longer be used (it ran out, or it may have been used by a
    // step whose answer was lost): the door starts over, and `message` says why.
    void expireAppleContinuation(const QString& message = appleTimedOutMessage);

    // Web providers.
    QCoro::Task<void> signInWithProvider(WebSignInProvider provider, AppleDoor door);
    QCoro::Task<void> continueProviderSignIn(ProviderContinuation continuation, AppleDoor door);
    QCoro::Task<void> finishProviderSignIn(ProviderContinuation continuation);
    void showProviderCallbackFailure(HandoffCallbackError error, WebSignInProvider provider, Action retry);
    void expireProviderContinuation(WebSignInProvider provider);

    // Passkeys.
    QCoro::Task<void> signInWithPasskey();
    QCoro::Task<void> savePasskey();
    void declinePasskeyOffer();

Q_SIGNALS:
    void changed();

private:
    template <class T>
    void assign(T& field, T value);
    void setFieldError(std::optional<QString> value) { assign(m_fieldError, std::move(value)); }
    void setError(std::optional<QString> value) { assign(m_error, std::move(value)); }
    void setBusy(bool value) { assign(m_isBusy, value); }
    void setMode(Mode mode) { assign(m_mode, mode); }
    void setRetryAction(Action action);
    void setNeedsSentence(bool value) { assign(m_needsSentence, value); }
    void setFinished(bool value) { assign(m_isFinished, value); }
    void saveDraft();
    void removeSavedDraft();
    void restoreDraft();
    void markReached(std::optional<SentenceBlank> extra);
    void pathChanged();
    void pushStep(const OnboardingStep& step);
    void popStep();
    void applyNewCodeState(std::optional<bool> sent, std::optional<OTPDeliveryFailure> reason);
    void applyServerFailure(const ServerFailure& failure, Action retry);
    void startRetryWindow(std::optional<double> seconds);
    void sendToFirstOpenQuestion();
    // Gives the session to the host or the session store.
    QCoro::Task<void> adopt(HandoffExchangeResponse response);
    // Adopts the session and finishes the sign-in with its passkey offer; the "AndRest" form
    // then ends the busy state of the door that got the session.
    QCoro::Task<void> handOver(HandoffExchangeResponse response);
    QCoro::Task<void> handOverAndRest(HandoffExchangeResponse response);
    // Sends the answers with a door's continuation through `complete`. A failure goes to
    // `failed`; on success `done` clears the continuation before the session is handed over.
    QCoro::Task<void>
    completeDoor(std::function<QCoro::Task<HandoffExchangeResponse>(const SentenceAnswers&)> complete,
                 std::function<void(std::exception_ptr)> failed, std::function<void()> done);
    void recordAppleUser(const QString& userID);
    // Runs `work` on a later turn of the event loop, unless the model is gone by then.
    void startLater(std::function<QCoro::Task<void>(OnboardingModel*)> work);
    // A retry that holds the model weakly.
    Action weakRetry(std::function<QCoro::Task<void>(OnboardingModel*)> work);

    Services m_services;
    Clock m_now;
    OnboardingDraft m_draft;
    QList<OnboardingStep> m_path;
    Mode m_mode;
    QString m_password;
    QString m_confirmPassword;
    QString m_otp;
    std::optional<QString> m_fieldError;
    std::optional<QString> m_error;
    bool m_isBusy = false;
    std::optional<QDateTime> m_resendAvailableAt;
    std::optional<int> m_attemptsRemaining;
    std::optional<OTPDeliveryFailure> m_deliveryFailure;
    std::optional<QDateTime> m_otpLockedUntil;
    std::optional<QDateTime> m_retryAvailableAt;
    std::optional<PasskeyOffer> m_passkeyOffer;
    bool m_passkeySaved = false;
    bool m_webFallback = false;
    bool m_isFinished = false;
    bool m_needsSentence = false;
    bool m_emailFormOpen = false;
    SentenceBlank m_reachedBlank = SentenceBlank::name;
    std::optional<AppleCredential> m_appleCredential;
    std::optional<QString> m_rawNonce;
    Action m_retryAction;
    QTimer m_retryWindow;
    bool m_restoring = false;
};

template <class T>
void OnboardingModel::assign(T& field, T value) {
    if (field == value)
        return;
    field = std::move(value);
    Q_EMIT changed();
}

} // namespace orvane
