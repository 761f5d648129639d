/*
 * Connects a table page's section load to the router's refresh token and path, and hands menus and
 * empty views over without deleting them early.
 */
#include "app/pages/TablePageParts.h"

#include <QMenu>

#include "app/shell/MacRouter.h"
#include "design/page/PageTable.h"

namespace orvane::TablePage {

LoadsOnce* routedSectionLoad(QWidget* page, SectionLoad load, MacRouter* router) {
    auto* loads = new LoadsOnce(page, std::move(load), router ? int(router->refreshToken()) : 0);
    // The state is copied once here because the signals report only later changes.
    if (router) {
        loads->setPathEmpty(router->path().isEmpty());
        QObject::connect(router, &MacRouter::refreshTokenChanged, loads,
                         [loads, router] { loads->setToken(int(router->refreshToken())); });
        QObject::connect(router, &MacRouter::pathChanged, loads,
                         [loads, router] { loads->setPathEmpty(router->path().isEmpty()); });
    }
    return loads;
}

void takeMenuActions(QMenu* made, QMenu* menu) {
    if (!made)
        return;
    for (QAction* action : made->actions()) {
        // The action needs its new parent before `made` goes, or it would be deleted with its old
        // menu.
        action->setParent(menu);
        menu->addAction(action);
    }
    made->deleteLater();
}

void replaceEmptyView(PageTable* table, QPointer<QWidget>& current, QWidget* next) {
    // `current` is overwritten next, so the outgoing view is held here.
    QPointer<QWidget> old = current;
    current = next;
    table->setEmptyView(next);
    if (old)
        old->deleteLater();
}

} // namespace orvane::TablePage
