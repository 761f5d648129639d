#include "app/pages/PageStackView.h"

#include "app/pages/ItemPageView.h"
#include "app/pages/SectionRootView.h"
#include "app/shell/AppModel.h"
#include "design/page/SheetOverlay.h"
#include "kit/app/AppServices.h"
#include "kit/workspace/WorkspaceStore.h"

#include <algorithm>
#include <QApplication>
#include <QGridLayout>

namespace orvane {

namespace {

void setLayerShown(QWidget* layer, bool shown) {
    layer->setEnabled(shown);
    layer->setVisible(shown);
}

} // namespace

PageStackView::PageStackView(AppModel* app, MacRouter* router, DetailPages pages, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_pages(std::move(pages)) {
    setObjectName(QStringLiteral("PageStackView"));
    // A sheet or a command that closes with its control gone leaves the keyboard in the list.
    static const bool fallbackSet = [] {
        SheetOverlay::setFocusFallback([](QWidget* window) {
            for (PageStackView* stack : window->findChildren<PageStackView*>())
                if (stack->isVisible())
                    return stack->focusTopList();
            return false;
        });
        return true;
    }();
    (void)fallbackSet;
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_layout = new QGridLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_root = new SectionRootView(app, router, m_pages, this);
    m_layout->addWidget(m_root, 0, 0);
    if (m_router) {
        connect(m_router, &MacRouter::pathChanged, this, &PageStackView::pathChanged);
        connect(m_router, &MacRouter::sidebarChanged, this, &PageStackView::syncLayers);
        connect(m_router, &MacRouter::sidebarChanged, this, &PageStackView::syncTitle);
        // Another section starts from its own list; nothing of the last one is gone back to.
        connect(m_router, &MacRouter::sidebarChanged, this, [this] {
            m_leftFocus.clear();
            m_shownPath.clear();
        });
    }
    if (m_app && m_app->services()) {
        WorkspaceStore* workspace = m_app->services()->workspace();
        connect(workspace, &WorkspaceStore::teamScopeChanged, this, &PageStackView::syncTitle);
        // The workspace's own word for its pipeline names that section.
        connect(workspace, &WorkspaceStore::currentIdChanged, this, &PageStackView::syncTitle);
        connect(workspace, &WorkspaceStore::workspacesChanged, this, &PageStackView::syncTitle);
    }
    syncLayers();
    syncTitle();
}

ItemPageView* PageStackView::layer(int index) const {
    return index >= 0 && index < m_layers.size() ? m_layers[index].data() : nullptr;
}

QString PageStackView::windowTitleText() const {
    if (!m_router)
        return {};
    // The section's name as the sidebar shows it.
    if (m_router->sidebar().kind == SidebarItem::Kind::pipeline && m_app && m_app->services())
        return m_app->services()->workspace()->pipelineNoun().pluralTitle();
    return m_router->sidebar().title();
}

std::optional<ContentSelection::Kind> PageStackView::topPageKind() const {
    if (!m_router || m_router->path().isEmpty())
        return std::nullopt;
    if (m_router->path().size() == 1 && m_router->triageIssueId())
        return std::nullopt; // the inbox shows it beside its list
    return m_router->path().last().kind;
}

QString PageStackView::windowSubtitleText() const {
    if (!m_router || m_router->sidebar().kind == SidebarItem::Kind::settings)
        return {};
    // A record's page is no list narrowed to a team: it is named by its kind instead.
    if (topPageKind())
        return {};
    if (!m_app || !m_app->services())
        return {};
    return m_app->services()->workspace()->scope().label();
}

void PageStackView::clearFocusInsideStack() {
    QWidget* focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused))
        focused->clearFocus();
}

void PageStackView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    syncTitle();
}

void PageStackView::pathChanged() {
    const QList<ContentSelection> before = m_shownPath;
    const QList<ContentSelection>& path = m_router ? m_router->path() : before;
    // The page being covered keeps where its keyboard was, for the way back.
    QWidget* focused = QApplication::focusWidget();
    const int depth = int(before.size());
    if (path.size() > before.size() && focused && isAncestorOf(focused)) {
        m_leftFocus.resize(std::max<qsizetype>(m_leftFocus.size(), depth + 1));
        m_leftFocus[depth] = focused;
    }
    // Before any layer is hidden: a hidden focus widget would hand its focus to a neighbour.
    clearFocusInsideStack();
    syncLayers();
    syncTitle();
    // Back to a page still under the path (Back, Escape, a link to it): where the person left it.
    // The keyboard on a control beside the stack (the sidebar, a panel) stays there.
    const bool back = path.size() < before.size() && std::equal(path.begin(), path.end(), before.begin());
    const bool stackHadFocus = !focused || focused == window() || isAncestorOf(focused);
    if (back && stackHadFocus)
        restoreFocus(int(path.size()));
    if (m_leftFocus.size() > path.size() + 1)
        m_leftFocus.resize(path.size() + 1);
}

bool PageStackView::focusTopList() {
    const int depth = m_router ? int(m_router->path().size()) : 0;
    QWidget* page = depth == 0 ? static_cast<QWidget*>(m_root) : layer(depth - 1);
    return page && page->isVisible() && SectionRootView::focusInto(SectionRootView::listOf(page));
}

void PageStackView::restoreFocus(int depth) {
    QWidget* page = depth == 0 ? static_cast<QWidget*>(m_root) : layer(depth - 1);
    if (!page || !page->isVisible())
        return;
    QWidget* left = depth < m_leftFocus.size() ? m_leftFocus[depth].data() : nullptr;
    if (left && page->isAncestorOf(left) && left->isVisible() && left->isEnabled() &&
        left->focusPolicy() != Qt::NoFocus) {
        // A list of rows comes back at the row whose record was open.
        if (SectionRootView::listOf(page) == left)
            SectionRootView::focusInto(left);
        else
            left->setFocus(Qt::OtherFocusReason);
        return;
    }
    SectionRootView::focusInto(SectionRootView::listOf(page));
}

void PageStackView::syncLayers() {
    if (!m_router)
        return;
    const QList<ContentSelection>& path = m_router->path();
    m_shownPath = path;
    // The inbox shows a lone triage entry beside its own list.
    const bool inboxTriage = m_router->triageIssueId().has_value();
    while (m_layers.size() > path.size())
        discard(m_layers.takeLast());
    m_layers.resize(path.size());
    for (qsizetype i = 0; i < path.size(); ++i) {
        ItemPageView* current = m_layers[i];
        if (i == 0 && inboxTriage) {
            discard(current);
            m_layers[i] = nullptr;
            continue;
        }
        if (current && current->item() == path[i])
            continue;
        discard(current);
        auto* page = new ItemPageView(m_app, m_router, path[i], m_pages.item, this);
        m_layout->addWidget(page, 0, 0);
        m_layers[i] = page;
    }
    setLayerShown(m_root, path.isEmpty() || inboxTriage);
    for (qsizetype i = 0; i < m_layers.size(); ++i) {
        if (ItemPageView* page = m_layers[i]) {
            setLayerShown(page, i == path.size() - 1);
            if (i == path.size() - 1)
                page->raise();
        }
    }
}

void PageStackView::discard(ItemPageView* layer) {
    if (!layer)
        return;
    // A control of the page may be what asked for the change: delete it once that is done.
    m_layout->removeWidget(layer);
    layer->hide();
    layer->deleteLater();
}

void PageStackView::syncTitle() {
    QWidget* top = window();
    // A stack on its way out (the window has gone to another screen) no longer names it.
    if (!top || top == this || !isVisibleTo(top))
        return;
    // One title line on Linux desktops: the subtitle follows the section's name, and a record's
    // page goes before it ("Issue — Issues").
    QString title = windowTitleText();
    if (const auto kind = topPageKind())
        title = ItemPageView::pageTitle(*kind) + QStringLiteral(" — ") + title;
    const QString subtitle = windowSubtitleText();
    top->setWindowTitle(subtitle.isEmpty() ? title : title + QStringLiteral(" — ") + subtitle);
}

} // namespace orvane
