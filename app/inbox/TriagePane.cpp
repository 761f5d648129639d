/*
 * Shows one capture of the inbox with its text, properties and decision buttons, and carries out
 * what the person decides. Signals from the inbox and workspace stores lead to update, which takes
 * a snapshot of everything shown and rebuilds the widgets only when it differs from the last one.
 * Buttons and the router's page keys both end in decide, which starts a coroutine that awaits the
 * store and then moves the router to a neighbouring capture. Every lookup goes by the issue id,
 * since the capture can leave the store's list at any time.
 */
#include "app/inbox/TriagePane.h"

#include "app/inbox/InboxTasks.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/shell/AppModel.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/page/PageViewPicker.h"
#include "design/page/WrapLayout.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Chips.h"
#include "design/views/MarkdownTextView.h"
#include "design/views/PullDownButton.h"
#include "design/views/StateViews.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/workspace/RelativeDate.h"
#include "kit/workspace/RowLabels.h"
#include "kit/workspace/WorkspaceStore.h"

#include <qcoro/qcorotask.h>

namespace orvane {

namespace {

const QString loadingLabel = QStringLiteral("Loading captures…");

// Builds the selection that stands for a capture's triage page. It is compared with the top of the
// router's path as well as navigated to, so both uses must build it the same way.
ContentSelection triageOf(const QString& issueId) {
    return ContentSelection::of(ContentSelection::Kind::triage, issueId);
}

// The card around the four properties: a hairline border with rounded corners.
class PropertiesCard : public QWidget {
public:
    explicit PropertiesCard(QWidget* parent = nullptr)
        : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(OrvaneColor::border(), 1));
        painter.setBrush(Qt::NoBrush);
        // Moved in by half a pixel so that the one-pixel pen is centred within pixels and no side
        // is clipped at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

// A button whose label is a row of an optional symbol, a text and a key cap.
// The decision bar: the decisions, then the J/K hint and Cancel at the trailing end. Where one
// line cannot hold the decisions beside the rest, the hint and Cancel go on a line of their
// own under them, so no button is squeezed under its label.
class ActionBar : public QWidget {
public:
    ActionBar()
        : m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this)) {}

    // Must be called before the bar can arrange itself; until then arrange returns early. The
    // decisions take the stretch, which keeps the trailing part at the far end of the line.
    void setParts(QWidget* decisions, QWidget* trailing) {
        m_decisions = decisions;
        m_trailing = trailing;
        m_layout->addWidget(decisions, 1);
        m_layout->addWidget(trailing, 0, Qt::AlignTop);
    }
    QBoxLayout* boxLayout() const { return m_layout; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        arrange();
    }
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        arrange();
    }

private:
    // Compares the width both parts ask for with the width inside the margins. With margins of 28
    // and spacing of 16, a bar 600 wide has room for 544: decisions of 370 and a trailing part of
    // 150 need 536 and share a line, while decisions of 380 need 546 and push the trailing part
    // below.
    void arrange() {
        if (!m_decisions || !m_trailing)
            return;
        const QMargins margins = m_layout->contentsMargins();
        const int room = width() - margins.left() - margins.right();
        const int oneLine =
            m_decisions->sizeHint().width() + m_layout->spacing() + m_trailing->sizeHint().width();
        const auto direction = oneLine <= room ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        // Leaving the layout alone when nothing changes keeps a resize from starting another round
        // of layout.
        if (m_layout->direction() == direction)
            return;
        m_layout->setDirection(direction);
        // Beside the decisions the trailing part is held level with their first line, however many
        // lines they wrap to. Under them it has a row to itself and needs no alignment.
        m_layout->setAlignment(m_trailing,
                               direction == QBoxLayout::LeftToRight ? Qt::AlignTop : Qt::Alignment());
    }

    QBoxLayout* m_layout;
    QPointer<QWidget> m_decisions;
    QPointer<QWidget> m_trailing;
};

// Builds a button from child widgets in place of its own text, with the key shown as a cap at the
// end. The key is only drawn here; the key press itself arrives through the router in onPageKey.
QPushButton* keyButton(const QString& text, const QString& key, const QString& symbol, bool prominent,
                       QWidget* parent) {
    auto* button = new QPushButton(parent);
    // The button's own text is empty, so without this it would have no name for assistive
    // technologies.
    button->setAccessibleName(text);
    button->setToolTip(text);
    if (prominent)
        button->setProperty("prominent", true);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(12, 4, 10, 4);
    row->setSpacing(6);
    // The two lambdas have different types, and the conditional needs one common type, hence the
    // explicit std::function on both sides.
    const auto textColor = prominent ? std::function<QColor()>([] { return OrvaneColor::onPrimary(); })
                                     : std::function<QColor()>([] { return OrvaneColor::text(); });
    if (!symbol.isEmpty()) {
        auto* icon = new QLabel(button);
        icon->setPixmap(OrvaneSymbols::pixmap(symbol, 14, textColor(), button->devicePixelRatioF()));
        // Symbol, text and cap let mouse events through, so the whole face acts as one button.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(icon);
    }
    auto* label = new TokenLabel(text, OrvaneFont::body(), textColor, button);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label);
    auto* cap = new KeyCap(key, button);
    cap->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(cap);
    // QPushButton works out its size hint from its own text and icon, which are empty here, and
    // ignores the layout inside it. Without this minimum the label and cap would be squeezed.
    button->setMinimumSize(row->sizeHint());
    return button;
}

// A coroutine that can outlive the pane which started it. Its parameters are therefore taken by
// value, and the store and router are guarded pointers that are tested again after the wait.
QCoro::Task<void> runDecision(QPointer<InboxStore> store, QPointer<MacRouter> router, QString issueId,
                              TriageTarget target, std::optional<QString> neighbour) {
    if (!store)
        co_return;
    co_await store->decide(issueId, target);
    // A refused decision leaves the pane on the capture, which is back in the list.
    if (!store || store->decisionError() || !router)
        co_return;
    // Only while the person is still on this capture: a late answer never replaces a page
    // opened meanwhile.
    const QList<ContentSelection>& path = router->path();
    if (path.isEmpty() || path.last() != triageOf(issueId))
        co_return;
    // Replaces the top page instead of pushing one, so decided captures do not pile up in the
    // path. Without a neighbour it passes none.
    router->replaceTop(neighbour ? std::optional<ContentSelection>(triageOf(*neighbour)) : std::nullopt);
}

} // namespace

TriagePane::TriagePane(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                       QString issueId, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_stores(std::move(stores))
    , m_issueId(std::move(issueId)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_holder = new QWidget(this);
    auto* holderLayout = new QVBoxLayout(m_holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->setSpacing(0);
    // The retry callback is kept by the load view, so it holds a guarded pointer rather than a raw
    // one.
    QPointer<InboxStore> store(inbox());
    m_loadView = new LoadStateView(
        loadingLabel, [store] { InboxTasks::refresh(store); }, m_holder, this);
    layout->addWidget(m_loadView);

    if (InboxStore* inboxStore = inbox())
        connect(inboxStore, &InboxStore::changed, this, &TriagePane::update);
    if (m_stores && m_stores->workspace())
        connect(m_stores->workspace(), &WorkspaceStore::metaChanged, this, &TriagePane::update);
    if (m_router)
        connect(m_router, &MacRouter::pageKeyChanged, this, &TriagePane::onPageKey);
    // Builds the first content, since the signals connected above report only later changes. The
    // load is asked for afterwards, when the pane already has something to show.
    update();
    loadIfEmpty();
}

InboxStore* TriagePane::inbox() const {
    return m_stores ? m_stores->inbox() : nullptr;
}

const WorkspaceLookup& TriagePane::lookup() const {
    if (m_stores && m_stores->workspace())
        return m_stores->workspace()->lookup();
    // An empty directory stands in for a missing workspace, so callers need no null check.
    return WorkspaceLookup::empty();
}

OrvaneTone TriagePane::statusTone(const std::optional<WorkflowStatusType>& type) {
    // An unknown status gets the same tone as the kinds not listed below.
    if (!type)
        return OrvaneTone::info;
    switch (type->kind()) {
    case WorkflowStatusType::backlog:
    case WorkflowStatusType::canceled:
        return OrvaneTone::faint;
    case WorkflowStatusType::started:
        return OrvaneTone::warn;
    case WorkflowStatusType::completed:
        return OrvaneTone::ok;
    default:
        return OrvaneTone::info;
    }
}

// Picks the capture to open after this one is decided: the next, or the previous at the end of the
// list. In the order a, b, c, deciding b gives c and deciding c gives b. A single capture, or an
// id that is not in the list, gives none.
std::optional<QString> TriagePane::neighbourIn(const QStringList& order, const QString& issueId) {
    const qsizetype at = order.indexOf(issueId);
    // At least two entries are needed here: for the last one, at - 1 is then 0 or more.
    if (at < 0 || order.size() < 2)
        return std::nullopt;
    return at + 1 < order.size() ? order.at(at + 1) : order.at(at - 1);
}

// Returns a copy, so the result stays valid when the store changes its list.
std::optional<IssueListItem> TriagePane::capture() const {
    if (const InboxStore* store = inbox()) {
        for (const IssueListItem& item : store->triage()) {
            if (item.issue.id == m_issueId)
                return item;
        }
    }
    return std::nullopt;
}

WorkspaceLookup::TriageTargets TriagePane::targets() const {
    const std::optional<IssueListItem> item = capture();
    const InboxStore* store = inbox();
    return item && store ? store->triageTargets(*item) : WorkspaceLookup::TriageTargets{};
}

// Flattens the groups in the store's order, so moving on from the last capture of one group leads
// to the first of the next.
QStringList TriagePane::keyboardOrder() const {
    QStringList order;
    if (const InboxStore* store = inbox()) {
        for (const TriageGroup& group : store->triageGroups()) {
            for (const IssueListItem& item : group.items)
                order.append(item.issue.id);
        }
    }
    return order;
}

std::optional<QString> TriagePane::neighbour() const {
    return neighbourIn(keyboardOrder(), m_issueId);
}

void TriagePane::decide(TriageTarget target) {
    // A key press can arrive when the capture has already left the list; nothing is sent then.
    if (!capture())
        return;
    const WorkspaceLookup::TriageTargets statuses = targets();
    // Checks again what the buttons already reflect, because the keys come here whether or not a
    // button was built for the target.
    const bool offered = target == TriageTarget::todo      ? statuses.todo.has_value()
                         : target == TriageTarget::backlog ? statuses.backlog.has_value()
                                                           : statuses.cancel.has_value();
    if (!offered)
        return;
    // Worked out before the store takes the capture out of its list.
    std::optional<QString> next = neighbour();
    // The coroutine starts at once and runs on after its returned task is dropped. Everything it
    // needs is passed in, so it does not touch this pane after the wait.
    runDecision(QPointer<InboxStore>(inbox()), m_router, m_issueId, target, std::move(next));
}

void TriagePane::assign(const std::optional<QString>& userId) {
    InboxTasks::assign(QPointer<InboxStore>(inbox()), m_app, m_issueId, userId);
}

void TriagePane::loadIfEmpty() {
    InboxStore* store = inbox();
    // Tests the list rather than the load state, so a list that was loaded and is now empty is
    // asked for again.
    if (store && store->triage().isEmpty())
        InboxTasks::load(QPointer<InboxStore>(store));
}

bool TriagePane::showsLoadError() const {
    return m_loadView->shown() == LoadStateView::Shown::error;
}

void TriagePane::onPageKey() {
    // The key is read through the optional further down, so a signal that comes without one ends
    // here.
    if (!m_router || !m_router->pageKey())
        return;
    // A pane lower in the stack, or one whose capture is gone, ignores the keys.
    const QList<ContentSelection>& path = m_router->path();
    if (path.isEmpty() || path.last() != triageOf(m_issueId) || !capture())
        return;
    switch (m_router->pageKey()->key) {
    case PageKey::todo:
        decide(TriageTarget::todo);
        break;
    case PageKey::backlog:
        decide(TriageTarget::backlog);
        break;
    case PageKey::cancel:
        decide(TriageTarget::cancel);
        break;
    case PageKey::next:
        step(1);
        break;
    case PageKey::previous:
        step(-1);
        break;
    }
}

// Moves by one capture in keyboard order and stays put at either end. In a list of three, a step
// of 1 from index 2 gives 3, which is out of range, so the page does not change.
void TriagePane::step(int delta) {
    const QStringList order = keyboardOrder();
    const qsizetype at = order.indexOf(m_issueId);
    if (at < 0 || !m_router)
        return;
    const qsizetype target = at + delta;
    if (target < 0 || target >= order.size())
        return; // no wrap
    m_router->replaceTop(triageOf(order.at(target)));
}

// Gathers all that the pane draws into one value, so update can compare the whole state at once.
// Anything new to be drawn has to come from here, or a change in it would not lead to a rebuild.
TriagePane::Snapshot TriagePane::snapshot() const {
    Snapshot s;
    const InboxStore* store = inbox();
    s.capture = capture();
    if (!s.capture) {
        // A missing capture means "decided" only once the store has data. Before that, or without
        // a store, it may simply not have arrived yet.
        s.shown = store && store->load().hasData ? Shown::decided : Shown::loading;
        return s;
    }
    s.shown = Shown::capture;
    const WorkspaceLookup& directory = lookup();
    const Issue& issue = s.capture->issue;
    // The store is used without a test from here on: capture() finds an item only through a store,
    // so one exists.
    s.targets = store->triageTargets(*s.capture);
    s.status = directory.status(issue.statusId);
    s.decisionError = store->decisionError();
    s.users = directory.users();
    const std::optional<Team> team = directory.team(issue.teamId);
    // A team missing from the directory shows as a dash, so its property row is never blank.
    s.teamName = team ? team->name : QStringLiteral("—");
    s.creatorName = directory.userName(issue.creatorId);
    s.assigneeName = directory.userName(issue.assigneeId);
    // Measured against the store's clock, not the system's, and fixed as text in the snapshot. The
    // age on screen therefore moves on only when a later update takes a new snapshot.
    s.age = RelativeDate::shortText(issue.createdAt, store->now());
    return s;
}

// Runs on every change of either store, including many that do not concern this capture.
void TriagePane::update() {
    if (InboxStore* store = inbox()) {
        const LoadState& load = store->load();
        // Passed on before the comparison below, because loading and error states can change while
        // the snapshot stays the same.
        m_loadView->setLoad(load.forView());
    }
    Snapshot next = snapshot();
    // A rebuild makes a new scroll area and menu, which would lose the reading position and close
    // an open menu, so an equal snapshot changes nothing.
    if (m_last && *m_last == next)
        return;
    rebuild(next);
    // Moved only after the rebuild, which still reads from it.
    m_last = std::move(next);
}

// Forgets the pointers into the old content without deleting anything; the widgets go with their
// parent in rebuild.
void TriagePane::clearParts() {
    m_statusText.clear();
    m_statusTone = OrvaneTone::info;
    m_propertyValues.clear();
    m_todoButton = nullptr;
    m_backlogButton = nullptr;
    m_cancelButton = nullptr;
    m_assignButton = nullptr;
    m_closeButton = nullptr;
    m_openIssueButton = nullptr;
    m_errorLabel = nullptr;
    m_contextView = nullptr;
}

void TriagePane::rebuild(const Snapshot& snapshot) {
    // The builders set only the pointers of parts they create. Without clearing first, a target no
    // longer offered would leave its button pointer aimed at a widget about to be deleted.
    clearParts();
    m_shown = snapshot.shown;
    // The old content may hold the button whose click led here: it goes on the next turn.
    if (m_current) {
        m_current->hide();
        // Leaving the holder also takes the old content out of the holder's layout, so old and new
        // are never laid out together.
        m_current->setParent(nullptr);
        m_current->deleteLater();
    }
    switch (snapshot.shown) {
    case Shown::capture:
        m_current = buildCapture(snapshot);
        break;
    case Shown::loading:
        m_current = new LoadingRow(loadingLabel, m_holder);
        break;
    case Shown::decided:
        m_current =
            new EmptyStateView(QStringLiteral("tray"), QStringLiteral("Decided"),
                               QStringLiteral("That capture has left the Inbox."), std::nullopt, m_holder);
        break;
    }
    m_holder->layout()->addWidget(m_current);
}

// Builds the scrolled capture over a fixed action bar, and fills the member pointers and texts
// that clearParts emptied. It reads the snapshot only while building; the handlers connected here
// use m_issueId and the router.
QWidget* TriagePane::buildCapture(const Snapshot& snapshot) {
    const Issue& issue = snapshot.capture->issue;
    auto* pane = new QWidget(m_holder);
    auto* paneLayout = new QVBoxLayout(pane);
    paneLayout->setContentsMargins(0, 0, 0, 0);
    paneLayout->setSpacing(0);

    auto* scroll = new QScrollArea(pane);
    // Lets the content follow the viewport's width, so the texts wrap; with no horizontal scroll
    // bar, wider content could not be reached.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* scrolled = new QWidget(scroll);
    auto* pinned = new QHBoxLayout(scrolled);
    pinned->setContentsMargins(0, 0, 0, 0);
    auto* column = new QWidget(scrolled);
    column->setMaximumWidth(800);
    // The column takes the width first, up to its maximum of 800, and the spacer after it takes
    // the rest. In a viewport of 1000 the column is 800 wide at the left with 200 free beside it.
    pinned->addWidget(column, 1);
    pinned->addStretch(0);
    auto* parts = new QVBoxLayout(column);
    parts->setContentsMargins(28, 28, 28, 28);
    parts->setSpacing(20);

    // Header: identifier, status, who captured it and when, close.
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new TokenLabel(
        issue.identifier, OrvaneFont::monospaced(OrvaneFont::Style::subheadline),
        [] { return OrvaneColor::textFaint(); }, column));
    // A status missing from the directory leaves the word "Triage" in the info tone.
    m_statusText = snapshot.status ? snapshot.status->name : QStringLiteral("Triage");
    m_statusTone =
        statusTone(snapshot.status ? std::optional<WorkflowStatusType>(snapshot.status->type) : std::nullopt);
    header->addWidget(new PillView(m_statusText, m_statusTone, column));
    auto* captured = new TokenLabel(
        QStringLiteral("Captured by ") + snapshot.creatorName + QStringLiteral(" · ") + snapshot.age,
        OrvaneFont::subheadline(), [] { return OrvaneColor::textFaint(); }, column);
    // The header has one line, so this text is the part that shortens when space runs out; the
    // stretch below gives it what the others leave.
    captured->setElided(true);
    captured->setObjectName(QStringLiteral("capturedBy"));
    header->addWidget(captured, 1);
    m_closeButton = new QToolButton(column);
    m_closeButton->setIcon(OrvaneSymbols::icon(QStringLiteral("xmark"), OrvaneColor::textMuted()));
    m_closeButton->setAccessibleName(QStringLiteral("Close"));
    m_closeButton->setToolTip(QStringLiteral("Close (Esc)"));
    m_closeButton->setAutoRaise(true);
    connect(m_closeButton, &QToolButton::clicked, this, [this] {
        if (m_router)
            m_router->pop();
    });
    header->addWidget(m_closeButton);
    parts->addLayout(header);

    auto* title = new TokenLabel(
        issue.title, OrvaneFont::title(QFont::DemiBold), [] { return OrvaneColor::textStrong(); }, column);
    title->setWordWrap(true);
    title->setObjectName(QStringLiteral("title"));
    parts->addWidget(title);

    // The captured context.
    if (issue.descriptionMd && !issue.descriptionMd->trimmed().isEmpty()) {
        m_contextView = new MarkdownTextView(*issue.descriptionMd, {}, OrvaneColor::Token::textBody, column);
    } else {
        // Reached for a missing description and for one of nothing but white space.
        m_contextView = new TokenLabel(
            QStringLiteral("No context captured yet."), OrvaneFont::body(),
            [] { return OrvaneColor::textFaint(); }, column);
    }
    parts->addWidget(m_contextView);

    // Properties.
    QStringList labelNames;
    for (const Label& label : snapshot.capture->labels)
        labelNames.append(label.name);
    // Values and names are paired by index in the loop below, so both lists must keep the same
    // order and length.
    m_propertyValues = {snapshot.teamName, priorityLabel(priorityRank(issue.priority)), snapshot.assigneeName,
                        labelNames.isEmpty() ? QStringLiteral("No labels")
                                             : labelNames.join(QStringLiteral(", "))};
    const QStringList names{QStringLiteral("Team"), QStringLiteral("Priority"), QStringLiteral("Assignee"),
                            QStringLiteral("Labels")};
    auto* card = new PropertiesCard(column);
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Rules go between rows only; the card's border closes the top and bottom.
        if (i > 0)
            rows->addWidget(new PageRule(false, card));
        auto* row = new QVBoxLayout;
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(4);
        row->addWidget(new TokenLabel(
            names.at(i), OrvaneFont::eyebrow(0.06), [] { return OrvaneColor::textFaint(); }, card));
        auto* value = new TokenLabel(
            m_propertyValues.at(i), OrvaneFont::body(), [] { return OrvaneColor::text(); }, card);
        value->setElided(true);
        row->addWidget(value);
        rows->addLayout(row);
    }
    parts->addWidget(card);

    if (snapshot.decisionError) {
        m_errorLabel = new TokenLabel(
            *snapshot.decisionError, OrvaneFont::callout(), [] { return OrvaneColor::danger(); }, column);
        m_errorLabel->setWordWrap(true);
        parts->addWidget(m_errorLabel);
    }

    m_openIssueButton = new QPushButton(QStringLiteral("Open the full issue"), column);
    m_openIssueButton->setProperty("link", true);
    m_openIssueButton->setCursor(Qt::PointingHandCursor);
    connect(m_openIssueButton, &QPushButton::clicked, this, [this] {
        // Pushed on top, so going back returns to this pane, unlike the moves between captures,
        // which replace it.
        if (m_router)
            m_router->push(ContentSelection::of(ContentSelection::Kind::issue, m_issueId));
    });
    parts->addWidget(m_openIssueButton, 0, Qt::AlignLeft);
    parts->addStretch(1);

    scroll->setWidget(scrolled);
    paneLayout->addWidget(scroll, 1);
    paneLayout->addWidget(new PageRule(false, pane));
    // Outside the scroll area, so the decisions stay in view however long the captured text is.
    paneLayout->addWidget(buildActionBar(snapshot));
    return pane;
}

QWidget* TriagePane::buildActionBar(const Snapshot& snapshot) {
    // Made without a parent; adding it to the pane's layout in buildCapture gives it one.
    auto* bar = new ActionBar;
    bar->setObjectName(QStringLiteral("TriageActions"));
    QBoxLayout* outer = bar->boxLayout();
    outer->setContentsMargins(28, 12, 28, 12);
    outer->setSpacing(16);
    // The decisions wrap onto a second line when the pane is too narrow for one.
    auto* decisions = new QWidget(bar);
    auto* row = new WrapLayout(8, decisions);
    row->setContentsMargins(0, 0, 0, 0);
    const QString moveTo = QStringLiteral("Move to ");
    // A decision button exists only for a target the snapshot offers, so its pointer can be null.
    // The label carries the team's own name for the status.
    if (snapshot.targets.todo) {
        m_todoButton = keyButton(moveTo + snapshot.targets.todo->name, QStringLiteral("T"),
                                 QStringLiteral("checkmark"), true, decisions);
        connect(m_todoButton, &QPushButton::clicked, this, [this] { decide(TriageTarget::todo); });
        row->addWidget(m_todoButton);
    }
    if (snapshot.targets.backlog) {
        m_backlogButton = keyButton(moveTo + snapshot.targets.backlog->name, QStringLiteral("B"), QString(),
                                    false, decisions);
        connect(m_backlogButton, &QPushButton::clicked, this, [this] { decide(TriageTarget::backlog); });
        row->addWidget(m_backlogButton);
    }

    // Its menu's mark sits on the text line, as the page's other pull-downs draw it.
    m_assignButton = new PullDownButton(QStringLiteral("Assign"), decisions);
    m_assignButton->setSymbol(QStringLiteral("person"));
    auto* menu = new QMenu(m_assignButton);
    connect(menu->addAction(QStringLiteral("Unassigned")), &QAction::triggered, this,
            [this] { assign(std::nullopt); });
    const std::optional<QString>& current = snapshot.capture->issue.assigneeId;
    for (const User& user : snapshot.users) {
        // Falls back to the email for a user with no name or an empty one, so every entry has a
        // label.
        QString label = user.name && !user.name->isEmpty() ? *user.name : user.email;
        if (current && *current == user.id)
            label += QStringLiteral(" (now)");
        // Copied for the handler, which runs long after the snapshot that holds this user is gone.
        const QString userId = user.id;
        connect(menu->addAction(label), &QAction::triggered, this, [this, userId] { assign(userId); });
    }
    m_assignButton->setMenu(menu);
    row->addWidget(m_assignButton);

    auto* trailing = new QWidget(bar);
    auto* trailingRow = new QHBoxLayout(trailing);
    trailingRow->setContentsMargins(0, 0, 0, 0);
    trailingRow->setSpacing(16);
    auto* hint = new QWidget(trailing);
    auto* hintRow = new QHBoxLayout(hint);
    hintRow->setContentsMargins(0, 0, 0, 0);
    hintRow->setSpacing(4);
    hintRow->addWidget(new KeyCap(QStringLiteral("J"), hint));
    hintRow->addWidget(new KeyCap(QStringLiteral("K"), hint));
    hintRow->addWidget(new TokenLabel(
        QStringLiteral("move"), OrvaneFont::subheadline(), [] { return OrvaneColor::textFaint(); }, hint));
    hint->setAccessibleName(QStringLiteral("J and K move between captures"));
    trailingRow->addWidget(hint, 0, Qt::AlignTop);
    // On a line of its own, Cancel keeps to the trailing end.
    trailingRow->addStretch(1);

    // Cancel sits with the hint, away from the other decisions, and goes under them with it when
    // the bar is narrow.
    if (snapshot.targets.cancel) {
        m_cancelButton = keyButton(QStringLiteral("Cancel"), QStringLiteral("C"), QString(), false, trailing);
        m_cancelButton->setProperty("destructive", true);
        connect(m_cancelButton, &QPushButton::clicked, this, [this] { decide(TriageTarget::cancel); });
        trailingRow->addWidget(m_cancelButton, 0, Qt::AlignTop);
    }
    // Handed over once both parts are filled, since the bar compares their size hints.
    bar->setParts(decisions, trailing);
    return bar;
}

} // namespace orvane
