/*
 * Runs one speech capture at a time, from checking the model and microphone to returning the
 * transcript. start prepares an engine and hands it to startCapture, which stores the Capture,
 * starts a ticker as watchdog and lets consumeResults feed recognitions into it. finish and
 * autoStop both end a capture through one shared finalization, while fail records an error that
 * finish later throws. Callbacks carry the generation of their capture, and a mismatch makes them
 * do nothing. Coroutines that need the service after a wait hold a QPointer and check it first.
 */
#include "kit/speech/SpeechTranscriptionService.h"

#include "kit/speech/Timeout.h"

#include <QLocale>

namespace orvane {

struct SpeechTranscriptionService::Capture {
    qint64 generation = 0;
    std::shared_ptr<SpeechCaptureEngine> engine;
    EventHandler events;
    SpeechClock::Instant startedAt{};
    // Settled by consumeResults when the stream of results has ended; finishing waits on it.
    SpeechOutcome<void> resultsDone;
    // Shared with consumeResults, which may outlive this capture.
    std::shared_ptr<bool> resultsCancelled = std::make_shared<bool>(false);
    std::unique_ptr<SpeechTicker> ticker;
    QStringList committed;
    QString volatileText;
    QString lastText;
    // Moved forward by loud enough audio and by a changed transcript; the silence timeout counts
    // from here.
    SpeechClock::Instant lastSpeechAt{};
    // Null until the capture begins to finish; from then on runningCapture no longer returns the
    // capture.
    std::shared_ptr<SpeechFinalization> finalization;
    // Set once, by the first failure, and kept for finish to throw.
    std::optional<QString> failure;

    // The committed segments and the volatile tail, empty pieces left out, one space apart.
    QString text() const {
        // Committed "hello there" and "how" with the tail "are you" give "hello there how are
        // you".
        QStringList pieces;
        const QString committedText = committed.join(u' ');
        if (!committedText.isEmpty())
            pieces << committedText;
        const QString tail = volatileText.trimmed();
        if (!tail.isEmpty())
            pieces << tail;
        return pieces.join(u' ');
    }
};

namespace {

// Both arguments are taken by value, so the coroutine holds the engine and the outcome through its
// waits.
QCoro::Task<void> finishRecognition(std::shared_ptr<SpeechCaptureEngine> engine,
                                    SpeechOutcome<void> resultsDone) {
    co_await engine->finalize();
    // Every last result has been applied once the results task has ended.
    co_await resultsDone;
}

} // namespace

SpeechTranscriptionService::SpeechTranscriptionService(std::shared_ptr<SpeechBackend> backend,
                                                       Configuration configuration,
                                                       std::shared_ptr<SpeechClock> clock, QObject* parent)
    : QObject(parent)
    , m_backend(std::move(backend))
    , m_configuration(std::move(configuration))
    , m_clock(std::move(clock))
    , m_currentLocale(QLocale::system().bcp47Name()) {}

SpeechTranscriptionService::~SpeechTranscriptionService() {
    // A capture still held would keep the microphone open after the owner is gone.
    if (m_capture)
        tearDown(m_capture);
}

// Asked of the backend once and cached; a system language it does not support falls back to the
// configured locale.
QString SpeechTranscriptionService::resolveLocale() {
    if (!m_resolvedLocale)
        m_resolvedLocale = m_backend->supportedLocale(m_currentLocale).value_or(m_configuration.locale);
    return *m_resolvedLocale;
}

QCoro::Task<SpeechAvailability> SpeechTranscriptionService::availability() {
    if (!m_backend->isAvailable())
        co_return SpeechAvailability::unsupported;
    // An own reference for the wait below: the service may be destroyed before the status arrives,
    // and no member is used afterwards.
    std::shared_ptr<SpeechBackend> backend = m_backend;
    const QString locale = resolveLocale();
    const SpeechAssetStatus status = co_await backend->assetStatus(locale);
    switch (status) {
    case SpeechAssetStatus::supported:
        co_return SpeechAvailability::needsDownload;
    case SpeechAssetStatus::downloading:
        co_return SpeechAvailability::downloading;
    case SpeechAssetStatus::installed:
        co_return SpeechAvailability::ready;
    case SpeechAssetStatus::unsupported:
        break;
    }
    co_return SpeechAvailability::unsupported;
}

QCoro::Task<void> SpeechTranscriptionService::installAssets(QString locale,
                                                            std::function<void(double)> progress) {
    std::shared_ptr<SpeechBackend> backend = m_backend;
    const SpeechAssetStatus status = co_await backend->assetStatus(locale);
    if (status == SpeechAssetStatus::installed)
        co_return;
    if (status != SpeechAssetStatus::supported && status != SpeechAssetStatus::downloading)
        throw SpeechError(SpeechError::unavailable());
    co_await backend->installAssets(locale, progress);
    progress(1.0);
}

QCoro::Task<void> SpeechTranscriptionService::prepare(std::function<void(double)> progress) {
    const QString locale = resolveLocale();
    co_await installAssets(locale, std::move(progress));
}

QCoro::Task<void> SpeechTranscriptionService::start(EventHandler events) {
    // A stored capture, even a failed one, refuses the start until finish or cancel removes it. A
    // start still preparing is overtaken instead: if it holds generation 1, the new one raises
    // m_generation to 2, and the first gives way after its wait.
    if (m_capture)
        throw SpeechError(SpeechError::busy());
    if (!m_backend->isAvailable())
        throw SpeechError(SpeechError::unavailable());
    if (m_backend->microphoneStatus() != MicrophoneAccess::Status::granted)
        throw SpeechError(SpeechError::microphoneAccess());
    const qint64 own = ++m_generation;
    m_preparing = own;
    QPointer<SpeechTranscriptionService> self(this);
    std::shared_ptr<SpeechBackend> backend = m_backend;
    // Whatever way this start ends, it is no longer preparing.
    struct Prepared {
        QPointer<SpeechTranscriptionService> self;
        qint64 own;
        ~Prepared() {
            // A newer start may have put its own number here, which must stay.
            if (self && self->m_preparing == own)
                self->m_preparing.reset();
        }
    } prepared{self, own};

    const QString locale = resolveLocale();
    std::function<void(double)> progress = [events](double fraction) {
        events(SpeechEvent::preparingAssets(fraction));
    };
    co_await installAssets(locale, progress);
    // A newer start, or a cancel, came while the model was checked: give way.
    if (!self || m_generation != own)
        co_return;

    std::shared_ptr<SpeechCaptureEngine> engine = co_await backend->prepareEngine(locale);
    if (!engine)
        throw SpeechError(SpeechError::unavailable());
    if (!self || m_generation != own) {
        // The request became void while the engine was being set up, so the engine is ended before
        // the microphone opens.
        engine->cancel();
        co_return;
    }

    // The audio reports from its own thread; each report hops onto the service and is dropped
    // unless its capture is still the current one.
    SpeechCaptureEngine::LevelHandler onLevel = [self, own](float level) {
        if (SpeechTranscriptionService* service = self.data())
            QMetaObject::invokeMethod(
                service,
                [self, own, level] {
                    if (self)
                        self->handleLevel(level, own);
                },
                Qt::QueuedConnection);
    };
    SpeechCaptureEngine::FailureHandler onFailure = [self, own](QString message) {
        if (SpeechTranscriptionService* service = self.data())
            QMetaObject::invokeMethod(
                service,
                [self, own, message] {
                    if (self)
                        self->fail(message, own);
                },
                Qt::QueuedConnection);
    };
    // A SpeechError passes unchanged, while other standard exceptions are wrapped with their text
    // appended. Either way the engine is cancelled, since no capture owns it yet.
    try {
        engine->startAudio(std::move(onLevel), std::move(onFailure));
    } catch (const SpeechError&) {
        engine->cancel();
        throw;
    } catch (const std::exception& error) {
        engine->cancel();
        throw SpeechError(SpeechError::microphoneCouldNotStart() + QString::fromUtf8(error.what()));
    }
    // There is no wait since the last generation check, so it still holds here.
    startCapture(std::move(engine), own, std::move(events));
}

void SpeechTranscriptionService::startCapture(std::shared_ptr<SpeechCaptureEngine> engine, qint64 generation,
                                              EventHandler events) {
    auto capture = std::make_shared<Capture>();
    capture->generation = generation;
    capture->engine = engine;
    capture->events = std::move(events);
    capture->startedAt = m_clock->now();
    // Silence is counted from the start, so a capture in which nobody speaks also times out.
    capture->lastSpeechAt = capture->startedAt;
    m_capture = capture;
    capture->events(SpeechEvent::state(SpeechStatus::recording, 0));

    // The raw this is usable because tearDown, which the destructor calls too, cancels the ticker.
    capture->ticker = std::make_unique<SpeechTicker>(m_clock, m_configuration.tickInterval,
                                                     [this, generation] { tick(generation); });
    // A QCoro task starts at once and runs on after its handle is dropped.
    auto results = consumeResults(QPointer<SpeechTranscriptionService>(this), engine, generation,
                                  capture->resultsDone, capture->resultsCancelled);
    Q_UNUSED(results);
}

QCoro::Task<void> SpeechTranscriptionService::consumeResults(QPointer<SpeechTranscriptionService> self,
                                                             std::shared_ptr<SpeechCaptureEngine> engine,
                                                             qint64 generation, SpeechOutcome<void> done,
                                                             std::shared_ptr<bool> cancelled) {
    bool failed = false;
    try {
        while (true) {
            std::optional<SpeechRecognition> recognition = co_await engine->results().next();
            // Tested after each wait, so a recognition arriving after tearDown is discarded.
            if (!recognition || *cancelled || !self)
                break;
            self->handleRecognition(recognition->text, recognition->isFinal, generation);
        }
    } catch (...) {
        failed = true;
    }
    if (failed && !*cancelled && self)
        self->fail(SpeechError::transcriptionFailed(), generation);
    // Reached after a failure as well as after a normal end; without it finishRecognition would
    // wait until its time limit.
    done.setValue();
}

std::shared_ptr<SpeechTranscriptionService::Capture>
SpeechTranscriptionService::runningCapture(qint64 generation) const {
    // Captures that are finishing or have failed are left out, so levels and ticks no longer
    // affect them.
    if (!m_capture || m_capture->generation != generation || m_capture->finalization || m_capture->failure)
        return nullptr;
    return m_capture;
}

// Does not go through runningCapture, because the last results arrive while the capture is already
// finishing and must still enter the transcript.
void SpeechTranscriptionService::handleRecognition(const QString& text, bool isFinal, qint64 generation) {
    std::shared_ptr<Capture> capture = m_capture;
    if (!capture || capture->generation != generation)
        return;
    const QString trimmed = text.trimmed();
    if (isFinal) {
        if (!trimmed.isEmpty())
            capture->committed << trimmed;
        // The final text replaces the volatile tail; an empty final result just drops the tail.
        capture->volatileText.clear();
        capture->events(SpeechEvent::committed(capture->committed.join(u' ')));
    } else {
        capture->volatileText = trimmed;
    }
    const QString transcript = capture->text();
    // Only a changed transcript counts as speech here: a partial "hello" followed by a final
    // "hello" leaves lastSpeechAt as it was.
    if (transcript != capture->lastText) {
        capture->lastText = transcript;
        capture->lastSpeechAt = m_clock->now();
    }
    capture->events(SpeechEvent::partial(transcript));
}

void SpeechTranscriptionService::handleLevel(float level, qint64 generation) {
    std::shared_ptr<Capture> capture = runningCapture(generation);
    if (!capture)
        return;
    if (level >= m_configuration.levelFloor)
        capture->lastSpeechAt = m_clock->now();
    capture->events(SpeechEvent::level(level));
}

// The three checks run in order and the first that applies ends the tick: no buffers arriving, too
// much audio waiting, then silence.
void SpeechTranscriptionService::tick(qint64 generation) {
    std::shared_ptr<Capture> capture = runningCapture(generation);
    if (!capture)
        return;
    const SpeechClock::Instant now = m_clock->now();
    capture->events(
        SpeechEvent::state(SpeechStatus::recording, SpeechClock::seconds(now - capture->startedAt)));
    if (now - capture->engine->lastAudioAt() > m_configuration.audioStallTimeout) {
        fail(SpeechError::audioStalled(), generation);
        return;
    }
    // Cast to whole seconds, cutting fractions: a limit of 2.5 s compares as 2.
    const auto backlogLimit = std::chrono::duration_cast<std::chrono::seconds>(m_configuration.maxBacklog);
    if (capture->engine->backlogSeconds() > double(backlogLimit.count())) {
        fail(SpeechError::cannotKeepUp(), generation);
        return;
    }
    // With a 5 s timeout and speech last noted at 12 s, the first tick at 17 s or later stops the
    // capture.
    if (now - capture->lastSpeechAt >= m_configuration.noSpeechTimeout) {
        // Runs up to its first wait inside this tick, and beginFinalization cancels the ticker
        // there, so no further tick follows.
        auto stopping = autoStop(generation);
        Q_UNUSED(stopping);
    }
}

// Repeated calls return the same finalization, so a finish after an automatic stop joins the run
// already made. The order matters: stopAudio ends the recogniser's input before finalize is asked
// to work through it. The work itself starts with the first value() call.
std::shared_ptr<SpeechFinalization>
SpeechTranscriptionService::beginFinalization(const std::shared_ptr<Capture>& capture) {
    if (capture->finalization)
        return capture->finalization;
    capture->ticker->cancel();
    capture->engine->stopAudio();
    // Copies the parts it needs instead of the capture, which owns the finalization and would
    // otherwise keep itself alive in a cycle.
    SpeechFinalization::Work work = [self = QPointer<SpeechTranscriptionService>(this),
                                     engine = capture->engine, done = capture->resultsDone,
                                     generation = capture->generation, clock = m_clock,
                                     limit = m_configuration.finalizeTimeout] {
        return finalizeWork(self, engine, done, generation, clock, limit);
    };
    capture->finalization = std::make_shared<SpeechFinalization>(std::move(work));
    capture->events(SpeechEvent::state(SpeechStatus::transcribing,
                                       SpeechClock::seconds(m_clock->now() - capture->startedAt)));
    return capture->finalization;
}

QCoro::Task<QString> SpeechTranscriptionService::finalizeWork(QPointer<SpeechTranscriptionService> self,
                                                              std::shared_ptr<SpeechCaptureEngine> engine,
                                                              SpeechOutcome<void> resultsDone,
                                                              qint64 generation,
                                                              std::shared_ptr<SpeechClock> clock,
                                                              SpeechClock::Duration limit) {
    bool finished = true;
    try {
        QCoro::Task<void> operation = finishRecognition(engine, resultsDone);
        // The limit covers both draining the recogniser and applying its results.
        co_await Timeout::run<void>(clock, limit, std::move(operation));
    } catch (...) {
        finished = false;
    }
    if (!finished) {
        // A timeout may leave the recogniser working, so it is stopped explicitly; whatever the
        // cause, callers get the one finishing error.
        engine->cancel();
        throw SpeechError(SpeechError::finalSectionFailed());
    }
    if (!self)
        co_return QString();
    co_return self->transcriptText(generation).value_or(QString());
}

std::optional<QString> SpeechTranscriptionService::transcriptText(qint64 generation) const {
    if (!m_capture || m_capture->generation != generation)
        return std::nullopt;
    return m_capture->text().trimmed();
}

QCoro::Task<void> SpeechTranscriptionService::autoStop(qint64 generation) {
    std::shared_ptr<Capture> capture = runningCapture(generation);
    if (!capture)
        co_return;
    std::shared_ptr<SpeechFinalization> finalization = beginFinalization(capture);
    QPointer<SpeechTranscriptionService> self(this);
    bool failed = false;
    try {
        co_await finalization->value();
    } catch (...) {
        failed = true;
    }
    if (!self)
        co_return;
    if (failed) {
        // If fail itself ended the finalization, a message is already recorded and this call
        // changes nothing; after tearDown it finds no capture.
        fail(SpeechError::finalSectionFailed(), generation);
        co_return;
    }
    // The transcript stays with the capture; the next finish returns it at once.
    if (m_capture && m_capture->generation == generation)
        m_capture->events(SpeechEvent::autoStopped());
}

QCoro::Task<QString> SpeechTranscriptionService::finish() {
    std::shared_ptr<Capture> capture = m_capture;
    if (!capture)
        co_return QString();
    // The stored failure is thrown once: tearDown removes the capture, after which finish returns
    // an empty string.
    if (capture->failure) {
        tearDown(capture);
        throw SpeechError(*capture->failure);
    }
    const qint64 generation = capture->generation;
    std::shared_ptr<SpeechFinalization> finalization = beginFinalization(capture);
    QPointer<SpeechTranscriptionService> self(this);
    QString transcript;
    std::exception_ptr error;
    try {
        transcript = co_await finalization->value();
    } catch (...) {
        error = std::current_exception();
    }
    // A capture cancelled or replaced meanwhile yields nothing, not an error.
    if (!self || !m_capture || m_capture->generation != generation)
        co_return QString();
    std::shared_ptr<Capture> current = m_capture;
    tearDown(current);
    if (error) {
        // A failure recorded by fail tells more than the error its cancel put into the
        // finalization, so it goes first.
        if (current->failure)
            throw SpeechError(*current->failure);
        try {
            std::rethrow_exception(error);
        } catch (const SpeechError&) {
            throw;
        } catch (...) {
            throw SpeechError(SpeechError::finalSectionFailed());
        }
    }
    if (transcript.isEmpty())
        throw SpeechError(SpeechError::noSpeech());
    co_return transcript;
}

QCoro::Task<void> SpeechTranscriptionService::cancel() {
    if (m_capture) {
        ++m_generation;
        tearDown(m_capture);
    } else if (m_preparing) {
        // The start still preparing sees the new generation after its wait and gives way, so
        // the microphone never opens after the person cancelled.
        ++m_generation;
        m_preparing.reset();
    }
    co_return;
}

// The first failure wins, and the capture stays stored so that finish can report it.
void SpeechTranscriptionService::fail(const QString& message, qint64 generation) {
    std::shared_ptr<Capture> capture = m_capture;
    if (!capture || capture->generation != generation || capture->failure)
        return;
    capture->failure = message;
    capture->ticker->cancel();
    capture->engine->stopAudio();
    capture->engine->cancel();
    capture->events(SpeechEvent::error(message));
    // Last: a caller waiting for the finalization resumes inside this call and finds the
    // failure recorded.
    if (capture->finalization)
        capture->finalization->cancel();
}

void SpeechTranscriptionService::tearDown(const std::shared_ptr<Capture>& capture) {
    // The argument may be m_capture itself, which the reset below would empty, so a copy keeps the
    // capture alive to the end.
    std::shared_ptr<Capture> keep = capture;
    // Removed first: a finish or autoStop resumed by the cancel below then sees its capture gone
    // and ends quietly.
    if (m_capture == keep)
        m_capture.reset();
    keep->ticker->cancel();
    *keep->resultsCancelled = true;
    if (keep->finalization)
        keep->finalization->cancel();
    keep->engine->stopAudio();
    keep->engine->cancel();
}

} // namespace orvane
