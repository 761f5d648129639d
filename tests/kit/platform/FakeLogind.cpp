/*
 * Plays logind's manager on the bus it is given. Each Inhibit call is recorded and answered with
 * the write end of a fresh pipe, while the read end stays here, so polling it tells whether the
 * holder has let go. With holdAnswers set, calls are parked and get their pipe only when the test
 * asks for the answers.
 */
#include "tests/kit/platform/FakeLogind.h"

#include <fcntl.h>
#include <poll.h>
#include <QDBusMessage>
#include <unistd.h>

namespace orvane::test {

namespace {
const QString logindPath = "/org/freedesktop/login1";
const QString logindManager = "org.freedesktop.login1.Manager";
} // namespace

FakeLogind::FakeLogind(QDBusConnection bus)
    : m_bus(std::move(bus)) {
    // The object goes up before the name is taken, so whoever sees the name appear finds the
    // object behind it.
    m_registered = m_bus.registerObject(logindPath, this, QDBusConnection::ExportScriptableSlots) &&
                   m_bus.registerService("org.freedesktop.login1");
}

FakeLogind::~FakeLogind() {
    m_bus.unregisterObject(logindPath);
    m_bus.unregisterService("org.freedesktop.login1");
    for (const Inhibitor& inhibitor : m_inhibitors) {
        if (inhibitor.watchFd >= 0)
            ::close(inhibitor.watchFd);
    }
}

QDBusUnixFileDescriptor FakeLogind::Inhibit(const QString& what, const QString& who, const QString& why,
                                            const QString& mode) {
    m_inhibitors.append(Inhibitor{what, who, why, mode, -1});
    if (holdAnswers) {
        // QtDBus now ignores the returned value and sends no reply itself. The message is stored
        // because it can only be read during the call, and the reply is built from it later.
        setDelayedReply(true);
        m_unanswered.append({message(), m_inhibitors.size() - 1});
        return {};
    }
    return handOut(m_inhibitors.size() - 1);
}

void FakeLogind::answerInhibits() {
    // The list is emptied first, so each parked call is answered once.
    for (const auto& [call, index] : std::exchange(m_unanswered, {}))
        m_bus.send(call.createReply(QVariant::fromValue(handOut(index))));
}

QDBusUnixFileDescriptor FakeLogind::handOut(qsizetype index) {
    int fds[2];
    // Close-on-exec keeps child processes from inheriting the write end, which would make the
    // inhibitor look held after its holder closed it.
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {};
    m_inhibitors[index].watchFd = fds[0];
    // The descriptor object keeps a copy of its own; the holder's end is then the only one left.
    QDBusUnixFileDescriptor handed(fds[1]);
    ::close(fds[1]);
    return handed;
}

bool FakeLogind::isHeld(int index) const {
    if (m_inhibitors.at(index).watchFd == -1)
        return false; // not answered yet
    // The zero timeout makes this a mere look: 0 means no event, so a write end is still open, and
    // a hang-up is reported as 1.
    pollfd entry{m_inhibitors.at(index).watchFd, POLLIN, 0};
    // The read end hangs up once every copy of the write end is closed.
    return ::poll(&entry, 1, 0) == 0;
}

int FakeLogind::heldCount() const {
    int held = 0;
    for (int i = 0; i < m_inhibitors.size(); ++i)
        held += isHeld(i) ? 1 : 0;
    return held;
}

void FakeLogind::prepareForSleep(bool starting) {
    announce("PrepareForSleep", starting);
}

void FakeLogind::prepareForShutdown(bool starting) {
    announce("PrepareForShutdown", starting);
}

void FakeLogind::announce(const QString& member, bool starting) {
    QDBusMessage signal = QDBusMessage::createSignal(logindPath, logindManager, member);
    signal << starting;
    m_bus.send(signal);
}

} // namespace orvane::test
