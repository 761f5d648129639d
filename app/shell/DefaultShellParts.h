#pragma once

#include "app/pages/DetailPages.h"
#include "app/settings/SettingsView.h"
#include "app/shell/ShellParts.h"

namespace orvane {

// The settings pages made so far; a tab without one shows a placeholder.
SettingsView::PageFactory defaultSettingsPages(AppModel* app, MacRouter* router);

// The pages of the detail column made so far; the others show a placeholder.
DetailPages defaultDetailPages(AppModel* app, MacRouter* router);

// The screens and panels of the application as it is assembled for a real launch.
ShellParts defaultShellParts();

} // namespace orvane
