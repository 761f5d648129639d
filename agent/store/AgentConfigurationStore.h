#pragma once

#include "agent/store/AgentAttention.h"
#include "agent/store/AgentConfiguration.h"
#include "agent/store/AgentSaveQueue.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane {

// Owns configuration.json in the agent folder: the configuration in memory, a fixed set of
// changes, and the whole file saved after each. Used from the main thread, where the
// configuration is read at once; the saves are written on the store's own worker, a burst of
// them as one write of the latest state. A save that fails is logged and the change stays in
// memory for the next one; a caller that must know awaits save. Destroying the store writes
// what is still queued.
class AgentConfigurationStore {
public:
    enum class WorkspaceAdoption { unchanged, recorded, repointed, refused };
    // Whether the journal beside this configuration holds any conversation.
    using HistoryCheck = std::function<bool()>;

    static constexpr QLatin1StringView fileName{"configuration.json"};

    // Loads the file in `folder`; never fails. `journalHoldsRecords` guards the adoption of a
    // workspace when the configuration names none (see adoptWorkspace).
    AgentConfigurationStore(const QString& folder, HistoryCheck journalHoldsRecords);

    const QString& fileURL() const { return m_fileURL; }
    const AgentConfiguration& current() const { return m_current; }
    // Set when the file could not be read whole at loading and was moved aside.
    const std::optional<AgentAttention>& loadAttention() const { return m_loadAttention; }

    void setMonitoredProfiles(QList<MonitoredProfile> profiles);
    void setSubscriptions(QList<StoredSubscription> subscriptions, const QString& profileId);
    void recordCursor(const std::optional<QString>& cursor);
    void recordSubscriptionCursors(const QMap<QString, QString>& cursors);
    void clearCursor();
    void recordPoll(const QDateTime& at);
    // Binds the folder to the connected workspace, or refuses when that would lose watched
    // forms or subscriptions of another one. A configuration that names no workspace while the
    // journal holds conversations is refused too: those belong to a workspace nobody recorded
    // (the configuration may have been lost), possibly another.
    WorkspaceAdoption adoptWorkspace(const QString& id, const std::optional<QString>& name);
    void resetForWorkspace(const std::optional<QString>& id, const std::optional<QString>& name);
    void clearSubscriptions();
    // Puts a configuration read earlier back in memory, without writing: undoes a change whose
    // write failed.
    void replaceInMemory(AgentConfiguration configuration) { m_current = std::move(configuration); }

    // Asks for a save of the configuration; never waits and never throws. The copy is taken
    // when the main thread is next free, so the changes made until then go out in one write.
    void persist();
    // Saves the configuration as it stands and ends once the file holds it on the disk. Throws
    // AgentStoreError when the write fails; the configuration in memory is left as it is.
    QCoro::Task<void> save();
    // Blocks until every save asked for is written.
    void flush() { m_saves->flush(); }
    agentfile::SaveQueue& saveQueue() { return *m_saves; }

private:
    QString m_fileURL;
    HistoryCheck m_journalHoldsRecords;
    AgentConfiguration m_current;
    std::optional<AgentAttention> m_loadAttention;
    std::unique_ptr<agentfile::SaveQueue> m_saves;
};

} // namespace orvane
