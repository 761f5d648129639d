/*
 * Keeps initiatives and their status updates in two lists joined by initiativeId, and condenses a
 * project, initiative or cycle into one common resume context. Listing, detail and the cycle's
 * issue count scan copies on a worker, while the writes change the member lists directly. A plain
 * edit and a posted update both go through updatingInitiative, the latter to carry its health
 * over. Updates are posted to the front of their list, and the resume context relies on that order
 * to find the latest text.
 */
#include "api/core/WorkspacePin.h"
#include "kit/demo/DemoBackend.h"
#include "kit/demo/DemoData.h"
#include "kit/demo/DemoRecordRules.h"
#include "kit/demo/DemoScan.h"
#include "kit/demo/DemoStatusUpdates.h"

#include <algorithm>
#include <QSet>

// Initiatives with their status updates, and the resume context of a project, an
// initiative or a cycle.

namespace orvane {

using namespace DemoRules;

namespace {

// The common form of the three record kinds, so the context is built once after the switch. The
// cases fill it by position, and name, status and summary are all strings: swapping two of them
// would still compile and put the wrong text in the answer.
struct ResumeSource {
    QString name;
    QString status;
    QDateTime updatedAt;
    QString summary;
};

} // namespace

// Takes a position, not an id: the caller must have looked it up, with nothing inserted into or
// removed from `initiatives` since. The returned value equals the stored one.
Initiative DemoBackend::updatingInitiative(qsizetype position, const UpdateInitiativeInput& input) {
    // One reading of the clock, so an archive time set here and updatedAt agree.
    const QDateTime at = now();
    Initiative initiative = initiatives.at(position);
    initiative.archivedAt = archivedAt(initiative.archivedAt, input.archived, at);
    // The slug stays as created, and a status change stamps no completion or cancellation.
    applyChange(initiative.name, input.name);
    applyChange(initiative.status, input.status);
    applyChange(initiative.health, input.health);
    applyChange(initiative.priority, input.priority);
    applyChange(initiative.objectiveMd, input.objectiveMd);
    applyChange(initiative.ownerId, input.ownerId);
    applyChange(initiative.parentInitiativeId, input.parentInitiativeId);
    applyChange(initiative.targetDate, input.targetDate);
    initiative.updatedAt = at;
    initiatives[position] = initiative;
    return initiative;
}

QCoro::Task<QList<Initiative>> DemoBackend::listInitiatives(std::optional<QString> q, bool includeArchived,
                                                            bool archivedOnly, OffsetPage page,
                                                            CancellationToken) {
    struct Held {
        std::optional<QString> query;
        bool includeArchived;
        bool archivedOnly;
        OffsetPage page;
        QList<Initiative> initiatives;
    };
    Held held{activeQuery(q), includeArchived, archivedOnly, page, initiatives};
    const auto scan = [](const Held& held) {
        QList<Initiative> kept;
        for (const Initiative& initiative : held.initiatives) {
            if (held.query && !matches(initiative.name, *held.query))
                continue;
            // archivedOnly outranks includeArchived. With neither flag only unarchived initiatives
            // stay, with includeArchived alone both sorts stay, and with archivedOnly only
            // archived ones do, whatever the other flag says.
            if (held.archivedOnly ? !initiative.archivedAt : (!held.includeArchived && initiative.archivedAt))
                continue;
            kept.append(initiative);
        }
        // Offset and limit count the initiatives that passed the filters, in list order, where
        // createInitiative puts new ones first.
        return offsetPage(kept, held.page.offset, held.page.limit);
    };
    QList<Initiative> listed = co_await scanOnWorker(std::move(held), scan);
    co_return listed;
}

QCoro::Task<InitiativeDetail> DemoBackend::fetchInitiative(QString initiativeId, CancellationToken) {
    struct Held {
        QString initiativeId;
        QList<Initiative> initiatives;
        QList<Project> projects;
        QList<Deal> deals;
        QList<Company> companies;
        QList<InitiativeUpdate> initiativeUpdates;
    };
    Held held{std::move(initiativeId), initiatives, projects, deals, companies, initiativeUpdates};
    const auto scan = [](const Held& held) -> std::optional<InitiativeDetail> {
        const QString& id = held.initiativeId;
        const qsizetype position = indexOfId(held.initiatives, id);
        if (position < 0)
            return std::nullopt;
        InitiativeDetail detail;
        detail.initiative = held.initiatives.at(position);
        // Linked projects and deals are taken without an archive check, so archived ones appear in
        // the detail too.
        for (const Project& project : held.projects) {
            if (project.initiativeId == id)
                detail.projects.append(project);
        }
        // The companies are derived from the deals. Three deals for two companies leave two ids in
        // the set, and a deal without a company adds none. The companies then come out in the
        // order of the company list, not of the deals.
        QSet<QString> companyIds;
        for (const Deal& deal : held.deals) {
            if (deal.initiativeId != id)
                continue;
            detail.deals.append(deal);
            if (deal.companyId)
                companyIds.insert(*deal.companyId);
        }
        for (const Company& company : held.companies) {
            if (companyIds.contains(company.id)) {
                detail.derivedCompanies.append(company);
                companyIds.remove(company.id); // each company once
            }
        }
        splitUpdates(held.initiativeUpdates, &InitiativeUpdate::initiativeId, id, detail.updates,
                     detail.deletedUpdates);
        detail.updatesHasMore = false;
        return detail;
    };
    std::optional<InitiativeDetail> detail = co_await scanOnWorker(std::move(held), scan);
    if (!detail)
        throw notFound(QStringLiteral("Initiative"));
    co_return std::move(*detail);
}

// Archived updates included; the initiative is not looked up.
QCoro::Task<UpdatesPage<InitiativeUpdate>>
DemoBackend::listInitiativeUpdates(QString initiativeId, std::optional<HistoryCursor> cursor, qint64 limit,
                                   CancellationToken) {
    UpdatesPage<InitiativeUpdate> page =
        co_await updatesPageOnWorker(initiativeUpdates, &InitiativeUpdate::initiativeId,
                                     std::move(initiativeId), std::move(cursor), limit);
    co_return page;
}

// Nothing is validated; `companyIds` is not kept.
QCoro::Task<Initiative> DemoBackend::createInitiative(CreateInitiativeInput input, CancellationToken) {
    namesWrite(WriteKind::createInitiative);
    const QDateTime at = now();
    Initiative initiative;
    initiative.id = newIdentifier(QStringLiteral("initiative"));
    initiative.workspaceId = DemoData::workspaceID;
    initiative.name = input.name;
    initiative.slug = slug(input.name);
    initiative.objectiveMd = input.objectiveMd;
    // An absent status, health or priority is stored as a definite starting value: proposed,
    // unknown health and no priority.
    initiative.status = input.status.value_or(InitiativeStatus(InitiativeStatus::proposed));
    initiative.health = input.health.value_or(Health(Health::unknownHealth));
    initiative.priority = input.priority.value_or(IssuePriority(IssuePriority::noPriority));
    initiative.ownerId = input.ownerId;
    initiative.parentInitiativeId = input.parentInitiativeId;
    initiative.targetDate = input.targetDate;
    initiative.createdAt = at;
    initiative.updatedAt = at;
    // Inserting at the front shifts the rest by one, so a position looked up before this call no
    // longer points at the same initiative.
    initiatives.prepend(initiative);
    co_return initiative;
}

QCoro::Task<Initiative> DemoBackend::updateInitiative(QString initiativeId, UpdateInitiativeInput input,
                                                      CancellationToken) {
    namesWrite(WriteKind::updateInitiative);
    const qsizetype position = indexOfId(initiatives, initiativeId);
    if (position < 0)
        throw notFound(QStringLiteral("Initiative"));
    // The position still holds, because nothing suspends between the lookup and this write.
    Initiative initiative = updatingInitiative(position, input);
    co_return initiative;
}

QCoro::Task<InitiativeUpdate>
DemoBackend::postInitiativeUpdate(QString initiativeId, PostStatusUpdateInput input, CancellationToken) {
    namesWrite(WriteKind::postInitiativeUpdate);
    // Looked up before anything is stored, so an unknown initiative does not get an update. The
    // position is needed again below to carry the health over.
    const qsizetype position = indexOfId(initiatives, initiativeId);
    if (position < 0)
        throw notFound(QStringLiteral("Initiative"));
    const QDateTime at = now();
    const InitiativeUpdate update =
        postedUpdate(&InitiativeUpdate::initiativeId, initiativeId, newIdentifier(QStringLiteral("iu")),
                     DemoData::currentUserID, input, at);
    // The front of the list is the newest place; appending instead would make fetchPlanningResume
    // show an older text as the latest.
    initiativeUpdates.prepend(update);

    // The initiative's health follows its latest update.
    UpdateInitiativeInput carried;
    carried.health = input.health;
    // Only the health is filled in, but updatedAt is renewed as well, so posting also makes the
    // initiative count as touched. The position is still right, since only initiativeUpdates has
    // grown.
    updatingInitiative(position, carried);
    co_return update;
}

// Editing an update never changes the initiative's health.
QCoro::Task<InitiativeUpdate> DemoBackend::editInitiativeUpdate(QString initiativeId, QString updateId,
                                                                EditStatusUpdateInput input,
                                                                CancellationToken) {
    namesWrite(WriteKind::editInitiativeUpdate);
    // Both ids go into the lookup, and a miss is reported as a missing update even when it is the
    // initiative that is unknown.
    const qsizetype position =
        indexInOwner(initiativeUpdates, &InitiativeUpdate::initiativeId, initiativeId, updateId);
    if (position < 0)
        throw notFound(QStringLiteral("Update"));
    InitiativeUpdate update = initiativeUpdates.at(position);
    // The clock is passed as a callable and not read here, so the helper takes the time itself.
    applyUpdateEdit(update, input, now);
    // Stored back in the same place, so editing an older update does not make it the latest. The
    // initiative's own updatedAt is not renewed.
    initiativeUpdates[position] = update;
    co_return update;
}

QCoro::Task<GenericResumeContext> DemoBackend::fetchPlanningResume(EntityType kind, QString id,
                                                                   CancellationToken) {
    // The latest status update wins (posting inserts at the front, archived ones count),
    // then the record's own text.
    // Read before the count below, which may wait: nothing of the back end is read after it.
    const QDateTime at = now();
    const QString noUpdates = QStringLiteral("No updates posted yet.");
    ResumeSource source;
    switch (kind.kind()) {
    case EntityType::cycle: {
        const qsizetype position = indexOfId(cycles, id);
        if (position < 0)
            throw notFound(QStringLiteral("Cycle"));
        const Cycle cycle = cycles.at(position);
        // Copies the values out before the possible wait, so a change to the cycle in the meantime
        // does not reach the answer.
        source = {cycle.displayName(), cycle.status.wireValue(), cycle.updatedAt, QString()};
        // The count is made only for a cycle without a description, and this is the one path on
        // which the method waits.
        if (cycle.descriptionMd) {
            source.summary = *cycle.descriptionMd;
        } else {
            // Counted on a worker, over a copy of the list.
            struct Held {
                QString cycleId;
                QList<IssueListItem> issues;
            };
            Held held{id, issues};
            const auto scan = [](const Held& held) {
                // Matches on the cycle alone, so finished and archived issues are counted too.
                // Twelve matches give "12 issues in this cycle."
                return std::count_if(
                    held.issues.cbegin(), held.issues.cend(),
                    [&held](const IssueListItem& row) { return row.issue.cycleId == held.cycleId; });
            };
            const qsizetype count = co_await scanOnWorker(std::move(held), scan);
            source.summary = QString::number(count) + QStringLiteral(" issues in this cycle.");
        }
        break;
    }
    case EntityType::initiative: {
        const qsizetype position = indexOfId(initiatives, id);
        if (position < 0)
            throw notFound(QStringLiteral("Initiative"));
        // A reference is enough here, because this case does not suspend before its last use.
        const Initiative& initiative = initiatives.at(position);
        // Starts with the objective, or the fixed sentence without one; the latest update's text
        // then replaces either, if there is one.
        source = {initiative.name, initiative.status.wireValue(), initiative.updatedAt,
                  initiative.objectiveMd.value_or(noUpdates)};
        if (const auto text = latestUpdateText(initiativeUpdates, &InitiativeUpdate::initiativeId, id))
            source.summary = *text;
        break;
    }
    case EntityType::project: {
        // No check follows: an unknown id is left to locateProject.
        const Project project = locateProject(id).second;
        source = {project.name, project.status.wireValue(), project.updatedAt,
                  project.summary.value_or(noUpdates)};
        if (const auto text = latestUpdateText(projectUpdates, &ProjectUpdate::projectId, id))
            source.summary = *text;
        break;
    }
    case EntityType::issue:
    case EntityType::unknown:
        // An issue has its own resume context in the issues interface.
        throw notFound(QStringLiteral("Resume context"));
    }

    GenericResumeContext context;
    context.entity.id = id;
    context.entity.name = source.name;
    context.entity.status = source.status;
    context.entity.updatedAt = source.updatedAt;
    // The record's own updatedAt is the measure. For an initiative, posting an update renews it,
    // while editing an update does not, so the stale days run on after a mere correction.
    context.lastTouchedAt = source.updatedAt;
    context.staleForDays = staleDays(source.updatedAt, at);
    context.currentStateSummary = source.summary;
    context.suggestedNextActions = {QStringLiteral("Post an update on where it stands."),
                                    QStringLiteral("Check the open issues for anything stuck.")};
    co_return context;
}

} // namespace orvane
