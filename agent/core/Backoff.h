#pragma once

#include <optional>

namespace orvane {

// Retry delays that double from `base` up to `cap`, without a random part.
struct Backoff {
    double base = 2;  // seconds, the first attempt's delay
    double cap = 300; // seconds, the longest doubled delay

    // The delay before retry `attempt` (1 for the first), in seconds. A server's Retry-After
    // raises it, up to an hour.
    double delay(int attempt, std::optional<double> retryAfter = std::nullopt) const;

    friend bool operator==(const Backoff&, const Backoff&) = default;
};

} // namespace orvane
