#pragma once

#include "agent/store/AgentAttention.h"
#include "agent/store/AgentJournalRecords.h"
#include "agent/store/AgentSaveQueue.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QMap>

namespace orvane {

// Owns journal.json in the agent folder: one record per conversation and the activity log.
// Used from the main thread, where the journal lives in memory and is read at once. A change
// queues a save of the whole journal, written on the store's own worker (a burst of changes
// gives one write of the latest state) and logged when it fails: the change stays in memory and
// the next save writes it. What must be on the disk before the agent acts (see writeAhead) is
// awaited. Destroying the store writes what is still queued.
class AgentJournalStore {
public:
    static constexpr QLatin1StringView fileName{"journal.json"};
    static constexpr qint64 currentVersion = 1;
    static constexpr qint64 retentionSeconds = 2592000; // 30 days
    static constexpr qsizetype recordLimit = 500;
    static constexpr qsizetype activityLimit = 500;

    // The whole of journal.json.
    struct File {
        qint64 version = currentVersion;
        QMap<QString, ConversationRecord> records; // by conversationId
        QList<AgentActivityEntry> activity;        // oldest first
        friend bool operator==(const File&, const File&) = default;
    };

    // Loads the file in `folder`; never fails. A file that cannot be read whole is moved aside
    // (see loadAttention) and the records and entries that could be read are kept.
    explicit AgentJournalStore(const QString& folder);

    const QString& fileURL() const { return m_fileURL; }
    const File& file() const { return m_file; }
    const std::optional<AgentAttention>& loadAttention() const { return m_loadAttention; }

    std::optional<ConversationRecord> conversationRecord(const QString& conversationId) const;
    bool holdsRecords() const { return !m_file.records.isEmpty(); }
    // The latest `updatedAt` first.
    QList<ConversationRecord> allRecords() const;
    void upsertRecord(ConversationRecord record);
    // Change the journal in memory without a save of their own, for a caller that changes
    // several things and then saves, or whose next save writes them.
    void putRecord(ConversationRecord record);
    void removeRecord(const QString& conversationId);
    // The last `limit` entries, oldest first.
    QList<AgentActivityEntry> recentActivity(qsizetype limit) const;
    void appendActivity(AgentActivityEntry entry);
    // Drops records and entries older than the retention, then keeps the 500 latest records and
    // entries. A record with a pending reply attempt is always kept: its reply may have gone out.
    void prune(const QDateTime& now);
    void resetJournal();
    // Puts a journal read earlier back in memory, without writing: undoes a change whose write
    // failed.
    void replaceInMemory(File file);

    // Asks for a save of the journal; never waits and never throws. The copy is taken when the
    // main thread is next free, so the changes made until then go out in one write.
    void persist();
    // Saves the journal as it stands and ends once journal.json holds it on the disk. Throws
    // AgentStoreError when the write fails; the journal in memory is left as it is.
    QCoro::Task<void> save();
    // Stores the record and ends once journal.json holds it on the disk: nothing the record
    // promises may go out before. Throws as save does; the record stays in memory.
    QCoro::Task<void> writeAhead(ConversationRecord record);
    // Blocks until every save asked for is written.
    void flush() { m_saves->flush(); }
    agentfile::SaveQueue& saveQueue() { return *m_saves; }

    static File decode(const QByteArray& bytes, QStringList& dropped);
    static QByteArray encode(const File& file);

private:
    // Every change of a record or entry gets a number, new each time: a save encodes again only
    // what changed since the texts it keeps were written.
    struct RecordChange {
        QString key;
        quint64 number;
        bool removed;
    };
    struct Changes {
        // The records' changes since the last copy was taken, oldest first.
        QList<RecordChange> records;
        quint64 everything = 0;  // when every record last changed at once
        quint64 last = 0;        // the latest number given
        QList<quint64> activity; // in step with the entries
    };
    struct Copy;
    class Encoder;

    void changed(const QString& conversationId, bool removed = false) {
        m_changes.records.append({conversationId, ++m_changes.last, removed});
    }
    void renumber();
    // What a save gives the worker that took in the changes up to `takenIn`.
    Copy changesSince(quint64 takenIn);

    QString m_fileURL;
    File m_file;
    Changes m_changes;
    std::shared_ptr<Encoder> m_encoder; // used on the worker alone
    std::shared_ptr<const Copy> m_lastCopy;
    std::optional<AgentAttention> m_loadAttention;
    std::unique_ptr<agentfile::SaveQueue> m_saves;
};

} // namespace orvane
