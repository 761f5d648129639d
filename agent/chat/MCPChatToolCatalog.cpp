#include "agent/chat/MCPChatToolCatalog.h"

#include "agent/chat/MCPArgumentNormalizer.h"
#include "agent/chat/MCPSchemaSlimmer.h"
#include "agent/chat/UnicodeOrder.h"
#include "ai/dispatch/ToolJSON.h"
#include "ai/tools/JSONSchemaGeneration.h"

#include <algorithm>
#include <chrono>
#include <QCalendar>
#include <QLocale>
#include <QStringList>
#include <QTimeZone>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// The table outlives the closure that started the reset.
QCoro::Task<void> resetHandles(std::shared_ptr<MCPHandleTable> handles) {
    if (handles)
        handles->reset();
    co_return;
}

} // namespace

AgentCalendar MCPChatToolCatalog::currentCalendar() {
    return AgentCalendar{QCalendar(QCalendar::System::Gregorian), QTimeZone::systemTimeZone(), QLocale::c()};
}

QString MCPChatToolCatalog::modelDescription(const MCPToolInfo& info, const std::optional<QString>& note,
                                             qsizetype limit) {
    const QString source = info.description.value_or(info.title.value_or(info.name));
    QString text = leadingCharacters(source, limit);
    if (note)
        text += u' ' + *note;
    return text;
}

QSet<QString> MCPChatToolCatalog::unfindableIdentifierFields(const JSONValue& schema,
                                                             const std::optional<QString>& entity) {
    QSet<QString> out;
    const auto properties = schema.value(u"properties"_s);
    const auto members = properties ? properties->objectValue() : std::nullopt;
    if (!members)
        return out;
    const auto& finders = MCPToolProfiles::findersByEntity();
    for (auto it = members->begin(); it != members->end(); ++it) {
        if (it.key() == u"id" || !MCPSchemaSlimmer::declaresUUID(it.value()))
            continue;
        const QString kind = MCPChatToolRuntime::referenceKind(it.key(), std::nullopt, entity);
        if (!finders.contains(kind))
            out.insert(it.key());
    }
    return out;
}

std::optional<MCPChatToolCatalog::Shaped> MCPChatToolCatalog::runtime(const MCPToolInfo& info) const {
    const auto toolProfile = MCPToolProfiles::profile(info.name);
    if (!toolProfile || !toolProfile->chatVisible || !info.inputSchema)
        return std::nullopt;
    if (!toolProfile->isOffered(profile))
        return std::nullopt;
    const JSONValue& schema = info.inputSchema->value();
    const QSet<QString> unfindable = unfindableIdentifierFields(schema, toolProfile->entity);
    const JSONValue slimmed =
        MCPSchemaSlimmer::slim(schema, profile.schemaLimit(), toolProfile->mustKeep, unfindable);
    QSet<QString> offered;
    if (const auto properties = slimmed.value(u"properties"_s)) {
        if (const auto members = properties->objectValue()) {
            for (auto it = members->begin(); it != members->end(); ++it)
                offered.insert(it.key());
        }
    }
    MCPChatToolRuntime runtime{
        client, profile,      handles, clientName, owner ? owner->email : std::nullopt,
        info,   *toolProfile, schema,  offered,    MCPArgumentNormalizer{handles, now, calendar},
    };
    return Shaped{std::move(runtime), *toolProfile, slimmed};
}

std::optional<BridgedTool> MCPChatToolCatalog::tool(const MCPToolInfo& info) const {
    const auto shaped = runtime(info);
    if (!shaped)
        return std::nullopt;
    RuntimeToolSpec spec;
    spec.name = info.name;
    spec.group = shaped->toolProfile.group;
    spec.description = modelDescription(info, shaped->toolProfile.chatNote, profile.descriptionLimit());
    spec.isWrite = !info.isReadOnly();
    spec.jsonSchema = MCPSchemaSlimmer::schemaText(shaped->slimmedSchema);
    if (profile.isAppleIntelligence()) {
        try {
            spec.foundationParameters =
                JSONSchemaGeneration::generationSchema(info.name, shaped->slimmedSchema);
        } catch (const std::exception&) {
            // Offered all the same, to server models only.
        }
    }
    spec.validate = [](const QString& text) { (void)MCPArgumentNormalizer::parseArguments(text); };
    const MCPChatToolRuntime runtime = shaped->runtime;
    spec.run = [runtime](QString text) { return runtime.run(std::move(text)); };
    spec.plan = [runtime](QString text) { return runtime.plan(std::move(text)); };
    return BridgedTool::fromRuntimeSpec(spec);
}

QList<BridgedTool> MCPChatToolCatalog::tools(const QList<MCPToolInfo>& infos) const {
    QList<BridgedTool> out;
    for (const MCPToolInfo& info : infos) {
        if (auto built = tool(info))
            out.append(std::move(*built));
    }
    return out;
}

bool chatToolsAvailable(bool usesOAuth, const std::optional<AgentIdentity>& identity,
                        const std::optional<AgentHandshake>& handshake, const AgentStatus& status) {
    if (!usesOAuth || !identity || !handshake || handshake->toolInfos.isEmpty())
        return false;
    if (const auto* reason = status.pauseReason(); reason && *reason == AgentPauseReason::signedOut)
        return false;
    if (const auto* attention = status.attention();
        attention && attention->kind() == AgentAttention::Kind::workspaceChanged)
        return false;
    return true;
}

std::optional<AssistantToolSource> makeChatToolSource(const MCPChatToolCatalog& catalog,
                                                      const AgentIdentity& identity,
                                                      const AgentHandshake& handshake) {
    QList<BridgedTool> tools = catalog.tools(handshake.toolInfos);
    if (tools.isEmpty())
        return std::nullopt;
    const ChatModelProfile profile = catalog.profile;
    QStringList pinned = MCPToolProfiles::pinnedTools();
    if (!profile.isCompact())
        pinned += MCPToolProfiles::largeContextPinnedTools();
    QStringList core;
    for (const QString& name : pinned) {
        const bool built = std::any_of(tools.begin(), tools.end(),
                                       [&](const BridgedTool& tool) { return tool.name == name; });
        if (built)
            core.append(name);
    }
    const QString clientName = catalog.clientName;
    const std::optional<QString> workspaceName =
        handshake.workspaceName ? handshake.workspaceName : identity.workspaceName;
    const std::optional<QString> guidance = handshake.instructions;
    const AgentClock::Now now = catalog.now;
    AssistantToolSource::Instructions instructions = [clientName, workspaceName, guidance, profile,
                                                      now](const ToolGroupSet&,
                                                           const std::optional<AssistantWorkspaceContext>&) {
        const QDateTime date = now ? now() : QDateTime::currentDateTimeUtc();
        return chatAgentInstructions(clientName, workspaceName, guidance, profile, date,
                                     QTimeZone::systemTimeZone());
    };
    std::shared_ptr<MCPHandleTable> handles = catalog.handles;
    return AssistantToolSource::make(
        AssistantToolSource::Kind::agent(clientName), std::move(tools), MCPToolProfiles::groupOrder(), core,
        profile.maxGroups(), std::chrono::duration_cast<std::chrono::milliseconds>(profile.turnTimeout()),
        MCPToolProfiles::vocabulary(), std::move(instructions), [handles] { return resetHandles(handles); });
}

QString chatToolFingerprint(const AgentIdentity& identity, const AgentHandshake& handshake,
                            const std::optional<AgentOwner>& owner) {
    QStringList scopes = identity.grantedScopes;
    std::sort(scopes.begin(), scopes.end(), unicodeScalarLess);
    QStringList names;
    for (const MCPToolInfo& info : handshake.toolInfos)
        names.append(info.name);
    std::sort(names.begin(), names.end(), unicodeScalarLess);
    const QString workspace = handshake.workspaceId.value_or(identity.workspaceId.value_or(QString()));
    return QStringList{identity.clientId, workspace, scopes.join(u' '), names.join(u','),
                       owner ? owner->userId : QString()}
        .join(u'|');
}

} // namespace orvane
