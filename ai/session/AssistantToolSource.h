#pragma once

#include "ai/dispatch/AssistantAPI.h"
#include "ai/dispatch/AssistantWorkspaceContext.h"
#include "ai/tools/AssistantToolCatalogue.h"
#include "ai/tools/BridgedTool.h"
#include "ai/tools/ToolGroup.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace orvane {

// Everything a session needs that depends on whose tools it offers: the application's own
// tools over the service, or the local agent's tools.
struct AssistantToolSource {
    struct Kind {
        bool isAgent = false;
        QString clientName;
        static Kind native() { return {}; }
        static Kind agent(QString clientName) { return {true, std::move(clientName)}; }
        bool operator==(const Kind& other) const {
            return isAgent == other.isAgent && (!isAgent || clientName == other.clientName);
        }
    };
    using Instructions = std::function<QString(const ToolGroupSet& groups,
                                               const std::optional<AssistantWorkspaceContext>& facts)>;

    Kind kind;
    QList<BridgedTool> tools;
    QList<ToolGroup> groups;
    QStringList core;
    int maxGroups = 1;
    std::chrono::milliseconds turnTimeout{45'000};
    QMap<ToolGroup, QStringList> vocabulary;
    Instructions instructions;
    std::shared_ptr<AssistantAPI> api;
    bool usesWorkspaceSnapshot = false;
    std::function<QCoro::Task<void>()> resetConversationState;

    // A source over its own tools; maxGroups raised to 1, the unavailable API, no snapshot.
    static AssistantToolSource make(Kind kind, QList<BridgedTool> tools, QList<ToolGroup> groups,
                                    QStringList core, int maxGroups, std::chrono::milliseconds turnTimeout,
                                    QMap<ToolGroup, QStringList> vocabulary, Instructions instructions,
                                    std::function<QCoro::Task<void>()> resetConversationState = {});
    // The application's own tools over the service.
    static AssistantToolSource native(std::shared_ptr<AssistantAPI> api);

    // The tools offered in a conversation opened for the groups: the core ones first.
    QList<BridgedTool> toolsFor(const ToolGroupSet& set, const AssistantToolCapabilities& capabilities) const;
    QSet<QString> toolNames() const;
};

} // namespace orvane
