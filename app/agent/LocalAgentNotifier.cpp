/*
 * Builds desktop notifications for the local agent and hands them to a notification service that
 * it does not own. A post takes its buttons from a fixed table keyed by category and carries the
 * caller's user info as payload. Permission is not stored as a grant: it is worked out anew from
 * whether the service answers. The service is held by a guarded pointer, so its disappearance
 * leads to a logged, dropped post or a denied status.
 */
#include "app/agent/LocalAgentNotifier.h"

#include "app/agent/LocalAgentSettings.h"

#include <QLoggingCategory>
#include <QUuid>
#include <QVariantMap>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(localAgentNotifierLog, "orvane.app.agent.notifications")

} // namespace

LocalAgentNotifier::LocalAgentNotifier(DesktopNotifications* center, QObject* parent)
    : QObject(parent)
    , m_center(center) {}

const QHash<QString, QList<DesktopNotification::Action>>& LocalAgentNotifier::categoryActions() {
    static const QHash<QString, QList<DesktopNotification::Action>> categories{
        {replyCategory, {}},
        {draftCategory,
         {{reviewAction, QStringLiteral("Review…")}, {openWebAction, QStringLiteral("Open on the web")}}},
        {attentionCategory, {{openSettingsAction, QStringLiteral("Open settings")}}},
    };
    return categories;
}

void LocalAgentNotifier::registerCategories() {
    if (m_registered)
        return;
    // The desktop keeps no categories: each post carries its own category's actions.
    m_registered = true;
}

QString LocalAgentNotifier::threadIdentifier(const std::optional<QString>& profileId) {
    // An empty id is treated like a missing one, so both share the "agent" thread.
    if (!profileId || profileId->isEmpty())
        return identifierPrefix + QStringLiteral("agent");
    return identifierPrefix + *profileId;
}

void LocalAgentNotifier::post(const QString& title, const QString& body,
                              [[maybe_unused]] const std::optional<QString>& threadProfileId,
                              const QString& category, const QMap<QString, QString>& userInfo) {
    registerCategories();
    DesktopNotification notification;
    notification.title = title;
    notification.body = body;
    notification.category = category;
    for (auto it = userInfo.begin(); it != userInfo.end(); ++it)
        notification.payload.insert(it.key(), it.value());
    // A category missing from the table yields an empty list, so the notification goes out without
    // buttons.
    notification.actions = categoryActions().value(category);
    // The desktop groups notifications by application alone: the thread goes nowhere.
    m_posted.append(identifierPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces).toLower());
    // The guarded pointer is null if no service was given or it has since been destroyed. The
    // identifier is already recorded by now, so posted() also lists requests dropped here.
    if (!m_center) {
        qCWarning(localAgentNotifierLog).noquote()
            << "Local agent notification not posted: no notification service";
        return;
    }
    m_center->post(notification, [](const QString& reason) {
        qCWarning(localAgentNotifierLog).noquote()
            << QStringLiteral("Local agent notification not posted: %1").arg(reason);
    });
}

// The settings are touched only before the first co_await, so the reference is not used after a
// suspension.
QCoro::Task<bool> LocalAgentNotifier::requestPermission(LocalAgentSettings& settings) {
    registerCategories();
    // Stands for the system's prompt, which this desktop does not have.
    if (!settings.notificationsAsked())
        settings.setNotificationsAsked(true);
    const AuthorizationStatus status = co_await authorizationStatus();
    co_return status == AuthorizationStatus::authorized;
}

QCoro::Task<LocalAgentNotifier::AuthorizationStatus> LocalAgentNotifier::authorizationStatus() {
    // A local guarded copy, and no member is read after the co_await below. Of the status values,
    // only denied and authorized are ever returned.
    QPointer<DesktopNotifications> center = m_center;
    if (!center)
        co_return AuthorizationStatus::denied;
    const bool available = co_await center->serviceAvailable();
    co_return available ? AuthorizationStatus::authorized : AuthorizationStatus::denied;
}

} // namespace orvane
