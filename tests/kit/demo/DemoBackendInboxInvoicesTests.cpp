/*
 * Checks the notification inbox and the customer invoices of the demo back end. The inbox tests
 * replace the seeded notifications with four known entries, then compare what listing and marking
 * return with the stored list. The invoice tests keep the seed and edit single fields of it,
 * addressed by position: 0 is invoice-deposit, 1 invoice-progress and 2 quote-reception. They
 * follow those edits through the list filters, the totals per kind, the events in the detail and
 * the PDF text.
 */
#include "tests/kit/demo/DemoBackendFixture.h"

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;

namespace {

NotificationInboxEntry entry(const QString& id, const QDateTime& createdAt, std::optional<QDateTime> readAt,
                             const QString& category, const QString& reason) {
    NotificationInboxEntry entry;
    entry.id = id;
    entry.createdAt = createdAt;
    entry.readAt = std::move(readAt);
    entry.payload.title = id;
    entry.reasons = {NotificationReason{category, reason}};
    return entry;
}

QStringList ids(const QList<NotificationInboxEntry>& entries) {
    QStringList list;
    for (const NotificationInboxEntry& e : entries)
        list.append(e.id);
    return list;
}

NotificationQuery query(NotificationFilter filter, qint64 limit,
                        std::optional<QString> cursor = std::nullopt) {
    NotificationQuery query;
    query.filter = filter;
    query.limit = limit;
    query.cursor = std::move(cursor);
    return query;
}

} // namespace

// Three of the four entries are unread. The two mentions have different categories, so filtering
// by category instead of reason would miss one.
class DemoInbox : public test::DemoBackendTest {
protected:
    void SetUp() override {
        // Stored out of time order, to see that listing sorts a copy.
        backend->notifications = {
            entry("old-read", DemoData::date(-3), DemoData::date(-2), "statusChanges", "follower"),
            entry("newest-mention", DemoData::dateHours(-1), std::nullopt, "commentsAndReplies", "mention"),
            entry("middle-follower", DemoData::dateHours(-5), std::nullopt, "statusChanges", "follower"),
            entry("older-mention", DemoData::date(-1), std::nullopt, "assignments", "mention"),
        };
    }
};

TEST_F(DemoInbox, ListingSortsNewestFirstFiltersAndLimits) {
    const QList<NotificationInboxEntry> stored = backend->notifications;
    NotificationInboxPage page = await(backend->listNotifications(query(NotificationFilter::all, 10), {}));
    EXPECT_EQ(ids(page.notifications),
              (QStringList{"newest-mention", "middle-follower", "older-mention", "old-read"}));
    // Unread entries are counted over the whole inbox: the page limited to 2 and the empty one
    // below also report 3.
    EXPECT_EQ(page.unreadCount, 3);
    EXPECT_FALSE(page.nextCursor.has_value());
    EXPECT_EQ(backend->notifications, stored);

    page = await(backend->listNotifications(query(NotificationFilter::mentions, 10), {}));
    EXPECT_EQ(ids(page.notifications), (QStringList{"newest-mention", "older-mention"}));

    // Three entries match; the limit is applied after filtering and sorting, so the oldest of
    // them, older-mention, is cut.
    page = await(backend->listNotifications(query(NotificationFilter::unread, 2), {}));
    EXPECT_EQ(ids(page.notifications), (QStringList{"newest-mention", "middle-follower"}));
    EXPECT_EQ(page.unreadCount, 3);

    // Zero is a real limit that gives an empty page, not a request for everything.
    page = await(backend->listNotifications(query(NotificationFilter::all, 0), {}));
    EXPECT_TRUE(page.notifications.isEmpty());
    EXPECT_EQ(page.unreadCount, 3);

    // The cursor is not read, and an unknown filter keeps everything.
    EXPECT_EQ(await(backend->listNotifications(query(NotificationFilter::all, 3, QString("cursor-1")), {})),
              await(backend->listNotifications(query(NotificationFilter::all, 3), {})));
    EXPECT_EQ(await(backend->listNotifications(query(NotificationFilter::withUnknown("pinned"), 10), {}))
                  .notifications.size(),
              4);
}

TEST_F(DemoInbox, MarkingOneReadOrUnread) {
    clock = DemoData::dateHours(2);
    // The entry was already read two days ago; marking it by id again moves its time to now,
    // unlike marking all, which keeps it.
    await(backend->setNotificationRead("old-read", true, {}));
    EXPECT_EQ(backend->notifications[0].readAt, clock);

    await(backend->setNotificationRead("newest-mention", false, {}));
    EXPECT_FALSE(backend->notifications[1].readAt.has_value());
    await(backend->setNotificationRead("old-read", false, {}));
    EXPECT_EQ(await(backend->unreadCount({})), 4);

    const QList<NotificationInboxEntry> before = backend->notifications;
    expectFailure(awaitError<APIError>(backend->setNotificationRead("missing", true, {})), 404,
                  "Notification not found.");
    EXPECT_EQ(backend->notifications, before);
}

TEST_F(DemoInbox, MarkAllReadCountsWhatItChanged) {
    clock = DemoData::dateHours(1);
    EXPECT_EQ(await(backend->markAllNotificationsRead({})), 3);
    EXPECT_EQ(backend->notifications[0].readAt, DemoData::date(-2)); // already read: kept
    // Starts at 1 because entry 0 was read before the call and kept its time.
    for (qsizetype i = 1; i < backend->notifications.size(); ++i)
        EXPECT_EQ(backend->notifications[i].readAt, clock);
    EXPECT_EQ(await(backend->markAllNotificationsRead({})), 0);
    EXPECT_EQ(await(backend->unreadCount({})), 0);
}

class DemoInvoices : public test::DemoBackendTest {
protected:
    InvoiceListPage list(InvoiceListQuery query) {
        return await(backend->listInvoices(std::move(query), {}));
    }
    static QStringList ids(const InvoiceListPage& page) {
        QStringList list;
        for (const CustomerInvoice& invoice : page.invoices)
            list.append(invoice.id);
        return list;
    }
    // A kind missing from the map yields default totals here, so tests check the keys separately
    // where the set of kinds matters.
    static InvoiceTotals totals(const InvoiceListPage& page, const QString& kind = "invoice") {
        return page.totals->value(kind);
    }
};

TEST_F(DemoInvoices, UnfilteredListHasEverythingAndTheTotals) {
    backend->invoices[0].archivedAt = clock;
    InvoiceListQuery query;
    query.limit = 1;
    query.cursor = QString("ignored");
    const InvoiceListPage page = list(query);
    // An archived invoice stays in the list, and neither the limit of 1 nor the cursor has an
    // effect: three rows come back.
    EXPECT_EQ(ids(page), (QStringList{"invoice-deposit", "invoice-progress", "quote-reception"}));
    EXPECT_FALSE(page.nextCursor.has_value());
    ASSERT_TRUE(page.totals.has_value());
    EXPECT_EQ(page.totals->keys(), (QStringList{"invoice", "quote"})); // by kind, never by currency
    EXPECT_EQ(totals(page).outstanding, QString("920000"));
    EXPECT_EQ(totals(page).overdue, QString("0"));
    EXPECT_EQ(totals(page).paid, QString("320000"));
}

TEST_F(DemoInvoices, FiltersAndWhatTheTotalsCount) {
    // A paid quote counts towards paid; only sent invoices count as outstanding.
    backend->invoices[2].status = InvoiceStatus::paid;
    backend->invoices[2].displayStatus = InvoiceStatus::paid;
    backend->invoices[2].amountPaid = "15000";
    InvoiceListQuery quotes;
    quotes.kind = InvoiceKind::quote;
    InvoiceListPage page = list(quotes);
    EXPECT_EQ(ids(page), QStringList{"quote-reception"});
    EXPECT_EQ(page.totals->keys(), QStringList{"quote"});
    EXPECT_EQ(totals(page, "quote").outstanding, QString("0"));
    EXPECT_EQ(totals(page, "quote").paid, QString("15000"));

    // The status filter reads the display status; the totals read the status.
    backend->invoices[0].displayStatus = InvoiceStatus::overdue;
    InvoiceListQuery overdue;
    overdue.status = QString("overdue");
    page = list(overdue);
    EXPECT_EQ(ids(page), QStringList{"invoice-deposit"});
    // Showing as overdue leaves the status at sent, so the amount still counts as outstanding; the
    // filter for sent below finds nothing, as the deposit now shows overdue.
    EXPECT_EQ(totals(page).outstanding, QString("920000"));
    InvoiceListQuery sent;
    sent.status = QString("sent");
    EXPECT_TRUE(ids(list(sent)).isEmpty());

    backend->invoices[1].displayStatus = InvoiceStatus::partiallyPaid;
    backend->invoices[1].companyId = std::nullopt;
    InvoiceListQuery partial;
    partial.status = QString("partially_paid");
    EXPECT_EQ(ids(list(partial)), QStringList{"invoice-progress"});
    InvoiceListQuery company;
    company.companyId = QString("company-pennick");
    // An invoice whose company is cleared does not match a company filter.
    EXPECT_TRUE(ids(list(company)).isEmpty());
}

TEST_F(DemoInvoices, AmountsThatAreNotWholeNumbersCountAsZero) {
    const QList<std::pair<QString, QString>> cases{
        {"+100", "100"}, {"-100", "-100"}, {"12.50", "0"},
        {" 100", "0"},   {"", "0"},        {"99999999999999999999", "0"},
    };
    // Each amount goes into the one invoice that feeds the outstanding total. A sign is accepted,
    // but a fraction or a leading space makes the whole text count as zero, so 12.50 does not
    // become 12. The 20-digit value does not fit in 64 bits and also gives zero; it is not cut to
    // the largest number as a sum is.
    for (const auto& [amount, expected] : cases) {
        backend->invoices[0].amountDue = amount;
        EXPECT_EQ(totals(list(InvoiceListQuery{})).outstanding, expected) << amount.toStdString();
    }
    // A sum past the 64-bit range stops at its end rather than wrapping round.
    backend->invoices[0].amountDue = "9223372036854775807";
    // This invoice has to be sent to count at all; adding its 5 to the largest 64-bit value would
    // otherwise wrap to a negative sum.
    backend->invoices[1].status = InvoiceStatus::sent;
    backend->invoices[1].amountDue = "5";
    EXPECT_EQ(totals(list(InvoiceListQuery{})).outstanding, QString("9223372036854775807"));
}

TEST_F(DemoInvoices, DetailHasTheEventsOfItsDates) {
    const CustomerInvoiceDetail paid = await(backend->getInvoice("invoice-progress", {}));
    EXPECT_EQ(paid.invoice, DemoData::invoices()[1]);
    ASSERT_EQ(paid.events.size(), 3);
    EXPECT_EQ(paid.events[0].id, "invoice-progress-created");
    EXPECT_EQ(paid.events[0].createdAt, DemoData::date(-9));
    EXPECT_EQ(paid.events[1].kind, "sent");
    EXPECT_EQ(paid.events[2].id, "invoice-progress-paid");
    EXPECT_EQ(paid.events[2].createdAt, DemoData::date(-3));
    EXPECT_FALSE(paid.events[2].payload.has_value());
    EXPECT_TRUE(paid.payments.isEmpty());
    EXPECT_FALSE(paid.sourceQuote.has_value());

    // Events come from the dates that are set: without a sent date, and with no paid date on this
    // invoice, just the created event is left.
    backend->invoices[0].sentAt = std::nullopt;
    const CustomerInvoiceDetail draft = await(backend->getInvoice("invoice-deposit", {}));
    ASSERT_EQ(draft.events.size(), 1);
    EXPECT_EQ(draft.events[0].kind, "created");

    expectFailure(awaitError<APIError>(backend->getInvoice("invoice-missing", {})), 404,
                  "Invoice not found.");
}

TEST_F(DemoInvoices, ThePdfIsTheInvoiceThePageDraws) {
    // Amounts are drawn in the default locale's style, so it is fixed here; another one could
    // write 9.200,00 and break the text search below.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The searches below look for PDF strings, which sit in parentheses, and so depend on page
    // content being written uncompressed. The bill-to text is left open because the name follows
    // it.
    const QByteArray deposit = await(backend->downloadInvoicePDF("invoice-deposit", {}));
    EXPECT_TRUE(deposit.startsWith("%PDF-"));
    EXPECT_TRUE(deposit.endsWith("%%EOF\n"));
    // Amounts travel in cents: 920000 is $9,200.00. Dashes are written in the font's own hyphen.
    for (const QByteArray text :
         {"(Invoice INV-0001)", "(Kitchen remodel - deposit)", "(Total $9,200.00)", "(Bill to: "})
        EXPECT_TRUE(deposit.contains(text)) << text.toStdString();
    // The cast matters where char is signed: byte 0xE9 would be -23 there and slip past the
    // comparison with 0x7E.
    EXPECT_TRUE(std::none_of(deposit.cbegin(), deposit.cend(), [](char c) {
        return static_cast<unsigned char>(c) > 0x7E;
    })) << "text stays in the font's ASCII";
    EXPECT_TRUE(await(backend->downloadInvoicePDF("quote-reception", {})).contains("(Expires "));

    expectFailure(awaitError<APIError>(backend->downloadInvoicePDF("nothing", {})), 404,
                  "Invoice not found.");
    // The default locale is shared by the whole process, so later tests must not inherit the one
    // set above.
    QLocale::setDefault(QLocale::system());
}

} // namespace orvane::ORVANE_TEST_FILE
