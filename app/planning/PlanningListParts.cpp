/*
 * Gives planning list pages their team name and a section load tied to the router, both of which
 * work without a router.
 */
#include "app/planning/PlanningListParts.h"

#include "app/pages/TablePageParts.h"
#include "app/shell/MacRouter.h"

namespace orvane {

// Empty unless the sidebar selects a team kind and the lookup knows that team.
std::optional<QString> sidebarTeamName(const MacRouter* router, const WorkspaceLookup& lookup) {
    if (router && SidebarItem::isTeamKind(router->sidebar().kind)) {
        if (const auto team = lookup.team(router->sidebar().teamId))
            return team->name;
    }
    return std::nullopt;
}

LoadsOnce* routedListLoad(QWidget* page, SectionLoad load, MacRouter* router, PageRows* rows) {
    LoadsOnce* loads = TablePage::routedSectionLoad(page, std::move(load), router);
    if (router) {
        // The rows are the connection's context, so it ends when they are destroyed.
        QObject::connect(router, &MacRouter::pathChanged, rows, [router, rows] {
            if (router->path().isEmpty())
                rows->pathBecameEmpty();
        });
    }
    return loads;
}

} // namespace orvane
