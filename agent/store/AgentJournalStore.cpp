#include "agent/store/AgentJournalStore.h"

#include "agent/store/AgentStoreFiles.h"
#include "api/core/JsonDom.h"

#include <algorithm>
#include <QDir>
#include <QJsonArray>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

namespace {

bool latestFirst(const ConversationRecord& a, const ConversationRecord& b) {
    return a.updatedAt > b.updatedAt;
}

} // namespace

AgentJournalStore::AgentJournalStore(const QString& folder)
    : m_fileURL(QDir(folder).filePath(fileName)) {
    auto loaded = agentfile::load(m_fileURL, File(), &AgentJournalStore::decode);
    m_file = std::move(loaded.value);
    m_loadAttention = std::move(loaded.attention);
    if (loaded.salvaged) {
        // What was read is now written in this version's form; the file as it was is kept aside.
        m_file.version = std::min(m_file.version, currentVersion);
        try {
            persist();
        } catch (const AgentStoreError&) {
            // kept in memory; the next change writes it
        }
    }
}

std::optional<ConversationRecord> AgentJournalStore::conversationRecord(const QString& conversationId) const {
    const auto found = m_file.records.constFind(conversationId);
    if (found == m_file.records.cend())
        return std::nullopt;
    return *found;
}

QList<ConversationRecord> AgentJournalStore::allRecords() const {
    QList<ConversationRecord> records = m_file.records.values();
    std::stable_sort(records.begin(), records.end(), latestFirst);
    return records;
}

void AgentJournalStore::upsertRecord(ConversationRecord record) {
    const QString key = record.conversationId;
    m_file.records.insert(key, std::move(record));
    persist();
}

QList<AgentActivityEntry> AgentJournalStore::recentActivity(qsizetype limit) const {
    if (limit <= 0)
        return {};
    return m_file.activity.mid(std::max<qsizetype>(0, m_file.activity.size() - limit));
}

void AgentJournalStore::appendActivity(AgentActivityEntry entry) {
    m_file.activity.append(std::move(entry));
    if (m_file.activity.size() > activityLimit)
        m_file.activity.remove(0, m_file.activity.size() - activityLimit);
    persist();
}

void AgentJournalStore::prune(const QDateTime& now) {
    const QDateTime cutoff = now.addSecs(-retentionSeconds);
    QList<ConversationRecord> pending;
    QList<ConversationRecord> others;
    for (const ConversationRecord& record : std::as_const(m_file.records)) {
        if (record.pendingAttempt())
            pending.append(record);
        else if (record.updatedAt >= cutoff)
            others.append(record);
    }
    // Records with a pending attempt take their places first: forgetting one would let the
    // reply be written a second time.
    const qsizetype room = std::max<qsizetype>(0, recordLimit - pending.size());
    if (others.size() > room) {
        std::stable_sort(others.begin(), others.end(), latestFirst);
        others.resize(room);
    }
    QMap<QString, ConversationRecord> kept;
    for (QList<ConversationRecord>* list : {&pending, &others}) {
        for (ConversationRecord& record : *list) {
            const QString key = record.conversationId;
            kept.insert(key, std::move(record));
        }
    }
    m_file.records = std::move(kept);

    QList<AgentActivityEntry> activity;
    for (const AgentActivityEntry& entry : std::as_const(m_file.activity)) {
        if (entry.at >= cutoff)
            activity.append(entry);
    }
    if (activity.size() > activityLimit)
        activity.remove(0, activity.size() - activityLimit);
    m_file.activity = std::move(activity);
    persist();
}

void AgentJournalStore::resetJournal() {
    m_file = File();
    persist();
}

void AgentJournalStore::persist() {
    agentfile::writeAtomically(m_fileURL, encode(m_file));
}

AgentJournalStore::File AgentJournalStore::decode(const QByteArray& bytes, QStringList& dropped) {
    const auto dom = JsonDom::parse(bytes);
    const CodingPath path;
    const JsonRef o = requireObject(JsonRef(dom.get(), 0), path, "File");
    File file;

    std::optional<qint64> version;
    if (const auto member = o.member("version"_L1); member && member->isDouble())
        version = member->toExactInteger();
    if (!version) {
        dropped.append(u"version: missing or not an integer"_s);
    } else {
        file.version = *version;
        if (file.version > currentVersion)
            dropped.append(u"version %1 is newer than this version of Orvane writes"_s.arg(file.version));
    }

    const auto records = o.member("records"_L1);
    if (!records || !records->isObject()) {
        dropped.append(u"records: missing or not an object"_s);
    } else {
        const CodingPath recordsPath = path.key("records"_L1);
        records->forEachMember([&](const JsonMember& member) {
            const QString key = member.key.toString();
            try {
                ConversationRecord record =
                    decodeValue<ConversationRecord>(member.value, recordsPath.key(key));
                const QString id = record.conversationId;
                file.records.insert(id, std::move(record));
            } catch (const DecodingError& error) {
                dropped.append(agentfile::describe(error));
            }
        });
    }

    const auto activity = o.member("activity"_L1);
    if (!activity || !activity->isArray()) {
        dropped.append(u"activity: missing or not a list"_s);
    } else {
        file.activity = mcpcoding::decodeEach<AgentActivityEntry>(
            *activity, path.key("activity"_L1),
            [&](JsonRef, const DecodingError& error) { dropped.append(agentfile::describe(error)); });
    }
    return file;
}

QByteArray AgentJournalStore::encode(const File& file) {
    QJsonObject records;
    for (auto it = file.records.cbegin(); it != file.records.cend(); ++it)
        records.insert(it.key(), encodeValue(it.value()));
    QJsonArray activity;
    for (const AgentActivityEntry& entry : file.activity)
        activity.append(encodeValue(entry));
    return agentfile::compactJSON(QJsonObject{
        {"version"_L1, encodeValue(file.version)}, {"records"_L1, records}, {"activity"_L1, activity}});
}

} // namespace orvane
