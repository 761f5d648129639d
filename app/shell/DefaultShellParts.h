#pragma once

#include "app/settings/SettingsView.h"
#include "app/shell/ShellParts.h"

namespace orvane {

// The settings pages made so far; a tab without one shows a placeholder.
SettingsView::PageFactory defaultSettingsPages();

// The screens and panels of the application as it is assembled for a real launch.
ShellParts defaultShellParts();

} // namespace orvane
