/*
 * Keeps the agent's configuration in memory and turns each change into a request to rewrite the
 * whole file. The constructor loads the file once; after that the setters alter m_current first
 * and then call persist, which only schedules, so the queue reads m_current later and several
 * changes can share one write. The cursor methods skip the save when nothing changed.
 * adoptWorkspace decides whether the folder may be bound to a workspace and falls back on
 * resetForWorkspace when it moves to another one.
 */
#include "agent/store/AgentConfigurationStore.h"

#include "agent/store/AgentStoreFiles.h"

#include <QDir>

namespace orvane {

// m_saves is declared last, so it is destroyed first: the writes still queued at that point can
// read m_current while it is alive.
AgentConfigurationStore::AgentConfigurationStore(const QString& folder, HistoryCheck journalHoldsRecords)
    : m_fileURL(QDir(folder).filePath(fileName))
    , m_journalHoldsRecords(std::move(journalHoldsRecords))
    , m_saves(std::make_unique<agentfile::SaveQueue>(m_fileURL, [this] {
        // The configuration is copied into the inner function here, so the worker encodes its own
        // copy while the main thread goes on changing m_current.
        return agentfile::SaveQueue::Encode(
            [configuration = m_current] { return agentfile::encodeConfiguration(configuration); });
    })) {
    // A store of this file that is still going may hold saves not yet written.
    agentfile::SaveQueue::flushFile(m_fileURL);
    auto loaded = agentfile::load(m_fileURL, AgentConfiguration(), agentfile::decodeConfiguration);
    m_current = std::move(loaded.value);
    m_loadAttention = std::move(loaded.attention);
    if (loaded.salvaged)
        persist();
}

void AgentConfigurationStore::setMonitoredProfiles(QList<MonitoredProfile> profiles) {
    m_current.monitoredProfiles = std::move(profiles);
    persist();
}

// An empty list removes the profile's key instead of storing an empty entry; adoptWorkspace relies
// on this, as it takes a non-empty map to mean there are subscriptions to lose.
void AgentConfigurationStore::setSubscriptions(QList<StoredSubscription> subscriptions,
                                               const QString& profileId) {
    if (subscriptions.isEmpty()) {
        m_current.subscriptions.remove(profileId);
    } else {
        // The last subscription that has a connection id wins: for ids none, A, B, none the result
        // is B. If none has one, the earlier id stays. This must run before the list is moved
        // from.
        for (auto it = subscriptions.crbegin(); it != subscriptions.crend(); ++it) {
            if (it->connectionId) {
                m_current.connectionId = it->connectionId;
                break;
            }
        }
        m_current.subscriptions.insert(profileId, std::move(subscriptions));
    }
    persist();
}

void AgentConfigurationStore::recordCursor(const std::optional<QString>& cursor) {
    // No cursor means nothing to record, not a reset; clearCursor is the way to forget one.
    if (!cursor || cursor == m_current.cursor)
        return;
    m_current.cursor = cursor;
    persist();
}

// Subscriptions whose id is not in the map keep their cursor, and however many change, one save is
// asked for.
void AgentConfigurationStore::recordSubscriptionCursors(const QMap<QString, QString>& cursors) {
    bool changed = false;
    for (auto& list : m_current.subscriptions) {
        for (StoredSubscription& subscription : list) {
            const auto found = cursors.constFind(subscription.id);
            if (found != cursors.cend() && subscription.cursor != *found) {
                subscription.cursor = *found;
                changed = true;
            }
        }
    }
    if (changed)
        persist();
}

void AgentConfigurationStore::clearCursor() {
    if (!m_current.cursor)
        return;
    m_current.cursor.reset();
    persist();
}

void AgentConfigurationStore::recordPoll(const QDateTime& at) {
    m_current.lastPollAt = at;
    persist();
}

AgentConfigurationStore::WorkspaceAdoption
AgentConfigurationStore::adoptWorkspace(const QString& id, const std::optional<QString>& name) {
    const bool holdsForms = !m_current.monitoredProfiles.isEmpty() || !m_current.subscriptions.isEmpty();
    if (!m_current.workspaceId) {
        // A store built without a check skips this guard and adopts the workspace.
        if (m_journalHoldsRecords && m_journalHoldsRecords())
            return WorkspaceAdoption::refused;
        // Profiles and subscriptions already held stay and now count as this workspace's.
        m_current.workspaceId = id;
        m_current.workspaceName = name;
        persist();
        return WorkspaceAdoption::recorded;
    }
    if (*m_current.workspaceId == id) {
        // A missing name never erases the one recorded.
        if (!name || name == m_current.workspaceName)
            return WorkspaceAdoption::unchanged;
        m_current.workspaceName = name;
        persist();
        return WorkspaceAdoption::recorded;
    }
    if (holdsForms)
        return WorkspaceAdoption::refused;
    // Nothing watched would be lost, but the cursor, connection id and last poll belong to the old
    // workspace, so all start afresh.
    resetForWorkspace(id, name);
    return WorkspaceAdoption::repointed;
}

// Replaces everything without asking; the check for watched forms is in adoptWorkspace, so a
// direct caller drops them.
void AgentConfigurationStore::resetForWorkspace(const std::optional<QString>& id,
                                                const std::optional<QString>& name) {
    m_current = AgentConfiguration();
    m_current.workspaceId = id;
    m_current.workspaceName = name;
    persist();
}

void AgentConfigurationStore::clearSubscriptions() {
    m_current.subscriptions.clear();
    m_current.cursor.reset();
    m_current.connectionId.reset();
    persist();
}

void AgentConfigurationStore::persist() {
    m_saves->schedule();
}

QCoro::Task<void> AgentConfigurationStore::save() {
    return m_saves->save();
}

} // namespace orvane
