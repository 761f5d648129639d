#include "app/shell/ObservationWatch.h"

namespace orvane {

ObservationWatch::ObservationWatch(QObject* parent)
    : QObject(parent) {}

ObservationWatch::~ObservationWatch() {
    disconnectAll();
}

void ObservationWatch::arm(Read read, OnChange onChange) {
    m_read = std::move(read);
    m_onChange = std::move(onChange);
    disconnectAll();
    Tracker tracker(this);
    if (m_read)
        m_read(tracker);
}

void ObservationWatch::disconnectAll() {
    for (const auto& connection : std::as_const(m_connections))
        QObject::disconnect(connection);
    m_connections.clear();
}

void ObservationWatch::fire() {
    // One firing per read: later changes before the step are seen by the handler anyway.
    disconnectAll();
    if (m_stepQueued)
        return;
    m_stepQueued = true;
    QMetaObject::invokeMethod(
        this,
        [self = QPointer<ObservationWatch>(this)] {
            if (self)
                self->step();
        },
        Qt::QueuedConnection);
}

void ObservationWatch::step() {
    m_stepQueued = false;
    if (m_cancelled)
        return;
    // The handler may let the watch go; it keeps its own copy of itself while it runs.
    const OnChange onChange = m_onChange;
    const QPointer<ObservationWatch> self(this);
    if (onChange)
        onChange();
    if (!self || m_cancelled)
        return;
    disconnectAll();
    Tracker tracker(this);
    if (m_read)
        m_read(tracker);
}

} // namespace orvane
