#pragma once

#include "ai/dispatch/AssistantToolDispatcher.h"
#include "ai/providers/LanguageModelProvider.h"
#include "ai/tools/AssistantToolCatalogue.h"

#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

namespace orvane {

// One descriptor per entry, in order; each invoke goes through the dispatcher and gives the
// model the answer's text. A failure of dispatch passes through.
QList<AssistantToolDescriptor> bindAll(const QList<BridgedTool>& tools,
                                       const std::shared_ptr<AssistantToolDispatcher>& dispatcher);

// The entry's fields with the given invoke.
AssistantToolDescriptor descriptorFor(const BridgedTool& tool,
                                      std::function<QCoro::Task<QString>(QString, QString)> invoke);

// Runs the call, then fits its answer into min(remaining(), cap) tokens; fails with
// ProviderError::contextWindowExceeded below 32 tokens or when the fitted answer is over.
QCoro::Task<QString>
budgetedInvoke(QString callId, QString argumentsJSON,
               std::function<QCoro::Task<QString>(QString, QString)> invoke, int cap,
               std::function<QCoro::Task<int>()> remaining,
               std::function<void(const QString& callId, const QString& full, const QString& fitted)> record);

// What the workspace and the person can use, for the catalogue's selection.
QCoro::Task<AssistantToolCapabilities>
resolveToolCapabilities(std::optional<AssistantWorkspaceContext> facts,
                        std::shared_ptr<AssistantToolDispatcher> dispatcher);

} // namespace orvane
