// Reading customer invoices and quotes.

#include "ai/tools/crm/InvoiceTools.h"

#include "ai/dispatch/NameMatching.h"
#include "ai/tools/crm/CrmText.h"
#include "ai/tools/crm/DealTools.h"
#include "ai/tools/ToolDefinitions.h"
#include "design/helpers/PageHelpers.h"

namespace orvane {

using namespace Qt::StringLiterals;

namespace {

// Keeps invoice names apart from other handles in the shared identifier store. Registration in row
// and lookup in findInvoice must use the same prefix, or names already shown to the model would
// not resolve.
const QString handlePrefix = u"invoice:"_s;

// The day is the user's local one: 23:30 UTC on 1 March is shown as 2 March at UTC+1.
QString dayText(const QDateTime& instant) {
    return instant.toLocalTime().date().toString(Qt::ISODate);
}

// An empty number counts as no number, so the title stands in for it both as a handle and as the
// label of the chip.
QString handleName(const CustomerInvoice& invoice) {
    return invoice.number && !invoice.number->isEmpty() ? *invoice.number : invoice.title;
}

// Passes over the page: the number, then the title, then the start of the title.
std::optional<QString> matchInvoice(const QString& spoken, const QList<CustomerInvoice>& invoices) {
    const QString wanted = normalizeForMatching(spoken);
    // Each pass covers the whole page before a looser one starts, so a better match further down
    // wins. With the titles "Roof repair" and "Roof" in that order, the spoken "Roof" finds the
    // second by its full title. Within a pass, the first invoice in page order wins.
    for (const CustomerInvoice& invoice : invoices) {
        if (normalizeForMatching(invoice.number.value_or(QString())) == wanted)
            return invoice.id;
    }
    for (const CustomerInvoice& invoice : invoices) {
        if (normalizeForMatching(invoice.title) == wanted)
            return invoice.id;
    }
    for (const CustomerInvoice& invoice : invoices) {
        if (normalizeForMatching(invoice.title).startsWith(wanted))
            return invoice.id;
    }
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> findInvoice(QString spoken, const AssistantToolContext& context) {
    // Tries the handles first, so an invoice that was listed earlier, or asked for in the same
    // words, needs no list request.
    if (const auto known = context.identifiers->resolve(handlePrefix + spoken))
        co_return known;
    InvoiceListQuery query;
    // No kind is set, so the search is not narrowed to invoices or quotes. Names are matched only
    // within this page of at most 100.
    query.limit = 100;
    const InvoiceListPage page = co_await context.api->listInvoices(query);
    const std::optional<QString> id = matchInvoice(spoken, page.invoices);
    // Remembers the words as spoken, even when they were only the start of a title, so repeating
    // them skips the search.
    if (id)
        context.identifiers->registerHandle(handlePrefix + spoken, *id);
    co_return id;
}

// Invoice amounts travel in the currency's minor units; the model reads them as money.
QString invoiceAmount(const QString& minorUnits, const QString& currency) {
    // An amount of "12345" in a currency with two decimals stands for 123.45. If the conversion
    // gives no result, the digits are shown as they came.
    return DealTools::formatAmount(majorUnitsText(minorUnits, currency).value_or(minorUnits), currency);
}

std::optional<QString> nextInstallment(const CustomerInvoiceDetail& detail, bool showMoney) {
    // Takes the first unpaid entry in list order without comparing due dates, so the result
    // depends on the order the detail arrives in. If every entry is paid, or there are none, the
    // result is empty.
    for (const InvoiceInstallment& installment : detail.installments) {
        if (installment.status == u"paid"_s)
            continue;
        QString text = installment.label;
        // Without money access the label and due date are still told. An installment without its
        // own currency uses the invoice's.
        if (showMoney)
            text += u" "_s +
                    invoiceAmount(installment.amount, installment.currency.value_or(detail.invoice.currency));
        if (installment.dueOn)
            text += u" due "_s + installment.dueOn->isoString();
        return truncateWithEllipsis(text, 80);
    }
    return std::nullopt;
}

QStringList paymentTexts(const CustomerInvoiceDetail& detail) {
    QStringList texts;
    // The limit counts the entries looked at, not the texts made: if one of the first three
    // payments has no amount, two texts result.
    for (qsizetype i = 0; i < detail.payments.size() && i < 3; ++i) {
        const InvoicePayment& payment = detail.payments[i];
        const auto amount = payment.amount();
        if (!amount)
            continue;
        QString text = invoiceAmount(*amount, payment.currency().value_or(detail.invoice.currency));
        if (const auto at = payment.occurredAt())
            text += u" on "_s + dayText(*at);
        texts.append(text);
    }
    return texts;
}

} // namespace

// The invoice is taken by value because the coroutine can suspend while loading projects, and its
// copy does not depend on the caller's list.
QCoro::Task<ToolJSON> InvoiceTools::row(CustomerInvoice invoice, const AssistantToolContext& context,
                                        bool showMoney) {
    context.identifiers->registerHandle(handlePrefix + handleName(invoice), invoice.id);
    // Adds the title as a second handle only when a number exists; without a number, handleName
    // has already registered the title.
    if (invoice.number && !invoice.number->isEmpty())
        context.identifiers->registerHandle(handlePrefix + invoice.title, invoice.id);
    ToolJSON json;
    if (invoice.number && !invoice.number->isEmpty())
        json.setString(u"number"_s, *invoice.number);
    json.setString(u"title"_s, invoice.title, 50);
    json.setString(u"kind"_s, invoice.kind.wireValue());
    json.setString(u"status"_s, invoice.displayStatus.wireValue());
    if (showMoney) {
        // Each invoice in its own currency; a currency the formatter does not know shows the number.
        json.setString(u"total"_s, invoiceAmount(invoice.total, invoice.currency));
        // The balance is written only when it differs from the total. A total of 5000 with 5000
        // due gives just the total, while 2000 due gives both.
        if (invoice.amountDue != invoice.total)
            json.setString(u"due"_s, invoiceAmount(invoice.amountDue, invoice.currency));
    }
    if (invoice.dueOn)
        json.setString(u"dueOn"_s, invoice.dueOn->isoString());
    // A project id that matches none of the loaded projects simply leaves the key out.
    if (invoice.projectId) {
        const QList<Project> projects = co_await context.projects();
        for (const Project& project : projects) {
            if (project.id == *invoice.projectId) {
                json.setString(u"project"_s, project.name, 40);
                break;
            }
        }
    }
    co_return json;
}

QCoro::Task<ToolResult> ListInvoicesTool::run(const Arguments& arguments,
                                              const AssistantToolContext& context) {
    InvoiceListQuery query;
    if (arguments.project) {
        const auto project = co_await context.resolveProject(*arguments.project);
        // Stops with a question when the project is not resolved, because continuing without the
        // filter would list invoices of other projects.
        if (!project.isFound()) {
            ToolResult question = *project.clarification();
            co_return question;
        }
        query.projectId = project.record().id;
    }
    if (arguments.kind)
        query.kind = *arguments.kind == InvoiceKindArgument::quote ? InvoiceKind(InvoiceKind::quote)
                                                                   : InvoiceKind(InvoiceKind::invoice);
    if (const auto status = CrmText::given(arguments.status))
        query.status = status->toLower();
    // Up to 50 invoices are fetched but only five become rows. The page size is passed along as
    // the count, so 12 matches give five rows and a count of 12.
    query.limit = 50;
    const InvoiceListPage page = co_await context.api->listInvoices(query);
    // Asked once before the loop, so all rows follow the same answer on money access.
    const bool showMoney = co_await DealTools::canSeeMoney(context);
    QList<ToolJSON> rows;
    for (qsizetype i = 0; i < page.invoices.size() && i < 5; ++i) {
        ToolJSON one = co_await InvoiceTools::row(page.invoices[i], context, showMoney);
        rows.append(one);
    }
    ToolResult result{ToolJSON::listing(u"invoices"_s, rows, page.invoices.size()),
                      {SuggestionChip::open(u"Invoices"_s, u"/invoices"_s)},
                      std::nullopt};
    co_return result;
}

QCoro::Task<ToolResult> GetInvoiceTool::run(const Arguments& arguments, const AssistantToolContext& context) {
    const std::optional<QString> id = co_await findInvoice(arguments.invoice, context);
    if (!id) {
        ToolResult question =
            ToolResult::clarification(u"I couldn\u2019t find an invoice or quote called "_s +
                                      CrmText::quoted(arguments.invoice) + u"."_s);
        co_return question;
    }
    const CustomerInvoiceDetail detail = co_await context.api->getInvoice(*id);
    // Refers into detail, which lives in the coroutine frame and so stays valid across the awaits
    // below.
    const CustomerInvoice& invoice = detail.invoice;
    const bool showMoney = co_await DealTools::canSeeMoney(context);
    // Shares the row used by the lists, then adds the keys that only a single invoice shows.
    ToolJSON json = co_await InvoiceTools::row(invoice, context, showMoney);
    if (invoice.reference && !invoice.reference->isEmpty())
        json.setString(u"reference"_s, *invoice.reference);
    if (invoice.issuedOn)
        json.setString(u"issued"_s, invoice.issuedOn->isoString());
    if (invoice.expiresOn)
        json.setString(u"expires"_s, invoice.expiresOn->isoString());
    if (showMoney) {
        if (invoice.amountPaid && *invoice.amountPaid != u"0"_s)
            json.setString(u"paid"_s, invoiceAmount(*invoice.amountPaid, invoice.currency));
        const QStringList payments = paymentTexts(detail);
        if (!payments.isEmpty())
            json.setStringList(u"payments"_s, payments);
    }
    // Stays outside the money block because an installment's label and due date may be shown to
    // everyone; nextInstallment leaves out the amount itself.
    json.setOptionalString(u"nextInstallment"_s, nextInstallment(detail, showMoney));
    ToolResult result{json.render(),
                      {SuggestionChip::open(handleName(invoice), u"/invoices/"_s + invoice.id)},
                      std::nullopt};
    co_return result;
}

} // namespace orvane
