#pragma once

#include "api/inbox/InteractionRecords.h"

#include <QString>

namespace orvane {

// Whose mail and calendar are scanned for interactions, and in which workspace.
struct InteractionScanScope {
    QString environmentId;
    QString accountEmail;
    QString workspaceId;

    // The key of one source's last-scan date; the account part is lower-cased.
    QString storageKey(RecordedInteractionSource source) const {
        return environmentId + QLatin1Char('|') + accountEmail.toLower() + QLatin1Char('|') + workspaceId +
               QLatin1Char('|') + toWire(source);
    }

    friend bool operator==(const InteractionScanScope&, const InteractionScanScope&) = default;
};

} // namespace orvane
