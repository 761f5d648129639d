/*
 * Lays out deals as rows that open a deal's page, all in the constructor. It listens to no store
 * signal, so new data is shown by building another list, as DealsPage does on each render.
 */
#include "app/clients/DealsList.h"

#include <QVBoxLayout>

#include "app/clients/ClientDetailParts.h"
#include "app/shell/MacRouter.h"
#include "design/page/PageRow.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/StateViews.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"

using namespace Qt::StringLiterals;

namespace orvane {

DealsList::DealsList(std::optional<QString> title, const std::optional<QList<Deal>>& read,
                     std::shared_ptr<WorkspaceStores> stores, MacRouter* router, QWidget* unread,
                     QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"DealsList"_s);
    const QList<Deal> deals = read.value_or(QList<Deal>());
    auto* column = columnLayout(this, QMargins(), 0);
    // The count is left out while nothing has been read, so an unread list does not claim 0 deals.
    if (title)
        column->addWidget(
            new SectionHeaderView(*title, read ? std::optional(int(deals.size())) : std::nullopt));
    // An absent `read` shows `unread`, or an ellipsis when there is none; a list that was read and
    // is empty shows "No deals".
    if (!read && unread) {
        column->addWidget(unread);
    } else if (deals.isEmpty()) {
        auto* none = label(read ? u"No deals"_s : u"\u2026"_s, OrvaneFont::callout(),
                           [] { return OrvaneColor::textTertiary(); });
        none->setContentsMargins(28, 8, 28, 8);
        column->addWidget(none);
    }
    ClientsStore* clients = stores ? stores->clients() : nullptr;
    // The QPointer turns null if the router is destroyed before the rows.
    QPointer<MacRouter> target(router);
    for (const Deal& deal : deals) {
        auto* content = new QWidget;
        addDealCells(rowLayout(content, 12), deal, clients, [] { return OrvaneColor::textBody(); });
        column->addWidget(openingRow(content, target, ContentSelection::Kind::deal, deal.id));
    }
}

} // namespace orvane
