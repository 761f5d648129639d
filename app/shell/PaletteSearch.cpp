/*
 * Turns a search hit into the route it opens, and moves exact matches to the front of a result
 * list. Both functions are static and keep no state, so what they return depends on their
 * arguments alone.
 */
#include "app/shell/PaletteSearch.h"

#include <algorithm>

namespace orvane {

std::optional<OrvaneRoute> PaletteSearch::route(const SearchResult& result) {
    const QString& id = result.entityId;
    switch (result.entityType.kind()) {
    case SearchEntityType::issue:
        return OrvaneRoute::issue(id);
    case SearchEntityType::project:
        return OrvaneRoute::project(id);
    case SearchEntityType::initiative:
        return OrvaneRoute::initiative(id);
    case SearchEntityType::cycle:
        return OrvaneRoute::cycle(id);
    case SearchEntityType::company:
        return OrvaneRoute::company(id);
    case SearchEntityType::contact:
        return OrvaneRoute::contact(id);
    case SearchEntityType::deal:
        return OrvaneRoute::deal(id);
    case SearchEntityType::note:
        return OrvaneRoute::note(id);
    case SearchEntityType::invoice:
        return OrvaneRoute::invoice(id);
    case SearchEntityType::unknown:
        // A kind without a route of its own leaves the switch here, so callers have to handle an
        // empty answer.
        break;
    }
    return std::nullopt;
}

QList<SearchResult> PaletteSearch::ranked(QList<SearchResult> results, const QString& query) {
    const QString wanted = query.trimmed();
    if (wanted.isEmpty())
        return results;
    const auto same = [&wanted](const QString& text) {
        return text.compare(wanted, Qt::CaseInsensitive) == 0;
    };
    // Whole strings are compared: for "ab-1" an issue titled "AB-1 Fix login" counts as named
    // through its first word, "AB-18 Fix login" does not.
    const auto named = [&](const SearchResult& result) {
        if ((result.subtitle && same(*result.subtitle)) || same(result.title))
            return true;
        // An issue's title leads with its identifier.
        return result.entityType.kind() == SearchEntityType::issue && same(result.title.section(u' ', 0, 0));
    };
    // std::partition could shuffle the service's ranking; the stable form keeps the incoming order
    // within both groups.
    std::stable_partition(results.begin(), results.end(), named);
    return results;
}

} // namespace orvane
