#pragma once

#include <QPointer>

#include "app/shell/PaletteSearch.h"
#include "kit/stores/SearchStore.h"

namespace orvane {

// The palette's view of the workspace's search store: the store debounces the query and asks
// the service; this passes its state through.
class StorePaletteSearch : public PaletteSearch {
    Q_OBJECT
public:
    explicit StorePaletteSearch(SearchStore* store, QObject* parent = nullptr);

    void setQuery(const QString& query) override;
    bool isActive() const override;
    bool isSearching() const override;
    QList<SearchResult> results() const override;
    bool hasError() const override;
    void remember(const OrvaneRoute& route, const QString& title,
                  const std::optional<QString>& subtitle) override;

private:
    QPointer<SearchStore> m_store;
};

} // namespace orvane
