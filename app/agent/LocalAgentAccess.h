#pragma once

#include "app/agent/LocalAgentOwnership.h"

#include <optional>
#include <QDateTime>
#include <QString>
#include <utility>

namespace orvane {

// How the person's session ended, and when the service last saw this computer's agent.
namespace LocalAgentAccess {

using SessionEnd = LocalAgentOwnership::SessionEnd;

// "just now", "N min ago", "N h ago" or "N days ago".
QString elapsedText(double seconds);
// The last-seen line and whether it is stale (more than 30 minutes ago).
std::pair<QString, bool> lastSeenText(const std::optional<QDateTime>& lastSeenAt, const QDateTime& now);

} // namespace LocalAgentAccess

} // namespace orvane
