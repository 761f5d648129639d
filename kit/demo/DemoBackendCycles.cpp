#include "api/core/WorkspacePin.h"
#include "kit/demo/DemoBackend.h"
#include "kit/demo/DemoData.h"
#include "kit/demo/DemoRecordRules.h"
#include "kit/demo/DemoScan.h"
#include "kit/workspace/LocalIssueUpdates.h"
#include "kit/workspace/WorkspaceLookup.h"

#include <algorithm>

// Cycles: listed by start, read, created, edited, and closed with their unfinished issues
// carried over. A cycle's status changes only when a caller sets it or closes the cycle.

namespace orvane {

using namespace DemoRules;

namespace {

// Finished means a known status of type completed or canceled; anything else, an unknown
// status included, is still to do.
bool isFinished(const Issue& issue, const WorkspaceLookup& lookup) {
    const std::optional<WorkflowStatusType> type = lookup.statusType(issue.statusId);
    return type &&
           (type->kind() == WorkflowStatusType::completed || type->kind() == WorkflowStatusType::canceled);
}

} // namespace

Cycle DemoBackend::updatingCycle(const QString& id, const UpdateCycleInput& input) {
    const qsizetype position = indexOfId(cycles, id);
    if (position < 0)
        throw notFound(QStringLiteral("Cycle"));
    Cycle cycle = cycles.at(position);
    applyChange(cycle.name, input.name);
    applyChange(cycle.startsAt, input.startsAt);
    applyChange(cycle.endsAt, input.endsAt);
    applyChange(cycle.status, input.status);
    applyChange(cycle.descriptionMd, input.descriptionMd);
    cycle.updatedAt = now();
    cycles[position] = cycle;
    return cycle;
}

QCoro::Task<QList<Cycle>> DemoBackend::listCycles(std::optional<QString> q, std::optional<QString> teamKey,
                                                  OffsetPage page, CancellationToken) {
    // On a worker, over a copy of the list: every cycle is filtered and sorted.
    struct Held {
        std::optional<QString> query;
        std::optional<QString> teamKey;
        OffsetPage page;
        QList<Cycle> cycles;
        WorkspaceLookup lookup;
    };
    Held held{activeQuery(q), std::move(teamKey), page, cycles, DemoData::lookup()};
    const auto scan = [](const Held& held) {
        const WorkspaceLookup& lookup = held.lookup;
        QList<Cycle> kept;
        for (const Cycle& cycle : held.cycles) {
            if (held.teamKey) {
                const auto team = lookup.teamsById().constFind(cycle.teamId);
                if (team == lookup.teamsById().cend() || team->key != *held.teamKey)
                    continue;
            }
            if (held.query && !matches(cycle.displayName(), *held.query))
                continue;
            kept.append(cycle);
        }
        sortNewestFirst(kept, [](const Cycle& cycle) { return cycle.startsAt; });
        return offsetPage(kept, held.page.offset, held.page.limit);
    };
    QList<Cycle> listed = co_await scanOnWorker(std::move(held), scan);
    co_return listed;
}

QCoro::Task<Cycle> DemoBackend::fetchCycle(QString cycleId, CancellationToken) {
    const qsizetype position = indexOfId(cycles, cycleId);
    if (position < 0)
        throw notFound(QStringLiteral("Cycle"));
    Cycle cycle = cycles.at(position);
    co_return cycle;
}

// Nothing is validated: an unknown team key gives the demo team, and the dates may be in any order.
QCoro::Task<Cycle> DemoBackend::createCycle(CreateCycleInput input, CancellationToken) {
    namesWrite(WriteKind::createCycle);
    const QDateTime at = now();
    const Team team = DemoData::lookup().teamByKey(input.teamKey).value_or(DemoData::team());
    // Numbers run across the workspace, not per team.
    qint64 highest = 0;
    for (const Cycle& cycle : cycles)
        highest = std::max(highest, cycle.number);

    Cycle cycle;
    cycle.id = newIdentifier(QStringLiteral("cycle"));
    cycle.workspaceId = DemoData::workspaceID;
    cycle.teamId = team.id;
    cycle.number = highest + 1;
    cycle.name = input.name;
    cycle.startsAt = input.startsAt;
    cycle.endsAt = input.endsAt;
    if (input.status)
        cycle.status = *input.status;
    else
        cycle.status = input.startsAt <= at && input.endsAt > at ? CycleStatus(CycleStatus::active)
                                                                 : CycleStatus(CycleStatus::upcoming);
    cycle.descriptionMd = input.descriptionMd;
    cycle.createdAt = at;
    cycle.updatedAt = at;
    cycles.append(cycle);
    co_return cycle;
}

QCoro::Task<Cycle> DemoBackend::updateCycle(QString cycleId, UpdateCycleInput input, CancellationToken) {
    namesWrite(WriteKind::updateCycle);
    Cycle cycle = updatingCycle(cycleId, input);
    co_return cycle;
}

QCoro::Task<CloseCycleResult> DemoBackend::closeCycle(QString cycleId, CloseCycleInput input,
                                                      CancellationToken) {
    namesWrite(WriteKind::closeCycle);
    UpdateCycleInput close;
    close.status = CycleStatus::completed;
    CloseCycleResult result;
    result.cycle = updatingCycle(cycleId, close);

    // Archived issues count too; finished ones stay linked to the closed cycle.
    const WorkspaceLookup& lookup = DemoData::lookup();
    QList<qsizetype> unfinished;
    for (qsizetype i = 0; i < issues.size(); ++i) {
        const Issue& issue = issues.at(i).issue;
        if (issue.cycleId == cycleId && !isFinished(issue, lookup))
            unfinished.append(i);
    }
    result.incompleteCount = unfinished.size();

    // The target is taken as given: it is not looked up and may even be the closed cycle.
    if (input.moveIncompleteToCycleId && !unfinished.isEmpty()) {
        UpdateIssueInput move;
        move.cycleId = *input.moveIncompleteToCycleId;
        for (const qsizetype i : unfinished) {
            IssueListItem& row = issues[i];
            row.issue = applying(row.issue, move, now(), std::nullopt);
        }
        result.movedCount = result.incompleteCount;
    }
    co_return result;
}

} // namespace orvane
