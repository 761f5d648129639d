#pragma once

#include "app/shell/MacRouter.h"

class QWidget;

namespace orvane {

class AppModel;

// The settings pages built here, by tab: the account, AI, local agent and advanced pages; none for the
// others.
QWidget* makeSettingsPage(SettingsTab tab, AppModel* app, MacRouter* router, QWidget* parent);

} // namespace orvane
