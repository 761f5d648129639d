#pragma once

#include "ai/dispatch/DeviceRecordingKind.h"
#include "ai/tools/BridgedTool.h"
#include "ai/tools/ToolGroup.h"
#include "api/core/WorkspaceEnums.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace orvane {

// What the current workspace and this computer can serve.
struct AssistantToolCapabilities {
    bool invoicingReachesWorkspace = false;
    InvoicingAccess invoicingAccess = InvoicingAccess::noAccess;
    bool companiesTracked = true;
    QSet<DeviceRecordingKind> deviceRecording;

    bool offersInvoices() const {
        return invoicingReachesWorkspace && invoicingAccess.kind() != InvoicingAccess::noAccess;
    }
    // Nothing known of the workspace.
    static AssistantToolCapabilities baseline();
    static AssistantToolCapabilities unrestricted();
    friend bool operator==(const AssistantToolCapabilities&, const AssistantToolCapabilities&) = default;
};

// Wire names the assistant panel compares against.
namespace AssistantToolName {
inline constexpr const char* searchWork = "search_work";
inline constexpr const char* listMyWork = "list_my_work";
inline constexpr const char* getIssue = "get_issue";
inline constexpr const char* createIssue = "create_issue";
inline constexpr const char* updateIssue = "update_issue";
inline constexpr const char* addIssueComment = "add_issue_comment";
} // namespace AssistantToolName

// The assistant's own tools.
namespace AssistantToolCatalogue {

// The 51 entries in catalogue order; built once.
const QList<BridgedTool>& all();
// search_work, list_my_work, get_issue: offered with every set of groups.
const QStringList& core();
// False for an entry whose service operation this app does not have yet: applying it could
// only fail, so it is never offered ("capture_inquiry", "edit_initiative_update").
bool hasOperation(const QString& name);
// The entries the assistant may call: every entry with an operation, in catalogue order.
QList<BridgedTool> usable();
// The core entries first, then the offered entries of the groups in catalogue order.
QList<BridgedTool> tools(const ToolGroupSet& groups, const AssistantToolCapabilities& capabilities);
bool isOffered(const BridgedTool& tool, const AssistantToolCapabilities& capabilities);

} // namespace AssistantToolCatalogue

} // namespace orvane
