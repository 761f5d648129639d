#include "tests/kit/speech/FakeSpeech.h"

namespace orvane::test {

int ManualSpeechClock::schedule(Instant deadline, std::function<void()> fire) {
    const int id = ++m_lastId;
    m_pending.emplace(id, Pending{deadline, std::move(fire)});
    return id;
}

void ManualSpeechClock::unschedule(int id) {
    m_pending.erase(id);
}

void ManualSpeechClock::advance(Duration step) {
    const Instant target = m_now + step;
    // Searches afresh each round because a callback may add or remove wake-ups. Advancing by 10
    // with one due at 3 that schedules another for 5 fires both. Equal deadlines fire in
    // scheduling order, as ids only grow.
    while (true) {
        auto due = m_pending.end();
        for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
            if (it->second.deadline <= target &&
                (due == m_pending.end() || it->second.deadline < due->second.deadline))
                due = it;
        if (due == m_pending.end())
            break;
        // A deadline already in the past must not turn the clock back.
        m_now = std::max(m_now, due->second.deadline);
        std::function<void()> fire = std::move(due->second.fire);
        // Removed before it runs, so the callback can safely change the map.
        m_pending.erase(due);
        fire();
    }
    m_now = target;
}

void ScriptedCaptureEngine::startAudio(LevelHandler onLevel, FailureHandler onFailure) {
    // Throws before the handlers are stored, so audioStarted stays false.
    if (startFailure)
        std::rethrow_exception(startFailure);
    m_onLevel = std::move(onLevel);
    m_onFailure = std::move(onFailure);
    audioStarted = true;
}

QCoro::Task<void> ScriptedCaptureEngine::finalize() {
    ++finalizeCount;
    if (!holdFinalize) {
        m_results.finish();
        co_return;
    }
    m_finalize.emplace();
    // The copy shares its result with the member, which completeFinalize(), failFinalize() or
    // cancel() settles.
    SpeechOutcome<void> waiting = *m_finalize;
    co_await waiting;
}

void ScriptedCaptureEngine::completeFinalize(QList<SpeechRecognition> last) {
    for (auto& recognition : last)
        m_results.yield(std::move(recognition));
    // The last recognitions go in before the stream ends, and finalize() is released after that.
    m_results.finish();
    if (m_finalize)
        m_finalize->setValue();
}

void ScriptedCaptureEngine::failFinalize() {
    if (m_finalize)
        m_finalize->setError(std::make_exception_ptr(std::runtime_error("analysis failed")));
}

void ScriptedCaptureEngine::cancel() {
    ++cancelCount;
    m_results.finish();
    if (m_finalize)
        m_finalize->setError(std::make_exception_ptr(std::runtime_error("cancelled")));
}

std::optional<QString> ScriptedSpeechBackend::supportedLocale(const QString& locale) const {
    if (supportedLocales.contains(locale))
        return locale;
    return std::nullopt;
}

QCoro::Task<SpeechAssetStatus> ScriptedSpeechBackend::assetStatus(QString) {
    ++assetChecks;
    if (holdAssets) {
        SpeechOutcome<void> gate;
        m_held << gate;
        co_await gate;
    }
    // Read after the gate, so a status changed during the hold is the one returned.
    co_return assets;
}

QCoro::Task<void> ScriptedSpeechBackend::installAssets(QString, std::function<void(double)> progress) {
    progress(0.0);
    progress(0.5);
    assets = SpeechAssetStatus::installed;
    co_return;
}

void ScriptedSpeechBackend::releaseAssets() {
    // Empties the list first, so a check that is held again while these resume waits for the next
    // release.
    const QList<SpeechOutcome<void>> held = std::exchange(m_held, {});
    for (SpeechOutcome<void> gate : held)
        gate.setValue();
}

QCoro::Task<std::shared_ptr<SpeechCaptureEngine>> ScriptedSpeechBackend::prepareEngine(QString) {
    // Cleared as it is thrown, so only one start fails, whereas audioStartFailure goes to each new
    // engine.
    if (nextStartFailure)
        std::rethrow_exception(std::exchange(nextStartFailure, nullptr));
    auto engine = std::make_shared<ScriptedCaptureEngine>(m_clock);
    engine->startFailure = audioStartFailure;
    engines << engine;
    co_return engine;
}

} // namespace orvane::test
