#pragma once

#include "agent/playbook/PlaybookFields.h"

#include <exception>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QObject>
#include <QString>

namespace orvane {

class AgentResponderStore;

// What the playbook editor and its autonomy section read of the local agent: its store of the
// moment, demo mode, the connected workspace and the workspace's teams. The local agent
// controller provides it; tests provide their own.
class PlaybookAgentLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The agent's store of the current environment and account, or none.
    virtual AgentResponderStore* store() const = 0;
    virtual bool isDemo() const { return false; }
    // The identifier of the workspace the agent is connected for, or none.
    virtual std::optional<QString> connectedWorkspaceId() const { return std::nullopt; }
    // The workspace's teams in the listing's order; empty when the agent cannot list them.
    // Throws the listing's failure unchanged.
    virtual QCoro::Task<QList<PlaybookFields::Team>> workspaceTeams() = 0;
    // The sentence shown for a failure of workspaceTeams().
    virtual QString errorText(const std::exception& error) const;

Q_SIGNALS:
    // The store was replaced, or demo mode or the connected workspace changed.
    void changed();
};

} // namespace orvane
