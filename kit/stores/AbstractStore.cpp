#include "kit/stores/AbstractStore.h"

#include "api/core/APIError.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"

namespace orvane {

bool isNotFoundFailure(const std::exception_ptr& failure) {
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const APIError& error) {
        return error.isNotFound();
    } catch (...) {
    }
    return false;
}

bool isLostInTransitFailure(const std::exception_ptr& failure) {
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const APIError& error) {
        return error.isLostInTransit();
    } catch (...) {
    }
    return false;
}

AbstractStore::AbstractStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                             SessionStore* session, QObject* parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_cache(std::move(cache))
    , m_workspace(workspace)
    , m_session(session) {}

std::optional<WorkspaceScope> AbstractStore::workspaceScope() const {
    return m_workspace ? m_workspace->workspaceScope() : std::nullopt;
}

} // namespace orvane
