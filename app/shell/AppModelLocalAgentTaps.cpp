/*
 * Turns a tapped notification into a draft review, a web page or the agent's settings page. The
 * route is chosen from the tap, the current server and whether the demo is running. The settings
 * page travels as the pending shell action, while the other two go through hooks that may be
 * unset, so each hook is tested before it is called.
 */
#include "app/shell/AppModel.h"
#include "app/shell/LocalAgentNotificationTap.h"
#include "design/helpers/ExternalLink.h"
#include "kit/app/AppServices.h"
#include "kit/app/WebHandoff.h"

#include <QApplication>

namespace orvane {

void AppModel::handleLocalAgentTap(const LocalAgentNotificationTap& tap) {
    const ServerEnvironment environment = m_services->environment();
    const LocalAgentTapRoute route = LocalAgentTapRoute::choose(tap, environment, m_services->isDemo());
    const auto bringForward = [this] {
        if (openMainWindow)
            openMainWindow();
    };
    switch (route.kind) {
    case LocalAgentTapRoute::Kind::draftReview:
        if (openDraftReview)
            openDraftReview(route.conversationId, route.requestId);
        bringForward();
        return;
    case LocalAgentTapRoute::Kind::web:
        // Only pages of the current server are opened; the window stays where it is.
        if (!linkMatchesServer(route.url, environment))
            return;
        if (openExternalURL)
            openExternalURL(route.url);
        else
            ExternalLink::open(route.url, QApplication::activeWindow());
        return;
    case LocalAgentTapRoute::Kind::agentSettings:
        // Stored before the window comes forward, so the action is already pending when
        // openMainWindow runs.
        setPendingShellAction(ShellAction::settingsPage(SettingsTab::agent));
        bringForward();
        return;
    }
}

} // namespace orvane
