#include "kit/workspace/WorkspaceStore.h"

#include "api/core/SignalOrGone.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStore.h"

namespace orvane {

WorkspaceStore::WorkspaceStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, SessionStore* session,
                               Settings* settings, QObject* parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_cache(std::move(cache))
    , m_session(session)
    , m_settings(settings) {
    // The turn moves before anyone hears of the move, and at each step of it: a switch there and
    // back is two turns, even when no one asks in between.
    const auto moved = [this] {
        sessionTurn();
        Q_EMIT workspaceScopeChanged();
    };
    connect(this, &WorkspaceStore::currentIdChanged, this, moved);
    if (session)
        connect(session, &SessionStore::stateChanged, this, moved);
}

std::optional<Session> WorkspaceStore::currentSession() const {
    if (!m_session)
        return std::nullopt;
    return m_session->state().session();
}

std::optional<WorkspaceScope> WorkspaceStore::workspaceScope() const {
    const auto session = currentSession();
    if (!session || !session->user || !m_currentId)
        return std::nullopt;
    return WorkspaceScope{session->user->id, *m_currentId};
}

quint64 WorkspaceStore::sessionTurn() const {
    const auto session = currentSession();
    return m_sessionTurns.at({session ? session->token : QString(),
                              session && session->user ? session->user->id : QString(),
                              m_currentId.value_or(QString())});
}

std::optional<AccessibleWorkspace> WorkspaceStore::currentWorkspace() const {
    if (!m_currentId)
        return std::nullopt;
    for (const AccessibleWorkspace& workspace : m_workspaces) {
        if (workspace.id == *m_currentId)
            return workspace;
    }
    return std::nullopt;
}

bool WorkspaceStore::tracksCompanies() const {
    return !m_meta || !m_meta->workspace || m_meta->workspace->crmCompanies;
}

PipelineNoun WorkspaceStore::pipelineNoun() const {
    if (!m_meta || !m_meta->workspace)
        return PipelineNoun::deals;
    return m_meta->workspace->crmPipelineNoun;
}

bool WorkspaceStore::canUseInvoices() const {
    if (!m_meta || !m_meta->deployment.invoicingAvailable.value_or(false))
        return false;
    const auto session = currentSession();
    if (!session || !session->user || !session->user->invoicingAccess)
        return false;
    return session->user->invoicingAccess->kind() != InvoicingAccess::noAccess;
}

bool WorkspaceStore::isAdmin() const {
    const auto session = currentSession();
    return session && session->user && session->user->role.isAdminOrOwner();
}

void WorkspaceStore::setShowInitiatives(bool value) {
    if (m_showInitiatives == value)
        return;
    m_showInitiatives = value;
    Q_EMIT showInitiativesChanged();
}

void WorkspaceStore::setWorkspaces(QList<AccessibleWorkspace> value) {
    if (m_workspaces == value)
        return;
    m_workspaces = std::move(value);
    Q_EMIT workspacesChanged();
}

void WorkspaceStore::setCurrentId(std::optional<QString> value) {
    if (m_currentId == value)
        return;
    m_currentId = std::move(value);
    Q_EMIT currentIdChanged();
}

void WorkspaceStore::setMeta(std::optional<WorkspaceMeta> value) {
    if (m_meta == value)
        return;
    m_lookup = WorkspaceLookup(value);
    m_meta = std::move(value);
    Q_EMIT metaChanged();
}

void WorkspaceStore::setTeamScopeValue(std::optional<Team> value) {
    if (m_teamScope == value)
        return;
    m_teamScope = std::move(value);
    Q_EMIT teamScopeChanged();
}

void WorkspaceStore::setLoad(LoadState value, bool always) {
    if (m_load == value && !always)
        return;
    m_load = std::move(value);
    Q_EMIT loadChanged();
}

void WorkspaceStore::setWorkspacesError(std::optional<PresentableError> value) {
    if (m_workspacesError == value)
        return;
    m_workspacesError = std::move(value);
    Q_EMIT workspacesErrorChanged();
}

std::optional<QString> WorkspaceStore::savedSelection() const {
    const auto session = currentSession();
    if (!session || !session->user || !m_settings || !m_session)
        return std::nullopt;
    return m_settings->selectedWorkspace(m_session->environment().id, session->user->email);
}

void WorkspaceStore::restoreSelection() {
    if (m_currentId)
        return;
    std::optional<QString> candidate = savedSelection();
    if (!candidate) {
        if (const auto session = currentSession())
            candidate = session->workspaceId;
    }
    setCurrentId(candidate);
}

QCoro::Task<void> WorkspaceStore::restoreAndRefresh() {
    QPointer<WorkspaceStore> self(this);
    restoreSelection();
    const auto scope = workspaceScope();
    if (scope && !m_meta && m_cache) {
        auto cache = m_cache;
        std::optional<WorkspaceMeta> cached = co_await cache->read<WorkspaceMeta>(CacheKey::meta(*scope));
        if (!self)
            co_return;
        // Show the cached directory only while it still belongs to the selection.
        if (cached && !m_meta && workspaceScope() == scope) {
            applyMeta(std::move(*cached));
            LoadState next = m_load;
            next.markRestored();
            setLoad(next);
        }
    }
    co_await refresh();
}

QCoro::Task<void> WorkspaceStore::refresh() {
    QPointer<WorkspaceStore> self(this);
    if (!currentSession())
        co_return;
    // A caller that comes while a refresh runs (the window coming back to the front while the
    // person presses "Try again") waits for it instead of asking the service again.
    if (m_refreshFlight) {
        const quint64 joined = m_refreshFlight;
        while (self && m_refreshFlight == joined)
            co_await signalOrGone(this, &WorkspaceStore::refreshFinished);
        co_return;
    }
    const quint64 flight = ++m_flights;
    m_refreshFlight = flight;
    co_await runRefresh();
    if (!self)
        co_return;
    if (m_refreshFlight == flight)
        m_refreshFlight = 0;
    Q_EMIT refreshFinished();
}

QCoro::Task<void> WorkspaceStore::runRefresh() {
    QPointer<WorkspaceStore> self(this);
    const quint64 epoch = m_epoch;
    {
        LoadState next = m_load;
        next.beginRefresh();
        setLoad(next, true);
    }
    ServiceAPI api = m_api;
    std::optional<WorkspacesResponse> answer;
    std::optional<PresentableError> failure;
    try {
        answer = co_await api.session().listWorkspaces();
    } catch (...) {
        failure = PresentableError::from(std::current_exception());
    }
    if (!self || m_epoch != epoch)
        co_return; // reset meanwhile: the list belonged to the session that ended
    if (answer) {
        setWorkspaces(answer->workspaces);
        setWorkspacesError(std::nullopt);
        std::optional<QString> chosen;
        for (const std::optional<QString>& candidate :
             {savedSelection(), m_currentId, std::optional<QString>(answer->currentWorkspaceId)}) {
            if (!candidate)
                continue;
            const bool listed = std::any_of(m_workspaces.cbegin(), m_workspaces.cend(),
                                            [&](const AccessibleWorkspace& w) { return w.id == *candidate; });
            if (listed) {
                chosen = candidate;
                break;
            }
        }
        if (!chosen && !m_workspaces.isEmpty())
            chosen = m_workspaces.first().id;
        const bool changed = chosen != m_currentId;
        co_await select(chosen, changed);
        if (!self || m_epoch != epoch)
            co_return;
    } else {
        setWorkspacesError(failure);
        LoadState next = m_load;
        next.fail(*failure);
        setLoad(next, true);
    }
    co_await refreshMeta();
}

QCoro::Task<void> WorkspaceStore::select(std::optional<QString> workspaceId, bool force) {
    QPointer<WorkspaceStore> self(this);
    const bool same = workspaceId == m_currentId;
    setCurrentId(workspaceId);
    if (workspaceId && m_settings && m_session) {
        if (const auto session = currentSession(); session && session->user)
            m_settings->setSelectedWorkspace(workspaceId, m_session->environment().id, session->user->email);
    }
    // The saved team comes back with the next directory.
    setTeamScopeValue(std::nullopt);
    if ((!same || force) && onSelectionChange) {
        auto handler = onSelectionChange;
        co_await handler(workspaceId);
    }
    Q_UNUSED(self);
}

QCoro::Task<void> WorkspaceStore::refreshMeta() {
    QPointer<WorkspaceStore> self(this);
    if (!m_currentId) {
        LoadState next = m_load;
        next.fail(PresentableError(noWorkspaceTitle, noWorkspaceMessage, std::nullopt, false, std::nullopt));
        setLoad(next, true);
        co_return;
    }
    // The directory of the selected workspace is asked for once at a time in a session turn: a
    // load of an ended turn will be dropped, so it is not joined.
    if (m_metaFlight && m_metaFlightId == m_currentId && m_metaFlightTurn == sessionTurn()) {
        const quint64 joined = m_metaFlight;
        while (self && m_metaFlight == joined)
            co_await signalOrGone(this, &WorkspaceStore::metaRefreshFinished);
        co_return;
    }
    const quint64 flight = ++m_flights;
    m_metaFlight = flight;
    m_metaFlightId = m_currentId;
    m_metaFlightTurn = sessionTurn();
    co_await runRefreshMeta();
    if (!self)
        co_return;
    if (m_metaFlight == flight) {
        m_metaFlight = 0;
        m_metaFlightId.reset();
    }
    Q_EMIT metaRefreshFinished();
}

QCoro::Task<void> WorkspaceStore::runRefreshMeta() {
    QPointer<WorkspaceStore> self(this);
    // The answer belongs to the session turn it is asked in; it is dropped if the turn ends while
    // it is on its way (another workspace, a sign-out, or the same workspace left and come back
    // to), so one workspace's directory never shows or is cached as another's, nor an earlier
    // turn's over the one the return asked for.
    const std::optional<QString> requestedId = m_currentId;
    const std::optional<WorkspaceScope> requestedScope = workspaceScope();
    const quint64 turn = sessionTurn();
    {
        LoadState next = m_load;
        next.beginRefresh();
        setLoad(next, true);
    }
    ServiceAPI api = m_api;
    std::optional<WorkspaceMeta> answer;
    std::optional<PresentableError> failure;
    try {
        answer = co_await api.workspace().getWorkspaceMeta();
    } catch (...) {
        failure = PresentableError::from(std::current_exception());
    }
    if (!self || m_currentId != requestedId || sessionTurn() != turn)
        co_return;
    if (!answer) {
        LoadState next = m_load;
        next.fail(*failure);
        setLoad(next, true);
        co_return;
    }
    applyMeta(*answer);
    {
        LoadState next = m_load;
        next.succeed(QDateTime::currentDateTimeUtc());
        setLoad(next, true);
    }
    // The copy on disk is written behind: what waits for this refresh (the workspace's stores,
    // its pages) needs the directory, not the file, and the cache keeps its operations in order.
    if (requestedScope && m_cache)
        m_cache->writeBehind(*answer, CacheKey::meta(*requestedScope));
}

void WorkspaceStore::applyMeta(WorkspaceMeta meta) {
    setMeta(std::move(meta));
    if (!m_currentId || !m_settings)
        return;
    const auto saved = m_settings->teamScope().constFind(*m_currentId);
    if (saved == m_settings->teamScope().cend())
        return;
    setTeamScopeValue(m_lookup.team(*saved));
}

QCoro::Task<void> WorkspaceStore::switchTo(QString workspaceId) {
    QPointer<WorkspaceStore> self(this);
    if (m_currentId && *m_currentId == workspaceId)
        co_return;
    setMeta(std::nullopt);
    co_await select(workspaceId, true);
    if (!self)
        co_return;
    co_await refreshMeta();
}

void WorkspaceStore::setTeamScope(std::optional<Team> team) {
    const std::optional<QString> teamId = team ? std::optional<QString>(team->id) : std::nullopt;
    setTeamScopeValue(std::move(team));
    if (!m_currentId || !m_settings)
        return;
    // Every sidebar click sets the scope; a write reaches the disk before it returns, so only
    // a change is written.
    const QMap<QString, QString>& stored = m_settings->teamScope();
    const auto entry = stored.constFind(*m_currentId);
    if (teamId ? entry != stored.cend() && *entry == *teamId : entry == stored.cend())
        return;
    m_settings->setTeamScopeEntry(*m_currentId, teamId);
}

void WorkspaceStore::handleWorkspaceRejected(const QString& workspaceId) {
    if (!workspaceId.isEmpty() && m_currentId != workspaceId) {
        const qsizetype before = m_workspaces.size();
        m_workspaces.removeIf([&](const AccessibleWorkspace& w) { return w.id == workspaceId; });
        if (m_workspaces.size() != before)
            Q_EMIT workspacesChanged();
        return;
    }
    // Only the refused choice is forgotten: the account's other per-server settings (its Apple
    // link, its scan dates) have nothing to do with this workspace.
    if (m_settings && m_session) {
        if (const auto session = currentSession(); session && session->user)
            m_settings->setSelectedWorkspace(std::nullopt, m_session->environment().id, session->user->email);
    }
    if (m_currentId) {
        const QString rejected = *m_currentId;
        m_workspaces.removeIf([&](const AccessibleWorkspace& w) { return w.id == rejected; });
        Q_EMIT workspacesChanged();
    }
    setCurrentId(std::nullopt);
    setMeta(std::nullopt);
    if (!onSelectionChange)
        return;
    auto handler = onSelectionChange;
    [](SelectionHandler handler) -> QCoro::Task<void> { co_await handler(std::nullopt); }(handler);
}

void WorkspaceStore::reset() {
    // Loads still on their way belong to what is being reset: their answers are dropped and
    // later callers start their own.
    ++m_epoch;
    m_refreshFlight = 0;
    m_metaFlight = 0;
    m_metaFlightId.reset();
    setWorkspaces({});
    setCurrentId(std::nullopt);
    setMeta(std::nullopt);
    setTeamScopeValue(std::nullopt);
    setLoad(LoadState::idle());
    setWorkspacesError(std::nullopt);
}

} // namespace orvane
