#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>
#include <QSet>

#include "api/core/Cancellation.h"
#include "api/issues/IssueInputs.h"
#include "api/issues/IssueRecords.h"
#include "kit/app/ServiceAPI.h"
#include "kit/cache/CacheKey.h"
#include "kit/stores/BoundedStoreCache.h"
#include "kit/stores/IssueDetailStore.h"
#include "kit/stores/IssueFilter.h"
#include "kit/stores/IssueGrouping.h"
#include "kit/stores/LoadState.h"
#include "kit/stores/StoreLoads.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QUuid>

namespace orvane {

class DiskCache;
class SessionStore;
class Settings;
class WorkspaceStore;

// The Issues section's list for the current filter: shown at once from the disk cache, then
// refreshed from the service, grouped by status and paged with a keyset cursor. It creates
// issues, applies edits optimistically, and keeps the detail stores of recently opened issues.
// Main thread only.
class IssueStore : public QObject, public StoreLoads {
    Q_OBJECT
public:
    static constexpr int detailStoreCapacity = 20;
    // How many pages a refresh reads back of a list scrolled past its first: beyond them it keeps
    // these and lets the person load on from there.
    static constexpr int refreshPageLimit = 20;

    // What the list's issues share rather than hold a copy each: the ids of the records they
    // name, and one list of labels for each set of labels. Made anew with each first page and
    // carried from page to page.
    struct HeldValues {
        QSet<QString> records;
        QHash<QString, QList<Label>> labelLists; // by the labels' ids, in order
    };

    IssueStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
               SessionStore* session, QObject* parent = nullptr);

    const IssueFilter& filter() const { return m_filter; }
    // A filter that differs from the current one starts a reload.
    void setFilter(IssueFilter filter);
    // Edits the filter in place: observers hear of it every time, a real change reloads.
    void editFilter(const std::function<void(IssueFilter&)>& edit);

    const QList<IssueListItem>& items() const { return m_items; }
    // Grouped when asked: a second copy of every item held with the list cost as much as the list.
    QList<IssueGroup> groups() const { return IssueGrouping::group(m_items, lookup()); }
    bool hasMore() const { return m_hasMore; }
    const LoadState& load() const { return m_load; }
    bool isLoadingMore() const { return m_isLoadingMore; }
    // Why the last later page failed, until another is asked for or the list is loaded anew.
    const std::optional<PresentableError>& moreError() const { return m_moreError; }
    const std::optional<IssueFilter>& publishedFilter() const { return m_publishedFilter; }
    int itemCount() const { return static_cast<int>(m_items.size()); }

    // None of these throws; failures land in load().
    QCoro::Task<void> reload();
    QCoro::Task<void> refresh();
    void cancelRefresh();
    QCoro::Task<void> loadMore();
    QList<Load> loads() override;

    // Throw the service's error.
    QCoro::Task<Issue> createIssue(CreateIssueInput input);
    QCoro::Task<Issue> updateIssue(QString id, UpdateIssueInput input);
    // An issue saved elsewhere replaces its rows (each, when the list shows it twice).
    void applyIssueUpdate(const Issue& issue);

    std::shared_ptr<IssueDetailStore> detailStore(const QString& issueId);
    // The detail store kept for the issue, if any; makes none.
    std::shared_ptr<IssueDetailStore> openDetailStore(const QString& issueId) const {
        return m_detailStores.existing(issueId);
    }
    // Every detail store kept.
    QList<std::shared_ptr<IssueDetailStore>> openDetailStores() const;

    // The remembered collapse state of a status group.
    static bool isGroupCollapsed(const std::optional<WorkflowStatus>& status, const Settings& settings);
    static void toggleGroup(const std::optional<WorkflowStatus>& status, Settings& settings);

    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };

Q_SIGNALS:
    void filterChanged();
    void itemsChanged();
    void groupsChanged();
    void hasMoreChanged();
    void loadChanged();
    void isLoadingMoreChanged();
    void moreErrorChanged();
    void publishedFilterChanged();

private:
    // A creation not yet confirmed by the service, with the key that its retries send.
    struct PendingCreate {
        CreateIssueInput input;
        QUuid key;
    };
    // When the service's (or the cache's) version of an issue last replaced its row.
    struct Landing {
        quint64 issue = 0;
        quint64 labels = 0;
    };

    std::optional<WorkspaceScope> cacheScope() const;
    WorkspaceLookup lookup() const;
    QCoro::Task<void> restoreCached();
    QCoro::Task<void> fetchFirstPage(quint64 generation, CancellationToken cancel);
    QUuid idempotencyKey(const CreateIssueInput& input);
    void filterEdited(const IssueFilter& previous, bool alwaysNotify);
    void publish(const QList<IssueListItem>& list);
    void markLanded(const QList<IssueListItem>& list);
    void markIssueLanded(const QString& id);

    void setItems(QList<IssueListItem> value);
    void setHasMore(bool value);
    void setLoad(LoadState value);
    void setLoadingMore(bool value);
    void setMoreError(std::optional<PresentableError> value);
    void setPublishedFilter(std::optional<IssueFilter> value);

    ServiceAPI m_api;
    std::shared_ptr<DiskCache> m_cache;
    QPointer<WorkspaceStore> m_workspace;
    QPointer<SessionStore> m_session;

    IssueFilter m_filter;
    QList<IssueListItem> m_items;
    bool m_hasMore = false;
    LoadState m_load;
    bool m_isLoadingMore = false;
    std::optional<PresentableError> m_moreError;
    // Where the next page starts: after the last issue the service sent, kept or not by the
    // local filter, so that a page the filter drops whole does not ask for itself again.
    std::optional<IssueListQuery::KeysetCursor> m_nextCursor;
    HeldValues m_heldValues;
    quint64 m_itemsChanges = 0; // raised with every change of m_items
    std::optional<IssueFilter> m_publishedFilter;

    BoundedStoreCache<IssueDetailStore> m_detailStores{detailStoreCapacity};
    QList<PendingCreate> m_pendingCreates;
    std::shared_ptr<CancellationSource> m_refreshTask;
    quint64 m_fetchGeneration = 0;
    quint64 m_landingCount = 0;
    QHash<QString, Landing> m_landings;
    // The writes of each issue still on their way, in the order made.
    struct RunningWrite {
        quint64 ticket = 0;
        UpdateIssueInput input;
    };
    QHash<QString, QList<RunningWrite>> m_runningWrites;
    quint64 m_nextWriteTicket = 0;
    // A row with a write applied locally, as the list shows it before the answer.
    IssueListItem applyingToRow(const IssueListItem& item, const UpdateIssueInput& input) const;
};

} // namespace orvane
