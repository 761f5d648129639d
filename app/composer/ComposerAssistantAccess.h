#pragma once

#include "app/composer/ComposerView.h"

namespace orvane {

class AppModel;

// The composer's view of the assistant's model until the assistant panel owns one: the model
// that the AI settings choose, ready once it has answered available.
ComposerAssistant composerAssistant(AppModel* app);

} // namespace orvane
