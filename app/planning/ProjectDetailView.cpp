/*
 * Draws one project's page from its detail store and sends edits back through that store. A change
 * in the store or the workspace's metadata queues a rebuild, which throws away the whole column
 * and builds it again from the current detail, so widgets hold no state worth keeping. Edits take
 * one of two ways: sheets opened in a single slot, or direct writes whose failures reach the
 * application as an error. The constructor draws once from what the store already holds and then
 * starts restoring and refreshing.
 */
#include "app/planning/ProjectDetailView.h"
#include "app/clients/ClientsPageParts.h"
#include "app/notes/NoteComposerSheet.h"

#include "app/pages/IssueRowButton.h"
#include "app/planning/PlanningText.h"
#include "app/planning/PlanningWidgets.h"
#include "app/planning/ProjectSheets.h"
#include "app/planning/StatusUpdateViews.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "design/page/LoadStateView.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Glyphs.h"
#include "design/views/MarkdownTextView.h"
#include "design/views/ReentryViews.h"
#include "design/views/StateViews.h"
#include "design/views/TagView.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ProjectDetailStore.h"
#include "kit/stores/ProjectStore.h"
#include "kit/workspace/RelativeDate.h"
#include "kit/workspace/RowLabels.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// The shared pointer is taken by value here and in the helpers below, so the coroutine's own copy
// keeps the store alive while it is suspended, even if the page closes.
QCoro::Task<void> restoreAndRefresh(std::shared_ptr<ProjectDetailStore> store) {
    co_await store->restoreAndRefresh();
}

QCoro::Task<void> refresh(std::shared_ptr<ProjectDetailStore> store) {
    co_await store->refresh();
}

QCoro::Task<void> loadOlder(std::shared_ptr<ProjectDetailStore> store) {
    co_await store->loadOlderUpdates();
}

// Each removed update is restored in turn; one that fails is skipped. The page then reloads.
QCoro::Task<void> restoreEach(std::shared_ptr<ProjectDetailStore> store, QList<QString> ids) {
    for (const QString& id : ids) {
        try {
            // False brings the update back; removeUpdate() passes true to the same call.
            co_await store->setStatusUpdateArchived(id, false);
        } catch (...) {
        }
    }
    co_await store->refresh();
}

// A milestone: completion toggle, name, target day and the edit button. A double click edits.
class MilestoneRow : public QWidget {
public:
    // The row shows the milestone as it was at construction and never updates itself; a later
    // state appears when the page is rebuilt. Both callbacks are called without a check and must
    // not be empty.
    MilestoneRow(const ProjectMilestone& milestone, std::function<void()> toggle, std::function<void()> edit,
                 QWidget* parent)
        : QWidget(parent)
        , m_edit(std::move(edit)) {
        setMinimumHeight(28);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        // A completion time is the only sign of being done; it sets the icon, the spoken action
        // and the strike-through together.
        const bool done = milestone.completedAt.has_value();
        auto* check = new QToolButton(this);
        check->setAutoRaise(true);
        check->setIcon(done ? OrvaneSymbols::icon(u"checkmark.circle.fill"_s, OrvaneColor::ok())
                            : OrvaneSymbols::icon(u"circle"_s, OrvaneColor::textTertiary()));
        // Names what a click will do, not the present state: a finished milestone offers "Mark not
        // done".
        check->setAccessibleName(done ? u"Mark not done"_s : u"Mark done"_s);
        check->setObjectName(u"MilestoneToggle"_s);
        // Only this button uses the toggle, so the handler owns it; the edit callback is a member
        // because several handlers share it.
        connect(check, &QToolButton::clicked, this, [toggle = std::move(toggle)] { toggle(); });
        row->addWidget(check);
        QFont font = OrvaneFont::body();
        font.setStrikeOut(done);
        auto* name = new TokenLabel(
            milestone.name, font, [] { return OrvaneColor::textBody(); }, this);
        name->setElided(true);
        // The stretch gives the name all the spare width, which keeps the date and the pencil at
        // the right edge.
        row->addWidget(name, 1);
        row->addWidget(new TokenLabel(
            milestone.targetDate ? RelativeDate::dueDay(*milestone.targetDate) : u"—"_s,
            OrvaneFont::subheadline(), [] { return OrvaneColor::textTertiary(); }, this));
        auto* pencil = new QToolButton(this);
        pencil->setAutoRaise(true);
        pencil->setIcon(OrvaneSymbols::icon(u"pencil"_s, OrvaneColor::textSecondary()));
        pencil->setToolTip(u"Edit milestone"_s);
        pencil->setAccessibleName(u"Edit milestone"_s);
        connect(pencil, &QToolButton::clicked, this, [this] { m_edit(); });
        row->addWidget(pencil);
    }

protected:
    void mouseDoubleClickEvent(QMouseEvent*) override { m_edit(); }
    void contextMenuEvent(QContextMenuEvent* event) override {
        QMenu menu(this);
        menu.addAction(u"Edit milestone…"_s, this, [this] { m_edit(); });
        menu.addAction(u"Delete milestone…"_s, this, [this] { m_edit(); });
        menu.exec(event->globalPos());
    }

private:
    std::function<void()> m_edit;
};

} // namespace

// The stores and their project store must exist, as they are used at once. The workspace is
// optional: without it, the page draws with an empty lookup.
ProjectDetailView::ProjectDetailView(AppModel* app, MacRouter* router,
                                     std::shared_ptr<WorkspaceStores> stores, QString projectId,
                                     QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_stores(std::move(stores))
    , m_projectId(std::move(projectId)) {
    setObjectName(u"ProjectDetailView"_s);
    // The page shares ownership of the detail store, so its captured copies in handlers stay valid
    // on their own.
    m_store = m_stores->projects()->detailStore(m_projectId);

    m_content = new QWidget;
    // The page takes the column's width beside the inspector; its texts wrap instead of scrolling sideways.
    m_content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_column = new QVBoxLayout(m_content);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(20);
    auto* reading = new ReadingColumn({m_content});
    // The load view's action refreshes only; restoring belongs to the first load at the end of the
    // constructor.
    m_loadView = new LoadStateView(
        u"Loading project…"_s, [store = m_store] { refresh(store); }, reading);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_loadView);

    // Several changes in one turn of the event loop redraw the page once.
    auto queue = [this] {
        if (m_rebuildQueued)
            return;
        m_rebuildQueued = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the rebuild, so a change that arrives while it runs can queue another
            // one instead of being lost.
            m_rebuildQueued = false;
            rebuild();
        });
    };
    connect(m_store.get(), &ProjectDetailStore::changed, this, queue);
    // Team keys and people's names come from the workspace's lookup, so the page redraws when that
    // metadata changes.
    if (WorkspaceStore* workspace = m_stores->workspace())
        connect(workspace, &WorkspaceStore::metaChanged, this, queue);
    // Called directly, not queued, so the page has content before the event loop runs.
    rebuild();
    restoreAndRefresh(m_store);
}

// Rebuilds everything below the load view in reading order. It runs without suspending, so
// references into the store's detail hold for its length; handlers that fire later capture copies
// instead.
void ProjectDetailView::rebuild() {
    m_loadView->setLoad(m_store->load().forView());
    while (QLayoutItem* item = m_column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion waits for the event loop, so the old widgets are hidden now to keep them
            // from showing over the new ones.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    const auto& detail = m_store->detail();
    // Without a detail there is nothing to read below, so a single loading row stands in until a
    // later change rebuilds the page.
    if (!detail) {
        m_column->addWidget(new LoadingRow(u"Loading project…"_s));
        return;
    }
    const Project& project = detail->project;
    const WorkspaceLookup& lookup =
        m_stores->workspace() ? m_stores->workspace()->lookup() : WorkspaceLookup::empty();

    // The banner appears only on an archived project and offers the way back through
    // restoreProject().
    if (project.archivedAt)
        m_column->addWidget(new ArchivedBanner(u"project"_s, [this] { restoreProject(); }));

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(10);
    headerRow->addWidget(new HealthDot(orvaneHealth(project.health), 8, header));
    headerRow->addWidget(new TokenLabel(
        project.status.title(), OrvaneFont::callout(), [] { return OrvaneColor::textSecondary(); }, header));
    // A team the lookup does not know gets no tag, rather than a blank one.
    if (const auto team = lookup.team(project.teamId))
        headerRow->addWidget(new TagView(team->key, std::nullopt, std::nullopt, header));
    headerRow->addStretch(1);
    auto* edit = smallTextButton(u"Edit…"_s, header);
    connect(edit, &QPushButton::clicked, this, &ProjectDetailView::editProject);
    auto* post = smallTextButton(u"Post update"_s, header);
    connect(post, &QPushButton::clicked, this, &ProjectDetailView::postUpdate);
    auto* note = smallTextButton(u"Add note"_s, header);
    connect(note, &QPushButton::clicked, this, &ProjectDetailView::addNote);
    headerRow->addWidget(edit);
    headerRow->addWidget(post);
    headerRow->addWidget(note);
    m_column->addWidget(header);

    auto* name = new TokenLabel(project.name, OrvaneFont::title(), [] { return OrvaneColor::textPrimary(); });
    name->setWordWrap(true);
    m_column->addWidget(name);
    // A missing summary and an empty one are treated alike, so neither leaves a gap in the column;
    // the description below follows the same rule.
    if (project.summary && !project.summary->isEmpty()) {
        auto* summary =
            new TokenLabel(*project.summary, OrvaneFont::body(), [] { return OrvaneColor::textBody(); });
        summary->setWordWrap(true);
        m_column->addWidget(summary);
    }
    if (project.descriptionMd && !project.descriptionMd->isEmpty())
        m_column->addWidget(
            new MarkdownTextView(*project.descriptionMd, openPlanningLink, OrvaneColor::Token::textBody));
    // The brief is optional and is left out entirely when the store has none.
    if (const auto& brief = m_store->brief())
        m_column->addWidget(new ReentryBriefView(briefLine(*brief, u"Project"_s)));

    // The counts come from the store's own progress, not from the issue rows drawn below. With 3
    // done in a scope of 8, the first cell reads "3" with "of 8".
    const ProjectProgress counts = m_store->progress();
    m_column->addWidget(new StatStripView(
        {{u"Done"_s, QString::number(counts.doneCount), u"of "_s + QString::number(counts.scopeCount)},
         {u"Open"_s, QString::number(counts.openCount), std::nullopt},
         {u"Started"_s, QString::number(counts.startedCount), std::nullopt}}));

    // Milestones.
    auto* milestones = new QWidget;
    auto* milestoneColumn = new QVBoxLayout(milestones);
    milestoneColumn->setContentsMargins(0, 0, 0, 0);
    milestoneColumn->setSpacing(8);
    // Passing no milestone makes editMilestone() open the sheet for a new one.
    milestoneColumn->addWidget(
        new SectionHeaderView(u"Milestones"_s, int(detail->milestones.size()), std::nullopt,
                              ViewAction{u"Add milestone"_s, [this] { editMilestone(std::nullopt); }}));
    if (detail->milestones.isEmpty()) {
        milestoneColumn->addWidget(new TokenLabel(u"No milestones yet."_s, OrvaneFont::callout(),
                                                  [] { return OrvaneColor::textTertiary(); }));
    }
    for (const ProjectMilestone& milestone : detail->milestones) {
        // Each handler captures its own copy of the milestone, because the detail it came from may
        // be replaced before the click.
        milestoneColumn->addWidget(new MilestoneRow(
            milestone, [this, milestone] { toggleMilestone(milestone); },
            [this, milestone] { editMilestone(milestone); }, milestones));
    }
    m_column->addWidget(milestones);

    // Updates.
    auto* updates = new QWidget;
    auto* updateColumn = new QVBoxLayout(updates);
    updateColumn->setContentsMargins(0, 0, 0, 0);
    updateColumn->setSpacing(8);
    updateColumn->addWidget(new SectionHeaderView(u"Updates"_s, int(detail->updates.size())));
    // The cards hand back an update or its id, and the page decides what happens: a sheet for
    // editing, a direct write for removing.
    addStatusUpdateCards<ProjectUpdate>(
        updateColumn, detail->updates, lookup, [this](const ProjectUpdate& update) { editUpdate(update); },
        [this](const QString& id) { removeUpdate(id); }, updates);
    // Removed updates are not listed one by one; a single row gives their number and restores all
    // of them together.
    if (!detail->deletedUpdates.isEmpty()) {
        updateColumn->addWidget(removedUpdatesRow(
            detail->deletedUpdates.size(), [this] { restoreRemovedUpdates(); }, updates));
    }
    if (detail->updatesHasMore) {
        auto* older = smallTextButton(u"Load older updates"_s, updates);
        // Captures the store rather than the page, since loading needs nothing else; the added
        // updates are drawn by a rebuild.
        connect(older, &QPushButton::clicked, this, [store = m_store] { loadOlder(store); });
        updateColumn->addWidget(older, 0, Qt::AlignLeft);
    }
    m_column->addWidget(updates);

    // Issues.
    auto* issues = new QWidget;
    auto* issueColumn = new QVBoxLayout(issues);
    issueColumn->setContentsMargins(0, 0, 0, 0);
    issueColumn->setSpacing(0);
    issueColumn->addWidget(new SectionHeaderView(u"Issues"_s, int(m_store->issues().size())));
    // Read once for the whole list, so that every row judges its due date against the same moment.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const IssueListItem& item : m_store->issues()) {
        auto* row =
            new IssueRowButton(describeIssue(item, lookup, RowDateStyle::due, std::nullopt, now), issues);
        // Copied out because the loop's item belongs to the store and may be gone when the row is
        // clicked.
        const QString id = item.issue.id;
        connect(row, &QAbstractButton::clicked, this, [this, id] {
            if (m_router)
                m_router->push(ContentSelection::of(ContentSelection::Kind::issue, id));
        });
        issueColumn->addWidget(row);
    }
    m_column->addWidget(issues);
}

// All of the page's sheets go through here and share one slot, so m_sheet refers to the latest one
// opened until it finishes.
void ProjectDetailView::present(QDialog* sheet) {
    presentSheet(this, m_sheet, sheet);
}

void ProjectDetailView::editProject() {
    present(new ProjectEditSheet(m_store, this));
}

void ProjectDetailView::addNote() {
    NoteLinks links;
    links.project = m_projectId;
    // The note belongs to the project's client too, so it shows on the company's Notes tab.
    if (const auto project = m_store->project())
        links.company = project->companyId;
    present(new NoteComposerSheet(m_stores, m_app, m_router, links, this));
}

// No initial values are passed, which separates a new post from editUpdate(), where the sheet
// starts from the update's health and text.
void ProjectDetailView::postUpdate() {
    present(new StatusUpdateSheet(
        u"Post a project update"_s, std::nullopt,
        [store = m_store](Health health, QString body) -> QCoro::Task<void> {
            co_await store->postStatusUpdate(std::move(health), std::move(body));
        },
        this));
}

void ProjectDetailView::editUpdate(const ProjectUpdate& update) {
    // The id is copied because the update is a reference and the sheet sends its answer much
    // later.
    const QString id = update.id;
    present(new StatusUpdateSheet(
        u"Edit status update"_s, StatusUpdateSheet::Initial{update.health, update.bodyMd},
        [store = m_store, id](Health health, QString body) -> QCoro::Task<void> {
            co_await store->editStatusUpdate(id, std::move(health), std::move(body));
        },
        this));
}

// An empty milestone means adding one; otherwise the sheet edits the one given.
void ProjectDetailView::editMilestone(const std::optional<ProjectMilestone>& milestone) {
    present(new MilestoneSheet(m_store, milestone, this));
}

// Sets nothing but the completed field, the opposite of what the given copy shows: with a
// completion time it sends false, without one true.
void ProjectDetailView::toggleMilestone(const ProjectMilestone& milestone) {
    UpdateMilestoneInput input;
    input.completed = !milestone.completedAt.has_value();
    // The lambda returns the store's task and runReported() awaits it, so a failure of the write
    // is caught there and shown as an error.
    runReported(m_app,
                [store = m_store, id = milestone.id, input] { return store->updateMilestone(id, input); });
}

// Removing archives the update instead of deleting it, which is what lets restoreRemovedUpdates()
// bring it back.
void ProjectDetailView::removeUpdate(const QString& updateId) {
    runReported(m_app,
                [store = m_store, updateId] { return store->setStatusUpdateArchived(updateId, true); });
}

void ProjectDetailView::restoreRemovedUpdates() {
    const auto& detail = m_store->detail();
    if (!detail)
        return;
    // The ids are gathered before the first write, since the list of removed updates may change
    // while restoreEach() is waiting.
    QList<QString> ids;
    for (const DeletedProjectUpdate& removed : detail->deletedUpdates)
        ids.append(removed.id);
    restoreEach(m_store, ids);
}

// Runs from the archived banner and sets only the archived flag in the input.
void ProjectDetailView::restoreProject() {
    UpdateProjectInput input;
    input.archived = false;
    runReported(m_app, [store = m_store, input] { return store->update(input); });
}

} // namespace orvane
