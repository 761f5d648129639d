/*
 * Lists, reads, creates and updates companies and contacts held in member lists. Reads copy what
 * they need, filter it on a worker and throw for a missing record only once the worker has
 * answered. Writes run on the members without suspending: they validate, store the record, bring
 * the deals in line if a deal list was sent, and append an activity event last. The links to deals
 * live on the deals alone, so the detail pages find them by searching there. A company's feed is
 * put together from its records and does not show those stored events.
 */
#include "api/core/WorkspacePin.h"
#include "kit/demo/DemoBackend.h"
#include "kit/demo/DemoData.h"
#include "kit/demo/DemoRecordRules.h"
#include "kit/demo/DemoScan.h"

#include <algorithm>
#include <tuple>

// Companies and contacts, the deal relinking their writes trigger, and a company's feed.

namespace orvane {

using namespace DemoRules;

namespace {

// Shared by the company and contact updates, so both refuse an empty change with the same text.
const QString emptyUpdateMessage = QStringLiteral("At least one field is required.");

} // namespace

void DemoBackend::appendActivity(ActivityEntityType entityType, const QString& entityId,
                                 const QString& eventType, const QString& summary,
                                 const QMap<QString, JSONValue>& metadata) {
    // Events go to the end of the list, so the stored activity runs from oldest to newest. The
    // entity is taken as given and not looked up, which means callers must have checked it.
    ActivityEvent event;
    event.id = newUUIDText();
    event.actorId = DemoData::currentUserID;
    event.entityType = entityType;
    event.entityId = entityId;
    event.eventType = eventType;
    event.summary = summary;
    event.metadata = metadata;
    event.createdAt = now();
    activity.append(event);
}

// The list is the full set of deals the contact should be on, not an addition. With the contact on
// deals A and B, sending B and C takes it off A, leaves B alone and adds it to C. An empty list
// takes it off every deal, and ids that match no deal have no effect.
void DemoBackend::relinkDealsToContact(const QString& contactId, const QList<QString>& dealIds) {
    const QDateTime at = now();
    for (Deal& deal : deals) {
        const bool member = dealIds.contains(deal.id);
        const bool linked = deal.contactIds.contains(contactId);
        // Deals already in the wanted state are skipped, so their revision and update time do not
        // move without a real change.
        if (member == linked)
            continue;
        if (member)
            deal.contactIds.append(contactId);
        else
            deal.contactIds.removeAll(contactId);
        // A deal without a revision counts as 0, so its first change makes it 1.
        deal.revision = deal.revision.value_or(0) + 1;
        deal.updatedAt = at;
    }
}

// Works like the contact version, except that a deal has one company at most. Naming a deal that
// belongs to another company therefore moves it to this one, while leaving a deal out clears its
// company only if that was this one.
void DemoBackend::relinkDealsToCompany(const QString& companyId, const QList<QString>& dealIds) {
    const QDateTime at = now();
    for (Deal& deal : deals) {
        const bool member = dealIds.contains(deal.id);
        const bool linked = deal.companyId == companyId;
        if (member == linked)
            continue;
        if (member)
            deal.companyId = companyId;
        else
            deal.companyId.reset();
        // Reached only when the link has changed, so one call raises a deal's revision by one at
        // most.
        deal.revision = deal.revision.value_or(0) + 1;
        deal.updatedAt = at;
    }
}

QCoro::Task<QList<Company>> DemoBackend::listCompanies(std::optional<QString> search, bool includeArchived,
                                                       OffsetPage page, CancellationToken) {
    struct Held {
        std::optional<QString> query;
        bool includeArchived;
        OffsetPage page;
        QList<Company> companies;
    };
    // The search text is prepared once, before the scan; when no query results from it, the name
    // test is skipped for all companies.
    Held held{activeQuery(search), includeArchived, page, companies};
    const auto scan = [](const Held& held) {
        QList<Company> kept;
        for (const Company& company : held.companies) {
            if (held.query && !matches(company.name, *held.query))
                continue;
            if (!held.includeArchived && company.archivedAt)
                continue;
            kept.append(company);
        }
        // The page is cut after filtering, so the offset counts companies that passed and not
        // positions in the stored list.
        return offsetPage(kept, held.page.offset, held.page.limit);
    };
    QList<Company> listed = co_await scanOnWorker(std::move(held), scan);
    co_return listed;
}

QCoro::Task<CompanyDetail> DemoBackend::getCompany(QString id, CancellationToken) {
    struct Held {
        QString id;
        QList<Company> companies;
        QList<Contact> contacts;
        QList<Deal> deals;
        QList<Note> notes;
        QList<Project> projects;
    };
    Held held{std::move(id), companies, contacts, deals, notes, projects};
    // An empty optional stands for an unknown id. The worker only reports it, and the error is
    // raised after the await.
    const auto scan = [](const Held& held) -> std::optional<CompanyDetail> {
        const QString& id = held.id;
        const qsizetype position = indexOfId(held.companies, id);
        if (position < 0)
            return std::nullopt;
        CompanyDetail detail;
        detail.company = held.companies.at(position);
        for (const Contact& contact : held.contacts) {
            // Archived contacts are included, as are archived deals, notes and projects below: the
            // company link is the only test.
            if (contact.companyId == id)
                detail.contacts.append(contact);
        }
        for (const Deal& deal : held.deals) {
            if (deal.companyId == id)
                detail.deals.append(deal);
        }
        for (const Note& note : held.notes) {
            if (note.companyId == id)
                detail.notes.append(note);
        }
        for (const Project& project : held.projects) {
            if (project.companyId == id)
                detail.projects.append(project);
        }
        return detail;
    };
    std::optional<CompanyDetail> detail = co_await scanOnWorker(std::move(held), scan);
    if (!detail)
        throw notFound(QStringLiteral("Company"));
    co_return std::move(*detail);
}

// Built from the records, not from the stored activity; the cursor is not used, every call
// answers the first page.
QCoro::Task<ActivityPage> DemoBackend::listCompanyActivity(QString companyId, std::optional<HistoryCursor>,
                                                           qint64 limit, CancellationToken) {
    struct Held {
        QString companyId;
        qint64 limit;
        QList<Company> companies;
        QList<Contact> contacts;
        QList<Project> projects;
    };
    Held held{std::move(companyId), limit, companies, contacts, projects};
    const auto scan = [](const Held& held) -> std::optional<ActivityPage> {
        const QString& companyId = held.companyId;
        const qsizetype position = indexOfId(held.companies, companyId);
        if (position < 0)
            return std::nullopt;
        // Ids are built from the records, so the same entry has the same id on each call. For
        // company “c1” they read “activity-c1-created” or, for its contact “k7”,
        // “activity-c1-contact-k7”.
        const QString prefix = QStringLiteral("activity-") + companyId + u'-';
        // Captures by reference, which holds because it is used only inside this scan, while the
        // prefix and the copies are alive.
        auto entry = [&](const QString& suffix, const QString& summary, const QDateTime& at) {
            ActivityEvent event;
            event.id = prefix + suffix;
            event.actorId = DemoData::currentUserID;
            event.entityType = ActivityEntityType::company;
            event.entityId = companyId;
            // All entries carry this type, including the one for the creation; only the id and the
            // summary tell them apart.
            event.eventType = QStringLiteral("company.updated");
            event.summary = summary;
            event.createdAt = at;
            return event;
        };
        QList<ActivityEvent> feed{entry(QStringLiteral("created"), QStringLiteral("Created this company."),
                                        held.companies.at(position).createdAt)};
        // Entries are dated by the creation of the contact or project, not by the moment of
        // linking. A contact made in March and linked in May appears under March, possibly before
        // the company's own entry.
        for (const Contact& contact : held.contacts) {
            if (contact.companyId == companyId)
                feed.append(
                    entry(QStringLiteral("contact-") + contact.id,
                          QStringLiteral("Linked the contact “") + contact.name + QStringLiteral("”."),
                          contact.createdAt));
        }
        for (const Project& project : held.projects) {
            if (project.companyId == companyId)
                feed.append(
                    entry(QStringLiteral("project-") + project.id,
                          QStringLiteral("Linked the project “") + project.name + QStringLiteral("”."),
                          project.createdAt));
        }
        // Must come before the cut: the entries are gathered by kind, so cutting first could drop
        // a recent project in favour of an old contact.
        sortNewestFirst(feed, [](const ActivityEvent& event) { return event.createdAt; });
        ActivityPage page;
        std::tie(page.activity, page.hasMore) = firstRows(feed, held.limit);
        return page;
    };
    std::optional<ActivityPage> page = co_await scanOnWorker(std::move(held), scan);
    if (!page)
        throw notFound(QStringLiteral("Company"));
    co_return std::move(*page);
}

QCoro::Task<QList<Contact>> DemoBackend::listContacts(std::optional<QString> search,
                                                      std::optional<QString> companyId, bool includeArchived,
                                                      OffsetPage page, CancellationToken) {
    struct Held {
        std::optional<QString> query;
        std::optional<QString> companyId;
        bool includeArchived;
        OffsetPage page;
        QList<Contact> contacts;
    };
    Held held{activeQuery(search), std::move(companyId), includeArchived, page, contacts};
    const auto scan = [](const Held& held) {
        // Only the page's contacts are copied, not every one that passes.
        qint64 skip = std::max<qint64>(0, held.page.offset);
        // Negative values are raised to 0. A limit of 0 ends the loop at its first test and gives
        // an empty page.
        const qint64 limit = std::max<qint64>(0, held.page.limit);
        QList<Contact> kept;
        for (const Contact& contact : held.contacts) {
            // Tested ahead of the filters, so the scan stops once the page is full and does not
            // read the remaining contacts.
            if (kept.size() >= limit)
                break;
            if (held.query && !matches(contact.name, *held.query))
                continue;
            if (!linkMatches(contact.companyId, held.companyId))
                continue;
            if (!held.includeArchived && contact.archivedAt)
                continue;
            // Stands after the filters because the offset counts only contacts that pass them.
            // With offset 2, limit 2 and A to E passing, A and B use up the skip, C and D are
            // kept, and the loop stops on reaching E.
            if (skip > 0) {
                --skip;
                continue;
            }
            kept.append(contact);
        }
        return kept;
    };
    QList<Contact> listed = co_await scanOnWorker(std::move(held), scan);
    co_return listed;
}

QCoro::Task<ContactDetail> DemoBackend::getContact(QString id, CancellationToken) {
    struct Held {
        QString id;
        QList<Contact> contacts;
        QList<Deal> deals;
    };
    Held held{std::move(id), contacts, deals};
    const auto scan = [](const Held& held) -> std::optional<ContactDetail> {
        const qsizetype position = indexOfId(held.contacts, held.id);
        if (position < 0)
            return std::nullopt;
        ContactDetail detail;
        detail.contact = held.contacts.at(position);
        for (const Deal& deal : held.deals) {
            // A contact holds no list of its deals, so they are found through the contact ids kept
            // on each deal.
            if (deal.contactIds.contains(held.id))
                detail.deals.append(deal);
        }
        return detail;
    };
    std::optional<ContactDetail> detail = co_await scanOnWorker(std::move(held), scan);
    if (!detail)
        throw notFound(QStringLiteral("Contact"));
    co_return std::move(*detail);
}

QCoro::Task<Company> DemoBackend::createCompany(CreateCompanyInput input, CancellationToken) {
    namesWrite(WriteKind::createCompany);
    // Refused before an identifier is taken or anything is stored, so a failed call leaves no
    // trace.
    if (isBlankName(input.name))
        throw failure(400, QStringLiteral("A company needs a name."));
    const QDateTime at = now();
    Company company;
    company.id = newIdentifier(QStringLiteral("company"));
    company.workspaceId = DemoData::workspaceID;
    company.teamId = input.teamId;
    company.name = input.name;
    // Derived from the name at creation. An update that renames the company does not touch it, so
    // it keeps reflecting the first name.
    company.slug = slug(input.name);
    company.descriptionMd = input.descriptionMd;
    company.domains = input.domains;
    company.categories = input.categories;
    company.primaryLocation = input.primaryLocation;
    company.angellist = input.angellist;
    company.facebook = input.facebook;
    company.instagram = input.instagram;
    company.linkedin = input.linkedin;
    company.x = input.x;
    company.xFollowerCount = input.xFollowerCount;
    company.estimatedArr = input.estimatedArr;
    company.fundingRaisedAmount = input.fundingRaisedAmount;
    company.fundingRaisedCurrency = input.fundingRaisedCurrency;
    company.foundationDate = input.foundationDate;
    company.employeeRange = input.employeeRange;
    company.connectionStrength = input.connectionStrength;
    company.lastEmailInteractionAt = input.lastEmailInteractionAt;
    company.lastCalendarInteractionAt = input.lastCalendarInteractionAt;
    // A strength given by the caller marks the signal as manual; interaction times alone leave it
    // automatic.
    company.signalMode = input.connectionStrength ? SignalMode::manual : SignalMode::automatic;
    company.recentInteractionCount = 0;
    company.createdAt = at;
    company.updatedAt = at;

    // New companies go to the front of the list, ahead of the older ones.
    companies.prepend(company);
    // No deal list means the deals are left alone. The new id is not on any deal yet, so an empty
    // list changes nothing either.
    if (input.dealIds)
        relinkDealsToCompany(company.id, *input.dealIds);
    appendActivity(ActivityEntityType::company, company.id, QStringLiteral("company.created"),
                   QStringLiteral("created ") + company.name);
    co_return company;
}

QCoro::Task<Company> DemoBackend::updateCompany(QString id, UpdateCompanyInput input, CancellationToken) {
    namesWrite(WriteKind::updateCompany);
    // Looked up before the input is examined, so an unknown id is reported as not found even when
    // the update is empty.
    const qsizetype position = indexOfId(companies, id);
    if (position < 0)
        throw notFound(QStringLiteral("Company"));
    if (input.isEmpty())
        throw failure(400, emptyUpdateMessage);

    const QDateTime at = now();
    // Changes are made on a copy and stored in one step further down. Nothing suspends in between,
    // so the position stays valid; an await added between the two would let another call shift the
    // list.
    Company company = companies.at(position);
    company.archivedAt = archivedAt(company.archivedAt, input.archived, at);
    // An explicit mode wins over the one implied by a strength: sending a strength together with
    // automatic leaves the company automatic. With neither, the mode stays as it was.
    if (input.signalMode)
        company.signalMode = input.signalMode;
    else if (input.connectionStrength)
        company.signalMode = SignalMode::manual;
    applyChange(company.name, input.name);
    applyChange(company.domains, input.domains);
    applyChange(company.categories, input.categories);
    applyChange(company.fundingRaisedCurrency, input.fundingRaisedCurrency);
    applyChange(company.connectionStrength, input.connectionStrength);
    applyChange(company.teamId, input.teamId);
    applyChange(company.descriptionMd, input.descriptionMd);
    applyChange(company.primaryLocation, input.primaryLocation);
    applyChange(company.angellist, input.angellist);
    applyChange(company.facebook, input.facebook);
    applyChange(company.instagram, input.instagram);
    applyChange(company.linkedin, input.linkedin);
    applyChange(company.x, input.x);
    applyChange(company.xFollowerCount, input.xFollowerCount);
    applyChange(company.estimatedArr, input.estimatedArr);
    applyChange(company.fundingRaisedAmount, input.fundingRaisedAmount);
    applyChange(company.foundationDate, input.foundationDate);
    applyChange(company.employeeRange, input.employeeRange);
    applyChange(company.lastEmailInteractionAt, input.lastEmailInteractionAt);
    applyChange(company.lastCalendarInteractionAt, input.lastCalendarInteractionAt);
    company.updatedAt = at;

    companies[position] = company;
    // Here an empty list does matter: it clears the company from all its deals, while a list that
    // was not sent leaves them as they are.
    if (input.dealIds)
        relinkDealsToCompany(id, *input.dealIds);
    // The summary uses the name after the change, so renaming “Old” to “New” is recorded as
    // “updated New”.
    appendActivity(ActivityEntityType::company, id, QStringLiteral("company.updated"),
                   QStringLiteral("updated ") + company.name);
    co_return company;
}

QCoro::Task<Contact> DemoBackend::createContact(CreateContactInput input, CancellationToken) {
    namesWrite(WriteKind::createContact);
    // As with companies, the name is checked before anything is created; emails, phones and the
    // rest are not required.
    if (isBlankName(input.name))
        throw failure(400, QStringLiteral("A contact needs a name."));
    const QDateTime at = now();
    Contact contact;
    contact.id = newIdentifier(QStringLiteral("contact"));
    contact.workspaceId = DemoData::workspaceID;
    contact.companyId = input.companyId;
    contact.name = input.name;
    contact.descriptionMd = input.descriptionMd;
    contact.emails = input.emails;
    contact.phones = input.phones;
    contact.jobTitle = input.jobTitle;
    contact.primaryLocation = input.primaryLocation;
    contact.angellist = input.angellist;
    contact.facebook = input.facebook;
    contact.instagram = input.instagram;
    contact.linkedin = input.linkedin;
    contact.x = input.x;
    contact.xFollowerCount = input.xFollowerCount;
    contact.connectionStrength = input.connectionStrength;
    contact.lastEmailInteractionAt = input.lastEmailInteractionAt;
    contact.lastCalendarInteractionAt = input.lastCalendarInteractionAt;
    contact.signalMode = input.connectionStrength ? SignalMode::manual : SignalMode::automatic;
    contact.recentInteractionCount = 0;
    contact.createdAt = at;
    contact.updatedAt = at;

    // Listing walks from the front, so a new contact that passes the filters comes first on the
    // first page.
    contacts.prepend(contact);
    if (input.dealIds)
        relinkDealsToContact(contact.id, *input.dealIds);
    // The event goes in after the contact is stored and its deals are linked, under the new
    // contact's id.
    appendActivity(ActivityEntityType::contact, contact.id, QStringLiteral("contact.created"),
                   QStringLiteral("created ") + contact.name);
    co_return contact;
}

QCoro::Task<Contact> DemoBackend::updateContact(QString id, UpdateContactInput input, CancellationToken) {
    namesWrite(WriteKind::updateContact);
    const qsizetype position = indexOfId(contacts, id);
    if (position < 0)
        throw notFound(QStringLiteral("Contact"));
    if (input.isEmpty())
        throw failure(400, emptyUpdateMessage);

    const QDateTime at = now();
    // A working copy, stored back by position below; as in the company update, no await may come
    // between the two.
    Contact contact = contacts.at(position);
    contact.archivedAt = archivedAt(contact.archivedAt, input.archived, at);
    // A person-set strength or interaction time means the signal is no longer inferred.
    if (input.signalMode)
        contact.signalMode = input.signalMode;
    else if (input.connectionStrength || !input.lastEmailInteractionAt.isAbsent() ||
             !input.lastCalendarInteractionAt.isAbsent())
        contact.signalMode = SignalMode::manual;
    applyChange(contact.name, input.name);
    applyChange(contact.emails, input.emails);
    applyChange(contact.phones, input.phones);
    applyChange(contact.connectionStrength, input.connectionStrength);
    applyChange(contact.companyId, input.companyId);
    applyChange(contact.descriptionMd, input.descriptionMd);
    applyChange(contact.jobTitle, input.jobTitle);
    applyChange(contact.primaryLocation, input.primaryLocation);
    applyChange(contact.angellist, input.angellist);
    applyChange(contact.facebook, input.facebook);
    applyChange(contact.instagram, input.instagram);
    applyChange(contact.linkedin, input.linkedin);
    applyChange(contact.x, input.x);
    applyChange(contact.xFollowerCount, input.xFollowerCount);
    applyChange(contact.lastEmailInteractionAt, input.lastEmailInteractionAt);
    applyChange(contact.lastCalendarInteractionAt, input.lastCalendarInteractionAt);
    contact.updatedAt = at;

    contacts[position] = contact;
    // A given list replaces the contact's deals as a whole, so to add one deal the caller must
    // send the present ones along with it.
    if (input.dealIds)
        relinkDealsToContact(id, *input.dealIds);
    appendActivity(ActivityEntityType::contact, id, QStringLiteral("contact.updated"),
                   QStringLiteral("updated ") + contact.name);
    co_return contact;
}

} // namespace orvane
