#pragma once

#include <optional>
#include <QString>

#include "ai/providers/ModelAvailability.h"

namespace orvane {

// The one sentence that says why the assistant's model cannot be used; none when it can.
// A model server on this computer that does not answer, or has no model, points to
// Settings › AI; every other reason keeps its own message.
std::optional<QString> unavailableText(const ModelAvailability& availability);

// Whether a host text parses as an address on this computer.
bool hostIsOnThisMac(const QString& host);

} // namespace orvane
