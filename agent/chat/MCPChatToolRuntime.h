#pragma once

#include "agent/chat/MCPArgumentNormalizer.h"
#include "agent/chat/MCPHandleTable.h"
#include "agent/chat/MCPResultCompactor.h"
#include "agent/chat/MCPToolProfiles.h"
#include "agent/mcp/MCPProtocolResults.h"
#include "agent/mcp/OrvaneMCPClient.h"
#include "ai/dispatch/ToolResult.h"
#include "ai/session/ChatModelProfile.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QMap>
#include <QSet>
#include <QString>

namespace orvane {

class RecordWrites;

// Carries out one of the service's MCP tools for the agent chat: repairs the model's
// arguments, refuses references no result showed, reads at once, and turns a write into a
// confirmation card whose guard values (request ids, the conversation's position, the record's
// revision, the memory's version) the program fills; nothing is written before the person
// confirms. A value: the tool's closures hold copies.
struct MCPChatToolRuntime {
    std::shared_ptr<OrvaneMCPClient> client;
    ChatModelProfile profile = ChatModelProfile::localServer(8192);
    std::shared_ptr<MCPHandleTable> handles;
    QString clientName;
    // The agent owner's e-mail address, the one thing of the owner the card shows.
    std::optional<QString> ownerEmail;
    MCPToolInfo info;
    MCPToolProfile toolProfile;
    // The tool's input schema as the endpoint listed it.
    JSONValue schema;
    // The names the slimmed schema showed the model.
    QSet<QString> offered;
    MCPArgumentNormalizer normalizer;
    // The write road of the app's current workspace while that is the workspace the agent
    // writes in; none otherwise. Asked at each call: a confirmed write of a record the pages write
    // goes in that record's line, behind the pages' writes of it and before their later ones.
    std::function<RecordWrites*()> road;

    // A read: repaired, sent, compacted. Throws ToolCallFailure or Malformed.
    QCoro::Task<ToolResult> run(QString argumentText) const;
    // A write: a confirmation card whose execute sends it, or a question back.
    QCoro::Task<ToolPlan> plan(QString argumentText) const;
    // One tools/call and its compacted result; never throws.
    QCoro::Task<ToolResult> call(QMap<QString, JSONValue> arguments) const;
    // The repaired arguments, after unknown issue keys were looked up with search_work.
    QCoro::Task<NormalizedArguments> prepare(QString argumentText) const;

    QSet<QString> requiredArguments() const;
    static QString referenceKind(const QString& field,
                                 const std::optional<QMap<QString, JSONValue>>& arguments,
                                 const std::optional<QString>& entity);
    static std::optional<QString> memoryKey(const QMap<QString, JSONValue>& arguments);
    // The arguments given that the schema types as a whole list ("type": "array").
    static QStringList wholeListArguments(const JSONValue& schema, const QMap<QString, JSONValue>& arguments);

    static constexpr qsizetype cardValueLimit = 4000;
};

} // namespace orvane
