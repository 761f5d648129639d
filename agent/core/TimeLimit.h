#pragma once

#include "agent/core/AgentClock.h"
#include "api/core/APIError.h"
#include "api/core/Cancellation.h"
#include "api/core/SharedOutcome.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QObject>

namespace orvane {

template <class T>
using LimitedWork = std::function<QCoro::Task<T>(CancellationToken)>;

namespace timelimit {

template <class T>
QCoro::Task<void> settleFromWork(LimitedWork<T> work, CancellationToken cancel,
                                 SharedOutcome<std::optional<T>> outcome) {
    try {
        T value = co_await work(cancel);
        outcome.setValue(std::optional<T>(std::move(value)));
    } catch (...) {
        outcome.setError(std::current_exception());
    }
}

inline QCoro::Task<void> expireAfter(AgentClock::Sleep sleep, AgentClock::Duration limit,
                                     CancellationToken stop, std::function<void()> expire) {
    bool stopped = false;
    try {
        co_await sleep(limit, stop);
    } catch (...) {
        stopped = true; // the work finished first
    }
    if (!stopped)
        expire();
}

} // namespace timelimit

// The work's value, or none when the limit on `clock` came first. At the limit, or when the
// caller cancels through `cancel`, the work's token is cancelled and the wait ends at once,
// whether or not the work heeds the token, so a provider or server that ignores cancellation
// cannot hold the caller; what the work gives later is dropped. Cancelling fails it with
// APIError's cancelled case (before the work starts, when the token already is cancelled). A
// failure of the work before the limit is rethrown.
template <class T>
QCoro::Task<std::optional<T>> withinLimit(AgentClock clock, AgentClock::Duration limit, LimitedWork<T> work,
                                          CancellationToken cancel = {}) {
    cancel.throwIfCancelled();
    SharedOutcome<std::optional<T>> outcome;
    auto abort = std::make_shared<CancellationSource>();
    auto stopTimer = std::make_shared<CancellationSource>();
    std::function<void()> expire = [outcome]() mutable { outcome.setValue(std::optional<T>()); };
    // Both run on as detached tasks; the first to finish settles the outcome.
    timelimit::expireAfter(clock.sleep, limit, stopTimer->token(), std::move(expire));
    timelimit::settleFromWork<T>(std::move(work), abort->token(), outcome);
    QObject context; // the caller's cancellation is heard only while this call waits
    std::function<void()> cancelled = [outcome, abort]() mutable {
        outcome.setError(std::make_exception_ptr(APIError::cancelled()));
        abort->cancel();
    };
    cancel.onCancelled(&context, std::move(cancelled));
    std::exception_ptr failure;
    std::optional<T> result;
    try {
        result = co_await outcome;
    } catch (...) {
        failure = std::current_exception();
    }
    stopTimer->cancel();
    if (!result && !failure)
        abort->cancel();
    if (failure)
        std::rethrow_exception(failure);
    co_return result;
}

} // namespace orvane
