#pragma once

#include "kit/platform/BootClockTimer.h"

#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <unordered_map>
#include <variant>

namespace orvane {

// Holds a write tool's call until the person decides on its card. A decision may come
// before the hold; an identifier is settled once; a hold waits at most the hold cap, measured
// on a clock that keeps counting while the computer sleeps.
class ConfirmBroker : public QObject {
public:
    static constexpr std::chrono::milliseconds defaultHoldCap{600'000};

    // Calls `fire` once after `after` has passed; destroying the timer cancels it. The
    // default runs on the boot clock, which counts the time the computer sleeps.
    using TimerFactory = OneShotTimerFactory;

    // Every hold of a broker that refuses holds fails with this.
    class HoldRefused : public std::exception {
    public:
        const char* what() const noexcept override { return "ConfirmBroker.HoldRefused"; }
    };

    explicit ConfirmBroker(std::chrono::milliseconds holdCap = defaultHoldCap, bool refusesHolds = false,
                           TimerFactory timers = &bootClockTimer, QObject* parent = nullptr);
    ~ConfirmBroker() override;

    QStringList pendingCallIds() const { return m_pending.keys(); }
    // The decision text; fails with a cancellation (APIError's cancelled case),
    // ProviderError::toolHoldTimedOut, HoldRefused, or an early failure.
    QCoro::Task<QString> hold(QString callId);
    void decide(const QString& callId, const QString& decision);
    // The person's Apply has started the call's write: its hold no longer runs out, so the
    // write's own outcome is what the model reads. False when the call is not held.
    bool claim(const QString& callId);
    void cancel(const QString& callId);
    void cancelAll();
    void reset();
    using Result = std::variant<QString, std::exception_ptr>;
    void resolve(const QString& callId, Result result);

private:
    struct Waiter {
        std::optional<Result> result;
        std::coroutine_handle<> handle;
    };
    struct Awaiter {
        std::shared_ptr<Waiter> waiter;
        bool await_ready() const { return waiter->result.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) { waiter->handle = handle; }
        QString await_resume();
    };
    static QString take(Result result);
    void release(const QString& callId, const std::shared_ptr<Waiter>& waiter, Result result);

    std::chrono::milliseconds m_holdCap;
    bool m_refusesHolds;
    TimerFactory m_timers;
    QHash<QString, std::shared_ptr<Waiter>> m_pending;
    QHash<QString, Result> m_early;
    QSet<QString> m_released;
    std::unordered_map<QString, std::unique_ptr<QObject>> m_timeouts;
};

} // namespace orvane
