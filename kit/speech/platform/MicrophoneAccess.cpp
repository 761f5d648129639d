#include "kit/speech/MicrophoneAccess.h"

#include "platform/AudioCaptureModule.h"
#include "platform/BackendModule.h"

namespace orvane::MicrophoneAccess {

Status status() {
    // Without the media module nothing can be told; the microphone's start then fails with the
    // reason, where the person asked for it.
    const AudioCaptureModule* module =
        BackendModule::load<AudioCaptureModule>(QStringLiteral("media"), nullptr);
    if (!module)
        return Status::granted;
    return module->hasAudioInput() ? Status::granted : Status::denied;
}

QCoro::Task<bool> request() {
    co_return status() == Status::granted;
}

} // namespace orvane::MicrophoneAccess
