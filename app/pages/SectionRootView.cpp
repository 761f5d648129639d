#include "app/pages/SectionRootView.h"

#include "app/pages/WorkspaceLoadingRow.h"
#include "app/shell/AppModel.h"
#include "app/shell/ShellParts.h"
#include "design/page/PageChrome.h"
#include "design/page/PageRows.h"
#include "design/tokens/OrvaneColor.h"
#include "kit/app/AppServices.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace orvane {

namespace {

const char* const listProperty = "orvaneSectionList";

// The first control inside `view` that takes the keyboard by Tab, in the focus chain's order.
QWidget* firstFocusableIn(QWidget* view) {
    for (QWidget* next = view->nextInFocusChain(); next && next != view; next = next->nextInFocusChain()) {
        if (view->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isVisible() &&
            next->isEnabled())
            return next;
    }
    return nullptr;
}

} // namespace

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
    const bool switched = m_kind != kind;
    m_kind = kind;
    m_stores = stores.get();
    const SidebarItem section = m_router->sidebar();
    QWidget* page = m_pages.root ? m_pages.root(section, stores, this) : nullptr;
    show(Shown::page, page ? page : ShellParts::placeholder(section.title(), this));
    // A section switched to is used from its list: Down moves through the rows at once.
    if (switched)
        focusListWhenShown();
}

QWidget* SectionRootView::listOf(const QWidget* page) {
    if (!page)
        return nullptr;
    QList<QWidget*> lists = page->findChildren<QWidget*>();
    lists.prepend(const_cast<QWidget*>(page));
    for (QWidget* widget : std::as_const(lists)) {
        if (!widget->isVisible() || !widget->isEnabled())
            continue;
        if (qobject_cast<PageRows*>(widget))
            return widget;
        if (widget->property(listProperty).toBool() &&
            (widget->focusPolicy() != Qt::NoFocus || firstFocusableIn(widget)))
            return widget;
    }
    return nullptr;
}

void SectionRootView::markAsList(QWidget* view) {
    view->setProperty(listProperty, true);
}

void SectionRootView::focusListWhenShown() {
    if (focusList())
        return;
    if (!m_waitingForList) {
        m_waitingForList = true;
        qApp->installEventFilter(this);
    }
}

bool SectionRootView::focusList() {
    QWidget* list = m_shown == Shown::page ? listOf(m_content) : nullptr;
    if (!list)
        return false;
    stopWaitingForList();
    return focusInto(list);
}

bool SectionRootView::focusInto(QWidget* list) {
    if (!list)
        return false;
    QWidget* target = list->focusPolicy() == Qt::NoFocus ? firstFocusableIn(list) : list;
    if (!target)
        return false;
    target->setFocus(Qt::OtherFocusReason);
    // The row whose record is open is the current one; with none, Down starts at the top.
    if (auto* rows = qobject_cast<PageRows*>(list);
        rows && !rows->highlight().isValid() && rows->selected().isValid())
        rows->context()->setHighlight(rows->selected());
    return true;
}

void SectionRootView::stopWaitingForList() {
    if (!m_waitingForList)
        return;
    m_waitingForList = false;
    qApp->removeEventFilter(this);
}

bool SectionRootView::eventFilter(QObject* watched, QEvent* event) {
    if (!m_waitingForList || !watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Show && !m_listCheckQueued && m_content && m_content->isAncestorOf(widget)) {
        // Once the list's own showing is done; one look for all the widgets a page shows at once.
        m_listCheckQueued = true;
        QPointer<SectionRootView> self(this);
        QTimer::singleShot(0, this, [self] {
            if (!self)
                return;
            self->m_listCheckQueued = false;
            if (self->m_waitingForList)
                self->focusList();
        });
    } else if (event->type() == QEvent::FocusIn) {
        // The person put the keyboard somewhere first: it stays there.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
            reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason)
            stopWaitingForList();
    }
    return QWidget::eventFilter(watched, event);
}

void SectionRootView::show(Shown shown, QWidget* content) {
    stopWaitingForList();
    if (shown != Shown::page)
        m_stores = nullptr;
    if (shown != Shown::error)
        m_error.reset();
    if (m_content) {
        // The old page may be the sender of the change that replaces it.
        m_layout->removeWidget(m_content);
        m_content->hide();
        // A child going away marks the area it covered to be painted again, hidden or not: the
        // whole new page, painted a second time. With no size it covers nothing.
        m_content->setGeometry(QRect());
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
