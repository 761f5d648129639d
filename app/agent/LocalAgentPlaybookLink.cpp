/*
 * Lets the playbook editor follow the local agent model without hearing about every change in it.
 * Signals from the model and from its current store both lead to follow(), which moves the store
 * connection if the store was replaced and then compares a key with the last one. Only a different
 * key emits changed(). The model is held by a guarded pointer, so once it is gone the getters
 * answer with no store, no demo mode and no workspace.
 */
#include "app/agent/LocalAgentPlaybookLink.h"

#include "agent/mcp/MCPClientError.h"
#include "agent/responder/AgentResponderTypes.h"
#include "agent/service/AgentResponderStore.h"
#include "app/agent/LocalAgentModel.h"

namespace orvane {

using namespace Qt::Literals::StringLiterals;

LocalAgentPlaybookLink::LocalAgentPlaybookLink(LocalAgentModel* agent, QObject* parent)
    : PlaybookAgentLink(parent)
    , m_agent(agent) {
    if (m_agent)
        QObject::connect(m_agent, &LocalAgentModel::changed, this, &LocalAgentPlaybookLink::follow);
    m_store = store();
    if (m_store)
        m_storeChanged =
            QObject::connect(m_store, &AgentResponderStore::changed, this, &LocalAgentPlaybookLink::follow);
    // Taken last, as the baseline for follow(): the first changed() then means a real difference
    // from the state at construction.
    m_key = key();
}

AgentResponderStore* LocalAgentPlaybookLink::store() const {
    return m_agent ? m_agent->store() : nullptr;
}

bool LocalAgentPlaybookLink::isDemo() const {
    return m_agent && m_agent->isDemo();
}

std::optional<QString> LocalAgentPlaybookLink::connectedWorkspaceId() const {
    if (!m_agent)
        return std::nullopt;
    const auto workspace = m_agent->connectedWorkspace();
    if (!workspace)
        return std::nullopt;
    return workspace->id;
}

QCoro::Task<QList<PlaybookFields::Team>> LocalAgentPlaybookLink::workspaceTeams() {
    QList<PlaybookFields::Team> teams;
    // A guarded local copy, so the coroutine reads no member of the link after it starts. Without
    // a model the list is empty, not an error.
    QPointer<LocalAgentModel> agent = m_agent;
    if (!agent)
        co_return teams;
    const QList<std::pair<QString, QString>> listed = co_await agent->followUpTeams();
    for (const auto& [key, name] : listed)
        teams.append(PlaybookFields::Team{key, name});
    co_return teams;
}

QString LocalAgentPlaybookLink::errorText(const std::exception& error) const {
    // The two known error types supply their own message; anything else falls to the base class.
    // The casts need the exception by reference, with its dynamic type intact.
    if (const auto* failure = dynamic_cast<const MCPClientError*>(&error))
        return failure->message();
    if (const auto* failure = dynamic_cast<const AgentResponderError*>(&error))
        return failure->message();
    return PlaybookAgentLink::errorText(error);
}

// What the editor follows: the store object, demo mode and the connected workspace.
QString LocalAgentPlaybookLink::key() const {
    const AgentResponderStore* current = store();
    // The store enters as its address, so a replacement changes the key even in the same
    // workspace. With no store, no demo mode and no workspace the key is "0|0|".
    return QString::number(reinterpret_cast<quintptr>(current)) + u'|' + (isDemo() ? u"1"_s : u"0"_s) + u'|' +
           connectedWorkspaceId().value_or(QString());
}

void LocalAgentPlaybookLink::follow() {
    AgentResponderStore* current = store();
    if (current != m_store) {
        // The old connection must go before the new one overwrites its handle; otherwise a
        // replaced store that still lives would keep calling follow().
        QObject::disconnect(m_storeChanged);
        m_store = current;
        if (m_store)
            m_storeChanged = QObject::connect(m_store, &AgentResponderStore::changed, this,
                                              &LocalAgentPlaybookLink::follow);
    }
    const QString now = key();
    if (now == m_key)
        return;
    // Stored before the signal, so a listener that causes follow() to run again finds the key
    // already current and does not set off a second signal.
    m_key = now;
    Q_EMIT changed();
}

} // namespace orvane
