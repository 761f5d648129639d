/*
 * Creates the page widget for a settings tab as a child of `parent`, and returns null for General,
 * so a caller has to provide that page itself and check the result.
 */
#include "app/settings/SettingsPages.h"

#include "app/agent/LocalAgentSettingsView.h"
#include "app/settings/AccountSettingsView.h"
#include "app/settings/AdvancedSettingsView.h"
#include "app/settings/AssistantSettingsView.h"

namespace orvane {

QWidget* makeSettingsPage(SettingsTab tab, AppModel* app, MacRouter* router, QWidget* parent) {
    switch (tab) {
    case SettingsTab::account:
        return new AccountSettingsView(app, router, parent);
    case SettingsTab::advanced:
        return new AdvancedSettingsView(app, router, parent);
    case SettingsTab::ai:
        return new AssistantSettingsView(app, parent);
    case SettingsTab::agent:
        return new LocalAgentSettingsView(app, router, parent);
    case SettingsTab::general:
        return nullptr;
    }
    // Reached only by a value outside the enumerators handled above.
    return nullptr;
}

} // namespace orvane
