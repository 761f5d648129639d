#include "kit/demo/DemoBackend.h"

namespace orvane {

QCoro::Task<SearchResultsPage> DemoBackend::search(QString, QList<SearchEntityType>, std::optional<QString>,
                                                   OffsetPage, CancellationToken) {
    return notAvailable<SearchResultsPage>();
}

} // namespace orvane
