#include "kit/platform/BootClockTimer.h"

#include <QTimer>

#ifdef Q_OS_LINUX
#include <QSocketNotifier>
#include <sys/timerfd.h>
#include <unistd.h>
#endif

namespace orvane {

namespace {

#ifdef Q_OS_LINUX
// A one-shot timerfd on CLOCK_BOOTTIME: unlike CLOCK_MONOTONIC (and QTimer), it keeps
// counting while the system is suspended, so a wait that spans a night ends on time.
class BootClockTimer : public QObject {
public:
    BootClockTimer(std::chrono::milliseconds after, std::function<void()> fire)
        : m_fire(std::move(fire)) {
        m_fd = ::timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (m_fd < 0) {
            // No timerfd: fall back to the event loop's clock rather than never firing.
            QTimer::singleShot(after, this, [this] { fireOnce(); });
            return;
        }
        itimerspec spec{};
        const auto count = std::max<qint64>(after.count(), 1);
        spec.it_value.tv_sec = count / 1000;
        spec.it_value.tv_nsec = (count % 1000) * 1'000'000;
        ::timerfd_settime(m_fd, 0, &spec, nullptr);
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] {
            quint64 expirations = 0;
            [[maybe_unused]] const auto read = ::read(m_fd, &expirations, sizeof expirations);
            m_notifier->setEnabled(false);
            fireOnce();
        });
    }
    ~BootClockTimer() override {
        delete m_notifier;
        if (m_fd >= 0)
            ::close(m_fd);
    }

private:
    void fireOnce() {
        if (auto fire = std::exchange(m_fire, nullptr))
            fire();
    }
    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
    std::function<void()> m_fire;
};
#endif

} // namespace

std::unique_ptr<QObject> bootClockTimer(std::chrono::milliseconds after, std::function<void()> fire) {
#ifdef Q_OS_LINUX
    return std::make_unique<BootClockTimer>(after, std::move(fire));
#else
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &QTimer::timeout, std::move(fire));
    timer->start(after);
    return timer;
#endif
}

} // namespace orvane
