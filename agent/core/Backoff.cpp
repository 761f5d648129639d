/*
 * Works out a capped doubling delay: with the defaults, attempt 8 waits 256 seconds and attempt 9
 * stops at 300.
 */
#include "agent/core/Backoff.h"

#include <algorithm>
#include <cmath>

namespace orvane {

double Backoff::delay(int attempt, std::optional<double> retryAfter) const {
    // Attempts below 1 count as the first.
    const int exponent = std::clamp(attempt - 1, 0, 20);
    const double step = base * std::pow(2.0, exponent);
    const double delay = std::min(step, cap);
    if (!retryAfter)
        return delay;
    // Retry-After can only lengthen the wait; 7200 counts as 3600.
    return std::max(delay, std::min(*retryAfter, 3600.0));
}

} // namespace orvane
