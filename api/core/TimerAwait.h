#pragma once

#include <coroutine>
#include <QMetaObject>
#include <QObject>
#include <QTimer>

namespace orvane {

// `co_await timedOut(timer)` resumes at the timer's next timeout, or at once when it is not
// running. Written here rather than taken from QCoro's timer support, which lives in a library of
// its own that every start would otherwise map for these few lines.
class TimerTimeout {
public:
    explicit TimerTimeout(QTimer& timer)
        : m_timer(timer) {}

    bool await_ready() const noexcept { return !m_timer.isActive(); }
    void await_suspend(std::coroutine_handle<> waiting) {
        m_connection = QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this, waiting] {
            QObject::disconnect(m_connection);
            waiting.resume();
        });
    }
    void await_resume() const noexcept {}

private:
    QTimer& m_timer;
    QMetaObject::Connection m_connection;
};

inline TimerTimeout timedOut(QTimer& timer) {
    return TimerTimeout(timer);
}

} // namespace orvane
