#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>

namespace orvane {

// Turns "tell me once when this changes" into a standing subscription: the read action names
// the change signals of what it reads; after any of them fires, the handler runs once on a
// later turn of the main thread, and the watch arms itself again with a fresh read. The owner
// keeps the watch; cancelling it or destroying it ends the chain.
class ObservationWatch : public QObject {
    Q_OBJECT
public:
    // What one read follows. Connections made here last until the first of them fires.
    class Tracker {
    public:
        template <class Sender, class Signal>
        void follow(const Sender* sender, Signal signal) {
            if (!sender)
                return;
            m_watch->m_connections << QObject::connect(sender, signal, m_watch,
                                                       [watch = m_watch] { watch->fire(); });
        }

    private:
        friend class ObservationWatch;
        explicit Tracker(ObservationWatch* watch)
            : m_watch(watch) {}
        ObservationWatch* m_watch;
    };

    using Read = std::function<void(Tracker&)>;
    using OnChange = std::function<void()>;

    explicit ObservationWatch(QObject* parent = nullptr);
    ~ObservationWatch() override;

    // Call once, right after making the watch.
    void arm(Read read, OnChange onChange);

    bool cancelled() const { return m_cancelled; }
    void setCancelled(bool value) { m_cancelled = value; }

    // Whether a read's connections are in place (armed, not stepping).
    bool isTracking() const { return !m_connections.isEmpty(); }

private:
    void fire();
    void disconnectAll();
    void step();

    Read m_read;
    OnChange m_onChange;
    QList<QMetaObject::Connection> m_connections;
    bool m_stepQueued = false;
    bool m_cancelled = false;
};

} // namespace orvane
