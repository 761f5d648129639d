/*
 * Runs one dictation at a time, from the microphone permission through recording to the transcript
 * handed to the caller's handler. m_host tells whether a dictation is open, m_stage which step it
 * is at, and m_capture what the speech service last reported. start() and close() both raise
 * m_session; the coroutines remember the number they began with and drop their outcome if it has
 * moved on. Listeners learn of changes through changed().
 */
#include "app/dictation/DictationModel.h"

#include "app/assistant/AssistantModel.h"

#include "app/shell/AppModel.h"
#include "kit/app/Settings.h"
#include "kit/speech/PocketSphinxBackend.h"

namespace orvane {

namespace {

// Must be given a real exception, as rethrowing a null pointer is undefined. Errors other than
// SpeechError are replaced by the fallback sentence.
QString sentenceOf(std::exception_ptr error, const QString& fallback) {
    try {
        std::rethrow_exception(error);
    } catch (const SpeechError& speech) {
        return speech.message();
    } catch (...) {
        return fallback;
    }
}

} // namespace

// A null service selects one backed by PocketSphinx.
DictationModel::DictationModel(std::shared_ptr<SpeechTranscriptionService> service, Microphone microphone,
                               QObject* parent)
    : QObject(parent)
    , m_service(service
                    ? std::move(service)
                    : std::make_shared<SpeechTranscriptionService>(std::make_shared<PocketSphinxBackend>()))
    , m_microphone(std::move(microphone)) {}

DictationModel::~DictationModel() = default;

// Finds the application's shared model or creates it on first use; a null app gives null. The
// search covers direct children, so the model must stay parented to the app itself to be found
// again.
DictationModel* DictationModel::of(AppModel* app) {
    if (!app)
        return nullptr;
    // A child of the application model, so it lives exactly as long as the application.
    if (auto* existing = app->findChild<DictationModel*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    auto* model = new DictationModel(nullptr, DictationMicrophone(), app);
    model->setSettings(app->settings());
    QPointer<AppModel> owner(app);
    // Looks the host up at each call, so it follows the assistant as it changes. The guarded
    // pointer covers a call made after the application model has gone.
    model->commandServerHost = [owner]() -> std::optional<QString> {
        if (!owner || !owner->assistant())
            return std::nullopt;
        return owner->assistant()->remoteServerHost();
    };
    return model;
}

void DictationModel::setStage(Stage stage) {
    if (m_stage == stage)
        return;
    m_stage = stage;
    Q_EMIT changed();
}

void DictationModel::setCapture(const SpeechCaptureState& capture) {
    if (m_capture == capture)
        return;
    m_capture = capture;
    Q_EMIT changed();
}

// Ignored while another dictation is open, in which case onResult is dropped uncalled. The stage
// is assigned directly rather than through setStage(): close() leaves the old stage in place, and
// an equal value would suppress the signal that announces the new dictation.
void DictationModel::start(DictationTarget target, DictationHost host, Mode mode, ResultHandler onResult) {
    if (m_host)
        return;
    ++m_session;
    m_target = std::move(target);
    m_host = host;
    m_mode = mode;
    m_onResult = std::move(onResult);
    m_capture = SpeechCaptureState::idle;
    switch (m_microphone.status()) {
    case MicrophoneAccess::Status::granted: {
        m_stage = Stage::capturing;
        Q_EMIT changed();
        // A QCoro task starts running at once and carries on when its handle is dropped, so
        // nothing needs to hold it.
        auto task = beginCapture();
        Q_UNUSED(task);
        return;
    }
    case MicrophoneAccess::Status::denied:
        m_stage = Stage::denied;
        Q_EMIT changed();
        return;
    case MicrophoneAccess::Status::undetermined:
        // The system's question is asked straight away only if our own explanation has been seen;
        // otherwise allowMicrophone() continues from the explainer.
        if (m_settings && m_settings->micExplainerSeen()) {
            m_stage = Stage::capturing;
            Q_EMIT changed();
            auto task = requestAccessAndBegin();
            Q_UNUSED(task);
        } else {
            m_stage = Stage::explainer;
            Q_EMIT changed();
        }
        return;
    }
}

// Also the restart path of retry(), where resetting the capture state clears the earlier error.
QCoro::Task<void> DictationModel::beginCapture() {
    const quint64 session = m_session;
    setCapture(SpeechCaptureState::idle);
    setStage(Stage::capturing);
    QPointer<DictationModel> self(this);
    std::shared_ptr<SpeechTranscriptionService> service = m_service;
    // Each event reaches the model in a turn of its own and only while its dictation is open.
    SpeechTranscriptionService::EventHandler sink = [self, session](const SpeechEvent& event) {
        if (!self)
            return;
        // The session is compared on delivery, not on sending: an event queued in session 1 finds
        // session 2 after a cancel and is ignored.
        QMetaObject::invokeMethod(
            self.data(),
            [self, session, event] {
                if (self && self->m_session == session)
                    self->receive(event);
            },
            Qt::QueuedConnection);
    };
    std::exception_ptr error;
    // Callers drop the task, so an exception that escaped would reach nobody; it becomes an error
    // event instead.
    try {
        co_await service->start(std::move(sink));
    } catch (...) {
        error = std::current_exception();
    }
    if (!error || !self || m_session != session)
        co_return;
    receive(SpeechEvent::error(sentenceOf(error, SpeechError::transcriptionFailed())));
}

// The flag is stored before the answer is known, so the explanation is not repeated if access is
// still undetermined next time.
void DictationModel::allowMicrophone() {
    if (m_settings)
        m_settings->setMicExplainerSeen(true);
    setStage(Stage::capturing);
    auto task = requestAccessAndBegin();
    Q_UNUSED(task);
}

QCoro::Task<void> DictationModel::requestAccessAndBegin() {
    const quint64 session = m_session;
    QPointer<DictationModel> self(this);
    const bool granted = co_await m_microphone.request();
    // The host is tested as well because a request begun after close() would carry a matching
    // session number.
    if (!self || m_session != session || !m_host)
        co_return;
    if (granted)
        co_await beginCapture();
    else
        setStage(Stage::denied);
}

// Keeps the session, target and result handler, unlike cancel(). The old recording's cancel is
// awaited before a new one begins.
void DictationModel::retry() {
    const quint64 session = m_session;
    QPointer<DictationModel> self(this);
    std::shared_ptr<SpeechTranscriptionService> service = m_service;
    // Values are passed as parameters, which the coroutine copies into its frame; captures would
    // perish with the lambda when retry() returns.
    auto run = [](QPointer<DictationModel> self, std::shared_ptr<SpeechTranscriptionService> service,
                  quint64 session) -> QCoro::Task<void> {
        co_await service->cancel();
        if (self && self->m_session == session && self->m_host)
            co_await self->beginCapture();
    };
    auto task = run(self, service, session);
    Q_UNUSED(task);
}

// A second call finds the stage at finishing and does nothing.
void DictationModel::stop() {
    if (m_stage != Stage::capturing || m_capture.status == SpeechStatus::error)
        return;
    setStage(Stage::finishing);
    auto task = finish();
    Q_UNUSED(task);
}

QCoro::Task<void> DictationModel::finish() {
    const quint64 session = m_session;
    QPointer<DictationModel> self(this);
    std::shared_ptr<SpeechTranscriptionService> service = m_service;
    QString transcript;
    std::exception_ptr error;
    try {
        transcript = co_await service->finish();
    } catch (...) {
        error = std::current_exception();
    }
    // The dictation this finish belongs to was cancelled, perhaps replaced: drop the outcome.
    if (!self || m_session != session)
        co_return;
    if (error) {
        // Leaves the finishing stage first, so the error shows in an open dictation that can be
        // retried.
        setStage(Stage::capturing);
        receive(SpeechEvent::error(sentenceOf(error, SpeechError::finalSectionFailed())));
        co_return;
    }
    // Copied because close() clears the member. Closing before the call lets the handler start
    // another dictation, which start() would refuse while m_host is set.
    ResultHandler onResult = m_onResult;
    close();
    if (onResult)
        onResult(transcript);
}

void DictationModel::cancel() {
    // Closed first: whatever the cancelled service hands back on its way out (a finish waiting
    // for it resumes inside the cancel) already belongs to an ended session.
    close();
    std::shared_ptr<SpeechTranscriptionService> service = m_service;
    auto cancelling = service->cancel();
    Q_UNUSED(cancelling);
}

void DictationModel::close() {
    // Whatever is still on its way for this dictation belongs to a closed session.
    ++m_session;
    // An empty host is what lets start() accept the next dictation.
    m_host.reset();
    m_target.reset();
    m_onResult = nullptr;
    m_capture = SpeechCaptureState::idle;
    Q_EMIT changed();
}

// Applies the event to a copy, so setCapture() can compare old with new and stay silent when
// nothing changed.
void DictationModel::receive(const SpeechEvent& event) {
    SpeechCaptureState next = m_capture;
    next.apply(event);
    setCapture(next);
}

} // namespace orvane
