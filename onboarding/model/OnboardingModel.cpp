#include "onboarding/model/OnboardingModel.h"

#include "kit/app/Settings.h"
#include "kit/session/CapabilitiesStore.h"
#include "kit/session/PasskeyCoordinator.h"
#include "kit/session/SessionStore.h"
#include "onboarding/model/OnboardingText.h"
#include "onboarding/model/OnboardingValidation.h"
#include "onboarding/model/TeamKey.h"

#include <cmath>

namespace orvane {

QString OnboardingModel::PasskeyOffer::symbolName() const {
    if (biometricName == QLatin1String("Face ID"))
        return QStringLiteral("faceid");
    if (biometricName == QLatin1String("Touch ID"))
        return QStringLiteral("touchid");
    if (biometricName == QLatin1String("Optic ID"))
        return QStringLiteral("opticid");
    return QStringLiteral("person.badge.key");
}

OnboardingModel::OnboardingModel(Services services, Clock now, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_now(now ? std::move(now) : Clock([] { return QDateTime::currentDateTimeUtc(); })) {
    m_draft = OnboardingDraft::fresh(m_now());
    m_retryWindow.setSingleShot(true);
    connect(&m_retryWindow, &QTimer::timeout, this,
            [this] { assign(m_retryAvailableAt, std::optional<QDateTime>()); });
    restoreDraft();
}

OnboardingModel::~OnboardingModel() = default;

// ---- observed setters ----

void OnboardingModel::setDraft(OnboardingDraft draft) {
    assign(m_draft, std::move(draft));
    saveDraft();
}

void OnboardingModel::setPath(QList<OnboardingStep> path) {
    assign(m_path, std::move(path));
    pathChanged();
}

void OnboardingModel::setPassword(const QString& value) {
    assign(m_password, value);
}

void OnboardingModel::setConfirmPassword(const QString& value) {
    assign(m_confirmPassword, value);
}

void OnboardingModel::setEmailFormOpen(bool value) {
    assign(m_emailFormOpen, value);
}

void OnboardingModel::setRetryAction(Action action) {
    const bool had = static_cast<bool>(m_retryAction);
    m_retryAction = std::move(action);
    if (had != static_cast<bool>(m_retryAction))
        Q_EMIT changed();
}

void OnboardingModel::setOtp(const QString& value) {
    QString digits;
    for (QChar c : value) {
        if (digits.size() == OnboardingValidation::codeLength)
            break;
        if (c.isNumber())
            digits.append(c);
    }
    if (digits != value) {
        setOtp(digits);
        return;
    }
    assign(m_otp, value);
    setFieldError(std::nullopt);
    if (currentStep() == OnboardingStep::otp() && OnboardingValidation::isValidCode(m_otp) && !m_isBusy &&
        lockSecondsRemaining() == 0)
        startLater([](OnboardingModel* model) { return model->submitCode(); });
}

// ---- derived values ----

OnboardingStep OnboardingModel::currentStep() const {
    return m_path.isEmpty() ? OnboardingStep::ask(OnboardingQuestion::name) : m_path.last();
}

std::optional<SentenceBlank> OnboardingModel::currentBlank() const {
    const OnboardingStep step = currentStep();
    switch (step.kind) {
    case OnboardingStep::Kind::question:
        return OnboardingQuestions::blank(step.question);
    case OnboardingStep::Kind::account:
    case OnboardingStep::Kind::otp:
        return SentenceBlank::email;
    case OnboardingStep::Kind::done:
        return std::nullopt;
    }
    return std::nullopt;
}

SentencePhrases OnboardingModel::sentence() const {
    SentencePhrases phrases = m_draft.phrases();
    if (phrases.phrase(SentenceBlank::email))
        return phrases;
    switch (m_mode.kind) {
    case Mode::Kind::apple:
        if (m_draft.apple && m_draft.apple->email)
            phrases.email = *m_draft.apple->email;
        else if (m_appleCredential && m_appleCredential->email)
            phrases.email = *m_appleCredential->email;
        else
            phrases.email = QStringLiteral("your Apple ID");
        break;
    case Mode::Kind::provider:
        phrases.email = QStringLiteral("your ") + displayName(m_mode.provider) + QStringLiteral(" account");
        break;
    case Mode::Kind::email:
        break;
    }
    return phrases;
}

namespace {

int secondsUntil(const std::optional<QDateTime>& date, const QDateTime& now) {
    if (!date)
        return 0;
    const double seconds = static_cast<double>(now.msecsTo(*date)) / 1000.0;
    if (seconds <= 0)
        return 0;
    return static_cast<int>(std::ceil(seconds));
}

} // namespace

int OnboardingModel::resendSecondsRemaining() const {
    return secondsUntil(m_resendAvailableAt, m_now());
}

int OnboardingModel::lockSecondsRemaining() const {
    return secondsUntil(m_otpLockedUntil, m_now());
}

bool OnboardingModel::canRetry() const {
    return m_retryAction && (!m_retryAvailableAt || m_now() >= *m_retryAvailableAt);
}

bool OnboardingModel::hasOtherDoors() const {
    const CapabilitiesStore* caps = m_services.capabilities;
    return caps && (caps->appleSignInAvailable() || !caps->availableProviders().isEmpty());
}

bool OnboardingModel::showsEmailForm() const {
    return m_emailFormOpen || !hasOtherDoors();
}

QList<SignupGoal> OnboardingModel::goalOptions() {
    return allSentenceOptions<SignupGoal>();
}

std::optional<QString> OnboardingModel::suggestedTeamKey() const {
    const std::optional<QString> name = trimmedOrNil(m_draft.workspaceName);
    if (!name)
        return std::nullopt;
    return TeamKey::derive(*name);
}

std::optional<QString> OnboardingModel::deliveryFailureMessage() const {
    if (!m_deliveryFailure)
        return std::nullopt;
    return deliveryMessage(*m_deliveryFailure);
}

QString OnboardingModel::deliveryMessage(OTPDeliveryFailure failure) {
    switch (failure) {
    case OTPDeliveryFailure::suppressed:
        return codeNotSentMessage +
               QStringLiteral(" This address can't receive mail from Orvane. Use a different email.");
    case OTPDeliveryFailure::rateLimited:
        return codeNotSentMessage +
               QStringLiteral(" Too many codes were sent to this address. Try again in an hour.");
    case OTPDeliveryFailure::deliveryFailed:
        return QStringLiteral("We couldn't send the code. Mail delivery failed. Resend in a moment.");
    }
    return codeNotSentMessage;
}

QString OnboardingModel::lockedMessage(int seconds) {
    return QStringLiteral("Too many attempts. Wait ") + QString::number(seconds) +
           QStringLiteral(" s and try again.");
}

QString OnboardingModel::providerTimeoutMessage(WebSignInProvider provider) {
    const QString name = displayName(provider);
    return QStringLiteral("Your ") + name + QStringLiteral(" sign-in timed out. Continue with ") + name +
           QStringLiteral(" again to finish.");
}

QString OnboardingModel::appleDisplayName(const std::optional<QString>& givenName,
                                          const std::optional<QString>& familyName) {
    QStringList parts;
    if (givenName)
        parts.append(*givenName);
    if (familyName)
        parts.append(*familyName);
    return parts.join(QLatin1Char(' '));
}

QList<OnboardingStep> OnboardingModel::pathTo(const OnboardingStep& step) {
    QList<OnboardingStep> path;
    const auto questionsThrough = [&path](int last) {
        for (int raw = 1; raw <= last; ++raw)
            path.append(OnboardingStep::ask(*OnboardingQuestions::fromRaw(raw)));
    };
    switch (step.kind) {
    case OnboardingStep::Kind::question:
        questionsThrough(OnboardingQuestions::raw(step.question));
        break;
    case OnboardingStep::Kind::account:
    case OnboardingStep::Kind::done:
        questionsThrough(9);
        path.append(OnboardingStep::account());
        break;
    case OnboardingStep::Kind::otp:
        questionsThrough(9);
        path.append(OnboardingStep::account());
        path.append(OnboardingStep::otp());
        break;
    }
    return path;
}

// ---- saving and restoring ----

void OnboardingModel::saveDraft() {
    if (m_restoring || !m_services.settings)
        return;
    OnboardingDraft copy = m_draft.withoutSecrets();
    copy.resumeStep = currentStep();
    copy.updatedAt = m_now();
    m_services.settings->setOnboardingDraft(copy.encode());
}

void OnboardingModel::removeSavedDraft() {
    if (m_services.settings)
        m_services.settings->setOnboardingDraft(std::nullopt);
}

void OnboardingModel::restoreDraft() {
    if (!m_services.settings || !m_services.settings->onboardingDraft())
        return;
    std::optional<OnboardingDraft> saved = OnboardingDraft::decode(*m_services.settings->onboardingDraft());
    const QDateTime now = m_now();
    // A draft past its lifetime, or one that cannot be read, is deleted: the answers of an
    // abandoned sign-up should not linger in the settings file.
    if (!saved || saved->updatedAt.secsTo(now) >= draftLifetimeSeconds) {
        removeSavedDraft();
        return;
    }
    if (saved->isBlank())
        return;
    // Secrets from the file are not trusted to be there: a build that wrote them is older
    // than this rule, and the file is rewritten without them.
    if (saved->hasSecrets()) {
        *saved = saved->withoutSecrets();
        m_services.settings->setOnboardingDraft(saved->encode());
    }
    m_restoring = true;
    m_draft = *saved;
    if (m_draft.apple) {
        if (m_draft.apple->isValid(now))
            m_mode = Mode::apple();
        else
            m_draft.apple.reset();
    }
    if (m_draft.provider) {
        if (m_draft.provider->isValid(now))
            m_mode = Mode::withProvider(m_draft.provider->provider);
        else
            m_draft.provider.reset();
    }
    const OnboardingStep resume = saved->resumeStep;
    switch (resume.kind) {
    case OnboardingStep::Kind::account:
    case OnboardingStep::Kind::done:
        m_emailFormOpen = !m_draft.email.isEmpty();
        m_path = pathTo(OnboardingStep::ask(OnboardingQuestion::tools));
        if (m_mode.kind == Mode::Kind::email)
            m_path.append(OnboardingStep::account());
        break;
    case OnboardingStep::Kind::otp:
        m_path = pathTo(OnboardingStep::account());
        if (m_draft.signupProof && OnboardingValidation::normalizedEmail(m_draft.email)) {
            m_path.append(OnboardingStep::otp());
            m_attemptsRemaining = codeAttempts;
        }
        break;
    case OnboardingStep::Kind::question:
        m_path = pathTo(resume);
        break;
    }
    markReached(sentence().firstOpenBlank());
    m_restoring = false;
}

void OnboardingModel::markReached(std::optional<SentenceBlank> extra) {
    for (const std::optional<SentenceBlank>& candidate : {currentBlank(), extra}) {
        if (candidate && order(m_reachedBlank) < order(*candidate))
            assign(m_reachedBlank, *candidate);
    }
}

void OnboardingModel::pathChanged() {
    if (m_restoring)
        return;
    markReached(std::nullopt);
    saveDraft();
}

void OnboardingModel::pushStep(const OnboardingStep& step) {
    m_path.append(step);
    Q_EMIT changed();
    pathChanged();
}

void OnboardingModel::popStep() {
    if (m_path.isEmpty())
        return;
    m_path.removeLast();
    Q_EMIT changed();
    pathChanged();
}

// ---- navigation ----

void OnboardingModel::updateDraft(const std::function<void(OnboardingDraft&)>& edit) {
    OnboardingDraft next = m_draft;
    edit(next);
    assign(m_draft, std::move(next));
    saveDraft();
    setFieldError(std::nullopt);
}

void OnboardingModel::advance() {
    const OnboardingStep step = currentStep();
    if (step.kind != OnboardingStep::Kind::question)
        return;
    const OnboardingQuestion question = step.question;
    if (std::optional<QString> message = OnboardingValidation::message(question, m_draft)) {
        setFieldError(std::move(message));
        return;
    }
    setFieldError(std::nullopt);
    if (const std::optional<OnboardingQuestion> next = OnboardingQuestions::next(question)) {
        pushStep(OnboardingStep::ask(*next));
        return;
    }
    if (m_mode.kind == Mode::Kind::apple && m_draft.apple) {
        const AppleContinuation continuation = *m_draft.apple;
        startLater([continuation](OnboardingModel* model) { return model->finishAppleSignIn(continuation); });
        return;
    }
    if (m_mode.kind == Mode::Kind::provider && m_draft.provider) {
        const ProviderContinuation continuation = *m_draft.provider;
        startLater(
            [continuation](OnboardingModel* model) { return model->finishProviderSignIn(continuation); });
        return;
    }
    pushStep(OnboardingStep::account());
}

void OnboardingModel::goBack() {
    if (m_path.isEmpty())
        return;
    if (m_path.last() == OnboardingStep::otp()) {
        assign(m_deliveryFailure, std::optional<OTPDeliveryFailure>());
        assign(m_otpLockedUntil, std::optional<QDateTime>());
        setEmailFormOpen(true);
    }
    popStep();
    setFieldError(std::nullopt);
}

void OnboardingModel::goToQuestion(OnboardingQuestion question) {
    for (OnboardingQuestion earlier : OnboardingQuestions::all()) {
        if (earlier == question)
            break;
        if (OnboardingValidation::message(earlier, m_draft))
            return;
    }
    setPath(pathTo(OnboardingStep::ask(question)));
    setFieldError(std::nullopt);
}

void OnboardingModel::sendToFirstOpenQuestion() {
    if (!m_draft.role) {
        setPath({});
    } else {
        const OnboardingQuestion first =
            OnboardingValidation::firstBlockingQuestion(m_draft).value_or(OnboardingQuestion::name);
        setPath(pathTo(OnboardingStep::ask(first)));
    }
    setFieldError(std::nullopt);
}

// ---- failure state ----

void OnboardingModel::clearFailure() {
    setError(std::nullopt);
    setRetryAction({});
    assign(m_webFallback, false);
    assign(m_retryAvailableAt, std::optional<QDateTime>());
    m_retryWindow.stop();
}

void OnboardingModel::retry() {
    if (!canRetry())
        return;
    Action action = m_retryAction;
    clearFailure();
    QTimer::singleShot(0, this, [action] { action(); });
}

void OnboardingModel::startRetryWindow(std::optional<double> seconds) {
    m_retryWindow.stop();
    if (!seconds || *seconds <= 0) {
        assign(m_retryAvailableAt, std::optional<QDateTime>());
        return;
    }
    const qint64 ms = static_cast<qint64>(std::ceil(*seconds * 1000.0));
    assign(m_retryAvailableAt, std::optional<QDateTime>(m_now().addMSecs(ms)));
    m_retryWindow.start(static_cast<int>(std::min<qint64>(ms, std::numeric_limits<int>::max())));
}

void OnboardingModel::resetExitFlags() {
    setNeedsSentence(false);
    setFinished(false);
}

void OnboardingModel::startOver() {
    setDraft(OnboardingDraft::fresh(m_now()));
    setPath({});
    assign(m_reachedBlank, SentenceBlank::name);
    setMode(Mode::email());
    setNeedsSentence(false);
    setEmailFormOpen(false);
    m_appleCredential.reset();
    m_rawNonce.reset();
    setPassword({});
    setConfirmPassword({});
    assign(m_otp, QString());
    setFieldError(std::nullopt);
    clearFailure();
    assign(m_resendAvailableAt, std::optional<QDateTime>());
    assign(m_attemptsRemaining, std::optional<int>());
    assign(m_deliveryFailure, std::optional<OTPDeliveryFailure>());
    assign(m_otpLockedUntil, std::optional<QDateTime>());
    removeSavedDraft();
}

void OnboardingModel::preparePreview(OnboardingDraft draft, OnboardingStep step,
                                     std::optional<QString> fieldError,
                                     std::optional<OTPDeliveryFailure> deliveryFailure) {
    if (step == OnboardingStep::otp() && !draft.signupProof)
        draft.signupProof = QStringLiteral("preview-proof");
    setDraft(std::move(draft));
    assign(m_reachedBlank, SentenceBlank::name);
    setPath(pathTo(step));
    markReached(sentence().firstOpenBlank());
    if (step == OnboardingStep::otp()) {
        assign(m_attemptsRemaining, std::optional<int>(codeAttempts));
        assign(m_resendAvailableAt, std::optional<QDateTime>(m_now().addSecs(previewResendSeconds)));
        assign(m_deliveryFailure, deliveryFailure);
    }
    setFieldError(std::move(fieldError));
}

// ---- finishing ----

void OnboardingModel::finishSignIn(bool offerPasskey) {
    removeSavedDraft();
    setNeedsSentence(false);
    const SessionStore* session = m_services.session;
    const bool recent = session && session->signedInAt() &&
                        session->signedInAt()->msecsTo(m_now()) < passkeyOfferWindowSeconds * 1000LL;
    if (offerPasskey && m_services.capabilities && m_services.capabilities->passkeysAvailable() &&
        PasskeyCoordinator::relyingPartyID(m_services.environment) && recent) {
        assign(m_passkeyOffer, std::optional<PasskeyOffer>(
                                   PasskeyOffer{m_services.device.biometricName, m_services.device.kind}));
        return;
    }
    setFinished(true);
}

QCoro::Task<void> OnboardingModel::continueOnWeb() {
    removeSavedDraft();
    setNeedsSentence(false);
    setFinished(true);
    QPointer<SessionStore> session = m_services.session;
    if (session)
        co_await session->beginWebSignIn();
}

QCoro::Task<void> OnboardingModel::adopt(HandoffExchangeResponse response) {
    if (onSignedIn) {
        co_await onSignedIn(response);
    } else if (QPointer<SessionStore> session = m_services.session) {
        const std::optional<ServerEnvironment> environment = m_services.environment;
        co_await session->adoptSession(response, environment);
    }
}

QCoro::Task<void> OnboardingModel::handOver(HandoffExchangeResponse response) {
    QPointer<OnboardingModel> self = this;
    co_await adopt(std::move(response));
    if (self)
        self->finishSignIn(true);
}

QCoro::Task<void> OnboardingModel::handOverAndRest(HandoffExchangeResponse response) {
    QPointer<OnboardingModel> self = this;
    co_await handOver(std::move(response));
    if (self)
        self->setBusy(false);
}

void OnboardingModel::startLater(std::function<QCoro::Task<void>(OnboardingModel*)> work) {
    QTimer::singleShot(0, this, [this, work = std::move(work)] { work(this); });
}

namespace {

// A free coroutine, so that its arguments live in its own frame rather than in a lambda
// that may be gone before it resumes.
QCoro::Task<void> runIfAlive(QPointer<OnboardingModel> model,
                             std::function<QCoro::Task<void>(OnboardingModel*)> work) {
    if (model)
        co_await work(model.data());
}

} // namespace

OnboardingModel::Action OnboardingModel::weakRetry(std::function<QCoro::Task<void>(OnboardingModel*)> work) {
    QPointer<OnboardingModel> self = this;
    return [self, work = std::move(work)] { return runIfAlive(self, work); };
}

} // namespace orvane
