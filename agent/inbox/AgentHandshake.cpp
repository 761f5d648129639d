/*
 * Compares the tools an endpoint reported with the required inbox tools; an empty result means
 * none is missing.
 */
#include "agent/inbox/AgentHandshake.h"

#include "agent/inbox/InboxToolArguments.h"

namespace orvane {

QList<QString> AgentHandshake::missingRequiredTools() const {
    QList<QString> missing;
    for (const QString& name : InboxToolName::required()) {
        if (!tools.contains(name))
            missing.append(name);
    }
    return missing;
}

} // namespace orvane
