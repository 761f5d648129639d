#pragma once

#include <QObject>

#include "kit/platform/DesktopNotifications.h"

#include <optional>
#include <qcoro/qcorotask.h>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

namespace orvane {

class LocalAgentSettings;

// Posts the local agent's desktop notifications: a reply sent, a draft awaiting approval, an
// inquiry or the agent itself needing the person. Every post is a new notification; a click
// on its body is the default action, and the category's actions are its buttons.
class LocalAgentNotifier : public QObject {
    Q_OBJECT
public:
    enum class AuthorizationStatus { notDetermined, denied, authorized, provisional, ephemeral };

    static inline const QString replyCategory = QStringLiteral("orvane.local-agent.reply");
    static inline const QString draftCategory = QStringLiteral("orvane.local-agent.draft");
    static inline const QString attentionCategory = QStringLiteral("orvane.local-agent.attention");
    static inline const QString reviewAction = QStringLiteral("orvane.local-agent.review");
    static inline const QString openWebAction = QStringLiteral("orvane.local-agent.open-web");
    static inline const QString openSettingsAction = QStringLiteral("orvane.local-agent.open-settings");
    static inline const QString identifierPrefix = QStringLiteral("orvane.local-agent.");

    explicit LocalAgentNotifier(DesktopNotifications* center, QObject* parent = nullptr);

    bool registered() const { return m_registered; }
    // The request identifiers posted in this process, oldest first.
    const QList<QString>& posted() const { return m_posted; }

    // The actions of each category, in the order they are offered.
    static const QHash<QString, QList<DesktopNotification::Action>>& categoryActions();
    // Makes the categories known once per process.
    void registerCategories();

    // Posts at once; callers post only while the person wants notifications. A post that the
    // desktop refuses is logged and otherwise dropped.
    void post(const QString& title, const QString& body, const std::optional<QString>& threadProfileId,
              const QString& category, const QMap<QString, QString>& userInfo);
    // "orvane.local-agent." followed by the lead form's id, or by "agent" without one.
    static QString threadIdentifier(const std::optional<QString>& profileId);

    // The desktop asks nobody: the first request is recorded as asked, and notifications may
    // be shown exactly while a notification service answers.
    QCoro::Task<bool> requestPermission(LocalAgentSettings& settings);
    QCoro::Task<AuthorizationStatus> authorizationStatus();

private:
    QPointer<DesktopNotifications> m_center;
    bool m_registered = false;
    QList<QString> m_posted;
};

} // namespace orvane
