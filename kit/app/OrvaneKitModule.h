#pragma once

#include <QLatin1StringView>

namespace orvane {

// Names the shared application library; nothing depends on it.
struct OrvaneKitModule {
    static constexpr QLatin1StringView name{"OrvaneKit"};
};

} // namespace orvane
