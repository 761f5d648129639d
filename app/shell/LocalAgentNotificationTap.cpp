/*
 * Decides what a click on a local agent notification opens. from() copies the activation into a
 * typed tap, and choose() turns that tap into a route from the current server and the demo flag.
 * Both are pure conversions: they open nothing themselves and leave acting on the route to the
 * caller.
 */
#include "app/shell/LocalAgentNotificationTap.h"

#include "api/core/Endpoint.h"
#include "api/core/WebAddresses.h"

namespace orvane {

namespace {

// The type is checked before toString() because QVariant would otherwise convert, for example, the
// number 42 into "42".
std::optional<QString> stringValue(const QVariantMap& payload, const QString& key) {
    const auto found = payload.constFind(key);
    if (found == payload.constEnd() || found->typeId() != QMetaType::QString)
        return std::nullopt;
    return found->toString();
}

} // namespace

LocalAgentNotificationTap LocalAgentNotificationTap::from(const NotificationActivation& activation) {
    LocalAgentNotificationTap tap;
    tap.action = activation.action;
    tap.category = activation.category;
    tap.requestId = stringValue(activation.payload, QStringLiteral("requestId"));
    tap.conversationId = stringValue(activation.payload, QStringLiteral("conversationId"));
    tap.environmentId = stringValue(activation.payload, QStringLiteral("environmentId"));
    return tap;
}

LocalAgentTapRoute LocalAgentTapRoute::choose(const LocalAgentNotificationTap& tap,
                                              const ServerEnvironment& environment, bool isDemo) {
    // A tap that names no environment counts as this server's.
    const bool belongsHere = !tap.environmentId || *tap.environmentId == environment.id;
    // Empty ids are treated like missing ones from here on, so the branches below need only test
    // for presence.
    const auto present = [](const std::optional<QString>& value) {
        return value && !value->isEmpty() ? value : std::optional<QString>();
    };
    const std::optional<QString> requestId = present(tap.requestId);
    const std::optional<QString> conversationId = present(tap.conversationId);

    // Left at its defaults, this is the agent settings route that the other branches fall back to.
    LocalAgentTapRoute settings;
    const auto web = [&]() {
        if (!requestId || isDemo)
            return settings;
        LocalAgentTapRoute route;
        route.kind = Kind::web;
        route.url = WebAddresses::webURL(environment, QStringLiteral("/settings/discovery"),
                                         QStringLiteral("inquiry=") + percentEncodePathComponent(*requestId));
        return route;
    };

    // Comes first, so a tap from another server ends in the settings whatever its action or ids.
    if (!belongsHere || tap.action == LocalAgentNotificationTap::openSettingsAction)
        return settings;
    if (tap.action == LocalAgentNotificationTap::openWebAction)
        return web();
    // Either the category or the action is enough, but the review needs a conversation. Without
    // one, a draft tap falls through to the web page, or to the settings when it has no request
    // either.
    if ((tap.category == LocalAgentNotificationTap::draftCategory ||
         tap.action == LocalAgentNotificationTap::reviewAction) &&
        conversationId) {
        LocalAgentTapRoute route;
        route.kind = Kind::draftReview;
        route.conversationId = *conversationId;
        // May be empty: the review opens without a request id, unlike the web page.
        route.requestId = requestId;
        return route;
    }
    return web();
}

} // namespace orvane
