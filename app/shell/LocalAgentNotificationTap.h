#pragma once

#include "api/core/ServerEnvironment.h"
#include "kit/platform/DesktopNotifications.h"

#include <optional>
#include <QString>
#include <QUrl>

namespace orvane {

// A click on one of the local agent's notifications, as the application routes it.
struct LocalAgentNotificationTap {
    static inline const QString openSettingsAction = QStringLiteral("orvane.local-agent.open-settings");
    static inline const QString openWebAction = QStringLiteral("orvane.local-agent.open-web");
    static inline const QString reviewAction = QStringLiteral("orvane.local-agent.review");
    static inline const QString draftCategory = QStringLiteral("orvane.local-agent.draft");

    QString action;
    std::optional<QString> category;
    std::optional<QString> requestId;
    std::optional<QString> conversationId;
    std::optional<QString> environmentId;

    // Payload values that are not strings count as absent.
    static LocalAgentNotificationTap from(const NotificationActivation& activation);

    friend bool operator==(const LocalAgentNotificationTap&, const LocalAgentNotificationTap&) = default;
};

// Where a tap leads: the agent settings, the inquiry's page on the web, or the draft review.
struct LocalAgentTapRoute {
    enum class Kind { agentSettings, web, draftReview };
    Kind kind = Kind::agentSettings;
    QUrl url;                         // web
    QString conversationId;           // draftReview
    std::optional<QString> requestId; // draftReview

    // A tap of another server never opens anything of this one; in demo mode, or without a
    // request, the web page gives way to the agent settings.
    static LocalAgentTapRoute choose(const LocalAgentNotificationTap& tap,
                                     const ServerEnvironment& environment, bool isDemo);

    friend bool operator==(const LocalAgentTapRoute&, const LocalAgentTapRoute&) = default;
};

} // namespace orvane
