#include "app/pages/FocusView.h"

#include "app/pages/SectionRootView.h"

#include <algorithm>
#include <array>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QTimeZone>

#include "app/issues/IssueMenus.h"
#include "app/pages/ContinueCardButton.h"
#include "app/pages/IssueRowButton.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "design/page/HiddenLayout.h"
#include "design/page/LoadStateView.h"
#include "design/page/SectionLoading.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/StateViews.h"
#include "design/views/TokenLabel.h"
#include "kit/app/AppServices.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/platform/AfterFirstPaint.h"
#include "kit/stores/InboxStore.h"
#include "kit/workspace/RowLabels.h"
#include "kit/workspace/WorkspaceStore.h"

namespace orvane {

namespace {

constexpr double margins = 56;
// The reading width of the page: wide enough that a large window leaves no empty third and the
// Inbox column's rows keep their titles.
constexpr double maxWidth = 1600;
// The captures the Inbox column lists; "Review all" shows the rest.
constexpr qsizetype inboxRows = 4;

double contentWidth(double areaWidth) {
    const double x = areaWidth - margins;
    return x > 0 ? std::min(x, maxWidth) : 0;
}

// The one-point rule over the top edge of a list of rows.
class TopRule : public QWidget {
public:
    explicit TopRule(QWidget* parent = nullptr)
        : QWidget(parent) {
        setFixedHeight(1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), OrvaneColor::border());
    }
};

QCoro::Task<void> restoreWork(QPointer<WorkStore> work) {
    if (work)
        co_await work->restoreAndRefresh();
}

// Views that load the same store at once share one load.
QCoro::Task<void> loadWork(QPointer<WorkStore> work, CancellationToken cancel) {
    if (!work)
        co_return;
    const QObject* owner = work.data();
    SectionLoad operation = [work](CancellationToken) { return restoreWork(work); };
    co_await coalesceSectionLoad(owner, std::move(operation), cancel);
}

QCoro::Task<void> refreshWork(QPointer<WorkStore> work) {
    if (work)
        co_await work->refresh();
}

QCoro::Task<void> fetchBriefs(QPointer<WorkStore> work) {
    if (work)
        co_await work->loadBriefs();
}

QStringList idsOf(const QList<IssueListItem>& items) {
    QStringList ids;
    ids.reserve(items.size());
    for (const IssueListItem& item : items)
        ids.append(item.issue.id);
    return ids;
}

struct SectionText {
    QString title;
    QString description;
    QString symbol;
    QString emptyTitle;
    QString emptyMessage;
};

SectionText textOf(FocusView::Item::Group group) {
    using Group = FocusView::Item::Group;
    switch (group) {
    case Group::continueCards:
        return {QStringLiteral("Continue"), QStringLiteral("Active work with a clear next step"),
                QStringLiteral("play.circle"), QStringLiteral("No active thread"),
                QStringLiteral("Move an issue into progress and it will appear here.")};
    case Group::attention:
        return {
            QStringLiteral("Needs attention"), QStringLiteral("Urgent or quiet for 30 days"),
            QStringLiteral("checkmark.shield"), QStringLiteral("Nothing needs intervention"),
            QStringLiteral("Your active issues that are urgent or untouched for 30 days will surface here.")};
    case Group::recent:
        return {QStringLiteral("Recently touched"),
                QStringLiteral("Chronological trail back into the workspace"), QStringLiteral("clock"),
                QStringLiteral("Nothing assigned yet"),
                QStringLiteral("Issues assigned to you appear here as they are touched.")};
    case Group::inbox:
        break;
    }
    return {QStringLiteral("Inbox"), QStringLiteral("Captures waiting for a decision"),
            QStringLiteral("tray"), QStringLiteral("Inbox clear"),
            QStringLiteral("New captures wait here until you shape them.")};
}

constexpr std::array listGroups{FocusView::Item::Group::attention, FocusView::Item::Group::recent,
                                FocusView::Item::Group::inbox};

} // namespace

// One section on screen: a box whose single child (header and content) is replaced when what
// it shows changes.
struct FocusView::Section {
    QWidget* box = nullptr;
    QPointer<QWidget> inner;
};

// What is on screen, so that a store change that alters nothing visible rebuilds nothing.
struct FocusView::Shown {
    struct Continue {
        QList<ReentryCardModel> cards;
        bool briefsFailed = false;
        int columns = 1;
        friend bool operator==(const Continue&, const Continue&) = default;
    };
    std::optional<Continue> continueCards;
    struct List {
        QList<IssueRowModel> rows;
        qsizetype count = 0;
        friend bool operator==(const List&, const List&) = default;
    };
    std::array<std::optional<List>, 3> lists;
    std::optional<bool> wide;
    Section continueSection;
    std::array<Section, 3> sections;
};

FocusView::FocusView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                     QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_stores(std::move(stores))
    , m_shown(std::make_unique<Shown>()) {
    // A click on the page gives it the arrow keys; Tab goes straight to its cards and rows, which
    // show the keyboard themselves, rather than framing the whole page first.
    setFocusPolicy(Qt::ClickFocus);
    // Switched to, the section's keyboard starts here, so the arrows walk the cards at once.
    SectionRootView::markAsList(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The arrow keys walk the cards and rows; the page scrolls to the focused one.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->installEventFilter(this);
    m_scroll->viewport()->setAutoFillBackground(false);

    auto* canvas = new QWidget;
    auto* row = new QHBoxLayout(canvas);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_body = new QWidget;
    m_body->setMaximumWidth(int(maxWidth + margins));
    row->addWidget(m_body, 1);
    row->addStretch(0);
    m_scroll->setWidget(canvas);

    auto* body = new QVBoxLayout(m_body);
    body->setContentsMargins(28, 10, 28, 40);
    body->setSpacing(32);

    auto* header = new QVBoxLayout;
    header->setSpacing(4);
    auto* eyebrow =
        new TokenLabel(QString(), OrvaneFont::eyebrow(0.06), [] { return OrvaneColor::textFaint(); });
    m_eyebrow = eyebrow;
    header->addWidget(eyebrow);
    header->addWidget(new TokenLabel(QStringLiteral("Pick up the thread"), OrvaneFont::title(QFont::DemiBold),
                                     [] { return OrvaneColor::textStrong(); }));
    body->addLayout(header);

    const auto sectionBox = [](Section& section) {
        section.box = new QWidget;
        auto* layout = new QVBoxLayout(section.box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    };
    sectionBox(m_shown->continueSection);
    body->addWidget(m_shown->continueSection.box);
    for (Section& section : m_shown->sections)
        sectionBox(section);

    auto* lists = new QWidget;
    m_listsLayout = new QBoxLayout(QBoxLayout::TopToBottom, lists);
    m_listsLayout->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget;
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(28);
    columnLayout->addWidget(m_shown->sections[0].box);
    columnLayout->addWidget(m_shown->sections[1].box);
    m_inboxBox = m_shown->sections[2].box;
    m_listsLayout->addWidget(column, 1, Qt::AlignTop);
    m_listsLayout->addWidget(m_inboxBox, 0, Qt::AlignTop);
    body->addWidget(lists);
    body->addStretch(1);

    QPointer<WorkStore> store(work());
    m_frame = new LoadStateView(
        QStringLiteral("Finding your place…"), [this] { refresh(); }, m_scroll, this);
    outer->addWidget(m_frame);

    if (WorkStore* w = work()) {
        // Only a load that ends after the page appears marks the continue items as seen.
        m_lastLoadedAt = w->load().lastLoadedAt;
        m_continueIds = idsOf(w->continueItems());
        connect(w, &WorkStore::changed, this, &FocusView::storeChanged);
        const int token = m_router ? int(m_router->refreshToken()) : 0;
        m_loads = new LoadsOnce(
            this, [store](CancellationToken cancel) { return loadWork(store, cancel); }, token);
    }
    // The Inbox column lists the captures of the Inbox page, from its store.
    if (InboxStore* captures = inbox())
        connect(captures, &InboxStore::changed, this, &FocusView::sync);
    if (m_router) {
        connect(m_router, &MacRouter::refreshTokenChanged, this, [this] {
            if (m_loads && m_router)
                m_loads->setToken(int(m_router->refreshToken()));
        });
        connect(m_router, &MacRouter::pathChanged, this, [this] {
            if (m_loads && m_router)
                m_loads->setPathEmpty(m_router->path().isEmpty());
        });
        if (m_loads)
            m_loads->setPathEmpty(m_router->path().isEmpty());
    }
    // The highlight follows the keyboard: it goes when focus moves to anything but a card or
    // row (a card or row taking the focus names its own item).
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (m_syncing || !m_focus || !now || now == this || now->window() != window())
            return;
        if (isAncestorOf(now) &&
            (qobject_cast<ContinueCardButton*>(now) || qobject_cast<IssueRowButton*>(now)))
            return;
        m_focus.reset();
        showHighlights();
    });
    sync();
}

FocusView::~FocusView() {
    // The focused card or row loses the focus while the base class deletes the children,
    // after this class's members are gone.
    disconnect(m_focusWatch);
}

WorkStore* FocusView::work() const {
    return m_stores ? m_stores->work() : nullptr;
}

InboxStore* FocusView::inbox() const {
    return m_stores ? m_stores->inbox() : nullptr;
}

QList<IssueListItem> FocusView::inboxItems() const {
    const InboxStore* captures = inbox();
    return captures ? captures->triage().mid(0, inboxRows) : QList<IssueListItem>{};
}

const WorkspaceLookup& FocusView::lookup() const {
    if (m_app && m_app->services() && m_app->services()->workspace())
        return m_app->services()->workspace()->lookup();
    if (m_stores && m_stores->workspace())
        return m_stores->workspace()->lookup();
    return WorkspaceLookup::empty();
}

int FocusView::continueColumns(double areaWidth) {
    return contentWidth(areaWidth) > 800 ? 3 : 1;
}

bool FocusView::isWide(double areaWidth) {
    const double w = contentWidth(areaWidth);
    return w > 0 && (w - 32) * 0.6 * 0.5 >= 300;
}

double FocusView::inboxWidth(double areaWidth) {
    const double w = contentWidth(areaWidth);
    return isWide(areaWidth) ? (w - 32) * 0.6 * 0.5 : w;
}

OrvaneTone FocusView::statusTone(OrvaneStatusType type) {
    switch (type) {
    case OrvaneStatusType::triage:
    case OrvaneStatusType::unstarted:
        return OrvaneTone::info;
    case OrvaneStatusType::backlog:
    case OrvaneStatusType::canceled:
        return OrvaneTone::faint;
    case OrvaneStatusType::started:
        return OrvaneTone::warn;
    case OrvaneStatusType::completed:
        return OrvaneTone::ok;
    }
    return OrvaneTone::info;
}

ReentryCardModel FocusView::placeholderCard(const IssueListItem& item, const WorkspaceLookup& lookup,
                                            bool briefsFailed) {
    ReentryCardModel card;
    card.id = item.issue.id;
    card.identifier = item.issue.identifier;
    card.title = item.issue.title;
    card.summary =
        briefsFailed ? QStringLiteral("Brief unavailable.") : QStringLiteral("Rebuilding the thread…");
    card.statusTone = statusTone(statusTypeRank(lookup.statusType(item.issue.statusId)));
    return card;
}

void FocusView::setAreaWidth(double width) {
    if (width == m_areaWidth)
        return;
    m_areaWidth = width;
    sync();
}

bool FocusView::eventFilter(QObject* watched, QEvent* event) {
    // The window exposed at last: what waited for it is made before the paint this brings.
    if (event->type() == QEvent::Expose && watched == m_exposureWatched) {
        if (m_continueWaiting || m_inboxWaiting) {
            m_exposing = true;
            sync();
            m_exposing = false;
        }
        m_exposureWatched->removeEventFilter(this);
        m_exposureWatched = nullptr;
        return false;
    }
    if (m_scroll && watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        setAreaWidth(m_scroll->viewport()->width());
    // The page's other controls (and the scroll area, which they pass keys on to) leave the
    // arrow keys and Return to the page.
    if (event->type() == QEvent::KeyPress && watched != this && handleKey(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FocusView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_continueWaiting || m_inboxWaiting)
        sync();
    considerBriefs();
}

bool FocusView::waitsForItsWindow() const {
    return !isVisible() || (!m_exposing && !window()->testAttribute(Qt::WA_Mapped));
}

void FocusView::watchExposure() {
    QWindow* handle = window()->windowHandle();
    if (!handle || handle == m_exposureWatched)
        return;
    if (m_exposureWatched)
        m_exposureWatched->removeEventFilter(this);
    m_exposureWatched = handle;
    handle->installEventFilter(this);
}

QList<FocusView::Item> FocusView::focusOrder() const {
    QList<Item> order;
    const WorkStore* w = work();
    if (!w)
        return order;
    const auto add = [&order](Item::Group group, const QList<IssueListItem>& items) {
        for (const IssueListItem& item : items)
            order.append(Item{group, item.id()});
    };
    add(Item::Group::continueCards, w->continueItems());
    add(Item::Group::attention, w->needsAttention());
    add(Item::Group::recent, w->recentlyTouched());
    add(Item::Group::inbox, inboxItems());
    return order;
}

bool FocusView::step(int delta) {
    const QList<Item> order = focusOrder();
    if (order.isEmpty())
        return true;
    const qsizetype at = m_focus ? order.indexOf(*m_focus) : -1;
    if (at < 0)
        setFocusItem(order.first());
    else
        setFocusItem(order.at(std::clamp<qsizetype>(at + delta, 0, order.size() - 1)));
    if (QWidget* button = cardOrRow(*m_focus)) {
        button->setFocus(Qt::OtherFocusReason);
        m_scroll->ensureWidgetVisible(button, 0, 16);
    }
    return true;
}

bool FocusView::openFocused() {
    if (!m_focus)
        return false;
    open(m_focus->id);
    return true;
}

void FocusView::open(const QString& issueId) {
    if (m_router)
        m_router->push(ContentSelection::of(ContentSelection::Kind::issue, issueId));
}

QStringList FocusView::shownTitles() const {
    QStringList titles;
    for (const auto& [item, button] : m_buttons) {
        if (auto* card = qobject_cast<ContinueCardButton*>(button.data()))
            titles.append(card->model().title);
        else if (auto* row = qobject_cast<IssueRowButton*>(button.data()))
            titles.append(row->model().title);
    }
    return titles;
}

QWidget* FocusView::cardOrRow(const Item& item) const {
    for (const auto& [shown, button] : m_buttons) {
        if (shown == item)
            return button.data();
    }
    return nullptr;
}

bool FocusView::handleKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        return step(-1);
    case Qt::Key_Down:
    case Qt::Key_Right:
        return step(1);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return openFocused();
    default:
        return false;
    }
}

void FocusView::keyPressEvent(QKeyEvent* event) {
    if (handleKey(event))
        return event->accept();
    QWidget::keyPressEvent(event);
}

void FocusView::setFocusItem(const std::optional<Item>& item) {
    if (m_focus == item)
        return;
    m_focus = item;
    showHighlights();
}

void FocusView::showHighlights() {
    for (const auto& [item, button] : m_buttons) {
        const bool focused = m_focus == item;
        if (auto* card = qobject_cast<ContinueCardButton*>(button.data()))
            card->setFocused(focused);
        else if (auto* row = qobject_cast<IssueRowButton*>(button.data()))
            row->setFocused(focused);
    }
}

void FocusView::storeChanged() {
    WorkStore* w = work();
    if (!w)
        return;
    if (w->load().lastLoadedAt != m_lastLoadedAt) {
        m_lastLoadedAt = w->load().lastLoadedAt;
        for (const IssueListItem& item : w->continueItems())
            m_briefsAsked.insert(item.issue.id);
    }
    const QStringList ids = idsOf(w->continueItems());
    if (ids != m_continueIds) {
        m_continueIds = ids;
        if (isVisible())
            considerBriefs();
    }
    sync();
}

void FocusView::considerBriefs() {
    WorkStore* w = work();
    if (!w || !w->load().lastLoadedAt || w->load().isRefreshing)
        return;
    for (const IssueListItem& item : w->continueItems()) {
        if (m_briefsAsked.contains(item.issue.id) || w->card(item))
            continue;
        for (const IssueListItem& asked : w->continueItems())
            m_briefsAsked.insert(asked.issue.id);
        fetchBriefs(w);
        return;
    }
}

bool FocusView::showsContent() const {
    const WorkStore* w = work();
    // The sections follow the store's changes at once (they wait for the first picture only
    // while there is no data), so data in the store is data on the page.
    if (!w || !w->load().hasData || m_frame->shown() != LoadStateView::Shown::content)
        return false;
    // The whole page: the Inbox column's list, and each continue card with its brief (or the
    // word that the briefs could not be fetched), not a placeholder about to be replaced.
    const InboxStore* captures = inbox();
    if (captures && !captures->load().hasData && !captures->load().error)
        return false;
    if (w->briefsFailed())
        return true;
    return std::all_of(w->continueItems().cbegin(), w->continueItems().cend(),
                       [w](const IssueListItem& item) { return w->briefs().contains(item.issue.id); });
}

void FocusView::refresh() {
    refreshWork(work());
}

void FocusView::retryBriefs() {
    fetchBriefs(work());
}

void FocusView::reviewAll() {
    if (m_router)
        m_router->select(SidebarItem::of(SidebarItem::Kind::inbox));
}

void FocusView::sync() {
    WorkStore* w = work();
    if (!w || m_syncing)
        return;
    m_syncing = true;
    m_frame->setLoad(w->load().forView());
    if (m_eyebrow->text() != w->headerLine())
        m_eyebrow->setText(w->headerLine());

    // Before the store has anything to show, the page's first load covers the sections with
    // its loading row: while the application starts, they are made after the first picture.
    if (!w->load().hasData && AfterFirstPaint::holding()) {
        if (!m_sectionsWaiting) {
            m_sectionsWaiting = true;
            AfterFirstPaint::run(this, [this] {
                m_sectionsWaiting = false;
                sync();
            });
        }
        m_syncing = false;
        return;
    }

    QScrollBar* bar = m_scroll->verticalScrollBar();
    const int scrolled = bar->value();
    const bool focusInside = isAncestorOf(QApplication::focusWidget());
    // At start-up the page is filled before anything gave it a width, while its window waits to
    // be shown or before the window's layout shows the page: it is laid out first, as showing it
    // will, so that the sections are made for the columns they appear in, once (the page learns
    // its width through the resize of its scroll area, below).
    if (m_areaWidth <= 0 && !isVisible() && window() != this) {
        if (window()->isVisible())
            showWithItsWindow(this);
        else if (isVisibleTo(window()))
            layOutBeforeShowing(window());
    }
    // The columns take their widths first, so a section made below is laid out once, at its
    // own width, and not first at a new widget's default one.
    arrange();
    m_listsLayout->activate();
    syncContinue();
    for (Item::Group group : listGroups)
        syncList(group);
    showHighlights();
    chainTabOrder();
    if (focusInside) {
        // The focused card or row may have been rebuilt (and the focus passed on to a
        // neighbour): the new one for the same item takes the keyboard focus.
        QWidget* button = m_focus ? cardOrRow(*m_focus) : nullptr;
        if (button && !button->hasFocus())
            button->setFocus(Qt::OtherFocusReason);
        else if (!button && !isAncestorOf(QApplication::focusWidget()))
            setFocus(Qt::OtherFocusReason);
    }
    if (bar->value() != scrolled) {
        QPointer<QScrollBar> target(bar);
        QTimer::singleShot(0, this, [target, scrolled] {
            if (target)
                target->setValue(scrolled);
        });
    }
    if ((m_continueWaiting || m_inboxWaiting) && isVisible())
        watchExposure();
    m_syncing = false;
}

QWidget* FocusView::makeButton(const Item& item, QWidget* button) {
    const auto keys = [this](QKeyEvent* event) { return handleKey(event); };
    const auto entered = [this, item](Qt::FocusReason reason) {
        if (m_syncing)
            return;
        // A window made active with nothing focused hands the keyboard to its first Tab stop,
        // a card here: nobody chose it, so the page takes the focus, as when it is shown.
        if (reason == Qt::ActiveWindowFocusReason && m_focus != item) {
            setFocus(Qt::OtherFocusReason);
            return;
        }
        setFocusItem(item);
    };
    const QString id = item.id;
    if (auto* card = qobject_cast<ContinueCardButton*>(button)) {
        card->keys = keys;
        card->focusEntered = entered;
    } else if (auto* row = qobject_cast<IssueRowButton*>(button)) {
        row->keys = keys;
        row->focusEntered = entered;
    }
    auto* clickable = static_cast<QAbstractButton*>(button);
    connect(clickable, &QAbstractButton::clicked, this, [this, id] { open(id); });
    connect(button, &QWidget::customContextMenuRequested, this,
            [this, id, button](const QPoint& at) { showContextMenu(id, button, at); });
    m_buttons.append({item, button});
    return button;
}

void FocusView::showContextMenu(const QString& issueId, QWidget* from, const QPoint& at) {
    // Not modal: the store may change and this page rebuild its rows while the menu is open.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    IssueMenus::addContextActions(menu, m_app, m_router, m_stores, issueId);
    if (menu->isEmpty()) {
        delete menu;
        return;
    }
    menu->popup(from->mapToGlobal(at));
}

namespace {

// Swaps a section's content: the old one goes on the next turn of the event loop, as it may
// be handling the event that led here.
void replaceInner(QWidget* box, QPointer<QWidget>& inner, QWidget* fresh) {
    if (inner) {
        inner->hide();
        box->layout()->removeWidget(inner);
        inner->deleteLater();
    }
    inner = fresh;
    box->layout()->addWidget(fresh);
    // Showing lays the section out: at the box's width, which is the one it gets.
    fresh->setGeometry(box->contentsRect());
    // At once, not on the layout's next turn, so the section never shows neither.
    fresh->show();
}

} // namespace

void FocusView::watchKeys(QWidget* section) {
    for (QAbstractButton* control : section->findChildren<QAbstractButton*>()) {
        if (!qobject_cast<ContinueCardButton*>(control) && !qobject_cast<IssueRowButton*>(control))
            control->installEventFilter(this);
    }
}

void FocusView::syncContinue() {
    const WorkStore* w = work();
    // While the window waits at start-up for the briefs being fetched, the cards are made
    // once, with them, rather than first as placeholders.
    if (w->isLoadingBriefs() && waitsForItsWindow() && AfterFirstPaint::holding()) {
        m_continueWaiting = true;
        return;
    }
    m_continueWaiting = false;
    Shown::Continue now;
    now.briefsFailed = w->briefsFailed();
    now.columns = continueColumns(m_areaWidth);
    for (const IssueListItem& item : w->continueItems()) {
        const std::optional<ReentryCardModel> card = w->card(item);
        now.cards.append(card ? *card : placeholderCard(item, lookup(), now.briefsFailed));
    }
    if (m_shown->continueCards == now)
        return;
    m_shown->continueCards = now;
    m_buttons.removeIf([](const auto& entry) { return entry.first.group == Item::Group::continueCards; });

    const SectionText text = textOf(Item::Group::continueCards);
    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    std::optional<ViewAction> action;
    if (now.briefsFailed)
        action = ViewAction{QStringLiteral("Retry briefs"), [this] { retryBriefs(); }};
    layout->addWidget(new SectionHeaderView(text.title, int(now.cards.size()), text.description, action));
    layout->addSpacing(10);
    if (now.cards.isEmpty()) {
        layout->addWidget(new EmptyStateView(text.symbol, text.emptyTitle, text.emptyMessage));
    } else {
        auto* grid = new QGridLayout;
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(12);
        for (int column = 0; column < now.columns; ++column)
            grid->setColumnStretch(column, 1);
        int at = 0;
        for (const ReentryCardModel& card : now.cards) {
            auto* drawn = new ContinueCardButton(card);
            drawn->backdrop = [] { return OrvaneColor::windowBackground(); };
            auto* button = makeButton(Item{Item::Group::continueCards, card.id}, drawn);
            grid->addWidget(button, at / now.columns, at % now.columns, Qt::AlignTop);
            ++at;
        }
        // Equal columns also when the last row is short.
        for (; at % now.columns != 0; ++at)
            grid->addWidget(new QWidget, at / now.columns, at % now.columns);
        layout->addLayout(grid);
    }
    watchKeys(inner);
    replaceInner(m_shown->continueSection.box, m_shown->continueSection.inner, inner);
}

void FocusView::syncList(Item::Group group) {
    const WorkStore* w = work();
    const auto index = std::size_t(int(group) - 1);
    // Likewise the Inbox column waits for the Inbox's captures, rather than being made first
    // as an empty list.
    if (group == Item::Group::inbox) {
        const InboxStore* captures = inbox();
        m_inboxWaiting = captures && !captures->load().hasData && !captures->load().error &&
                         waitsForItsWindow() && AfterFirstPaint::holding();
        if (m_inboxWaiting)
            return;
    }
    const QList<IssueListItem> items = group == Item::Group::attention ? w->needsAttention()
                                       : group == Item::Group::recent  ? w->recentlyTouched()
                                                                       : inboxItems();
    Shown::List now;
    now.rows.reserve(items.size());
    // Finding the system's zone reads files: once for the list.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    for (const IssueListItem& item : items)
        now.rows.append(w->row(item, RowDateStyle::created, zone));
    // The Inbox header counts every capture waiting, as the Inbox page does.
    const InboxStore* captures = inbox();
    now.count = group == Item::Group::inbox && captures ? captures->triage().size() : now.rows.size();
    if (m_shown->lists[index] == now)
        return;
    m_shown->lists[index] = now;
    const QList<IssueRowModel>& rows = now.rows;
    m_buttons.removeIf([group](const auto& entry) { return entry.first.group == group; });

    const SectionText text = textOf(group);
    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    std::optional<ViewAction> action;
    if (group == Item::Group::inbox)
        action = ViewAction{QStringLiteral("Review all"), [this] { reviewAll(); }};
    layout->addWidget(new SectionHeaderView(text.title, int(now.count), text.description, action));
    layout->addSpacing(10);
    if (rows.isEmpty()) {
        layout->addWidget(new EmptyStateView(text.symbol, text.emptyTitle, text.emptyMessage));
    } else {
        layout->addWidget(new TopRule);
        for (const IssueRowModel& row : rows) {
            auto* button = new IssueRowButton(row);
            // The page lies on the window's fill.
            button->backdrop = [] { return OrvaneColor::windowBackground(); };
            layout->addWidget(makeButton(Item{group, row.id}, button));
        }
    }
    // Keep the keyboard order of the buttons: continue cards, then the lists in order.
    std::stable_sort(m_buttons.begin(), m_buttons.end(),
                     [](const auto& a, const auto& b) { return int(a.first.group) < int(b.first.group); });
    watchKeys(inner);
    replaceInner(m_shown->sections[index].box, m_shown->sections[index].inner, inner);
}

void FocusView::chainTabOrder() {
    // A rebuilt section's widgets join the end of the window's focus chain: Tab would reach
    // the Continue cards after the lists once their briefs came. The chain is laid again
    // from the page down: the sections in reading order, each as it was made (its header's
    // button, then its cards or rows).
    QWidget* previous = nullptr;
    const auto chain = [&previous](const Section& section) {
        if (!section.inner)
            return;
        for (QWidget* widget : section.inner->findChildren<QWidget*>()) {
            if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisibleTo(section.inner))
                continue;
            if (previous)
                QWidget::setTabOrder(previous, widget);
            previous = widget;
        }
    };
    chain(m_shown->continueSection);
    for (const Section& section : m_shown->sections)
        chain(section);
}

void FocusView::arrange() {
    const bool wide = isWide(m_areaWidth);
    if (wide) {
        m_inboxBox->setFixedWidth(int(inboxWidth(m_areaWidth)));
    } else {
        m_inboxBox->setMinimumWidth(0);
        m_inboxBox->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    if (m_shown->wide == wide)
        return;
    m_shown->wide = wide;
    m_listsLayout->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_listsLayout->setSpacing(wide ? 32 : 28);
}

} // namespace orvane
