/*
 * Sends one search request built from the text, the entity types, an optional team key and the
 * paging items.
 */
#include "api/core/OrvaneClient.h"

#include <QStringList>

namespace orvane {

QCoro::Task<SearchResultsPage> OrvaneClient::search(QString q, QList<SearchEntityType> types,
                                                    std::optional<QString> teamKey, OffsetPage page,
                                                    CancellationToken cancel) {
    auto self = shared_from_this();
    QStringList kinds;
    // Joined below into a single comma-separated parameter: wire values "a" and "b" become "a,b",
    // and no types give an empty string.
    for (const auto& type : types)
        kinds.append(type.wireValue());
    QList<QueryItem> query = makeQueryItems({
        {QStringLiteral("q"), q},
        {QStringLiteral("types"), kinds.join(QLatin1Char(','))},
        {QStringLiteral("teamKey"), teamKey},
    });
    query.append(page.queryItems());
    co_return co_await sendAndDecode<SearchResultsPage>(Endpoint::get(QStringLiteral("/search"), query),
                                                        cancel);
}

} // namespace orvane
