/*
 * Provides the agent's current time, its cancellable waits and its one business calendar. Both
 * clocks wait through sleepWith, which arms a wake-up, hooks the cancellation and suspends;
 * whichever fires first resumes the coroutine through a shared SleepState, and the other finds the
 * wait already done. The clocks differ only in how the wake-up is armed and where `now` comes
 * from.
 */
#include "agent/core/AgentClock.h"

#include "api/core/APIError.h"
#include "kit/platform/BootClockTimer.h"
#include "kit/speech/SpeechClock.h"

#include <cmath>
#include <coroutine>
#include <QObject>

namespace orvane {

namespace {

// One wait: woken once, by its timer or by a cancellation, whichever comes first.
struct SleepState {
    std::coroutine_handle<> handle;
    bool done = false;
    bool cancelled = false;

    void finish(bool byCancellation) {
        if (done)
            return;
        // Set before resuming, because the coroutine continues inside this call and a second
        // finish() arriving meanwhile must find the wait closed.
        done = true;
        cancelled = byCancellation;
        if (auto waiting = std::exchange(handle, {}))
            waiting.resume();
    }
};

struct SleepAwaiter {
    std::shared_ptr<SleepState> state;
    // True when a wake-up came before the co_await, while no handle was stored yet; suspending
    // then would wait forever.
    bool await_ready() const { return state->done; }
    void await_suspend(std::coroutine_handle<> handle) { state->handle = handle; }
    void await_resume() const {}
};

// Arms a wake-up that calls `wake` once; gives back what disarms it.
using Arm = std::function<std::function<void()>(std::function<void()> wake)>;

QCoro::Task<void> sleepWith(Arm arm, AgentClock::Duration duration, CancellationToken cancel) {
    // Comes ahead of the duration test, so even a wait of zero throws on a cancelled token.
    cancel.throwIfCancelled();
    if (duration.count() <= 0)
        co_return;
    auto state = std::make_shared<SleepState>();
    // The callbacks hold the state weakly, so one that fires after the coroutine is gone does
    // nothing.
    std::weak_ptr<SleepState> weak = state;
    std::function<void()> disarm = arm([weak] {
        if (auto alive = weak.lock())
            alive->finish(false);
    });
    QObject context;
    const QMetaObject::Connection hook = cancel.onCancelled(&context, [weak] {
        if (auto alive = weak.lock())
            alive->finish(true);
    });
    SleepAwaiter awaiter{state};
    co_await awaiter;
    QObject::disconnect(hook);
    disarm();
    if (state->cancelled)
        throw APIError::cancelled();
}

QCoro::Task<void> bootClockSleep(AgentClock::Duration duration, CancellationToken cancel) {
    Arm arm = [duration](std::function<void()> wake) -> std::function<void()> {
        // Released later, not at once: the timer may be the one calling `wake` right now.
        auto timer = std::shared_ptr<QObject>(bootClockTimer(duration, std::move(wake)).release(),
                                              [](QObject* object) { object->deleteLater(); });
        // This closure owns the timer, which therefore lives until sleepWith disarms it or drops
        // the closure.
        return [timer]() mutable { timer.reset(); };
    };
    co_await sleepWith(std::move(arm), duration, std::move(cancel));
}

} // namespace

AgentClock AgentClock::live() {
    AgentClock clock;
    clock.now = [] { return QDateTime::currentDateTimeUtc(); };
    clock.sleep = &bootClockSleep;
    return clock;
}

AgentClock AgentClock::driven(std::shared_ptr<SpeechClock> source, QDateTime start) {
    const auto origin = source->now();
    AgentClock clock;
    clock.now = [source, origin, start] {
        // Fractions of a millisecond are cut off: 1.9 ms of movement adds 1 ms to `start`.
        const auto moved = std::chrono::duration_cast<std::chrono::milliseconds>(source->now() - origin);
        return start.addMSecs(moved.count());
    };
    clock.sleep = [source](Duration duration, CancellationToken cancel) -> QCoro::Task<void> {
        Arm arm = [source, duration](std::function<void()> wake) -> std::function<void()> {
            const int id = source->schedule(source->now() + duration, std::move(wake));
            return [source, id] { source->unschedule(id); };
        };
        return sleepWith(std::move(arm), duration, std::move(cancel));
    };
    return clock;
}

QTimeZone AgentClock::makeTimeZone(const QByteArray& id) {
    if (QTimeZone zone(id); zone.isValid())
        return zone;
    if (QTimeZone fixed(-25200); fixed.isValid())
        return fixed;
    return QTimeZone::utc();
}

const QTimeZone& AgentClock::timeZone() {
    static const QTimeZone zone = makeTimeZone(QByteArrayLiteral("America/Denver"));
    return zone;
}

const AgentCalendar& AgentClock::calendar() {
    static const AgentCalendar calendar{QCalendar(QCalendar::System::Gregorian), timeZone(), QLocale::c()};
    return calendar;
}

AgentClock::Duration durationFromSeconds(double seconds) {
    // The negated test also catches NaN, which fails every comparison, and gives 0 for it. Above
    // zero, 0.0625 s becomes 62.5 and rounds to 63 ms.
    if (!(seconds > 0))
        return AgentClock::Duration(0);
    return AgentClock::Duration(static_cast<qint64>(std::round(seconds * 1000.0)));
}

} // namespace orvane
