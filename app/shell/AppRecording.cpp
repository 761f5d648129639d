/*
 * Looks the recorder up by type among the model's direct children, not deeper; no match gives
 * null.
 */
#include "app/shell/AppRecording.h"

#include "app/shell/AppModel.h"
#include "kit/interactions/DeviceRecordingModel.h"

namespace orvane {

DeviceRecordingModel* recordingOf(const AppModel* app) {
    return app ? app->findChild<DeviceRecordingModel*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace orvane
