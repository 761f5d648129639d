#pragma once

#include "agent/flooring/WireEnum.h"

namespace orvane {

// Why the responder is paused; raw values the same words.
enum class AgentPauseReason { user, systemSleep, offline, signedOut, inboxOff };

template <>
struct WireCases<AgentPauseReason> {
    static constexpr const char* name = "AgentPauseReason";
    static constexpr std::array values{QLatin1StringView("user"), QLatin1StringView("systemSleep"),
                                       QLatin1StringView("offline"), QLatin1StringView("signedOut"),
                                       QLatin1StringView("inboxOff")};
};

} // namespace orvane
