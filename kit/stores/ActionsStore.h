#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "api/crm/CrmActivityRecords.h"
#include "api/inbox/WaitingRecords.h"
#include "kit/app/WebHandoff.h"
#include "kit/cache/CacheKey.h"
#include "kit/stores/AbstractStore.h"
#include "kit/stores/ActionSection.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>

namespace orvane {

class DiskCache;
class SessionStore;
class WorkspaceStore;

// Whether `held`, the waiting item as the open list shows it after a resolution's answer was lost,
// carries `resolution`: snoozed, done or dismissed items leave the open list, an unsnoozed one is
// back on it, a reassigned one is someone else's.
bool resolutionLanded(const WaitingResolution& resolution, const WaitingResolveResult& held);

// What waits on the person: the service's waiting list for the chosen view and state, its
// sections (narrowed by an optional kind), the load status, and the sidebar's badge count.
// Shows the cached list at once, then the service's; writes go to the service and reload.
class ActionsStore : public AbstractStore {
    Q_OBJECT
public:
    using InputMaker = std::function<ActivityInput(const CrmActivity&)>;

    ActionsStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                 SessionStore* session, QObject* parent = nullptr);

    const std::optional<WaitingList>& list() const { return m_list; }
    const QList<ActionSection>& sections() const { return m_sections; }
    const WaitingView& view() const { return m_view; }
    WaitingQuery::State state() const { return m_state; }
    const std::optional<WaitingItemType>& kindFilter() const { return m_kindFilter; }
    const LoadState& load() const { return m_load; }
    qint64 waitingCount() const { return m_waitingCount; }

    // A change of view or state reloads from the service; a change of kind only re-arranges.
    void setView(WaitingView view);
    void setState(WaitingQuery::State state);
    void setKindFilter(std::optional<WaitingItemType> kind);

    qint64 badgeCount() const;
    // Whether the badge's count has come: a list, a waiting count, or a failure of either.
    bool badgeSettled() const { return m_badgeAnswered || m_load.hasData || m_load.error.has_value(); }
    // Loaded and nothing to show: the page's empty state.
    bool isCaughtUp() const;

    // The cached list when nothing is held yet, then the service's. Never throws.
    QCoro::Task<void> restoreAndRefresh();
    // The service's list for the view and state chosen now. Never throws: the outcome is in load().
    QCoro::Task<void> refresh() override;
    // The waiting count alone; a failure keeps the last count. Never throws.
    QCoro::Task<void> refreshBadge();
    void rebuildSections();

    // Where an item opens on the service's web pages, when it does.
    static std::optional<WebHandoff::WebPage> webOnlyAction(const WaitingItem& item);

    // Writes: each reloads the list once the service accepts it, and throws the service's
    // error unchanged otherwise.
    QCoro::Task<WaitingResolveResult> resolve(QString itemId, WaitingResolution resolution);
    QCoro::Task<void> completeFollowUp(WaitingItem item);
    QCoro::Task<void> rescheduleFollowUp(WaitingItem item, QDateTime to);
    QCoro::Task<CrmActivity> createFollowUp(ActivityInput input);
    // Fetches the follow-up behind the item and sends the input made from it under the
    // revision just read. An item that is not a follow-up is left alone.
    QCoro::Task<void> updateFollowUp(WaitingItem item, InputMaker makeInput);

Q_SIGNALS:
    void listChanged();
    void sectionsChanged();
    void viewChanged();
    void stateChanged();
    void kindFilterChanged();
    void loadChanged();
    void waitingCountChanged();

private:
    void setList(std::optional<WaitingList> list);
    void setSections(QList<ActionSection> sections);
    void setWaitingCount(qint64 count);
    void updateLoad(const LoadTransition& transition) override;
    std::optional<CacheKey> listKey(const WaitingView& view) const;

    std::optional<WaitingList> m_list;
    QList<ActionSection> m_sections;
    WaitingView m_view = WaitingView::mine;
    WaitingQuery::State m_state = WaitingQuery::State::open;
    std::optional<WaitingItemType> m_kindFilter;
    LoadState m_load;
    qint64 m_waitingCount = 0;
    bool m_badgeAnswered = false;
    // Counts list requests; only the latest one's answer is shown or cached.
    quint64 m_generation = 0;
};

} // namespace orvane
