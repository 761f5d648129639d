#include "app/shell/PaletteSearch.h"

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
    case SearchEntityType::unknown:
        break;
    }
    return std::nullopt;
}

} // namespace orvane
