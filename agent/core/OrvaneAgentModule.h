#pragma once

#include <QLatin1StringView>

namespace orvane {

// Names the agent's library; nothing depends on it.
struct OrvaneAgentModule {
    static constexpr QLatin1StringView name{"OrvaneAgent"};
};

} // namespace orvane
