#pragma once

#include "kit/speech/SpeechBackend.h"
#include "kit/speech/SpeechClock.h"
#include "kit/speech/SpeechOutcome.h"
#include "kit/speech/SpeechTypes.h"

#include <QList>

#include <map>
#include <ostream>

namespace orvane::test {

// A clock that moves only when the test says so; wake-ups fire in deadline order.
class ManualSpeechClock final : public SpeechClock {
public:
    Instant now() const override { return m_now; }
    int schedule(Instant deadline, std::function<void()> fire) override;
    void unschedule(int id) override;
    // Moves time forward by `step`, firing every wake-up that comes due on the way.
    void advance(Duration step);
    int pendingCount() const { return int(m_pending.size()); }

private:
    struct Pending {
        Instant deadline;
        std::function<void()> fire;
    };
    Instant m_now{};
    std::map<int, Pending> m_pending;
    int m_lastId = 0;
};

// A capture engine whose recognitions, audio times and finishing the test scripts.
class ScriptedCaptureEngine final : public SpeechCaptureEngine {
public:
    explicit ScriptedCaptureEngine(std::shared_ptr<SpeechClock> clock)
        : m_clock(std::move(clock))
        , m_lastAudio(m_clock->now()) {}

    void startAudio(LevelHandler onLevel, FailureHandler onFailure) override;
    RecognitionStream& results() override { return m_results; }
    SpeechClock::Instant lastAudioAt() const override { return m_lastAudio; }
    double backlogSeconds() const override { return backlog; }
    void stopAudio() override { ++stopAudioCount; }
    QCoro::Task<void> finalize() override;
    void cancel() override;

    // Scripting.
    void buffer() { m_lastAudio = m_clock->now(); }
    void level(float value) { m_onLevel(value); }
    void audioFailure(const QString& message) { m_onFailure(message); }
    // Ends finalize(): the pending recognitions are delivered first when it succeeds.
    void completeFinalize(QList<SpeechRecognition> last = {});
    void failFinalize();

    double backlog = 0;
    bool audioStarted = false;
    int stopAudioCount = 0;
    int cancelCount = 0;
    int finalizeCount = 0;
    std::exception_ptr startFailure;
    // Finalize completes at once with the results ending, unless held.
    bool holdFinalize = false;

private:
    std::shared_ptr<SpeechClock> m_clock;
    SpeechClock::Instant m_lastAudio;
    RecognitionStream m_results;
    LevelHandler m_onLevel;
    FailureHandler m_onFailure;
    std::optional<SpeechOutcome<void>> m_finalize;
};

// A recogniser back end with a model that can be missing or downloading, and a start that can
// be held in preparation.
class ScriptedSpeechBackend final : public SpeechBackend {
public:
    explicit ScriptedSpeechBackend(std::shared_ptr<SpeechClock> clock)
        : m_clock(std::move(clock)) {}

    bool isAvailable() const override { return available; }
    std::optional<QString> supportedLocale(const QString& locale) const override;
    QCoro::Task<SpeechAssetStatus> assetStatus(QString locale) override;
    QCoro::Task<void> installAssets(QString locale, std::function<void(double)> progress) override;
    MicrophoneAccess::Status microphoneStatus() const override { return microphone; }
    QCoro::Task<std::shared_ptr<SpeechCaptureEngine>> prepareEngine(QString locale) override;

    // Lets every held asset check go on.
    void releaseAssets();

    bool available = true;
    MicrophoneAccess::Status microphone = MicrophoneAccess::Status::granted;
    SpeechAssetStatus assets = SpeechAssetStatus::installed;
    QStringList supportedLocales{"en-US"};
    // Asset checks wait for releaseAssets().
    bool holdAssets = false;
    int assetChecks = 0;
    QList<std::shared_ptr<ScriptedCaptureEngine>> engines;
    std::exception_ptr nextStartFailure;
    // Given to each new engine as its audio start failure.
    std::exception_ptr audioStartFailure;

private:
    std::shared_ptr<SpeechClock> m_clock;
    QList<SpeechOutcome<void>> m_held;
};

} // namespace orvane::test

namespace orvane {

// Readable events in test failures.
inline void PrintTo(const SpeechEvent& event, std::ostream* out) {
    std::visit(
        [out](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, SpeechEvent::State>)
                *out << "state(" << toWire(e.status).toStdString() << ", " << e.elapsedSeconds << ")";
            else if constexpr (std::is_same_v<E, SpeechEvent::Partial>)
                *out << "partial(" << e.text.toStdString() << ")";
            else if constexpr (std::is_same_v<E, SpeechEvent::Committed>)
                *out << "committed(" << e.text.toStdString() << ")";
            else if constexpr (std::is_same_v<E, SpeechEvent::Level>)
                *out << "level(" << e.value << ")";
            else if constexpr (std::is_same_v<E, SpeechEvent::Error>)
                *out << "error(" << e.message.toStdString() << ")";
            else if constexpr (std::is_same_v<E, SpeechEvent::PreparingAssets>)
                *out << "preparingAssets(" << e.fractionCompleted << ")";
            else
                *out << "autoStopped";
        },
        event.value);
}

} // namespace orvane
