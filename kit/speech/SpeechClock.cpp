/*
 * Provides a monotonic clock whose wake-ups are single-shot Qt timers, and a ticker that chains
 * such wake-ups into a repeating step. A wake-up is known by its id until it fires or is
 * unscheduled, and the ticker keeps the id of its one pending wake-up so that it can be dropped.
 */
#include "kit/speech/SpeechClock.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTimer>

namespace orvane {

namespace {

class SystemSpeechClock final : public SpeechClock {
public:
    SystemSpeechClock() { m_elapsed.start(); }

    Instant now() const override { return Instant(m_elapsed.nsecsElapsed()); }

    int schedule(Instant deadline, std::function<void()> fire) override {
        // Ids begin at 1, leaving 0 for SpeechTicker to mean that nothing is pending.
        const int id = ++m_lastId;
        auto* timer = new QTimer(&m_context);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        // Rounded up so the timer does not aim before the deadline: 1.2 ms left becomes 2 ms, and
        // a past deadline becomes 0.
        const auto wait =
            std::chrono::ceil<std::chrono::milliseconds>(std::max(Duration(0), deadline - now()));
        QObject::connect(timer, &QTimer::timeout, &m_context, [this, id, fire = std::move(fire)] {
            // Deleted later, because the timer is still emitting its signal and this closure is
            // still running.
            if (QTimer* done = m_timers.take(id))
                done->deleteLater();
            fire();
        });
        m_timers.insert(id, timer);
        timer->start(wait);
        return id;
    }

    void unschedule(int id) override {
        if (QTimer* timer = m_timers.take(id)) {
            timer->stop();
            timer->deleteLater();
        }
    }

private:
    QElapsedTimer m_elapsed;
    QObject m_context;
    QHash<int, QTimer*> m_timers;
    int m_lastId = 0;
};

} // namespace

std::shared_ptr<SpeechClock> SpeechClock::system() {
    static const std::shared_ptr<SpeechClock> clock = std::make_shared<SystemSpeechClock>();
    return clock;
}

SpeechTicker::SpeechTicker(std::shared_ptr<SpeechClock> clock, SpeechClock::Duration interval,
                           std::function<void()> step)
    : m_clock(std::move(clock))
    , m_interval(interval)
    , m_step(std::move(step)) {
    arm();
}

SpeechTicker::~SpeechTicker() {
    cancel();
}

void SpeechTicker::cancel() {
    m_cancelled = true;
    if (m_pending) {
        m_clock->unschedule(m_pending);
        m_pending = 0;
    }
}

void SpeechTicker::arm() {
    std::weak_ptr<bool> alive = m_alive;
    // Counted from the end of the previous step: a 1 s interval and a 0.2 s step give starts about
    // 1.2 s apart.
    m_pending = m_clock->schedule(m_clock->now() + m_interval, [this, alive] {
        if (alive.expired())
            return;
        m_pending = 0;
        if (m_cancelled)
            return;
        m_step();
        // The step may have cancelled the ticker (a failure or an automatic stop), or even
        // released it.
        if (!alive.expired() && !m_cancelled)
            arm();
    });
}

} // namespace orvane
