/*
 * Carries contacts between JSON and C++: what the service answers, alone, in a list or with linked
 * deals, and what the client sends to create or change one. Each ORVANE_CODING list ties the
 * members of the struct above it to JSON keys, and the shared coding functions work from that
 * list. Reading is lenient, so an odd optional value does not cost the whole Contact. The two
 * input structs decide by their member types what can be left out of a write, and
 * UpdateContactInput::isEmpty uses its list to tell whether a change would send anything.
 */
#pragma once

#include "api/core/Coding.h"
#include "api/core/Patch.h"
#include "api/core/WorkspaceEnums.h"
#include "api/crm/CrmLocation.h"
#include "api/crm/DealRecords.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

namespace orvane {

// A person in the CRM. Only the identity, name and times are required; any other odd
// value costs only that field.
struct Contact {
    QString id;
    QString workspaceId;
    std::optional<QString> companyId;
    QString name;
    std::optional<QString> descriptionMd;
    QList<QString> emails; // the primary one first
    // Order matters as it does for emails: primaryPhone returns the first entry.
    QList<QString> phones;
    std::optional<QString> jobTitle;
    std::optional<CrmLocation> primaryLocation;
    std::optional<QString> angellist;
    std::optional<QString> facebook;
    std::optional<QString> instagram;
    std::optional<QString> linkedin;
    std::optional<QString> x;
    std::optional<qint64> xFollowerCount;
    std::optional<ConnectionStrength> connectionStrength;
    std::optional<QDateTime> lastEmailInteractionAt;
    std::optional<QDateTime> lastCalendarInteractionAt;
    std::optional<SignalMode> signalMode;
    // This count, lastHeardFromAt and lastContactedAt have no member in CreateContactInput or
    // UpdateContactInput, so they are read but cannot be sent with those.
    std::optional<qint64> recentInteractionCount;
    std::optional<QDateTime> lastHeardFromAt;
    std::optional<QDateTime> lastContactedAt;
    std::optional<QDateTime> archivedAt;
    QDateTime createdAt;
    QDateTime updatedAt;

    // The empty check must come first, as first() requires a non-empty list. The explicit optional
    // gives both branches a common type, which nullopt and a plain QString do not have.
    std::optional<QString> primaryEmail() const {
        return emails.isEmpty() ? std::nullopt : std::optional<QString>(emails.first());
    }
    std::optional<QString> primaryPhone() const {
        return phones.isEmpty() ? std::nullopt : std::optional<QString>(phones.first());
    }
    // List order counts: the same e-mails in another order make two contacts unequal, as the
    // primary one may differ.
    friend bool operator==(const Contact&, const Contact&) = default;
};
// The quoted keys are the JSON names, so renaming a member must leave its key alone. The required
// values use field; those under tolerant or tolerantWhole can be odd without failing the contact.
ORVANE_CODING(Contact, field("id", &Contact::id), field("workspaceId", &Contact::workspaceId),
              tolerant("companyId", &Contact::companyId), field("name", &Contact::name),
              tolerant("descriptionMd", &Contact::descriptionMd), tolerantWhole("emails", &Contact::emails),
              tolerantWhole("phones", &Contact::phones), tolerant("jobTitle", &Contact::jobTitle),
              tolerant("primaryLocation", &Contact::primaryLocation),
              tolerant("angellist", &Contact::angellist), tolerant("facebook", &Contact::facebook),
              tolerant("instagram", &Contact::instagram), tolerant("linkedin", &Contact::linkedin),
              tolerant("x", &Contact::x), tolerant("xFollowerCount", &Contact::xFollowerCount),
              tolerant("connectionStrength", &Contact::connectionStrength),
              tolerant("lastEmailInteractionAt", &Contact::lastEmailInteractionAt),
              tolerant("lastCalendarInteractionAt", &Contact::lastCalendarInteractionAt),
              tolerant("signalMode", &Contact::signalMode),
              tolerant("recentInteractionCount", &Contact::recentInteractionCount),
              tolerant("lastHeardFromAt", &Contact::lastHeardFromAt),
              tolerant("lastContactedAt", &Contact::lastContactedAt),
              tolerant("archivedAt", &Contact::archivedAt), field("createdAt", &Contact::createdAt),
              field("updatedAt", &Contact::updatedAt))

struct ContactDetail {
    Contact contact;
    // Can hold fewer entries than dealReferences.
    QList<Deal> deals;
    // Every deal linked to the contact, those that do not decode whole too.
    QList<RecordReference> dealReferences;
    // Refers into contact, so it is valid only while this object lives; copy the id to keep it
    // longer.
    const QString& id() const { return contact.id; }
    friend bool operator==(const ContactDetail&, const ContactDetail&) = default;
};
// The one JSON key "deals" fills two members. If it lists three deals and one lacks its name,
// dealReferences still covers all three, so use that list to know what is linked.
ORVANE_CODING(ContactDetail, field("contact", &ContactDetail::contact), field("deals", &ContactDetail::deals),
              referencesIn("deals", &ContactDetail::dealReferences))

struct ContactsEnvelope {
    QList<Contact> contacts;
};
ORVANE_CODING(ContactsEnvelope, field("contacts", &ContactsEnvelope::contacts))

struct ContactEnvelope {
    Contact contact;
};
ORVANE_CODING(ContactEnvelope, field("contact", &ContactEnvelope::contact))

struct CreateContactInput {
    // The name and the two contact lists have no unset state, unlike the optional members; a
    // contact without e-mails simply has an empty list.
    QString name;
    std::optional<QString> companyId;
    std::optional<QString> descriptionMd;
    QList<QString> emails;
    QList<QString> phones;
    std::optional<QString> jobTitle;
    std::optional<CrmLocation> primaryLocation;
    std::optional<QString> angellist;
    std::optional<QString> facebook;
    std::optional<QString> instagram;
    std::optional<QString> linkedin;
    std::optional<QString> x;
    std::optional<qint64> xFollowerCount;
    std::optional<ConnectionStrength> connectionStrength;
    std::optional<QDateTime> lastEmailInteractionAt;
    std::optional<QDateTime> lastCalendarInteractionAt;
    // Optional around a list, so that unset (nothing said about deals) stays distinct from empty
    // (no deals named).
    std::optional<QList<QString>> dealIds;
    friend bool operator==(const CreateContactInput&, const CreateContactInput&) = default;
};
ORVANE_CODING(CreateContactInput, field("name", &CreateContactInput::name),
              field("companyId", &CreateContactInput::companyId),
              field("descriptionMd", &CreateContactInput::descriptionMd),
              field("emails", &CreateContactInput::emails), field("phones", &CreateContactInput::phones),
              field("jobTitle", &CreateContactInput::jobTitle),
              field("primaryLocation", &CreateContactInput::primaryLocation),
              field("angellist", &CreateContactInput::angellist),
              field("facebook", &CreateContactInput::facebook),
              field("instagram", &CreateContactInput::instagram),
              field("linkedin", &CreateContactInput::linkedin), field("x", &CreateContactInput::x),
              field("xFollowerCount", &CreateContactInput::xFollowerCount),
              field("connectionStrength", &CreateContactInput::connectionStrength),
              field("lastEmailInteractionAt", &CreateContactInput::lastEmailInteractionAt),
              field("lastCalendarInteractionAt", &CreateContactInput::lastCalendarInteractionAt),
              field("dealIds", &CreateContactInput::dealIds))

struct UpdateContactInput {
    // An unset optional or an absent Patch writes no key, so a change carries only what the caller
    // filled in. With just jobTitle set, the encoded object has the single key "jobTitle".
    std::optional<QString> name;
    Patch<QString> companyId;
    Patch<QString> descriptionMd;
    // A set but empty list still counts as a change; only an unset optional leaves the key out.
    std::optional<QList<QString>> emails;
    std::optional<QList<QString>> phones;
    Patch<QString> jobTitle;
    Patch<CrmLocation> primaryLocation;
    Patch<QString> angellist;
    Patch<QString> facebook;
    Patch<QString> instagram;
    Patch<QString> linkedin;
    Patch<QString> x;
    Patch<qint64> xFollowerCount;
    std::optional<ConnectionStrength> connectionStrength;
    Patch<QDateTime> lastEmailInteractionAt;
    Patch<QDateTime> lastCalendarInteractionAt;
    std::optional<QList<QString>> dealIds;
    std::optional<SignalMode> signalMode;
    std::optional<bool> archived;

    // Encodes this input through the list below and checks that no key was written, so a new
    // member counts only once it is listed there. Setting archived to false makes the input
    // non-empty: being set matters, not the value.
    bool isEmpty() const;
    friend bool operator==(const UpdateContactInput&, const UpdateContactInput&) = default;
};
ORVANE_CODING(
    UpdateContactInput, field("name", &UpdateContactInput::name),
    field("companyId", &UpdateContactInput::companyId),
    field("descriptionMd", &UpdateContactInput::descriptionMd), field("emails", &UpdateContactInput::emails),
    field("phones", &UpdateContactInput::phones), field("jobTitle", &UpdateContactInput::jobTitle),
    field("primaryLocation", &UpdateContactInput::primaryLocation),
    field("angellist", &UpdateContactInput::angellist), field("facebook", &UpdateContactInput::facebook),
    field("instagram", &UpdateContactInput::instagram), field("linkedin", &UpdateContactInput::linkedin),
    field("x", &UpdateContactInput::x), field("xFollowerCount", &UpdateContactInput::xFollowerCount),
    field("connectionStrength", &UpdateContactInput::connectionStrength),
    field("lastEmailInteractionAt", &UpdateContactInput::lastEmailInteractionAt),
    field("lastCalendarInteractionAt", &UpdateContactInput::lastCalendarInteractionAt),
    field("dealIds", &UpdateContactInput::dealIds), field("signalMode", &UpdateContactInput::signalMode),
    field("archived", &UpdateContactInput::archived))

} // namespace orvane
