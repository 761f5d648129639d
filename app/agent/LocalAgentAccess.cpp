/*
 * Words how long ago this computer was last seen and says whether that is stale.
 */
#include "app/agent/LocalAgentAccess.h"

#include <cmath>

namespace orvane::LocalAgentAccess {

using namespace Qt::Literals::StringLiterals;

// NaN, negative spans and infinity all read as "just now".
QString elapsedText(double seconds) {
    if (std::isnan(seconds) || seconds < 60)
        return u"just now"_s;
    // Whole units, fraction dropped; plain digits in every locale.
    if (seconds < 3600)
        return QString::number(static_cast<qint64>(seconds / 60)) + u" min ago"_s;
    // Hours run up to two days: 172799 seconds gives "47 h ago", 172800 gives "2 days ago".
    if (seconds < 172800)
        return QString::number(static_cast<qint64>(seconds / 3600)) + u" h ago"_s;
    // Must precede the cast, as infinity has no integer value.
    if (!std::isfinite(seconds))
        return u"just now"_s;
    return QString::number(static_cast<qint64>(seconds / 86400)) + u" days ago"_s;
}

std::pair<QString, bool> lastSeenText(const std::optional<QDateTime>& lastSeenAt, const QDateTime& now) {
    if (!lastSeenAt || !lastSeenAt->isValid())
        return {u"Orvane has not seen this computer check in yet."_s, false};
    const double seconds = static_cast<double>(lastSeenAt->msecsTo(now)) / 1000.0;
    // Exactly 1800 seconds is not yet stale.
    return {u"Orvane last saw this computer "_s + elapsedText(seconds) + u"."_s, seconds > 1800};
}

} // namespace orvane::LocalAgentAccess
