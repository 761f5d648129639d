#pragma once

// What a request or a write left, and the failures that tell whether the service may have acted.
// The write road and the stores share these.

#include <exception>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>
#include <utility>

namespace orvane {

// The answer of a request, or the failure that came instead.
template <class T>
struct Attempt {
    std::optional<T> answer;
    std::exception_ptr failure;
};

// A request that gives nothing back: its failure, if any.
template <>
struct Attempt<void> {
    std::exception_ptr failure;
};

// The answer of an attempt, or its failure thrown again.
template <class T>
T answerOrThrow(const Attempt<T>& outcome) {
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    return *outcome.answer;
}

template <class Request>
using RequestValue = typename std::invoke_result_t<Request&>::value_type;

// Starts a request (a callable that gives its task) and awaits it, keeping a failure instead of
// throwing it. The callable is run inside, so a failure to start is kept too.
template <class Request>
QCoro::Task<Attempt<RequestValue<Request>>> attempt(Request request) {
    Attempt<RequestValue<Request>> outcome;
    try {
        if constexpr (std::is_void_v<RequestValue<Request>>)
            co_await request();
        else
            outcome.answer = co_await request();
    } catch (...) {
        outcome.failure = std::current_exception();
    }
    co_return outcome;
}

// Whether a failure is the service saying the record does not exist (404); anything else, such
// as being offline, can be tried again.
bool isNotFoundFailure(const std::exception_ptr& failure);
// Whether a write's failure leaves open that the service acted on it (no answer came back, or a
// success whose answer could not be read), so that only reading the record again tells what it
// holds.
bool isLostInTransitFailure(const std::exception_ptr& failure);
// Whether a failure is a success's answer that could not be read (cut short on its way, or not
// fitting its record): the service acted, and what it answered is not known.
bool isUnreadAnswerFailure(const std::exception_ptr& failure);

// The failure of a write whose answer was lost and whose record could not be read again either:
// the service may hold the change or not, and the person is told so.
std::exception_ptr unconfirmedWriteFailure();
bool isUnconfirmedWriteFailure(const std::exception_ptr& failure);

// What a write leaves: `held`, what the service holds afterwards (its answer, or after a lost
// answer the record read again), none when nothing came; `failure`, when the write did not land.
// A failure beside a held record means that record is shown instead of what the write put there.
template <class T>
struct WriteOutcome {
    std::optional<T> held;
    std::exception_ptr failure;
};

// The record a write left, or its failure thrown again.
template <class T>
T answerOrThrow(const WriteOutcome<T>& outcome) {
    return answerOrThrow(Attempt<T>{outcome.held, outcome.failure});
}

// Sends a write. When its answer is lost in transit (the service may have acted), `reread` asks
// the service what it holds and `landed` tells whether that carries the write, which then counts
// as done. A refusal is passed on as it came; a failed reread gives `unconfirmedWriteFailure`.
// The write's own answer, when it has one, is of the reread's type.
// What a write whose send came to `sent` left: when its answer was lost in transit, as `reread`
// finds it (see `confirmedWrite`).
template <class Sent, class Reread>
QCoro::Task<WriteOutcome<RequestValue<Reread>>>
confirmedAfter(Attempt<Sent> sent, Reread reread, std::function<bool(const RequestValue<Reread>&)> landed) {
    WriteOutcome<RequestValue<Reread>> outcome;
    if constexpr (!std::is_void_v<Sent>)
        outcome.held = std::move(sent.answer);
    if (!sent.failure || !isLostInTransitFailure(sent.failure)) {
        outcome.failure = sent.failure;
        co_return outcome;
    }
    Attempt<RequestValue<Reread>> read = co_await attempt(std::move(reread));
    if (!read.answer) {
        outcome.failure = unconfirmedWriteFailure();
        co_return outcome;
    }
    outcome.held = std::move(read.answer);
    if (!landed(*outcome.held))
        outcome.failure = sent.failure;
    co_return outcome;
}

template <class Write, class Reread>
QCoro::Task<WriteOutcome<RequestValue<Reread>>>
confirmedWrite(Write write, Reread reread, std::function<bool(const RequestValue<Reread>&)> landed) {
    Attempt<RequestValue<Write>> sent = co_await attempt(std::move(write));
    WriteOutcome<RequestValue<Reread>> outcome =
        co_await confirmedAfter(std::move(sent), std::move(reread), landed);
    co_return outcome;
}

} // namespace orvane
