// Listing, creating and changing the workspace's companies.

#include "ai/dispatch/AssistantToolContext.h"
#include "ai/tools/crm/CrmRecordTools.h"
#include "ai/tools/crm/CrmText.h"
#include "ai/tools/MatchQuestion.h"
#include "ai/tools/ToolDefinitions.h"

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// Shapes one company for the list result. Only the first domain is shown, and the key is left out
// when there is none or it is blank.
ToolJSON companyRow(const Company& company) {
    ToolJSON row;
    row.setString(u"name"_s, company.name, 60);
    // The list is checked for emptiness first because first() must not be called on an empty
    // QList.
    if (!company.domains.isEmpty() && !company.domains.first().isEmpty())
        row.setString(u"domain"_s, company.domains.first());
    return row;
}

// Shared by create and update so both report in the same form, with a path such as /companies/42
// for the id 42. Creation omits the changed list.
ToolResult written(const QString& status, const Company& company,
                   const std::optional<QStringList>& changed = std::nullopt) {
    return CrmRecords::written(status, u"company"_s, company.name, u"/companies/"_s + company.id, changed);
}

// Lower-cases the domain before it is compared or stored, so Example.COM becomes example.com. An
// argument that does not count as given stays nullopt.
std::optional<QString> givenDomain(const std::optional<QString>& argument) {
    const auto domain = CrmText::given(argument);
    if (!domain)
        return std::nullopt;
    return domain->toLower();
}

// Carries an agreed update from planning to execution, by value, so nothing in it refers back to
// the plan's arguments.
struct CompanyChange {
    QString companyId;
    std::optional<QString> name;
    std::optional<QString> domain;
    QStringList changed;
};

// Runs after confirmation. Both parameters are taken by value, so the coroutine frame owns them
// across the suspension.
QCoro::Task<ToolResult> applyCompanyChange(std::shared_ptr<AssistantAPI> api, CompanyChange change) {
    // The domains are those the service holds as the change goes out, so one added meanwhile is kept.
    AssistantAPI::CompanyChange built = [change](const Company& stored) {
        AssistantCompanyInput input;
        input.name = change.name;
        input.domains = CrmRecords::withAdded(stored.domains, change.domain);
        return input;
    };
    const Company updated = co_await api->changeCompany(change.companyId, std::move(built));
    // Reports the company returned by the service, so a rename shows the new name. The builder
    // captured its own copy of change, which leaves change.changed intact here.
    ToolResult result = written(u"updated"_s, updated, change.changed);
    co_return result;
}

} // namespace

QCoro::Task<ToolResult> ListCompaniesTool::run(const Arguments& arguments,
                                               const AssistantToolContext& context) {
    const QList<Company> companies = co_await context.api->listCompanies(CrmText::given(arguments.query));
    ToolResult result = CrmRecords::listing(u"companies"_s, companies, companyRow);
    co_return result;
}

// Nothing is created while planning: the call to the service sits inside execute, which is handed
// over with the lines to confirm.
QCoro::Task<ToolPlan> CreateCompanyTool::plan(const Arguments& arguments,
                                              const AssistantToolContext& context) {
    QList<ConfirmLine> lines{{u"Name"_s, arguments.name, {}}};
    AssistantCompanyInput input;
    input.name = arguments.name.trimmed();
    // Receives lines as well, so it must run before the plan is built from them.
    input.domains = CrmRecords::firstEntry(givenDomain(arguments.domain), u"Domain"_s, lines);
    const std::shared_ptr<AssistantAPI> api = context.api;
    ToolPlan::Execute execute = [api, input]() -> QCoro::Task<ToolResult> {
        const Company created = co_await api->createCompany(input);
        ToolResult result = written(u"created"_s, created);
        co_return result;
    };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

// Resolves the company, gathers the differences and only then asks for confirmation. A plan that
// ends early at either check contains no write.
QCoro::Task<ToolPlan> UpdateCompanyTool::plan(const Arguments& arguments,
                                              const AssistantToolContext& context) {
    const auto found = co_await context.resolveCompany(arguments.company);
    // Anything other than a found company ends here with a question, so record() below is reached
    // only after this check.
    if (auto question = unlessFound(found))
        co_return std::move(*question);
    const Company company = found.record();
    QList<ConfirmLine> lines{{u"Company"_s, company.name, {}}};
    CompanyChange change;
    change.companyId = company.id;
    change.name = CrmRecords::renamed(CrmText::given(arguments.name), company.name, change.changed, lines);
    change.domain = CrmRecords::addedEntry(givenDomain(arguments.domain), company.domains, u"domain"_s,
                                           u"Domain"_s, change.changed, lines);
    // Must follow both comparisons above, since they receive the changed list. If it is still
    // empty, there is nothing to confirm.
    if (change.changed.isEmpty()) {
        ToolPlan question = CrmRecords::nothingToChange(company.name);
        co_return question;
    }
    const std::shared_ptr<AssistantAPI> api = context.api;
    // Captures copies of the API pointer and the change, because execution happens after this
    // coroutine has finished.
    ToolPlan::Execute execute = [api, change]() { return applyCompanyChange(api, change); };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

} // namespace orvane
