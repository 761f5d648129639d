/*
 * Checks how invoices and quotes are listed, read one at a time and searched for stuck work. Small
 * builders make the records, a test puts them in the fixture's api object, runs a tool by name and
 * compares the exact JSON, the chips and the queries the api noted. That api returns its invoices
 * without applying the query, so the expected rows show what the tool itself filters, while the
 * query is checked separately. Money depends on the invoicing access in meta, and handles
 * remembered by one call are used by later ones.
 */
#include "tests/ai/tools/crm/CrmToolsFixture.h"

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

// Builds a sent invoice. Amounts are text in minor units, so "100" in USD is $1. A quote or
// another status is set by the caller afterwards.
CustomerInvoice invoice(const QString& id, const QString& title, std::optional<QString> number,
                        const QString& total, const QString& due, const QString& currency = "USD") {
    CustomerInvoice i;
    i.id = id;
    i.title = title;
    i.number = std::move(number);
    i.kind = InvoiceKind(InvoiceKind::invoice);
    i.status = InvoiceStatus(InvoiceStatus::sent);
    // displayStatus is a copy made here. A test that changes status later leaves this at sent, and
    // the rows print displayStatus, which is why accepted quotes below are listed as "sent".
    i.displayStatus = i.status;
    i.total = total;
    i.amountDue = due;
    i.currency = currency;
    return i;
}

// A missing amount or time leaves its key out of fields altogether, so the tool meets an absent
// key and not an empty or null value.
InvoicePayment payment(std::optional<QString> amount, std::optional<QString> at) {
    InvoicePayment p;
    if (amount)
        p.fields.insert("amount", JSONValue(*amount));
    if (at)
        p.fields.insert("occurredAt", JSONValue(*at));
    return p;
}

// The optional dealId ties the project to a deal, which is one of the ways a quote can count as
// already having a project.
Project project(const QString& id, const QString& name, ProjectStatus::Case status = ProjectStatus::active,
                std::optional<QString> dealId = {}) {
    Project p;
    p.id = id;
    p.name = name;
    p.status = ProjectStatus(status);
    p.dealId = std::move(dealId);
    return p;
}

class InvoiceToolsTest : public CrmToolsTest {};

// Invoice amounts travel in minor units: "120050" euros are €1,200.50, "900" yen are ¥900.
TEST_F(InvoiceToolsTest, ListingShowsEachInvoiceInItsOwnCurrencyAndRemembersItsHandles) {
    // The project name has 41 characters and the title below has 51, each one more than fits: they
    // come back as 39 and 49 characters plus an ellipsis.
    projects = {project("p1", QString(41, QLatin1Char('p')))};
    CustomerInvoice euro =
        invoice("i1", QString(51, QLatin1Char('t')), QString("INV-7"), "120050", "120050.0", "EUR");
    euro.projectId = "p1";
    euro.dueOn = CalendarDay::fromString(u"2026-12-31");
    // Set apart from status, which stays sent, to prove that the row tells the display status.
    euro.displayStatus = InvoiceStatus::fromWire("awaiting_signature");
    CustomerInvoice quote = invoice("i2", "Deck quote", std::nullopt, "900", "900", "JPY");
    quote.kind = InvoiceKind(InvoiceKind::quote);
    api->invoices = {euro, quote};
    // Five more invoices bring the list to seven. Five rows are told, up to T5, and "more" stands
    // for the other two.
    for (int i = 3; i <= 7; ++i)
        api->invoices.append(invoice(QString("i%1").arg(i), QString("T%1").arg(i), {}, "100", "100"));
    // The status is trimmed and put in lower case before it is sent, so " Overdue " becomes
    // "overdue" in the query below. The quote still appears in the answer because the api doesn't
    // filter.
    const ToolResult result = run("list_invoices", R"({"kind":"invoice","status":" Overdue "})");
    EXPECT_EQ(result.json,
              QStringLiteral(R"({"invoices":[{"number":"INV-7","title":"%1…","kind":"invoice",)"
                             R"("status":"awaiting_signature","total":"€1,200.50","due":"€1,200.50",)"
                             R"("dueOn":"2026-12-31","project":"%2…"},)"
                             R"({"title":"Deck quote","kind":"quote","status":"sent","total":"¥900"},)"
                             R"({"title":"T3","kind":"invoice","status":"sent","total":"$1"},)"
                             R"({"title":"T4","kind":"invoice","status":"sent","total":"$1"},)"
                             R"({"title":"T5","kind":"invoice","status":"sent","total":"$1"}],"more":true})")
                  .arg(QString(49, QLatin1Char('t')), QString(39, QLatin1Char('p'))));
    EXPECT_EQ(result.chips, (QList<SuggestionChip>{SuggestionChip::open("Invoices", "/invoices")}));
    ASSERT_EQ(api->invoiceQueries.size(), 1);
    InvoiceListQuery expected;
    expected.kind = InvoiceKind(InvoiceKind::invoice);
    expected.status = "overdue";
    expected.limit = 50;
    EXPECT_EQ(api->invoiceQueries.first(), expected);
    // Handles are kept in lower case under "invoice:". The title handle uses the full 51
    // characters, not the shortened text of the row, and the quote without a number is found by
    // its title alone.
    EXPECT_EQ(identifiers->resolve("invoice:inv-7"), "i1");
    EXPECT_EQ(identifiers->resolve("invoice:" + euro.title), "i1");
    EXPECT_EQ(identifiers->resolve("invoice:deck quote"), "i2");

    // An unknown project is a question even when there are no invoices to list. A blank status
    // counts as none, so the query carries no status instead of an empty one.
    api->invoices.clear();
    EXPECT_EQ(run("list_invoices", R"({"status":"  ","project":"Nope"})").json,
              clarification("There is no project named “Nope” in this team."));
    EXPECT_EQ(run("list_invoices", R"({"status":"  "})").json, R"({"invoices":[]})");
    EXPECT_EQ(api->invoiceQueries.last().status, std::nullopt);
}

// With draft access the total, due, paid and payment entries disappear, and the next installment
// keeps its label but loses its amount. The list of money owed can't be told without amounts, so
// it becomes a question.
TEST_F(InvoiceToolsTest, MoneyIsLeftOutForAPersonWhoCannotSeeIt) {
    CustomerInvoice owed = invoice("i1", "Roof", QString("INV-1"), "100", "40");
    owed.amountPaid = "60";
    api->invoices = {owed};
    CustomerInvoiceDetail detail;
    detail.invoice = owed;
    detail.payments = {payment(QString("60"), {})};
    InvoiceInstallment rest;
    rest.label = "Balance";
    rest.amount = "40";
    detail.installments = {rest};
    api->details = {detail};
    meta.invoicingAccess = InvoicingAccess(InvoicingAccess::draft);
    EXPECT_EQ(run("list_invoices", "{}").json,
              R"({"invoices":[{"number":"INV-1","title":"Roof","kind":"invoice","status":"sent"}]})");
    EXPECT_EQ(
        run("get_invoice", R"({"invoice":"INV-1"})").json,
        R"({"number":"INV-1","title":"Roof","kind":"invoice","status":"sent","nextInstallment":"Balance"})");
    EXPECT_EQ(run("list_stuck_work", R"({"list":"delivered_balance_outstanding"})").json,
              clarification("Money owed needs Send & collect invoicing access."));
}

TEST_F(InvoiceToolsTest, ReadingOneInvoiceFindsItByNumberOrTitleAndTellsItsPayments) {
    CustomerInvoice roof = invoice("i1", "Roof repair", QString("INV-1"), "100000", "40000", "GBP");
    roof.reference = "PO-9";
    roof.issuedOn = CalendarDay::fromString(u"2026-11-01");
    roof.amountPaid = "60000";
    CustomerInvoice startsLike = invoice("i2", "Roof repair extra", QString("INV-2"), "10", "10");
    CustomerInvoice exact = invoice("i3", "Roof", QString("INV-3"), "10", "10");
    api->invoices = {roof, startsLike, exact};
    CustomerInvoiceDetail detail;
    detail.invoice = roof;
    const QString paidAt = "2026-11-20T12:00:00Z";
    // Only the first and third payments are told. The second has no amount and is dropped, the
    // third has no date and is told as "£200" alone, and the answer ends before the fourth, though
    // it is as complete as the first.
    detail.payments = {payment(QString("10000"), paidAt), payment(std::nullopt, paidAt),
                       payment(QString("20000"), {}), payment(QString("30000"), paidAt)};
    InvoiceInstallment first;
    first.label = "Deposit";
    first.amount = "60000";
    first.status = "paid";
    InvoiceInstallment second;
    second.label = "Balance";
    second.amount = "40000";
    second.dueOn = CalendarDay::fromString(u"2027-01-15");
    detail.installments = {first, second};
    api->details = {detail};
    // The expected day is worked out in local time like the tool's, so the test holds in any time
    // zone, even where noon UTC falls on another date.
    const QString day = QDateTime::fromString(paidAt, Qt::ISODate).toLocalTime().date().toString(Qt::ISODate);

    // The number matches despite its case and the space in place of the hyphen. The paid deposit
    // is passed over, so the balance is the next installment.
    const ToolResult result = run("get_invoice", R"({"invoice":"inv 1"})");
    EXPECT_EQ(result.json,
              QStringLiteral(R"({"number":"INV-1","title":"Roof repair","kind":"invoice","status":"sent",)"
                             R"("total":"£1,000","due":"£400","reference":"PO-9","issued":"2026-11-01",)"
                             R"("paid":"£600","payments":["£100 on %1","£200"],)"
                             R"("nextInstallment":"Balance £400 due 2027-01-15"})")
                  .arg(day));
    EXPECT_EQ(result.chips, (QList<SuggestionChip>{SuggestionChip::open("INV-1", "/invoices/i1")}));

    // The equal-title pass runs before the title-start pass.
    api->details.append(CustomerInvoiceDetail{exact, {}, {}, {}, {}, {}, {}});
    EXPECT_EQ(run("get_invoice", R"({"invoice":"roof"})").chips.first().navigate, "/invoices/i3");
    api->details.append(CustomerInvoiceDetail{startsLike, {}, {}, {}, {}, {}, {}});
    // No title equals "Roof rep", and both i1 and i2 start with it; the one listed first is taken.
    EXPECT_EQ(run("get_invoice", R"({"invoice":"Roof rep"})").chips.first().navigate, "/invoices/i1");

    // A handle a row remembered is read without a listing.
    const qsizetype listings = api->invoiceQueries.size();
    EXPECT_EQ(run("get_invoice", R"({"invoice":"inv-3"})").chips.first().navigate, "/invoices/i3");
    EXPECT_EQ(api->invoiceQueries.size(), listings);

    EXPECT_EQ(run("get_invoice", R"({"invoice":"Porch"})").json,
              clarification("I couldn’t find an invoice or quote called “Porch”."));
}

// The comparisons go by text. A paid amount of "0" is left out but "0.00" is told as "$0", and a
// due amount of "500.00" is shown beside a total of "500". The only installment is paid, so no
// next one is told.
TEST_F(InvoiceToolsTest, PaidAmountsOfZeroAndSettledScheduleAreLeftOut) {
    CustomerInvoice paidNothing = invoice("i1", "A", QString("A-1"), "500", "500");
    paidNothing.amountPaid = "0";
    CustomerInvoice paidZeroes = invoice("i2", "B", QString("B-1"), "500", "500.00");
    paidZeroes.amountPaid = "0.00";
    api->invoices = {paidNothing, paidZeroes};
    InvoiceInstallment settled;
    settled.label = "All";
    settled.amount = "500";
    settled.status = "paid";
    api->details = {CustomerInvoiceDetail{paidNothing, {settled}, {}, {}, {}, {}, {}},
                    CustomerInvoiceDetail{paidZeroes, {}, {}, {}, {}, {}, {}}};
    EXPECT_EQ(run("get_invoice", R"({"invoice":"A-1"})").json,
              R"({"number":"A-1","title":"A","kind":"invoice","status":"sent","total":"$5"})");
    EXPECT_EQ(run("get_invoice", R"({"invoice":"B-1"})").json,
              R"({"number":"B-1","title":"B","kind":"invoice","status":"sent","total":"$5","due":"$5",)"
              R"("paid":"$0"})");
}

class StuckWorkTest : public InvoiceToolsTest {};

TEST_F(StuckWorkTest, AcceptedQuotesWithoutAProjectAreStuckAfterADay) {
    projects = {project("p1", "Deck", ProjectStatus::active, QString("deal-with-project"))};
    // The id doubles as the title, so each expected row names the case it comes from. An empty
    // acceptedSecondsAgo leaves acceptedAt unset.
    auto quote = [this](const QString& id, std::optional<qint64> acceptedSecondsAgo,
                        std::optional<QString> dealId, std::optional<QString> projectId = {}) {
        CustomerInvoice q = invoice(id, id, std::nullopt, "1000", "1000");
        q.kind = InvoiceKind(InvoiceKind::quote);
        q.status = InvoiceStatus(InvoiceStatus::accepted);
        if (acceptedSecondsAgo)
            q.acceptedAt = now.addSecs(-*acceptedSecondsAgo);
        q.dealId = std::move(dealId);
        q.projectId = std::move(projectId);
        return q;
    };
    // A quote is stuck from exactly 86,400 seconds after acceptance; one second less is too early,
    // and no acceptance time means not stuck. A project found through the deal or named on the
    // quote clears it, even p9, which isn't among the loaded projects. Without a deal and a
    // project it stays stuck.
    api->invoices = {quote("exactlyADay", 86'400, QString("d1")),
                     quote("aSecondShort", 86'399, QString("d2")),
                     quote("neverAccepted", std::nullopt, QString("d3")),
                     quote("hasDealProject", 90'000, QString("deal-with-project")),
                     quote("noDealNoProject", 90'000, std::nullopt),
                     quote("ownProject", 90'000, std::nullopt, QString("p9"))};
    EXPECT_EQ(run("list_stuck_work", R"({"list":"accepted_no_project"})").json,
              R"({"acceptedNoProject":[{"title":"exactlyADay","kind":"quote","status":"sent","total":"$10"},)"
              R"({"title":"noDealNoProject","kind":"quote","status":"sent","total":"$10"}]})");
    InvoiceListQuery expected;
    expected.kind = InvoiceKind(InvoiceKind::quote);
    expected.status = "accepted";
    expected.limit = 100;
    EXPECT_EQ(api->invoiceQueries.last(), expected);
    // One load of the projects serves all six quotes.
    EXPECT_EQ(projectLoads, 1);
}

TEST_F(StuckWorkTest, OwedInvoicesOfCompletedProjectsFollowTheInvoicingAccess) {
    projects = {project("done", "Done", ProjectStatus::completed),
                project("live", "Live", ProjectStatus::active)};
    auto owed = [](const QString& id, const QString& due, const QString& projectId,
                   InvoiceStatus::Case status = InvoiceStatus::sent) {
        CustomerInvoice i = invoice(id, id, std::nullopt, "1000", due);
        i.projectId = projectId;
        i.status = InvoiceStatus(status);
        return i;
    };
    // Only "cent" is left: 1 minor unit is enough to be owed. Both spellings of zero and the
    // unreadable "abc" are passed over, as are voided and draft invoices and the one whose project
    // isn't completed.
    api->invoices = {owed("zero", "0", "done"),
                     owed("zeroes", "0.00", "done"),
                     owed("garbled", "abc", "done"),
                     owed("cent", "1", "done"),
                     owed("void", "500", "done", InvoiceStatus::voided),
                     owed("draft", "500", "done", InvoiceStatus::draft),
                     owed("active", "500", "live")};
    // Only send and manage open the list. An access value this app doesn't know and a missing one
    // are both refused, just like draft and noAccess.
    struct Case {
        std::optional<InvoicingAccess> access;
        bool listed;
    } cases[] = {
        {InvoicingAccess(InvoicingAccess::send), true},   {InvoicingAccess(InvoicingAccess::manage), true},
        {InvoicingAccess(InvoicingAccess::draft), false}, {InvoicingAccess(InvoicingAccess::noAccess), false},
        {InvoicingAccess::fromWire("auditor"), false},    {std::nullopt, false}};
    for (const Case& c : cases) {
        meta.invoicingAccess = c.access;
        // Cleared on each round, so that the queries checked below belong to this access alone.
        api->invoiceQueries.clear();
        const QString json = run("list_stuck_work", R"({"list":"delivered_balance_outstanding"})").json;
        if (c.listed) {
            EXPECT_EQ(json,
                      R"({"deliveredBalanceOutstanding":[{"title":"cent","kind":"invoice","status":"sent",)"
                      R"("total":"$10","due":"$0.01","project":"Done"}]})");
            ASSERT_EQ(api->invoiceQueries.size(), 1);
            EXPECT_EQ(api->invoiceQueries.first().kind, InvoiceKind(InvoiceKind::invoice));
            // The query asks for invoices of any status, so leaving out voided and draft ones is
            // the tool's own work.
            EXPECT_EQ(api->invoiceQueries.first().status, std::nullopt);
        } else {
            EXPECT_EQ(json, clarification("Money owed needs Send & collect invoicing access."));
            // The access is checked before anything is loaded, so a refusal costs no query.
            EXPECT_TRUE(api->invoiceQueries.isEmpty());
        }
    }
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
