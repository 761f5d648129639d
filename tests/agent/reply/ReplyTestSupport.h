/*
 * Gives googletest readable prints of outcomes and plans, and lets a test start a coroutine and
 * look at it while time is moved by hand. A test passes a task to watch, moves HandClock with
 * advance, and reads value once done is true. Each PrintTo sits in its type's namespace, where
 * googletest finds it by argument-dependent lookup.
 */
#pragma once

// What the reply tests share: a hand-driven agent clock and a way to watch a coroutine that
// has not ended yet.

#include "agent/core/AgentClock.h"
#include "agent/reply/ReplyComposer.h"
#include "agent/reply/ReplySanitizer.h"
#include "agent/reply/ReplyStrategy.h"
#include "agent/reply/SampleInquiries.h"
#include "tests/kit/speech/FakeSpeech.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane {

inline void PrintTo(const ReplyComposer::GenericOutcome& outcome, std::ostream* out) {
    // Indexed by the enum's value, so the names must keep the order in which the kinds are
    // declared.
    static const char* kinds[] = {"reply", "needsHuman", "modelUnavailable"};
    *out << kinds[int(outcome.kind)] << "(" << outcome.text.toStdString() << ")";
}

inline void PrintTo(const ReplyPlan& plan, std::ostream* out) {
    static const char* kinds[] = {"flooring", "text", "needsHuman", "modelUnavailable"};
    *out << kinds[int(plan.kind())] << "(";
    if (plan.kind() == ReplyPlan::Kind::flooring)
        *out << plan.rule().toStdString() << ": " << plan.body().message().toStdString();
    else
        *out << plan.message().toStdString();
    *out << ")";
}

namespace ReplySanitizer {
inline void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << (outcome.kind == Outcome::Kind::reply ? "reply(" : "needsHuman(") << outcome.text.toStdString()
         << ")";
}
} // namespace ReplySanitizer

} // namespace orvane

namespace orvane::test {

// Runs `task` and keeps its result once it ends; `result` stays empty until then.
template <class T>
struct Watched {
    // On the heap and shared with the runner, so moving a Watched does not leave the coroutine
    // writing to a dead address.
    std::shared_ptr<std::optional<T>> result = std::make_shared<std::optional<T>>();
    QCoro::Task<void> runner;
    bool done() const { return result->has_value(); }
    const T& value() const { return **result; }
};

// Parameters are taken by value, so they live in the coroutine's frame until it ends.
template <class T>
QCoro::Task<void> keepResult(QCoro::Task<T> task, std::shared_ptr<std::optional<T>> into) {
    T value = co_await std::move(task);
    *into = std::move(value);
}

template <class T>
Watched<T> watch(QCoro::Task<T>&& task) {
    Watched<T> watched;
    // A QCoro task starts at once, so the result may already be there on return.
    watched.runner = keepResult<T>(std::move(task), watched.result);
    return watched;
}

struct HandClock {
    std::shared_ptr<ManualSpeechClock> hand = std::make_shared<ManualSpeechClock>();
    AgentClock clock = AgentClock::driven(hand, SampleInquiries::now());
    void advance(std::chrono::milliseconds step) { hand->advance(step); }
};

} // namespace orvane::test
