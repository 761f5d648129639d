/*
 * Joins the tool catalogue to a language model provider: entries become descriptors whose invoke
 * runs through the dispatcher, which they hold only weakly. A budgeted call wraps such an invoke
 * and shortens its answer to the tokens left. The capabilities are gathered from the workspace
 * facts and the dispatcher together.
 */
#include "ai/dispatch/ToolDescriptors.h"

#include "ai/providers/ProviderError.h"

namespace orvane {

AssistantToolDescriptor descriptorFor(const BridgedTool& tool,
                                      std::function<QCoro::Task<QString>(QString, QString)> invoke) {
    AssistantToolDescriptor descriptor;
    descriptor.name = tool.name;
    descriptor.group = tool.group;
    descriptor.description = tool.description;
    descriptor.jsonSchema = tool.jsonSchema;
    descriptor.isWrite = tool.isWrite;
    descriptor.invoke = std::move(invoke);
    descriptor.makeFoundationTool = tool.makeFoundationTool;
    return descriptor;
}

QList<AssistantToolDescriptor> bindAll(const QList<BridgedTool>& tools,
                                       const std::shared_ptr<AssistantToolDispatcher>& dispatcher) {
    QList<AssistantToolDescriptor> descriptors;
    for (const BridgedTool& tool : tools) {
        const QString name = tool.name;
        // Descriptors don't keep the dispatcher alive. Once it is gone a call ends as cancelled;
        // during a call the locked pointer holds it until dispatch has answered.
        std::weak_ptr<AssistantToolDispatcher> weak = dispatcher;
        descriptors.append(
            descriptorFor(tool, [weak, name](QString callId, QString arguments) -> QCoro::Task<QString> {
                auto target = weak.lock();
                if (!target)
                    throw ProviderError::cancelled();
                const ToolDispatchResult result = co_await target->dispatch(callId, name, arguments);
                const QString json = result.json;
                co_return json;
            }));
    }
    return descriptors;
}

QCoro::Task<QString>
budgetedInvoke(QString callId, QString argumentsJSON,
               std::function<QCoro::Task<QString>(QString, QString)> invoke, int cap,
               std::function<QCoro::Task<int>()> remaining,
               std::function<void(const QString&, const QString&, const QString&)> record) {
    const QString full = co_await invoke(callId, argumentsJSON);
    // Asked after the call, so tokens spent while it ran are counted. With 1500 remaining and a
    // cap of 2000 the budget is 1500. A failure from here on does not undo what the call did.
    const int allowance = co_await remaining();
    const int budget = std::min(allowance, cap);
    if (budget < 32)
        throw ProviderError::contextWindowExceeded();
    const QString fitted = ToolJSON::fitToBudget(full, budget);
    if (estimatedTokens(fitted) > budget)
        throw ProviderError::contextWindowExceeded();
    // Reached only by an answer that fits, so a call that fails here leaves no record.
    if (record)
        record(callId, full, fitted);
    co_return fitted;
}

QCoro::Task<AssistantToolCapabilities>
resolveToolCapabilities(std::optional<AssistantWorkspaceContext> facts,
                        std::shared_ptr<AssistantToolDispatcher> dispatcher) {
    AssistantToolCapabilities capabilities;
    // These defaults stand when either the facts or the dispatcher is absent: no invoicing, but
    // companies still tracked.
    capabilities.invoicingReachesWorkspace = false;
    capabilities.invoicingAccess = InvoicingAccess(InvoicingAccess::noAccess);
    capabilities.companiesTracked = true;
    if (facts && dispatcher) {
        capabilities.invoicingReachesWorkspace = facts->invoicingReachesWorkspace;
        capabilities.companiesTracked = facts->companiesTracked;
        const InvoicingAccess access = co_await dispatcher->currentInvoicingAccess();
        capabilities.invoicingAccess = access;
        capabilities.deviceRecording = dispatcher->deviceRecordingKinds();
    }
    co_return capabilities;
}

} // namespace orvane
