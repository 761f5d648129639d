#pragma once

#include <coroutine>
#include <memory>
#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

namespace orvane {

// `co_await signalOrGone(object, &Class::finished)` resumes in a later event-loop turn once the
// object emits the signal, or once the object is destroyed. A wait on the signal alone never ended
// when the object went first (a store torn down while the load a caller had joined was running):
// the caller's coroutine stayed suspended for good, and every coroutine awaiting it with it.
// Resumes at once when the object is already gone. The caller looks at its own guard afterwards.
template <class T, class Signal>
class SignalOrGone {
public:
    SignalOrGone(T* object, Signal signal)
        : m_object(object)
        , m_signal(signal) {}

    bool await_ready() const noexcept { return m_object.isNull(); }
    void await_suspend(std::coroutine_handle<> waiting) {
        auto state = std::make_shared<State>();
        state->waiting = waiting;
        const auto resume = [state] {
            if (state->resumed)
                return;
            state->resumed = true;
            QObject::disconnect(state->fired);
            QObject::disconnect(state->gone);
            state->waiting.resume();
        };
        state->fired =
            QObject::connect(m_object.data(), m_signal, m_object.data(), resume, Qt::QueuedConnection);
        // Outside the object's destructor, in a turn of its own.
        state->gone = QObject::connect(m_object.data(), &QObject::destroyed, QCoreApplication::instance(),
                                       resume, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}

private:
    struct State {
        std::coroutine_handle<> waiting;
        QMetaObject::Connection fired;
        QMetaObject::Connection gone;
        bool resumed = false;
    };
    QPointer<T> m_object;
    Signal m_signal;
};

template <class T, class Signal>
SignalOrGone<T, Signal> signalOrGone(T* object, Signal signal) {
    return SignalOrGone<T, Signal>(object, signal);
}

} // namespace orvane
