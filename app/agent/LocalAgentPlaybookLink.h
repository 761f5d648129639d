#pragma once

#include "app/agent/PlaybookAgentLink.h"

#include <QPointer>

namespace orvane {

class LocalAgentModel;

// The playbook editor's view of the local agent controller: the controller's store of the
// moment, its demo mode and connected workspace, and the workspace's teams through the agent.
class LocalAgentPlaybookLink : public PlaybookAgentLink {
    Q_OBJECT
public:
    explicit LocalAgentPlaybookLink(LocalAgentModel* agent, QObject* parent = nullptr);

    AgentResponderStore* store() const override;
    bool isDemo() const override;
    std::optional<QString> connectedWorkspaceId() const override;
    QCoro::Task<QList<PlaybookFields::Team>> workspaceTeams() override;
    QString errorText(const std::exception& error) const override;

private:
    void follow();
    QString key() const;

    QPointer<LocalAgentModel> m_agent;
    QPointer<AgentResponderStore> m_store;
    QMetaObject::Connection m_storeChanged;
    QString m_key;
};

} // namespace orvane
