/*
 * Shapes the company data that is exchanged as JSON: records that are read, envelopes that wrap
 * them in an answer, and inputs that are sent. Each struct is followed by an `ORVANE_CODING` list
 * that pairs JSON keys with members, so a member added to a struct has to be given its key as
 * well. The entry also sets how strictly a value is read: `field` is strict, while `tolerant`
 * gives up that one value and keeps the record. `SignalSummary` has a codec of its own on top of
 * its list, for a member the list leaves out.
 */
#pragma once

#include "api/core/Coding.h"
#include "api/core/Patch.h"
#include "api/core/WorkspaceEnums.h"
#include "api/crm/ContactRecords.h"
#include "api/crm/CrmLocation.h"
#include "api/crm/DealRecords.h"
#include "api/crm/NoteRecords.h"
#include "api/planning/ProjectRecords.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

namespace orvane {

// A CRM company. Only the identity, name and times are required; any other odd value
// costs only that field.
struct Company {
    QString id;
    QString workspaceId;
    std::optional<QString> teamId;
    QString name;
    // Not required, though its type is not optional: its coding entry carries `QString()` as a
    // fallback, so a record without a usable slug still decodes and has an empty one.
    QString slug;
    std::optional<QString> descriptionMd;
    QList<QString> domains;
    QList<QString> categories;
    std::optional<CrmLocation> primaryLocation;
    std::optional<QString> angellist;
    std::optional<QString> facebook;
    std::optional<QString> instagram;
    std::optional<QString> linkedin;
    std::optional<QString> x;
    std::optional<qint64> xFollowerCount;
    // Kept as text so that the digits stay exact: an amount such as 0.1 has no exact binary
    // floating-point value and would shift if it passed through a double.
    std::optional<QString> estimatedArr;        // decimal text
    std::optional<QString> fundingRaisedAmount; // decimal text
    // Read on its own, apart from the amount, so either can be present without the other; code
    // that shows the amount has to cope with no currency.
    std::optional<QString> fundingRaisedCurrency;
    std::optional<CalendarDay> foundationDate;
    std::optional<QString> employeeRange;
    std::optional<ConnectionStrength> connectionStrength;
    std::optional<QDateTime> lastEmailInteractionAt;
    std::optional<QDateTime> lastCalendarInteractionAt;
    std::optional<SignalMode> signalMode;
    std::optional<qint64> recentInteractionCount;
    std::optional<QDateTime> lastHeardFromAt;
    std::optional<QDateTime> lastContactedAt;
    // A time here, where `UpdateCompanyInput` sends a plain `archived` flag: a company is archived
    // by setting the flag and read back with the moment it happened.
    std::optional<QDateTime> archivedAt;
    // Required, like `updatedAt`. A `Company` built in code must set both, as a default
    // `QDateTime` is invalid.
    QDateTime createdAt;
    QDateTime updatedAt;
    // Compares every member, the times among them, so two reads of one company differ even when
    // only `updatedAt` has moved.
    friend bool operator==(const Company&, const Company&) = default;
};
// The strict entries are id, workspaceId, name, createdAt and updatedAt: without one of these
// there is no company. Moving another entry from `tolerant` to `field` would let one odd value
// cost the whole record.
ORVANE_CODING(Company, field("id", &Company::id), field("workspaceId", &Company::workspaceId),
              tolerant("teamId", &Company::teamId), field("name", &Company::name),
              tolerant("slug", &Company::slug, QString()), tolerant("descriptionMd", &Company::descriptionMd),
              tolerantWhole("domains", &Company::domains), tolerantWhole("categories", &Company::categories),
              tolerant("primaryLocation", &Company::primaryLocation),
              tolerant("angellist", &Company::angellist), tolerant("facebook", &Company::facebook),
              tolerant("instagram", &Company::instagram), tolerant("linkedin", &Company::linkedin),
              tolerant("x", &Company::x), tolerant("xFollowerCount", &Company::xFollowerCount),
              tolerant("estimatedArr", &Company::estimatedArr),
              tolerant("fundingRaisedAmount", &Company::fundingRaisedAmount),
              tolerant("fundingRaisedCurrency", &Company::fundingRaisedCurrency),
              tolerant("foundationDate", &Company::foundationDate),
              tolerant("employeeRange", &Company::employeeRange),
              tolerant("connectionStrength", &Company::connectionStrength),
              tolerant("lastEmailInteractionAt", &Company::lastEmailInteractionAt),
              tolerant("lastCalendarInteractionAt", &Company::lastCalendarInteractionAt),
              tolerant("signalMode", &Company::signalMode),
              tolerant("recentInteractionCount", &Company::recentInteractionCount),
              tolerant("lastHeardFromAt", &Company::lastHeardFromAt),
              tolerant("lastContactedAt", &Company::lastContactedAt),
              tolerant("archivedAt", &Company::archivedAt), field("createdAt", &Company::createdAt),
              field("updatedAt", &Company::updatedAt))

// A company with its related records (possibly incomplete: see `relatedHasMore`).
struct CompanyDetail {
    Company company;
    // False also when the answer does not say, as the coding entry falls back to it; only true
    // tells something.
    bool relatedHasMore = false;
    // May hold fewer entries than `contactReferences`: with three contacts in the answer, one of
    // which does not decode, this has two and the references have three. Count or match by the
    // references, and show details from here.
    QList<Contact> contacts;
    QList<Deal> deals;
    QList<Note> notes;
    QList<Project> projects;
    // Every contact and deal of the company, those that do not decode whole too.
    QList<RecordReference> contactReferences;
    QList<RecordReference> dealReferences;
    // Refers into this record, so it must not outlive it; on a temporary detail the reference
    // dangles once the full expression ends.
    const QString& id() const { return company.id; }
    friend bool operator==(const CompanyDetail&, const CompanyDetail&) = default;
};
// The keys "contacts" and "deals" each appear twice on purpose: one entry reads the full records,
// the other takes the references from the same array. Renaming a key in one entry alone would part
// the two.
ORVANE_CODING(CompanyDetail, field("company", &CompanyDetail::company),
              tolerant("relatedHasMore", &CompanyDetail::relatedHasMore, false),
              field("contacts", &CompanyDetail::contacts), field("deals", &CompanyDetail::deals),
              field("notes", &CompanyDetail::notes), field("projects", &CompanyDetail::projects),
              referencesIn("contacts", &CompanyDetail::contactReferences),
              referencesIn("deals", &CompanyDetail::dealReferences))

// One recorded interaction with a contact; read strictly.
struct ContactInteraction {
    QString id;
    QString contactId;
    // Optional, yet coded with `field` like the rest of this record, so it does not get the
    // leniency the optionals of `Company` have.
    std::optional<QString> contactName;
    // Plain text rather than an enum, as is `source`, so a value this client does not know is kept
    // as it came instead of failing the strict read.
    QString kind;
    QString source;
    QDateTime occurredAt;
    std::optional<QString> userId;
    std::optional<QString> userName;
    friend bool operator==(const ContactInteraction&, const ContactInteraction&) = default;
};
ORVANE_CODING(ContactInteraction, field("id", &ContactInteraction::id),
              field("contactId", &ContactInteraction::contactId),
              field("contactName", &ContactInteraction::contactName),
              field("kind", &ContactInteraction::kind), field("source", &ContactInteraction::source),
              field("occurredAt", &ContactInteraction::occurredAt),
              field("userId", &ContactInteraction::userId), field("userName", &ContactInteraction::userName))

struct SignalSummary {
    // None covers both a summary without this time and one whose value could not be read, since
    // the entry is tolerant; the same goes for `noReplyToLast`.
    std::optional<QDateTime> awaitingReplySince;
    std::optional<qint64> noReplyToLast;
    QList<QString> sources; // required, every element text
    // False when the key is absent too, through the fallback in its coding entry.
    bool mailCounted = false;
    friend bool operator==(const SignalSummary&, const SignalSummary&) = default;
};
// Leaves out `sources` deliberately: `decodeFields` and `encodeFields` work through this list, and
// the codec below adds that one member itself. An entry for it here would have it handled twice.
ORVANE_CODING(SignalSummary, tolerant("awaitingReplySince", &SignalSummary::awaitingReplySince),
              tolerant("noReplyToLast", &SignalSummary::noReplyToLast),
              tolerant("mailCounted", &SignalSummary::mailCounted, false))

template <>
struct JsonCodec<SignalSummary> {
    // The name handed to `requireObject` when the value is decoded. The specialization stands in
    // the header, next to its type, because it has to be declared before any use that would
    // otherwise instantiate the general codec.
    static constexpr const char* name = "SignalSummary";
    static SignalSummary decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(const SignalSummary& summary);
};

// Matches an answer of the form {"companies": [...]}: the list sits under a key instead of being
// the top-level value, so callers decode this and take the member out.
struct CompaniesEnvelope {
    QList<Company> companies;
};
ORVANE_CODING(CompaniesEnvelope, field("companies", &CompaniesEnvelope::companies))

struct CompanyEnvelope {
    // The same wrapping for a single record, {"company": {...}}. The key is singular here, so the
    // two envelopes cannot stand in for each other.
    Company company;
};
ORVANE_CODING(CompanyEnvelope, field("company", &CompanyEnvelope::company))

struct CreateCompanyInput {
    // The one member a caller has to fill in: the others are optional or are lists that start out
    // empty.
    QString name;
    std::optional<QString> teamId;
    std::optional<QString> descriptionMd;
    // A plain list, as a new company has no earlier domains to leave alone; the update input needs
    // an optional one to say that.
    QList<QString> domains;
    QList<QString> categories;
    std::optional<CrmLocation> primaryLocation;
    std::optional<QString> angellist;
    std::optional<QString> facebook;
    std::optional<QString> instagram;
    std::optional<QString> linkedin;
    std::optional<QString> x;
    std::optional<qint64> xFollowerCount;
    std::optional<QString> estimatedArr;
    std::optional<QString> fundingRaisedAmount;
    std::optional<QString> fundingRaisedCurrency;
    std::optional<CalendarDay> foundationDate;
    std::optional<QString> employeeRange;
    std::optional<ConnectionStrength> connectionStrength;
    std::optional<QDateTime> lastEmailInteractionAt;
    std::optional<QDateTime> lastCalendarInteractionAt;
    // No value and an empty list are different things here: the first says nothing about deals,
    // the second names a set with none in it.
    std::optional<QList<QString>> dealIds;
    friend bool operator==(const CreateCompanyInput&, const CreateCompanyInput&) = default;
};
// Every entry is a strict `field`, the optional members included: the leniency in `Company` is for
// odd values in what is read, while this input is filled in by the client itself.
ORVANE_CODING(
    CreateCompanyInput, field("name", &CreateCompanyInput::name),
    field("teamId", &CreateCompanyInput::teamId), field("descriptionMd", &CreateCompanyInput::descriptionMd),
    field("domains", &CreateCompanyInput::domains), field("categories", &CreateCompanyInput::categories),
    field("primaryLocation", &CreateCompanyInput::primaryLocation),
    field("angellist", &CreateCompanyInput::angellist), field("facebook", &CreateCompanyInput::facebook),
    field("instagram", &CreateCompanyInput::instagram), field("linkedin", &CreateCompanyInput::linkedin),
    field("x", &CreateCompanyInput::x), field("xFollowerCount", &CreateCompanyInput::xFollowerCount),
    field("estimatedArr", &CreateCompanyInput::estimatedArr),
    field("fundingRaisedAmount", &CreateCompanyInput::fundingRaisedAmount),
    field("fundingRaisedCurrency", &CreateCompanyInput::fundingRaisedCurrency),
    field("foundationDate", &CreateCompanyInput::foundationDate),
    field("employeeRange", &CreateCompanyInput::employeeRange),
    field("connectionStrength", &CreateCompanyInput::connectionStrength),
    field("lastEmailInteractionAt", &CreateCompanyInput::lastEmailInteractionAt),
    field("lastCalendarInteractionAt", &CreateCompanyInput::lastCalendarInteractionAt),
    field("dealIds", &CreateCompanyInput::dealIds))

struct UpdateCompanyInput {
    // A `std::optional` member has two states, left alone or replaced. A `Patch` member can be
    // cleared as well. So the name can be changed but not removed, while `descriptionMd` can be
    // left, rewritten or cleared.
    std::optional<QString> name;
    Patch<QString> teamId;
    Patch<QString> descriptionMd;
    // The whole list is the value: to add one domain to two existing ones, send all three. No
    // value leaves the domains alone, and an empty list is still a value, which is how none are
    // asked for.
    std::optional<QList<QString>> domains;
    std::optional<QList<QString>> categories;
    Patch<CrmLocation> primaryLocation;
    Patch<QString> angellist;
    Patch<QString> facebook;
    Patch<QString> instagram;
    Patch<QString> linkedin;
    Patch<QString> x;
    Patch<qint64> xFollowerCount;
    Patch<QString> estimatedArr;
    Patch<QString> fundingRaisedAmount;
    std::optional<QString> fundingRaisedCurrency; // can be replaced, never cleared
    Patch<CalendarDay> foundationDate;
    Patch<QString> employeeRange;
    // Replaceable only, unlike `employeeRange` above it: there is no way to say through this input
    // that the strength should be cleared.
    std::optional<ConnectionStrength> connectionStrength;
    Patch<QDateTime> lastEmailInteractionAt;
    Patch<QDateTime> lastCalendarInteractionAt;
    std::optional<QList<QString>> dealIds;
    // Found only in the update: `CreateCompanyInput` has no such member, so a mode for a new
    // company takes a second call.
    std::optional<SignalMode> signalMode;
    // Three states: no value leaves it as it is, true archives, false restores. Testing the
    // optional itself asks only whether a value is present, so with false inside, `if
    // (input.archived)` is taken; read the value with `*` or compare it.
    std::optional<bool> archived;

    bool isEmpty() const;
    // An optional holding an empty list is not equal to one without a value, so an input that
    // empties `domains` differs from one that leaves them alone.
    friend bool operator==(const UpdateCompanyInput&, const UpdateCompanyInput&) = default;
};
// Keys match those of `Company` for the members they share, so a change sent under a key is read
// back under the same one; `dealIds` and `archived` have no such key there.
ORVANE_CODING(
    UpdateCompanyInput, field("name", &UpdateCompanyInput::name),
    field("teamId", &UpdateCompanyInput::teamId), field("descriptionMd", &UpdateCompanyInput::descriptionMd),
    field("domains", &UpdateCompanyInput::domains), field("categories", &UpdateCompanyInput::categories),
    field("primaryLocation", &UpdateCompanyInput::primaryLocation),
    field("angellist", &UpdateCompanyInput::angellist), field("facebook", &UpdateCompanyInput::facebook),
    field("instagram", &UpdateCompanyInput::instagram), field("linkedin", &UpdateCompanyInput::linkedin),
    field("x", &UpdateCompanyInput::x), field("xFollowerCount", &UpdateCompanyInput::xFollowerCount),
    field("estimatedArr", &UpdateCompanyInput::estimatedArr),
    field("fundingRaisedAmount", &UpdateCompanyInput::fundingRaisedAmount),
    field("fundingRaisedCurrency", &UpdateCompanyInput::fundingRaisedCurrency),
    field("foundationDate", &UpdateCompanyInput::foundationDate),
    field("employeeRange", &UpdateCompanyInput::employeeRange),
    field("connectionStrength", &UpdateCompanyInput::connectionStrength),
    field("lastEmailInteractionAt", &UpdateCompanyInput::lastEmailInteractionAt),
    field("lastCalendarInteractionAt", &UpdateCompanyInput::lastCalendarInteractionAt),
    field("dealIds", &UpdateCompanyInput::dealIds), field("signalMode", &UpdateCompanyInput::signalMode),
    field("archived", &UpdateCompanyInput::archived))

} // namespace orvane
