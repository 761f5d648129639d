#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

#include "kit/speech/SpeechBackend.h"
#include "kit/speech/SpeechClock.h"
#include "kit/speech/SpeechFinalization.h"
#include "kit/speech/SpeechOutcome.h"
#include "kit/speech/SpeechTypes.h"

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {

// The limits of the transcription service; built without arguments it holds the defaults.
struct SpeechTranscriptionConfiguration {
    QString locale = QStringLiteral("en-US");
    SpeechClock::Duration noSpeechTimeout = std::chrono::seconds(10);
    SpeechClock::Duration audioStallTimeout = std::chrono::seconds(3);
    SpeechClock::Duration tickInterval = std::chrono::milliseconds(250);
    // Only its whole seconds are compared.
    SpeechClock::Duration maxBacklog = std::chrono::seconds(8);
    float levelFloor = 0.02f;
    SpeechClock::Duration finalizeTimeout = std::chrono::seconds(20);
};

// Runs one dictation at a time on this computer: checks that the recogniser and the
// microphone can be used, makes sure the language model is installed, feeds the microphone to
// the recogniser, streams what was heard as SpeechEvents, watches the running capture for
// silence, stalled audio and overload, and on request returns the final transcript.
//
// Main thread only. Every callback that reaches it from outside its own call chain (levels and
// failures of the audio, the results, the ticker, the finishing work) carries the generation it
// was made for and is dropped when that generation is no longer current.
class SpeechTranscriptionService : public QObject {
    Q_OBJECT
public:
    using Configuration = SpeechTranscriptionConfiguration;
    // Called on the main thread, in the order the events arise.
    using EventHandler = std::function<void(const SpeechEvent&)>;

    explicit SpeechTranscriptionService(std::shared_ptr<SpeechBackend> backend,
                                        Configuration configuration = {},
                                        std::shared_ptr<SpeechClock> clock = SpeechClock::system(),
                                        QObject* parent = nullptr);
    ~SpeechTranscriptionService() override;

    const Configuration& configuration() const { return m_configuration; }
    qint64 generation() const { return m_generation; }
    bool hasCapture() const { return m_capture != nullptr; }
    // The language of the user's session; the system's by default.
    void setCurrentLocale(QString locale) { m_currentLocale = std::move(locale); }

    QCoro::Task<SpeechAvailability> availability();
    // Installs the model of the dictation language.
    QCoro::Task<void> prepare(std::function<void(double)> progress);
    // Returns with the capture running, or without one when a newer start or a cancel came
    // while it was preparing.
    QCoro::Task<void> start(EventHandler events);
    // The final transcript; the empty string when there is no capture.
    QCoro::Task<QString> finish();
    // Abandons the capture, or the start still preparing. No event is sent.
    QCoro::Task<void> cancel();

private:
    struct Capture;

    QString resolveLocale();
    QCoro::Task<void> installAssets(QString locale, std::function<void(double)> progress);
    void startCapture(std::shared_ptr<SpeechCaptureEngine> engine, qint64 generation, EventHandler events);
    std::shared_ptr<SpeechFinalization> beginFinalization(const std::shared_ptr<Capture>& capture);
    std::optional<QString> transcriptText(qint64 generation) const;
    void tearDown(const std::shared_ptr<Capture>& capture);
    void handleRecognition(const QString& text, bool isFinal, qint64 generation);
    void handleLevel(float level, qint64 generation);
    void tick(qint64 generation);
    QCoro::Task<void> autoStop(qint64 generation);
    void fail(const QString& message, qint64 generation);
    // The capture of `generation` while it neither finishes nor failed.
    std::shared_ptr<Capture> runningCapture(qint64 generation) const;

    static QCoro::Task<void> consumeResults(QPointer<SpeechTranscriptionService> self,
                                            std::shared_ptr<SpeechCaptureEngine> engine, qint64 generation,
                                            SpeechOutcome<void> done, std::shared_ptr<bool> cancelled);
    static QCoro::Task<QString> finalizeWork(QPointer<SpeechTranscriptionService> self,
                                             std::shared_ptr<SpeechCaptureEngine> engine,
                                             SpeechOutcome<void> resultsDone, qint64 generation,
                                             std::shared_ptr<SpeechClock> clock, SpeechClock::Duration limit);

    std::shared_ptr<SpeechBackend> m_backend;
    Configuration m_configuration;
    std::shared_ptr<SpeechClock> m_clock;
    std::shared_ptr<Capture> m_capture;
    qint64 m_generation = 0;
    // The generation of a start between its checks and its capture.
    std::optional<qint64> m_preparing;
    std::optional<QString> m_resolvedLocale;
    QString m_currentLocale;
};

} // namespace orvane
