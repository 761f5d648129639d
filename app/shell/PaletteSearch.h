#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>

#include "api/issues/SearchRecords.h"
#include "kit/app/OrvaneRoute.h"

#include <optional>

namespace orvane {

// What the command palette needs of the workspace search: it feeds the query and shows the
// results. The search itself (debouncing, the service call) belongs to the implementation.
class PaletteSearch : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void setQuery(const QString& query) = 0;
    virtual bool isActive() const = 0; // a query long enough to search for
    virtual bool isSearching() const = 0;
    virtual QList<SearchResult> results() const = 0;
    virtual bool hasError() const = 0;
    // Records a visited result among the workspace's recent items.
    virtual void remember(const OrvaneRoute& route, const QString& title,
                          const std::optional<QString>& subtitle) = 0;

    // The place a result opens: the record of the same kind; none for a kind not known here.
    static std::optional<OrvaneRoute> route(const SearchResult& result);
    // The results in the palette's order: the record whose own identifier the query is (an issue's
    // "AB-1", an invoice's number) ahead of those that merely contain it ("AB-18"), the rest as
    // the service ranked them.
    static QList<SearchResult> ranked(QList<SearchResult> results, const QString& query);

Q_SIGNALS:
    void changed();
};

} // namespace orvane
