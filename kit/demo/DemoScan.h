#pragma once

// How the demo back end answers a read whose cost grows with the workspace: off the main
// thread, as the service answers, so that tens of thousands of records never hold the window.

#include "api/core/WorkerPool.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <type_traits>
#include <utility>

namespace orvane::DemoRules {

// Runs `scan` over `held` on a worker and hands its answer back on the calling thread. The
// caller copies into `held`, on its own thread, every collection the scan reads (a copy of a
// list shares its items, so this costs no more than a counter) and whatever else it needs, the
// clock's time included: nothing of the back end is read on the worker, and nothing of it is
// touched once the answer is back, so the back end may go meanwhile and its writes go on as
// before. `scan` must not throw: a lookup that finds nothing says so in its answer, and the
// caller throws once it is back.
template <class Held, class Scan>
QCoro::Task<std::invoke_result_t<const Scan&, const Held&>> scanOnWorker(Held held, Scan scan) {
    using Answer = std::invoke_result_t<const Scan&, const Held&>;
    // The worker may still hold this a moment after the answer has been taken.
    struct State {
        std::optional<Held> held;
        Scan scan;
        std::optional<Answer> answer;
    };
    const auto state = std::make_shared<State>(State{std::move(held), std::move(scan), std::nullopt});
    // The copies are let go on the worker as well: once the back end has changed a list, its
    // copy is the last to hold the old items, and freeing tens of thousands of them here would
    // hold this thread as long as the scan.
    const std::function<void()> work = [state] {
        state->answer.emplace(state->scan(*state->held));
        state->held.reset();
    };
    co_await WorkerPool::run(work);
    Answer answer = std::move(*state->answer);
    co_return answer;
}

} // namespace orvane::DemoRules
