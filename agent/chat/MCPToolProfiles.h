#pragma once

#include "ai/session/ChatModelProfile.h"
#include "ai/tools/ToolGroup.h"

#include <optional>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace orvane {

// What the assistant chat knows of one of the service's MCP tools: where it is offered, to
// which models, what record it concerns and what a write must be guarded with.
struct MCPToolProfile {
    ToolGroup group = ToolGroup::work;
    bool chatVisible = true;
    std::optional<QString> entity;
    // For a write to one existing record: the argument holding that record's id.
    std::optional<QString> target;
    // False: only for a model server whose context window is 16,384 tokens or more.
    bool appleVisible = true;
    // The read whose answer gives the revision or version a write is guarded with.
    std::optional<QString> revisionReader;
    // Arguments that schema slimming keeps even past its budget.
    QStringList mustKeep;
    // A sentence appended, after one blank, to the tool's shortened description.
    std::optional<QString> chatNote;

    // Whether the chat offers the tool to the model: chat-visible, and past the small-model
    // rule when the tool is for large models only.
    bool isOffered(const ChatModelProfile& model) const {
        return chatVisible && (appleVisible || !model.isCompact());
    }

    friend bool operator==(const MCPToolProfile&, const MCPToolProfile&) = default;
};

size_t qHash(const MCPToolProfile& profile, size_t seed = 0);

// Which record a write tool changes, as the app's write road names its line: so that a confirmed
// card of the agent queues with the pages' writes of the same record.
struct MCPWrittenRecord {
    // The road's kind ("contact"), or its list for a creation ("contacts"), or a record's part
    // ("issue/<id>/thread" is `kind` "issue" with `part` "thread"). Empty when no page of the app
    // writes what the tool writes (its memory, documents, invoices, discovery requests): nothing
    // to queue with.
    QString kind;
    // The argument holding the record's id; empty for a creation.
    QString idArgument;
    QString part;
    // Whether the tool makes a record (it goes in its list's line).
    bool creation = false;

    // The road's line for these arguments' record; none when no page writes it or the id is
    // missing.
    std::optional<QString> line(const QString& id) const;
};

// The chat's fixed knowledge of the endpoint's tools. The profile table is an allow-list: a
// tool it does not know is never offered. Every table is built on first use and then kept.
class MCPToolProfiles {
public:
    MCPToolProfiles() = delete;

    // Exact, case-sensitive; nothing for an unknown name.
    static std::optional<MCPToolProfile> profile(const QString& toolName);

    // The 82 known tools, by name.
    static const QHash<QString, MCPToolProfile>& profiles();
    // The known tool names in their table order.
    static const QStringList& profileNames();
    static const QList<ToolGroup>& groupOrder();
    static const QStringList& pinnedTools();
    // Pinned as well, unless the model is small.
    static const QStringList& largeContextPinnedTools();
    // Keywords per group for the chat's routing; work, waiting and invoices have none.
    static const QMap<ToolGroup, QStringList>& vocabulary();
    // The tools that can find a record of a kind, in order.
    static const QHash<QString, QStringList>& findersByEntity();
    // The free-text search argument of a finder tool.
    static const QHash<QString, QString>& searchArgumentByFinder();

    // Every write tool the profiles know, with the record it changes. A tool whose name does not
    // read (list_, get_, search_, read_) is a write and has a row.
    static const QHash<QString, MCPWrittenRecord>& writtenRecords();
    static std::optional<MCPWrittenRecord> writtenRecord(const QString& toolName);
    static bool readsOnly(const QString& toolName);

    static QStringList finders(const QString& entity);
    static std::optional<QString> searchArgument(const QString& finder);
};

} // namespace orvane
