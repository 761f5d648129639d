/*
 * Shows one fixed selection as a page, with a loading row standing in until the workspace's stores
 * exist. `sync` runs at construction and on each stores change and swaps the content, while the
 * router's refresh token goes to `refreshIfTop`, which reloads data without rebuilding the page.
 */
#include "app/pages/ItemPageView.h"

#include "app/pages/WorkspaceLoadingRow.h"
#include "app/shell/AppModel.h"
#include "app/shell/ShellParts.h"
#include "design/page/PageChrome.h"
#include "design/tokens/OrvaneColor.h"
#include "kit/app/AppServices.h"

#include <QVBoxLayout>

namespace orvane {

ItemPageView::ItemPageView(AppModel* app, MacRouter* router, ContentSelection item, DetailPages::Item make,
                           QWidget* parent)
    : QWidget(parent)
    , refresh(&ItemPageView::refreshStores)
    , m_app(app)
    , m_router(router)
    , m_item(std::move(item))
    , m_make(std::move(make)) {
    setObjectName(QStringLiteral("ItemPageView"));
    fillWithToken(this, [] { return OrvaneColor::background(); });
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    if (m_router)
        connect(m_router, &MacRouter::refreshTokenChanged, this, &ItemPageView::refreshIfTop);
    if (m_app && m_app->services())
        connect(m_app->services(), &AppServices::storesChanged, this, &ItemPageView::sync);
    sync();
}

void ItemPageView::sync() {
    const std::shared_ptr<WorkspaceStores> stores =
        m_app && m_app->services() ? m_app->services()->stores() : nullptr;
    // With stores, the content stays only if it was built for those same stores; without them,
    // only if it is already the loading row. So going from stores A to none brings the loading row
    // back, and a second signal with none changes nothing.
    if (m_content && (stores ? m_stores == stores.get() : m_loading))
        return;
    QWidget* content = nullptr;
    if (!stores) {
        content = makeWorkspaceLoadingRow(this);
    } else {
        content = m_make ? m_make(m_item, stores, this) : nullptr;
        // An empty factory, or one that returns null, still yields a widget, so the layout code
        // below can use `content` unchecked.
        if (!content)
            content = ShellParts::placeholder(pageTitle(m_item.kind), this);
    }
    m_loading = !stores;
    m_stores = stores.get();
    // The old content may still be running code when the signal arrives, so it is hidden at once
    // and deleted from the event loop.
    if (m_content) {
        m_layout->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    m_layout->addWidget(content);
    content->show();
}

void ItemPageView::refreshIfTop() {
    // Each page in the stack hears the token, but only the one whose item is last in the path
    // reloads; covered pages ignore it.
    if (!m_router || m_router->path().isEmpty() || m_router->path().last() != m_item)
        return;
    std::shared_ptr<WorkspaceStores> stores =
        m_app && m_app->services() ? m_app->services()->stores() : nullptr;
    // `refresh` is a replaceable function, and calling an empty one would throw.
    if (!stores || !refresh)
        return;
    // Not tied to the page: the stores publish what they load.
    refresh(m_item, std::move(stores));
}

QString ItemPageView::pageTitle(ContentSelection::Kind kind) {
    using K = ContentSelection::Kind;
    switch (kind) {
    case K::issue:
        return QStringLiteral("Issue");
    case K::triage:
        return QStringLiteral("Triage");
    case K::notification:
        return QStringLiteral("Notification");
    case K::action:
        return QStringLiteral("Action");
    case K::project:
        return QStringLiteral("Project");
    case K::cycle:
        return QStringLiteral("Cycle");
    case K::initiative:
        return QStringLiteral("Initiative");
    case K::note:
        return QStringLiteral("Note");
    case K::contact:
        return QStringLiteral("Contact");
    case K::company:
        return QStringLiteral("Company");
    case K::deal:
        return QStringLiteral("Deal");
    case K::invoice:
        return QStringLiteral("Invoice");
    }
    // Reached only by a value outside the enumerators, since each listed kind returns above.
    return {};
}

} // namespace orvane
