#include "agent/store/AgentJournalStore.h"

#include "agent/store/AgentJsonWriter.h"
#include "agent/store/AgentStoreFiles.h"
#include "api/core/JsonDom.h"

#include <algorithm>
#include <atomic>
#include <QDir>
#include <QJsonArray>
#include <QSet>
#include <QVarLengthArray>
#include <stdexcept>
#include <vector>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

namespace {

bool latestFirst(const ConversationRecord& a, const ConversationRecord& b) {
    return a.updatedAt > b.updatedAt;
}

} // namespace

// What a save hands the worker: only what changed since the copy before, so the main thread
// neither shares the whole journal with the worker (its next change would copy every record)
// nor encodes anything itself. A copy the worker has not taken in yet, which the queue may drop
// for this one, stays chained to it.
struct AgentJournalStore::Copy {
    qint64 version = currentVersion;
    quint64 last = 0;                     // the latest change number given
    quint64 base = 0;                     // the latest the worker had taken in when this was made
    std::shared_ptr<const Copy> previous; // not taken in when this was made
    std::optional<QMap<QString, ConversationRecord>> everyRecord; // when the worker needs them all
    // The records changed since the copy before, as they now stand; none for one removed.
    QList<std::pair<QString, std::optional<ConversationRecord>>> records;
    QList<quint64> activity;                                  // the entries' numbers, in step with them
    QList<std::pair<quint64, AgentActivityEntry>> newEntries; // the entries added since the copy before
    std::optional<QList<AgentActivityEntry>> unnumbered;      // every entry, when the numbers are not in step
};

// Keeps the text of each record and entry as it last wrote them and writes the file from those
// texts, encoding only what a copy says changed: the same bytes as encode gives, in a fraction
// of its time for a large journal. Used on the store's worker alone.
class AgentJournalStore::Encoder {
public:
    QByteArray encode(const Copy& copy);
    // The latest change number the worker has taken in: the store need not send the changes up
    // to it again. Read on the main thread.
    quint64 takenIn() const { return m_published.load(std::memory_order_acquire); }

private:
    QByteArray encodeTaken(const Copy& copy);
    // Forgets every text: the next copy sends the whole journal.
    void forget();

    struct EntryText {
        quint64 number;
        QByteArray bytes; // `{…}`
    };
    std::vector<EntryText> m_entries;    // in the file's order, which is their numbers' order
    QMap<QString, QByteArray> m_records; // `"key":{…}`, in the order of the journal's map
    qsizetype m_lastSize = 0;
    QByteArray m_out;
    quint64 m_takenIn = 0;
    std::atomic<quint64> m_published{0};
};

AgentJournalStore::AgentJournalStore(const QString& folder)
    : m_fileURL(QDir(folder).filePath(fileName))
    , m_encoder(std::make_shared<Encoder>())
    , m_saves(std::make_unique<agentfile::SaveQueue>(m_fileURL, [this] {
        auto copy = std::make_shared<const Copy>(changesSince(m_encoder->takenIn()));
        m_lastCopy = copy;
        return agentfile::SaveQueue::Encode([copy, encoder = m_encoder] { return encoder->encode(*copy); });
    })) {
    // A store of this file that is still going may hold saves not yet written.
    agentfile::SaveQueue::flushFile(m_fileURL);
    auto loaded = agentfile::load(m_fileURL, File(), &AgentJournalStore::decode);
    m_file = std::move(loaded.value);
    renumber();
    m_loadAttention = std::move(loaded.attention);
    if (loaded.salvaged) {
        // What was read is now written in this version's form; the file as it was is kept aside.
        m_file.version = std::min(m_file.version, currentVersion);
        persist();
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
    putRecord(std::move(record));
    persist();
}

void AgentJournalStore::putRecord(ConversationRecord record) {
    const QString key = record.conversationId;
    m_file.records.insert(key, std::move(record));
    changed(key);
}

void AgentJournalStore::removeRecord(const QString& conversationId) {
    if (m_file.records.remove(conversationId))
        changed(conversationId, true);
}

void AgentJournalStore::replaceInMemory(File file) {
    m_file = std::move(file);
    renumber();
}

void AgentJournalStore::renumber() {
    m_changes.records.clear();
    m_changes.everything = ++m_changes.last;
    m_changes.activity.clear();
    m_changes.activity.reserve(m_file.activity.size());
    for (qsizetype i = 0; i < m_file.activity.size(); ++i)
        m_changes.activity.append(++m_changes.last);
}

AgentJournalStore::Copy AgentJournalStore::changesSince(quint64 takenIn) {
    Copy copy;
    copy.version = m_file.version;
    copy.last = m_changes.last;
    copy.base = takenIn;
    const quint64 before = m_lastCopy ? m_lastCopy->last : 0;
    // The worker has nothing (none taken in yet, or an encode that failed), or every record
    // changed since the copy before.
    const bool whole = takenIn == 0 || m_changes.everything > before;
    if (whole) {
        // Shared until the next change copies the map: after a load, a reset or a journal put
        // back, not at every save.
        copy.everyRecord = m_file.records;
    } else {
        if (m_lastCopy && m_lastCopy->last > takenIn)
            copy.previous = m_lastCopy;
        QSet<QString> taken;
        taken.reserve(m_changes.records.size());
        for (const RecordChange& change : std::as_const(m_changes.records)) {
            if (taken.contains(change.key))
                continue;
            taken.insert(change.key);
            const auto found = m_file.records.constFind(change.key);
            copy.records.append({change.key, found == m_file.records.cend()
                                                 ? std::nullopt
                                                 : std::optional<ConversationRecord>(*found)});
        }
    }
    m_changes.records.clear();
    if (m_changes.activity.size() != m_file.activity.size()) {
        copy.unnumbered = m_file.activity;
        return copy;
    }
    copy.activity = m_changes.activity;
    // The numbers grow along the list: the new entries are at its end.
    const quint64 known = whole ? 0 : before;
    qsizetype first = m_changes.activity.size();
    while (first > 0 && m_changes.activity.at(first - 1) > known)
        --first;
    copy.newEntries.reserve(m_changes.activity.size() - first);
    for (qsizetype i = first; i < m_changes.activity.size(); ++i)
        copy.newEntries.append({m_changes.activity.at(i), m_file.activity.at(i)});
    return copy;
}

QList<AgentActivityEntry> AgentJournalStore::recentActivity(qsizetype limit) const {
    if (limit <= 0)
        return {};
    return m_file.activity.mid(std::max<qsizetype>(0, m_file.activity.size() - limit));
}

void AgentJournalStore::appendActivity(AgentActivityEntry entry) {
    m_file.activity.append(std::move(entry));
    m_changes.activity.append(++m_changes.last);
    if (m_file.activity.size() > activityLimit) {
        const qsizetype dropped = m_file.activity.size() - activityLimit;
        m_file.activity.remove(0, dropped);
        m_changes.activity.remove(0, dropped);
    }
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
    for (auto it = m_file.records.cbegin(); it != m_file.records.cend(); ++it) {
        if (!kept.contains(it.key()))
            changed(it.key(), true);
    }
    m_file.records = std::move(kept);

    QList<AgentActivityEntry> activity;
    QList<quint64> activityChanges;
    for (qsizetype i = 0; i < m_file.activity.size(); ++i) {
        if (m_file.activity[i].at >= cutoff) {
            activity.append(m_file.activity[i]);
            activityChanges.append(m_changes.activity.value(i));
        }
    }
    if (activity.size() > activityLimit) {
        const qsizetype dropped = activity.size() - activityLimit;
        activity.remove(0, dropped);
        activityChanges.remove(0, dropped);
    }
    m_file.activity = std::move(activity);
    m_changes.activity = std::move(activityChanges);
    persist();
}

void AgentJournalStore::resetJournal() {
    m_file = File();
    renumber();
    persist();
}

void AgentJournalStore::persist() {
    m_saves->schedule();
}

QCoro::Task<void> AgentJournalStore::save() {
    return m_saves->save();
}

QCoro::Task<void> AgentJournalStore::writeAhead(ConversationRecord record) {
    putRecord(std::move(record));
    return save();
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

namespace {

// Each object's keys in ascending order; the same text the records' codecs give.
void write(agentfile::JsonWriter& w, const ReplyAttempt& a) {
    w.beginObject();
    w.member("bodyDigest"_L1, a.bodyDigest);
    w.optional("expectedSequence"_L1, a.expectedSequence);
    w.optional("failure"_L1, a.failure);
    w.optionalDate("finishedAt"_L1, a.finishedAt);
    w.member("id"_L1, a.id);
    w.member("kind"_L1, wireText(a.kind));
    w.optional("model"_L1, a.model);
    w.member("outcome"_L1, wireText(a.outcome));
    w.optional("providerID"_L1, a.providerID);
    w.optional("rule"_L1, a.rule);
    w.optional("serviceMessageId"_L1, a.serviceMessageId);
    w.dateMember("startedAt"_L1, a.startedAt);
    w.key("storedBody"_L1);
    w.beginObject();
    w.member("message"_L1, a.storedBody.message);
    if (a.storedBody.structuredResponse)
        w.member("structuredResponse"_L1, encodeValue(*a.storedBody.structuredResponse));
    w.endObject();
    w.member("tries"_L1, a.tries);
    w.endObject();
}

void write(agentfile::JsonWriter& w, const ConversationRecord& r) {
    w.beginObject();
    if (r.agentic)
        w.member("agentic"_L1, encodeValue(*r.agentic));
    w.key("attempts"_L1);
    w.beginArray();
    for (const ReplyAttempt& attempt : r.attempts)
        write(w, attempt);
    w.endArray();
    w.member("conversationId"_L1, r.conversationId);
    w.member("lastSeenSequence"_L1, r.lastSeenSequence);
    w.optional("note"_L1, r.note);
    w.member("profileId"_L1, r.profileId);
    w.optional("profileName"_L1, r.profileName);
    w.member("requestId"_L1, r.requestId);
    w.member("state"_L1, wireText(r.state));
    w.dateMember("updatedAt"_L1, r.updatedAt);
    w.endObject();
}

void write(agentfile::JsonWriter& w, const AgentActivityEntry& e) {
    w.beginObject();
    w.dateMember("at"_L1, e.at);
    w.optional("attemptId"_L1, e.attemptId);
    w.optional("conversationId"_L1, e.conversationId);
    w.member("id"_L1, e.id);
    w.member("kind"_L1, wireText(e.kind));
    if (e.links) {
        w.key("links"_L1);
        w.beginArray();
        for (const AgentActivityLink& link : *e.links) {
            w.beginObject();
            w.member("path"_L1, link.path);
            w.member("title"_L1, link.title);
            w.endObject();
        }
        w.endArray();
    }
    w.optional("profileId"_L1, e.profileId);
    w.optional("profileName"_L1, e.profileName);
    w.optional("requestId"_L1, e.requestId);
    w.optional("rule"_L1, e.rule);
    w.member("summary"_L1, e.summary);
    w.endObject();
}

} // namespace

QByteArray AgentJournalStore::encode(const File& file) {
    agentfile::JsonWriter w(qsizetype(file.records.size()) * 2048 + qsizetype(file.activity.size()) * 256);
    w.beginObject();
    w.key("activity"_L1);
    w.beginArray();
    for (const AgentActivityEntry& entry : file.activity)
        write(w, entry);
    w.endArray();
    w.key("records"_L1);
    w.beginObject();
    for (auto it = file.records.cbegin(); it != file.records.cend(); ++it) {
        w.key(it.key());
        write(w, it.value());
    }
    w.endObject();
    w.member("version"_L1, file.version);
    w.endObject();
    return w.take();
}

namespace {

QByteArray recordText(const QString& key, const ConversationRecord& record) {
    agentfile::JsonWriter w(2048);
    w.key(key);
    write(w, record);
    return w.take();
}

QByteArray entryText(const AgentActivityEntry& entry) {
    agentfile::JsonWriter w(256);
    write(w, entry);
    return w.take();
}

} // namespace

void AgentJournalStore::Encoder::forget() {
    m_entries.clear();
    m_records.clear();
    m_takenIn = 0;
    m_published.store(0, std::memory_order_release);
}

QByteArray AgentJournalStore::Encoder::encode(const Copy& copy) {
    try {
        return encodeTaken(copy);
    } catch (...) {
        // What was taken in half-way is not trusted: the next copy brings everything again.
        forget();
        throw;
    }
}

QByteArray AgentJournalStore::Encoder::encodeTaken(const Copy& latest) {
    // The copies not taken in yet, oldest first, this one last.
    QVarLengthArray<const Copy*, 8> chain;
    for (const Copy* copy = &latest; copy; copy = copy->previous.get()) {
        chain.append(copy);
        if (copy->everyRecord || copy->last <= m_takenIn)
            break;
    }
    // Built on texts forgotten since by an encode that failed: writing it would drop every
    // record it does not carry. The next copy brings them all.
    if (const Copy* oldest = chain.back();
        !oldest->everyRecord && oldest->last > m_takenIn && oldest->base > m_takenIn)
        throw std::logic_error("a copy of the journal was made on texts the worker no longer has");
    std::reverse(chain.begin(), chain.end());
    QList<std::pair<quint64, AgentActivityEntry>> added;
    for (const Copy* copy : std::as_const(chain)) {
        if (copy != &latest && copy->last <= m_takenIn)
            continue;
        if (copy->everyRecord) {
            m_records.clear();
            for (auto it = copy->everyRecord->cbegin(); it != copy->everyRecord->cend(); ++it)
                m_records.insert(it.key(), recordText(it.key(), it.value()));
        }
        for (const auto& [key, record] : copy->records) {
            if (record)
                m_records.insert(key, recordText(key, *record));
            else
                m_records.remove(key);
        }
        added += copy->newEntries;
    }
    const Copy& copy = latest;

    std::vector<EntryText> entries;
    if (copy.unnumbered) {
        entries.reserve(size_t(copy.unnumbered->size()));
        for (const AgentActivityEntry& entry : *copy.unnumbered)
            entries.push_back({0, entryText(entry)});
    } else {
        entries.reserve(size_t(copy.activity.size()));
        size_t kept = 0;
        qsizetype fresh = 0;
        for (const quint64 number : copy.activity) {
            while (kept < m_entries.size() && m_entries[kept].number < number)
                ++kept;
            if (kept < m_entries.size() && m_entries[kept].number == number && number) {
                entries.push_back({number, std::move(m_entries[kept++].bytes)});
                continue;
            }
            while (fresh < added.size() && added.at(fresh).first < number)
                ++fresh;
            if (fresh >= added.size() || added.at(fresh).first != number)
                throw std::logic_error("an activity entry of the journal was neither kept nor sent");
            entries.push_back({number, entryText(added.at(fresh).second)});
        }
    }

    QByteArray& out = m_out;
    out.resize(0);
    out.reserve(m_lastSize + m_lastSize / 8 + 64);
    out.append(R"({"activity":[)");
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i)
            out.append(',');
        out.append(entries[i].bytes);
    }
    out.append(R"(],"records":{)");
    for (auto it = m_records.cbegin(); it != m_records.cend(); ++it) {
        if (it != m_records.cbegin())
            out.append(',');
        out.append(it.value());
    }
    out.append(R"(},"version":)").append(QByteArray::number(copy.version)).append('}');

    m_entries = std::move(entries);
    m_lastSize = out.size();
    m_takenIn = std::max(m_takenIn, copy.last);
    m_published.store(m_takenIn, std::memory_order_release);
    return out;
}

} // namespace orvane
