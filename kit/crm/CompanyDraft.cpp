/*
 * Carries a company through an edit form: the constructor flattens a stored record into editable
 * fields, problems checks them, and createInput and updateInput turn them into requests.
 * updateInput builds on createInput, so both send values normalised in the same way, and it
 * compares them with the stored record to send just the differences.
 */
#include "kit/crm/CompanyDraft.h"

#include "kit/crm/CrmDraftDiff.h"
#include "kit/crm/CrmText.h"
#include "kit/crm/CrmValidation.h"

namespace orvane {

using CrmDraftDiff::patch;
using Network = CrmValidation::SocialNetwork;

// A missing description becomes empty text and a missing currency becomes USD, so the form always
// has a value to show. The deal ids come separately and are not read from the record.
CompanyDraft::CompanyDraft(const Company& company, QList<QString> dealIds)
    : name(company.name)
    , domains(company.domains)
    , descriptionMd(company.descriptionMd.value_or(QString()))
    , teamId(company.teamId)
    , categories(company.categories)
    , employeeRange(company.employeeRange)
    , foundationDate(company.foundationDate)
    , connectionStrength(company.connectionStrength)
    , primaryLocation(company.primaryLocation)
    , socials(company.angellist, company.facebook, company.instagram, company.linkedin, company.x,
              company.xFollowerCount)
    , estimatedArr(company.estimatedArr)
    , fundingRaisedAmount(company.fundingRaisedAmount)
    , fundingRaisedCurrency(company.fundingRaisedCurrency.value_or(QStringLiteral("USD")))
    , dealIds(std::move(dealIds)) {}

QString CompanyDraft::trimmedName() const {
    return CrmText::trimmed(name);
}

// An empty list means no problem was found. At most two messages result, one for the name and one
// for the domains, however many domains are wrong.
QStringList CompanyDraft::problems() const {
    QStringList messages;
    if (trimmedName().isEmpty())
        messages.append(CrmValidation::nameMessage);
    if (auto message = CrmValidation::firstProblem(domains, CrmValidation::MultiValueKind::domain))
        messages.append(*message);
    return messages;
}

CreateCompanyInput CompanyDraft::createInput() const {
    CreateCompanyInput input;
    input.name = trimmedName();
    input.teamId = teamId;
    input.descriptionMd = CrmText::optionalText(descriptionMd);
    input.domains = domains;
    input.categories = categories;
    input.primaryLocation = CrmValidation::cleanedLocation(primaryLocation);
    input.angellist = socials.handle(Network::angellist);
    input.facebook = socials.handle(Network::facebook);
    input.instagram = socials.handle(Network::instagram);
    input.linkedin = socials.handle(Network::linkedin);
    input.x = socials.handle(Network::x);
    input.xFollowerCount = socials.xFollowerCount;
    input.estimatedArr = estimatedArr;
    input.fundingRaisedAmount = fundingRaisedAmount;
    // The currency field is never empty after loading, so it is sent only beside an amount;
    // otherwise a company without funding would be given USD.
    if (fundingRaisedAmount)
        input.fundingRaisedCurrency = fundingRaisedCurrency;
    input.foundationDate = foundationDate;
    input.employeeRange = employeeRange;
    input.connectionStrength = connectionStrength;
    input.dealIds = dealIds;
    return input;
}

UpdateCompanyInput CompanyDraft::updateInput(const Company& stored,
                                             const QList<QString>& originalDealIds) const {
    // Comparing the normalised values keeps stray spaces from counting as edits: a name typed with
    // a trailing space equals the stored one and is not sent.
    const CreateCompanyInput next = createInput();
    UpdateCompanyInput update;
    if (next.name != stored.name)
        update.name = next.name;
    if (next.domains != stored.domains)
        update.domains = next.domains;
    if (next.categories != stored.categories)
        update.categories = next.categories;
    // patch gives an absent value for an unchanged field, which the amount check further down
    // relies on.
    update.descriptionMd = patch(next.descriptionMd, stored.descriptionMd);
    update.teamId = patch(next.teamId, stored.teamId);
    update.employeeRange = patch(next.employeeRange, stored.employeeRange);
    update.foundationDate = patch(next.foundationDate, stored.foundationDate);
    update.angellist = patch(next.angellist, stored.angellist);
    update.facebook = patch(next.facebook, stored.facebook);
    update.instagram = patch(next.instagram, stored.instagram);
    update.linkedin = patch(next.linkedin, stored.linkedin);
    update.x = patch(next.x, stored.x);
    update.xFollowerCount = patch(next.xFollowerCount, stored.xFollowerCount);
    update.estimatedArr = patch(next.estimatedArr, stored.estimatedArr);
    // Set, never cleared: the service has no way to take a strength back.
    if (connectionStrength && connectionStrength != stored.connectionStrength)
        update.connectionStrength = connectionStrength;
    // The stored location is cleaned as well, so a difference that cleaning removes does not count
    // as an edit.
    update.primaryLocation =
        patch(next.primaryLocation, CrmValidation::cleanedLocation(stored.primaryLocation));
    update.fundingRaisedAmount = patch(next.fundingRaisedAmount, stored.fundingRaisedAmount);
    // The currency goes with a changed amount, and on its own when only the currency of a
    // held amount changed: a currency edit is never dropped as if it were saved.
    const bool amountChanged = !update.fundingRaisedAmount.isAbsent();
    // With 500 held and USD changed to EUR, the amount is absent from the update but EUR is still
    // sent. With the amount cleared this is false; amountChanged is true then, and `next` holds no
    // currency.
    const bool currencyChanged = fundingRaisedAmount && stored.fundingRaisedCurrency != fundingRaisedCurrency;
    if (amountChanged || currencyChanged)
        update.fundingRaisedCurrency = next.fundingRaisedCurrency;
    // A change in membership sends the complete new list, not the additions and removals.
    if (!CrmDraftDiff::sameMembers(dealIds, originalDealIds))
        update.dealIds = dealIds;
    return update;
}

// Hashing some of the fields is enough: drafts that differ only in, say, teamId share a hash and
// are left to equality to tell apart. A field that equality ignores must not be added.
size_t qHash(const CompanyDraft& draft, size_t seed) {
    return qHashMulti(seed, draft.name, draft.domains, draft.descriptionMd, draft.categories, draft.socials,
                      draft.fundingRaisedCurrency, draft.dealIds);
}

} // namespace orvane
