#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace orvane {

// A value or failure that arrives once and that any number of coroutines await, on the main
// thread: the one outcome of a piece of work that several callers share. Copies share the one
// outcome. Waiters are resumed in the order they came, inside the call that settles it;
// settling twice keeps the first.
template <class T>
class SharedOutcome {
    using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;

    struct State {
        std::optional<Stored> value;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
        bool settled() const { return value.has_value() || error; }
    };

public:
    SharedOutcome()
        : m_state(std::make_shared<State>()) {}

    bool isSettled() const { return m_state->settled(); }
    // Whether both are copies of one outcome.
    bool sameAs(const SharedOutcome& other) const { return m_state == other.m_state; }

    template <class... V>
    void setValue(V&&... value) {
        if (m_state->settled())
            return;
        if constexpr (std::is_void_v<T>)
            m_state->value = true;
        else
            m_state->value.emplace(std::forward<V>(value)...);
        wake();
    }

    void setError(std::exception_ptr error) {
        if (m_state->settled())
            return;
        m_state->error = std::move(error);
        wake();
    }

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const noexcept { return state->settled(); }
        void await_suspend(std::coroutine_handle<> handle) { state->waiters.push_back(handle); }
        T await_resume() const {
            if (state->error)
                std::rethrow_exception(state->error);
            if constexpr (!std::is_void_v<T>)
                return *state->value;
        }
    };

    Awaiter operator co_await() const { return Awaiter{m_state}; }

private:
    void wake() {
        // The state stays alive while waiters run, even when the last copy goes with them.
        std::shared_ptr<State> keep = m_state;
        std::vector<std::coroutine_handle<>> waiters = std::exchange(keep->waiters, {});
        for (auto handle : waiters)
            handle.resume();
    }

    std::shared_ptr<State> m_state;
};

} // namespace orvane
