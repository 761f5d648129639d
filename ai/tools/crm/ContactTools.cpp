// Listing, creating and changing the workspace's contacts.

#include "ai/dispatch/AssistantToolContext.h"
#include "ai/tools/crm/CrmRecordTools.h"
#include "ai/tools/crm/CrmText.h"
#include "ai/tools/MatchQuestion.h"
#include "ai/tools/ToolDefinitions.h"

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// Used as the row builder for CrmRecords::listing, which calls it for at most five contacts.
// Email, phone and date are optional, so a row may hold just the name.
ToolJSON contactRow(const Contact& contact) {
    ToolJSON row;
    row.setString(u"name"_s, contact.name, 60);
    // Both tests matter: a contact may have no primary address or an empty one, and in either case
    // the row gets no email key. The phone below follows the same rule.
    if (const auto email = contact.primaryEmail(); email && !email->isEmpty())
        row.setString(u"email"_s, *email);
    if (const auto phone = contact.primaryPhone(); phone && !phone->isEmpty())
        row.setString(u"phone"_s, *phone);
    // Converting to local time before taking the date decides which day is shown: 23:30 UTC on 4
    // March becomes 5 March on a computer set to UTC+2.
    if (contact.lastHeardFromAt)
        row.setString(u"lastHeardFrom"_s,
                      contact.lastHeardFromAt->toLocalTime().date().toString(Qt::ISODate));
    return row;
}

// Creating leaves `changed` out, so the result has no such field; updating passes the list of
// words. Name and link come from the contact passed in, which both callers take from the service's
// reply.
ToolResult written(const QString& status, const Contact& contact,
                   const std::optional<QStringList>& changed = std::nullopt) {
    return CrmRecords::written(status, u"contact"_s, contact.name, u"/contacts/"_s + contact.id, changed);
}

// What an update card adds, applied to the contact as stored when the card is applied.
struct ContactChange {
    QString contactId;
    // An unset optional, here and below, means the card does not touch that field.
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> companyId;
    // Filled while planning and reported as it stood then; it is not worked out again when the
    // change is applied.
    QStringList changed;
};

// Parameters are taken by value so that the coroutine frame owns them across the co_await.
QCoro::Task<ToolResult> applyContactChange(std::shared_ptr<AssistantAPI> api, ContactChange change) {
    // The lists are those the service holds as the change goes out: an address or number someone
    // added meanwhile (a page's change still on its way among them) stays, and only the card's own
    // value is added.
    AssistantAPI::ContactChange built = [change](const Contact& stored) {
        AssistantContactInput input;
        input.name = change.name;
        input.companyId = change.companyId;
        // With {a, b} stored and c on the card, the list sent is {a, b, c}. If c has been added
        // since, or the card has no email, withAdded returns nothing and the field stays unset.
        input.emails = CrmRecords::withAdded(stored.emails, change.email);
        input.phones = CrmRecords::withAdded(stored.phones, change.phone);
        return input;
    };
    // `built` holds its own copy of the change, so moving it away leaves `change.changed` intact
    // for the result below.
    const Contact updated = co_await api->changeContact(change.contactId, std::move(built));
    ToolResult result = written(u"updated"_s, updated, change.changed);
    co_return result;
}

} // namespace

QCoro::Task<ToolResult> ListContactsTool::run(const Arguments& arguments,
                                              const AssistantToolContext& context) {
    const QList<Contact> contacts = co_await context.api->listContacts(CrmText::given(arguments.query));
    ToolResult result = CrmRecords::listing(u"contacts"_s, contacts, contactRow);
    co_return result;
}

QCoro::Task<ToolPlan> CreateContactTool::plan(const Arguments& arguments,
                                              const AssistantToolContext& context) {
    QList<ConfirmLine> lines{{u"Name"_s, arguments.name, {}}};
    AssistantContactInput input;
    input.name = arguments.name.trimmed();
    // firstEntry also appends a line to the card, so the order of these steps is the order the
    // person reads: name, email, phone, title, company.
    input.emails = CrmRecords::firstEntry(CrmText::given(arguments.email), u"Email"_s, lines);
    input.phones = CrmRecords::firstEntry(CrmText::given(arguments.phone), u"Phone"_s, lines);
    if (const auto title = CrmText::given(arguments.jobTitle)) {
        input.jobTitle = *title;
        lines.append({u"Title"_s, *title, {}});
    }
    if (arguments.company && context.meta.companiesTracked) {
        const auto company = co_await context.resolveCompany(*arguments.company);
        // A question ends the plan here, before any execute step exists, so nothing is created.
        if (auto question = unlessFound(company))
            co_return std::move(*question);
        input.companyId = company.record().id;
        lines.append({u"Company"_s, company.record().name, {}});
    }
    const std::shared_ptr<AssistantAPI> api = context.api;
    ToolPlan::Execute execute = [api, input]() -> QCoro::Task<ToolResult> {
        const Contact created = co_await api->createContact(input);
        ToolResult result = written(u"created"_s, created);
        co_return result;
    };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

QCoro::Task<ToolPlan> UpdateContactTool::plan(const Arguments& arguments,
                                              const AssistantToolContext& context) {
    const auto found = co_await context.resolveContact(arguments.contact);
    if (auto question = unlessFound(found))
        co_return std::move(*question);
    const Contact contact = found.record();
    QList<ConfirmLine> lines{{u"Contact"_s, contact.name, {}}};
    ContactChange change;
    change.contactId = contact.id;
    change.name = CrmRecords::renamed(CrmText::given(arguments.name), contact.name, change.changed, lines);
    // The address is added beside the stored ones and replaces none. Matching is exact, so one
    // that differs only in case counts as new.
    change.email = CrmRecords::addedEntry(CrmText::given(arguments.email), contact.emails, u"email"_s,
                                          u"Email"_s, change.changed, lines);
    change.phone = CrmRecords::addedEntry(CrmText::given(arguments.phone), contact.phones, u"phone"_s,
                                          u"Phone"_s, change.changed, lines);
    if (arguments.company && context.meta.companiesTracked) {
        const auto company = co_await context.resolveCompany(*arguments.company);
        if (auto question = unlessFound(company))
            co_return std::move(*question);
        if (contact.companyId != company.record().id) {
            change.companyId = company.record().id;
            change.changed.append(u"company"_s);
            lines.append({u"Company"_s, company.record().name, {}});
        }
    }
    // `lines` cannot be tested instead, because it already starts with the contact's own name.
    if (change.changed.isEmpty()) {
        ToolPlan question = CrmRecords::nothingToChange(contact.name);
        co_return question;
    }
    const std::shared_ptr<AssistantAPI> api = context.api;
    // This lambda is no coroutine itself: it hands copies to applyContactChange, whose frame keeps
    // them while the request runs.
    ToolPlan::Execute execute = [api, change]() { return applyContactChange(api, change); };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

} // namespace orvane
