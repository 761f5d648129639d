/*
 * Shows one initiative as a page that is thrown away and built anew when the stores report a
 * change. The constructor draws what is already held, then load() asks for the detail and the
 * attachments, and later store signals queue another rebuild(). Each rebuild reads initiative()
 * and the store's details and briefs afresh, so the page keeps no record of its own that could go
 * stale. The buttons open sheets, ask a question or send store calls; none of them alters the page
 * directly. Those calls carry the initiative's id by value.
 */
#include "app/planning/InitiativeDetailView.h"
#include "app/clients/ClientsPageParts.h"

#include "app/planning/InitiativeFormSheet.h"
#include "app/planning/PlanningText.h"
#include "app/planning/PlanningWidgets.h"
#include "app/planning/StatusUpdateViews.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "app/work/AttachmentsSection.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Glyphs.h"
#include "design/views/MarkdownTextView.h"
#include "design/views/ReentryViews.h"
#include "design/views/StateViews.h"
#include "design/views/TokenLabel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/InitiativeStore.h"
#include "kit/stores/RecordAttachmentsStore.h"
#include "kit/workspace/RelativeDate.h"
#include "kit/workspace/RowLabels.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// Restores the updates one after another, each waiting for the one before it. A failed restore is
// passed over and the loop goes on: of three ids whose second fails, the first and the third are
// still restored. The ids are the coroutine's own copy, as it runs on after its caller has
// returned.
QCoro::Task<void> restoreEach(QPointer<InitiativeStore> store, QString initiativeId, QList<QString> ids) {
    for (const QString& id : ids) {
        // The store can be destroyed while a restore is awaited, so the pointer is tested again
        // before each call.
        if (!store)
            co_return;
        try {
            co_await store->setUpdateArchived(initiativeId, id, false);
        } catch (...) {
        }
    }
}

} // namespace

InitiativeDetailView::InitiativeDetailView(AppModel* app, MacRouter* router,
                                           std::shared_ptr<WorkspaceStores> stores, QString initiativeId,
                                           QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_stores(std::move(stores))
    , m_initiativeId(std::move(initiativeId)) {
    setObjectName(u"InitiativeDetailView"_s);
    // Fetched before the first rebuild(), which hands the raw pointer to the attachments section;
    // this shared pointer keeps the store alive for as long as the page.
    m_attachments = m_stores->attachmentStore(AttachmentTarget::initiative(m_initiativeId));
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    // Gathers a burst of signals into one rebuild. The zero timer fires once control is back in
    // the event loop, so three changes reported in one turn build the page once. The timer is tied
    // to this page and does not fire after the page is destroyed.
    auto queue = [this] {
        if (m_rebuildQueued)
            return;
        m_rebuildQueued = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before rebuilding, so that a change reported during the rebuild queues
            // another pass instead of being dropped.
            m_rebuildQueued = false;
            rebuild();
        });
    };
    connect(m_stores->initiatives(), &InitiativeStore::changed, this, queue);
    if (WorkspaceStore* workspace = m_stores->workspace())
        connect(workspace, &WorkspaceStore::metaChanged, this, queue);
    // Drawn before load() starts, so there is something to see while it waits: the listed
    // initiative, or a loading row.
    rebuild();
    load(this);
}

// Copies what it needs from the page before the first co_await and does not touch self afterwards,
// so the page may close while the loads run. The caller must pass a live page. The shared
// attachments pointer keeps that store alive until its reload has ended.
QCoro::Task<void> InitiativeDetailView::load(QPointer<InitiativeDetailView> self) {
    std::shared_ptr<RecordAttachmentsStore> attachments = self->m_attachments;
    QPointer<InitiativeStore> store = self->m_stores->initiatives();
    const QString id = self->m_initiativeId;
    // Started before the detail is awaited: a QCoro task begins to run when it is called, so the
    // two loads overlap and the last co_await waits just for what is left of this one.
    auto reload = attachments->reloadAttachments();
    co_await store->loadDetail(id);
    co_await std::move(reload);
}

// Empty when neither place holds the id, which rebuild() takes as still loading. The result is a
// copy, so it outlasts later changes to the store's lists.
std::optional<Initiative> InitiativeDetailView::initiative() const {
    InitiativeStore* store = m_stores->initiatives();
    const auto detail = store->details().constFind(m_initiativeId);
    if (detail != store->details().cend())
        return detail->initiative;
    for (const Initiative& candidate : store->initiatives())
        if (candidate.id == m_initiativeId)
            return candidate;
    return std::nullopt;
}

void InitiativeDetailView::rebuild() {
    if (m_page) {
        m_root->removeWidget(m_page);
        // deleteLater() leaves the old page alive until the event loop gets to it, so it is taken
        // out of the layout and hidden first; otherwise it would still show beside the new one.
        m_page->hide();
        m_page->deleteLater();
        m_page = nullptr;
    }
    const auto shown = initiative();
    m_showsLoading = !shown;
    if (!shown) {
        m_page = new LoadingRow(u"Loading initiative…"_s);
        m_root->addWidget(m_page);
        return;
    }
    InitiativeStore* store = m_stores->initiatives();
    // The detail or the brief may be missing although the initiative is known from the list. The
    // page then goes without the brief, the project rows and the update cards, and gains them in a
    // later rebuild.
    const auto detail = heldValue(store->details(), m_initiativeId);
    const auto brief = heldValue(store->briefs(), m_initiativeId);
    const WorkspaceLookup& lookup =
        m_stores->workspace() ? m_stores->workspace()->lookup() : WorkspaceLookup::empty();

    QList<QWidget*> items;
    if (shown->archivedAt)
        items.append(new ArchivedBanner(u"initiative"_s, [this] { setArchived(false); }));

    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(10);
    headerRow->addWidget(new HealthDot(orvaneHealth(shown->health), 8, header));
    headerRow->addWidget(new TokenLabel(
        shown->status.title(), OrvaneFont::callout(), [] { return OrvaneColor::textSecondary(); }, header));
    headerRow->addWidget(new PriorityGlyph(priorityRank(shown->priority), 16, header));
    headerRow->addWidget(new TokenLabel(
        shown->targetDate ? RelativeDate::dueDay(*shown->targetDate) : u"—"_s, OrvaneFont::subheadline(),
        [] { return OrvaneColor::textTertiary(); }, header));
    // An owner the directory does not hold gets no label; one without a name is shown by email.
    if (const auto owner = lookup.user(shown->ownerId))
        headerRow->addWidget(new TokenLabel(
            u"Owner "_s + owner->name.value_or(owner->email), OrvaneFont::subheadline(),
            [] { return OrvaneColor::textTertiary(); }, header));
    headerRow->addStretch(1);
    auto* edit = smallTextButton(u"Edit…"_s, header);
    connect(edit, &QPushButton::clicked, this, &InitiativeDetailView::edit);
    auto* post = smallTextButton(u"Post update"_s, header);
    connect(post, &QPushButton::clicked, this, &InitiativeDetailView::postUpdate);
    headerRow->addWidget(edit);
    headerRow->addWidget(post);
    // Restoring acts on the click, while archiving goes through a question first.
    if (shown->archivedAt) {
        auto* restore = smallTextButton(u"Restore"_s, header);
        connect(restore, &QPushButton::clicked, this, [this] { setArchived(false); });
        headerRow->addWidget(restore);
    } else {
        auto* archive = smallTextButton(u"Archive…"_s, header);
        connect(archive, &QPushButton::clicked, this, &InitiativeDetailView::askToArchive);
        headerRow->addWidget(archive);
    }
    items.append(header);

    auto* name = new TokenLabel(shown->name, OrvaneFont::title(), [] { return OrvaneColor::textPrimary(); });
    name->setWordWrap(true);
    items.append(name);
    if (shown->objectiveMd && !shown->objectiveMd->isEmpty())
        items.append(
            new MarkdownTextView(*shown->objectiveMd, openPlanningLink, OrvaneColor::Token::textBody));
    if (brief)
        items.append(new ReentryBriefView(briefLine(*brief, u"Initiative"_s)));
    items.append(new AttachmentsSection(m_attachments.get(), true, m_stores, m_app.data()));

    auto* projects = new QWidget;
    auto* projectColumn = new QVBoxLayout(projects);
    projectColumn->setContentsMargins(0, 0, 0, 0);
    projectColumn->setSpacing(4);
    // No count is given until the detail is held, which keeps "not read yet" apart from a known
    // count of 0.
    projectColumn->addWidget(new SectionHeaderView(
        u"Projects"_s, detail ? std::optional<int>(int(detail->projects.size())) : std::nullopt));
    if (detail) {
        for (const Project& project : detail->projects) {
            auto* button = new QPushButton(projects);
            button->setFlat(true);
            button->setMinimumHeight(28);
            button->setCursor(Qt::PointingHandCursor);
            // The button has no text of its own, as its labels are child widgets, so assistive
            // tools take the name from here.
            button->setAccessibleName(project.name);
            auto* line = new QHBoxLayout(button);
            // The button draws a frame: the dot and the status keep clear of it.
            line->setContentsMargins(10, 0, 10, 0);
            line->setSpacing(8);
            line->addWidget(new HealthDot(orvaneHealth(project.health), 8, button));
            // The stretch of 1 gives the name the spare width and pushes the status to the right
            // end of the row.
            line->addWidget(
                new TokenLabel(
                    project.name, OrvaneFont::body(), [] { return OrvaneColor::textBody(); }, button),
                1);
            line->addWidget(new TokenLabel(
                project.status.title(), OrvaneFont::subheadline(),
                [] { return OrvaneColor::textSecondary(); }, button));
            // Copied for the click handler, which outlives the detail this loop reads from.
            const QString id = project.id;
            connect(button, &QPushButton::clicked, this, [this, id] {
                if (m_router)
                    m_router->push(ContentSelection::of(ContentSelection::Kind::project, id));
            });
            projectColumn->addWidget(button);
        }
    }
    items.append(projects);

    auto* updates = new QWidget;
    auto* updateColumn = new QVBoxLayout(updates);
    updateColumn->setContentsMargins(0, 0, 0, 0);
    updateColumn->setSpacing(8);
    updateColumn->addWidget(new SectionHeaderView(
        u"Updates"_s, detail ? std::optional<int>(int(detail->updates.size())) : std::nullopt));
    if (detail) {
        addStatusUpdateCards<InitiativeUpdate>(
            updateColumn, detail->updates, lookup,
            [this](const InitiativeUpdate& update) { editUpdate(update); },
            [this](const QString& id) { removeUpdate(id); }, updates);
        if (!detail->deletedUpdates.isEmpty()) {
            updateColumn->addWidget(removedUpdatesRow(
                detail->deletedUpdates.size(), [this] { restoreRemovedUpdates(); }, updates));
        }
    }
    items.append(updates);
    m_page = new ReadingColumn(items);
    m_root->addWidget(m_page);
}

void InitiativeDetailView::present(QDialog* sheet) {
    presentSheet(this, m_sheet, sheet);
}

// Call this with an initiative held: the form takes an empty one as a request to create. The copy
// passed here becomes the base against which the form works out what was changed.
void InitiativeDetailView::edit() {
    present(new InitiativeFormSheet(m_app, m_router, m_stores, initiative(), this));
}

// Passing no initial values sets this apart from editUpdate(), which fills the same sheet with the
// update's present health and body.
void InitiativeDetailView::postUpdate() {
    present(new StatusUpdateSheet(
        u"Post an initiative update"_s, std::nullopt,
        [store = QPointer<InitiativeStore>(m_stores->initiatives()),
         id = m_initiativeId](Health health, QString body) -> QCoro::Task<void> {
            co_await store->postUpdate(id, health, body);
        },
        this));
}

void InitiativeDetailView::editUpdate(const InitiativeUpdate& update) {
    present(new StatusUpdateSheet(
        u"Edit status update"_s, StatusUpdateSheet::Initial{update.health, update.bodyMd},
        [store = QPointer<InitiativeStore>(m_stores->initiatives()), id = m_initiativeId,
         updateId = update.id](Health health, QString body) -> QCoro::Task<void> {
            co_await store->editUpdate(id, updateId, health, body);
        },
        this));
}

// Sets nothing but the archived flag in the input, and serves both directions: true from
// askToArchive(), false from the banner and the Restore button.
void InitiativeDetailView::setArchived(bool archived) {
    UpdateInitiativeInput input;
    input.archived = archived;
    runReported(m_app, [store = QPointer<InitiativeStore>(m_stores->initiatives()), id = m_initiativeId,
                        input] { return store->update(id, input); });
}

void InitiativeDetailView::askToArchive() {
    const auto shown = initiative();
    if (!shown)
        return;
    const auto detail = heldValue(m_stores->initiatives()->details(), m_initiativeId);
    if (planningConfirm()(this, u"Archive "_s + shown->name + u"?"_s,
                          initiativeArchiveMessage(detail ? detail->projects.size() : 0),
                          u"Archive initiative"_s))
        setArchived(true);
}

// Removing is archiving, so the update can come back: restoreRemovedUpdates() sends the same store
// call with false.
void InitiativeDetailView::removeUpdate(const QString& updateId) {
    runReported(m_app, [store = QPointer<InitiativeStore>(m_stores->initiatives()), id = m_initiativeId,
                        updateId] { return store->setUpdateArchived(id, updateId, true); });
}

void InitiativeDetailView::restoreRemovedUpdates() {
    const auto detail = heldValue(m_stores->initiatives()->details(), m_initiativeId);
    if (!detail)
        return;
    // Collected up front, because the restores go on after this method has returned and the
    // store's detail may be replaced between them.
    QList<QString> ids;
    for (const DeletedInitiativeUpdate& removed : detail->deletedUpdates)
        ids.append(removed.id);
    // Not awaited: the task runs to its first suspension here and carries on by itself.
    restoreEach(m_stores->initiatives(), m_initiativeId, ids);
}

} // namespace orvane
