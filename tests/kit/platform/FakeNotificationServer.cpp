/*
 * Takes the place of the desktop's notification service on the given bus. Notify records what it
 * was asked to show and returns a new id, which the test reads from the record and passes to click
 * to send the signal a real click would cause.
 */
#include "tests/kit/platform/FakeNotificationServer.h"

#include <QDBusMessage>

namespace orvane::test {

namespace {
const QString notificationsPath = "/org/freedesktop/Notifications";
const QString notificationsInterface = "org.freedesktop.Notifications";
} // namespace

FakeNotificationServer::FakeNotificationServer(QDBusConnection bus)
    : m_bus(std::move(bus)) {
    m_registered = m_bus.registerObject(notificationsPath, this, QDBusConnection::ExportScriptableSlots) &&
                   m_bus.registerService(notificationsInterface);
}

FakeNotificationServer::~FakeNotificationServer() {
    m_bus.unregisterObject(notificationsPath);
    m_bus.unregisterService(notificationsInterface);
}

uint FakeNotificationServer::Notify(const QString& appName, uint replacesId, const QString&,
                                    const QString& summary, const QString& body, const QStringList& actions,
                                    const QVariantMap& hints, int) {
    // Ids start at 1, since 0 in replacesId means that nothing is replaced. A replacing call also
    // gets a new id and an entry of its own: the first call returns 1, and one replacing 1 returns
    // 2.
    m_shown.append(Shown{++m_lastId, appName, replacesId, summary, body, actions, hints});
    return m_lastId;
}

// The returned name and the three reference parameters travel back as the reply's four values, in
// this order.
QString FakeNotificationServer::GetServerInformation(QString& vendor, QString& version,
                                                     QString& protocolVersion) {
    vendor = "orvane tests";
    version = "1";
    protocolVersion = "1.2";
    return "stand-in";
}

QStringList FakeNotificationServer::GetCapabilities() {
    return {"actions", "body"};
}

void FakeNotificationServer::CloseNotification(uint) {}

void FakeNotificationServer::click(uint id, const QString& action) {
    QDBusMessage signal =
        QDBusMessage::createSignal(notificationsPath, notificationsInterface, "ActionInvoked");
    // The id must stay a uint: the argument types form the signal's signature, and receivers are
    // matched on it.
    signal << id << action;
    m_bus.send(signal);
}

} // namespace orvane::test
