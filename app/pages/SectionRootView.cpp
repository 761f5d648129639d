#include "app/pages/SectionRootView.h"

#include "app/pages/WorkspaceLoadingRow.h"
#include "app/shell/AppModel.h"
#include "app/shell/ShellParts.h"
#include "design/page/PageChrome.h"
#include "design/tokens/OrvaneColor.h"
#include "kit/app/AppServices.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QTimer>
#include <QVBoxLayout>

namespace orvane {

SectionRootView::SectionRootView(AppModel* app, MacRouter* router, DetailPages pages, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_pages(std::move(pages)) {
    setObjectName(QStringLiteral("SectionRootView"));
    fillWithToken(this, [] { return OrvaneColor::background(); });
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    if (m_router)
        connect(m_router, &MacRouter::sidebarChanged, this, &SectionRootView::sync);
    if (m_app && m_app->services()) {
        AppServices* services = m_app->services();
        connect(services, &AppServices::storesChanged, this, &SectionRootView::sync);
        connect(services->workspace(), &WorkspaceStore::workspacesErrorChanged, this, &SectionRootView::sync);
    }
    sync();
}

void SectionRootView::sync() {
    if (!m_router)
        return;
    const SidebarItem::Kind kind = m_router->sidebar().kind;
    AppServices* services = m_app ? m_app->services() : nullptr;
    const std::shared_ptr<WorkspaceStores> stores = services ? services->stores() : nullptr;

    if (kind == SidebarItem::Kind::settings) {
        if (m_content && m_shown == Shown::settings)
            return;
        m_kind = kind;
        QWidget* page = m_pages.settings ? m_pages.settings(this) : nullptr;
        show(Shown::settings, page ? page : ShellParts::placeholder(SidebarItem::of(kind).title(), this));
        return;
    }
    if (!stores) {
        const std::optional<PresentableError> error =
            services ? services->workspace()->workspacesError() : std::nullopt;
        if (error) {
            if (m_content && m_shown == Shown::error && m_error == error)
                return;
            m_error = error;
            show(Shown::error, new ErrorStateView(
                                   error->message(), error->requestId(), [this] { retry(); }, this));
            return;
        }
        if (m_content && m_shown == Shown::loading)
            return;
        show(Shown::loading, makeWorkspaceLoadingRow(this));
        return;
    }
    // Another team of the same section keeps the page and its state; a new workspace does not.
    if (m_content && m_shown == Shown::page && m_kind == kind && m_stores == stores.get())
        return;
    m_kind = kind;
    m_stores = stores.get();
    const SidebarItem section = m_router->sidebar();
    QWidget* page = m_pages.root ? m_pages.root(section, stores, this) : nullptr;
    show(Shown::page, page ? page : ShellParts::placeholder(section.title(), this));
}

void SectionRootView::show(Shown shown, QWidget* content) {
    if (shown != Shown::page)
        m_stores = nullptr;
    if (shown != Shown::error)
        m_error.reset();
    if (m_content) {
        // The old page may be the sender of the change that replaces it.
        m_layout->removeWidget(m_content);
        m_content->hide();
        // Deleted on a later turn of the event loop, once the new page has been laid out and
        // painted: taking a large page down is no part of showing the next one.
        auto* later = new QTimer(m_content);
        later->setSingleShot(true);
        connect(later, &QTimer::timeout, m_content, &QObject::deleteLater);
        later->start(0);
    }
    m_shown = shown;
    m_content = content;
    m_layout->addWidget(content);
    content->show();
}

void SectionRootView::retry() {
    if (!m_app || !m_app->services())
        return;
    // Runs to its end; a failure comes back as the workspace store's error.
    m_app->services()->workspace()->refresh();
}

} // namespace orvane
