#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "api/auth/SessionRecords.h"
#include "api/workspace/WorkspaceMeta.h"
#include "kit/app/ServiceAPI.h"
#include "kit/app/Settings.h"
#include "kit/cache/CacheKey.h"
#include "kit/session/SessionStore.h"
#include "kit/stores/LoadState.h"
#include "kit/workspace/TeamScope.h"
#include "kit/workspace/WorkspaceLookup.h"
#include "kit/writes/SessionTurns.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane {

class DiskCache;
class SessionStore;
class Settings;
struct Session;

// The workspace the person works in: the workspaces the account may open, the chosen one, its
// directory with its indexes, the team the views are narrowed to, and the directory's load state.
class WorkspaceStore : public QObject {
    Q_OBJECT
public:
    using SelectionHandler = std::function<QCoro::Task<void>(std::optional<QString>)>;

    WorkspaceStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, SessionStore* session,
                   Settings* settings, QObject* parent = nullptr);

    const ServiceAPI& api() const { return m_api; }
    void setApi(ServiceAPI api) { m_api = std::move(api); }
    SessionStore* session() const { return m_session; }
    Settings* settings() const { return m_settings; }
    const std::shared_ptr<DiskCache>& cache() const { return m_cache; }

    const QList<AccessibleWorkspace>& workspaces() const { return m_workspaces; }
    const std::optional<QString>& currentId() const { return m_currentId; }
    const std::optional<WorkspaceMeta>& meta() const { return m_meta; }
    const WorkspaceLookup& lookup() const { return m_lookup; }
    const std::optional<Team>& teamScope() const { return m_teamScope; }
    bool showInitiatives() const { return m_showInitiatives; }
    void setShowInitiatives(bool value);
    const LoadState& load() const { return m_load; }
    const std::optional<PresentableError>& workspacesError() const { return m_workspacesError; }

    SelectionHandler onSelectionChange;

    std::optional<WorkspaceScope> workspaceScope() const;
    // The count of session turns: it moves at every switch, sign-out and sign-in (see
    // `SessionTurns`), and the write road reads it into the turns it hands out.
    quint64 sessionTurn() const;
    std::optional<AccessibleWorkspace> currentWorkspace() const;
    TeamScope scope() const { return TeamScope(m_teamScope); }
    bool tracksCompanies() const;
    PipelineNoun pipelineNoun() const;
    bool canUseInvoices() const;
    bool isAdmin() const;

    // None of these throws: failures land in load() and workspacesError().
    QCoro::Task<void> restoreAndRefresh();
    QCoro::Task<void> refresh();
    QCoro::Task<void> refreshMeta();
    QCoro::Task<void> switchTo(QString workspaceId);
    void setTeamScope(std::optional<Team> team);
    // The workspace `workspaceId` refused the person: it leaves the list, and when it is the one
    // chosen (or none is named) the choice is forgotten. A refusal of a workspace the person has
    // left since keeps the one they are in.
    void handleWorkspaceRejected(const QString& workspaceId);
    void reset();

    static inline const QString noWorkspaceTitle = QStringLiteral("No workspace");
    static inline const QString noWorkspaceMessage = QStringLiteral("Choose a workspace to continue.");

Q_SIGNALS:
    void workspacesChanged();
    void currentIdChanged();
    // The account or the workspace of `workspaceScope()` may have moved: another workspace was
    // chosen, or the session changed (signed out, or in as someone else).
    void workspaceScopeChanged();
    void metaChanged(); // the directory and its lookup
    void teamScopeChanged();
    void showInitiativesChanged();
    void loadChanged();
    void workspacesErrorChanged();
    // A refresh or a directory load ended; callers that joined it go on.
    void refreshFinished();
    void metaRefreshFinished();

private:
    QCoro::Task<void> runRefresh();
    QCoro::Task<void> runRefreshMeta();
    std::optional<Session> currentSession() const;
    std::optional<QString> savedSelection() const;
    void restoreSelection();
    QCoro::Task<void> select(std::optional<QString> workspaceId, bool force);
    void applyMeta(WorkspaceMeta meta);
    void setWorkspaces(QList<AccessibleWorkspace> value);
    void setCurrentId(std::optional<QString> value);
    void setMeta(std::optional<WorkspaceMeta> value);
    void setTeamScopeValue(std::optional<Team> value);
    void setLoad(LoadState value, bool always = false);
    void setWorkspacesError(std::optional<PresentableError> value);

    ServiceAPI m_api;
    std::shared_ptr<DiskCache> m_cache;
    QPointer<SessionStore> m_session;
    QPointer<Settings> m_settings;

    QList<AccessibleWorkspace> m_workspaces;
    std::optional<QString> m_currentId;
    std::optional<WorkspaceMeta> m_meta;
    WorkspaceLookup m_lookup;
    std::optional<Team> m_teamScope;
    bool m_showInitiatives = true;
    LoadState m_load;
    std::optional<PresentableError> m_workspacesError;

    mutable SessionTurns m_sessionTurns;
    quint64 m_epoch = 0;         // bumped by reset()
    quint64 m_flights = 0;       // numbers the loads
    quint64 m_refreshFlight = 0; // the running refresh, 0 when none
    quint64 m_metaFlight = 0;    // the running directory load, 0 when none
    std::optional<QString> m_metaFlightId;
    quint64 m_metaFlightTurn = 0;
};

} // namespace orvane
