/*
 * Offers on-device recognition through PocketSphinx: it reports whether the model and module are
 * there, and builds a capture engine for each dictation. Audio goes from the input into a queue, a
 * dedicated thread decodes it, and the text is posted back to the thread that built the engine.
 * Stopping the audio lets that thread finish the utterance and settle the outcome finalize() waits
 * for, while cancelling settles it at once with an error.
 */
#include "kit/speech/PocketSphinxBackend.h"

#include "api/core/WorkerPool.h"
#include "kit/speech/platform/QtMicrophoneInput.h"
#include "kit/speech/SpeechTypes.h"
#include "platform/PocketSphinxModule.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <atomic>
#include <thread>

namespace orvane {

namespace {

// One capture: the microphone feeds the queue, a decoding thread of its own drains it, and
// recognitions come back to the main thread through the context object.
class PocketSphinxCaptureEngine final : public SpeechCaptureEngine {
public:
    PocketSphinxCaptureEngine(std::shared_ptr<PocketSphinxDecoder> decoder, std::shared_ptr<AudioQueue> queue,
                              std::unique_ptr<AudioInput> input)
        : m_decoder(std::move(decoder))
        , m_queue(std::move(queue))
        , m_input(std::move(input))
        , m_context(std::make_unique<QObject>()) {
        // Started in the body, when the members decode() uses have all been constructed.
        m_thread = std::thread([this] { decode(); });
    }

    ~PocketSphinxCaptureEngine() override {
        // The flag goes up before the queue is finished, so the thread leaves its loop without
        // decoding the rest. It must be joined before the members it uses are destroyed.
        m_cancelled = true;
        m_input->stop();
        m_queue->finish();
        if (m_thread.joinable())
            m_thread.join();
    }

    void startAudio(LevelHandler onLevel, FailureHandler onFailure) override {
        // Handlers are in place before the input starts, so an early level or failure has
        // somewhere to go.
        m_input->setHandlers(std::move(onLevel), std::move(onFailure));
        m_input->start();
    }
    RecognitionStream& results() override { return m_results; }
    SpeechClock::Instant lastAudioAt() const override { return m_input->lastBufferAt(); }
    double backlogSeconds() const override { return m_queue->backlogSeconds(); }
    void stopAudio() override {
        // The input stops before the queue is closed, so what was already recorded is still
        // decoded.
        m_input->stop();
        m_queue->finish();
    }
    QCoro::Task<void> finalize() override {
        // Only waits: without stopAudio(), a cancel or a decoding failure, it would not return.
        // The local copy shares the outcome and does not depend on the engine's member during the
        // wait.
        SpeechOutcome<void> done = m_done;
        co_await done;
    }
    void cancel() override {
        m_cancelled = true;
        m_queue->finish();
        // The decoding thread posts nothing once it sees the flag, so the stream and the outcome
        // are ended here; otherwise their waiters would hang.
        m_results.finish();
        m_done.setError(std::make_exception_ptr(SpeechError(SpeechError::finalSectionFailed())));
    }

private:
    // On the decoding thread.
    void decode() {
        QString shown;
        bool failed = !m_decoder->startUtterance();
        while (!failed && !m_cancelled) {
            std::optional<AudioQueue::Samples> samples = m_queue->next();
            // No samples means the queue was finished, which is the normal way out of the loop and
            // leads to the final result.
            if (!samples)
                break;
            if (!m_decoder->process(*samples)) {
                failed = true;
                break;
            }
            // Volatile text for the live view; the whole utterance stays open so the
            // recogniser keeps its context.
            const QString hypothesis = m_decoder->hypothesis();
            // Sent only when the text changes: "hello", "hello", "hello there" yields two results,
            // and silence at the start yields none.
            if (hypothesis != shown) {
                shown = hypothesis;
                post([this, hypothesis] { m_results.yield({hypothesis, false}); });
            }
        }
        if (m_cancelled)
            return;
        // An utterance that already failed is not ended; the short circuit goes straight to
        // reporting.
        if (failed || !m_decoder->endUtterance()) {
            post([this] {
                m_results.fail(std::make_exception_ptr(SpeechError(SpeechError::transcriptionFailed())));
                m_done.setError(std::make_exception_ptr(SpeechError(SpeechError::transcriptionFailed())));
            });
            return;
        }
        // Read again after the utterance has ended, and sent even when it is empty or equals the
        // last volatile text, because the final mark is what matters here.
        const QString final = m_decoder->hypothesis();
        post([this, final] {
            m_results.yield({final, true});
            m_results.finish();
            // Settled last, so the final text is already in the stream when finalize() resumes.
            m_done.setValue();
        });
    }

    void post(std::function<void()> work) {
        // Queued delivery keeps the results in order and the stream and outcome on one thread,
        // which is why they need no lock. Destroying the context object discards work still
        // queued, so the captured pointer is not used after the engine is gone.
        QMetaObject::invokeMethod(m_context.get(), std::move(work), Qt::QueuedConnection);
    }

    std::shared_ptr<PocketSphinxDecoder> m_decoder;
    std::shared_ptr<AudioQueue> m_queue;
    std::unique_ptr<AudioInput> m_input;
    std::unique_ptr<QObject> m_context;
    RecognitionStream m_results;
    SpeechOutcome<void> m_done;
    std::atomic<bool> m_cancelled = false;
    std::thread m_thread;
};

} // namespace

PocketSphinxBackend::PocketSphinxBackend(Options options, std::shared_ptr<SpeechClock> clock)
    : m_options(std::move(options))
    , m_clock(std::move(clock)) {
    if (!m_options.makeInput)
        m_options.makeInput = [](std::shared_ptr<SpeechClock> c, std::shared_ptr<AudioQueue> q) {
            return std::unique_ptr<AudioInput>(
                std::make_unique<QtMicrophoneInput>(std::move(c), std::move(q)));
        };
    if (!m_options.microphoneStatus)
        m_options.microphoneStatus = [] { return MicrophoneAccess::status(); };
}

bool PocketSphinxBackend::modelInstalled() const {
    return PocketSphinxDecoder::Files::in(m_options.modelFolder).exist();
}

bool PocketSphinxBackend::isAvailable() const {
    // The recogniser's module is loaded here, the first time anyone asks (its loader logs why
    // it cannot be).
    return modelInstalled() && PocketSphinxDecoder::loadModule(nullptr);
}

std::optional<QString> PocketSphinxBackend::supportedLocale(const QString& locale) const {
    // The one model is US English; any English answers to it.
    if (locale == QLatin1String("en") || locale.startsWith(QLatin1String("en-")) ||
        locale.startsWith(QLatin1String("en_")))
        return QStringLiteral("en-US");
    return std::nullopt;
}

QCoro::Task<SpeechAssetStatus> PocketSphinxBackend::assetStatus(QString locale) {
    // Expects the resolved locale: "en-GB" is unsupported here although supportedLocale() accepts
    // it. A missing model is reported as unsupported, not as something to download.
    if (locale != QLatin1String("en-US") || !modelInstalled())
        co_return SpeechAssetStatus::unsupported;
    co_return SpeechAssetStatus::installed;
}

QCoro::Task<void> PocketSphinxBackend::installAssets(QString, std::function<void(double)>) {
    throw SpeechError(SpeechError::unavailable());
    // Never reached, but it makes the function a coroutine, so the error surfaces when the task is
    // awaited and not at the call.
    co_return;
}

MicrophoneAccess::Status PocketSphinxBackend::microphoneStatus() const {
    return m_options.microphoneStatus();
}

QCoro::Task<std::shared_ptr<SpeechCaptureEngine>> PocketSphinxBackend::prepareEngine(QString) {
    // Loading the model takes a moment: off the main thread.
    const PocketSphinxDecoder::Files files = PocketSphinxDecoder::Files::in(m_options.modelFolder);
    if (!PocketSphinxDecoder::loadModule(nullptr))
        throw SpeechError(SpeechError::unavailable());
    QFuture<std::shared_ptr<PocketSphinxDecoder>> loading =
        QtConcurrent::run(WorkerPool::instance(), [files] { return PocketSphinxDecoder::create(files); });
    std::shared_ptr<PocketSphinxDecoder> loaded = co_await loading;
    if (!loaded)
        throw SpeechError(SpeechError::unavailable());
    // One queue shared by both sides: the input fills it and the engine's thread empties it.
    auto queue = std::make_shared<AudioQueue>(sampleRate);
    std::unique_ptr<AudioInput> input = m_options.makeInput(m_clock, queue);
    co_return std::make_shared<PocketSphinxCaptureEngine>(std::move(loaded), std::move(queue),
                                                          std::move(input));
}

} // namespace orvane
