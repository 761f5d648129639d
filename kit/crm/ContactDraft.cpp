/*
 * Turns a contact form's values into what is sent when the form is saved. A draft built from a
 * stored contact keeps the two interaction instants only as days in a time zone. createInput
 * cleans the values, and updateInput compares that cleaned result with the stored contact so that
 * unchanged fields stay out of the update. Both work without checking problems(), so a caller asks
 * canSave() first. The constructor and updateInput need the same zone, or an untouched date can
 * look edited.
 */
#include "kit/crm/ContactDraft.h"

#include "kit/crm/CrmDraftDiff.h"
#include "kit/crm/CrmText.h"
#include "kit/crm/CrmValidation.h"

namespace orvane {

using CrmDraftDiff::patch;
using Network = CrmValidation::SocialNetwork;

namespace {

// The same instant can fall on different days: 23:30 UTC on 5 March is 5 March in UTC but 6 March
// in a zone two hours ahead.
std::optional<CalendarDay> dayOf(const std::optional<QDateTime>& date, const QTimeZone& zone) {
    if (!date)
        return std::nullopt;
    return CalendarDay::fromDate(*date, zone);
}

std::optional<QDateTime> noonOf(const std::optional<CalendarDay>& day, const QTimeZone& zone) {
    if (!day)
        return std::nullopt;
    return ContactDraft::noonDate(*day, zone);
}

// A day sent again only when it moved: the stored instant counts by its day in `zone`.
Patch<QDateTime> dayPatch(const std::optional<CalendarDay>& draftDay, const std::optional<QDateTime>& stored,
                          const QTimeZone& zone) {
    // Days are compared, not instants. A stored 09:30 on 5 March with the draft still on 5 March
    // gives absent, so the exact time survives; comparing against noon would overwrite it. Moving
    // the draft to 6 March sends that day's noon, and emptying it passes none on to fromOptional.
    if (draftDay == dayOf(stored, zone))
        return Patch<QDateTime>::absent();
    return Patch<QDateTime>::fromOptional(noonOf(draftDay, zone));
}

} // namespace

ContactDraft::ContactDraft(const Contact& contact, QList<QString> dealIds, const QTimeZone& zone)
    : name(contact.name)
    , emails(contact.emails)
    , descriptionMd(contact.descriptionMd.value_or(QString()))
    , companyId(contact.companyId)
    , jobTitle(contact.jobTitle.value_or(QString()))
    , phones(contact.phones)
    , primaryLocation(contact.primaryLocation)
    , socials(contact.angellist, contact.facebook, contact.instagram, contact.linkedin, contact.x,
              contact.xFollowerCount)
    , connectionStrength(contact.connectionStrength)
    , lastEmailInteractionAt(dayOf(contact.lastEmailInteractionAt, zone))
    , lastCalendarInteractionAt(dayOf(contact.lastCalendarInteractionAt, zone))
    , dealIds(std::move(dealIds)) {}

QDateTime ContactDraft::noonDate(const CalendarDay& day, const QTimeZone& zone) {
    return day.date(zone);
}

QString ContactDraft::trimmedName() const {
    return CrmText::trimmed(name);
}

// Gives at most one message for the name, one for the emails and one for the phones, in that
// order. A name of only white space counts as missing.
QStringList ContactDraft::problems() const {
    QStringList messages;
    if (trimmedName().isEmpty())
        messages.append(CrmValidation::nameMessage);
    if (auto message = CrmValidation::firstProblem(emails, CrmValidation::MultiValueKind::email))
        messages.append(*message);
    if (auto message = CrmValidation::firstProblem(phones, CrmValidation::MultiValueKind::phone))
        messages.append(*message);
    return messages;
}

CreateContactInput ContactDraft::createInput(const QTimeZone& zone) const {
    CreateContactInput input;
    input.name = trimmedName();
    input.companyId = companyId;
    input.descriptionMd = CrmText::optionalText(descriptionMd);
    input.emails = emails;
    input.phones = phones;
    input.jobTitle = CrmText::optionalText(jobTitle);
    input.primaryLocation = CrmValidation::cleanedLocation(primaryLocation);
    input.angellist = socials.handle(Network::angellist);
    input.facebook = socials.handle(Network::facebook);
    input.instagram = socials.handle(Network::instagram);
    input.linkedin = socials.handle(Network::linkedin);
    input.x = socials.handle(Network::x);
    input.xFollowerCount = socials.xFollowerCount;
    input.connectionStrength = connectionStrength;
    input.lastEmailInteractionAt = noonOf(lastEmailInteractionAt, zone);
    input.lastCalendarInteractionAt = noonOf(lastCalendarInteractionAt, zone);
    input.dealIds = dealIds;
    return input;
}

UpdateContactInput ContactDraft::updateInput(const Contact& stored, const QList<QString>& originalDealIds,
                                             const QTimeZone& zone) const {
    // Comparing the cleaned input rather than the raw fields means that spaces typed around an
    // unchanged name cause no update.
    const CreateContactInput next = createInput(zone);
    UpdateContactInput update;
    if (next.name != stored.name)
        update.name = next.name;
    // List comparison is by position, so reordering the addresses is a change and sends the whole
    // list; the same goes for the phones.
    if (next.emails != stored.emails)
        update.emails = next.emails;
    if (next.phones != stored.phones)
        update.phones = next.phones;
    update.companyId = patch(next.companyId, stored.companyId);
    update.descriptionMd = patch(next.descriptionMd, stored.descriptionMd);
    update.jobTitle = patch(next.jobTitle, stored.jobTitle);
    update.angellist = patch(next.angellist, stored.angellist);
    update.facebook = patch(next.facebook, stored.facebook);
    update.instagram = patch(next.instagram, stored.instagram);
    update.linkedin = patch(next.linkedin, stored.linkedin);
    update.x = patch(next.x, stored.x);
    update.xFollowerCount = patch(next.xFollowerCount, stored.xFollowerCount);
    // The stored location is cleaned as well, because blank parts in it would otherwise differ
    // from the cleaned draft and send a change nobody made.
    update.primaryLocation =
        patch(next.primaryLocation, CrmValidation::cleanedLocation(stored.primaryLocation));
    // Set, never cleared: the service has no way to take a strength back.
    if (connectionStrength && connectionStrength != stored.connectionStrength)
        update.connectionStrength = connectionStrength;
    update.lastEmailInteractionAt = dayPatch(lastEmailInteractionAt, stored.lastEmailInteractionAt, zone);
    update.lastCalendarInteractionAt =
        dayPatch(lastCalendarInteractionAt, stored.lastCalendarInteractionAt, zone);
    // Compared with the deals given by the caller, as sets: d1, d2 against d2, d1 sends nothing.
    // When membership differs, the full list is sent, not just the additions.
    if (!CrmDraftDiff::sameMembers(dealIds, originalDealIds))
        update.dealIds = dealIds;
    return update;
}

// Leaves out some fields that operator== compares, such as the company and the dates. Equal drafts
// still hash alike; drafts differing only in those fields collide and are told apart by equality.
size_t qHash(const ContactDraft& draft, size_t seed) {
    return qHashMulti(seed, draft.name, draft.emails, draft.descriptionMd, draft.jobTitle, draft.phones,
                      draft.socials, draft.dealIds);
}

} // namespace orvane
