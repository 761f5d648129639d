/*
 * Decides whether uploaded files can be kept, testing the loaded workspace first so that the
 * service is asked for its apps only when the storage setting matches.
 */
#include "kit/stores/AttachmentsHolder.h"

#include "kit/workspace/WorkspaceStore.h"

namespace orvane {

QCoro::Task<bool> workspaceCanStoreFiles(ServiceAPI api, const WorkspaceStore* workspace) {
    if (!workspace || !workspace->meta())
        co_return false;
    if (workspace->meta()->deployment.fileStorage != QLatin1StringView("plyven"))
        co_return false;
    try {
        const AppsResponse apps = co_await api.workspace().getApps();
        co_return apps.plyven.isConnected();
    } catch (...) {
        co_return false;
    }
}

} // namespace orvane
