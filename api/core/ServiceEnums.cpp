/*
 * Turns the kind of a priority, a health or a relation into an English title. Each `title()`
 * returns a fixed text for the kinds it names; `unknown` breaks out of the switch and ends at
 * `displayTitle()`. The switches have no default, so a compiler that warns about unhandled
 * enumerators can point at a case added later.
 */
#include "api/core/ServiceEnums.h"

namespace orvane {

QString IssuePriority::title() const {
    switch (kind()) {
    case noPriority:
        return QStringLiteral("No priority");
    case low:
        return QStringLiteral("Low");
    case medium:
        return QStringLiteral("Medium");
    case high:
        return QStringLiteral("High");
    case urgent:
        return QStringLiteral("Urgent");
    case unknown:
        break;
    }
    return displayTitle();
}

QString Health::title() const {
    switch (kind()) {
    case onTrack:
        return QStringLiteral("On track");
    case atRisk:
        return QStringLiteral("At risk");
    case offTrack:
        return QStringLiteral("Off track");
    case unknownHealth:
        return QStringLiteral("No updates");
    case unknown:
        break;
    }
    return displayTitle();
}

QString IssueRelationType::title() const {
    switch (kind()) {
    case blocks:
        return QStringLiteral("Blocks");
    case blockedBy:
        return QStringLiteral("Blocked by");
    case relatesTo:
        return QStringLiteral("Relates to");
    case duplicates:
        return QStringLiteral("Duplicates");
    case unknown:
        break;
    }
    return displayTitle();
}

QString IssueRelationType::titleFrom(bool source) const {
    if (source)
        return title();
    switch (kind()) {
    case blocks:
        return QStringLiteral("Blocked by");
    case blockedBy:
        return QStringLiteral("Blocks");
    case duplicates:
        return QStringLiteral("Duplicated by");
    case relatesTo:
    case unknown:
        break;
    }
    // `relatesTo` reads the same from both ends, so the target shares the source's text: "Relates
    // to" either way.
    return title();
}

} // namespace orvane
