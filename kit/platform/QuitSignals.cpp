/*
 * Carries signals from the handler to the event loop through a pipe: the handler writes one byte,
 * and a socket notifier reads it where ordinary code may run. The pipe's ends are shared by the
 * process, so one instance listens at a time.
 */
#include "kit/platform/QuitSignals.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <QSocketNotifier>
#include <unistd.h>
#include <utility>

namespace orvane {

namespace {

// The pipe's ends while an instance listens; the handler only writes the signal's number to it.
std::atomic<int> pipeWriteEnd{-1};
int pipeReadEnd = -1;

void onSignal(int signal) {
    // The write may change errno under the code that was interrupted.
    const int saved = errno;
    const int fd = pipeWriteEnd.load(std::memory_order_relaxed);
    if (fd >= 0) {
        const unsigned char number = static_cast<unsigned char>(signal);
        // A full pipe already holds a request to quit.
        [[maybe_unused]] const ssize_t written = ::write(fd, &number, 1);
    }
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(QObject* parent)
    : QObject(parent) {
    if (pipeWriteEnd.load() >= 0)
        return; // another instance listens
    int ends[2];
    // Non-blocking, so that a full pipe cannot stall the handler.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    pipeReadEnd = ends[0];
    // Stored before the handlers are installed, so the first signal finds the pipe.
    pipeWriteEnd.store(ends[1]);
    m_notifier = new QSocketNotifier(pipeReadEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitSignals::receive);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(caught); ++i)
        ::sigaction(caught[i], &action, &m_previous[i]);
    m_listening = true;
}

QuitSignals::~QuitSignals() {
    if (!m_listening)
        return;
    // The earlier handlers return before the pipe closes.
    for (std::size_t i = 0; i < std::size(caught); ++i)
        ::sigaction(caught[i], &m_previous[i], nullptr);
    delete m_notifier;
    ::close(pipeWriteEnd.exchange(-1));
    ::close(std::exchange(pipeReadEnd, -1));
}

void QuitSignals::receive() {
    unsigned char numbers[16];
    // A failed read gives -1 and the loop emits nothing.
    const ssize_t count = ::read(pipeReadEnd, numbers, sizeof numbers);
    for (ssize_t i = 0; i < count; ++i)
        Q_EMIT quitRequested(numbers[i]);
}

} // namespace orvane
