#include "app/issues/IssueDetailView.h"

#include "kit/stores/FormChanges.h"

#include <algorithm>

#include "app/issues/IssueMenus.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "app/shell/ToastCenter.h"
#include "app/work/ActivityFeedView.h"
#include "app/work/CommentComposer.h"
#include "design/page/LoadStateView.h"
#include "design/page/SectionLoading.h"
#include "design/page/SheetOverlay.h"
#include "design/page/Spinner.h"
#include "design/page/WrapLayout.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/MarkdownTextView.h"
#include "design/views/ReentryViews.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/CycleStore.h"
#include "kit/stores/IssueDetailStore.h"
#include "kit/stores/IssueStore.h"
#include "kit/workspace/RowLabels.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

const QString loadingIssue = u"Loading issue…"_s;

// A rounded surface drawn with a token colour read at paint time, so it follows the appearance.
class RoundedSurface : public QWidget {
public:
    RoundedSurface(std::function<QColor()> fill, std::function<std::optional<QColor>()> stroke,
                   QWidget* parent = nullptr)
        : QWidget(parent)
        , fill_(std::move(fill))
        , stroke_(std::move(stroke)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), OrvaneRadius::md,
                            OrvaneRadius::md);
        painter.fillPath(path, fill_());
        if (const auto stroke = stroke_()) {
            painter.setPen(QPen(*stroke, 1));
            painter.drawPath(path);
        }
    }

private:
    std::function<QColor()> fill_;
    std::function<std::optional<QColor>()> stroke_;
};

QPushButton* smallButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setFont(OrvaneFont::callout());
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

QToolButton* iconButton(const QString& symbol, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(OrvaneSymbols::icon(symbol, OrvaneColor::textSecondary()));
    button->setIconSize(QSize(16, 16));
    button->setProperty(IssueMenus::symbolProperty, symbol);
    return button;
}

// White space and line breaks at both ends go; inside the text nothing changes.
QString trimmed(const QString& text) {
    return text.trimmed();
}

// Spaces and tabs at both ends: the rule that keeps "Save" disabled.
bool blankTitle(const QString& text) {
    for (const QChar c : text) {
        if (c != u' ' && c != u'\t')
            return false;
    }
    return true;
}

} // namespace

IssueDetailView::IssueDetailView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                                 QString issueId, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_stores(std::move(stores))
    , m_issueId(std::move(issueId)) {
    setObjectName(u"IssueDetailView"_s);
    m_store = m_stores->issues()->detailStore(m_issueId);
    if (m_router)
        m_refreshToken = m_router->refreshToken();

    confirmArchive = [](QWidget* page, const QString& title, const QString& message) {
        return askInWindow(page, title, message, u"Archive issue"_s, u"Cancel"_s, true);
    };

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // The page is built in its place: a finished tree given a new parent would have its style,
    // font and palette worked out again for every widget in it.
    m_page = new QWidget;
    QPointer<IssueDetailView> self(this);
    m_loadState = new LoadStateView(
        loadingIssue,
        [self] {
            if (self)
                self->m_store->refresh(); // not kept: the store guards itself
        },
        m_page, this);
    root->addWidget(m_loadState);
    buildContent();
    m_loadState->setLoad(m_store->load().forView());

    IssueDetailStore* store = m_store.get();
    connect(store, &IssueDetailStore::loadChanged, this,
            [this] { m_loadState->setLoad(m_store->load().forView()); });
    connect(store, &IssueDetailStore::detailChanged, this, &IssueDetailView::syncContent);
    connect(store, &IssueDetailStore::savingChanged, this, &IssueDetailView::syncEditor);
    connect(store, &IssueDetailStore::followingChanged, this, &IssueDetailView::syncHeader);
    connect(store, &IssueDetailStore::briefChanged, this, &IssueDetailView::syncBrief);
    connect(store, &IssueDetailStore::briefErrorChanged, this, &IssueDetailView::syncBrief);
    if (WorkspaceStore* workspace = m_stores->workspace()) {
        connect(workspace, &WorkspaceStore::metaChanged, this, &IssueDetailView::syncHeader);
        connect(workspace, &WorkspaceStore::teamScopeChanged, this, &IssueDetailView::syncHeader);
    }
    connect(m_stores->cycles(), &CycleStore::changed, this, &IssueDetailView::syncHeader);
    if (m_router)
        connect(m_router, &MacRouter::refreshTokenChanged, this, &IssueDetailView::refreshIfTop);
    connect(&OrvaneAppearance::instance(), &OrvaneAppearance::changed, this, [this] {
        m_archiveButton->setIcon(OrvaneSymbols::icon(u"archivebox"_s, OrvaneColor::textSecondary()));
        m_description->setTextColor(OrvaneColor::Token::textBody);
        syncHeader();
    });
    syncContent();
}

IssueDetailView::~IssueDetailView() = default;

void IssueDetailView::buildContent() {
    auto* pageLayout = new QVBoxLayout(m_page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    m_loadingRow = new LoadingRow(loadingIssue, m_page);
    pageLayout->addWidget(m_loadingRow);

    // One body in the reading column, at the column's full width.
    auto* body = new QWidget;
    body->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* column = new ReadingColumn(QList<QWidget*>{body}, m_page);
    column->setObjectName(u"IssueReadingColumn"_s);
    pageLayout->addWidget(column, 1);
    auto* stack = new QVBoxLayout(body);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(24);

    // Archived banner.
    m_banner = new RoundedSurface([] { return OrvaneColor::groupedBackground(); },
                                  [] { return std::optional<QColor>(); });
    {
        auto* row = new QHBoxLayout(m_banner);
        row->setContentsMargins(12, 12, 12, 12);
        row->setSpacing(8);
        auto* symbol = new QLabel;
        symbol->setPixmap(
            OrvaneSymbols::pixmap(u"archivebox"_s, 16, OrvaneColor::textSecondary(), devicePixelRatioF()));
        row->addWidget(symbol, 0, Qt::AlignVCenter);
        auto* text =
            new TokenLabel(u"This issue is archived. It stays out of lists and search until restored."_s,
                           OrvaneFont::callout(), [] { return OrvaneColor::textSecondary(); });
        text->setWordWrap(true);
        text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(text, 1, Qt::AlignVCenter);
        m_restoreButton = smallButton(u"Restore"_s, m_banner);
        connect(m_restoreButton, &QPushButton::clicked, this, &IssueDetailView::restore);
        row->addWidget(m_restoreButton, 0, Qt::AlignVCenter);
    }
    stack->addWidget(m_banner);

    // Header line.
    auto* header = new QWidget;
    m_headerRow = new QHBoxLayout(header);
    m_headerRow->setContentsMargins(0, 0, 0, 0);
    m_headerRow->setSpacing(10);
    m_identifier = new TokenLabel({}, OrvaneFont::monospaced(OrvaneFont::Style::subheadline),
                                  [] { return OrvaneColor::textTertiary(); });
    m_cycle = new TokenLabel({}, OrvaneFont::subheadline(), [] { return OrvaneColor::textTertiary(); });
    m_cycle->setElided(true);
    m_team = new TokenLabel({}, OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); });
    m_team->setElided(true);
    m_followButton = iconButton(u"bell"_s, header);
    connect(m_followButton, &QToolButton::clicked, this, &IssueDetailView::toggleFollowing);
    m_editButton = smallButton(u"Edit"_s, header);
    connect(m_editButton, &QPushButton::clicked, this, &IssueDetailView::startEditing);
    m_archiveButton = iconButton(u"archivebox"_s, header);
    m_archiveButton->setToolTip(u"Archive issue"_s);
    m_archiveButton->setAccessibleName(u"Archive issue"_s);
    connect(m_archiveButton, &QToolButton::clicked, this, &IssueDetailView::archive);
    // Status, identifier, cycle and team stay on one line when the reading column is narrow (a
    // small window with the inspector open): the cycle and team elide, and hovering them tells
    // them whole. Only a column too narrow for the status and identifier themselves puts the
    // identifier's line under the status. The status label goes in its slot first; it is
    // replaced whenever the status changes.
    m_headerFacts = new QWidget(header);
    QSizePolicy facts(QSizePolicy::Ignored, QSizePolicy::Preferred);
    facts.setHeightForWidth(true);
    m_headerFacts->setSizePolicy(facts);
    auto* factsLayout = new WrapLayout(10, m_headerFacts);
    factsLayout->setContentsMargins(0, 0, 0, 0);
    factsLayout->setNarrowsToFit(true);
    m_statusSlot = new QWidget(m_headerFacts);
    m_statusSlot->setObjectName(u"statusSlot"_s);
    auto* slotLayout = new QHBoxLayout(m_statusSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    factsLayout->addWidget(m_statusSlot);
    auto* identity = new QWidget(m_headerFacts);
    auto* identityLine = new QHBoxLayout(identity);
    identityLine->setContentsMargins(0, 0, 0, 0);
    identityLine->setSpacing(10);
    identityLine->addWidget(m_identifier);
    identityLine->addWidget(m_cycle);
    identityLine->addWidget(m_team);
    identityLine->addStretch(1);
    factsLayout->addWidget(identity);
    m_headerRow->addWidget(m_headerFacts, 1, Qt::AlignVCenter);
    m_headerRow->addWidget(m_followButton, 0, Qt::AlignTop);
    m_headerRow->addWidget(m_editButton, 0, Qt::AlignTop);
    m_headerRow->addWidget(m_archiveButton, 0, Qt::AlignTop);
    stack->addWidget(header);

    // Title and description.
    m_reading = new QWidget;
    {
        auto* column = new QVBoxLayout(m_reading);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        m_title =
            new TokenLabel({}, OrvaneFont::title(QFont::DemiBold), [] { return OrvaneColor::textPrimary(); });
        m_title->setWordWrap(true);
        m_title->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_title->setTextFormat(Qt::PlainText);
        m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        column->addWidget(m_title);
        // No handler: links open only for http, https and mailto, and do nothing otherwise.
        m_description = new MarkdownTextView({}, {}, OrvaneColor::Token::textBody);
        column->addWidget(m_description);
        m_noDescription = new TokenLabel(u"No description yet."_s, OrvaneFont::body(),
                                         [] { return OrvaneColor::textTertiary(); });
        column->addWidget(m_noDescription);
    }
    stack->addWidget(m_reading);

    // Editor.
    m_editor = new QWidget;
    {
        auto* column = new QVBoxLayout(m_editor);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        m_titleField = new QLineEdit;
        m_titleField->setPlaceholderText(u"Title"_s);
        m_titleField->setFrame(false);
        m_titleField->setFont(OrvaneFont::title(QFont::DemiBold));
        m_titleField->setStyleSheet(u"QLineEdit { background: transparent; border: none; }"_s);
        connect(m_titleField, &QLineEdit::textEdited, this, [this](const QString& text) {
            m_draftTitle = text;
            syncEditor();
        });
        column->addWidget(m_titleField);

        auto* frame = new RoundedSurface([] { return OrvaneColor::panelSurface(); },
                                         [] { return std::optional<QColor>(OrvaneColor::hairline()); });
        auto* frameLayout = new QVBoxLayout(frame);
        frameLayout->setContentsMargins(8, 8, 8, 8);
        m_descriptionEditor = new QPlainTextEdit;
        m_descriptionEditor->setFont(OrvaneFont::body());
        m_descriptionEditor->setFrameShape(QFrame::NoFrame);
        m_descriptionEditor->setStyleSheet(u"QPlainTextEdit { background: transparent; }"_s);
        m_descriptionEditor->viewport()->setAutoFillBackground(false);
        m_descriptionEditor->setMinimumHeight(160);
        m_descriptionEditor->setTabChangesFocus(true);
        connect(m_descriptionEditor, &QPlainTextEdit::textChanged, this,
                [this] { m_draftDescription = m_descriptionEditor->toPlainText(); });
        frameLayout->addWidget(m_descriptionEditor);
        column->addWidget(frame);

        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(8);
        m_saveButton = new QPushButton(u"Save"_s);
        m_saveButton->setProperty("prominent", true);
        m_saveButton->setCursor(Qt::PointingHandCursor);
        connect(m_saveButton, &QPushButton::clicked, this, &IssueDetailView::save);
        m_cancelButton = new QPushButton(u"Cancel"_s);
        m_cancelButton->setCursor(Qt::PointingHandCursor);
        connect(m_cancelButton, &QPushButton::clicked, this, &IssueDetailView::cancelEditing);
        m_savingIndicator = makeSpinner();
        buttons->addWidget(m_saveButton);
        buttons->addWidget(m_cancelButton);
        buttons->addWidget(m_savingIndicator);
        buttons->addStretch(1);
        column->addLayout(buttons);
    }
    m_editor->hide();
    stack->addWidget(m_editor);

    // Re-entry brief.
    auto* brief = new QWidget;
    m_briefBox = new QVBoxLayout(brief);
    m_briefBox->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(brief);

    m_feed = new ActivityFeedView(m_store.get(), m_stores, m_app.data(), nullptr);
    m_feed->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    stack->addWidget(m_feed);

    m_composer = new CommentComposer(m_store.get(), m_issueId, m_stores, m_app.data(), m_page);
    pageLayout->addWidget(m_composer);

    m_discardGuard = new DiscardGuardModifier(this, [this] { setEditing(false); });
}

void IssueDetailView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_opened)
        return;
    m_opened = true;
    open(); // not kept: each step checks that the page is still there
}

QCoro::Task<void> IssueDetailView::open() {
    QPointer<IssueDetailView> self(this);
    std::shared_ptr<IssueDetailStore> store = m_store;
    std::shared_ptr<WorkspaceStores> stores = m_stores;
    co_await store->restoreAndRefresh();
    if (!self)
        co_return;
    co_await store->loadFollowState();
    if (!self)
        co_return;
    if (!store->brief()) {
        co_await store->reloadBrief();
        if (!self)
            co_return;
    }
    const std::optional<Issue> issue = store->issue();
    // The header names the cycle: a cycle to name needs the cycles.
    if (issue && issue->cycleId && stores->cycles()->cycles().isEmpty())
        co_await stores->cycles()->restoreAndRefresh();
}

void IssueDetailView::refreshIfTop() {
    if (!m_router)
        return;
    const quint64 token = m_router->refreshToken();
    if (token == m_refreshToken)
        return;
    m_refreshToken = token;
    const QList<ContentSelection>& path = m_router->path();
    if (path.isEmpty())
        return;
    const ContentSelection& top = path.last();
    if (top.kind == ContentSelection::Kind::issue && top.id == m_issueId)
        m_store->refresh(); // not kept: the store guards itself
}

// ---- showing ---------------------------------------------------------------------------------

void IssueDetailView::syncContent() {
    const bool loaded = m_store->detail().has_value();
    m_loadingRow->setVisible(!loaded);
    for (QWidget* part : m_page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (part != m_loadingRow)
            part->setVisible(loaded);
    }
    if (!loaded)
        return;
    syncBanner();
    syncHeader();
    syncReading();
    syncEditor();
    syncBrief();
}

void IssueDetailView::syncBanner() {
    const std::optional<Issue> issue = m_store->issue();
    m_banner->setVisible(issue && issue->isArchived());
}

void IssueDetailView::syncHeader() {
    const std::optional<Issue> issue = m_store->issue();
    if (!issue)
        return;
    const WorkspaceStore* workspace = m_stores->workspace();
    const WorkspaceLookup& lookup = workspace ? workspace->lookup() : WorkspaceLookup::empty();

    // Status label: unknown statuses read "Unknown" and draw as not started.
    const std::optional<WorkflowStatus> status = lookup.status(issue->statusId);
    const OrvaneStatusType type =
        status ? orvaneStatusTypeFromWire(status->type.wireValue()) : OrvaneStatusType::unstarted;
    const QString name = status ? status->name : u"Unknown"_s;
    const std::optional<QString> color = status ? status->color : std::nullopt;
    if (m_statusLabel) {
        m_statusLabel->setStatus(type, name, color);
    } else {
        m_statusLabel = new StatusLabel(type, name, color, m_statusSlot);
        m_statusSlot->layout()->addWidget(m_statusLabel);
    }

    m_identifier->setText(issue->identifier);

    QString cycle;
    if (issue->cycleId) {
        for (const Cycle& candidate : m_stores->cycles()->cycles()) {
            if (candidate.id == *issue->cycleId) {
                cycle = u"· "_s + candidate.displayName();
                break;
            }
        }
    }
    m_cycle->setText(cycle);
    m_cycle->setVisible(!cycle.isEmpty());

    QString team;
    const std::optional<Team> issueTeam = lookup.team(issue->teamId);
    const std::optional<Team> scope = workspace ? workspace->teamScope() : std::nullopt;
    if (issueTeam && scope && scope->id != issue->teamId)
        team = u"Belongs to "_s + issueTeam->name;
    m_team->setText(team);
    m_team->setVisible(!team.isEmpty());

    const std::optional<FollowState>& following = m_store->following();
    m_followButton->setVisible(following.has_value() && !m_editing);
    if (following) {
        const QString title = following->following ? u"Unfollow"_s : u"Follow"_s;
        const QString symbol = following->following ? u"bell.fill"_s : u"bell"_s;
        m_followButton->setIcon(OrvaneSymbols::icon(symbol, OrvaneColor::textSecondary()));
        m_followButton->setProperty(IssueMenus::symbolProperty, symbol);
        m_followButton->setAccessibleName(title);
        m_followButton->setToolTip(
            title +
            (following->responsible
                 ? u". As the responsible person, you can still receive enabled assignment, status and discussion emails after unfollowing."_s
                 : u". Emails for followed work respect your notification settings."_s));
    }
    m_editButton->setVisible(!m_editing);
    m_archiveButton->setVisible(!m_editing);
}

void IssueDetailView::syncReading() {
    const std::optional<Issue> issue = m_store->issue();
    if (!issue)
        return;
    m_title->setText(issue->title);
    const bool hasDescription = issue->descriptionMd && !issue->descriptionMd->isEmpty();
    if (hasDescription && m_description->markdownText() != *issue->descriptionMd)
        m_description->setMarkdownText(*issue->descriptionMd);
    m_description->setVisible(hasDescription && !m_editing);
    m_noDescription->setVisible(!hasDescription && !m_editing);
    m_reading->setVisible(!m_editing);
}

void IssueDetailView::syncEditor() {
    m_editor->setVisible(m_editing && m_store->detail().has_value());
    m_saveButton->setEnabled(!blankTitle(m_draftTitle));
    const QSet<IssueField>& saving = m_store->saving();
    m_savingIndicator->setVisible(saving.contains(IssueField::title) ||
                                  saving.contains(IssueField::description));
}

void IssueDetailView::syncBrief() {
    // One of three contents: the brief (made again only when what it says changed), or the
    // error's line with its retry, or the rebuilding line; the last two are made once and kept.
    QWidget* content = nullptr;
    m_briefMeta.clear();
    m_briefStale.clear();
    if (const auto& brief = m_store->brief()) {
        // The brief was put together when it was fetched; the thread shown may have grown since,
        // and its comments are the ones it counts. A comment after the brief's last touch touched
        // the record: the quiet days it had then are counted from that comment instead.
        IssueResumeContext current = *brief;
        if (const auto& detail = m_store->detail()) {
            current.latestComments = detail->comments;
            for (const IssueComment& comment : detail->comments) {
                if (!current.lastTouchedAt.isValid() || !comment.createdAt.isValid() ||
                    comment.createdAt <= current.lastTouchedAt)
                    continue;
                const qint64 since = current.lastTouchedAt.msecsTo(comment.createdAt) / 86'400'000;
                current.staleForDays = std::max<qint64>(0, current.staleForDays - since);
                current.lastTouchedAt = comment.createdAt;
            }
        }
        const ReentryBriefModel model = briefLine(current);
        if (!m_briefView || m_briefModel != model) {
            if (m_briefView) {
                m_briefBox->removeWidget(m_briefView);
                m_briefView->hide();
                m_briefView->deleteLater();
            }
            m_briefView = new ReentryBriefView(model);
            m_briefView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            m_briefBox->addWidget(m_briefView);
            m_briefModel = model;
        }
        content = m_briefView;
        m_briefText = model.title;
        m_briefMeta = model.meta;
        m_briefStale = model.stale ? model.stale->text() : QString();
    } else if (const auto& error = m_store->briefError()) {
        if (!m_briefError) {
            m_briefError = new QWidget;
            auto* row = new QHBoxLayout(m_briefError);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(8);
            row->addWidget(new TokenLabel(u"Brief unavailable."_s, OrvaneFont::callout(),
                                          [] { return OrvaneColor::textSecondary(); }));
            QPushButton* retry = smallButton(u"Retry"_s, m_briefError);
            retry->setObjectName(u"BriefRetry"_s);
            connect(retry, &QPushButton::clicked, this, [this] {
                m_store->reloadBrief(); // not kept: the store guards itself
            });
            row->addWidget(retry);
            row->addStretch(1);
            m_briefBox->addWidget(m_briefError);
        }
        m_briefError->setToolTip(error->message());
        content = m_briefError;
        m_briefText = u"Brief unavailable."_s;
    } else {
        if (!m_briefRebuilding) {
            m_briefRebuilding = new TokenLabel(u"Rebuilding the thread…"_s, OrvaneFont::callout(),
                                               [] { return OrvaneColor::textTertiary(); });
            m_briefBox->addWidget(m_briefRebuilding);
        }
        content = m_briefRebuilding;
        m_briefText = u"Rebuilding the thread…"_s;
    }
    for (QWidget* shown : std::initializer_list<QWidget*>{m_briefView, m_briefError, m_briefRebuilding}) {
        if (shown && shown != content)
            shown->hide();
    }
    content->show();
}

QString IssueDetailView::identifierText() const {
    return m_identifier->text();
}

QString IssueDetailView::cycleText() const {
    return m_cycle->isVisibleTo(this) ? m_cycle->text() : QString();
}

QString IssueDetailView::teamText() const {
    return m_team->isVisibleTo(this) ? m_team->text() : QString();
}

QString IssueDetailView::titleText() const {
    return m_title->text();
}

QString IssueDetailView::descriptionText() const {
    if (m_noDescription->isVisibleTo(this))
        return m_noDescription->text();
    return m_description->markdownText();
}

QString IssueDetailView::briefText() const {
    return m_briefText;
}

// ---- editing ---------------------------------------------------------------------------------

void IssueDetailView::setEditing(bool editing) {
    m_editing = editing;
    if (editing) {
        m_titleField->setText(m_draftTitle);
        m_descriptionEditor->setPlainText(m_draftDescription);
    }
    syncHeader();
    syncReading();
    syncEditor();
    if (editing)
        m_titleField->setFocus();
}

void IssueDetailView::startEditing() {
    const std::optional<Issue> issue = m_store->issue();
    if (!issue)
        return;
    m_draftTitle = issue->title;
    m_draftDescription = issue->descriptionMd.value_or(QString());
    m_editedFrom = issue;
    setEditing(true);
}

bool IssueDetailView::draftsChanged() const {
    const std::optional<Issue> issue = m_store->issue();
    if (!issue)
        return true;
    return m_draftTitle != issue->title || m_draftDescription != issue->descriptionMd.value_or(QString());
}

void IssueDetailView::cancelEditing() {
    if (!draftsChanged()) {
        setEditing(false);
        return;
    }
    m_discardGuard->present();
}

void IssueDetailView::save() {
    if (blankTitle(m_draftTitle))
        return;
    runSave(trimmed(m_draftTitle), trimmed(m_draftDescription)); // not kept
}

QCoro::Task<void> IssueDetailView::runSave(QString title, QString description) {
    QPointer<IssueDetailView> self(this);
    QPointer<AppModel> app = m_app;
    std::shared_ptr<IssueDetailStore> store = m_store;
    UpdateIssueInput input;
    input.title = title;
    input.descriptionMd = description.isEmpty() ? Patch<QString>::null() : Patch<QString>(description);
    // Only what the person changed goes, against the issue as editing began on it: a field
    // changed elsewhere meanwhile is not written back, one changed on both sides is refused.
    std::optional<UpdateIssueInput> changed = input;
    std::exception_ptr failure;
    try {
        if (m_editedFrom)
            changed = changedSince(input, *m_editedFrom, store->issue(),
                                   u"The issue %1"_s.arg(m_editedFrom->identifier));
        if (changed)
            co_await store->update(*changed, IssueDetailStore::fieldsChangedBy(*changed));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The editor stays open with the drafts as typed.
        if (app)
            app->showError(failure);
        co_return;
    }
    if (self)
        self->setEditing(false);
}

// ---- archiving and following -----------------------------------------------------------------

void IssueDetailView::archive() {
    const std::optional<Issue> issue = m_store->issue();
    const QString title = u"Archive "_s + (issue ? issue->identifier : u"issue"_s) + u"?"_s;
    const QString message =
        u"Archiving takes this out of lists, search and Focus. Nothing is deleted — you can "
        u"find it in Archive and restore it at any time."_s;
    if (confirmArchive && confirmArchive(this, title, message))
        runArchived(true); // not kept
}

void IssueDetailView::restore() {
    runArchived(false); // not kept
}

QCoro::Task<void> IssueDetailView::runArchived(bool archived) {
    QPointer<AppModel> app = m_app;
    std::shared_ptr<IssueDetailStore> store = m_store;
    std::exception_ptr failure;
    try {
        co_await store->setArchived(archived);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (app)
            app->showError(failure);
        co_return;
    }
    if (app && app->toasts())
        app->toasts()->show(OrvaneTone::ok, archived ? u"Archived"_s : u"Restored"_s);
}

void IssueDetailView::toggleFollowing() {
    const std::optional<FollowState>& following = m_store->following();
    if (!following)
        return;
    runFollowing(!following->following); // not kept
}

QCoro::Task<void> IssueDetailView::runFollowing(bool following) {
    QPointer<AppModel> app = m_app;
    std::shared_ptr<IssueDetailStore> store = m_store;
    std::exception_ptr failure;
    try {
        co_await store->setFollowing(following);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && app)
        app->showError(failure);
}

} // namespace orvane
