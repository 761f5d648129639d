#pragma once

#include "api/core/Cancellation.h"
#include "kit/speech/SpeechClock.h"
#include "kit/speech/SpeechOutcome.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>

namespace orvane {

// Runs an asynchronous operation under a time limit.
namespace Timeout {

// The limit passed before the operation ended.
class Expired : public std::exception {
public:
    const char* what() const noexcept override { return "The operation timed out."; }
    bool operator==(const Expired&) const { return true; }
};

namespace detail {
template <class T>
QCoro::Task<void> settleWith(QCoro::Task<T> operation, SpeechOutcome<T> outcome) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(operation);
            outcome.setValue();
        } else {
            T value = co_await std::move(operation);
            outcome.setValue(std::move(value));
        }
    } catch (...) {
        outcome.setError(std::current_exception());
    }
}
} // namespace detail

// The operation's value, or its failure, or Expired once `limit` has passed on `clock`,
// whichever comes first. No wake-up stays behind. An operation still running at the limit is
// left to end by itself and its late outcome is dropped; with `stop` (whose token the operation
// took) it is stopped there as well, so a request it makes is aborted instead of keeping its
// server busy.
template <class T>
QCoro::Task<T> run(std::shared_ptr<SpeechClock> clock, SpeechClock::Duration limit, QCoro::Task<T> operation,
                   std::optional<CancellationSource> stop = std::nullopt) {
    SpeechOutcome<T> outcome;
    auto runner = detail::settleWith<T>(std::move(operation), outcome);
    int expiry = 0;
    if (!outcome.isSettled()) {
        expiry = clock->schedule(clock->now() + limit, [outcome, stop]() mutable {
            outcome.setError(std::make_exception_ptr(Expired()));
            if (stop)
                stop->cancel();
        });
    }
    struct Disarm {
        SpeechClock& clock;
        int& id;
        ~Disarm() {
            if (id)
                clock.unschedule(id);
        }
    } disarm{*clock, expiry};
    co_return co_await outcome;
}

} // namespace Timeout

} // namespace orvane
