#pragma once

#include <qcoro/qcorotask.h>

namespace orvane {

// The person's permission to use the microphone. Linux has no per-application prompt: access
// is granted when the system offers an audio input device and denied when it offers none.
namespace MicrophoneAccess {

enum class Status { granted, denied, undetermined };

Status status();
// Granted answers true and denied false at once, without asking.
QCoro::Task<bool> request();

} // namespace MicrophoneAccess

} // namespace orvane
