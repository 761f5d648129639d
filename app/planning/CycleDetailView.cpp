/*
 * Shows one cycle: its issues in a main column, and its status, dates, description and progress in
 * a side column. All drawing goes through rebuild(), which discards the page and makes it again
 * from the members and stores, so a choice that must outlast a redraw is kept in a member and not
 * in a widget. Signals from the stores queue a rebuild, while load() starts the coroutine run(),
 * which fills the members and calls rebuild() itself. The coroutines hold guarded pointers, since
 * the view can be closed during any wait.
 */
#include "app/planning/CycleDetailView.h"

#include "app/clients/RelatedNames.h"
#include "app/pages/IssueRowButton.h"
#include "app/planning/CycleFormSheet.h"
#include "app/planning/CycleProgress.h"
#include "app/planning/PlanningText.h"
#include "app/planning/PlanningWidgets.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/page/SectionLoading.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Chips.h"
#include "design/views/MarkdownTextView.h"
#include "design/views/StateViews.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/errors/PresentableError.h"
#include "kit/stores/CycleStore.h"
#include "kit/stores/ProjectStore.h"
#include "kit/workspace/DateText.h"
#include "kit/workspace/RowLabels.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QMenu>
#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// Closes a cycle, keeping its incomplete issues where they are; a failure is a toast.
QCoro::Task<void> closeShown(QPointer<AppModel> app, QPointer<CycleStore> store, QString id) {
    std::exception_ptr failure;
    // If the store is already gone, nothing is closed and no toast appears. A thrown error is kept
    // until the handler has ended, then shown only if the app model still exists.
    try {
        CloseCycleInput input;
        if (store)
            co_await store->closeCycle(id, input);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && app)
        app->showError(failure);
}

} // namespace

CycleDetailView::CycleDetailView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                                 QString cycleId, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_stores(std::move(stores))
    , m_cycleId(std::move(cycleId)) {
    setObjectName(u"CycleDetailView"_s);
    fillWithToken(this, [] { return OrvaneColor::windowBackground(); });
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    // Folds a burst of change signals into one redraw: the first sets the flag and starts a zero
    // timer, and later ones return until it fires. Three signals in one turn of the event loop
    // thus give one rebuild. The timer has this view as its context, so it does not fire into a
    // destroyed view.
    auto queue = [this] {
        if (m_rebuildQueued)
            return;
        // The flag is cleared before rebuild() runs, so a change signalled during the redraw
        // queues another one.
        m_rebuildQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_rebuildQueued = false;
            rebuild();
        });
    };
    connect(m_stores->cycles(), &CycleStore::changed, this, queue);
    m_names = new RelatedNames(m_stores.get(), RelatedNames::Reads::every, this);
    connect(m_names, &RelatedNames::changed, this, queue);
    if (WorkspaceStore* workspace = m_stores->workspace())
        connect(workspace, &WorkspaceStore::metaChanged, this, queue);
    if (m_router) {
        connect(m_router, &MacRouter::refreshTokenChanged, this, [this] {
            // Reloads only while this cycle is the last entry of the path; a cycle page lying
            // under another page ignores the refresh.
            const auto& path = m_router->path();
            if (!path.isEmpty() &&
                path.last() == ContentSelection::of(ContentSelection::Kind::cycle, m_cycleId))
                load(true);
        });
    }
    // Draws at once from what the stores already hold, then loads. m_names has to exist by now,
    // because rebuild() asks it for project names.
    rebuild();
    load(false);
}

// The store's list comes first, so a listed cycle shows the store's current values; the copy
// fetched by id serves only when the list lacks the cycle. Empty when neither has it.
std::optional<Cycle> CycleDetailView::cycle() const {
    for (const Cycle& candidate : m_stores->cycles()->cycles())
        if (candidate.id == m_cycleId)
            return candidate;
    return m_fetched;
}

void CycleDetailView::load(bool force) {
    run(this, force);
}

// Loads in two stages, each ending in a redraw: first the cycle itself, then its issues. The store
// and id are copied into locals before the first wait, because self may be null after it.
QCoro::Task<void> CycleDetailView::run(QPointer<CycleDetailView> self, bool force) {
    QPointer<CycleStore> store = self->m_stores->cycles();
    const QString id = self->m_cycleId;
    if (force) {
        co_await store->refresh();
    } else if (!store->load().hasData) {
        // A lambda coroutine reads its captures through the closure object, so the closure is a
        // named local that lives until the wait below ends.
        auto operation = [store](CancellationToken) -> QCoro::Task<void> {
            if (store)
                co_await store->restoreAndRefresh();
        };
        co_await coalesceSectionLoad(store.data(), operation);
    }
    if (!self || !store)
        co_return;
    bool listed = false;
    for (const Cycle& candidate : store->cycles())
        listed = listed || candidate.id == id;
    // A cycle missing from the list is fetched by its own id. If that finds nothing, an earlier
    // fetched copy stays.
    if (!listed) {
        const std::optional<Cycle> fetched = co_await store->cycle(id);
        if (!self)
            co_return;
        if (fetched)
            self->m_fetched = fetched;
    }
    // Set before the issues are asked for: from here a missing cycle reads as not found instead of
    // loading. Clearing the error lets a retry show the loading row while it waits.
    self->m_loaded = true;
    self->m_issuesError.reset();
    self->rebuild();
    std::optional<QList<IssueListItem>> issues;
    std::optional<QString> error;
    try {
        issues = co_await store->loadIssues(id);
    } catch (...) {
        error = PresentableError::from(std::current_exception()).message();
    }
    if (!self)
        co_return;
    // Three outcomes: success replaces the rows, a first failure shows its message, and a failure
    // after an earlier success keeps the old rows and drops the message. So m_issuesError is set
    // only while no issues have ever loaded.
    if (issues) {
        self->m_issues = *issues;
        self->m_issuesLoaded = true;
    } else if (!self->m_issuesLoaded) {
        // Figures counted over nothing would read as an empty cycle: say the load failed.
        self->m_issuesError = error;
    }
    self->rebuild();
}

QString CycleDetailView::issueCountText() const {
    return QString::number(m_issues.size()) + u' ' + (m_issues.size() == 1 ? u"issue"_s : u"issues"_s);
}

// Safe to call at any time on the GUI thread, as it reads only members and stores and starts no
// load.
void CycleDetailView::rebuild() {
    if (m_page) {
        m_root->removeWidget(m_page);
        // The old page lives on until the event loop deletes it, so it is hidden now. Deleting it
        // here could destroy a widget still sending its signal: the error view's retry calls
        // load(false), and with the list already held, run() reaches rebuild() without waiting,
        // inside that call.
        m_page->hide();
        m_page->deleteLater();
        m_page = nullptr;
        m_side = nullptr;
        m_actions = nullptr;
    }
    const std::optional<Cycle> shown = cycle();
    // On this path m_side and m_actions stay null, as there is no full page.
    if (!shown) {
        m_issuesState = u"loading"_s;
        m_page = m_loaded ? static_cast<QWidget*>(new EmptyStateView(u"arrow.triangle.2.circlepath"_s,
                                                                     u"Cycle not found"_s,
                                                                     u"It may have been archived."_s))
                          : static_cast<QWidget*>(new LoadingRow(u"Loading cycle…"_s));
        m_root->addWidget(m_page);
        return;
    }
    const WorkspaceLookup& lookup =
        m_stores->workspace() ? m_stores->workspace()->lookup() : WorkspaceLookup::empty();
    m_page = new QWidget;
    auto* row = new QHBoxLayout(m_page);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // The main column: header, then the issues.
    auto* main = new QWidget(m_page);
    auto* mainColumn = new QVBoxLayout(main);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    mainColumn->setSpacing(0);
    auto* header = new QWidget(main);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(28, 10, 28, 12);
    headerColumn->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    auto* symbol = new QLabel(header);
    symbol->setPixmap(OrvaneSymbols::pixmap(u"arrow.triangle.2.circlepath"_s, 16, OrvaneColor::info(),
                                            devicePixelRatioF()));
    titleRow->addWidget(symbol);
    auto* title = new TokenLabel(
        shown->displayName(), OrvaneFont::title(), [] { return OrvaneColor::textPrimary(); }, header);
    title->setElided(true);
    titleRow->addWidget(title, 1);
    titleRow->addSpacing(12);
    m_actions = planningMenuButton(header);
    m_actions->setIcon(OrvaneSymbols::icon(u"ellipsis"_s, OrvaneColor::textSecondary()));
    m_actions->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_actions->setToolTip(u"Cycle actions"_s);
    m_actions->setAccessibleName(u"Cycle actions"_s);
    connect(m_actions->menu()->addAction(u"Edit…"_s), &QAction::triggered, this, &CycleDetailView::edit);
    // A completed cycle gets only the edit action.
    if (shown->status.kind() != CycleStatus::completed)
        connect(m_actions->menu()->addAction(u"Close cycle…"_s), &QAction::triggered, this,
                &CycleDetailView::askToClose);
    titleRow->addWidget(m_actions);
    headerColumn->addLayout(titleRow);
    auto* count = new TokenLabel(
        issueCountText(), OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); }, header);
    count->setMinimumHeight(28);
    headerColumn->addWidget(count);
    mainColumn->addWidget(header);
    mainColumn->addWidget(new PageRule(false, main));

    // Each branch makes its widget without a parent; adding it to the column below gives it one.
    QWidget* issues = nullptr;
    if (m_issuesError) {
        m_issuesState = u"error"_s;
        issues = new ErrorStateView(*m_issuesError, std::nullopt, [this] { load(false); });
    } else if (m_issues.isEmpty()) {
        m_issuesState = m_issuesLoaded ? u"empty"_s : u"loading"_s;
        issues = m_issuesLoaded
                     ? static_cast<QWidget*>(new PageEmptyState(
                           u"arrow.triangle.2.circlepath"_s, u"No issues in this cycle"_s,
                           u"Add issues to it from their inspector to track the cycle's progress here."_s))
                     : static_cast<QWidget*>(new LoadingRow(u"Loading issues…"_s));
    } else {
        m_issuesState = u"rows"_s;
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* list = new QWidget;
        auto* listColumn = new QVBoxLayout(list);
        listColumn->setContentsMargins(0, 0, 0, 0);
        listColumn->setSpacing(0);
        // One instant for the whole list, so two rows with the same due date cannot fall on
        // different sides of midnight.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        for (const IssueListItem& item : m_issues) {
            auto* button =
                new IssueRowButton(describeIssue(item, lookup, RowDateStyle::due, std::nullopt, now), list);
            // Copied for the click handler: item refers into m_issues, which a later load
            // replaces.
            const QString id = item.issue.id;
            connect(button, &QAbstractButton::clicked, this, [this, id] {
                if (m_router)
                    m_router->push(ContentSelection::of(ContentSelection::Kind::issue, id));
            });
            listColumn->addWidget(button);
        }
        listColumn->addStretch(1);
        scroll->setWidget(list);
        issues = scroll;
    }
    mainColumn->addWidget(issues, 1);
    row->addWidget(main, 1);

    // The side column.
    auto* sideScroll = new QScrollArea(m_page);
    sideScroll->setWidgetResizable(true);
    sideScroll->setFrameShape(QFrame::NoFrame);
    sideScroll->setFixedWidth(380);
    sideScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_side = new QWidget;
    m_side->setObjectName(u"CycleSideColumn"_s);
    fillWithToken(m_side, [] { return OrvaneColor::fillFaint(); });
    auto* side = new QVBoxLayout(m_side);
    side->setContentsMargins(20, 20, 20, 20);
    side->setSpacing(20);
    auto* statusRow = new QHBoxLayout;
    statusRow->setSpacing(8);
    statusRow->addWidget(new PillView(shown->status.title(), cycleStatusTone(shown->status), m_side));
    const QLocale locale;
    // Both dates are days in the viewer's time zone: an end at 23:30 UTC on 14 June reads as 15
    // June at UTC+2.
    statusRow->addWidget(new TokenLabel(
        DateText::text(shown->startsAt.toLocalTime().date(), DateText::Shape::monthDay, locale) + u" – "_s +
            DateText::text(shown->endsAt.toLocalTime().date(), DateText::Shape::monthDay, locale),
        OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); }, m_side));
    statusRow->addStretch(1);
    side->addLayout(statusRow);
    if (shown->descriptionMd && !shown->descriptionMd->isEmpty())
        side->addWidget(new MarkdownTextView(*shown->descriptionMd, openPlanningLink,
                                             OrvaneColor::Token::textBody, m_side));
    if (m_issuesError) {
        side->addWidget(new TokenLabel(
            u"Progress appears once the cycle's issues load."_s, OrvaneFont::callout(),
            [] { return OrvaneColor::textTertiary(); }, m_side));
    } else {
        side->addWidget(new CycleProgressView(
            CycleProgress::make(*shown, m_issues, QDateTime::currentDateTimeUtc(), lookup), m_side));
        // Each issue's project by its own name: the Projects page's list may not hold it.
        QList<Project> projects;
        // Keeps one entry per project, in order of first appearance: issues in projects A, A, none
        // and B give A and B. Only the id and name are filled in. When m_names reports a change,
        // the queued rebuild reads the names again.
        QSet<QString> named;
        for (const IssueListItem& item : m_issues) {
            const std::optional<QString>& projectId = item.issue.projectId;
            if (projectId && !named.contains(*projectId)) {
                named.insert(*projectId);
                Project project;
                project.id = *projectId;
                project.name = m_names->text(RelatedNames::Kind::project, *projectId);
                projects.append(std::move(project));
            }
        }
        auto* breakdown = new CycleBreakdownView(m_issues, lookup, std::move(projects), m_side);
        // The breakdown is new on every rebuild, so the chosen kind is restored from the member.
        // It is set before connecting, so restoring it does not call the handler.
        breakdown->setKind(m_breakdownKind);
        connect(breakdown, &CycleBreakdownView::kindChanged, this,
                [this](CycleBreakdown::Kind kind) { m_breakdownKind = kind; });
        side->addWidget(breakdown);
    }
    side->addStretch(1);
    sideScroll->setWidget(m_side);
    row->addWidget(sideScroll);
    m_root->addWidget(m_page);
}

void CycleDetailView::edit() {
    // The cycle is looked up at the click, so the form starts from the present values and not
    // those the page was drawn with.
    presentSheet(this, m_sheet, new CycleFormSheet(m_app, m_stores, cycle(), this));
}

void CycleDetailView::askToClose() {
    const auto shown = cycle();
    if (!shown)
        return;
    if (!planningConfirm()(this, u"Close "_s + shown->displayName() + u"?"_s,
                           u"Incomplete issues stay where they are; move them into the next cycle from their "
                           u"inspector."_s,
                           u"Close cycle"_s))
        return;
    // Runs on without the view: it is given the app, store and id, so leaving the page does not
    // stop the close or hide its failure.
    closeShown(m_app, m_stores->cycles(), m_cycleId);
}

} // namespace orvane
