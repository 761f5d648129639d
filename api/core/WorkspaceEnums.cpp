/*
 * Supplies the English titles that differ from what `displayTitle()` is relied on for elsewhere.
 * Each switch answers for the known kinds, and `unknown` leaves it for `displayTitle()`, so a
 * title is still returned for a kind without a text here.
 */
#include "api/core/WorkspaceEnums.h"

namespace orvane {

// The singular of a plural wire text: "inquiries" gives "Inquiry". `pluralTitle()` goes to
// `displayTitle()` directly, so for `unknown` both return the same text.
QString PipelineNoun::title() const {
    switch (kind()) {
    case deals:
        return QStringLiteral("Deal");
    case leads:
        return QStringLiteral("Lead");
    case inquiries:
        return QStringLiteral("Inquiry");
    case opportunities:
        return QStringLiteral("Opportunity");
    case unknown:
        break;
    }
    return displayTitle();
}

QString ActivityKind::title() const {
    switch (kind()) {
    case followUp:
        return QStringLiteral("Follow-up");
    case call:
        return QStringLiteral("Call");
    case meeting:
        return QStringLiteral("Meeting");
    case siteVisit:
        return QStringLiteral("Site visit");
    case email:
        return QStringLiteral("Email");
    case unknown:
        break;
    }
    return displayTitle();
}

QString WaitingItemType::title() const {
    switch (kind()) {
    case inquiry:
        return QStringLiteral("New inquiry");
    case reply:
        return QStringLiteral("Customer awaiting reply");
    case quote:
        return QStringLiteral("Quote awaiting decision");
    case kickoff:
        return QStringLiteral("Accepted, not started");
    case payment:
        return QStringLiteral("Delivered, not paid");
    case followUp:
        return QStringLiteral("Follow-up due");
    case unknown:
        break;
    }
    return displayTitle();
}

} // namespace orvane
