#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace orvane::test {

// Stands in for the desktop's notification service (org.freedesktop.Notifications) on a
// private bus: keeps what it was asked to show and clicks where the test says.
class FakeNotificationServer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Shown {
        uint id = 0;
        QString appName;
        uint replacesId = 0;
        QString summary;
        QString body;
        QStringList actions; // identifier, title, identifier, title…
        QVariantMap hints;
    };

    // Registers the service's object and takes its name on `bus`.
    explicit FakeNotificationServer(QDBusConnection bus);
    ~FakeNotificationServer() override;

    bool isRegistered() const { return m_registered; }
    const QList<Shown>& shown() const { return m_shown; }
    // The person clicks `action` of notification `id` ("default" for its body).
    void click(uint id, const QString& action);

public Q_SLOTS:
    Q_SCRIPTABLE uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                             const QString& summary, const QString& body, const QStringList& actions,
                             const QVariantMap& hints, int expireTimeout);
    Q_SCRIPTABLE QString GetServerInformation(QString& vendor, QString& version, QString& protocolVersion);
    Q_SCRIPTABLE QStringList GetCapabilities();
    Q_SCRIPTABLE void CloseNotification(uint id);

private:
    QDBusConnection m_bus;
    QList<Shown> m_shown;
    uint m_lastId = 0;
    bool m_registered = false;
};

} // namespace orvane::test
