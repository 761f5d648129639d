/*
 * Keeps deals in a list in memory and ties each new or moved deal to a stage of the seed. Listing
 * and detail copy what they need into a Held value and scan that copy on a worker, then raise any
 * error back in the coroutine. The writes build the changed deal apart from the list and store it
 * after the last check, so a refused call leaves the list as it was. Moves and edits raise the
 * revision by one, and all three writes end with an activity entry. They share closingTime, which
 * keeps closedAt in step with the kind of stage entered.
 */
#include "api/core/WorkspacePin.h"
#include "kit/demo/DemoBackend.h"
#include "kit/demo/DemoData.h"
#include "kit/demo/DemoRecordRules.h"
#include "kit/demo/DemoScan.h"

// The pipeline: the seed's fixed stages, and deals listed, read, created, edited and moved.

namespace orvane {

using namespace DemoRules;

namespace {

// Finds archived stages too, so a caller can still place a deal in one by its id; only the default
// choice leaves them out.
std::optional<DealStage> seedStage(const QString& id) {
    for (const DealStage& stage : DemoData::dealStages()) {
        if (stage.id == id)
            return stage;
    }
    return std::nullopt;
}

// The open, unarchived stage with the smallest position; the first of equals in seed order.
std::optional<DealStage> defaultStage() {
    std::optional<DealStage> best;
    for (const DealStage& stage : DemoData::dealStages()) {
        if (stage.kind.kind() != DealStageKind::open || stage.archivedAt)
            continue;
        // Strictly smaller, so equals do not replace each other: with positions 2, 1, 1 the second
        // stage is taken and the third is passed over.
        if (!best || stage.position < best->position)
            best = stage;
    }
    return best;
}

// A deal in a stage that is not open counts as closed from the moment it entered it.
std::optional<QDateTime> closingTime(const DealStage& stage, const QDateTime& now) {
    // Callers assign the result as it is, so the null clears closedAt when a closed deal goes back
    // to an open stage.
    if (stage.kind.kind() == DealStageKind::open)
        return std::nullopt;
    return now;
}

} // namespace

QCoro::Task<QList<DealStage>> DemoBackend::listDealStages(CancellationToken) {
    QList<DealStage> stages = DemoData::dealStages();
    co_return stages;
}

QCoro::Task<QList<Deal>> DemoBackend::listDeals(std::optional<QString> search, std::optional<QString> stageId,
                                                std::optional<QString> companyId,
                                                std::optional<QString> ownerId, bool includeArchived,
                                                OffsetPage page, CancellationToken) {
    // The scan captures nothing and reads only this value, so it does not depend on the members
    // while it runs elsewhere.
    struct Held {
        std::optional<QString> query;
        std::optional<QString> stageId;
        std::optional<QString> companyId;
        std::optional<QString> ownerId;
        bool includeArchived;
        OffsetPage page;
        QList<Deal> deals;
    };
    Held held{activeQuery(search),
              std::move(stageId),
              std::move(companyId),
              std::move(ownerId),
              includeArchived,
              page,
              deals};
    const auto scan = [](const Held& held) {
        QList<Deal> kept;
        for (const Deal& deal : held.deals) {
            if (held.query && !matches(deal.name, *held.query))
                continue;
            if (held.stageId && deal.stageId != *held.stageId)
                continue;
            if (!linkMatches(deal.companyId, held.companyId) || !linkMatches(deal.ownerId, held.ownerId))
                continue;
            if (!held.includeArchived && deal.archivedAt)
                continue;
            kept.append(deal);
        }
        // The page is cut after filtering, so offset and limit count matching deals. Nothing is
        // sorted: the order is that of the list, where createDeal puts new deals first.
        return offsetPage(kept, held.page.offset, held.page.limit);
    };
    QList<Deal> listed = co_await scanOnWorker(std::move(held), scan);
    co_return listed;
}

// Archived deals are found as well, and the projects are those whose dealId names this deal.
QCoro::Task<DealDetail> DemoBackend::getDeal(QString id, CancellationToken) {
    struct Held {
        QString id;
        QList<Deal> deals;
        QList<Project> projects;
    };
    Held held{std::move(id), deals, projects};
    const auto scan = [](const Held& held) -> std::optional<DealDetail> {
        const qsizetype position = indexOfId(held.deals, held.id);
        // A missing deal travels back as an empty result, and the not-found error is thrown after
        // the wait.
        if (position < 0)
            return std::nullopt;
        DealDetail detail;
        detail.deal = held.deals.at(position);
        for (const Project& project : held.projects) {
            if (project.dealId == held.id)
                detail.projects.append(project);
        }
        return detail;
    };
    std::optional<DealDetail> detail = co_await scanOnWorker(std::move(held), scan);
    if (!detail)
        throw notFound(QStringLiteral("Deal"));
    co_return std::move(*detail);
}

// Moving a deal to the stage it is already in still counts as a move: it gets a new stageEnteredAt
// and revision and is logged. updateDeal, by contrast, ignores the current stage when it is named.
QCoro::Task<Deal> DemoBackend::moveDeal(QString id, MoveDealInput input, CancellationToken) {
    namesWrite(WriteKind::moveDeal);
    const qsizetype position = indexOfId(deals, id);
    if (position < 0)
        throw notFound(QStringLiteral("Deal"));
    const std::optional<DealStage> stage = seedStage(input.stageId);
    if (!stage)
        throw notFound(QStringLiteral("Stage"));

    const QDateTime at = now();
    Deal deal = deals.at(position);
    // A move never clears the rank: absent and null both keep it.
    if (input.sortRank.hasValue())
        deal.sortRank = input.sortRank.value();
    deal.stageId = stage->id;
    deal.stageEnteredAt = at;
    // Going from one closed stage to another stamps a new closing time; the earlier one is not
    // kept.
    deal.closedAt = closingTime(*stage, at);
    // A deal without a revision counts as 0, so its first change gives 1, and a deal at 4 goes to
    // 5.
    deal.revision = deal.revision.value_or(0) + 1;
    deal.updatedAt = at;

    deals[position] = deal;
    // A deal named Website sent to a stage named Won is logged as "moved Website to Won". The
    // names are written into the text, so a later rename does not alter the entry.
    appendActivity(ActivityEntityType::deal, deal.id, QStringLiteral("deal.moved"),
                   QStringLiteral("moved ") + deal.name + QStringLiteral(" to ") + stage->name);
    co_return deal;
}

QCoro::Task<Deal> DemoBackend::createDeal(CreateDealInput input, CancellationToken) {
    namesWrite(WriteKind::createDeal);
    if (isBlankName(input.name))
        throw failure(400, QStringLiteral("A deal needs a name."));
    // An unknown stage id is no error here: it falls back to the default stage just as an absent
    // one does. Not found is thrown only when the seed has no open, unarchived stage either.
    std::optional<DealStage> stage = input.stageId ? seedStage(*input.stageId) : std::nullopt;
    if (!stage)
        stage = defaultStage();
    if (!stage)
        throw notFound(QStringLiteral("Stage"));

    const QDateTime at = now();
    Deal deal;
    deal.id = newIdentifier(QStringLiteral("deal"));
    deal.workspaceId = DemoData::workspaceID;
    deal.companyId = input.companyId;
    deal.initiativeId = input.initiativeId;
    deal.stageId = stage->id;
    deal.ownerId = input.ownerId;
    deal.name = input.name;
    deal.scopeMd = input.scopeMd.value_or(QString());
    deal.revision = 1;
    deal.stageEnteredAt = at;
    // A currency is stored only beside an amount. 500 without a currency is kept as 500 USD, while
    // a currency without an amount is dropped.
    deal.valueAmount = input.valueAmount;
    if (input.valueAmount)
        deal.valueCurrency = input.valueCurrency.value_or(QStringLiteral("USD"));
    // A deal created directly in a closed stage is closed from its creation, with the same time in
    // both fields.
    deal.closedAt = closingTime(*stage, at);
    deal.contactIds = input.contactIds.value_or(QList<QString>());
    deal.createdAt = at;
    deal.updatedAt = at;

    deals.prepend(deal);
    appendActivity(ActivityEntityType::deal, deal.id, QStringLiteral("deal.created"),
                   QStringLiteral("created ") + deal.name);
    co_return deal;
}

QCoro::Task<Deal> DemoBackend::updateDeal(QString id, UpdateDealInput input, CancellationToken) {
    namesWrite(WriteKind::updateDeal);
    const qsizetype position = indexOfId(deals, id);
    if (position < 0)
        throw notFound(QStringLiteral("Deal"));
    // Checked after the lookup, so an empty edit of an unknown deal reports the missing deal and
    // not the 400.
    if (input.isEmpty())
        throw failure(400, QStringLiteral("At least one field is required."));

    Deal deal = deals.at(position);
    // Only a different stage is looked up; naming the current one changes nothing of the stage.
    std::optional<DealStage> newStage;
    if (input.stageId && *input.stageId != deal.stageId) {
        newStage = seedStage(*input.stageId);
        if (!newStage)
            throw notFound(QStringLiteral("Stage"));
    }

    const QDateTime at = now();
    deal.archivedAt = archivedAt(deal.archivedAt, input.archived, at);
    if (newStage) {
        deal.stageId = newStage->id;
        deal.stageEnteredAt = at;
        deal.closedAt = closingTime(*newStage, at);
    }
    applyChange(deal.name, input.name);
    applyChange(deal.scopeMd, input.scopeMd);
    applyChange(deal.contactIds, input.contactIds);
    applyChange(deal.companyId, input.companyId);
    applyChange(deal.initiativeId, input.initiativeId);
    applyChange(deal.ownerId, input.ownerId);
    // The amount must be settled before the currency step below, which tests the deal's resulting
    // amount and not the input's.
    applyChange(deal.valueAmount, input.valueAmount);
    applyChange(deal.sortRank, input.sortRank);
    // No amount, no currency; an amount without any currency is in dollars.
    if (!deal.valueAmount)
        deal.valueCurrency.reset();
    else
        deal.valueCurrency =
            input.valueCurrency ? input.valueCurrency : deal.valueCurrency.value_or(QStringLiteral("USD"));
    deal.revision = deal.revision.value_or(0) + 1;
    deal.updatedAt = at;

    // The first write to the list in this method: the stage lookup above can still throw, and then
    // the stored deal is unchanged.
    deals[position] = deal;
    appendActivity(ActivityEntityType::deal, id, QStringLiteral("deal.updated"),
                   QStringLiteral("updated ") + deal.name);
    co_return deal;
}

} // namespace orvane
