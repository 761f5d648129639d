#pragma once

#include "api/core/JSONValue.h"

#include <functional>
#include <optional>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <utility>
#include <vector>

class QRegularExpression;

namespace orvane {

// The chat's memory of the records its MCP tool results named: a short handle (issue3,
// member1) for every record identifier, and what each record is called, its issue key, its
// kind, and the revision or memory version last read. The chat model sees handles instead of
// UUIDs; a reference it passes back resolves only when a result of this chat showed it.
//
// Confined to the main thread. No operation waits, so each one, a whole rewrite included, runs
// to its end before any other caller can touch the table.
class MCPHandleTable {
public:
    MCPHandleTable() = default;
    MCPHandleTable(const MCPHandleTable&) = delete;
    MCPHandleTable& operator=(const MCPHandleTable&) = delete;

    // The identifier's handle, minted with the kind's prefix when new; a label that is not
    // blank replaces the recorded one either way.
    QString handle(const QString& id, const QString& kind, const std::optional<QString>& label = {});
    std::optional<QString> existingHandle(const QString& id) const;
    std::optional<QString> idForHandle(const QString& handle) const;
    std::optional<QString> label(const QString& id) const;
    std::optional<QString> identifier(const QString& id) const;
    // The issue key, else the label.
    std::optional<QString> shortName(const QString& id) const;
    // "Label (KEY)", "Label (issue3)", the label or the name alone, else the text as given.
    QString displayName(const QString& text) const;
    // Records the issue key of a record; a text that is not an issue key is ignored.
    void recordIdentifier(const QString& issueKey, const QString& id);
    std::optional<QString> idForIdentifier(const QString& issueKey) const;
    // A UUID that a result showed, a handle or an issue key, as the lower-cased identifier.
    std::optional<QString> resolve(const QString& reference) const;
    bool hasSeen(const QString& id) const;

    void setRevision(qint64 revision, const QString& id);
    std::optional<qint64> revision(const QString& id) const;
    void forgetRevision(const QString& id);
    // Memory keys are used exactly as passed ("workspace", "company:<id>").
    void setMemoryVersion(qint64 version, const QString& memoryKey);
    std::optional<qint64> memoryVersion(const QString& memoryKey) const;
    void forgetMemoryVersion(const QString& memoryKey);

    // When the chat last read each record (by lower-cased id), on the clock of the app's write
    // road as it was when the read was asked: a page write of the record answered after that
    // may not be in what the model saw.
    void stampRead(const QString& id, quint64 clock);
    std::optional<quint64> readStamp(const QString& id) const;
    // Stamps every record object (one with an "id" that is a UUID) the value holds.
    void stampRecordsRead(const JSONValue& value, quint64 clock);

    // A write whose answer was lost and whose outcome is still unknown, named by what it does
    // (the tool and the arguments the person confirmed, without the ids and guards the
    // program fills): the ids it went out under, so the same write proposed again goes out
    // under them, and whether a second apply was already held and the person told.
    struct UnsettledWrite {
        QMap<QString, JSONValue> ids;
        bool held = false;
    };
    void setUnsettledWrite(const QString& write, UnsettledWrite unsettled);
    std::optional<UnsettledWrite> unsettledWrite(const QString& write) const;
    void settleWrite(const QString& write);

    // Every UUID inside any text of the value counts as seen.
    void noteSeenIds(const JSONValue& value);
    // Labels, issue keys, revisions and memory versions of the records in the value.
    void learnRecords(const JSONValue& value);
    void absorb(const JSONValue& value);
    // What a Markdown result names: seen ids, kinds, labels and issue keys of its list items.
    void absorbProse(const QString& text, const std::optional<QString>& defaultKind = {});

    // The value with every text that is a UUID replaced by its handle; keys never change.
    JSONValue rewriteJSON(const JSONValue& value, const std::optional<QString>& defaultKind = {});
    // The text with its UUIDs replaced by handles, except inside links and after "/", "=",
    // "#", "?" or "&".
    QString rewriteProse(const QString& text, const std::optional<QString>& defaultKind = {});
    // UUIDs that already have a handle replaced by it; mints nothing.
    QString replaceKnownIds(const QString& text) const;
    // Every text that is a known handle replaced by its identifier.
    JSONValue idsForHandles(const JSONValue& value) const;

    void reset();

    static bool isUUID(const QString& text);
    static bool isIssueKey(const QString& text);
    // Trimmed, none when blank, at most 80 characters (79 and "…" when longer).
    static std::optional<QString> cleanLabel(const QString& text);
    // The letters of the kind, lower-cased; "item" when it has none.
    static QString handlePrefix(const QString& kind);
    static QString singular(const QString& word);
    // The kind a member key names: its last word, singular, aliases folded (createdBy: member).
    static QString kindFromKey(const QString& key);
    // The kind of a UUID text standing under `key` (none for the top and top-level elements).
    static QString kindForValue(const std::optional<QString>& key, const JSONValue& parent,
                                const std::optional<QString>& defaultKind,
                                const std::optional<QString>& hint);
    // The kind of a record object standing under `key`.
    static QString kindForRecord(const JSONValue& record, const std::optional<QString>& key,
                                 const std::optional<QString>& defaultKind,
                                 const std::optional<QString>& hint);
    static std::optional<QString> memoryKey(const std::optional<QString>& companyId, bool workspace);
    // Whether the UUID at [start, end) overlaps no link range and follows none of "/=#?&".
    static bool isStandaloneId(std::pair<qsizetype, qsizetype> range,
                               const QList<std::pair<qsizetype, qsizetype>>& outside, const QString& text);

    static const QStringList& containerKeys();
    static const QHash<QString, QString>& kindAliases();

    // The process-wide compiled patterns.
    static const QRegularExpression& uuidPattern();
    static const QRegularExpression& freeUUIDPattern();
    static const QRegularExpression& issueKeyPattern();

private:
    // Everything the table knows of one identifier, in one record: a long result adds its
    // records one after another in one block, where a hash for each of these would scatter
    // them, and finding an id is one lookup whatever is asked of it.
    struct Entry {
        enum Has : quint8 { Label = 1, Identifier = 2, Hint = 4, Revision = 8, Seen = 16 };
        QString id;     // lower-cased
        QString handle; // null until minted
        QString label;
        QString identifier;
        QString hint;
        qint64 revision = 0;
        quint8 has = 0;
    };
    // A slot of the index of the records whose id has the UUID layout, by the id's 128 bits: a
    // lookup reads no text.
    struct UUIDSlot {
        quint64 high = 0;
        quint64 low = 0;
        qint32 entry = -1;
    };

    void mintHandles(const QJsonValue& value, const std::optional<QString>& parentKey,
                     const std::optional<QString>& defaultKind);
    QJsonValue rewriteIds(const QJsonValue& value, const std::optional<QString>& parentKey,
                          const QJsonObject& parent, const std::optional<QString>& defaultKind);
    void learnRecordsIn(const QJsonValue& value);
    void learnRecord(const QJsonObject& record);
    void noteSeenIdsIn(const QJsonValue& value);
    void absorbIn(const QJsonValue& value);
    void noteSeenIdsInText(const QString& text);
    std::optional<QString> hint(const QString& lowerId) const;
    // The next handle of the kind's prefix, recorded for the entry, which has none yet.
    const QString& mintNewHandle(qint32 entry, const QString& kind);
    // Kinds, labels and issue keys of the Markdown list items of a text.
    // `entryFor` gives the entry of an item's UUID; by default that of its lower-cased text.
    // `mostItems` bounds the distinct ids the items name; counted in the text when negative.
    void learnListItems(QStringView text, const std::optional<QString>& defaultKind,
                        const std::function<qint32(QStringView)>& entryFor = {}, qsizetype mostItems = -1);
    // An empty label removes the recorded one.
    void setProseLabel(qint32 entry, const QString& label);
    void recordIssueKey(const QString& issueKey, qint32 entry);

    // The entry of a lower-cased identifier, or -1.
    qint32 findEntry(const QString& lowerId) const;
    qint32 findUUIDEntry(quint64 high, quint64 low) const;
    // The same, added when missing.
    qint32 entryFor(const QString& lowerId);
    // `uuid` is the id's text as it stands, in either case.
    // `lowered`, when given, is that text lower-cased, kept as the new entry's id.
    qint32 uuidEntryFor(quint64 high, quint64 low, QStringView uuid, const QString* lowered = nullptr);
    qint32 addEntry(QString lowerId);
    void growUUIDSlots();
    // The entry of an identifier in either case, or none.
    const Entry* entryAt(const QString& id) const;

    std::vector<Entry> m_entries;
    std::vector<UUIDSlot> m_uuidSlots;
    qsizetype m_uuidCount = 0;
    QHash<QString, qint32> m_entryByOtherId; // ids without the UUID layout, lower-cased
    // By handle prefix, the entries in the order their handles were minted: a handle's number
    // less one is its entry's place, and the count is the prefix's last number.
    QHash<QString, std::vector<qint32>> m_entriesByPrefix;
    QHash<QString, qint32> m_entryByIdentifier; // by upper-cased issue key
    QHash<QString, qint64> m_memoryVersions;
    QHash<QString, quint64> m_readStamps;
    // Kept through a reset: the service may hold these writes whatever the chat forgot.
    QHash<QString, UnsettledWrite> m_unsettled;
    QHash<QString, QString> m_prefixByKind; // handlePrefix of each kind minted with
};

} // namespace orvane
