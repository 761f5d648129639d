#pragma once

#include "api/core/APIError.h"
#include "api/core/Cancellation.h"

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QTimer>

namespace orvane {

// One list request that any number of callers await. It starts at once; a cancelled
// request gives the empty list, any other failure is handed to every waiter.
template <class T>
class SharedLoad : public std::enable_shared_from_this<SharedLoad<T>> {
public:
    using Request = std::function<QCoro::Task<QList<T>>(CancellationToken)>;
    // `finished(ok)` runs once the request has ended, before the waiters resume.
    static std::shared_ptr<SharedLoad> start(Request request, std::function<void(bool ok)> finished = {}) {
        auto load = std::shared_ptr<SharedLoad>(new SharedLoad());
        load->m_finished = std::move(finished);
        load->run(std::move(request));
        return load;
    }

    void cancel() { m_cancel.cancel(); }
    bool isDone() const { return m_done; }

    QCoro::Task<QList<T>> value() {
        auto self = this->shared_from_this();
        if (!m_done) {
            // A named awaiter: g++ 12 destroys a temporary in a co_await expression twice.
            Awaiter awaiter{self};
            co_await awaiter;
        }
        if (m_error)
            std::rethrow_exception(m_error);
        // A copy: QCoro's promise moves from a non-const lvalue it is given.
        QList<T> value = m_value;
        co_return value;
    }

private:
    SharedLoad() = default;
    struct Awaiter {
        std::shared_ptr<SharedLoad> load;
        bool await_ready() const { return load->m_done; }
        void await_suspend(std::coroutine_handle<> handle) { load->m_waiters.append(handle); }
        void await_resume() const {}
    };

    void run(Request request) {
        // The request keeps running after this task handle goes.
        auto running = [](std::shared_ptr<SharedLoad> self, Request request) -> QCoro::Task<void> {
            try {
                const CancellationToken token = self->m_cancel.token();
                QList<T> loaded = co_await request(token);
                self->m_value = std::move(loaded);
            } catch (const APIError& error) {
                if (!error.isCancelled())
                    self->m_error = std::current_exception();
            } catch (...) {
                self->m_error = std::current_exception();
            }
            self->m_done = true;
            if (self->m_finished)
                self->m_finished(!self->m_error);
            const auto waiters = std::exchange(self->m_waiters, {});
            for (auto handle : waiters)
                QTimer::singleShot(0, [self, handle] { handle.resume(); });
        }(this->shared_from_this(), std::move(request));
    }

    CancellationSource m_cancel;
    bool m_done = false;
    QList<T> m_value;
    std::exception_ptr m_error;
    QList<std::coroutine_handle<>> m_waiters;
    std::function<void(bool)> m_finished;
};

} // namespace orvane
