/*
 * Paints an issue's activity thread as one tall widget, with real child widgets for removed
 * comments and for comment cards that are asked for. Store signals lead to applyThread, which
 * turns the visible events into rows, reuses what the old rows already knew and lays them out.
 * Rows in or near view are measured at once; the rest stand at estimated heights while a timer
 * measures them in short steps. Rows, tops, measured count and width belong together, so relayout
 * has to follow a change of rows or heights before positions are read. Steps that shift rows take
 * a scroll anchor first and restore it last.
 */
#include "app/work/ActivityFeedView.h"

#include "app/shell/AppModel.h"
#include "design/page/PageChrome.h"
#include "design/page/PageViewPicker.h"
#include "design/page/SheetOverlay.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Glyphs.h"
#include "design/views/MarkdownTextView.h"
#include "design/views/PaintBands.h"
#include "design/views/StateViews.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/session/SessionStore.h"
#include "kit/stores/IssueDetailStore.h"
#include "kit/workspace/MemberMention.h"
#include "kit/workspace/RelativeDate.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QAbstractScrollArea>
#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The card's panel: the panel surface inside a hairline, rounded.
class Panel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(OrvaneColor::hairline(), 1));
        painter.setBrush(OrvaneColor::panelSurface());
        // The one-pixel pen is centred on its path, so the half-pixel inset puts the whole line
        // inside the widget instead of cutting its outer half off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

// The comment an event is about: the one its entity names, else, for a feed whose events
// name the issue itself, the one its "commentId" detail names.
QString commentIdOf(const ActivityEvent& event, const QHash<QString, const IssueComment*>& comments,
                    const QHash<QString, const DeletedIssueComment*>& deleted) {
    // An id found in neither map still comes back from the last line; rowFor then looks it up,
    // finds nothing and shows the event as a plain change line.
    if (comments.contains(event.entityId) || deleted.contains(event.entityId))
        return event.entityId;
    const auto detailId = event.metadata.constFind(QStringLiteral("commentId"));
    if (detailId != event.metadata.constEnd()) {
        if (const std::optional<QString> id = detailId->stringValue())
            return *id;
    }
    return event.entityId;
}

// Shared by the card's link handler and by release(), so painted and real cards open the same
// links. A relative link has an empty scheme and is refused.
bool openableScheme(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QStringLiteral("http") || scheme == QStringLiteral("https") ||
           scheme == QStringLiteral("mailto");
}

} // namespace

// ---- CommentCard

CommentCard::CommentCard(IssueComment comment, std::optional<User> author, bool canManage,
                         IssueDetailStore* store, AppModel* app, QWidget* parent)
    : QWidget(parent)
    , m_comment(std::move(comment))
    , m_author(std::move(author))
    , m_canManage(canManage)
    , m_store(store)
    , m_app(app) {
    setObjectName(QStringLiteral("comment:") + m_comment.id);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new Panel(this);
    outer->addWidget(panel);
    auto* stack = new QVBoxLayout(panel);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(8);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    // A placeholder without name or email. It has to be in the layout before refresh() runs,
    // because refresh() finds the parent through it and swaps it for the author's avatar.
    m_avatar = new AvatarView(std::nullopt, std::nullopt, 16, AvatarView::Style::note, panel);
    head->addWidget(m_avatar);
    m_authorLabel =
        plainTextLabel(QString(), OrvaneFont::body(QFont::Medium), OrvaneColor::textPrimary, panel);
    head->addWidget(m_authorLabel);
    m_time = plainTextLabel(QString(), OrvaneFont::subheadline(), OrvaneColor::textTertiary, panel);
    head->addWidget(m_time);
    m_edited = plainTextLabel(tr("edited"), OrvaneFont::subheadline(), OrvaneColor::textTertiary, panel);
    head->addWidget(m_edited);
    head->addStretch(1);
    m_menuButton = new QToolButton(panel);
    m_menuButton->setAutoRaise(true);
    m_menuButton->setIcon(OrvaneSymbols::icon(QStringLiteral("ellipsis"), OrvaneColor::textSecondary()));
    m_menuButton->setAccessibleName(tr("Comment actions"));
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    // QToolButton::setMenu does not take ownership, so the button is made the menu's parent and
    // the menu goes with it.
    auto* menu = new QMenu(m_menuButton);
    connect(menu->addAction(tr("Edit")), &QAction::triggered, this, &CommentCard::startEditing);
    connect(menu->addAction(tr("Remove")), &QAction::triggered, this, [this] { remove(false); });
    m_menuButton->setMenu(menu);
    head->addWidget(m_menuButton);
    stack->addLayout(head);

    m_body = new MarkdownTextView(
        QString(),
        [](const QUrl& url) {
            if (openableScheme(url))
                MarkdownTextView::defaultOpener()(url);
        },
        OrvaneColor::Token::textBody, panel);
    stack->addWidget(m_body);

    // The editor shares the panel with the rendered body, and startEditing and cancelEditing show
    // one while hiding the other. Either switch changes the card's height.
    m_editorBox = new QWidget(panel);
    auto* editLayout = new QVBoxLayout(m_editorBox);
    editLayout->setContentsMargins(0, 0, 0, 0);
    editLayout->setSpacing(8);
    m_editor = new QPlainTextEdit(m_editorBox);
    m_editor->setFont(OrvaneFont::body());
    m_editor->setMinimumHeight(80);
    m_editor->setAccessibleName(tr("Comment text"));
    editLayout->addWidget(m_editor);
    auto* buttons = new QHBoxLayout;
    auto* saveButton = new QPushButton(tr("Save"), m_editorBox);
    saveButton->setDefault(true);
    connect(saveButton, &QPushButton::clicked, this, &CommentCard::save);
    auto* cancelButton = new QPushButton(tr("Cancel"), m_editorBox);
    connect(cancelButton, &QPushButton::clicked, this, &CommentCard::cancelEditing);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    buttons->addStretch(1);
    editLayout->addLayout(buttons);
    stack->addWidget(m_editorBox);
    m_editorBox->hide();
    // Runs last because it fills in the avatar, labels, menu button and body made above.
    refresh();
}

// An equal comment returns early, which spares rebuilding the avatar on each store signal. The
// editor's text is not touched here, so a draft being typed survives a newer version of the
// comment arriving.
void CommentCard::setComment(IssueComment comment, std::optional<User> author, bool canManage) {
    if (comment == m_comment && author == m_author && canManage == m_canManage)
        return;
    m_comment = std::move(comment);
    m_author = std::move(author);
    m_canManage = canManage;
    refresh();
}

// Brings the child widgets in line with the comment, author and rights. The avatar is replaced as
// a whole; the other widgets are updated in place.
void CommentCard::refresh() {
    auto* replacement = new AvatarView(m_author ? m_author->name : std::nullopt,
                                       m_author ? std::optional<QString>(m_author->email) : std::nullopt, 16,
                                       AvatarView::Style::note, m_avatar->parentWidget());
    // The avatar sits in the nested header row, not directly in the panel's layout, hence the
    // recursive search. replaceWidget hands the old layout item to the caller and leaves the old
    // widget alive, so both are deleted separately.
    if (QLayout* layout = m_avatar->parentWidget()->layout()) {
        if (QLayoutItem* old = layout->replaceWidget(m_avatar, replacement, Qt::FindChildrenRecursively))
            delete old;
    }
    delete m_avatar;
    m_avatar = replacement;
    m_authorLabel->setText(authorText());
    m_time->setText(RelativeDate::shortText(m_comment.createdAt, QDateTime::currentDateTimeUtc()));
    m_time->setToolTip(RelativeDate::absolute(m_comment.createdAt));
    m_edited->setVisible(showsEdited());
    m_menuButton->setVisible(m_canManage);
    const QString next = rendered(m_comment.bodyMd);
    if (next != m_rendered || m_body->markdownText() != next) {
        m_rendered = next;
        m_body->setMarkdownText(m_rendered);
    }
}

QString CommentCard::authorText() const {
    return ActivityFeedView::authorName(m_author);
}

bool CommentCard::showsEdited() const {
    return edited(m_comment);
}

// Allows one second between the two stamps, so a comment whose dates differ slightly from being
// created does not count as edited. A gap of 1000 ms gives false and 1001 ms gives true; a missing
// date gives false.
bool CommentCard::edited(const IssueComment& comment) {
    return comment.createdAt.isValid() && comment.updatedAt.isValid() &&
           comment.createdAt.msecsTo(comment.updatedAt) > 1000;
}

// Turns each member mention into "@" and its label, for display. The stored text is not changed,
// and the editor is filled from that stored text.
QString CommentCard::rendered(const QString& bodyMd) {
    QString text = bodyMd;
    const QList<MemberMention::Match> found = MemberMention::matches(bodyMd);
    // Works from the last match to the first, since a replacement changes the length of the text
    // behind it. With matches at 5 to 15 and 30 to 40, replacing the later one first leaves
    // positions 5 to 15 valid.
    for (auto match = found.crbegin(); match != found.crend(); ++match)
        text.replace(match->range.start, match->range.end - match->range.start, u'@' + match->label);
    return text;
}

// Decides whether the menu with Edit and Remove is shown. With nobody signed in the answer is no;
// a comment without a known author can be managed by an admin or owner alone.
bool CommentCard::canManage(const std::optional<SessionUser>& viewer,
                            const std::optional<QString>& authorId) {
    if (!viewer)
        return false;
    return (authorId && *authorId == viewer->id) || viewer->role.isAdminOrOwner();
}

// Loads the stored markdown rather than the rendered text, so mentions keep their full form when
// the draft is saved. Swapping the two widgets makes the card's layout ask for a new size, which
// the thread's event filter answers by measuring the row again.
void CommentCard::startEditing() {
    m_editor->setPlainText(m_comment.bodyMd);
    m_editing = true;
    m_body->hide();
    m_editorBox->show();
    m_editor->setFocus();
    Q_EMIT editingChanged(true);
}

// Also the way out after a successful save. The earlier state is read first so that
// editingChanged(false) goes out once per opened editor; the feed answers that signal by retiring
// this card.
void CommentCard::cancelEditing() {
    const bool was = m_editing;
    m_editing = false;
    m_editorBox->hide();
    m_body->show();
    if (was)
        Q_EMIT editingChanged(false);
}

void CommentCard::save() {
    sendEdit(this, m_store, m_app, m_comment.id, m_editor->toPlainText());
}

// A static coroutine that holds guarded pointers and its own copies of id and text, because the
// card, store or app may be destroyed while the request is under way. Pointers used after the wait
// are checked again there.
QCoro::Task<void> CommentCard::sendEdit(QPointer<CommentCard> self, QPointer<IssueDetailStore> store,
                                        QPointer<AppModel> app, QString id, QString body) {
    if (!store)
        co_return;
    try {
        co_await store->editComment(id, body);
    } catch (...) {
        // The editor stays open with the draft.
        if (app)
            app->showError(std::current_exception());
        co_return;
    }
    // Reached on success alone, since a failure has already returned. This closes the editor but
    // does not alter the card's comment; a new text comes in through setComment.
    if (self)
        self->cancelEditing();
}

// Passing true skips the question. The menu passes false.
void CommentCard::remove(bool confirmed) {
    if (!confirmed) {
        QPointer<CommentCard> self(this);
        const bool remove =
            askInWindow(this, tr("Remove this comment?"),
                        tr("The text is kept out of the thread and out of search, but it was never deleted — "
                           "restoring puts it back exactly as it was."),
                        tr("Remove comment"), tr("Cancel"), true);
        // The card can be gone by the time the question is answered, so the guard is tested before
        // any member is read.
        if (!self || !remove)
            return;
    }
    sendRemove(m_store, m_app, m_comment.id);
}

// Needs nothing from the card, which may disappear as soon as the comment is archived. A failure
// goes to the app's error display if the app still exists.
QCoro::Task<void> CommentCard::sendRemove(QPointer<IssueDetailStore> store, QPointer<AppModel> app,
                                          QString id) {
    if (!store)
        co_return;
    try {
        co_await store->archiveComment(id);
    } catch (...) {
        if (app)
            app->showError(std::current_exception());
    }
}

// ---- TombstoneRow

TombstoneRow::TombstoneRow(DeletedIssueComment tombstone, QString authorName, IssueDetailStore* store,
                           AppModel* app, QWidget* parent)
    : QWidget(parent)
    , m_tombstone(std::move(tombstone))
    , m_store(store)
    , m_app(app) {
    setObjectName(QStringLiteral("tombstone:") + m_tombstone.id);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The ages in the sentence are worked out against the clock at this moment and become fixed
    // text.
    m_text = plainTextLabel(
        sentence(authorName, m_tombstone.createdAt, m_tombstone.archivedAt, QDateTime::currentDateTimeUtc()),
        OrvaneFont::subheadline(), OrvaneColor::textTertiary, this);
    m_text->setWordWrap(true);
    layout->addWidget(m_text, 1);
    m_restore = new QPushButton(tr("Restore"), this);
    connect(m_restore, &QPushButton::clicked, this, &TombstoneRow::restore);
    layout->addWidget(m_restore);
}

QString TombstoneRow::text() const {
    return m_text->text();
}

// Builds the sentence from ready-made dates and an explicit current time, so its result does not
// depend on when it is called.
QString TombstoneRow::sentence(const QString& authorName, const QDateTime& createdAt,
                               const std::optional<QDateTime>& archivedAt, const QDateTime& now) {
    // "now" and month-and-year texts do not take "ago".
    const auto when = [&now](const QDateTime& date) {
        const QString text = RelativeDate::shortText(date, now);
        if (text == QStringLiteral("now"))
            return tr("just now");
        // A short text that ends in a digit is taken as month and year, since ages end in a
        // letter: "Mar 2025" becomes "in Mar 2025", while "3d" becomes "3d ago".
        if (!text.isEmpty() && text.back().isDigit())
            return tr("in %1").arg(text);
        return tr("%1 ago").arg(text);
    };
    // Without a removal date the sentence simply ends at "was removed".
    if (!archivedAt)
        return tr("Comment by %1, written %2, was removed.").arg(authorName, when(createdAt));
    return tr("Comment by %1, written %2, was removed %3.")
        .arg(authorName, when(createdAt), when(*archivedAt));
}

void TombstoneRow::restore() {
    // The lambda captures nothing and gets all it needs as parameters. A coroutine copies its
    // parameters into its own frame, whereas captures would live in the lambda object, which is
    // destroyed at the end of this statement while the request may still be waiting.
    [](QPointer<IssueDetailStore> store, QPointer<AppModel> app, QString id) -> QCoro::Task<void> {
        if (!store)
            co_return;
        try {
            co_await store->restoreComment(id);
        } catch (...) {
            if (app)
                app->showError(std::current_exception());
        }
    }(m_store, m_app, m_tombstone.id);
}

// ---- ActivityFeedView

namespace {

constexpr int entrySpacing = 12;
// Padding, spacing and avatar size repeat the numbers used in CommentCard's constructor, so a
// comment keeps its look when a real card takes the place of the painted one. Change both
// together. The measuring and painting code share these constants too, so that heights fit what is
// drawn.
constexpr int cardPadding = 12;
constexpr int cardSpacing = 8;
constexpr int partSpacing = 8;
constexpr int avatarSize = 16;
constexpr int changeIconSize = 13;
// One measuring step of a long thread: short enough that the window keeps answering.
constexpr qint64 measureStepNanoseconds = 4'000'000;
// How long the steps wait for a newly shown thread's first paint.
constexpr int firstPaintWaitMs = 16;
// How often the scroll range follows rows measured below the view.
constexpr int geometryEveryMs = 100;

} // namespace

// One entry of the thread. The kind decides which optional parts are filled: comment for a card,
// tombstone for a removed comment, summary for a change. Code that has checked the kind
// dereferences the matching optional without a further test.
struct ActivityFeedView::Row {
    QString eventId;
    EntryKind kind = EntryKind::change;
    QString summary; // a change
    QDateTime createdAt;
    std::optional<IssueComment> comment; // a card
    std::optional<User> author;
    bool canManage = false;
    std::optional<DeletedIssueComment> tombstone; // a removed comment
    QString authorName;

    // Used for layout even while it is only an estimate or belongs to another width; measuredWidth
    // tells whether it can be relied on.
    int height = 0;
    int measuredWidth = -1; // the width the height is for; -1 when the content changed since
    // The comment's text laid out at measuredWidth; made again when the colours change.
    mutable std::shared_ptr<QTextDocument> body;
    // Null for a row that is painted. Otherwise a child of the thread widget, which owns it;
    // dropWidget retires it earlier.
    QPointer<QWidget> widget;

    // Compares what is shown and leaves out height, laid-out text and widget. When it holds,
    // applyThread keeps the old row with its measurements, so a field added to the visible content
    // has to be compared here too, or its changes will not show.
    bool sameContent(const Row& other) const {
        return kind == other.kind && summary == other.summary && createdAt == other.createdAt &&
               comment == other.comment && author == other.author && canManage == other.canManage &&
               tombstone == other.tombstone && authorName == other.authorName;
    }
};

// Fonts and sizes every row uses, read once per appearance.
struct ActivityFeedView::Metrics {
    // The fonts must stay declared above their QFontMetrics, because members are initialised in
    // declaration order and each metrics object is built from its font.
    QFont callout = OrvaneFont::callout();
    QFont time = OrvaneFont::monospaced(OrvaneFont::Style::subheadline);
    QFont author = OrvaneFont::body(QFont::Medium);
    QFont subheadline = OrvaneFont::subheadline();
    QFontMetrics calloutMetrics{callout};
    QFontMetrics timeMetrics{time};
    QFontMetrics authorMetrics{author};
    QFontMetrics subheadlineMetrics{subheadline};
    // This and the header heights and pixmaps below are filled in by metrics(), which needs a
    // probe button and the screen's pixel ratio.
    QSize menuButton;
    int bodyLine = QFontMetrics(OrvaneFont::body()).height();
    QPixmap menuGlyph;
    int header = 0;        // a card's header row without the menu
    int managedHeader = 0; // and with it
    QPixmap changeIcon;
    // Read once: making the system zone and the locale anew for every row's time costs more
    // than the rest of measuring a change line.
    QLocale locale;
    QTimeZone zone = QTimeZone::systemTimeZone();
    // The widths of the few time texts ("5m", "2d", "Mar 2025") a thread shows.
    mutable QHash<QString, int> timeWidths;

    QString timeText(const QDateTime& date, const QDateTime& now) const {
        return RelativeDate::shortText(date, now, locale, zone);
    }
    // Remembers each width by its text, as many rows share texts such as "2d". Discarding the
    // whole Metrics object clears the cache along with the font it was measured in.
    int timeWidth(const QString& time) const {
        auto found = timeWidths.constFind(time);
        if (found == timeWidths.cend())
            found = timeWidths.insert(time, timeMetrics.horizontalAdvance(time));
        return *found;
    }
};

// The painted list itself: the feed does the work, this widget gives it a place on the page.
class ActivityThreadView : public QWidget {
public:
    explicit ActivityThreadView(ActivityFeedView* feed)
        : QWidget(feed)
        , m_feed(feed) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // Without tracking, move events would arrive only while a button is held, and the pointing
        // hand over links and menus depends on them.
        setMouseTracking(true);
        setAccessibleName(ActivityFeedView::tr("Activity"));
    }

    bool hasHeightForWidth() const override { return true; }
    // Ignores the width asked about: heights are known for the feed's current width only. A new
    // width arrives through resizeEvent, the rows are measured again, and updateGeometry then
    // tells the layout the new total.
    int heightForWidth(int) const override { return total(); }
    QSize sizeHint() const override { return {width(), total()}; }
    QSize minimumSizeHint() const override { return {0, total()}; }
    int total() const {
        // The last entry of the tops is where a further row would start, so it includes one
        // spacing too many. Heights 20 and 30 give tops 0, 32 and 74 and a total of 62. With no
        // rows the single top is 0, and the maximum keeps the total from going negative.
        return m_feed->m_tops.empty() ? 0 : std::max(0, m_feed->m_tops.back() - entrySpacing);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        {
            // The inner block ends the painter before painted() runs, so the follow-up work starts
            // with painting finished.
            QPainter painter(this);
            m_feed->paintRows(painter, event->rect());
        }
        m_feed->painted();
    }
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        m_feed->awaitPaint();
    }
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // A change of height alone also lands here, but setThreadWidth returns at once when the
        // width is the same.
        m_feed->setThreadWidth(width());
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            m_feed->press(event->position().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            m_feed->release(event->position().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override { m_feed->hover(event->position().toPoint()); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A card whose own layout changed (its editor opened or closed) is measured again.
        if (event->type() == QEvent::LayoutRequest) {
            // The new height has to come from the widget itself, so the row is measured while it
            // still has it, then the rows below are moved. The anchor is taken before and restored
            // after, so that a change above the view does not shift what is being read.
            for (int i = 0; i < int(m_feed->m_rows.size()); ++i) {
                if (m_feed->m_rows[i].widget == watched) {
                    const auto anchor = m_feed->captureAnchor();
                    m_feed->invalidate(i);
                    m_feed->measure(m_feed->m_rows[i]);
                    m_feed->relayout();
                    m_feed->restoreAnchor(anchor);
                    break;
                }
            }
        }
        // The base class does not consume the event, so the card still gets it and arranges its
        // own children.
        return QWidget::eventFilter(watched, event);
    }

private:
    ActivityFeedView* m_feed;
};

ActivityFeedView::ActivityFeedView(IssueDetailStore* store, std::shared_ptr<WorkspaceStores> stores,
                                   AppModel* app, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_stores(std::move(stores))
    , m_app(app) {
    setObjectName(QStringLiteral("ActivityFeedView"));
    // Reads the session each time it is called, so a change of user shows at the next applyThread
    // without replacing the function. The guarded pointer covers a workspace that is destroyed
    // before the feed.
    viewer = [workspace = QPointer<WorkspaceStore>(m_stores ? m_stores->workspace()
                                                            : nullptr)]() -> std::optional<SessionUser> {
        if (!workspace || !workspace->session())
            return std::nullopt;
        const std::optional<Session> session = workspace->session()->state().session();
        return session ? session->user : std::nullopt;
    };

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(12);

    auto* headerRow = new QHBoxLayout;
    headerRow->setSpacing(8);
    // A layout of its own for the header lets rebuildHeader delete and recreate it without
    // disturbing the filter beside it.
    m_headerSlot = new QVBoxLayout;
    m_headerSlot->setContentsMargins(0, 0, 0, 0);
    headerRow->addLayout(m_headerSlot, 1);
    m_filter = new PageViewPicker({{int(ActivityFilter::all), tr("All")},
                                   {int(ActivityFilter::comments), tr("Comments")},
                                   {int(ActivityFilter::changes), tr("Changes")}},
                                  int(m_store ? m_store->activityFilter() : ActivityFilter::all), this);
    m_filter->setAccessibleName(tr("Filter"));
    // The choice goes to the store and the rows are not touched here. The store's
    // activityFilterChanged then sets the picker and rebuilds the thread, so a filter changed
    // elsewhere takes the same path.
    connect(m_filter, &PageViewPicker::selectionChanged, this, [this](const QVariant& value) {
        if (m_store)
            m_store->setActivityFilter(static_cast<ActivityFilter>(value.toInt()));
    });
    headerRow->addWidget(m_filter, 0, Qt::AlignVCenter);
    m_layout->addLayout(headerRow);

    m_older = new QPushButton(tr("Load older activity"), this);
    connect(m_older, &QPushButton::clicked, this, [this] {
        // As in TombstoneRow::restore, the store is a parameter and not a capture, so that the
        // running coroutine keeps its own copy.
        [](QPointer<IssueDetailStore> target) -> QCoro::Task<void> {
            if (target)
                co_await target->loadOlderActivity();
        }(m_store);
    });
    m_layout->addWidget(m_older, 0, Qt::AlignLeft);

    m_empty = plainTextLabel(tr("Nothing in this part of the thread yet."), OrvaneFont::callout(),
                             OrvaneColor::textTertiary, this);
    m_layout->addWidget(m_empty);

    m_thread = new ActivityThreadView(this);
    m_layout->addWidget(m_thread);

    m_measureTimer = new QTimer(this);
    m_measureTimer->setSingleShot(true);
    // Zero means that the next step runs once the event loop has dealt with what is pending. Each
    // step starts the single-shot timer again while rows remain, which leaves room for input and
    // painting in between.
    m_measureTimer->setInterval(0);
    connect(m_measureTimer, &QTimer::timeout, this, &ActivityFeedView::measureSlice);

    // New colours: the texts are laid out again in them; sizes do not change.
    connect(&OrvaneAppearance::instance(), &OrvaneAppearance::changed, this, [this] {
        // The glyph pixmaps in the metrics are tinted when made, so they must go along with the
        // texts. Both are rebuilt when next needed, usually by the repaint requested below.
        m_metrics.reset();
        for (Row& row : m_rows)
            row.body.reset();
        m_thread->update();
    });

    if (m_store) {
        connect(m_store, &IssueDetailStore::detailChanged, this, [this] {
            rebuildHeader();
            updateOlder();
            applyThread();
        });
        connect(m_store, &IssueDetailStore::activityFilterChanged, this, [this] {
            m_filter->setSelection(int(m_store->activityFilter()));
            applyThread();
        });
        connect(m_store, &IssueDetailStore::isLoadingOlderActivityChanged, this,
                &ActivityFeedView::updateOlder);
    }
    // Names and rights of authors may change; entries whose text stays keep their place.
    if (m_stores && m_stores->workspace())
        connect(m_stores->workspace(), &WorkspaceStore::metaChanged, this, &ActivityFeedView::applyThread);
    if (m_stores && m_stores->workspace() && m_stores->workspace()->session())
        connect(m_stores->workspace()->session(), &SessionStore::stateChanged, this,
                &ActivityFeedView::applyThread);
    rebuildHeader();
    updateOlder();
    // Fills the rows from what the store already holds. Measuring does nothing until the thread
    // has a positive width, so rows can stand at their estimates until the first resize.
    applyThread();
}

// Defined here because Row and Metrics are complete only in this file, and destroying the members
// that hold them needs the full types.
ActivityFeedView::~ActivityFeedView() = default;

// Falls back from name to email and then to "Unknown". An empty name counts as missing: a user
// with name "" and email "a@b" is shown as "a@b".
QString ActivityFeedView::authorName(const std::optional<User>& author) {
    if (!author)
        return tr("Unknown");
    if (author->name && !author->name->isEmpty())
        return *author->name;
    return author->email;
}

QString ActivityFeedView::headerCount() const {
    return m_count ? QString::number(*m_count) : QString();
}

// The measured count says how many rows from the top have a height for the current width. Rows
// further down may have been measured already because they were in view, but they do not count
// until those above them are done.
bool ActivityFeedView::isBuilding() const {
    return m_measured < int(m_rows.size());
}

QList<ActivityFeedView::Entry> ActivityFeedView::entries() const {
    QList<Entry> out;
    out.reserve(qsizetype(m_rows.size()));
    for (const Row& row : m_rows)
        out.append({row.kind, row.eventId, row.widget.data()});
    return out;
}

int ActivityFeedView::indexOf(const QString& eventId) const {
    return m_index.value(eventId, -1);
}

// Given in the feed's coordinates, whereas the tops are relative to the thread widget. The height
// is an estimate while the row is unmeasured, and an unknown id gives an empty rectangle.
QRect ActivityFeedView::entryRect(const QString& eventId) const {
    const int index = indexOf(eventId);
    if (index < 0)
        return {};
    const QRect inThread(0, m_tops[index], m_thread->width(), m_rows[index].height);
    return inThread.translated(m_thread->pos());
}

QString ActivityFeedView::changeText(const QString& eventId) const {
    const int index = indexOf(eventId);
    return index < 0 ? QString() : m_rows[index].summary;
}

// Asking for a card creates its widget if the comment is only painted so far, which also moves and
// measures rows. A comment hidden by the filter has no row here and gives null.
CommentCard* ActivityFeedView::card(const QString& commentId) {
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (m_rows[i].kind == EntryKind::comment && m_rows[i].comment->id == commentId)
            return materialize(i);
    }
    return nullptr;
}

TombstoneRow* ActivityFeedView::tombstoneRow(const QString& commentId) const {
    for (const Row& row : m_rows) {
        // No widget has to be made here: attachWidget gives tombstone rows their TombstoneRow when
        // the row is built, which is also why the cast needs no check.
        if (row.kind == EntryKind::tombstone && row.tombstone->id == commentId)
            return static_cast<TombstoneRow*>(row.widget.data());
    }
    return nullptr;
}

void ActivityFeedView::rebuildHeader() {
    const std::optional<IssueDetail>& detail = m_store ? m_store->detail() : std::nullopt;
    // Counts the loaded events, not those the filter lets through. Without a detail there is no
    // count at all, which differs from a count of 0.
    const std::optional<int> count = detail ? std::optional<int>(int(detail->activity.size())) : std::nullopt;
    if (m_header && count == m_count)
        return;
    m_count = count;
    // Deleting null is harmless on the first call, and deleting a widget takes it out of its
    // layout, so the new header gets the slot to itself.
    delete m_header;
    m_header = new SectionHeaderView(tr("Activity"), count, std::nullopt, std::nullopt, this);
    m_headerSlot->addWidget(m_header);
}

void ActivityFeedView::updateOlder() {
    const std::optional<IssueDetail>& detail = m_store ? m_store->detail() : std::nullopt;
    m_older->setVisible(detail && detail->activityHasMore);
    const bool loadingOlder = m_store && m_store->isLoadingOlderActivity();
    m_older->setText(loadingOlder ? tr("Loading…") : tr("Load older activity"));
    // Disabled while a load is running, so that a second click cannot start another one.
    m_older->setEnabled(!loadingOlder);
}

// Sorts an event into one of three kinds. A live comment becomes a card, a removed one a
// tombstone, and the rest, including a comment event whose comment is in neither map, a change
// line with the event's own summary. The row gets copies, since the maps' pointers last only as
// long as the caller's detail.
ActivityFeedView::Row ActivityFeedView::rowFor(const ActivityEvent& event,
                                               const QHash<QString, const IssueComment*>& comments,
                                               const QHash<QString, const DeletedIssueComment*>& deleted,
                                               const std::optional<SessionUser>& me) const {
    Row row;
    row.eventId = event.id;
    row.createdAt = event.createdAt;
    const WorkspaceStore* workspace = m_stores ? m_stores->workspace() : nullptr;
    const IssueComment* comment = nullptr;
    const DeletedIssueComment* tombstone = nullptr;
    if (event.entityType == ActivityEntityType::comment) {
        const QString commentId = commentIdOf(event, comments, deleted);
        comment = comments.value(commentId);
        if (!comment)
            tombstone = deleted.value(commentId);
    }
    if (comment && !comment->archivedAt) {
        row.kind = EntryKind::comment;
        row.comment = *comment;
        row.author = workspace ? workspace->lookup().user(comment->authorId) : std::nullopt;
        row.canManage = CommentCard::canManage(me, comment->authorId);
        return row;
    }
    if (tombstone || (comment && comment->archivedAt)) {
        // A removed comment the store still lists as a comment is shown as a tombstone too.
        row.kind = EntryKind::tombstone;
        if (tombstone) {
            row.tombstone = *tombstone;
        } else {
            // The values are matched to DeletedIssueComment's fields by position, so their order
            // here must follow the order in that struct.
            row.tombstone = DeletedIssueComment{
                comment->id,         comment->issueId,   comment->authorId, comment->parentCommentId,
                comment->archivedAt, comment->createdAt, comment->updatedAt};
        }
        // "Unknown" for a writer the directory does not know, as on the cards.
        row.authorName =
            authorName(workspace ? workspace->lookup().user(row.tombstone->authorId) : std::nullopt);
        return row;
    }
    row.kind = EntryKind::change;
    row.summary = event.summary;
    return row;
}

// Merges the visible events with the rows already there, matched by event id. An unchanged row
// keeps its height, laid-out text and widget; a changed one keeps its widget where the kind allows
// it. This makes a store signal cheap even for a long thread.
void ActivityFeedView::applyThread() {
    // Taken first, while rows, index and tops still describe the same list.
    const std::optional<Anchor> anchor = captureAnchor();
    const std::optional<IssueDetail>& detail = m_store ? m_store->detail() : std::nullopt;
    const QList<ActivityEvent> visible = m_store ? m_store->visibleActivity() : QList<ActivityEvent>();
    m_empty->setVisible(visible.isEmpty());

    // The pointers refer to elements of the detail held by this function, so the two maps must not
    // outlive the call.
    QHash<QString, const IssueComment*> comments;
    QHash<QString, const DeletedIssueComment*> deleted;
    QSet<QString> inDetail;
    if (detail) {
        comments.reserve(detail->comments.size());
        // Inserted from the last, so the first comment of an id is the one kept.
        for (auto it = detail->comments.crbegin(); it != detail->comments.crend(); ++it)
            comments.insert(it->id, &*it);
        for (const DeletedIssueComment& gone : detail->deletedComments) {
            if (!deleted.contains(gone.id))
                deleted.insert(gone.id, &gone);
        }
        inDetail.reserve(detail->activity.size());
        for (const ActivityEvent& event : detail->activity)
            inDetail.insert(event.id);
    }

    const std::optional<SessionUser> me = viewer ? viewer() : std::nullopt;
    // From here until relayout() the tops still describe the old rows. Nothing in between may look
    // up a position.
    std::vector<Row> previous = std::exchange(m_rows, {});
    const QHash<QString, int> previousIndex = std::exchange(m_index, {});
    // Marks old rows that were moved out, so that a repeated event id cannot take the same row
    // twice and the clean-up below passes over emptied rows.
    std::vector<bool> taken(previous.size(), false);
    m_rows.reserve(size_t(visible.size()));
    m_index.reserve(visible.size());
    // The number of visible rows stands for "none changed"; the loop lowers it to the first row
    // that lacks a height for the current width.
    int firstChanged = int(visible.size());
    for (const ActivityEvent& event : visible) {
        Row next = rowFor(event, comments, deleted, me);
        std::optional<Row> old;
        if (const int at = previousIndex.value(event.id, -1); at >= 0 && !taken[size_t(at)]) {
            old = std::move(previous[size_t(at)]);
            taken[size_t(at)] = true;
        } else if (auto parked = m_parked.find(event.id); parked != m_parked.end()) {
            // The row was hidden by the filter earlier. It comes back with its height, so
            // switching filters does not measure it anew unless the width or content has changed.
            old = std::move(*parked);
            m_parked.erase(parked);
            if (old->widget)
                old->widget->show();
        }
        if (old && old->sameContent(next)) {
            m_rows.push_back(std::move(*old));
        } else {
            if (old) {
                // The new row starts out unmeasured but inherits the widget, so an open editor
                // stays open: attachWidget passes the new comment to the existing card.
                next.widget = old->widget;
                next.height = old->height; // a good guess until it is measured
            } else {
                next.height = estimate(next);
            }
            m_rows.push_back(std::move(next));
            attachWidget(m_rows.back());
        }
        if (m_rows.back().measuredWidth != m_width)
            firstChanged = std::min(firstChanged, int(m_rows.size()) - 1);
        m_index.insert(event.id, int(m_rows.size()) - 1);
    }
    // Entries the filter hides keep their heights for when it shows them again; entries whose
    // event left the thread go.
    for (size_t i = 0; i < previous.size(); ++i) {
        if (taken[i])
            continue;
        Row& row = previous[i];
        // Tested against the whole detail, not the visible list, which is what separates an event
        // the filter hides from one that is gone.
        if (inDetail.contains(row.eventId)) {
            if (row.widget)
                row.widget->hide();
            m_parked.insert(row.eventId, std::move(row));
        } else {
            dropWidget(row);
        }
    }
    // Rows parked by earlier calls are not among the previous rows, so they need their own check
    // for events that have left.
    for (auto it = m_parked.begin(); it != m_parked.end();) {
        if (inDetail.contains(it.key())) {
            ++it;
        } else {
            dropWidget(*it);
            it = m_parked.erase(it);
        }
    }
    // Rows before the first changed one were measured and stayed in place.
    m_measured = std::min({m_measured, firstChanged, int(m_rows.size())});
    // Moves on over rows that are already measured. If 10 rows were measured and row 4 changed,
    // the count falls to 4 and stops there until row 4 has been measured.
    for (int i = m_measured; i < int(m_rows.size()) && m_rows[size_t(i)].measuredWidth == m_width;)
        m_measured = ++i;
    // Has to come before measureVisible, which reads a top for every row and needs the list of
    // tops to match the new rows.
    relayout();
    measureVisible();
    restoreAnchor(anchor);
}

void ActivityFeedView::attachWidget(Row& row) {
    // A tombstone always has its row, for its button; a card keeps its widget only while it
    // is a card, and takes the new comment.
    if (row.kind == EntryKind::tombstone) {
        auto* existing = qobject_cast<TombstoneRow*>(row.widget.data());
        if (existing && existing->tombstone() == *row.tombstone)
            return;
        dropWidget(row);
        auto* widget = new TombstoneRow(*row.tombstone, row.authorName, m_store, m_app, m_thread);
        // The filter lets the thread notice when this widget's layout asks for a new size, as with
        // the cards.
        widget->installEventFilter(m_thread);
        widget->show();
        row.widget = widget;
        row.measuredWidth = -1;
        return;
    }
    if (row.kind == EntryKind::comment) {
        if (auto* card = qobject_cast<CommentCard*>(row.widget.data())) {
            card->setComment(*row.comment, row.author, row.canManage);
            return;
        }
    }
    // Reached by change rows and by comments without a card. It clears a leftover widget of
    // another kind: a restored comment loses its tombstone row here and is painted from then on.
    dropWidget(row);
}

// Hides the widget now but deletes it later, because this can run inside a signal sent by that
// same widget. The event filter goes first, so its last events cause no measuring. The measured
// count is left to the caller.
void ActivityFeedView::dropWidget(Row& row) {
    if (QWidget* widget = row.widget.data()) {
        widget->hide();
        widget->removeEventFilter(m_thread);
        widget->deleteLater();
    }
    row.widget = nullptr;
    row.measuredWidth = -1;
}

// Puts a real card in place of a painted comment, or returns the one already there. The index must
// belong to a comment row, since the comment is read without a check.
CommentCard* ActivityFeedView::materialize(int index) {
    Row& row = m_rows[size_t(index)];
    if (auto* card = qobject_cast<CommentCard*>(row.widget.data()))
        return card;
    const std::optional<Anchor> anchor = captureAnchor();
    auto* card = new CommentCard(*row.comment, row.author, row.canManage, m_store, m_app, m_thread);
    // The id is captured and not the index, because rows may be added or removed before the editor
    // closes.
    const QString eventId = row.eventId;
    // Once its editor closes, the card goes back to being painted.
    connect(card, &CommentCard::editingChanged, this, [this, eventId](bool editing) {
        const int at = indexOf(eventId);
        if (editing || at < 0)
            return;
        const std::optional<Anchor> kept = captureAnchor();
        dropWidget(m_rows[size_t(at)]);
        invalidate(at);
        measureVisible();
        restoreAnchor(kept);
    });
    card->installEventFilter(m_thread);
    // Set before measuring, so that measure() asks the card for its height. The card is shown only
    // after relayout() has placed it, which keeps it from appearing at the top of the thread
    // first.
    row.widget = card;
    invalidate(index);
    measure(row);
    relayout();
    card->show();
    restoreAnchor(anchor);
    return card;
}

// Made on first use and again after a change of appearance has discarded it.
const ActivityFeedView::Metrics& ActivityFeedView::metrics() const {
    if (!m_metrics) {
        auto made = std::make_unique<Metrics>();
        // Set up just like the menu button in CommentCard's constructor, so its size hint is the
        // size the real button will have. A change to one belongs in the other as well.
        QToolButton probe;
        probe.setAutoRaise(true);
        probe.setIcon(OrvaneSymbols::icon(QStringLiteral("ellipsis"), OrvaneColor::textSecondary()));
        probe.setPopupMode(QToolButton::InstantPopup);
        probe.setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
        made->menuButton = probe.sizeHint();
        made->header =
            std::max({avatarSize, made->authorMetrics.height(), made->subheadlineMetrics.height()});
        // The header is as tall as its tallest part. If the text needs 17 and the button 22, a
        // card without a menu has a header of 17 and one with a menu 22.
        made->managedHeader = std::max(made->header, made->menuButton.height());
        made->menuGlyph = OrvaneSymbols::pixmap(QStringLiteral("ellipsis"), 16, OrvaneColor::textSecondary(),
                                                devicePixelRatioF());
        made->changeIcon = OrvaneSymbols::pixmap(QStringLiteral("clock.arrow.circlepath"), changeIconSize,
                                                 OrvaneColor::textTertiary(), devicePixelRatioF());
        m_metrics = std::move(made);
    }
    return *m_metrics;
}

// A cheap guess for rows not yet measured, so that the scroll range is roughly right from the
// start. A comment is taken to have two lines: with a header of 17 and a line of 17 that is 24 +
// 17 + 8 + 34 = 83.
int ActivityFeedView::estimate(const Row& row) const {
    const Metrics& m = metrics();
    switch (row.kind) {
    case EntryKind::change:
        return m.calloutMetrics.height();
    case EntryKind::comment:
        return 2 * cardPadding + m.header + cardSpacing + 2 * m.bodyLine;
    case EntryKind::tombstone:
        return row.widget ? row.widget->sizeHint().height() : m.subheadlineMetrics.height();
    }
    return 0;
}

// Makes the laid-out text if it is missing and fits it to the current width, for a comment row.
// Both measuring and painting call it, as an appearance change can discard the text after the row
// was measured.
void ActivityFeedView::ensureBody(Row& row) const {
    // At a thread width of 600 the text gets 576. The lower bound of 1 matters because a negative
    // width tells QTextDocument not to wrap at all.
    const int textWidth = std::max(1, m_width - 2 * cardPadding);
    if (!row.body) {
        row.body = std::make_shared<QTextDocument>();
        // QTextDocument has a margin by default. Here the card's padding is added by the feed, so
        // a margin would be counted on top of it.
        row.body->setDocumentMargin(0);
        MarkdownTextView::fill(row.body.get(), CommentCard::rendered(row.comment->bodyMd),
                               OrvaneColor::color(OrvaneColor::Token::textBody));
    }
    // Setting the width lays the document out again, so it is skipped when nothing would change.
    if (row.body->textWidth() != textWidth)
        row.body->setTextWidth(textWidth);
}

// Works out the height for the current width and marks the row as measured. It moves nothing: the
// caller has to run relayout() afterwards.
void ActivityFeedView::measure(Row& row) {
    const Metrics& m = metrics();
    const int width = std::max(1, m_width);
    if (row.widget) {
        row.height = row.widget->hasHeightForWidth() ? row.widget->heightForWidth(width)
                                                     : row.widget->sizeHint().height();
    } else if (row.kind == EntryKind::change) {
        const QString time = m.timeText(row.createdAt, now());
        // What is left beside icon, time and the two gaps. A width of 600 with a time 20 wide
        // leaves 600 - 13 - 16 - 20 = 551. paintChange uses the same sum, and the two must agree
        // or the text would wrap differently from what was measured.
        const int textWidth = std::max(1, width - changeIconSize - 2 * partSpacing - m.timeWidth(time));
        int text = m.calloutMetrics.height();
        // A summary that fits on one line skips the costlier word-wrap calculation. The box for
        // wrapping is made very tall so that its height sets no limit.
        if (m.calloutMetrics.horizontalAdvance(row.summary) > textWidth)
            text =
                m.calloutMetrics.boundingRect(QRect(0, 0, textWidth, 1 << 20), Qt::TextWordWrap, row.summary)
                    .height();
        row.height = std::max({text, changeIconSize, m.timeMetrics.height()});
    } else if (row.kind == EntryKind::comment) {
        ensureBody(row);
        // Rounded up, so a fractional height does not cut off the last line.
        const int body = int(std::ceil(row.body->size().height()));
        row.height = 2 * cardPadding + (row.canManage ? m.managedHeader : m.header) + cardSpacing + body;
    } else {
        row.height = estimate(row);
    }
    row.measuredWidth = m_width;
}

// Marks a row as unmeasured but keeps its old height as the guess. The count is lowered to this
// row, so the rows above it stay measured.
void ActivityFeedView::invalidate(int index) {
    m_rows[size_t(index)].measuredWidth = -1;
    m_measured = std::min(m_measured, index);
}

void ActivityFeedView::setThreadWidth(int width) {
    // Ignores widths that carry no layout, as well as repeats.
    if (width <= 0 || width == m_width)
        return;
    const std::optional<Anchor> anchor = captureAnchor();
    m_width = width;
    // Rows whose height already belongs to the new width are not measured again: when 600 goes to
    // 500 and back to 600, those not reached at 500 are still valid.
    m_measured = 0; // every height is kept as a guess until it is measured at the new width
    measureVisible();
    restoreAnchor(anchor);
}

// Recomputes all tops from the heights and places the widgets. Passing false says that only rows
// below the view changed, so no repaint is asked for.
void ActivityFeedView::relayout(bool onScreen) {
    const int before = m_tops.empty() ? 0 : m_tops.back();
    // One more top than there are rows; the extra one marks the end of the list and lets searches
    // and the total work without a special case.
    m_tops.resize(m_rows.size() + 1);
    int y = 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        m_tops[i] = y;
        y += m_rows[i].height + entrySpacing;
    }
    m_tops[m_rows.size()] = y;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (QWidget* widget = m_rows[i].widget.data())
            widget->setGeometry(0, m_tops[i], m_thread->width(), m_rows[i].height);
    }
    if (!onScreen) {
        // Rows below the view moved nothing on screen: only the scroll range follows, a few
        // times a second while the thread is measured, so the scroll bar is not drawn each step.
        if (y != before)
            m_geometryDue = true;
        // A pending change of height is passed on when measuring is finished, when the clock has
        // not run yet, or when 100 ms have gone by. The last step of a thread therefore delivers
        // whatever is still owed.
        if (m_geometryDue &&
            (!isBuilding() || !m_geometryClock.isValid() || m_geometryClock.elapsed() >= geometryEveryMs)) {
            m_geometryDue = false;
            m_geometryClock.start();
            m_thread->updateGeometry();
        }
        return;
    }
    if (y != before || m_geometryDue) {
        m_geometryDue = false;
        m_thread->updateGeometry();
    }
    m_thread->update();
}

// Measures the rows in and near the view at once, so they are painted at their true heights, and
// leaves the others to the timer.
void ActivityFeedView::measureVisible() {
    if (m_width <= 0)
        return;
    // The rows on screen (or, before the page shows, the first screenful) are measured now.
    QRect shown = m_thread->visibleRegion().boundingRect();
    if (shown.isEmpty())
        shown = QRect(0, 0, m_width, 1200);
    // The margins catch rows just outside the view, more of them below than above. A view from 0
    // to 799 covers -200 to 1399.
    const int from = shown.top() - 200;
    const int to = shown.bottom() + 600;
    bool changed = false;
    for (int pass = 0; pass < 2; ++pass) {
        // Measuring can move the rows below; a second pass catches rows that moved into view.
        for (size_t i = 0; i < m_rows.size(); ++i) {
            // The tops stay as they were before this pass, since heights change but relayout()
            // runs only after the loop. They ascend, so the first one past the range ends the
            // search.
            const int top = m_tops[i];
            if (top > to)
                break;
            if (top + m_rows[i].height < from || m_rows[i].measuredWidth == m_width)
                continue;
            measure(m_rows[i]);
            changed = true;
        }
        relayout();
        // A pass that measured nothing moved nothing, so no second one is needed.
        if (!changed)
            break;
        changed = false;
    }
    // The rows just measured may join up with those already counted from the top, so the count
    // moves on as far as it can.
    while (m_measured < int(m_rows.size()) && m_rows[size_t(m_measured)].measuredWidth == m_width)
        ++m_measured;
    if (isBuilding())
        m_measureTimer->start();
}

void ActivityFeedView::awaitPaint() {
    // The first picture of a page goes before measuring the rest of its thread: a step taken
    // between showing and painting would hold up the picture. A thread off screen never
    // paints, so its steps wait one frame at most.
    m_awaitingPaint = true;
    m_measureTimer->setInterval(firstPaintWaitMs);
    // Restarts a step that was already waiting, so that it waits the full time; if none was
    // pending, none is started.
    if (m_measureTimer->isActive())
        m_measureTimer->start();
}

void ActivityFeedView::painted() {
    // Clears the mark on the first paint after showing; later paints return at once.
    if (!std::exchange(m_awaitingPaint, false))
        return;
    m_measureTimer->setInterval(0);
    if (isBuilding())
        m_measureTimer->start();
}

// One timer step: measures rows from the measured count onward until its time is used up, then
// moves the rows and books the next step.
void ActivityFeedView::measureSlice() {
    // The wait ran out without a paint, so the following steps go back to running without delay.
    if (std::exchange(m_awaitingPaint, false))
        m_measureTimer->setInterval(0);
    if (m_width <= 0 || !isBuilding())
        return;
    const std::optional<Anchor> anchor = captureAnchor();
    // A step that starts below the view changes nothing the reader sees.
    const QRect shown = m_thread->visibleRegion().boundingRect();
    const bool onScreen = !shown.isEmpty() && m_tops[size_t(m_measured)] <= shown.bottom();
    QElapsedTimer clock;
    clock.start();
    while (m_measured < int(m_rows.size())) {
        Row& row = m_rows[size_t(m_measured)];
        // measureVisible may have been here already; such rows are just counted.
        if (row.measuredWidth != m_width)
            measure(row);
        ++m_measured;
        // Tested after a row is done, so each step gets at least one row further, even if that row
        // alone takes longer than the time allowed.
        if (clock.nsecsElapsed() > measureStepNanoseconds)
            break;
    }
    relayout(onScreen);
    restoreAnchor(anchor);
    if (isBuilding())
        m_measureTimer->start();
}

// Finds the last row that starts at or above y, then checks that y lies within it. With tops 0, 32
// and 74 and heights 20 and 30, y = 40 gives row 1, while y = 25 falls in the gap after row 0 and
// gives -1.
int ActivityFeedView::indexAt(int y) const {
    if (m_rows.empty())
        return -1;
    const auto it = std::upper_bound(m_tops.begin(), m_tops.end() - 1, y);
    const int index = int(it - m_tops.begin()) - 1;
    if (index < 0 || y >= m_tops[size_t(index)] + m_rows[size_t(index)].height)
        return -1;
    return index;
}

QAbstractScrollArea* ActivityFeedView::scrollArea() const {
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) {
            // Being inside the viewport is what counts: a widget can also sit in a scroll area
            // outside the part that scrolls.
            if (area->viewport()->isAncestorOf(m_thread))
                return area;
        }
    }
    return nullptr;
}

// Remembers the row at the top of the view and its distance from that edge, by event id so that it
// survives rows being added or removed. A row starting at 80 with the view starting at 100 is
// stored with -20.
std::optional<ActivityFeedView::Anchor> ActivityFeedView::captureAnchor() const {
    // Only a reader scrolled into the thread has a place in it to keep.
    QAbstractScrollArea* area = scrollArea();
    if (!area || !m_thread->isVisible() || m_rows.empty())
        return std::nullopt;
    const int visibleTop = m_thread->mapFrom(area->viewport(), QPoint(0, 0)).y();
    // The thread's start is still in view or below it, so growing rows push content down without
    // disturbing anything above.
    if (visibleTop <= 0)
        return std::nullopt;
    const auto it = std::upper_bound(m_tops.begin(), m_tops.end() - 1, visibleTop);
    const size_t index = size_t(std::max<qsizetype>(0, (it - m_tops.begin()) - 1));
    if (index >= m_rows.size())
        return std::nullopt;
    return Anchor{m_rows[index].eventId, m_tops[index] - visibleTop};
}

// Scrolls by as much as the remembered row has moved. If that row is gone or there is no scroll
// area, the position is left alone.
void ActivityFeedView::restoreAnchor(const std::optional<Anchor>& anchor) {
    if (!anchor)
        return;
    const int index = indexOf(anchor->eventId);
    QAbstractScrollArea* area = scrollArea();
    if (index < 0 || !area)
        return;
    const auto offset = [&] {
        return m_tops[size_t(index)] - m_thread->mapFrom(area->viewport(), QPoint(0, 0)).y();
    };
    // Most calls end here, before the pending layout work is forced through.
    if (offset() == anchor->viewportY)
        return;
    // The page takes the thread's new height first, so the scroll range holds the new place.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QScrollBar* bar = area->verticalScrollBar();
    // If rows above grew by 50, the row from the example at 80 now starts at 130, an offset of 30;
    // 30 - (-20) moves the bar by 50. The bar limits values to its range, so the range has to be
    // up to date first.
    bar->setValue(bar->value() + offset() - anchor->viewportY);
}

// ---- painting and pointing

void ActivityFeedView::paintRows(QPainter& painter, const QRect& area) {
    if (m_rows.empty())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    // Starts with the last row that begins at or above the area to paint, as its lower part may
    // reach into it, and stops at the first row below.
    const auto first = std::upper_bound(m_tops.begin(), m_tops.end() - 1, area.top());
    for (size_t i = size_t(std::max<qsizetype>(0, (first - m_tops.begin()) - 1)); i < m_rows.size(); ++i) {
        const int top = m_tops[i];
        if (top > area.bottom())
            break;
        Row& row = m_rows[i];
        // A row with a widget is drawn by that widget, so only its space is left free.
        if (row.widget)
            continue;
        const QRect rect(0, top, m_thread->width(), row.height);
        painter.save();
        // A row still at an estimated height could draw past its end; the clip keeps it out of its
        // neighbours.
        painter.setClipRect(rect);
        if (row.kind == EntryKind::comment)
            paintComment(painter, row, rect);
        else
            paintChange(painter, row, rect);
        painter.restore();
    }
}

void ActivityFeedView::paintChange(QPainter& painter, const Row& row, const QRect& rect) const {
    const Metrics& m = metrics();
    const QString time = m.timeText(row.createdAt, now());
    const int timeWidth = m.timeWidth(time);
    // Icon, text and time stand on the text's first baseline.
    const int baseline = rect.top() + m.calloutMetrics.ascent();
    // Centres the icon on the first line and not on the whole row, which may have wrapped. A line
    // height of 17 puts the 13-pixel icon 2 pixels down.
    painter.drawPixmap(
        QPoint(rect.left(), rect.top() + std::max(0, (m.calloutMetrics.height() - changeIconSize) / 2)),
        m.changeIcon);
    const QRect text(rect.left() + changeIconSize + partSpacing, rect.top(),
                     std::max(1, rect.width() - changeIconSize - 2 * partSpacing - timeWidth), rect.height());
    painter.setFont(m.callout);
    painter.setPen(OrvaneColor::textSecondary());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, row.summary);
    painter.setFont(m.time);
    painter.setPen(OrvaneColor::textTertiary());
    // QRect::right() is the last pixel inside, one less than left plus width. In a row 600 wide, a
    // time 20 wide starts at 599 + 1 - 20 = 580.
    painter.drawText(QPoint(rect.right() + 1 - timeWidth, baseline), time);
}

// Painting, pressing and hovering all use this rectangle, so the glyph and the area that reacts to
// the pointer coincide. It is worked out for any row; whether a menu exists is for the caller to
// check.
QRect ActivityFeedView::menuRect(const Row& row, const QRect& rect) const {
    const Metrics& m = metrics();
    const QRect inner = rect.adjusted(cardPadding, cardPadding, -cardPadding, -cardPadding);
    const int header = row.canManage ? m.managedHeader : m.header;
    return {inner.right() + 1 - m.menuButton.width(), inner.top() + (header - m.menuButton.height()) / 2,
            m.menuButton.width(), m.menuButton.height()};
}

// Takes away what measure() added around the text. A height of 89 with a header of 17 leaves 89 -
// 24 - 17 - 8 = 40, the height of the laid-out body.
QRect ActivityFeedView::bodyRect(const Row& row, const QRect& rect) const {
    const Metrics& m = metrics();
    const QRect inner = rect.adjusted(cardPadding, cardPadding, -cardPadding, -cardPadding);
    const int header = row.canManage ? m.managedHeader : m.header;
    return {inner.left(), inner.top() + header + cardSpacing, inner.width(),
            inner.height() - header - cardSpacing};
}

void ActivityFeedView::paintComment(QPainter& painter, Row& row, const QRect& rect) const {
    const Metrics& m = metrics();
    painter.setPen(QPen(OrvaneColor::hairline(), 1));
    painter.setBrush(OrvaneColor::panelSurface());
    paintInBands(painter, rect, PaintBands::smoothShapes,
                 [&] { painter.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8); });

    const QRect inner = rect.adjusted(cardPadding, cardPadding, -cardPadding, -cardPadding);
    const int header = row.canManage ? m.managedHeader : m.header;
    const int middle = inner.top() + header / 2;
    int x = inner.left();
    AvatarView::paint(painter, QRectF(x, middle - avatarSize / 2, avatarSize, avatarSize),
                      row.author ? row.author->name : std::nullopt,
                      row.author ? std::optional<QString>(row.author->email) : std::nullopt,
                      AvatarView::Style::note);
    x += avatarSize + partSpacing;
    // The header texts end before the menu button if there is one, otherwise at the padding.
    const int right = row.canManage ? menuRect(row, rect).left() - partSpacing : inner.right();
    const auto drawPart = [&](const QString& text, const QFont& font, const QFontMetrics& metrics,
                              const QColor& color) {
        // The parts share one line from left to right. Each is shortened to the space left and
        // moves x on, so a very long name can leave no room for the time or for "edited".
        if (text.isEmpty() || x >= right)
            return;
        const QString shown = metrics.elidedText(text, Qt::ElideRight, right - x);
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(QPoint(x, middle - metrics.height() / 2 + metrics.ascent()), shown);
        x += metrics.horizontalAdvance(shown) + partSpacing;
    };
    drawPart(authorName(row.author), m.author, m.authorMetrics, OrvaneColor::textPrimary());
    drawPart(m.timeText(row.comment->createdAt, QDateTime::currentDateTimeUtc()), m.subheadline,
             m.subheadlineMetrics, OrvaneColor::textTertiary());
    if (CommentCard::edited(*row.comment))
        drawPart(tr("edited"), m.subheadline, m.subheadlineMetrics, OrvaneColor::textTertiary());
    if (row.canManage) {
        QRect glyph(0, 0, 16, 16);
        glyph.moveCenter(menuRect(row, rect).center());
        painter.drawPixmap(glyph, m.menuGlyph);
    }

    // The text may have been discarded by an appearance change since the row was measured, so it
    // is made sure of before drawing.
    ensureBody(row);
    const QRect body = bodyRect(row, rect);
    painter.save();
    // The document draws from its own origin, so the painter is moved to the body first. The clip
    // set below is in these moved coordinates too.
    painter.translate(body.topLeft());
    MarkdownTextView::paintBlockMarks(painter, row.body.get(), body.width());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, OrvaneColor::color(OrvaneColor::Token::textBody));
    context.clip = QRectF(0, 0, body.width(), body.height());
    painter.setClipRect(context.clip, Qt::IntersectClip);
    row.body->documentLayout()->draw(&painter, context);
    painter.restore();
}

QString ActivityFeedView::linkAt(const QPoint& point) const {
    const int index = indexAt(point.y());
    if (index < 0)
        return {};
    const Row& row = m_rows[size_t(index)];
    // A card with a widget handles its own links, and a comment that has not been laid out yet has
    // nothing to search.
    if (row.kind != EntryKind::comment || row.widget || !row.body)
        return {};
    const QRect body = bodyRect(row, QRect(0, m_tops[size_t(index)], m_thread->width(), row.height));
    if (!body.contains(point))
        return {};
    // The layout expects a point in the document's own coordinates, hence the subtraction.
    return row.body->documentLayout()->anchorAt(QPointF(point - body.topLeft()));
}

// A link is only remembered here and opened on release; the menu opens at once on press, as the
// real button's does.
void ActivityFeedView::press(const QPoint& point) {
    m_pressedLink = linkAt(point);
    const int index = indexAt(point.y());
    if (index < 0 || !m_pressedLink.isEmpty())
        return;
    const Row& row = m_rows[size_t(index)];
    if (row.kind == EntryKind::comment && row.canManage && !row.widget &&
        menuRect(row, QRect(0, m_tops[size_t(index)], m_thread->width(), row.height)).contains(point)) {
        // The card takes over for its menu, and for the editor that "Edit" opens.
        if (CommentCard* made = materialize(index))
            made->menuButton()->showMenu();
    }
}

// Opens the link if the button comes up over the same link address it went down on, so dragging
// away cancels it. The remembered link is cleared in every case and cannot affect a later click.
void ActivityFeedView::release(const QPoint& point) {
    const QString link = std::exchange(m_pressedLink, QString());
    if (link.isEmpty() || linkAt(point) != link)
        return;
    const QUrl url(link);
    if (openableScheme(url))
        MarkdownTextView::defaultOpener()(url);
}

// Shows the pointing hand just where press() would act: over a link, or over the menu of a painted
// card.
void ActivityFeedView::hover(const QPoint& point) {
    const int index = indexAt(point.y());
    bool pointing = !linkAt(point).isEmpty();
    if (!pointing && index >= 0) {
        const Row& row = m_rows[size_t(index)];
        pointing =
            row.kind == EntryKind::comment && row.canManage && !row.widget &&
            menuRect(row, QRect(0, m_tops[size_t(index)], m_thread->width(), row.height)).contains(point);
    }
    m_thread->setCursor(pointing ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

} // namespace orvane
