#include "kit/speech/MicrophoneAccess.h"

#include <QAudioDevice>
#include <QMediaDevices>

namespace orvane::MicrophoneAccess {

Status status() {
    return QMediaDevices::audioInputs().isEmpty() ? Status::denied : Status::granted;
}

QCoro::Task<bool> request() {
    co_return status() == Status::granted;
}

} // namespace orvane::MicrophoneAccess
