#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace orvane {

class AgentResponderStore;
class AppModel;
class LocalAgentModel;

// What a view of the local agent watches: the application's agent as it arrives after the
// first paint or is replaced, and whichever store the agent holds now (and, for views that show
// drafts, the agent's approvals). Every change of any of them calls `changed` once; the view
// draws itself at construction.
class LocalAgentFollower : public QObject {
    Q_OBJECT
public:
    enum class Approvals { ignored, followed };
    LocalAgentFollower(AppModel& app, Approvals approvals, std::function<void()> changed,
                       QObject* parent = nullptr);

    LocalAgentModel* agent() const;
    AgentResponderStore* store() const;

private:
    void followAgent();
    void followStore();

    AppModel& m_app;
    Approvals m_approvals;
    std::function<void()> m_changed;
    QPointer<LocalAgentModel> m_agent;
    QPointer<AgentResponderStore> m_store;
    QList<QMetaObject::Connection> m_agentConnections;
    QMetaObject::Connection m_storeConnection;
};

} // namespace orvane
