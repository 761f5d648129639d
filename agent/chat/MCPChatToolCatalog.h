#pragma once

#include "agent/actions/AgenticEnvironment.h"
#include "agent/chat/MCPChatToolRuntime.h"
#include "agent/chat/MCPHandleTable.h"
#include "agent/chat/MCPToolProfiles.h"
#include "agent/core/AgentClock.h"
#include "agent/inbox/AgentHandshake.h"
#include "agent/mcp/MCPProtocolResults.h"
#include "agent/mcp/OrvaneMCPClient.h"
#include "agent/store/AgentStatus.h"
#include "ai/session/AssistantToolSource.h"
#include "ai/session/ChatModelProfile.h"
#include "ai/tools/BridgedTool.h"

#include <functional>
#include <memory>
#include <optional>
#include <QList>
#include <QSet>
#include <QString>

namespace orvane {

class MCPChatToolShapes;

// What the chat makes of one tool's input schema for one property budget: the property names
// the slimmed schema offers and its JSON text for the tool's definition.
struct MCPChatToolSchema {
    QSet<QString> offered;
    QString text;
};

// Turns the endpoint's tool list into the assistant tools of a chat held as the local agent,
// fitted to the model that runs the chat. Built afresh for each tool source; the tools'
// closures hold copies of what they need.
struct MCPChatToolCatalog {
    std::shared_ptr<OrvaneMCPClient> client;
    ChatModelProfile profile = ChatModelProfile::localServer(8192);
    // The agent store's one table for its chats.
    std::shared_ptr<MCPHandleTable> handles;
    QString clientName;
    std::optional<AgentOwner> owner;
    AgentClock::Now now;
    AgentCalendar calendar = currentCalendar();
    // The list's schemas shaped ahead of time, when they were; a tool not found there is shaped
    // here.
    std::shared_ptr<const MCPChatToolShapes> shapes;
    // The app's write road while the agent writes in the app's workspace (see the runtime's).
    std::function<RecordWrites*()> road;

    // What one offered tool's closures carry.
    struct Shaped {
        MCPChatToolRuntime runtime;
        MCPToolProfile toolProfile;
        QString schemaText;
        QString description;
    };

    // The tools offered, in the endpoint's order.
    QList<BridgedTool> tools(const QList<MCPToolInfo>& infos) const;
    // None for a tool the profiles do not know, hide from the chat or keep for large models
    // while the model is small, and for a tool without an input schema.
    std::optional<BridgedTool> tool(const MCPToolInfo& info) const;
    std::optional<Shaped> runtime(const MCPToolInfo& info) const;

    // The catalogue's whole work on one input schema: the ids no finder can look up, the
    // slimmed schema's offered names within `maxProperties`, and its text.
    static MCPChatToolSchema shapeSchema(const JSONValue& schema, const MCPToolProfile& toolProfile,
                                         qsizetype maxProperties);
    // The slimmed schema those describe.
    static JSONValue slimmedSchema(const JSONValue& schema, const MCPToolProfile& toolProfile,
                                   qsizetype maxProperties);
    // Top-level record ids that no finder tool can look up.
    static QSet<QString> unfindableIdentifierFields(const JSONValue& schema,
                                                    const std::optional<QString>& entity);
    // The description (else title, else name) cut to `limit` characters, then the note after
    // one blank, outside the limit.
    static QString modelDescription(const MCPToolInfo& info, const std::optional<QString>& note,
                                    qsizetype limit);

    // Gregorian, in the computer's time zone, with the C locale.
    static AgentCalendar currentCalendar();
};

// A tool list's input schemas read and shaped for the chat of a compact and of a large model,
// with the tools' descriptions as each is shown: made on a worker when the list arrives, so that
// configuring the chat on the main thread only looks them up. Read-only once made.
class MCPChatToolShapes {
public:
    explicit MCPChatToolShapes(const QList<MCPToolInfo>& infos);
    // Made on a worker thread.
    static QCoro::Task<std::shared_ptr<const MCPChatToolShapes>> make(QList<MCPToolInfo> infos);

    struct Shape {
        MCPChatToolSchema schema;
        QString description;
    };
    // The shape of this tool, with this schema, for the model; none when it was not made.
    const Shape* find(const MCPToolInfo& info, const ChatModelProfile& model) const;

private:
    struct Entry {
        LazyJSONValue schema;
        QString describedBy; // the text the descriptions were cut from
        Shape compact;
        Shape large;
    };
    QHash<QString, Entry> m_byName;
};

// Whether a chat can be held as the agent: an OAuth connection of the store's own, an identity,
// a handshake that listed tools, and the agent neither signed out nor stopped for a changed
// workspace.
bool chatToolsAvailable(bool usesOAuth, const std::optional<AgentIdentity>& identity,
                        const std::optional<AgentHandshake>& handshake, const AgentStatus& status);

// The agent chat's tool source for the catalogue's model; none when no tool is offered. The
// workspace name and the endpoint's instructions come from the handshake, else the identity.
std::optional<AssistantToolSource> makeChatToolSource(const MCPChatToolCatalog& catalog,
                                                      const AgentIdentity& identity,
                                                      const AgentHandshake& handshake);

// What the agent chat stands for, as one text: the client, the workspace, the granted scopes,
// the listed tools (both in any order) and the owner. A change means another chat.
QString chatToolFingerprint(const AgentIdentity& identity, const AgentHandshake& handshake,
                            const std::optional<AgentOwner>& owner);

} // namespace orvane
