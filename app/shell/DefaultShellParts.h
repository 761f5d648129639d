#pragma once

#include "app/shell/ShellParts.h"

namespace orvane {

// The screens, panels and sheets of the application as it ships.
ShellParts defaultShellParts();

} // namespace orvane
