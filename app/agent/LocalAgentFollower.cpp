/*
 * Keeps a chain of signal connections from the application to its agent and on to that agent's
 * store, and turns a signal from any link into the one callback. A change high in the chain
 * rebuilds the links below it before calling back, so the callback reads the present agent and
 * store, either of which may be null.
 */
#include "app/agent/LocalAgentFollower.h"

#include "agent/approvals/AgentApprovalsModel.h"
#include "agent/service/AgentResponderStore.h"
#include "app/agent/LocalAgentModel.h"
#include "app/shell/AppModel.h"

#include <utility>

namespace orvane {

LocalAgentFollower::LocalAgentFollower(AppModel& app, Approvals approvals, std::function<void()> changed,
                                       QObject* parent)
    : QObject(parent)
    , m_app(app)
    , m_approvals(approvals)
    , m_changed(std::move(changed)) {
    connect(&m_app, &AppModel::localAgentChanged, this, [this] {
        followAgent();
        m_changed();
    });
    // Links up without calling `m_changed`: the owners' callbacks read their pointer to this
    // object, which is not assigned until this constructor returns.
    followAgent();
}

LocalAgentModel* LocalAgentFollower::agent() const {
    return m_agent;
}

AgentResponderStore* LocalAgentFollower::store() const {
    return m_store;
}

void LocalAgentFollower::followAgent() {
    for (const QMetaObject::Connection& connection : std::as_const(m_agentConnections))
        disconnect(connection);
    m_agentConnections.clear();
    m_agent = m_app.localAgent();
    if (m_agent) {
        // The agent passes on its settings' and lead forms' changes as its own.
        m_agentConnections << connect(m_agent, &LocalAgentModel::changed, this, [this] {
            followStore();
            m_changed();
        });
        if (m_approvals == Approvals::followed)
            m_agentConnections << connect(m_agent->approvals(), &AgentApprovalsModel::changed, this,
                                          [this] { m_changed(); });
    }
    followStore();
}

void LocalAgentFollower::followStore() {
    AgentResponderStore* store = m_agent ? m_agent->store() : nullptr;
    // With an unchanged store the connection stays as it is. A weak pointer that emptied itself
    // also equals a null store, so the second test lets a connection still held be dropped.
    if (store == m_store && (store || !m_storeConnection))
        return;
    disconnect(m_storeConnection);
    m_store = store;
    if (store)
        m_storeConnection = connect(store, &AgentResponderStore::changed, this, [this] { m_changed(); });
}

} // namespace orvane
