#pragma once

#include "api/core/Cancellation.h"
#include "api/core/ListQueries.h"
#include "api/issues/SearchRecords.h"

#include <optional>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

namespace orvane {

// Search across the workspace's records.
// Implemented by OrvaneClient and by the demo back end.
class SearchAPI {
public:
    virtual ~SearchAPI() = default;

    // An empty `types` searches every kind.
    virtual QCoro::Task<SearchResultsPage> search(QString q, QList<SearchEntityType> types,
                                                  std::optional<QString> teamKey, OffsetPage page,
                                                  CancellationToken cancel = {}) = 0;
};

} // namespace orvane
