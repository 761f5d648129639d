#pragma once

#include "api/core/SharedOutcome.h"

namespace orvane {

// The speech service's outcomes are the shared outcomes of the api core.
template <class T>
using SpeechOutcome = SharedOutcome<T>;

} // namespace orvane
