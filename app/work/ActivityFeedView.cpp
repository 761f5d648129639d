#include "app/work/ActivityFeedView.h"

#include "app/shell/AppModel.h"
#include "design/page/PageChrome.h"
#include "design/page/PageViewPicker.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Glyphs.h"
#include "design/views/MarkdownTextView.h"
#include "design/views/StateViews.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/session/SessionStore.h"
#include "kit/stores/IssueDetailStore.h"
#include "kit/workspace/MemberMention.h"
#include "kit/workspace/RelativeDate.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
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
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

// The comment an event is about: the one its entity names, else, for a feed whose events
// name the issue itself, the one its "commentId" detail names.
QString commentIdOf(const ActivityEvent& event, const IssueDetail& detail) {
    const auto named = [&detail](const QString& id) {
        for (const IssueComment& comment : detail.comments) {
            if (comment.id == id)
                return true;
        }
        for (const DeletedIssueComment& comment : detail.deletedComments) {
            if (comment.id == id)
                return true;
        }
        return false;
    };
    if (named(event.entityId))
        return event.entityId;
    const auto detailId = event.metadata.constFind(QStringLiteral("commentId"));
    if (detailId != event.metadata.constEnd()) {
        if (const std::optional<QString> id = detailId->stringValue())
            return *id;
    }
    return event.entityId;
}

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
    refresh();
}

void CommentCard::setComment(IssueComment comment, std::optional<User> author, bool canManage) {
    if (comment == m_comment && author == m_author && canManage == m_canManage)
        return;
    m_comment = std::move(comment);
    m_author = std::move(author);
    m_canManage = canManage;
    refresh();
}

void CommentCard::refresh() {
    auto* replacement = new AvatarView(m_author ? m_author->name : std::nullopt,
                                       m_author ? std::optional<QString>(m_author->email) : std::nullopt, 16,
                                       AvatarView::Style::note, m_avatar->parentWidget());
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
    return m_comment.createdAt.isValid() && m_comment.updatedAt.isValid() &&
           m_comment.createdAt.msecsTo(m_comment.updatedAt) > 1000;
}

QString CommentCard::rendered(const QString& bodyMd) {
    QString text = bodyMd;
    const QList<MemberMention::Match> found = MemberMention::matches(bodyMd);
    for (auto match = found.crbegin(); match != found.crend(); ++match)
        text.replace(match->range.start, match->range.end - match->range.start, u'@' + match->label);
    return text;
}

bool CommentCard::canManage(const std::optional<SessionUser>& viewer,
                            const std::optional<QString>& authorId) {
    if (!viewer)
        return false;
    return (authorId && *authorId == viewer->id) || viewer->role.isAdminOrOwner();
}

void CommentCard::startEditing() {
    m_editor->setPlainText(m_comment.bodyMd);
    m_editing = true;
    m_body->hide();
    m_editorBox->show();
    m_editor->setFocus();
}

void CommentCard::cancelEditing() {
    m_editing = false;
    m_editorBox->hide();
    m_body->show();
}

void CommentCard::save() {
    sendEdit(this, m_store, m_app, m_comment.id, m_editor->toPlainText());
}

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
    if (self)
        self->cancelEditing();
}

void CommentCard::remove(bool confirmed) {
    if (!confirmed) {
        QMessageBox box(QMessageBox::Warning, tr("Remove this comment?"),
                        tr("The text is kept out of the thread and out of search, but it was never deleted — "
                           "restoring puts it back exactly as it was."),
                        QMessageBox::NoButton, this);
        QPushButton* removeButton = box.addButton(tr("Remove comment"), QMessageBox::DestructiveRole);
        box.addButton(tr("Cancel"), QMessageBox::RejectRole);
        box.exec();
        if (box.clickedButton() != removeButton)
            return;
    }
    sendRemove(m_store, m_app, m_comment.id);
}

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

QString TombstoneRow::sentence(const QString& authorName, const QDateTime& createdAt,
                               const std::optional<QDateTime>& archivedAt, const QDateTime& now) {
    // "now" and month-and-year texts do not take "ago".
    const auto when = [&now](const QDateTime& date) {
        const QString text = RelativeDate::shortText(date, now);
        if (text == QStringLiteral("now"))
            return tr("just now");
        if (!text.isEmpty() && text.back().isDigit())
            return tr("in %1").arg(text);
        return tr("%1 ago").arg(text);
    };
    if (!archivedAt)
        return tr("Comment by %1, written %2, was removed.").arg(authorName, when(createdAt));
    return tr("Comment by %1, written %2, was removed %3.")
        .arg(authorName, when(createdAt), when(*archivedAt));
}

void TombstoneRow::restore() {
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

ActivityFeedView::ActivityFeedView(IssueDetailStore* store, std::shared_ptr<WorkspaceStores> stores,
                                   AppModel* app, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_stores(std::move(stores))
    , m_app(app) {
    setObjectName(QStringLiteral("ActivityFeedView"));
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
    m_headerSlot = new QVBoxLayout;
    m_headerSlot->setContentsMargins(0, 0, 0, 0);
    headerRow->addLayout(m_headerSlot, 1);
    m_filter = new PageViewPicker({{int(ActivityFilter::all), tr("All")},
                                   {int(ActivityFilter::comments), tr("Comments")},
                                   {int(ActivityFilter::changes), tr("Changes")}},
                                  int(m_store ? m_store->activityFilter() : ActivityFilter::all), this);
    m_filter->setAccessibleName(tr("Filter"));
    connect(m_filter, &PageViewPicker::selectionChanged, this, [this](const QVariant& value) {
        if (m_store)
            m_store->setActivityFilter(static_cast<ActivityFilter>(value.toInt()));
    });
    headerRow->addWidget(m_filter, 0, Qt::AlignVCenter);
    m_layout->addLayout(headerRow);

    m_older = new QPushButton(tr("Load older activity"), this);
    connect(m_older, &QPushButton::clicked, this, [this] {
        [](QPointer<IssueDetailStore> target) -> QCoro::Task<void> {
            if (target)
                co_await target->loadOlderActivity();
        }(m_store);
    });
    m_layout->addWidget(m_older, 0, Qt::AlignLeft);

    m_empty = plainTextLabel(tr("Nothing in this part of the thread yet."), OrvaneFont::callout(),
                             OrvaneColor::textTertiary, this);
    m_layout->addWidget(m_empty);

    m_list = new QVBoxLayout;
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(12);
    m_layout->addLayout(m_list);

    if (m_store) {
        connect(m_store, &IssueDetailStore::detailChanged, this, &ActivityFeedView::rebuild);
        connect(m_store, &IssueDetailStore::activityFilterChanged, this, &ActivityFeedView::rebuild);
        connect(m_store, &IssueDetailStore::isLoadingOlderActivityChanged, this, &ActivityFeedView::rebuild);
    }
    if (m_stores && m_stores->workspace())
        connect(m_stores->workspace(), &WorkspaceStore::metaChanged, this, &ActivityFeedView::rebuild);
    if (m_stores && m_stores->workspace() && m_stores->workspace()->session())
        connect(m_stores->workspace()->session(), &SessionStore::stateChanged, this,
                &ActivityFeedView::rebuild);
    rebuild();
}

ActivityFeedView::~ActivityFeedView() = default;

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

CommentCard* ActivityFeedView::card(const QString& commentId) const {
    if (CommentCard* building = m_keptCards.value(commentId))
        return building;
    return isBuilding() ? nullptr : m_cards.value(commentId);
}

TombstoneRow* ActivityFeedView::tombstoneRow(const QString& commentId) const {
    for (const Entry& entry : m_entries) {
        if (entry.kind == EntryKind::tombstone) {
            auto* row = static_cast<TombstoneRow*>(entry.widget);
            if (row->tombstone().id == commentId)
                return row;
        }
    }
    return nullptr;
}

void ActivityFeedView::rebuildHeader() {
    const std::optional<IssueDetail>& detail = m_store ? m_store->detail() : std::nullopt;
    const std::optional<int> count = detail ? std::optional<int>(int(detail->activity.size())) : std::nullopt;
    if (m_header && count == m_count)
        return;
    m_count = count;
    delete m_header;
    m_header = new SectionHeaderView(tr("Activity"), count, std::nullopt, std::nullopt, this);
    m_headerSlot->addWidget(m_header);
}

void ActivityFeedView::rebuild() {
    rebuildHeader();
    const std::optional<IssueDetail> detail = m_store ? m_store->detail() : std::nullopt;
    if (m_store)
        m_filter->setSelection(int(m_store->activityFilter()));
    m_older->setVisible(detail && detail->activityHasMore);
    const bool loadingOlder = m_store && m_store->isLoadingOlderActivity();
    m_older->setText(loadingOlder ? tr("Loading…") : tr("Load older activity"));
    m_older->setEnabled(!loadingOlder);

    const QList<ActivityEvent> visible = m_store ? m_store->visibleActivity() : QList<ActivityEvent>();
    m_empty->setVisible(visible.isEmpty());

    // A build still under way hands over what it made: its cards are kept like finished ones.
    for (auto it = m_keptCards.cbegin(); it != m_keptCards.cend(); ++it)
        m_cards.insert(it.key(), it.value());
    m_keptCards.clear();
    m_pending.clear();
    ++m_buildGeneration;

    // Cards are kept across rebuilds so an open editor keeps its draft.
    for (const Entry& entry : std::as_const(m_entries)) {
        m_list->removeWidget(entry.widget);
        if (entry.kind != EntryKind::comment)
            entry.widget->deleteLater();
        else
            entry.widget->hide(); // out of the list until a batch puts it back
    }
    m_entries.clear();

    m_building = detail;
    m_buildMoment = now();
    m_pending = visible;
    appendEntries(firstBatch);
}

void ActivityFeedView::appendEntries(int count) {
    const int n = std::min<int>(count, int(m_pending.size()));
    for (int i = 0; i < n; ++i)
        appendEntry(m_pending.at(i));
    m_pending.remove(0, n);
    if (!m_pending.isEmpty()) {
        const quint64 generation = m_buildGeneration;
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == m_buildGeneration)
                    appendEntries(laterBatch);
            },
            Qt::QueuedConnection);
        return;
    }
    finishBuild();
}

void ActivityFeedView::finishBuild() {
    // Cards whose comment left the thread go.
    for (CommentCard* stale : std::as_const(m_cards))
        stale->deleteLater();
    m_cards = m_keptCards;
    m_keptCards.clear();
    m_building.reset();
}

void ActivityFeedView::appendEntry(const ActivityEvent& event) {
    const std::optional<IssueDetail>& detail = m_building;
    const WorkspaceStore* workspace = m_stores ? m_stores->workspace() : nullptr;
    const QDateTime& moment = m_buildMoment;
    const bool aboutComment = event.entityType == ActivityEntityType::comment;
    const IssueComment* comment = nullptr;
    const DeletedIssueComment* tombstone = nullptr;
    if (aboutComment && detail) {
        const QString commentId = commentIdOf(event, *detail);
        for (const IssueComment& candidate : detail->comments) {
            if (candidate.id == commentId) {
                comment = &candidate;
                break;
            }
        }
        if (!comment) {
            for (const DeletedIssueComment& candidate : detail->deletedComments) {
                if (candidate.id == commentId) {
                    tombstone = &candidate;
                    break;
                }
            }
        }
    }
    if (comment && !comment->archivedAt && !m_keptCards.contains(comment->id)) {
        const std::optional<SessionUser> me = viewer ? viewer() : std::nullopt;
        const std::optional<User> author =
            workspace ? workspace->lookup().user(comment->authorId) : std::nullopt;
        const bool manage = CommentCard::canManage(me, comment->authorId);
        CommentCard* card = m_cards.take(comment->id);
        if (card)
            card->setComment(*comment, author, manage);
        else
            card = new CommentCard(*comment, author, manage, m_store, m_app, this);
        m_keptCards.insert(comment->id, card);
        m_list->addWidget(card);
        card->show();
        m_entries.append({EntryKind::comment, event.id, card});
        return;
    }
    if (tombstone || (comment && comment->archivedAt)) {
        // A removed comment the store still lists as a comment is shown as a tombstone too.
        DeletedIssueComment gone;
        if (tombstone) {
            gone = *tombstone;
        } else {
            gone = DeletedIssueComment{
                comment->id,         comment->issueId,   comment->authorId, comment->parentCommentId,
                comment->archivedAt, comment->createdAt, comment->updatedAt};
        }
        // "Unknown" for a writer the directory does not know, as on the cards.
        const QString name = authorName(workspace ? workspace->lookup().user(gone.authorId) : std::nullopt);
        auto* row = new TombstoneRow(gone, name, m_store, m_app, this);
        m_list->addWidget(row);
        m_entries.append({EntryKind::tombstone, event.id, row});
        return;
    }
    auto* change = new QWidget(this);
    change->setObjectName(QStringLiteral("change:") + event.id);
    auto* row = new QHBoxLayout(change);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* icon = new QLabel(change);
    icon->setPixmap(OrvaneSymbols::pixmap(QStringLiteral("clock.arrow.circlepath"), 13,
                                          OrvaneColor::textTertiary(), devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);
    QLabel* summary =
        plainTextLabel(event.summary, OrvaneFont::callout(), OrvaneColor::textSecondary, change);
    summary->setWordWrap(true);
    row->addWidget(summary, 1);
    QLabel* time = plainTextLabel(RelativeDate::shortText(event.createdAt, moment),
                                  OrvaneFont::monospaced(OrvaneFont::Style::subheadline),
                                  OrvaneColor::textTertiary, change);
    time->setToolTip(RelativeDate::absolute(event.createdAt));
    row->addWidget(time, 0, Qt::AlignTop);
    change->setAccessibleName(event.summary + QStringLiteral(", ") + time->text());
    m_list->addWidget(change);
    m_entries.append({EntryKind::change, event.id, change});
}

} // namespace orvane
