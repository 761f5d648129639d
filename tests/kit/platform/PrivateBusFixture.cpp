/*
 * Starts a dbus-daemon with a configuration written to a temporary folder and learns the socket's
 * address from the daemon's output. A failed step leaves the reason in m_error and the address
 * empty, so callers check that before connecting. Connections are made by name and dropped by name
 * when the bus ends.
 */
#include "tests/kit/platform/PrivateBusFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QUuid>

namespace orvane::test {

PrivateBus::PrivateBus() {
    if (!m_folder.isValid()) {
        m_error = "no temporary folder";
        return;
    }
    // No <servicedir>: nothing is started on demand, so a name is owned only by a stand-in.
    const QString config = m_folder.filePath("bus.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = "cannot write " + config;
        return;
    }
    file.write(
        QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
            .arg(m_folder.path())
            .toUtf8());
    // The configuration must be on the disk before the daemon starts reading it.
    file.close();
    // Without forking, the daemon stays the direct child that the destructor can stop. It picks
    // the socket's name inside the folder itself, so the address has to be read from its standard
    // output.
    m_daemon.start("dbus-daemon",
                   {"--config-file=" + config, "--nofork", "--nopidfile", "--print-address=1"});
    if (!m_daemon.waitForStarted(10'000)) {
        m_error = "dbus-daemon did not start: " + m_daemon.errorString();
        return;
    }
    QElapsedTimer waited;
    waited.start();
    QByteArray line;
    // The address may arrive in parts, so reading goes on to the end of the line. Waiting in
    // slices of 200 ms lets the loop notice the 10-second limit or a daemon that has exited.
    while (!line.contains('\n') && waited.elapsed() < 10'000 && m_daemon.state() == QProcess::Running) {
        m_daemon.waitForReadyRead(200);
        line += m_daemon.readAllStandardOutput();
    }
    m_address = QString::fromUtf8(line).trimmed();
    if (m_address.isEmpty())
        m_error = "dbus-daemon gave no address: " + QString::fromUtf8(m_daemon.readAllStandardError());
}

PrivateBus::~PrivateBus() {
    // Qt keeps named connections in a table of its own, where they would outlive this object.
    for (const QString& name : m_connections)
        QDBusConnection::disconnectFromBus(name);
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        // The daemon gets five seconds to end by itself before it is killed. It is waited for
        // here, before the members' destruction removes its folder.
        if (!m_daemon.waitForFinished(5'000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(5'000);
        }
    }
}

QDBusConnection PrivateBus::connect() {
    // A fresh name each time, because connectToBus returns the existing connection when the name
    // is already in use.
    const QString name = "orvane-test-" + QUuid::createUuid().toString(QUuid::Id128);
    m_connections << name;
    return QDBusConnection::connectToBus(m_address, name);
}

} // namespace orvane::test
