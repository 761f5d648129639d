/*
 * Turns typed text into a search once typing pauses, and keeps the current workspace's recently
 * visited places. A changed query bumps m_generation and restarts m_pause; when the timer fires,
 * search takes the generation of that moment and drops its answer if the query has changed since.
 * The recents are read from and written to `settings` under the workspace's id, and need both.
 * Views follow one signal, changed.
 */
#include "kit/stores/SearchStore.h"

#include "kit/cache/DiskCache.h"
#include "kit/session/SessionStore.h"
#include "kit/stores/AbstractStore.h"
#include "kit/workspace/WorkspaceStore.h"

namespace orvane {

SearchStore::SearchStore(ServiceAPI api, std::shared_ptr<DiskCache> cache, WorkspaceStore* workspace,
                         SessionStore* session, QObject* parent)
    : QObject(parent)
    , m_api(std::move(api))
    , m_cache(std::move(cache))
    , m_workspace(workspace)
    , m_session(session) {
    m_pause.setSingleShot(true);
    m_pause.setInterval(typingPause);
    // Generation and text are read when the timer fires, not when it starts, so they belong
    // together.
    connect(&m_pause, &QTimer::timeout, this, [this] { search(m_generation, m_query.trimmed()); });
}

bool SearchStore::isActive() const {
    // Counted after trimming: "a " has one character and does not search, while " ab" has two and
    // does.
    return m_query.trimmed().size() >= minimumQueryLength;
}

void SearchStore::setQuery(const QString& query) {
    if (m_query == query)
        return;
    m_query = query;
    // Stopping the timer cancels a search not yet sent; the bump makes one already sent stale. An
    // edit that only adds a space counts as a change too.
    ++m_generation;
    m_pause.stop();
    Q_EMIT changed();
    if (isActive()) {
        m_pause.start();
        return;
    }
    setResults({});
    setHasMore(false);
    // Needed here because a stale search returns before it resets this flag; without it the store
    // would go on showing a search in progress.
    setSearching(false);
    setError(std::nullopt);
}

QCoro::Task<void> SearchStore::search(quint64 generation, QString text) {
    QPointer<SearchStore> self(this);
    ServiceAPI api = m_api;
    setSearching(true);
    const OffsetPage page = OffsetPage::first();
    const Attempt<SearchResultsPage> outcome = co_await attempt(
        [&] { return api.search().search(text, QList<SearchEntityType>(), std::nullopt, page); });
    // The person typed on; the newer text has its own search.
    if (!self || generation != m_generation)
        co_return;
    setSearching(false);
    if (const auto& answer = outcome.answer) {
        setResults(answer->results);
        setHasMore(answer->hasMore);
        setError(std::nullopt);
    } else {
        // Results and hasMore from the last successful search stay in place beside the error.
        setError(PresentableError::from(outcome.failure));
    }
}

std::optional<OrvaneRoute> SearchStore::route(const SearchResult& result) {
    switch (result.entityType.kind()) {
    case SearchEntityType::issue:
        return OrvaneRoute::issue(result.entityId);
    case SearchEntityType::project:
        return OrvaneRoute::project(result.entityId);
    case SearchEntityType::initiative:
        return OrvaneRoute::initiative(result.entityId);
    case SearchEntityType::cycle:
        return OrvaneRoute::cycle(result.entityId);
    case SearchEntityType::company:
        return OrvaneRoute::company(result.entityId);
    case SearchEntityType::contact:
        return OrvaneRoute::contact(result.entityId);
    case SearchEntityType::deal:
        return OrvaneRoute::deal(result.entityId);
    case SearchEntityType::note:
        return OrvaneRoute::note(result.entityId);
    case SearchEntityType::invoice:
        return OrvaneRoute::invoice(result.entityId);
    case SearchEntityType::unknown:
        break;
    }
    return std::nullopt;
}

std::optional<QString> SearchStore::workspaceId() const {
    return m_workspace ? m_workspace->currentId() : std::nullopt;
}

void SearchStore::reloadRecents() {
    const auto id = workspaceId();
    // Without settings or a workspace the list becomes empty, so the places of a workspace just
    // left are not kept on show.
    QList<RecentItem> recents = settings && id ? settings->recentItems().value(*id) : QList<RecentItem>();
    if (m_recents == recents)
        return;
    m_recents = std::move(recents);
    Q_EMIT changed();
}

void SearchStore::recordVisit(const OrvaneRoute& route, const QString& title,
                              const std::optional<QString>& subtitle) {
    const auto id = workspaceId();
    if (!settings || !id)
        return;
    settings->recordVisit(RecentItem{route, title, subtitle, now()}, *id);
    // Read back from the settings rather than added here, so m_recents matches what they hold.
    reloadRecents();
}

void SearchStore::clearRecents() {
    const auto id = workspaceId();
    if (!settings || !id)
        return;
    settings->clearRecentItems(*id);
    reloadRecents();
}

// Each setter emits for itself, so one answer can send changed several times. A listener called
// from here may still see the previous hasMore and error.
void SearchStore::setResults(QList<SearchResult> value) {
    if (assignChanged(m_results, std::move(value)))
        Q_EMIT changed();
}

void SearchStore::setHasMore(bool value) {
    if (assignChanged(m_hasMore, value))
        Q_EMIT changed();
}

void SearchStore::setSearching(bool value) {
    if (assignChanged(m_isSearching, value))
        Q_EMIT changed();
}

void SearchStore::setError(std::optional<PresentableError> value) {
    if (assignChanged(m_error, std::move(value)))
        Q_EMIT changed();
}

} // namespace orvane
