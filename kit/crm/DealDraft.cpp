/*
 * Carries a deal between its stored record, the form and the inputs sent on saving. createInput
 * trims the name and the scope, and updateInput builds on that result to find what differs from
 * the stored deal. Some fields follow rules of their own: the stage can be changed but not
 * cleared, and the currency travels only with an amount. Callers check canSave() themselves before
 * asking for an input.
 */
#include "kit/crm/DealDraft.h"

#include "kit/crm/CrmDraftDiff.h"
#include "kit/crm/CrmText.h"
#include "kit/crm/CrmValidation.h"

namespace orvane {

using CrmDraftDiff::patch;

// Starts with an empty name, so canSave() is false until one is set; the currency keeps its
// default of USD.
DealDraft::DealDraft(std::optional<QString> stageId, std::optional<QString> ownerId,
                     std::optional<QString> companyId, QList<QString> contactIds)
    : stageId(std::move(stageId))
    , ownerId(std::move(ownerId))
    , companyId(std::move(companyId))
    , contactIds(std::move(contactIds)) {}

DealDraft::DealDraft(const Deal& deal)
    : name(deal.name)
    , scopeMd(deal.scopeMd.value_or(QString()))
    , stageId(deal.stageId)
    , ownerId(deal.ownerId)
    , initiativeId(deal.initiativeId)
    , valueAmount(deal.valueAmount)
    , valueCurrency(deal.valueCurrency.value_or(QStringLiteral("USD")))
    , companyId(deal.companyId)
    , contactIds(deal.contactIds) {}

QString DealDraft::trimmedName() const {
    return CrmText::trimmed(name);
}

QStringList DealDraft::problems() const {
    QStringList messages;
    if (trimmedName().isEmpty())
        messages.append(CrmValidation::nameMessage);
    return messages;
}

CreateDealInput DealDraft::createInput() const {
    CreateDealInput input;
    input.name = trimmedName();
    input.scopeMd = CrmText::optionalText(scopeMd);
    input.stageId = stageId;
    input.companyId = companyId;
    input.initiativeId = initiativeId;
    input.ownerId = ownerId;
    input.valueAmount = valueAmount;
    // A currency without an amount says nothing, so the form's preselected USD is not sent for a
    // deal that has no value.
    if (valueAmount)
        input.valueCurrency = valueCurrency;
    input.contactIds = contactIds;
    return input;
}

UpdateDealInput DealDraft::updateInput(const Deal& stored) const {
    const CreateDealInput next = createInput();
    UpdateDealInput update;
    if (next.name != stored.name)
        update.name = next.name;
    // A cleared scope is sent as empty text, never as null.
    const QString scope = next.scopeMd.value_or(QString());
    // Absent and empty count as the same: an untouched empty scope sends nothing, while clearing
    // "Plan" sends empty text.
    if (scope != stored.scopeMd.value_or(QString()))
        update.scopeMd = scope;
    // A draft without a stage leaves the stored one as it is.
    if (stageId && *stageId != stored.stageId)
        update.stageId = stageId;
    update.companyId = patch(next.companyId, stored.companyId);
    update.initiativeId = patch(next.initiativeId, stored.initiativeId);
    update.ownerId = patch(next.ownerId, stored.ownerId);
    update.valueAmount = patch(next.valueAmount, stored.valueAmount);
    // An amount on a deal stored without a currency sends the currency too, since none differs
    // from "USD". Clearing the amount sends no currency.
    if (valueAmount && stored.valueCurrency != valueCurrency)
        update.valueCurrency = valueCurrency;
    if (!CrmDraftDiff::sameMembers(contactIds, stored.contactIds))
        update.contactIds = contactIds;
    return update;
}

// Covers only part of what operator== compares; drafts that differ in stage or amount alone share
// a hash, which equality then resolves.
size_t qHash(const DealDraft& draft, size_t seed) {
    return qHashMulti(seed, draft.name, draft.scopeMd, draft.valueCurrency, draft.contactIds);
}

} // namespace orvane
