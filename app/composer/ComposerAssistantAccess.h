#pragma once

#include "app/composer/ComposerView.h"

namespace orvane {

class AppModel;

// The composer's view of the application's assistant: its model, ready while AI is on and the
// model has answered available.
ComposerAssistant composerAssistant(AppModel* app);

} // namespace orvane
