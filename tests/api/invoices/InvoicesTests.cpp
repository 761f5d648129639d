/*
 * Checks the invoice side of the client in two ways. The fixture tests run a real OrvaneClient
 * against a scripted local HTTP server and inspect the request it sent and how it took the answer.
 * The record tests need no server: they decode JSON, look at the fields and partly encode them
 * again. Amounts stay decimal text throughout, so a JSON number where money belongs counts as
 * malformed. Scripted answers have to be queued before the call that consumes them.
 */
#include "api/core/OrvaneClient.h"
#include "api/core/OrvaneCoding.h"

#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>
#include <limits>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::ScriptedResponse;
using test::TestHttpServer;

namespace {

// Hands the client a constant token, so no sign-in is involved. The body is a coroutine because
// the interface returns a task.
class InvoiceTokens : public TokenProvider {
public:
    QCoro::Task<std::optional<QString>> accessToken() override { co_return std::optional<QString>(u"tok"_s); }
};

// GoogleTest builds a new fixture for each test, so queued answers and recorded requests do not
// leak between tests. The server is declared before the client and is therefore destroyed after
// it.
class InvoicesClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        client = OrvaneClient::create(ServerEnvironment::custom(server.baseUrl()),
                                      ClientInfo{ClientInfo::Platform::macos, "1.0.0", "1", "Linux; Test"},
                                      std::make_shared<InvoiceTokens>());
        // Replaces the log sink with one that discards its entries, keeping request logs out of
        // the test output.
        client->setLogSink([](const RequestLogEntry&) {});
    }
    TestHttpServer server;
    std::shared_ptr<OrvaneClient> client;
};

// The members of a valid invoice without braces. It sets no displayStatus and no optional amounts,
// so tests can add those. The first literal ends in a comma that joins it to the second.
const QByteArray invoiceHead =
    R"("id":"i1","workspaceId":"w","kind":"invoice","status":"sent","title":"Work","currency":"EUR","revision":2,)"
    R"("total":"1200.50","amountDue":"0.10","createdAt":"2026-01-01T00:00:00Z","updatedAt":"2026-01-01T00:00:00Z")";

// The extra text needs its own leading comma, since it is appended directly after updatedAt.
QByteArray invoice(const QByteArray& extra = {}) {
    return "{" + invoiceHead + extra + "}";
}

template <class T>
T decode(const QByteArray& json) {
    return OrvaneCoding::decode<T>(json);
}

} // namespace

TEST_F(InvoicesClientTest, ListQueriesAndDetailPaths) {
    struct Case {
        const char* name;
        InvoiceListQuery query;
        const char* target;
    };
    // Unset filters are left out, but `archived` set to false is sent, so false and unset are
    // distinct requests. The limit goes out as 50 even when not given. The cursor's plus sign
    // becomes %2B, because a bare plus in a query is commonly read as a space. Comparing the whole
    // target also pins the order of the parameters.
    const QList<Case> cases{
        {"nothing set", InvoiceListQuery{}, "/api/invoices?limit=50"},
        {"archived false is sent", InvoiceListQuery{.archived = false, .limit = 10},
         "/api/invoices?archived=false&limit=10"},
        {"everything",
         InvoiceListQuery{.kind = InvoiceKind::quote,
                          .status = "sent",
                          .companyId = "c",
                          .cursor = "a+b",
                          .from = CalendarDay{2026, 1, 2},
                          .until = CalendarDay{2026, 2, 3}},
         "/api/"
         "invoices?kind=quote&status=sent&companyId=c&cursor=a%2Bb&from=2026-01-02&until=2026-02-03&limit="
         "50"},
    };
    for (const auto& c : cases) {
        // An empty object is a sufficient answer, because the page can do without its list and its
        // totals.
        server.enqueue(ScriptedResponse::json(200, "{}"));
        await(client->listInvoices(c.query, {}));
        EXPECT_EQ(server.lastRequest().target, c.target) << c.name;
    }

    // The slash in the identifier must be sent as %2F. Unescaped, it would split the identifier
    // into two path segments and address something else.
    server.enqueue(ScriptedResponse::json(200, R"({"invoice":)" + invoice() + "}"));
    const auto detail = await(client->getInvoice("a/b c", {}));
    EXPECT_EQ(server.lastRequest().target, "/api/invoices/a%2Fb%20c");
    EXPECT_EQ(detail.id(), "i1");
}

TEST_F(InvoicesClientTest, PDFDownloadAcceptsOnlyAPDF) {
    struct Case {
        const char* name;
        ScriptedResponse answer;
        bool accepted;
    };
    const QByteArray pdf = "%PDF-1.7\n...";
    // A PDF content type is enough on its own, whatever the body, and its letter case and
    // parameters do not matter. With a generic binary type the body, which begins with "%PDF-", is
    // accepted as well. A status of 200 alone is not enough: a login page or a JSON answer is
    // refused.
    const QList<Case> cases{
        {"typed PDF", ScriptedResponse{200, {{"Content-Type", "application/pdf"}}, "bytes"}, true},
        {"typed with parameters", ScriptedResponse{200, {{"Content-Type", "Application/PDF; qs=1"}}, "x"},
         true},
        {"untyped but a PDF", ScriptedResponse{200, {{"Content-Type", "application/octet-stream"}}, pdf},
         true},
        {"HTML error page", ScriptedResponse{200, {{"Content-Type", "text/html"}}, "<html>login</html>"},
         false},
        {"JSON", ScriptedResponse::json(200, R"({"ok":true})"), false},
        {"empty", ScriptedResponse{200, {{"Content-Type", "text/plain"}}, ""}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.enqueue(c.answer);
        // Both outcomes are checked against the table: a refused answer that comes through fails
        // in the try block, and an accepted one that throws fails in the handler.
        try {
            const QByteArray body = await(client->downloadInvoicePDF("i1", {}));
            EXPECT_TRUE(c.accepted);
            EXPECT_EQ(body, c.answer.body);
        } catch (const APIError& error) {
            EXPECT_FALSE(c.accepted);
            // The HTTP exchange itself succeeded, so the refusal is reported as a decoding error.
            EXPECT_EQ(error.kind(), APIError::Kind::decoding);
        }
        // Runs after success and refusal alike, since the request must look the same in both.
        const auto& request = server.lastRequest();
        EXPECT_EQ(request.target, "/api/invoices/i1/pdf");
        EXPECT_EQ(request.header("Accept"), "application/pdf");
    }
}

TEST(InvoiceRecords, InvoiceAmountsAreTextAndOptionalFieldsLenient) {
    const auto plain = decode<CustomerInvoice>(invoice());
    // The trailing zero shows that the amount was kept as text; a trip through a number would give
    // 1200.5.
    EXPECT_EQ(plain.total, "1200.50");
    EXPECT_EQ(plain.amountDue, "0.10");
    // Without a displayStatus the plain status stands in for it, and encoding writes out the value
    // so obtained.
    EXPECT_EQ(plain.displayStatus, InvoiceStatus::sent);
    EXPECT_EQ(QJsonDocument::fromJson(OrvaneCoding::encode(plain)).object().value("displayStatus").toString(),
              "sent");

    // Each malformed optional field is lost on its own. The due day fails because month and day
    // are not two digits, `kind2` is an unknown key and is ignored, and the numeric displayStatus
    // falls back to the status.
    const auto odd = decode<CustomerInvoice>(invoice(
        R"(,"amountPaid":12.5,"document":{"title":"x"},"dueOn":"2026-1-5","kind2":1,"displayStatus":4)"));
    EXPECT_FALSE(odd.amountPaid.has_value());
    EXPECT_FALSE(odd.document.has_value());
    EXPECT_FALSE(odd.dueOn.has_value());
    EXPECT_EQ(odd.displayStatus, InvoiceStatus::sent);
    EXPECT_EQ(decode<CustomerInvoice>(invoice(R"(,"displayStatus":"overdue")")).displayStatus,
              InvoiceStatus::overdue);

    // Here the total is the number 12. It is a required amount, so the invoice fails, where the
    // optional amountPaid above was merely left unset.
    const QByteArray numericTotal =
        R"({"id":"i2","workspaceId":"w","kind":"quote","status":"draft","title":"t",)"
        R"("currency":"EUR","revision":1,"total":12,"amountDue":"0",)"
        R"("createdAt":"2026-01-01","updatedAt":"2026-01-01"})";
    EXPECT_THROW(decode<CustomerInvoice>(numericTotal), DecodingError);

    // The middle one of three invoices has the numeric total and is dropped, so the retainer moves
    // to index 1. Its unfamiliar kind is kept by wire text. The replacement acts on a fresh copy,
    // which leaves the shared text unchanged.
    const auto page =
        decode<InvoiceListPage>(R"({"invoices":[)" + invoice() + "," + numericTotal + "," +
                                invoice().replace(R"("kind":"invoice")", R"("kind":"retainer")") +
                                R"(],"nextCursor":"n","totals":{"invoice":{"paid":"10.00"}}})");
    ASSERT_EQ(page.invoices.size(), 2);
    EXPECT_EQ(page.invoices[1].kind.wireValue(), "retainer");
    ASSERT_TRUE(page.totals.has_value());
    EXPECT_EQ(page.totals->value("invoice").paid, "10.00");
    EXPECT_FALSE(page.totals->value("invoice").outstanding.has_value());
    // A single numeric amount discards the totals altogether, yet the page still decodes.
    EXPECT_FALSE(decode<InvoiceListPage>(R"({"totals":{"invoice":{"paid":10}},"nextCursor":"n"})").totals);
    EXPECT_TRUE(decode<InvoiceListPage>(R"({"invoices":null})").invoices.isEmpty());
    EXPECT_THROW(decode<InvoiceListPage>(R"({"invoices":{}})"), DecodingError);
}

TEST(InvoiceRecords, DocumentRules) {
    // The business and billTo objects must be there but may be empty. In the encoded form their
    // names and all lists appear even when empty, while unset optional fields are omitted.
    const auto bare = decode<InvoiceDocument>(R"({"title":"T","currency":"EUR","business":{},"billTo":{}})");
    EXPECT_TRUE(bare.lineItems.isEmpty());
    EXPECT_EQ(
        OrvaneCoding::encode(bare),
        R"({"billTo":{"addressLines":[],"name":""},"business":{"addressLines":[],"legalName":""},"currency":"EUR","lineItems":[],"schedule":[],"title":"T"})");

    // In turn: business missing, billTo null, and the two lists given as something other than a
    // list. None of these has a fallback.
    for (const char* broken : {R"({"title":"T","currency":"EUR","billTo":{}})",
                               R"({"title":"T","currency":"EUR","business":{},"billTo":null})",
                               R"({"title":"T","currency":"EUR","business":{},"billTo":{},"lineItems":{}})",
                               R"({"title":"T","currency":"EUR","business":{},"billTo":{},"schedule":"x"})"})
        EXPECT_THROW(decode<InvoiceDocument>(broken), DecodingError) << broken;

    // Two of four line items stay: the second has no description and the third a numeric quantity.
    // Of the schedule just "z" remains, because a due object without a kind or with month 13 costs
    // its entry, whereas having no due at all is fine.
    const auto doc = decode<InvoiceDocument>(R"({"title":"T","currency":"EUR",
        "business":{"legalName":5,"addressLines":["a",1]},"billTo":{"name":"N","cc":"x"},
        "lineItems":[{"description":"a","quantity":"1.5","unitAmount":"19.99"},{"kind":"heading"},
                     {"description":"c","quantity":2},{"description":"d","kind":"heading"}],
        "discount":{"amount":"5"},"taxRateBps":"825","serviceAddress":{"name":"site"},"issuedOn":"2026-13-01",
        "schedule":[{"label":"x","due":{"days":3}},{"label":"y","due":{"kind":"net","date":"2026-13-01"}},
                    {"label":"z","percentBps":5000}]})");
    ASSERT_EQ(doc.lineItems.size(), 2);
    EXPECT_EQ(doc.lineItems[0].unitAmount, "19.99");
    EXPECT_FALSE(doc.lineItems[0].isHeading());
    EXPECT_TRUE(doc.lineItems[1].isHeading());
    EXPECT_EQ(doc.business.legalName, "");
    // This list is not trimmed entry by entry: the number beside "a" empties it entirely.
    EXPECT_TRUE(doc.business.addressLines.isEmpty());
    EXPECT_FALSE(doc.billTo.cc.has_value());
    EXPECT_FALSE(doc.discount.has_value());
    EXPECT_FALSE(doc.taxRateBps.has_value());
    EXPECT_FALSE(doc.serviceAddress.has_value());
    EXPECT_FALSE(doc.issuedOn.has_value());
    ASSERT_EQ(doc.schedule.size(), 1);
    EXPECT_EQ(doc.schedule[0].label, "z");

    struct Rate {
        std::optional<qint64> ppm;
        std::optional<qint64> bps;
        qint64 effective;
    };
    // The ppm rate wins whenever it is set, even at 0. Otherwise basis points are multiplied by
    // 100, so 825 gives 82500. The largest 64-bit value cannot be multiplied, and the result stays
    // at that maximum instead of wrapping round.
    const QList<Rate> rates{
        {1234, 825, 1234},
        {std::nullopt, 825, 82500},
        {std::nullopt, std::nullopt, 0},
        {0, 825, 0},
        {std::nullopt, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max()}};
    for (const auto& r : rates) {
        InvoiceDocument d;
        d.taxRatePpm = r.ppm;
        d.taxRateBps = r.bps;
        EXPECT_EQ(d.effectiveTaxRatePpm(), r.effective);
    }
    // An empty cc list and an absent one are different values, and equality has to see that.
    InvoiceDocument withCc = bare;
    withCc.billTo.cc = QList<QString>{};
    EXPECT_NE(withCc, bare);
}

TEST(InvoiceRecords, DetailListsAndPaymentIdentities) {
    // Installment s2 has a numeric amount and is dropped, while s1 merely loses its bad optional
    // fields and gets the status "pending". Payments are more tolerant: all three objects stay,
    // whatever their fields hold, and just the text and the null go. One of three events and one
    // of two revisions survive.
    const auto detail = decode<CustomerInvoiceDetail>(R"({"invoice":)" + invoice() + R"(,
        "installments":[{"id":"s1","amount":"600.25","status":3,"revision":"2","paidAt":"x"},{"id":"s2","amount":600.25}],
        "payments":[{"id":"p1","amount":"100.00","occurredAt":"2026-01-05T10:00:00Z"},
                    {"amount":"50.00","occurredAt":"2026-01-05"},{"amount":12.5,"id":7},"cash",null],
        "events":[{"id":"e1","kind":"sent","createdAt":"2026-01-01"},{"id":"e2","kind":"x","createdAt":"2026-01-01","payload":"p"},
                  {"id":"e3","kind":"x","createdAt":"2026-01-01","actor":{"name":"n"}}],
        "revisions":[{"id":"r1","revision":1,"createdAt":"2026-01-01","totals":{"total":"1.00","lineAmounts":["1.00"]}},
                     {"id":"r2","revision":2,"createdAt":"2026-01-01","totals":{"lineAmounts":["1.00",1]}}],
        "convertedInvoice":{"number":"Q-1"},"sourceQuote":{"id":"q1"}})");
    ASSERT_EQ(detail.installments.size(), 1);
    EXPECT_EQ(detail.installments[0].status, "pending");
    EXPECT_EQ(detail.installments[0].amount, "600.25");
    EXPECT_FALSE(detail.installments[0].revision.has_value());
    EXPECT_FALSE(detail.installments[0].paidAt.has_value());

    ASSERT_EQ(detail.payments.size(), 3);
    EXPECT_EQ(detail.payments[0].amount(), "100.00");
    EXPECT_TRUE(detail.payments[0].occurredAt().has_value());
    EXPECT_FALSE(detail.payments[1].occurredAt().has_value()); // a bare day is not an instant
    EXPECT_FALSE(detail.payments[2].amount().has_value());     // a number is not money text
    // Payments without an identifier keep identities of their own.
    QSet<QString> ids;
    for (const auto& payment : detail.payments)
        ids.insert(payment.id());
    // Three distinct identities for three payments: two payments sharing an identity would shrink
    // the set.
    EXPECT_EQ(ids.size(), 3);
    EXPECT_EQ(detail.payments[0].id(), "p1");

    ASSERT_EQ(detail.events.size(), 1);
    ASSERT_EQ(detail.revisions.size(), 1);
    EXPECT_EQ(detail.revisions[0].totals->total, "1.00");
    EXPECT_FALSE(detail.convertedInvoice.has_value());
    EXPECT_EQ(detail.sourceQuote->id, "q1");

    // Payments are written back whole.
    const auto written = QJsonDocument::fromJson(OrvaneCoding::encode(detail)).object();
    EXPECT_EQ(written.value("payments").toArray().at(0).toObject().value("amount").toString(), "100.00");
    // A converted invoice without an id reads as absent, so there is nothing to write back.
    EXPECT_FALSE(written.contains("convertedInvoice"));
    EXPECT_THROW(decode<CustomerInvoiceDetail>(R"({"invoice":)" + invoice() + R"(,"events":{}})"),
                 DecodingError);
    // The invoice itself is the one part of the detail shown to be indispensable; the lists beside
    // it may be missing.
    EXPECT_THROW(decode<CustomerInvoiceDetail>(R"({"payments":[]})"), DecodingError);
}

} // namespace orvane::ORVANE_TEST_FILE
