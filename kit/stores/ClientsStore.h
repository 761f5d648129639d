#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "kit/app/ServiceAPI.h"
#include "kit/stores/LoadState.h"

#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>
#include <QDateTime>

namespace orvane {

class DiskCache;
class SessionStore;
class WorkspaceStore;

// Placeholder until the store lands: it holds nothing and loads nothing.
class ClientsStore : public QObject {
    Q_OBJECT
public:
    ClientsStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                 SessionStore* session, QObject* parent = nullptr)
        : QObject(parent)
        , m_api(std::move(api))
        , m_cache(std::move(cache))
        , m_workspace(workspace)
        , m_session(session) {}

    const LoadState& load() const { return m_load; }

private:
    ServiceAPI m_api;
    std::shared_ptr<DiskCache> m_cache;
    QPointer<WorkspaceStore> m_workspace;
    QPointer<SessionStore> m_session;
    LoadState m_load;
};

} // namespace orvane
