/*
 * Stands in for the assistant service and runs catalogue tools against it with no network. A test
 * fills the fake's lists and the workspace facts, then calls run for an immediate result, or plan
 * followed by apply for a change that needs confirming. The tool reaches the fake through a
 * context built for that call, and the fake notes the request and answers from its lists. Writes
 * are recorded but not stored back, so later reads see the old record unless the test edits it.
 */
#pragma once

// A scripted assistant API over contacts, companies, deals, invoices and recording, and a
// tool context over it, for the CRM and finance tools.

#include "ai/dispatch/AssistantToolContext.h"
#include "ai/tools/AssistantToolCatalogue.h"

#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QLocale>

#include <stdexcept>

namespace orvane::test {

// Lists named after records are what the fake answers with; the query, created, update, move, read
// and scan lists are what it was asked, in call order. List filters are recorded and not applied,
// so tests check the filter and the rows separately.
class FakeCrmAPI : public AssistantAPI {
public:
    QList<Contact> contacts;
    QList<std::optional<QString>> contactQueries;
    QList<AssistantContactInput> createdContacts;
    // Pairs hold the id that was addressed and then the input exactly as it was sent.
    QList<std::pair<QString, AssistantContactInput>> contactUpdates;
    QList<Company> companies;
    QList<std::optional<QString>> companyQueries;
    QList<AssistantCompanyInput> createdCompanies;
    QList<std::pair<QString, AssistantCompanyInput>> companyUpdates;
    QList<DealStage> stages;
    // Counts attempts, including those that fail because stagesFail is set.
    int stageRequests = 0;
    bool stagesFail = false;
    QList<Deal> deals;
    QList<std::pair<std::optional<QString>, std::optional<QString>>> dealQueries;
    QList<AssistantDealInput> createdDeals;
    QList<std::pair<QString, AssistantDealInput>> dealUpdates;
    QList<std::pair<QString, MoveDealInput>> moves;
    QList<CustomerInvoice> invoices;
    QList<InvoiceListQuery> invoiceQueries;
    QList<CustomerInvoiceDetail> details;
    QStringList invoiceReads;
    QSet<DeviceRecordingKind> kinds;
    std::optional<QDateTime> lastScan;
    QList<std::pair<DeviceRecordingKind, InteractionScanRange>> scans;
    // A null pointer means success. Set it with std::make_exception_ptr to have the scan throw
    // that exception.
    std::exception_ptr scanFailure;
    InteractionScanReport report;
    std::exception_ptr suggestionFailure;
    QList<AddressSuggestion> suggestions;

    // The issue, search and project calls below return empty values and keep no record. Projects
    // for a test come from the context's own callback instead.
    QCoro::Task<QList<IssueListItem>> listIssues(IssueListQuery) override {
        co_return QList<IssueListItem>();
    }
    QCoro::Task<IssueDetail> fetchIssue(QString) override { co_return IssueDetail(); }
    QCoro::Task<Issue> createIssue(CreateIssueInput, QUuid) override { co_return Issue(); }
    QCoro::Task<Issue> updateIssue(QString, UpdateIssueInput) override { co_return Issue(); }
    QCoro::Task<void> addComment(QString, QString) override { co_return; }
    QCoro::Task<SearchResultsPage> search(QString, QList<SearchEntityType>, qint64, qint64) override {
        co_return SearchResultsPage();
    }
    QCoro::Task<QList<Project>> listProjects(std::optional<QString>, CancellationToken) override {
        co_return QList<Project>();
    }

    // The result is a copy, so editing the contacts afterwards does not alter what a tool has
    // already received. The other list calls work the same way.
    QCoro::Task<QList<Contact>> listContacts(std::optional<QString> query) override {
        contactQueries.append(query);
        QList<Contact> copy = contacts;
        co_return copy;
    }
    // An unknown id gives a default-made contact and no error, as findById falls back to an empty
    // record.
    QCoro::Task<Contact> fetchContact(QString id) override {
        Contact found = *findById(contacts, id);
        co_return found;
    }
    // The id is fixed so that links can be predicted, such as /contacts/new-contact. Only the name
    // is carried into the returned contact; the remaining fields must be checked in
    // createdContacts.
    QCoro::Task<Contact> createContact(AssistantContactInput input) override {
        createdContacts.append(input);
        Contact contact;
        contact.id = QStringLiteral("new-contact");
        contact.name = input.name.value_or(QString());
        co_return contact;
    }
    // Renames a copy of the stored contact, or keeps its name if the input has none. The list
    // itself stays unchanged, and other input fields do not show in the returned record.
    QCoro::Task<Contact> updateContact(QString id, AssistantContactInput input) override {
        contactUpdates.append({id, input});
        Contact contact = *findById(contacts, id);
        contact.name = input.name.value_or(contact.name);
        co_return contact;
    }
    QCoro::Task<QList<Company>> listCompanies(std::optional<QString> query) override {
        companyQueries.append(query);
        QList<Company> copy = companies;
        co_return copy;
    }
    QCoro::Task<Company> fetchCompany(QString id) override {
        Company found = *findById(companies, id);
        co_return found;
    }
    QCoro::Task<Company> createCompany(AssistantCompanyInput input) override {
        createdCompanies.append(input);
        Company company;
        company.id = QStringLiteral("new-company");
        company.name = input.name.value_or(QString());
        co_return company;
    }
    QCoro::Task<Company> updateCompany(QString id, AssistantCompanyInput input) override {
        companyUpdates.append({id, input});
        Company company = *findById(companies, id);
        company.name = input.name.value_or(company.name);
        co_return company;
    }
    QCoro::Task<QList<DealStage>> listDealStages() override {
        // Counted before the failure check, so a test can tell a failed request from one that was
        // never made.
        ++stageRequests;
        if (stagesFail)
            throw AssistantAPIError(QStringLiteral("list_deal_stages"));
        QList<DealStage> copy = stages;
        co_return copy;
    }
    QCoro::Task<QList<Deal>> listDeals(std::optional<QString> query,
                                       std::optional<QString> stageId) override {
        dealQueries.append({query, stageId});
        QList<Deal> copy = deals;
        co_return copy;
    }
    QCoro::Task<Deal> moveDeal(QString id, MoveDealInput input) override {
        moves.append({id, input});
        Deal deal = *findById(deals, id);
        // The new stage is set on the returned copy; deals still holds the old stageId.
        deal.stageId = input.stageId;
        co_return deal;
    }
    QCoro::Task<Deal> createDeal(AssistantDealInput input) override {
        createdDeals.append(input);
        Deal deal;
        deal.id = QStringLiteral("new-deal");
        deal.name = input.name.value_or(QString());
        co_return deal;
    }
    QCoro::Task<Deal> updateDeal(QString id, AssistantDealInput input) override {
        dealUpdates.append({id, input});
        Deal deal = *findById(deals, id);
        deal.name = input.name.value_or(deal.name);
        co_return deal;
    }
    // Puts all invoices on a single page, whatever the query asks for.
    QCoro::Task<InvoiceListPage> listInvoices(InvoiceListQuery query) override {
        invoiceQueries.append(query);
        InvoiceListPage page;
        page.invoices = invoices;
        co_return page;
    }
    QCoro::Task<CustomerInvoiceDetail> getInvoice(QString id) override {
        // The read is noted before the search, so an id with no detail is recorded as well and
        // then throws, unlike the contact, company and deal lookups.
        invoiceReads.append(id);
        for (const CustomerInvoiceDetail& detail : details) {
            if (detail.invoice.id == id) {
                CustomerInvoiceDetail copy = detail;
                co_return copy;
            }
        }
        throw AssistantAPIError(QStringLiteral("get_invoice"));
    }
    QSet<DeviceRecordingKind> deviceRecordingKinds() const override { return kinds; }
    QCoro::Task<std::optional<QDateTime>> lastDeviceRecordingDate(DeviceRecordingKind) override {
        std::optional<QDateTime> copy = lastScan;
        co_return copy;
    }
    QCoro::Task<InteractionScanReport> recordDeviceActivity(DeviceRecordingKind kind,
                                                            InteractionScanRange range) override {
        // Recorded ahead of the rethrow, so a failed scan still shows its kind and range.
        scans.append({kind, range});
        if (scanFailure)
            std::rethrow_exception(scanFailure);
        InteractionScanReport copy = report;
        co_return copy;
    }
    QCoro::Task<QList<AddressSuggestion>> addressSuggestions(InteractionScanReport) override {
        if (suggestionFailure)
            std::rethrow_exception(suggestionFailure);
        QList<AddressSuggestion> copy = suggestions;
        co_return copy;
    }

private:
    // The pointer leads into the given list, so callers copy the record before the list can
    // change.
    template <class T>
    static const T* findById(const QList<T>& list, const QString& id) {
        for (const T& record : list) {
            if (record.id == id)
                return &record;
        }
        // One shared empty record per type. Being static, it outlives the call, and callers can
        // dereference the result without a null check.
        static const T none{};
        return &none;
    }
};

inline Contact contact(const QString& id, const QString& name, QList<QString> emails = {},
                       QList<QString> phones = {}) {
    Contact c;
    c.id = id;
    c.name = name;
    c.emails = std::move(emails);
    c.phones = std::move(phones);
    return c;
}

inline Company company(const QString& id, const QString& name, QList<QString> domains = {}) {
    Company c;
    c.id = id;
    c.name = name;
    c.domains = std::move(domains);
    return c;
}

inline DealStage stage(const QString& id, const QString& name, DealStageKind::Case kind, qint64 position) {
    DealStage s;
    s.id = id;
    s.name = name;
    // The slug is just the lower-cased name: Won gives won, and spaces would remain.
    s.slug = name.toLower();
    s.kind = DealStageKind(kind);
    s.position = position;
    return s;
}

inline Deal deal(const QString& id, const QString& name, const QString& stageId,
                 std::optional<QString> amount = {}, std::optional<QString> currency = {}) {
    Deal d;
    d.id = id;
    d.name = name;
    d.stageId = stageId;
    d.valueAmount = std::move(amount);
    d.valueCurrency = std::move(currency);
    return d;
}

inline User crmUser(const QString& id, std::optional<QString> name, const QString& email) {
    User u;
    u.id = id;
    u.name = std::move(name);
    u.email = email;
    return u;
}

// Holds the state of one test. Change meta, now or the api lists before calling run or plan, since
// each of those builds the context anew from the current members.
class CrmToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The default locale applies to the whole process and affects number formatting, so it is
        // pinned here and set to the C locale in TearDown.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        api = std::make_shared<FakeCrmAPI>();
        identifiers = std::make_shared<IdentifierIndex>();
        // Must match one of the users below, so that an owner given as "me" resolves to Ana Lima.
        meta.currentUserId = QStringLiteral("u1");
        meta.users = {crmUser("u1", QStringLiteral("Ana Lima"), "ana@example.com"),
                      crmUser("u2", QStringLiteral("Ben Ode"), "ben@example.com")};
        meta.invoicingAccess = InvoicingAccess(InvoicingAccess::manage);
        now = QDateTime(QDate(2026, 12, 17), QTime(12, 0), Qt::UTC);
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    // Refills one member and returns a reference to it, so a second call also replaces what an
    // earlier reference sees. The api and identifiers are shared between calls, while the turn is
    // new each time.
    AssistantToolContext& context() {
        m_context = AssistantToolContext();
        m_context.api = api;
        m_context.meta = meta;
        m_context.projects = [this]() -> QCoro::Task<QList<Project>> {
            // Increases with each load the tool makes, so a test can check whether projects were
            // fetched at all.
            ++projectLoads;
            QList<Project> copy = projects;
            co_return copy;
        };
        m_context.identifiers = identifiers;
        m_context.now = [this] { return now; };
        m_context.turn = std::make_shared<AssistantTurn>();
        return m_context;
    }

    // Finds the entry by exact name. A misspelt name throws and fails the test at once.
    static const BridgedTool& tool(const QString& name) {
        for (const BridgedTool& entry : AssistantToolCatalogue::all()) {
            if (entry.name == name)
                return entry;
        }
        throw std::runtime_error("no such tool");
    }
    // Through the catalogue entry, so the registration and the argument decoding are exercised.
    ToolResult run(const QString& name, const QString& arguments) {
        return await(tool(name).runJSON(arguments, &context()));
    }
    ToolPlan plan(const QString& name, const QString& arguments) {
        return await(tool(name).planJSON(arguments, &context()));
    }
    // Gives the clarification JSON, or "(a card)" when the plan asks nothing, so a failed
    // comparison shows which of the two came back.
    static QString question(const ToolPlan& plan) {
        const auto result = plan.clarification();
        return result ? result->json : QStringLiteral("(a card)");
    }
    // Writes each line as "label: value", with " [note]" added when there is a note. A plan
    // without a summary gives an empty list.
    static QStringList lines(const ToolPlan& plan) {
        QStringList out;
        for (const ConfirmLine& line : plan.summary().value_or(QList<ConfirmLine>()))
            out.append(line.label + QStringLiteral(": ") + line.value +
                       (line.note ? QStringLiteral(" [") + *line.note + QStringLiteral("]") : QString()));
        return out;
    }
    // The plan must hold a confirmation; one that asks a question has nothing to execute, and this
    // does not check for it.
    static ToolResult apply(ToolPlan& plan) { return await(plan.confirmation()->execute()); }

    std::shared_ptr<FakeCrmAPI> api;
    std::shared_ptr<IdentifierIndex> identifiers;
    AssistantWorkspaceContext meta;
    QList<Project> projects;
    int projectLoads = 0;
    QDateTime now;

private:
    AssistantToolContext m_context;
};

// Builds the reply expected for a question. The text is inserted without JSON escaping, so it must
// contain no straight quotes or backslashes.
inline QString clarification(const QString& text) {
    return QStringLiteral(R"({"status":"needs_clarification","question":")") + text + QStringLiteral("\"}");
}

} // namespace orvane::test
