#pragma once

// One search across the workspace's records: typed, paged results.

#include "api/core/Coding.h"
#include "api/core/WorkspaceEnums.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

namespace orvane {

struct SearchResult {
    SearchEntityType entityType;
    QString entityId;
    QString title;
    std::optional<QString> subtitle;
    QDateTime updatedAt;

    // "<kind>:<entityId>", so that two hits on the same record share one row.
    QString id() const { return entityType.wireValue() + QLatin1Char(':') + entityId; }
    friend bool operator==(const SearchResult&, const SearchResult&) = default;
};
ORVANE_CODING(SearchResult, field("entityType", &SearchResult::entityType),
              field("entityId", &SearchResult::entityId), field("title", &SearchResult::title),
              field("subtitle", &SearchResult::subtitle), field("updatedAt", &SearchResult::updatedAt))

struct SearchResultsPage {
    QList<SearchResult> results;
    bool hasMore = false;

    friend bool operator==(const SearchResultsPage&, const SearchResultsPage&) = default;
};
ORVANE_CODING(SearchResultsPage, field("results", &SearchResultsPage::results),
              field("hasMore", &SearchResultsPage::hasMore))

} // namespace orvane
