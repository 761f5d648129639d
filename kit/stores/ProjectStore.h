#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "api/planning/ProjectRecords.h"
#include "kit/stores/AbstractStore.h"
#include "kit/stores/BoundedStoreCache.h"
#include "kit/stores/NamedCases.h"
#include "kit/stores/ProjectDetailStore.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QHash>
#include <QSet>

namespace orvane {

class DiskCache;
class SessionStore;
class WorkspaceStore;

// The views of the projects table.
enum class ProjectView { all, open, closed, closedOut, balanceOutstanding, archived, unassigned };

template <>
struct CaseNames<ProjectView> {
    static constexpr bool named = true;
    static constexpr NamedCases<ProjectView, 7> cases{{
        {ProjectView::all, QLatin1StringView("all"), QLatin1StringView("All projects")},
        {ProjectView::open, QLatin1StringView("open"), QLatin1StringView("Open")},
        {ProjectView::closed, QLatin1StringView("closed"), QLatin1StringView("Closed")},
        {ProjectView::closedOut, QLatin1StringView("closedOut"), QLatin1StringView("Closed out")},
        {ProjectView::balanceOutstanding, QLatin1StringView("balanceOutstanding"),
         QLatin1StringView("Balance outstanding")},
        {ProjectView::archived, QLatin1StringView("archived"), QLatin1StringView("Archived")},
        {ProjectView::unassigned, QLatin1StringView("unassigned"), QLatin1StringView("Unassigned")},
    }};
};

inline const std::array<ProjectView, 7>& allProjectViews() {
    return allCases<ProjectView>();
}
inline std::optional<ProjectView> projectViewFromRaw(const QString& raw) {
    return caseFromRaw<ProjectView>(raw);
}

// The workspace's projects of one view, paged, and the detail stores of the projects opened.
class ProjectStore : public AbstractStore {
    Q_OBJECT
public:
    static constexpr qint64 pageSize = 50;
    static constexpr int detailStoreCapacity = 20;

    ProjectStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                 SessionStore* session, QObject* parent = nullptr);

    ProjectView view() const { return m_view; }
    // A different view loads its own list.
    void setView(ProjectView view);
    QList<ProjectView> availableViews() const;
    const QList<Project>& projects() const { return m_projects; }
    const LoadState& load() const { return m_load; }
    bool hasMore() const { return m_hasMore; }

    // Whether a project belongs in a view's list.
    static bool shows(ProjectView view, const Project& project);

    // Never throw: failures land in load().
    QCoro::Task<void> restoreAndRefresh();
    QCoro::Task<void> refresh() override;
    QCoro::Task<void> loadMore();
    QList<Load> loads() override;

    // The same store for the same project while it stays among the most recently opened.
    std::shared_ptr<ProjectDetailStore> detailStore(const QString& projectId);
    // The detail stores kept now; makes none.
    QList<std::shared_ptr<ProjectDetailStore>> openDetailStores() const;
    // Brings the listed copy of a project, and its read name, up to date.
    void applyProjectUpdate(const Project& project);

    // Reads one project by its id, fenced by the projects' writes, and keeps its name and id
    // alone: a record page names the project it links to from this, never from the list.
    // Never throws; a failure leaves the name held before.
    QCoro::Task<void> readName(QString projectId);
    // The project's own name as last read or written, if it was.
    std::optional<QString> readNameOf(const QString& projectId) const;
    // Whether the service said the project does not exist.
    bool saidGone(const QString& projectId) const { return m_goneIds.contains(projectId); }

Q_SIGNALS:
    void changed();
    // A name read by `readName` came or changed.
    void namesChanged();

private:
    struct PageAnswer {
        QList<Project> projects;
        bool hasMore = false;
    };
    // Throws the service's error.
    QCoro::Task<PageAnswer> fetchPage(ProjectView view, OffsetPage page);
    std::optional<CacheKey> listKey(ProjectView view) const;
    void setProjects(QList<Project> value);
    void setHasMore(bool value);
    void updateLoad(const LoadTransition& transition) override;

    ProjectView m_view = ProjectView::all;
    QList<Project> m_projects;
    LoadState m_load;
    bool m_hasMore = false;
    OffsetPage m_nextPage{pageSize, 0};
    // Bumped by every first-page load: a page answered for an older list is dropped.
    quint64 m_generation = 0;
    BoundedStoreCache<ProjectDetailStore> m_detailStores{detailStoreCapacity};
    QHash<QString, QString> m_names;
    QSet<QString> m_goneIds;
};

} // namespace orvane
