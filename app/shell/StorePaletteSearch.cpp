/*
 * Forwards the palette's calls to a search store held through a QPointer and repeats the store's
 * change signal as its own. With no store, or once it has been destroyed, queries and visits are
 * dropped and the getters report an idle, empty search without an error.
 */
#include "app/shell/StorePaletteSearch.h"

namespace orvane {

StorePaletteSearch::StorePaletteSearch(SearchStore* store, QObject* parent)
    : PaletteSearch(parent)
    , m_store(store) {
    if (m_store)
        connect(m_store, &SearchStore::changed, this, &PaletteSearch::changed);
}

void StorePaletteSearch::setQuery(const QString& query) {
    if (m_store)
        m_store->setQuery(query);
}

bool StorePaletteSearch::isActive() const {
    return m_store && m_store->isActive();
}

bool StorePaletteSearch::isSearching() const {
    return m_store && m_store->isSearching();
}

QList<SearchResult> StorePaletteSearch::results() const {
    return m_store ? m_store->results() : QList<SearchResult>();
}

// Tells that an error exists; what it says stays with the store.
bool StorePaletteSearch::hasError() const {
    return m_store && m_store->error().has_value();
}

void StorePaletteSearch::remember(const OrvaneRoute& route, const QString& title,
                                  const std::optional<QString>& subtitle) {
    if (m_store)
        m_store->recordVisit(route, title, subtitle);
}

} // namespace orvane
