#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "api/issues/IssueRecords.h"
#include "api/issues/ResumeContext.h"
#include "design/views/IssueRowView.h"
#include "design/views/ReentryViews.h"
#include "kit/stores/AbstractStore.h"
#include "kit/stores/WorkGroups.h"
#include "kit/workspace/RowLabels.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QHash>
#include <QTimeZone>

namespace orvane {

class DiskCache;
class SessionStore;
class WorkspaceStore;

// The signed-in person's own issues ("my work"), sorted into the lists of the Focus page, with the
// re-entry briefs of the issues to continue.
class WorkStore : public AbstractStore {
    Q_OBJECT
public:
    static constexpr qint64 itemLimit = 100;

    WorkStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
              SessionStore* session, QObject* parent = nullptr);

    const QList<IssueListItem>& items() const { return m_items; }
    const LoadState& load() const { return m_load; }
    const QList<IssueListItem>& continueItems() const { return m_groups.continueItems; }
    const QList<IssueListItem>& needsAttention() const { return m_groups.needsAttention; }
    const QList<IssueListItem>& recentlyTouched() const { return m_groups.recentlyTouched; }
    const QList<IssueListItem>& triage() const { return m_groups.triage; }
    qint64 openThreadCount() const { return m_groups.openThreadCount; }
    // The count is a lower bound: the service had more items than were asked for.
    bool isOpenThreadCountCapped() const { return m_isCapped; }
    const QHash<QString, IssueResumeContext>& briefs() const { return m_briefs; }
    bool briefsFailed() const { return m_briefsFailed; }
    // Whether the briefs of the continue items are being fetched, or a list being refreshed
    // whose briefs will be.
    bool isLoadingBriefs() const { return m_briefsLoading > 0; }

    QString headerLine() const;
    std::optional<ReentryCardModel> card(const IssueListItem& item) const;
    // `zone` forms the month texts of older dates: a list of rows asks for the system's zone once.
    IssueRowModel row(const IssueListItem& item, RowDateStyle dateStyle, const QTimeZone& zone) const;

    // Never throw: failures land in load().
    QCoro::Task<void> restoreAndRefresh();
    // Joins a refresh already running instead of starting a second one.
    QCoro::Task<void> refresh() override;
    QCoro::Task<void> refreshIfStale(QDateTime now, int maxAgeSeconds);
    QCoro::Task<void> loadBriefs();

    // Replaces the item of the same issue, if listed, and regroups.
    void applyIssueUpdate(const Issue& issue);
    void absorb(const Issue& issue) { applyIssueUpdate(issue); }

Q_SIGNALS:
    void changed();
    void refreshEnded();

private:
    const WorkspaceLookup& lookup() const;
    std::optional<QString> personId() const;
    std::optional<QString> teamKey() const;
    std::optional<CacheKey> cacheKey(const std::optional<QString>& team) const;
    QCoro::Task<void> runRefresh();
    void setItems(QList<IssueListItem> value);
    void updateLoad(const LoadTransition& transition) override;

    QList<IssueListItem> m_items;
    WorkGroups m_groups;
    bool m_isCapped = false;
    LoadState m_load;
    QHash<QString, IssueResumeContext> m_briefs;
    bool m_briefsFailed = false;
    int m_briefsLoading = 0;
    bool m_refreshRunning = false;
};

} // namespace orvane
