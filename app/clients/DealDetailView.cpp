/*
 * Shows one deal as a column of blocks and runs the actions on it. fetchDetail has the store read
 * the deal's detail and drops the result; buildContent draws from what the store holds, through
 * deal(), projects() and notes(). Names arrive separately, and a change to them or to the
 * workspace schedules another render. Stage moves and archiving go through the store as
 * coroutines, while editing and follow-ups open a sheet, one at a time.
 */
#include "app/clients/DealDetailView.h"

#include "design/helpers/ExternalLink.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/clients/ClientDetailParts.h"
#include "app/clients/ClientsPageParts.h"
#include "app/clients/DealFormSheet.h"
#include "app/clients/RelatedNames.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "app/work/FollowUpFormSheet.h"
#include "design/helpers/ExternalLink.h"
#include "design/helpers/PageHelpers.h"
#include "design/page/PageRow.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Chips.h"
#include "design/views/PullDownButton.h"
#include "design/views/StateViews.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WebHandoff.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ClientsStore.h"
#include "kit/stores/InitiativeStore.h"
#include "kit/workspace/RelativeDate.h"
#include "kit/workspace/WorkspaceStore.h"

using namespace Qt::StringLiterals;

namespace orvane {

// The parameter has been moved into the base by the time this body runs, so only m_stores may be
// used here. start() comes last, once m_names exists and the signals are connected.
DealDetailView::DealDetailView(QString dealId, std::shared_ptr<WorkspaceStores> stores, AppModel* app,
                               MacRouter* router, QWidget* parent)
    : ClientRecordPage(std::move(dealId), std::move(stores), app, router, parent) {
    setObjectName(u"DealDetailView"_s);
    m_names = new RelatedNames(m_stores.get(), RelatedNames::Reads::every, this);
    connect(m_names, &RelatedNames::changed, this, &DealDetailView::scheduleRender);
    // The owner's name comes from the workspace's directory.
    if (WorkspaceStore* workspace = m_stores ? m_stores->workspace() : nullptr)
        connect(workspace, &WorkspaceStore::metaChanged, this, &DealDetailView::scheduleRender);
    start();
}

// Prefers the listed deal, patched from the detail. If the list has stage B and no contacts while
// the detail has stage A and contact c1, the result is stage B with c1. A deal missing from the
// list comes whole from the detail, and none means neither has it.
std::optional<Deal> DealDetailView::deal() const {
    if (!m_clients)
        return std::nullopt;
    const auto* detail = entry(m_clients->dealDetails(), m_id);
    for (const Deal& listed : m_clients->deals()) {
        if (listed.id != m_id)
            continue;
        // The listed copy shows a move at once; the deal's people and company are those its own
        // detail gave, which a list read earlier may lack.
        Deal shown = listed;
        if (detail) {
            shown.contactIds = detail->deal.contactIds;
            shown.companyId = detail->deal.companyId;
        }
        return shown;
    }
    if (detail)
        return detail->deal;
    return std::nullopt;
}

// Known only from the detail, so the list is empty until that has been read, even when deal()
// already answers from the listed copy.
QList<Project> DealDetailView::projects() const {
    const auto* detail = m_clients ? entry(m_clients->dealDetails(), m_id) : nullptr;
    return detail ? detail->projects : QList<Project>();
}

// Filtered from the store's own list of notes and not from the deal's detail, so it holds just the
// notes the store has by now.
QList<Note> DealDetailView::notes() const {
    QList<Note> result;
    for (const Note& note : m_clients ? m_clients->notes() : QList<Note>()) {
        if (note.dealId == m_id && !note.archivedAt)
            result.append(note);
    }
    return result;
}

// The tone follows the stage's kind and not its name, so a won stage called Signed still gets ok.
// Kinds other than won and lost share the info tone with a missing stage.
std::pair<QString, OrvaneTone> DealDetailView::stagePill(const std::optional<DealStage>& stage) {
    if (!stage)
        return {u"No stage"_s, OrvaneTone::info};
    switch (stage->kind.kind()) {
    case DealStageKind::won:
        return {stage->name, OrvaneTone::ok};
    case DealStageKind::lost:
        return {stage->name, OrvaneTone::bad};
    default:
        return {stage->name, OrvaneTone::info};
    }
}

QCoro::Task<void> DealDetailView::fetchDetail() {
    if (QPointer<ClientsStore> clients = m_clients)
        co_await clients->dealDetail(m_id);
}

// Opens the follow-up form when the app's launch settings ask for it. Nothing is awaited; the
// co_return is what makes this a coroutine with a task to return.
QCoro::Task<void> DealDetailView::afterLoad() {
    if (m_app && m_app->launch().sheet == u"follow-up"_s)
        startFollowUp();
    co_return;
}

// Catches nothing, so a failed write reaches whoever awaits the task.
QCoro::Task<void> DealDetailView::writeArchived(bool archived) {
    if (QPointer<ClientsStore> clients = m_clients)
        co_await clients->setDealArchived(m_id, archived);
}

// The task is dropped. A QCoro task starts at once and runs on without its handle, so an exception
// would reach no caller and runMove has to catch its own.
void DealDetailView::moveToStage(const QString& stageId) {
    runMove(this, stageId);
}

// The arguments live in the coroutine frame, so the stage id outlasts the menu action that sent
// it, and the QPointer does not keep the page alive.
QCoro::Task<void> DealDetailView::runMove(QPointer<DealDetailView> self, QString stageId) {
    if (!self || !self->m_clients)
        co_return;
    // Taken before the await, as the page may be destroyed during it; the catch block then touches
    // app alone and not self.
    QPointer<AppModel> app = self->m_app;
    QPointer<ClientsStore> clients = self->m_clients;
    try {
        co_await clients->moveDeal(self->m_id, stageId);
    } catch (...) {
        if (app)
            app->showError(std::current_exception());
    }
}

// Reads the deal afresh, and does nothing if it is gone or a sheet is already open. The form gets
// the first contact: c1 for c1 and c2, an empty string when there is none.
void DealDetailView::startFollowUp() {
    const auto shown = deal();
    if (m_sheet || !shown)
        return;
    openSheet(new FollowUpFormSheet(m_stores, m_app, shown->id, shown->contactIds.value(0), shown->companyId,
                                    this));
}

void DealDetailView::startEditing() {
    const auto shown = deal();
    if (m_sheet || !shown)
        return;
    // openDealForm hands back the sheet, where openSheet takes one, so m_sheet is set here, before
    // trackSheet() is called without arguments.
    m_sheet = openDealForm(m_stores, m_app, m_router, this, *shown);
    trackSheet();
}

void DealDetailView::openQuotesOnWeb() {
    // The web page starts a new invoice; the deal and its client are not handed over.
    ClientsPage::openServerPage(m_app, WebHandoff::WebPage::newInvoice());
}

QWidget* DealDetailView::buildNotFound() {
    return new EmptyStateView(u"chart.bar.xaxis"_s, u"Deal not found"_s,
                              u"It may have been deleted, or you may not have access."_s);
}

QWidget* DealDetailView::buildHeader(const Deal& shown) {
    auto* header = new QWidget;
    auto* row = rowLayout(header, 10);
    const auto [pillText, tone] = stagePill(m_clients ? m_clients->stage(shown) : std::nullopt);
    row->addWidget(new PillView(pillText, tone), 0, Qt::AlignVCenter);
    const QFont valueFont = OrvaneFont::figures(OrvaneFont::Style::headline, QFont::DemiBold);
    auto* value = label(moneyDisplayText(shown.valueAmount, shown.valueCurrency), valueFont,
                        [] { return OrvaneColor::textPrimary(); });
    value->setObjectName(u"DealValue"_s);
    row->addWidget(value);
    row->addStretch(1);

    // Every stage, archived and current ones included: choosing the current one still sends.
    // A pull-down, so its menu's mark sits on the text line.
    auto* move = new PullDownButton(u"Move to"_s);
    move->setObjectName(u"MoveTo"_s);
    auto* menu = new QMenu(move);
    for (const DealStage& stage : m_clients ? m_clients->stages() : QList<DealStage>()) {
        // A copy for the lambda, which runs after the loop's reference to the stage has ended.
        const QString id = stage.id;
        connect(menu->addAction(stage.name), &QAction::triggered, this, [this, id] { moveToStage(id); });
    }
    move->setMenu(menu);
    row->addWidget(move);
    auto* followUp = new QPushButton(u"New follow-up\u2026"_s);
    connect(followUp, &QPushButton::clicked, this, &DealDetailView::startFollowUp);
    row->addWidget(followUp);
    auto* edit = new QPushButton(u"Edit\u2026"_s);
    connect(edit, &QPushButton::clicked, this, &DealDetailView::startEditing);
    row->addWidget(edit);
    row->addWidget(archiveControls(pipelineWord(), shown.archivedAt.has_value()));
    return header;
}

QWidget* DealDetailView::buildFacts(const Deal& shown) {
    // Read once, so that both relative dates are measured from the same moment.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto relative = [&now](const std::optional<QDateTime>& at) {
        return at ? RelativeDate::shortText(*at, now) : dash;
    };
    auto* panel = new Panel;
    auto* column = panelColumn(panel);
    const QString company =
        shown.companyId ? m_names->text(RelatedNames::Kind::company, *shown.companyId) : dash;
    column->addWidget(keyValueRow(u"Company"_s, company, false));
    QStringList people;
    for (const QString& id : shown.contactIds)
        people.append(m_names->text(RelatedNames::Kind::contact, id));
    column->addWidget(keyValueRow(u"People"_s, orDash(people.join(u", "_s)), false));
    WorkspaceStore* workspace = m_stores ? m_stores->workspace() : nullptr;
    const WorkspaceLookup& lookup = workspace ? workspace->lookup() : WorkspaceLookup::empty();
    column->addWidget(keyValueRow(u"Owner"_s, lookup.userName(shown.ownerId), false));
    // Left out when the deal has none, unlike Company and Closed, which keep their row and show a
    // dash.
    if (shown.initiativeId)
        column->addWidget(keyValueRow(
            u"Initiative"_s, m_names->text(RelatedNames::Kind::initiative, *shown.initiativeId), false));
    column->addWidget(keyValueRow(u"In stage since"_s, relative(shown.stageEnteredAt), false));
    column->addWidget(keyValueRow(u"Closed"_s, relative(shown.closedAt), false));
    return panel;
}

QWidget* DealDetailView::buildProjects() {
    const QList<Project> list = projects();
    auto* box = new QWidget;
    box->setObjectName(u"DealProjects"_s);
    auto* column = columnLayout(box, QMargins(), 8);
    column->addWidget(new SectionHeaderView(u"Projects"_s, int(list.size())));
    // An empty list keeps the section and says so, whereas buildContent drops the notes section
    // when it has nothing.
    if (list.isEmpty()) {
        column->addWidget(label(u"No projects started from this "_s + pipelineWord() + u" yet."_s,
                                OrvaneFont::callout(), [] { return OrvaneColor::textTertiary(); }));
    }
    for (const Project& project : list) {
        auto* content = new QWidget;
        QHBoxLayout* row = rowLayout(content);
        row->addWidget(rowName(project.name, [] { return OrvaneColor::textPrimary(); }), 1);
        row->addWidget(label(project.status.title(), OrvaneFont::subheadline(),
                             [] { return OrvaneColor::textSecondary(); }));
        column->addWidget(openingRow(content, m_router, ContentSelection::Kind::project, project.id));
    }
    return box;
}

// Takes the list from the caller, so the one tested for being empty is also the one counted and
// drawn.
QWidget* DealDetailView::buildNotes(const QList<Note>& list) {
    auto* box = new QWidget;
    box->setObjectName(u"DealNotes"_s);
    auto* column = columnLayout(box, QMargins(), 8);
    column->addWidget(new SectionHeaderView(u"Notes"_s, int(list.size())));
    for (const Note& note : list) {
        auto* content = new QWidget;
        QHBoxLayout* row = rowLayout(content);
        row->addWidget(symbolLabel(u"note.text"_s));
        row->addWidget(rowName(note.title, [] { return OrvaneColor::textPrimary(); }), 1);
        column->addWidget(openingRow(content, m_router, ContentSelection::Kind::note, note.id));
    }
    return box;
}

// deal() must hold a value here, since dereferencing an empty optional is undefined. It is called
// once and the copy is handed on, so the header, facts and scope agree on one state of the deal.
QWidget* DealDetailView::buildContent() {
    const Deal shown = *deal();
    QList<QWidget*> blocks;
    if (shown.archivedAt)
        blocks.append(archivedBanner(pipelineWord()));
    blocks.append(buildHeader(shown));
    {
        auto* title = label(shown.name, OrvaneFont::title(), [] { return OrvaneColor::textPrimary(); });
        title->setWordWrap(true);
        blocks.append(title);
    }
    blocks.append(buildFacts(shown));
    // An unset scope and an empty one both add no block.
    if (shown.scopeMd && !shown.scopeMd->isEmpty())
        blocks.append(markdownView(m_app, *shown.scopeMd));
    blocks.append(buildProjects());
    if (const QList<Note> list = notes(); !list.isEmpty())
        blocks.append(buildNotes(list));
    {
        auto* row = new QWidget;
        auto* layout = rowLayout(row);
        auto* quotes = new QPushButton(u"Quotes and invoices on the web"_s);
        quotes->setObjectName(u"quotesOnWeb"_s);
        ExternalLink::mark(quotes);
        connect(quotes, &QPushButton::clicked, this, &DealDetailView::openQuotesOnWeb);
        layout->addWidget(quotes);
        layout->addStretch(1);
        blocks.append(row);
    }
    return readingColumn(blocks);
}

} // namespace orvane
