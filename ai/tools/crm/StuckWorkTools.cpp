// Work stalled between a quote, a project and a payment.

#include "ai/dispatch/AssistantToolContext.h"
#include "ai/tools/crm/DealTools.h"
#include "ai/tools/crm/InvoiceTools.h"
#include "ai/tools/ToolDefinitions.h"
#include "design/helpers/DecimalAmount.h"

#include <algorithm>

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 daySeconds = 86'400;

// Text that does not parse as an amount counts as nothing owed, as do zero and negative balances.
bool owesMoney(const QString& amountDue) {
    const auto amount = DecimalAmount::parse(amountDue);
    return amount && amount->units > 0;
}

QList<CustomerInvoice> acceptedWithoutProject(const QList<CustomerInvoice>& quotes,
                                              const QList<Project>& projects, const QDateTime& now) {
    // Gives a freshly accepted quote one day before it counts as stuck. With now at 12:00 on 10
    // June, acceptance at 12:00 on 9 June qualifies and acceptance at 12:01 does not.
    const QDateTime dayAgo = now.addSecs(-daySeconds);
    QList<CustomerInvoice> stuck;
    for (const CustomerInvoice& quote : quotes) {
        if (!quote.acceptedAt || *quote.acceptedAt > dayAgo || quote.projectId)
            continue;
        // A project can belong to the same deal without the quote pointing to it, so the deal is
        // checked too. A quote with neither a project nor a deal counts as stuck.
        const bool hasProject =
            quote.dealId && std::any_of(projects.begin(), projects.end(), [&](const Project& p) {
                return p.dealId && *p.dealId == *quote.dealId;
            });
        if (!hasProject)
            stuck.append(quote);
    }
    return stuck;
}

QList<CustomerInvoice> deliveredButOwed(const QList<CustomerInvoice>& invoices,
                                        const QList<Project>& projects) {
    // Completed projects are gathered first, so each invoice needs only an id lookup.
    QStringList delivered;
    for (const Project& project : projects) {
        if (project.status.kind() == ProjectStatus::completed)
            delivered.append(project.id);
    }
    QList<CustomerInvoice> stuck;
    for (const CustomerInvoice& invoice : invoices) {
        if (!invoice.projectId || !delivered.contains(*invoice.projectId))
            continue;
        // Voided and draft invoices are passed over whatever balance they carry, since neither is
        // a bill awaiting payment.
        if (invoice.status.kind() == InvoiceStatus::voided || invoice.status.kind() == InvoiceStatus::draft)
            continue;
        if (owesMoney(invoice.amountDue))
            stuck.append(invoice);
    }
    return stuck;
}

} // namespace

QCoro::Task<ToolResult> ListStuckWorkTool::run(const Arguments& arguments,
                                               const AssistantToolContext& context) {
    const QList<Project> projects = co_await context.projects();
    const bool showMoney = co_await DealTools::canSeeMoney(context);
    QList<CustomerInvoice> stuck;
    QString key;
    InvoiceListQuery query;
    // The stuck checks run on the fetched page, so they see at most 100 quotes or invoices.
    query.limit = 100;
    if (arguments.list == StuckListArgument::accepted_no_project) {
        key = u"acceptedNoProject"_s;
        query.kind = InvoiceKind(InvoiceKind::quote);
        query.status = u"accepted"_s;
        const InvoiceListPage page = co_await context.api->listInvoices(query);
        const QDateTime now = context.now ? context.now() : QDateTime::currentDateTimeUtc();
        stuck = acceptedWithoutProject(page.invoices, projects, now);
    } else {
        // Being on this list already reveals that money is owed, so the whole list is refused
        // without access. The quote list above stays available, and its rows just omit the
        // amounts.
        if (!showMoney) {
            ToolResult question =
                ToolResult::clarification(u"Money owed needs Send & collect invoicing access."_s);
            co_return question;
        }
        key = u"deliveredBalanceOutstanding"_s;
        query.kind = InvoiceKind(InvoiceKind::invoice);
        const InvoiceListPage page = co_await context.api->listInvoices(query);
        stuck = deliveredButOwed(page.invoices, projects);
    }
    QList<ToolJSON> rows;
    for (qsizetype i = 0; i < stuck.size() && i < 5; ++i) {
        ToolJSON one = co_await InvoiceTools::row(stuck[i], context, showMoney);
        rows.append(one);
    }
    // Passes the full number of stuck items, not the number of rows: eight stuck quotes give five
    // rows and a count of eight.
    ToolResult result{ToolJSON::listing(key, rows, stuck.size()), {}, std::nullopt};
    co_return result;
}

} // namespace orvane
