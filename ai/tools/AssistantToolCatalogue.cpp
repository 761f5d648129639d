/*
 * Builds the table of assistant tools once and picks from it what a conversation is offered.
 * Capabilities describe what the workspace and the computer can serve, isOffered tests one entry
 * against them, and tools combines that test with the requested groups. The name lists and lookups
 * all rest on the one static table behind all().
 */
#include "ai/tools/AssistantToolCatalogue.h"

#include "ai/dispatch/AssistantToolContext.h"
#include "ai/tools/ToolDefinitions.h"

#include <algorithm>

namespace orvane {

// With these values isOffered hides the invoice tools and both device recording tools but keeps
// the company tools.
AssistantToolCapabilities AssistantToolCapabilities::baseline() {
    return {false, InvoicingAccess::noAccess, true, {}};
}

AssistantToolCapabilities AssistantToolCapabilities::unrestricted() {
    return {true, InvoicingAccess::manage, true, {DeviceRecordingKind::calendar, DeviceRecordingKind::mail}};
}

namespace AssistantToolCatalogue {

const QList<BridgedTool>& all() {
    static const QList<BridgedTool> table = [] {
        QList<BridgedTool> list;
        // The order in which forEachToolDefinition visits the types becomes the catalogue order
        // that usable and tools keep.
        forEachToolDefinition([&]<class T>() { list.append(BridgedTool::fromDefinition<T>()); });
        return list;
    }();
    return table;
}

const QStringList& core() {
    static const QStringList names = {QString::fromLatin1(AssistantToolName::searchWork),
                                      QString::fromLatin1(AssistantToolName::listMyWork),
                                      QString::fromLatin1(AssistantToolName::getIssue)};
    return names;
}

bool hasOperation(const QString& name) {
    return name != QLatin1StringView("capture_inquiry") &&
           name != QLatin1StringView("edit_initiative_update");
}

QList<BridgedTool> usable() {
    QList<BridgedTool> out;
    for (const BridgedTool& tool : all()) {
        if (hasOperation(tool.name))
            out.append(tool);
    }
    return out;
}

// A missing operation outweighs every capability, so it is tested first. Whatever no test below
// names is offered, so a new tool that depends on a capability needs its own test here.
bool isOffered(const BridgedTool& tool, const AssistantToolCapabilities& capabilities) {
    if (!hasOperation(tool.name))
        return false;
    if (tool.group == ToolGroup::invoices)
        return capabilities.offersInvoices();
    if (tool.name == QLatin1StringView("list_companies") ||
        tool.name == QLatin1StringView("create_company") || tool.name == QLatin1StringView("update_company"))
        return capabilities.companiesTracked;
    if (tool.name == QLatin1StringView("record_calendar_activity"))
        return capabilities.deviceRecording.contains(DeviceRecordingKind::calendar);
    if (tool.name == QLatin1StringView("record_mail_activity"))
        return capabilities.deviceRecording.contains(DeviceRecordingKind::mail);
    return true;
}

QList<BridgedTool> tools(const ToolGroupSet& groups, const AssistantToolCapabilities& capabilities) {
    // Core names go in without passing isOffered, so an empty set of groups still gives them. The
    // contains test below keeps a core tool from being listed twice when its group is requested
    // too.
    QStringList names = core();
    for (const BridgedTool& tool : all()) {
        if (groups.contains(tool.group) && isOffered(tool, capabilities) && !names.contains(tool.name))
            names.append(tool.name);
    }
    QList<BridgedTool> out;
    out.reserve(names.size());
    for (const QString& name : names) {
        // Both iterators come from the same static list, as all() returns a reference to it. A
        // name with no entry is left out silently.
        const auto found = std::find_if(all().begin(), all().end(),
                                        [&](const BridgedTool& tool) { return tool.name == name; });
        if (found != all().end())
            out.append(*found);
    }
    return out;
}

} // namespace AssistantToolCatalogue

} // namespace orvane
