/*
 * Shows one notification by id and follows the inbox store: each change signal runs sync, which
 * picks between the entry, a loading row and a "gone" state, and rebuilds the content only when
 * that choice or the entry differs. The last version found in the list is kept in m_seen, so an
 * entry that later drops out stays on the page. Side effects wait in startTasks until the widget
 * is visible, and each of the two runs at most once per page. "Open" turns the displayed payload
 * into a route and hands it to the router.
 */
#include "app/inbox/NotificationDetailView.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "design/page/LoadStateView.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/StateViews.h"
#include "design/views/TokenLabel.h"
#include "kit/app/AppServices.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/session/SessionStore.h"
#include "kit/stores/InboxStore.h"
#include "kit/workspace/RelativeDate.h"
#include "kit/workspace/WorkspaceStore.h"

namespace orvane {

NotificationDetailView::NotificationDetailView(AppModel* app, MacRouter* router,
                                               std::shared_ptr<WorkspaceStores> stores,
                                               QString notificationId, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_stores(std::move(stores))
    , m_notificationId(std::move(notificationId)) {
    setObjectName(QStringLiteral("NotificationDetailView"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    if (m_stores && m_stores->inbox())
        connect(m_stores->inbox(), &InboxStore::changed, this, &NotificationDetailView::sync);
    // Run once by hand, because a store that is already loaded may not signal again and the page
    // would stay empty.
    sync();
}

std::optional<NotificationInboxEntry> NotificationDetailView::listEntry() const {
    if (!m_stores || !m_stores->inbox())
        return std::nullopt;
    for (const NotificationInboxEntry& entry : m_stores->inbox()->notifications()) {
        if (entry.id == m_notificationId)
            return entry;
    }
    return std::nullopt;
}

std::optional<NotificationInboxEntry> NotificationDetailView::currentEntry() const {
    if (auto entry = listEntry())
        return entry;
    return m_seen;
}

QStringList NotificationDetailView::metaParts(const NotificationInboxEntry& entry) {
    return {entry.payload.actorName.value_or(QString()), entry.payload.workspaceName.value_or(QString()),
            RelativeDate::absolute(entry.createdAt)};
}

std::optional<OrvaneRoute> NotificationDetailView::route() const {
    // The route comes from m_displayed, not from the list, so it always belongs to the entry on
    // screen; in the loading and gone states m_displayed is reset and there is no route.
    if (!m_displayed || !m_app || !m_app->services())
        return std::nullopt;
    return OrvaneRoute::fromNotification(m_displayed->payload, m_app->services()->environment());
}

QString NotificationDetailView::metaText() const {
    const auto* line = m_content ? m_content->findChild<MetaLine*>() : nullptr;
    return line ? line->text() : QString();
}

QString NotificationDetailView::loadingText() const {
    // showLoading makes the row the content itself, and findChild would not find it there.
    if (const auto* row = qobject_cast<const LoadingRow*>(m_content))
        return row->label();
    const auto* row = m_content ? m_content->findChild<LoadingRow*>() : nullptr;
    return row ? row->label() : QString();
}

// m_seen is only ever overwritten with a found entry, never cleared. Once an entry has been seen,
// the loading and gone branches can no longer be reached.
void NotificationDetailView::sync() {
    if (auto entry = listEntry()) {
        if (m_seen != entry)
            m_seen = entry;
    }
    if (m_seen) {
        // An unchanged entry keeps its widgets, so a store signal about other notifications does
        // not drop a text selection or replace the button.
        if (!m_built || m_shown != Shown::entry || m_displayed != m_seen)
            showEntry(*m_seen);
    } else {
        // Still waiting means that a store exists with neither data nor an error. Loaded data
        // without this id, a failed first load and a missing store all count as gone.
        const bool waiting = m_stores && m_stores->inbox() && !m_stores->inbox()->load().hasData &&
                             !m_stores->inbox()->load().error;
        if (waiting && (!m_built || m_shown != Shown::loading))
            showLoading();
        else if (!waiting && (!m_built || m_shown != Shown::gone))
            showGone();
    }
    startTasks();
}

// Takes ownership of the content through the layout. The old content is deleted later rather than
// at once, since the call may come from a signal raised inside it.
void NotificationDetailView::setContent(QWidget* content) {
    if (m_content) {
        m_layout->removeWidget(m_content);
        m_content->hide();
        m_content->deleteLater();
    }
    // The button lives inside the old content, so the pointer is dropped with it.
    m_openButton = nullptr;
    m_content = content;
    m_layout->addWidget(m_content);
    m_built = true;
}

void NotificationDetailView::showEntry(const NotificationInboxEntry& entry) {
    // Set before anything is built: route(), called below to decide on the button, reads
    // m_displayed.
    m_displayed = entry;
    m_shown = Shown::entry;

    auto* body = new QWidget;
    // Full column width: the texts wrap at the column's edge, not at their own size.
    body->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(OrvaneSpacing::md);

    stack->addWidget(new TokenLabel(title(updateKind(entry)), OrvaneFont::eyebrow(0.06),
                                    [] { return OrvaneColor::textFaint(); }));
    auto* heading = new TokenLabel(entry.payload.title, OrvaneFont::title(QFont::DemiBold),
                                   [] { return OrvaneColor::textStrong(); });
    heading->setWordWrap(true);
    heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stack->addWidget(heading);
    auto* summary =
        new TokenLabel(entry.payload.summary, OrvaneFont::body(), [] { return OrvaneColor::text(); });
    summary->setWordWrap(true);
    summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    stack->addWidget(summary);
    stack->addWidget(new MetaLine(metaParts(entry)));

    QPushButton* openButton = nullptr;
    if (route()) {
        openButton = new QPushButton(QStringLiteral("Open"));
        openButton->setProperty("prominent", true);
        openButton->setCursor(Qt::PointingHandCursor);
        connect(openButton, &QPushButton::clicked, this, &NotificationDetailView::open);
        stack->addSpacing(OrvaneSpacing::xs);
        stack->addWidget(openButton, 0, Qt::AlignLeft);
    }

    setContent(new ReadingColumn(QList<QWidget*>{body}));
    // Assigned after setContent, which clears m_openButton.
    m_openButton = openButton;
}

void NotificationDetailView::showLoading() {
    m_displayed.reset();
    m_shown = Shown::loading;
    setContent(new LoadingRow(QStringLiteral("Loading update…")));
}

void NotificationDetailView::showGone() {
    m_displayed.reset();
    m_shown = Shown::gone;
    setContent(new EmptyStateView(QStringLiteral("bell"), QStringLiteral("Update gone"),
                                  QStringLiteral("That update is no longer in the list.")));
}

void NotificationDetailView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startTasks();
}

// Reached from sync and from showEvent, whichever finds the page both visible and built last.
void NotificationDetailView::startTasks() {
    // The work of a page starts when the page is on screen, once for its notification.
    if (!isVisible() || !m_stores || !m_stores->inbox())
        return;
    InboxStore* inbox = m_stores->inbox();
    if (m_shown == Shown::entry && !m_markStarted) {
        // Set before the store is called, so a change signalled during setRead, which comes back
        // here through sync, does not write again. It is set for an entry already read too, so one
        // that turns unread later is left unread.
        m_markStarted = true;
        // Already read: nothing to write. A failed write is the store's to undo and report.
        if (m_displayed && m_displayed->isUnread())
            inbox->setRead(m_displayed->id, true);
    } else if (m_shown == Shown::loading && !m_loadStarted) {
        m_loadStarted = true;
        // Cached list first, then the service's; the page follows the store's changes.
        inbox->restoreAndRefresh();
    }
}

void NotificationDetailView::open() {
    const std::optional<OrvaneRoute> target = route();
    if (!target || !m_router || !m_app || !m_app->services())
        return;
    const ServerEnvironment environment = m_app->services()->environment();
    // From the settings section the route is opened as a whole through the router. Elsewhere a
    // route with a matching detail selection is pushed onto the current path, and one without is
    // opened as a whole as well.
    if (m_router->sidebar().kind == SidebarItem::Kind::settings) {
        m_router->open(*target, environment);
    } else if (const auto selection = ContentSelection::fromRoute(*target)) {
        m_router->push(*selection);
    } else {
        m_router->open(*target, environment);
    }
}

} // namespace orvane
