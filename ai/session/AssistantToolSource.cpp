/*
 * Builds the description of the tools a session offers and works out which of them a conversation
 * gets. Two factories fill it, one from a caller's own tools and one from the application's
 * catalogue. The kind they set then decides whether toolsFor filters the stored list or asks the
 * catalogue.
 */
#include "ai/session/AssistantToolSource.h"

#include "ai/session/AssistantPrompts.h"

namespace orvane {

AssistantToolSource AssistantToolSource::make(Kind kind, QList<BridgedTool> tools, QList<ToolGroup> groups,
                                              QStringList core, int maxGroups,
                                              std::chrono::milliseconds turnTimeout,
                                              QMap<ToolGroup, QStringList> vocabulary,
                                              Instructions instructions,
                                              std::function<QCoro::Task<void>()> resetConversationState) {
    AssistantToolSource source;
    source.kind = std::move(kind);
    source.tools = std::move(tools);
    source.groups = std::move(groups);
    source.core = std::move(core);
    source.maxGroups = std::max(maxGroups, 1);
    source.turnTimeout = turnTimeout;
    source.vocabulary = std::move(vocabulary);
    source.instructions = std::move(instructions);
    // Gives api a real object, so a source built here does not carry a null one.
    source.api = std::make_shared<UnavailableAssistantAPI>();
    source.usesWorkspaceSnapshot = false;
    if (resetConversationState)
        source.resetConversationState = std::move(resetConversationState);
    return source;
}

AssistantToolSource AssistantToolSource::native(std::shared_ptr<AssistantAPI> api) {
    AssistantToolSource source;
    source.kind = Kind::native();
    source.tools = AssistantToolCatalogue::usable();
    source.groups = assistantToolGroups();
    source.core = AssistantToolCatalogue::core();
    source.maxGroups = 2;
    source.turnTimeout = std::chrono::seconds(45);
    // Captured by value because the lambda outlives this function's locals. The group set it is
    // called with is ignored: the prompt is built from the full group list whichever groups are
    // open.
    const QList<ToolGroup> groups = source.groups;
    source.instructions = [groups](const ToolGroupSet&,
                                   const std::optional<AssistantWorkspaceContext>& facts) {
        const QString noun = facts ? facts->pipelineNounSingular() : QStringLiteral("deal");
        return AssistantPrompts::instructions(groups, noun);
    };
    source.api = std::move(api);
    source.usesWorkspaceSnapshot = true;
    return source;
}

QList<BridgedTool> AssistantToolSource::toolsFor(const ToolGroupSet& set,
                                                 const AssistantToolCapabilities& capabilities) const {
    // The catalogue path does not read the stored tools, and the agent path below does not read
    // capabilities.
    if (!kind.isAgent)
        return AssistantToolCatalogue::tools(set, capabilities);
    QList<BridgedTool> out;
    for (const BridgedTool& tool : tools) {
        if (core.contains(tool.name))
            out.append(tool);
    }
    // Core tools are skipped here because the first pass added them; without the test, one whose
    // group is open would appear twice. Both passes keep the order of tools, not that of core.
    for (const BridgedTool& tool : tools) {
        if (set.contains(tool.group) && !core.contains(tool.name))
            out.append(tool);
    }
    return out;
}

QSet<QString> AssistantToolSource::toolNames() const {
    QSet<QString> names;
    for (const BridgedTool& tool : tools)
        names.insert(tool.name);
    return names;
}

} // namespace orvane
