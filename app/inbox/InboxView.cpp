/*
 * Builds the inbox page: a list of captures awaiting a decision and of updates, beside a right
 * column that holds the open capture's pane or a placeholder. Store and workspace signals lead to
 * update(), which refreshes the head, rebuilds the rows as plain values in the list model and then
 * settles the right column. The router says which capture is open, and its path changes drive the
 * list's width, the selection and the right column. Rows are known by prefixed string keys, which
 * clicks and context menus turn back into a ContentSelection. Work started through InboxTasks is
 * not awaited here; the list follows when the store signals a change.
 */
#include "app/inbox/InboxView.h"

#include "app/inbox/InboxTasks.h"

#include <algorithm>
#include <QAbstractListModel>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "app/inbox/NotificationRow.h"
#include "app/inbox/TriagePane.h"
#include "app/shell/AppModel.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/page/PageRows.h"
#include "design/page/PageViewPicker.h"
#include "design/page/SectionLoading.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/ElidedLine.h"
#include "design/views/IssueRowView.h"
#include "kit/app/AppServices.h"
#include "kit/app/OrvaneRoute.h"
#include "kit/app/WebHandoff.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/workspace/RowLabels.h"
#include "kit/workspace/WorkspaceStore.h"

#include <qcoro/qcorotask.h>

namespace orvane {

namespace {

using Entry = InboxView::ListEntry;

// Side margin of everything paintOther draws. otherHeight takes it off twice, so a list 360 wide
// wraps its texts at 304.
constexpr int inset = 28;
// The prefixes keep a capture and a notification with equal ids apart. triagePrefix is also joined
// to the router's capture id to select its row, so the key made in data() and the one passed to
// setSelected must stay alike.
const QString triagePrefix = QStringLiteral("triage:");
const QString notificationPrefix = QStringLiteral("notification:");

// Reverses the key made in data(): "triage:42" gives kind triage with id "42". A key with neither
// prefix, such as the empty text of an invalid QVariant, gives nullopt, and the callers then do
// nothing.
std::optional<ContentSelection> selectionOfKey(const QString& key) {
    if (key.startsWith(triagePrefix))
        return ContentSelection::of(ContentSelection::Kind::triage, key.mid(triagePrefix.size()));
    if (key.startsWith(notificationPrefix))
        return ContentSelection::of(ContentSelection::Kind::notification, key.mid(notificationPrefix.size()));
    return std::nullopt;
}

QColor noteColor(Entry::Tone tone) {
    switch (tone) {
    case Entry::Tone::warning:
        return OrvaneColor::warning();
    case Entry::Tone::danger:
        return OrvaneColor::danger();
    case Entry::Tone::faint:
        break;
    }
    return OrvaneColor::textFaint();
}

} // namespace

// The list's entries with what their rows draw.
class InboxListModel : public QAbstractListModel {
public:
    enum Role { EntryRole = Qt::UserRole + 200 };

    // One list line as plain values. entry is set for each line, issue only for captures and
    // notification only for notifications; the parts not used stay default. rebuildList compares
    // all three to decide whether the view needs a reset.
    struct Row {
        Entry entry;
        IssueRowModel issue;
        NotificationInboxEntry notification;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rows.size())
            return {};
        const Entry& entry = rows.at(index.row()).entry;
        // Only these two types have an id and count as rows. Heads, notes, empty states, group
        // headers and the load-more line return no id, so selectionOfKey has nothing to open for
        // them.
        const bool isRow = entry.type == Entry::Type::capture || entry.type == Entry::Type::notification;
        switch (role) {
        case PageRows::IdRole:
            if (isRow)
                return (entry.type == Entry::Type::capture ? triagePrefix : notificationPrefix) + entry.id;
            return {};
        case PageRows::KindRole:
            if (isRow)
                return int(PageRows::Kind::row);
            return int(entry.type == Entry::Type::sectionHead ? PageRows::Kind::sectionHead
                                                              : PageRows::Kind::other);
        case PageRows::MinHeightRole:
            return 40;
        case Qt::DisplayRole:
            return entry.text;
        case Qt::AccessibleTextRole:
            if (entry.type == Entry::Type::capture)
                return IssueRowView::accessibleName(rows.at(index.row()).issue);
            if (entry.type == Entry::Type::notification)
                return NotificationRow::accessibleText(rows.at(index.row()).notification, now);
            return entry.text;
        case Qt::AccessibleDescriptionRole:
            if (entry.type == Entry::Type::capture)
                return IssueRowView::accessibleDescription(rows.at(index.row()).issue);
            return entry.detail;
        case Qt::SizeHintRole:
            // Rows get an invalid variant, which leaves their height to the delegate. The other
            // entries are measured here because their wrapped texts depend on the list's width.
            return isRow ? QVariant() : QVariant(QSize(width, otherHeight(entry)));
        // Gives the row number, not the entry itself.
        case EntryRole:
            return index.row();
        default:
            return {};
        }
    }

    // Each sum must match the gaps used in paintOther, or texts are cut or leave holes. A note
    // whose text wraps to 36 px gets 36 + 16 = 52, and paintOther insets it by 8 above and 8
    // below.
    int otherHeight(const Entry& entry) const {
        const int textWidth = width - 2 * inset;
        switch (entry.type) {
        case Entry::Type::note:
            return wrappedTextHeight(OrvaneFont::callout(), entry.text, textWidth) + 16;
        case Entry::Type::sectionHead:
            return 16 + QFontMetrics(OrvaneFont::headline()).height() + 4 +
                   wrappedTextHeight(OrvaneFont::subheadline(), entry.detail, textWidth) + 10;
        case Entry::Type::emptyState:
            return 20 + QFontMetrics(OrvaneFont::headline()).height() + 6 +
                   wrappedTextHeight(OrvaneFont::subheadline(), entry.detail, textWidth) + 20;
        case Entry::Type::groupHeader:
            return 10 + QFontMetrics(OrvaneFont::eyebrow(0.06)).height() + 4;
        case Entry::Type::loadMore:
            // The two tens are the vertical margins of the holder made in placeListWidgets, which
            // leaves 28 for the button.
            return 10 + 28 + 10;
        default:
            return 40;
        }
    }

    // Takes the list by value, so the model's own rows can be passed back in, as setBodyWidth does
    // to have the heights asked for again. Both callers run placeListWidgets afterwards.
    void reset(QList<Row> next) {
        beginResetModel();
        rows = std::move(next);
        endResetModel();
    }

    QList<Row> rows;
    // Kept equal to the list's fixed width by setBodyWidth, which resets the model when it
    // changes, since otherHeight reads it.
    int width = 360;
    IssueRowLayout layout = IssueRowLayout::phone;
    // One moment shared by all notification rows and their accessible texts; it stands still
    // between rebuilds.
    QDateTime now;
};

namespace {

// Reads the model's rows by index instead of through data(), so it works only on a view that shows
// this same model.
class InboxRowsDelegate : public PageRowsDelegate {
public:
    InboxRowsDelegate(PageRows* rows, InboxListModel* model)
        : PageRowsDelegate(rows)
        , model_(model) {}

    void paintContent(QPainter* painter, const QRect& rect, const QModelIndex& index) const override {
        const InboxListModel::Row& row = model_->rows.at(index.row());
        painter->save();
        // Whatever is not a capture is painted as a notification, so this relies on being called
        // only for entries whose KindRole is row.
        if (row.entry.type == Entry::Type::capture)
            IssueRowView::paint(*painter, rect, row.issue, model_->layout);
        else
            NotificationRow::paint(*painter, rect, row.notification, model_->now);
        painter->restore();
    }

    // Draws the entries that are not rows. The gaps here are counted again in otherHeight, so a
    // change to one needs the same change in the other.
    void paintOther(QPainter* painter, const QRect& rect, const QModelIndex& index) const override {
        const Entry& entry = model_->rows.at(index.row()).entry;
        painter->save();
        painter->fillRect(rect, OrvaneColor::background());
        const QRect inner = rect.adjusted(inset, 0, -inset, 0);
        switch (entry.type) {
        case Entry::Type::note: {
            painter->setFont(OrvaneFont::callout());
            painter->setPen(noteColor(entry.tone));
            painter->drawText(inner.adjusted(0, 8, 0, -8), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                              entry.text);
            break;
        }
        case Entry::Type::sectionHead: {
            QFont title = OrvaneFont::headline();
            painter->setFont(title);
            painter->setPen(OrvaneColor::textStrong());
            const int titleHeight = QFontMetrics(title).height();
            const QRect titleRect(inner.left(), inner.top() + 16, inner.width(), titleHeight);
            painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter, entry.text);
            // Tests whether a count was given, not its value, so a head with nothing in it still
            // shows "0".
            if (entry.count) {
                // Measured with the title's font, before the painter switches to the smaller one,
                // so that the number starts 8 px after the title's text.
                const int x = inner.left() + QFontMetrics(title).horizontalAdvance(entry.text) + 8;
                painter->setFont(OrvaneFont::subheadline());
                painter->setPen(OrvaneColor::textFaint());
                painter->drawText(QRect(x, titleRect.top(), inner.right() - x, titleHeight),
                                  Qt::AlignLeft | Qt::AlignVCenter, QString::number(*entry.count));
            }
            painter->setFont(OrvaneFont::subheadline());
            painter->setPen(OrvaneColor::textMuted());
            // QRect::bottom() is top + height - 1, so adding 5 leaves the gap of 4 that
            // otherHeight counts: a title 20 high starting at 16 has its bottom at 35, and the
            // detail starts at 40.
            painter->drawText(QRect(inner.left(), titleRect.bottom() + 5, inner.width(), inner.height()),
                              Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, entry.detail);
            break;
        }
        case Entry::Type::emptyState: {
            const QFont title = OrvaneFont::headline();
            const int titleHeight = QFontMetrics(title).height();
            const QPixmap symbol = OrvaneSymbols::pixmap(QStringLiteral("tray"), 20, OrvaneColor::textFaint(),
                                                         painter->device()->devicePixelRatioF());
            // Centres the 20 px symbol on the title's line: a title 24 high moves it down by 2.
            // The title then starts 28 px in, past the symbol and a gap of 8.
            painter->drawPixmap(QPoint(inner.left(), inner.top() + 20 + (titleHeight - 20) / 2), symbol);
            painter->setFont(title);
            painter->setPen(OrvaneColor::textStrong());
            painter->drawText(QRect(inner.left() + 28, inner.top() + 20, inner.width() - 28, titleHeight),
                              Qt::AlignLeft | Qt::AlignVCenter, entry.text);
            painter->setFont(OrvaneFont::subheadline());
            painter->setPen(OrvaneColor::textMuted());
            painter->drawText(
                QRect(inner.left(), inner.top() + 26 + titleHeight, inner.width(), inner.height()),
                Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, entry.detail);
            break;
        }
        case Entry::Type::groupHeader: {
            painter->setFont(OrvaneFont::eyebrow(0.06));
            painter->setPen(OrvaneColor::textFaint());
            painter->drawText(inner.adjusted(0, 10, 0, -4), Qt::AlignLeft | Qt::AlignVCenter, entry.text);
            break;
        }
        // A load-more entry gets just the background; its button is a real widget laid over the
        // line by placeListWidgets.
        default:
            break;
        }
        painter->restore();
    }

private:
    InboxListModel* model_;
};

} // namespace

InboxView::InboxView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                     QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_stores(std::move(stores)) {
    // The lambdas below capture this weak pointer, so after the store is destroyed they do nothing
    // instead of reaching a dead object. It is null from the start when there are no stores.
    QPointer<InboxStore> store(inbox());

    m_markAllRead =
        new QPushButton(OrvaneSymbols::icon(QStringLiteral("checkmark.circle"), OrvaneColor::text()),
                        QStringLiteral("Mark all read"));
    // The returned task is dropped: a QCoro task starts at once and runs on after its handle is
    // gone.
    connect(m_markAllRead, &QPushButton::clicked, this, [store] { InboxTasks::markAllRead(store); });
    m_capture = new QPushButton(OrvaneSymbols::icon(QStringLiteral("plus"), OrvaneColor::text()),
                                QStringLiteral("Capture issue"));
    m_capture->setToolTip(QStringLiteral("Capture an issue (C)"));
    connect(m_capture, &QPushButton::clicked, this, [this] {
        if (m_router)
            m_router->openComposer();
    });
    const NotificationFilter current = store ? store->filter() : NotificationFilter(NotificationFilter::all);
    // The option values are the filter's wire strings: fromWire reads a picked one back, and
    // updateHead compares them with the store's filter.
    m_picker = new PageViewPicker({{QStringLiteral("all"), QStringLiteral("All")},
                                   {QStringLiteral("unread"), QStringLiteral("Unread")},
                                   {QStringLiteral("mentions"), QStringLiteral("Mentions")}},
                                  current.wireValue());
    connect(m_picker, &PageViewPicker::selectionChanged, this, [store](const QVariant& value) {
        if (store)
            store->setFilter(NotificationFilter::fromWire(value.toString()));
    });
    m_head = new PageHead(QStringLiteral("Inbox"), std::nullopt, std::nullopt, {m_markAllRead, m_capture},
                          {m_picker});

    // The body: the list, a rule and the right column, under the load state.
    auto* columns = new QWidget;
    auto* row = new QHBoxLayout(columns);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_rows = new PageRows(columns);
    m_model = new InboxListModel(this);
    m_rows->setItemDelegate(new InboxRowsDelegate(m_rows, m_model));
    m_rows->setModel(m_model);
    m_rows->setPinsHeaders(false);
    // The rows lie on the page's own fill; naming it lets their glyphs and chips come from kept
    // pictures.
    m_rows->setBackdrop([] { return OrvaneColor::windowBackground(); });
    m_rows->setOpen([this](const QVariant& id) {
        if (const auto row = selectionOfKey(id.toString()))
            openRow(*row);
    });
    connect(m_rows, &PageRows::rowContextMenuRequested, this, [this](const QVariant& id, const QPoint& at) {
        const auto row = selectionOfKey(id.toString());
        if (!row)
            return;
        // popup() returns at once, so the menu lives on the heap. The view is its parent, and
        // without deletion on close each right click would leave another menu behind until the
        // view goes.
        QMenu* menu = contextMenu(*row);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(at);
    });
    row->addWidget(m_rows);
    row->addWidget(new PageRule(true, columns));
    m_right = new QWidget(columns);
    auto* rightLayout = new QVBoxLayout(m_right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    // The list has a fixed width, so the stretch gives all remaining room to the right column.
    row->addWidget(m_right, 1);
    m_loadView = new LoadStateView(
        QStringLiteral("Loading captures…"), [store] { InboxTasks::refresh(store); }, columns);

    m_body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->addWidget(m_loadView);
    // QWidget has no signal for a resize, so eventFilter watches the body and passes its new width
    // on.
    m_body->installEventFilter(this);
    // The list's width comes from the body's: the body must not take its minimum from the list.
    m_body->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pageLayout(m_head, m_body, this));

    if (store)
        connect(store, &InboxStore::changed, this, &InboxView::update);
    if (m_stores && m_stores->workspace())
        connect(m_stores->workspace(), &WorkspaceStore::metaChanged, this, &InboxView::update);
    if (m_router) {
        // A path change can alter the list's width and selection as well, so it has its own
        // handler; a sidebar change only has the right column looked at again.
        connect(m_router, &MacRouter::pathChanged, this, &InboxView::onPathChanged);
        connect(m_router, &MacRouter::sidebarChanged, this, &InboxView::updateRightColumn);
        connect(m_router, &MacRouter::refreshTokenChanged, this, &InboxView::onRefreshToken);
    }
    m_loads = new LoadsOnce(
        this, [store](CancellationToken) { return InboxTasks::load(store); },
        m_router ? int(m_router->refreshToken()) : 0);
    // Without a router the path counts as empty, as if no page were open.
    m_loads->setPathEmpty(!m_router || m_router->path().isEmpty());
    // Both calls use the widgets and the model made above, so they come last. The width goes
    // first, so that update() fills a list whose texts already wrap at the width in use.
    setBodyWidth(m_body->width());
    update();
}

InboxView::~InboxView() = default;

// The list takes 46 % of the body, held between 360 and 620: with a capture open, a body of 700
// gives 360 (322 is too small), 1000 gives 460 and 1500 gives 620 (690 is too much). With none
// open the result is never narrower than that.
double InboxView::listWidth(double bodyWidth, bool captureOpen) {
    const double beside = std::min(std::max(bodyWidth * 0.46, 360.0), 620.0);
    if (captureOpen)
        return beside;
    // With only the empty pane's few lines beside it, the list takes the room they do not need,
    // rather than cutting its titles beside an empty column.
    return std::max(beside, std::min(bodyWidth - emptyPaneWidth, widestIdleList));
}

// Worded by filter, because an empty list under "unread" or "mentions" does not mean that there
// are no updates at all.
QString InboxView::emptyUpdatesText(const NotificationFilter& filter) {
    switch (filter.kind()) {
    case NotificationFilter::mentions:
        return QStringLiteral("Nobody has mentioned you yet.");
    case NotificationFilter::unread:
        return QStringLiteral("You've read everything.");
    default:
        return QStringLiteral("No updates yet.");
    }
}

// Null when there are no stores. The callers test for it themselves or pass the pointer on to
// InboxTasks, which does.
InboxStore* InboxView::inbox() const {
    return m_stores ? m_stores->inbox() : nullptr;
}

// Falls back to an empty lookup, so callers can go through users and teams without testing for a
// workspace.
const WorkspaceLookup& InboxView::lookup() const {
    if (m_stores && m_stores->workspace())
        return m_stores->workspace()->lookup();
    return WorkspaceLookup::empty();
}

bool InboxView::showsLoading() const {
    return m_loadView->shown() == LoadStateView::Shown::loading;
}

bool InboxView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_body && event->type() == QEvent::Resize)
        setBodyWidth(m_body->width());
    // The resize is only observed: passing it on to the base class lets the body still handle it.
    return QWidget::eventFilter(watched, event);
}

// Runs on each resize of the body, and on path changes because an open capture narrows the list.
// The early return spares the view a reset when the width is unchanged; the model's width is
// tested too, since it starts from its own default.
void InboxView::setBodyWidth(double width) {
    const double next = listWidth(width, m_router && m_router->triageIssueId());
    m_rows->setFixedWidth(int(next));
    if (next == m_listWidth && m_model->width == int(next))
        return;
    m_listWidth = next;
    m_model->width = int(next);
    // Chosen by the list's own width, not the window's, so opening a capture can switch the rows
    // to the narrower layout.
    const IssueRowLayout layout = usesWideRows(next) ? IssueRowLayout::wide : IssueRowLayout::phone;
    m_model->layout = layout;
    // Heights of wrapped texts follow the width; the rows' texts do not.
    m_model->reset(m_model->rows);
    placeListWidgets();
}

QList<InboxView::ListEntry> InboxView::entries() const {
    QList<ListEntry> out;
    for (const InboxListModel::Row& row : m_model->rows)
        out.append(row.entry);
    return out;
}

// The captures and notifications from top to bottom as the list shows them, leaving out heads,
// notes and the load-more line. Read from the model rather than the store, so it agrees with what
// is on screen.
QList<ContentSelection> InboxView::order() const {
    QList<ContentSelection> out;
    for (const InboxListModel::Row& row : m_model->rows) {
        if (row.entry.type == Entry::Type::capture)
            out.append(ContentSelection::of(ContentSelection::Kind::triage, row.entry.id));
        else if (row.entry.type == Entry::Type::notification)
            out.append(ContentSelection::of(ContentSelection::Kind::notification, row.entry.id));
    }
    return out;
}

// Hides QWidget::update(): a plain update() in this class rebuilds the page's content instead of
// asking for a repaint.
void InboxView::update() {
    if (InboxStore* store = inbox()) {
        const LoadState& load = store->load();
        m_loadView->setLoad(load.forView());
    }
    updateHead();
    rebuildList();
    updateRightColumn();
}

void InboxView::updateHead() {
    const InboxStore* store = inbox();
    const qint64 unread = store ? store->unreadCount() : 0;
    m_head->setCount(unread > 0 ? std::optional<QString>(QString::number(unread) + QStringLiteral(" unread"))
                                : std::nullopt);
    m_markAllRead->setEnabled(unread > 0);
    // Written only when the store's filter differs from what the picker shows, so a pick that has
    // just gone through setFilter is not set on the picker a second time.
    if (store && m_picker->selection().toString() != store->filter().wireValue())
        m_picker->setSelection(store->filter().wireValue());
}

// Builds the complete list anew and hands it to the model only if something differs. The order is:
// a decision error, the captures, teams that cannot receive captures, the updates, and the
// load-more line. Without a store the present rows stay.
void InboxView::rebuildList() {
    const InboxStore* store = inbox();
    if (!store)
        return;
    const WorkspaceLookup& directory = lookup();
    const QDateTime now = store->now();
    // Read once for the whole list: finding the system's zone reads the file system.
    const QLocale locale;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    QList<InboxListModel::Row> rows;
    // For entries that draw nothing but their own texts; captures and notifications fill a Row
    // themselves.
    const auto add = [&rows](Entry entry) { rows.append(InboxListModel::Row{std::move(entry), {}, {}}); };

    if (const auto& error = store->decisionError())
        add(Entry{Entry::Type::note, {}, *error, {}, std::nullopt, Entry::Tone::danger});

    const QList<TriageGroup> groups = store->triageGroups();
    QString description = QStringLiteral("Move each capture to Todo or Backlog, or cancel it.");
    // The same threshold of two decides on the group headers below, so the two must change
    // together. Captures of a single team get neither the sentence nor a header.
    if (groups.size() >= 2)
        description += QStringLiteral(" Grouped by team.");
    add(Entry{Entry::Type::sectionHead,
              {},
              QStringLiteral("Needs a decision"),
              description,
              int(store->triage().size())});
    if (store->triage().isEmpty())
        add(Entry{Entry::Type::emptyState,
                  {},
                  QStringLiteral("Nothing to decide"),
                  QStringLiteral("New captures wait here until you decide what they become.")});
    for (const TriageGroup& group : groups) {
        if (groups.size() >= 2)
            add(Entry{Entry::Type::groupHeader,
                      {},
                      group.team ? group.team->name : QStringLiteral("Unknown team")});
        for (const IssueListItem& item : group.items) {
            InboxListModel::Row row{Entry{Entry::Type::capture, item.issue.id, item.issue.title}, {}, {}};
            // The issue's texts are settled here with the directory, locale and zone read above,
            // so painting needs no lookup and the comparison below can tell when they change.
            row.issue =
                describeIssue(item, directory, RowDateStyle::created, std::nullopt, now, locale, zone);
            rows.append(std::move(row));
        }
    }
    for (const Team& team : directory.teamsWithoutTriage())
        add(Entry{Entry::Type::note,
                  {},
                  team.name +
                      QStringLiteral(" has no active triage status, so new captures for that team will not "
                                     "arrive in Inbox. Add or restore a triage status under Settings → "
                                     "Statuses."),
                  {},
                  std::nullopt,
                  Entry::Tone::warning});

    // The number is that of unread updates, not of the lines that follow: 12 listed with 3 unread
    // shows 3.
    add(Entry{Entry::Type::sectionHead,
              {},
              QStringLiteral("Updates"),
              QStringLiteral("Assignments, mentions, status changes and reminders."),
              int(store->unreadCount())});
    if (store->notifications().isEmpty())
        add(Entry{Entry::Type::note, {}, emptyUpdatesText(store->filter())});
    for (const NotificationInboxEntry& notification : store->notifications()) {
        InboxListModel::Row row{
            Entry{Entry::Type::notification, notification.id, notification.payload.title}, {}, notification};
        rows.append(std::move(row));
    }
    // A cursor means that the store has a further page. The entry only reserves the line;
    // placeListWidgets puts the button on it.
    if (store->nextCursor())
        add(Entry{Entry::Type::loadMore, {}, QStringLiteral("Load more")});

    // Set even when the rows turn out equal, so the next repaint uses the new time. It is no part
    // of the comparison, so the passing of time alone causes no reset.
    m_model->now = now;
    // A store signal that changes nothing shown leaves the view alone, keeping its button and
    // scroll place. The sizes are compared first, which keeps both at(i) calls within range.
    const bool same = [&] {
        if (rows.size() != m_model->rows.size())
            return false;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const auto& a = rows.at(i);
            const auto& b = m_model->rows.at(i);
            if (!(a.entry == b.entry && a.issue == b.issue && a.notification == b.notification))
                return false;
        }
        return true;
    }();
    if (!same) {
        // Keep the reading place across the rebuild.
        const int scrolled = m_rows->verticalScrollBar()->value();
        m_model->reset(std::move(rows));
        // The scroll bar clamps the value to its range, so a list that has become shorter can end
        // up further up.
        m_rows->verticalScrollBar()->setValue(scrolled);
    }
    placeListWidgets();
}

// Puts back what a reset takes away: the load-more button and the selection. It also runs after a
// rebuild that changed nothing, so it must cope with a button that is still in place.
void InboxView::placeListWidgets() {
    // A reset drops the widgets placed in the list.
    m_loadMore = nullptr;
    for (int i = 0; i < m_model->rowCount(); ++i) {
        if (m_model->rows.at(i).entry.type != Entry::Type::loadMore)
            continue;
        const QModelIndex index = m_model->index(i, 0);
        // Without a reset the holder is still on its line; its button is found again instead of
        // being made twice.
        if (QWidget* placed = m_rows->indexWidget(index))
            m_loadMore = placed->findChild<QPushButton*>();
        if (!m_loadMore) {
            auto* holder = new QWidget;
            auto* holderLayout = new QHBoxLayout(holder);
            holderLayout->setContentsMargins(inset, 10, inset, 10);
            m_loadMore = new QPushButton(QStringLiteral("Load more"), holder);
            QPointer<InboxStore> weak(inbox());
            connect(m_loadMore, &QPushButton::clicked, this, [weak] { InboxTasks::loadMore(weak); });
            holderLayout->addWidget(m_loadMore);
            holderLayout->addStretch(1);
            // The view takes ownership of the holder, which has no parent until then.
            m_rows->setIndexWidget(index, holder);
        }
    }
    // The selection follows the router, not the last click: an open capture "42" selects
    // "triage:42", and with none open an invalid variant is passed. A notification is therefore
    // not marked here.
    m_rows->setSelected(m_router && m_router->triageIssueId()
                            ? QVariant(triagePrefix + *m_router->triageIssueId())
                            : QVariant());
}

// Called on each store, path and sidebar change, so it returns early when the column already shows
// the right thing. Replacing the pane of the same capture would throw away whatever state it
// holds.
void InboxView::updateRightColumn() {
    const InboxStore* store = inbox();
    const std::optional<QString> open = m_router ? m_router->triageIssueId() : std::nullopt;
    if (open && m_pane && m_pane->issueId() == *open)
        return;
    QString title;
    QString message;
    if (!open) {
        if (store && !store->triage().isEmpty()) {
            title = QStringLiteral("Pick a capture");
            message = QStringLiteral("Its context and the three decisions open here. Once one is open, J and "
                                     "K move between captures.");
        } else {
            title = QStringLiteral("Nothing to decide");
            message =
                QStringLiteral("New captures open here, beside the list, until you decide what they become.");
        }
        // The two placeholders have different titles, so comparing titles is enough to tell
        // whether the message fits too.
        if (!m_pane && m_rightContent && title == m_placeholderTitle)
            return;
    }
    if (m_rightContent) {
        m_rightContent->hide();
        // Losing its parent takes the old widget out of the layout at once, while deleteLater()
        // waits for the event loop, as this call may have begun inside that very widget.
        m_rightContent->setParent(nullptr);
        m_rightContent->deleteLater();
    }
    // From here on m_pane is null while a placeholder is shown and otherwise the same widget as
    // m_rightContent.
    m_pane = nullptr;
    m_placeholderTitle = title;
    if (open) {
        // A new capture gets a fresh pane.
        m_pane = new TriagePane(m_app, m_router, m_stores, *open, m_right);
        m_rightContent = m_pane;
    } else {
        m_rightContent = new PageEmptyState(QStringLiteral("tray"), title, message, std::nullopt, m_right);
    }
    m_right->layout()->addWidget(m_rightContent);
}

void InboxView::onPathChanged() {
    // Opening a capture gives its pane the room; closing it gives the list its room back.
    if (m_body)
        setBodyWidth(m_body->width());
    if (m_router) {
        m_loads->setPathEmpty(m_router->path().isEmpty());
        if (m_router->path().isEmpty())
            m_rows->pathBecameEmpty();
        // Needed although placeListWidgets does the same: setBodyWidth returns before reaching it
        // when the width has not changed, as when one open capture replaces another.
        m_rows->setSelected(m_router->triageIssueId() ? QVariant(triagePrefix + *m_router->triageIssueId())
                                                      : QVariant());
    }
    updateRightColumn();
}

void InboxView::onRefreshToken() {
    if (!m_router)
        return;
    m_loads->setToken(int(m_router->refreshToken()));
    // The section's own load skips tokens while a page is open; an open capture is one.
    if (m_router->triageIssueId())
        InboxTasks::refresh(QPointer<InboxStore>(inbox()));
}

// A capture is pushed as it is, and the router's path signal then brings its pane into the right
// column. A notification points to something else, so its target is worked out first.
void InboxView::openRow(const ContentSelection& row) {
    if (row.kind == ContentSelection::Kind::notification) {
        openNotification(row.id);
        return;
    }
    if (m_router)
        m_router->push(row);
}

// Marks an unread notification read, then tries its targets in order: a page inside the
// application, a web link, and last the notification's own page. An id that has left the list
// since it was drawn does nothing.
void InboxView::openNotification(const QString& id) {
    InboxStore* store = inbox();
    if (!store || !m_router)
        return;
    const auto& list = store->notifications();
    const auto found = std::find_if(list.cbegin(), list.cend(),
                                    [&](const NotificationInboxEntry& entry) { return entry.id == id; });
    if (found == list.cend())
        return;
    // A copy, because setRead runs at once up to its first suspension and may change the store's
    // list, which would leave found pointing at nothing.
    const NotificationInboxEntry entry = *found;
    if (entry.isUnread())
        InboxTasks::setRead(QPointer<InboxStore>(store), id, true);
    // The same environment serves to read the route and to test its link; without services it is
    // the production one.
    const ServerEnvironment environment =
        m_app && m_app->services() ? m_app->services()->environment() : ServerEnvironment::production();
    if (const std::optional<OrvaneRoute> route = OrvaneRoute::fromNotification(entry.payload, environment)) {
        if (const auto selection = ContentSelection::fromRoute(*route)) {
            m_router->push(*selection);
            return;
        }
        if (route->kind() == OrvaneRoute::Kind::web) {
            // Only mail links and pages of the person's own server leave the application.
            if (linkMatchesServer(route->url(), environment) && m_router->openExternal)
                m_router->openExternal(route->url());
            // Outside the test above, so a link that fails it opens nothing and does not fall
            // through to the push below.
            return;
        }
    }
    // Reached when the payload gives no route, or one that is neither a page here nor a web link.
    m_router->push(ContentSelection::of(ContentSelection::Kind::notification, id));
}

// Returns a menu in each case, left empty when the store or the row is gone, so the caller needs
// no null test. The row is looked up again because the lists may have changed since it was drawn.
QMenu* InboxView::contextMenu(const ContentSelection& row) {
    auto* menu = new QMenu(this);
    QPointer<InboxStore> store(inbox());
    if (!store)
        return menu;
    if (row.kind == ContentSelection::Kind::notification) {
        const auto& list = store->notifications();
        const auto found = std::find_if(list.cbegin(), list.cend(), [&](const NotificationInboxEntry& entry) {
            return entry.id == row.id;
        });
        if (found == list.cend())
            return menu;
        const bool unread = found->isUnread();
        const QString id = row.id;
        // unread doubles as the state to set: an unread notification is sent read = true, a read
        // one false. It is fixed when the menu opens, so the action does what its label says even
        // if the state changes meanwhile.
        connect(menu->addAction(unread ? QStringLiteral("Mark read") : QStringLiteral("Mark unread")),
                &QAction::triggered, this, [store, id, unread] { InboxTasks::setRead(store, id, unread); });
        return menu;
    }
    const auto& captures = store->triage();
    const auto found = std::find_if(captures.cbegin(), captures.cend(),
                                    [&](const IssueListItem& item) { return item.issue.id == row.id; });
    if (found == captures.cend())
        return menu;
    const WorkspaceLookup::TriageTargets targets = store->triageTargets(*found);
    // The actions capture the id and weak pointers, not found, since the list it points into can
    // change while the menu is open.
    const QString issueId = row.id;
    const QString moveTo = QStringLiteral("Move to ");
    // Each move is offered only if the capture has such a target, under that status's own name.
    if (targets.todo)
        connect(menu->addAction(moveTo + targets.todo->name), &QAction::triggered, this,
                [store, issueId] { InboxTasks::decide(store, issueId, TriageTarget::todo); });
    if (targets.backlog)
        connect(menu->addAction(moveTo + targets.backlog->name), &QAction::triggered, this,
                [store, issueId] { InboxTasks::decide(store, issueId, TriageTarget::backlog); });
    QMenu* assign = menu->addMenu(QStringLiteral("Assign"));
    QPointer<AppModel> app(m_app);
    connect(assign->addAction(QStringLiteral("Unassigned")), &QAction::triggered, this,
            [store, app, issueId] { InboxTasks::assign(store, app, issueId, std::nullopt); });
    for (const User& user : lookup().users()) {
        // A missing or empty name falls back to the email address, so no action is left without a
        // label.
        const QString label = user.name && !user.name->isEmpty() ? *user.name : user.email;
        const QString userId = user.id;
        connect(assign->addAction(label), &QAction::triggered, this,
                [store, app, issueId, userId] { InboxTasks::assign(store, app, issueId, userId); });
    }
    // With no cancel target the separator ends the menu, where QMenu by default does not show it.
    menu->addSeparator();
    if (targets.cancel) {
        QAction* cancel = menu->addAction(QStringLiteral("Cancel capture"));
        cancel->setProperty("destructive", true);
        connect(cancel, &QAction::triggered, this,
                [store, issueId] { InboxTasks::decide(store, issueId, TriageTarget::cancel); });
    }
    return menu;
}

} // namespace orvane
