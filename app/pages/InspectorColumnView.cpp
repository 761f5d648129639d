/*
 * Keeps one inspector in step with the router's top selection and the current stores. Both the
 * path signal and the stores signal lead to `sync`, which works out what should be shown, stops if
 * that is already there, and otherwise retires the old widget before it builds the next.
 */
#include "app/pages/InspectorColumnView.h"

#include "app/shell/AppModel.h"
#include "app/shell/ShellParts.h"
#include "kit/app/AppServices.h"

#include <QVBoxLayout>

namespace orvane {

InspectorColumnView::InspectorColumnView(AppModel* app, MacRouter* router, DetailPages::Item make,
                                         QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_make(std::move(make)) {
    setObjectName(QStringLiteral("InspectorColumnView"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    if (m_router)
        connect(m_router, &MacRouter::pathChanged, this, &InspectorColumnView::sync);
    if (m_app && m_app->services())
        connect(m_app->services(), &AppServices::storesChanged, this, &InspectorColumnView::sync);
    sync();
}

void InspectorColumnView::sync() {
    const std::shared_ptr<WorkspaceStores> stores =
        m_app && m_app->services() ? m_app->services()->stores() : nullptr;
    std::optional<ContentSelection> wanted;
    if (stores && m_router && !m_router->path().isEmpty()) {
        const ContentSelection& top = m_router->path().last();
        if (top.kind == ContentSelection::Kind::issue || top.kind == ContentSelection::Kind::project)
            wanted = top;
    }
    // Both halves matter: the same issue under new stores is rebuilt, while a path change that
    // leaves the same top selection keeps the widget and its state.
    if (wanted == m_inspected && stores.get() == m_stores)
        return;
    if (m_content) {
        m_layout->removeWidget(m_content);
        // Deletion waits for the event loop, so the old inspector is hidden now or it would stay
        // visible with its replacement.
        m_content->hide();
        m_content->deleteLater();
    }
    m_inspected = wanted;
    m_stores = stores.get();
    if (!wanted)
        return;
    // `wanted` is set only when stores exist, so the factory never gets null stores from here.
    QWidget* content = m_make ? m_make(*wanted, stores, this) : nullptr;
    if (!content)
        content = ShellParts::placeholder(wanted->kind == ContentSelection::Kind::issue
                                              ? QStringLiteral("Issue inspector")
                                              : QStringLiteral("Project inspector"),
                                          this);
    m_content = content;
    m_layout->addWidget(content);
    content->show();
}

} // namespace orvane
