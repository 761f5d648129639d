#include "kit/stores/WorkStore.h"

#include "api/core/SignalOrGone.h"
#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/DateText.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QScopeGuard>
#include <vector>

namespace orvane {

WorkStore::WorkStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                     SessionStore* session, QObject* parent)
    : AbstractStore(std::move(api), std::move(cache), workspace, session, parent) {}

const WorkspaceLookup& WorkStore::lookup() const {
    return m_workspace ? m_workspace->lookup() : WorkspaceLookup::empty();
}

std::optional<QString> WorkStore::personId() const {
    if (!m_session)
        return std::nullopt;
    const std::optional<Session> session = m_session->state().session();
    if (!session || !session->user)
        return std::nullopt;
    return session->user->id;
}

std::optional<QString> WorkStore::teamKey() const {
    if (m_workspace && m_workspace->teamScope())
        return m_workspace->teamScope()->key;
    return std::nullopt;
}

QString WorkStore::headerLine() const {
    const qint64 count = m_groups.openThreadCount;
    const bool capped = m_isCapped;
    QString line = DateText::text(now().toLocalTime().date(), DateText::Shape::weekdayMonthDay);
    line += QStringLiteral(" · ") + QString::number(count);
    if (capped)
        line += QLatin1Char('+');
    line += count == 1 && !capped ? QStringLiteral(" thread") : QStringLiteral(" threads");
    line += QStringLiteral(" open");
    return line;
}

std::optional<ReentryCardModel> WorkStore::card(const IssueListItem& item) const {
    const auto brief = m_briefs.constFind(item.issue.id);
    if (brief == m_briefs.cend())
        return std::nullopt;
    return reentryCard(*brief, lookup());
}

IssueRowModel WorkStore::row(const IssueListItem& item, RowDateStyle dateStyle, const QTimeZone& zone) const {
    const QDateTime at = now();
    const auto tag = WorkGroups::attentionTag(item, at);
    return describeIssue(item, lookup(), dateStyle, tag ? std::optional<QString>(tag->text) : std::nullopt,
                         at, QLocale(), zone);
}

std::optional<CacheKey> WorkStore::cacheKey(const std::optional<QString>& team) const {
    return workspaceKey([&team](const WorkspaceScope& scope) { return CacheKey::myWork(scope, team); });
}

QCoro::Task<void> WorkStore::restoreAndRefresh() {
    const std::optional<CacheKey> key = cacheKey(teamKey());
    const bool kept = co_await restoreCached<QList<IssueListItem>>(
        key, [this] { return m_items.isEmpty(); },
        [this](QList<IssueListItem> cached) { setItems(std::move(cached)); });
    if (kept)
        co_await refresh();
}

QCoro::Task<void> WorkStore::refresh() {
    QPointer<WorkStore> self(this);
    if (m_refreshRunning) {
        co_await signalOrGone(this, &WorkStore::refreshEnded);
        co_return;
    }
    m_refreshRunning = true;
    co_await runRefresh();
    if (!self)
        co_return;
    m_refreshRunning = false;
    Q_EMIT refreshEnded();
}

QCoro::Task<void> WorkStore::runRefresh() {
    QPointer<WorkStore> self(this);
    const auto person = personId();
    // Nobody signed in, or no service to ask (the bundle outlived its back end).
    if (!person || !m_api.offersIssues())
        co_return;
    ServiceAPI api = m_api;
    const RecordWrites::Asked scope = asked();
    const auto team = teamKey();
    const std::optional<CacheKey> key = cacheKey(team);
    // The briefs of the list to come are due until they are fetched or nothing is fetched.
    ++m_briefsLoading;
    auto briefsDone = qScopeGuard([self] {
        if (self)
            --self->m_briefsLoading;
    });
    updateLoad([](LoadState& load) { load.beginRefresh(); });
    IssueListQuery query;
    query.assigneeId = *person;
    query.teamKey = team;
    query.limit = itemLimit;
    const std::optional<Attempt<QList<IssueListItem>>> read =
        co_await readShown(shownBy(u"WorkStore"), [&] { return api.issues().listIssues(query); });
    if (!self)
        co_return;
    // The person, workspace or team changed meanwhile: the answer is someone else's list. A
    // list that writes overtook each time it was asked is not shown either.
    if (!read || personId() != person || !stillAsked(scope) || teamKey() != team) {
        updateLoad([](LoadState& load) { load.endRefresh(); });
        co_return;
    }
    const Attempt<QList<IssueListItem>>& outcome = *read;
    const auto show = [this](const QList<IssueListItem>& items) {
        m_isCapped = items.size() >= itemLimit;
        setItems(items);
    };
    // The briefs are part of the Focus page's first picture: the window waits for them at
    // start-up rather than showing placeholder cards replaced a moment later, so they are
    // fetched while the list is written to the cache, not after. Their fetch takes the count
    // over, with nothing in between.
    QCoro::Task<void> written = showOutcome<QList<IssueListItem>>(outcome, show)
                                    ? writeCached(key, *outcome.answer)
                                    : writeCached<QList<IssueListItem>>(std::nullopt, {});
    briefsDone.dismiss();
    --m_briefsLoading;
    co_await loadBriefs();
    co_await written;
}

QCoro::Task<void> WorkStore::refreshIfStale(QDateTime now, int maxAgeSeconds) {
    if (m_load.lastLoadedAt && m_load.lastLoadedAt->secsTo(now) < maxAgeSeconds)
        co_return;
    co_await refresh();
}

QCoro::Task<void> WorkStore::loadBriefs() {
    QPointer<WorkStore> self(this);
    ServiceAPI api = m_api;
    ++m_briefsLoading;
    const QList<IssueListItem> wanted = m_groups.continueItems;
    std::vector<QCoro::Task<std::optional<IssueResumeContext>>> requests;
    for (const IssueListItem& item : wanted) {
        // A failed brief counts as none.
        requests.push_back(answerOrNone([&] { return api.issues().fetchIssueResume(item.issue.id); }));
    }
    QHash<QString, IssueResumeContext> arrived;
    for (size_t i = 0; i < requests.size(); ++i) {
        std::optional<IssueResumeContext> brief = co_await requests[i];
        if (brief)
            arrived.insert(wanted.at(static_cast<qsizetype>(i)).issue.id, *brief);
    }
    if (!self)
        co_return;
    --m_briefsLoading;
    const bool failed = arrived.size() < wanted.size();
    // The end of the fetching is a change too: the cards that waited for it are made.
    if (m_briefs != arrived || m_briefsFailed != failed || m_briefsLoading == 0) {
        m_briefs = std::move(arrived);
        m_briefsFailed = failed;
        Q_EMIT changed();
    }
}

void WorkStore::applyIssueUpdate(const Issue& issue) {
    // Every row of it: a list that holds one issue twice shows one record.
    QList<IssueListItem> list = m_items;
    bool held = false;
    for (IssueListItem& item : list) {
        if (item.issue.id == issue.id) {
            item.issue = issue;
            held = true;
        }
    }
    if (held)
        setItems(std::move(list));
}

void WorkStore::setItems(QList<IssueListItem> value) {
    if (m_items == value)
        return;
    m_items = std::move(value);
    m_groups = WorkGroups::make(m_items, lookup(), now());
    Q_EMIT changed();
}

void WorkStore::updateLoad(const std::function<void(LoadState&)>& transition) {
    transition(m_load);
    Q_EMIT changed();
}

} // namespace orvane
