#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace orvane::test {

// A D-Bus daemon of the test's own, on a socket in a temporary folder: it starts no services
// on demand and never meets the session's or the system's bus. Stopped when destroyed.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Empty when the daemon did not start (the reason is in `error`).
    const QString& address() const { return m_address; }
    const QString& error() const { return m_error; }
    // A new connection to the bus, each with a unique name of its own on it.
    QDBusConnection connect();

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QString m_error;
    QStringList m_connections;
};

} // namespace orvane::test
