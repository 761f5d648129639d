#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane {

// A notification the application posts on the desktop: what it says, the buttons it offers,
// and what the application needs to know again when the person clicks it.
struct DesktopNotification {
    struct Action {
        QString identifier;
        QString title;
        friend bool operator==(const Action&, const Action&) = default;
    };

    QString title;
    QString body;
    std::optional<QString> category;
    QVariantMap payload;
    QList<Action> actions;

    friend bool operator==(const DesktopNotification&, const DesktopNotification&) = default;
};

// A click on one of the application's notifications: the action's identifier (the default
// action when the body was clicked) and the category and payload it was posted with.
struct NotificationActivation {
    QString action;
    std::optional<QString> category;
    QVariantMap payload;

    friend bool operator==(const NotificationActivation&, const NotificationActivation&) = default;
};

// The desktop's notification service. Taps arrive as `activated`, on the main thread.
class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    // The action identifier of a click on the notification's body.
    static inline const QString defaultAction = QStringLiteral("default");

    // Told, on the main thread, the reason a notification was not shown.
    using OnFailure = std::function<void(const QString& reason)>;

    using QObject::QObject;
    ~DesktopNotifications() override = default;

    virtual void post(const DesktopNotification& notification, OnFailure onFailure = {}) = 0;
    // Whether a notification service answers, so that posts can be shown.
    virtual QCoro::Task<bool> serviceAvailable() = 0;

Q_SIGNALS:
    void activated(const NotificationActivation& activation);
};

// The freedesktop notification service on the session bus (org.freedesktop.Notifications).
// Only clicks that the service's current owner reports, on notifications this process posted,
// become activations; the category and payload never travel over the bus.
class FreedesktopNotifications : public DesktopNotifications {
    Q_OBJECT
public:
    // Tests give a private bus in place of the session bus. The session bus is joined after the
    // window's first picture (joining waits on the bus's handshake), or at the first post.
    explicit FreedesktopNotifications(QObject* parent = nullptr);
    explicit FreedesktopNotifications(QDBusConnection bus, QObject* parent = nullptr);
    ~FreedesktopNotifications() override;

    void post(const DesktopNotification& notification, OnFailure onFailure = {}) override;
    // The service answers its GetServerInformation; one that the bus starts on demand counts.
    QCoro::Task<bool> serviceAvailable() override;

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    struct Posted {
        std::optional<QString> category;
        QVariantMap payload;
    };
    QDBusConnection& bus();
    void attach(QDBusConnection bus);

    std::optional<QDBusConnection> m_bus;
    QHash<uint, Posted> m_posted;
};

} // namespace orvane
