/*
 * Shows the store's visible deals under a heading with their count, and loads the section through
 * LoadsOnce. Store signals lead to render(), which replaces the whole list, while the router's
 * refresh token and path are passed on to the loader.
 */
#include "app/clients/DealsPage.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include "app/clients/ClientDetailParts.h"
#include "app/clients/ClientsPageParts.h"
#include "app/clients/DealsList.h"
#include "app/shell/MacRouter.h"
#include "design/page/PageChrome.h"
#include "design/page/SectionLoading.h"
#include "design/tokens/OrvaneColor.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ClientsStore.h"

using namespace Qt::StringLiterals;

namespace orvane {

DealsPage::DealsPage(AppModel*, MacRouter* router, std::shared_ptr<WorkspaceStores> stores, QWidget* parent)
    : QWidget(parent)
    , m_router(router)
    , m_stores(std::move(stores)) {
    setObjectName(u"DealsPage"_s);
    fillWithToken(this, [] { return OrvaneColor::windowBackground(); });
    m_head = new PageHead(pipelineNounOf(m_stores).pluralTitle());
    auto* layout = columnLayout(this, QMargins(), 0);
    layout->addWidget(m_head);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* body = new QWidget;
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(0, 8, 0, 8);
    // The stretch stays last and render() inserts the list at index 0, so a short list keeps to
    // the top.
    m_body->addStretch(1);
    scroll->setWidget(body);
    layout->addWidget(scroll, 1);
    if (ClientsStore* clients = m_stores ? m_stores->clients() : nullptr) {
        connect(clients, &ClientsStore::dealsChanged, this, &DealsPage::render);
        connect(clients, &ClientsStore::stagesChanged, this, &DealsPage::render);
        connect(clients, &ClientsStore::dealViewChanged, this, &DealsPage::render);
    }
    // Draws what the store already holds before the loader is set up; later data arrives through
    // the signals connected above.
    render();
    QPointer<ClientsStore> clients = m_stores ? m_stores->clients() : nullptr;
    // The callback holds the store by QPointer and not the page, so it does not depend on the page
    // being alive.
    m_loads = new LoadsOnce(
        this, [clients](CancellationToken cancel) { return ClientsPage::loadSection(clients, cancel); },
        m_router ? int(m_router->refreshToken()) : 0);
    if (m_router) {
        m_loads->setPathEmpty(m_router->path().isEmpty());
        connect(m_router, &MacRouter::refreshTokenChanged, m_loads,
                [this] { m_loads->setToken(int(m_router->refreshToken())); });
        connect(m_router, &MacRouter::pathChanged, m_loads,
                [this] { m_loads->setPathEmpty(m_router->path().isEmpty()); });
    }
}

void DealsPage::render() {
    ClientsStore* clients = m_stores ? m_stores->clients() : nullptr;
    const QList<Deal> deals = clients ? clients->visibleDeals() : QList<Deal>();
    const PipelineNoun noun = pipelineNounOf(m_stores);
    // Only a count of exactly 1 takes the singular: "1 deal", but "0 deals" and "2 deals".
    m_head->setCount(QString::number(deals.size()) + u' ' +
                     (deals.size() == 1 ? noun.title() : noun.pluralTitle()).toLower());
    // Null on the first render, when there is no list to take out.
    if (m_list) {
        m_body->removeWidget(m_list);
        m_list->deleteLater();
    }
    // A list is passed even when there is no store, so the page says "No deals" and never shows
    // the ellipsis for unread data.
    m_list = new DealsList(std::nullopt, deals, m_stores, m_router);
    m_body->insertWidget(0, m_list);
}

} // namespace orvane
