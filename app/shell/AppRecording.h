#pragma once

namespace orvane {

class AppModel;
class DeviceRecordingModel;

// The application's one recorder of mail and calendar interactions: a child of the application
// model, made with it and bound to its services. Null without an application model.
DeviceRecordingModel* recordingOf(const AppModel* app);

} // namespace orvane
