#pragma once

#include "ai/providers/LanguageModelProvider.h"

#include <chrono>
#include <functional>
#include <memory>

namespace orvane {

// The latest availability answer of each back end, reused for 30 seconds so that panels
// and menus that ask often do not send a request to a local server each time.
namespace AssistantAvailability {

inline constexpr std::chrono::seconds ttl{30};

// The provider's availability, from the cache when younger than `ttl`. Never throws.
QCoro::Task<ModelAvailability> check(std::shared_ptr<LanguageModelProvider> provider);
// The next check of every back end asks its provider.
void invalidate();

// Tests move the monotonic clock by hand.
using Clock = std::function<std::chrono::steady_clock::time_point()>;
void setClockForTesting(Clock clock);

} // namespace AssistantAvailability

} // namespace orvane
