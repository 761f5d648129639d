/*
 * Drives the invoice list, the invoice page and the PDF download on the work-views fixture, with a
 * scripted back end between the stores and the demo data. A test scripts the back end, refreshes
 * the store or opens a page, then reads rows, labels, figures or toasts. The store keeps what it
 * last read, so a change to the back end's invoices shows after another refresh. Pages load
 * through coroutines, so tests wait on a state of the page wherever the list does not already hold
 * the invoice. A second fixture leaves the back end unscripted and downloads the demo's own PDF.
 */
#include "app/invoices/InvoiceDetailView.h"
#include "app/invoices/InvoicesTableView.h"
#include "design/helpers/PageHelpers.h"
#include "design/page/PageViewPicker.h"
#include "design/views/StatStripView.h"
#include "kit/demo/DemoData.h"
#include "kit/stores/InvoiceStore.h"
#include "tests/app/work/WorkViewsFixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using namespace Qt::StringLiterals;

// The PDF answer is scripted per test.
class InvoicePdfBackend : public WorkViewsBackend {
public:
    using WorkViewsBackend::WorkViewsBackend;
    // Answers with the same bytes whatever the id, and as often as it is asked, until the test
    // sets others.
    QCoro::Task<QByteArray> downloadInvoicePDF(QString, CancellationToken) override {
        QByteArray answer = pdfAnswer; // g++ 12 would move from a member named in co_return
        co_return answer;
    }
    QByteArray pdfAnswer;
    // Fails once when failNext is set, then goes back to the demo's answer, so one test can see a
    // failure and the retry after it.
    QCoro::Task<CustomerInvoiceDetail> getInvoice(QString id, CancellationToken cancel) override {
        if (failNext) {
            // Copied out first, because reset() destroys the stored error. Clearing it before the
            // throw is what makes the failure happen a single time.
            APIError error = *failNext;
            failNext.reset();
            throw error;
        }
        CustomerInvoiceDetail detail = co_await DemoBackend::getInvoice(id, cancel);
        co_return detail;
    }
    // Set before the page is built, since the page's first fetch uses it up.
    std::optional<APIError> failNext;

    // The service's figures for invoices, summed whatever the invoices' currencies.
    QCoro::Task<InvoiceListPage> listInvoices(InvoiceListQuery query, CancellationToken cancel) override {
        // The page of invoices stays as the base class gives it, and its totals alone are
        // replaced.
        InvoiceListPage page = co_await WorkViewsBackend::listInvoices(std::move(query), cancel);
        InvoiceTotals totals;
        totals.outstanding = QStringLiteral("1200");
        totals.overdue = QStringLiteral("0");
        totals.paid = QStringLiteral("50");
        // The map has an entry for "invoice" and none for quotes, which the test of the figures
        // relies on when it switches the kind.
        page.totals = QMap<QString, InvoiceTotals>{{QStringLiteral("invoice"), totals}};
        co_return page;
    }
};

class InvoicePagesTest : public WorkViewsFixture {
protected:
    void SetUp() override {
        // Set before the base SetUp runs, so that the fixture starts with this back end. It reads
        // the clock through a callback, so it sees the fixture's clock as it stands at each call.
        pdf = std::make_shared<InvoicePdfBackend>([this] { return clock; });
        backend = pdf;
        WorkViewsFixture::SetUp();
        signIn();
        // The list has to be in before a test starts: several take its first invoice, or expect a
        // page to show content without waiting.
        await(stores->invoices()->refresh());
        ASSERT_FALSE(stores->invoices()->invoices().isEmpty());
    }
    // The same object as the fixture's backend, kept under its own type so that tests can reach
    // pdfAnswer and failNext.
    std::shared_ptr<InvoicePdfBackend> pdf;
};

// Moves today around one fixed due day instead of looking for invoices with different due days, so
// each edge of the groups is checked on the same row.
TEST_F(InvoicePagesTest, RowsFollowTheGroupOfTheirDueDay) {
    const CustomerInvoice* sent = nullptr;
    for (const CustomerInvoice& invoice : stores->invoices()->invoices()) {
        // There is no break, so the last match is used. The due day is required because it is
        // dereferenced below.
        if (invoice.displayStatus.kind() == InvoiceStatus::sent && invoice.dueOn)
            sent = &invoice;
    }
    ASSERT_TRUE(sent);
    const CalendarDay due = *sent->dueOn;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // Builds the rows afresh for the given day and returns the group of the chosen invoice.
    const auto groupOn = [&](const CalendarDay& today) {
        for (const InvoiceTableRow& row :
             InvoicesTableView::makeRows(*stores->invoices(), stores->clients(), today)) {
            if (row.id == sent->id)
                return row.group;
        }
        // A missing row gives an empty group, which equals none of the expected names and so fails
        // the comparison.
        return QString();
    };
    // Both ends of the range count: an invoice due on the 20th is in this group on the 20th, with
    // 0 days left, and on the 6th, with 14. On the 5th, with 15 left, it is due later, and on the
    // 21st it is overdue.
    EXPECT_EQ(groupOn(due), "Due in the next 14 days");
    EXPECT_EQ(groupOn(due.adding(-14, zone)), "Due in the next 14 days");
    EXPECT_EQ(groupOn(due.adding(-15, zone)), "Due later");
    EXPECT_EQ(groupOn(due.adding(1, zone)), "Overdue");

    // Each total is in its invoice's own currency.
    const auto rows = InvoicesTableView::makeRows(*stores->invoices(), stores->clients(), due);
    // Rows are matched to invoices by id, so the check does not depend on the order makeRows gives
    // them.
    for (const InvoiceTableRow& row : rows) {
        for (const CustomerInvoice& invoice : stores->invoices()->invoices()) {
            if (invoice.id == row.id) {
                EXPECT_EQ(row.total, invoiceMoney(invoice.total, invoice.currency));
            }
        }
    }
}

// Invoice amounts travel in cents and deal values in whole units: the deposit on the $18,400
// kitchen deal reads $9,200.00, and no demo invoice or quote asks more than its deal is worth.
TEST_F(InvoicePagesTest, ADemoInvoiceReadsInTheSameUnitAsItsDeal) {
    // Gives nothing both for an unknown deal and for a deal without a value, so the caller skips
    // the two alike.
    const auto dealValue = [](const QString& dealId) -> std::optional<double> {
        for (const Deal& deal : DemoData::deals())
            if (deal.id == dealId && deal.valueAmount)
                return deal.valueAmount->toDouble();
        return std::nullopt;
    };
    // Counts the pairs really compared. Without it the loop would pass even if no demo invoice
    // were linked to a deal with a value.
    int compared = 0;
    for (const CustomerInvoice& invoice : DemoData::invoices()) {
        const auto value = invoice.dealId ? dealValue(*invoice.dealId) : std::nullopt;
        if (!value)
            continue;
        ++compared;
        // A total that cannot be turned into major units becomes an empty string, which reads as
        // 0.0 and fails the check that follows.
        const double total = majorUnitsText(invoice.total, invoice.currency).value_or(QString()).toDouble();
        EXPECT_GT(total, 0.0) << invoice.id.toStdString();
        EXPECT_LE(total, *value) << invoice.id.toStdString() << " asks more than its deal is worth";
    }
    EXPECT_GE(compared, 2);

    const QString deposit = u"invoice-deposit"_s;
    ASSERT_EQ(dealValue(u"deal-kitchen"_s), 18400.0);
    // A list and not one string, so a deposit that is missing from the rows or appears twice fails
    // as well as a wrong amount.
    QStringList depositTotals;
    for (const InvoiceTableRow& row :
         InvoicesTableView::makeRows(*stores->invoices(), stores->clients(), InvoiceStore::today(clock)))
        if (row.id == deposit)
            depositTotals.append(row.total);
    // Half of the deal's 18400. An amount taken in the wrong unit would be off by a factor of a
    // hundred.
    EXPECT_EQ(depositTotals, QStringList{"$9,200.00"});
    InvoiceDetailView page(deposit, stores, app.get(), router.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.shown() == InvoiceDetailView::Shown::content; }, 5000));
    QStringList texts;
    // Searches the whole tree below the page, so the labels are found however deep the layout
    // nests them.
    for (const QLabel* label : page.findChildren<QLabel*>())
        texts.append(label->text());
    EXPECT_TRUE(texts.contains("Total $9,200.00")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("Due $9,200.00"));
    EXPECT_TRUE(texts.contains("1 × $9,200.00")) << "the line item too";
}

TEST_F(InvoicePagesTest, OfflineOffersRetryAndOnlyANotFoundSaysGone) {
    // An invoice no list holds: the page depends on the detail fetch alone.
    pdf->failNext = APIError::transport(URLError{URLError::notConnectedToInternet});
    InvoiceDetailView page("invoice-elsewhere", stores, app.get(), router.get());
    // A failed fetch counts as loaded too, so this wait ends for either outcome and the next line
    // tells which one it was.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.isLoaded(); }, 5000));
    EXPECT_EQ(page.shown(), InvoiceDetailView::Shown::failed);
    QPushButton* retry = nullptr;
    for (QPushButton* button : page.findChildren<QPushButton*>()) {
        if (button->text() == "Try again")
            retry = button;
    }
    ASSERT_TRUE(retry);
    // The retry reaches the service again, which says the invoice does not exist.
    retry->click();
    // The scripted error was spent on the first fetch, so this one goes through to the demo data,
    // which has no such invoice.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.shown() == InvoiceDetailView::Shown::notFound; }, 5000));
    // A missing invoice is an answer and not a failure, so the store must no longer hold the
    // transport error of the first try.
    EXPECT_FALSE(stores->invoices()->detailFailure("invoice-elsewhere"));
}

TEST_F(InvoicePagesTest, TheFiguresShowOnlyWhenEveryInvoiceIsInOneCurrency) {
    InvoicesTableView table(app.get(), router.get(), stores);
    // The strip's three items in their fixed order, with no third value on any of them. The
    // amounts come in already formatted.
    const auto figures = [](const QString& outstanding, const QString& overdue, const QString& paid) {
        return QList<StatItem>{{"Outstanding", outstanding, std::nullopt},
                               {"Overdue", overdue, std::nullopt},
                               {"Paid", paid, std::nullopt}};
    };
    EXPECT_EQ(table.statItems(),
              figures(invoiceMoney("1200", "USD"), invoiceMoney("0", "USD"), invoiceMoney("50", "USD")));
    // The strip must show what statItems() computes, so both are checked: the value and the widget
    // fed from it.
    EXPECT_EQ(table.statStrip()->items(), *table.statItems());
    EXPECT_FALSE(table.statStrip()->isHidden());

    // Mixed currencies: the service's sums add unlike amounts, so there is no strip.
    pdf->invoices.first().currency = "EUR";
    await(stores->invoices()->refresh());
    EXPECT_FALSE(table.statItems());
    EXPECT_TRUE(table.statStrip()->isHidden());
    // A quote in another currency does not count against the invoices' figures.
    for (CustomerInvoice& invoice : pdf->invoices)
        invoice.currency = invoice.kind == InvoiceKind::quote ? "EUR" : "GBP";
    await(stores->invoices()->refresh());
    // The sums are the same 1200, 0 and 50 as before. The currency is taken from the invoices and
    // not from the totals, which carry none.
    EXPECT_EQ(table.statItems(),
              figures(invoiceMoney("1200", "GBP"), invoiceMoney("0", "GBP"), invoiceMoney("50", "GBP")));

    // No totals for quotes: no strip.
    stores->invoices()->setKind(InvoiceKind::quote);
    // Changing the kind starts a new read. The figures are looked at once it has ended, when the
    // answer for quotes is in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !stores->invoices()->load().isRefreshing; }, 5000));
    EXPECT_FALSE(table.statItems());
    EXPECT_TRUE(table.statStrip()->isHidden());
}

// At the window's smallest width the tabs and the totals each keep a line and show whole.
TEST_F(InvoicePagesTest, TheTotalsSitUnderTheTabsWholeInANarrowWindow) {
    InvoicesTableView table(app.get(), router.get(), stores);
    table.resize(736, 540); // a 960 × 600 window beside the sidebar
    table.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !table.statStrip()->isHidden(); }, 5000));
    auto* tabs = table.findChild<PageViewPicker*>();
    ASSERT_TRUE(tabs);
    // turn: for what is already posted (layout, paint)
    QTest::qWait(20);
    // Both rectangles are mapped into the table's coordinates, because a widget's own position is
    // relative to its parent and the two could not be compared otherwise.
    const QRect tabsRect(tabs->mapTo(&table, QPoint(0, 0)), tabs->size());
    const QRect stripRect(table.statStrip()->mapTo(&table, QPoint(0, 0)), table.statStrip()->size());
    // QRect's bottom() is top + height - 1, so tabs at 0 with a height of 30 end at 29 and a strip
    // right below them starts at 30.
    EXPECT_GE(stripRect.top(), tabsRect.bottom());
    EXPECT_TRUE(tabs->showsPills());
    // At least as wide as its size hint, so the figures are not squeezed. The check on the right
    // edge then makes sure the strip is not cut off by the table.
    EXPECT_GE(table.statStrip()->width(), table.statStrip()->sizeHint().width());
    EXPECT_LE(stripRect.right(), table.width());
}

TEST_F(InvoicePagesTest, ThePdfIsWrittenWhereChosenAndANonPdfAnswerIsRefused) {
    const CustomerInvoice invoice = stores->invoices()->invoices().first();
    InvoiceDetailView page(invoice.id, stores, app.get(), router.get());
    // No wait is needed: the invoice comes from the list read in SetUp, so the page has content as
    // soon as it is built.
    ASSERT_EQ(page.shown(), InvoiceDetailView::Shown::content);
    EXPECT_EQ(InvoiceDetailView::proposedFileName(invoice), invoice.number.value_or("invoice") + ".pdf");

    const QByteArray expected("%PDF-1.4\n%%EOF\n");
    pdf->pdfAnswer = expected;
    QTemporaryDir out;
    const QString path = out.filePath("saved.pdf");
    QStringList proposed;
    // Takes the place of the save dialog: it records each proposed path and answers with a file in
    // the temporary folder.
    page.chooseFile = [&](const QString& name) -> std::optional<QString> {
        proposed.append(name);
        return path;
    };
    await(page.downloadPDF());
    // The dialog opens in the Downloads folder with the invoice's name, not the working folder.
    ASSERT_EQ(proposed.size(), 1);
    EXPECT_EQ(proposed.first(),
              InvoiceDetailView::proposedPath(
                  invoice, QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), expected);
    written.close();
    // Removed so that the check for the file below can only be met by the second download writing
    // nothing.
    QFile::remove(path);

    // A sign-in page in place of the document. The answer is judged by its content before the
    // dialog opens, so the person is not asked where to save something that is no PDF.
    pdf->pdfAnswer = "<html><body>Sign in</body></html>";
    await(page.downloadPDF());
    EXPECT_EQ(proposed.size(), 1); // no file was asked for
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(toastTitles(), QStringList{"Download failed"});
}

TEST(InvoicePdfPath, ProposesTheInvoicesNameInTheDownloadsFolder) {
    // An invoice with nothing set but its number, the one field these cases vary.
    const auto numbered = [](std::optional<QString> number) {
        CustomerInvoice invoice;
        invoice.number = std::move(number);
        return invoice;
    };
    // An invoice without a number falls back to "invoice", and a folder that already ends in a
    // slash does not get a second one.
    const struct {
        std::optional<QString> number;
        QString downloads;
        QString expected;
    } cases[] = {
        {QString("INV-0007"), "/home/rowan/Downloads", "/home/rowan/Downloads/INV-0007.pdf"},
        {std::nullopt, "/home/rowan/Downloads/", "/home/rowan/Downloads/invoice.pdf"},
        // A number is a name, not a path: its slashes lead into no other folder.
        {QString("2024/07"), "/home/rowan/Downloads", "/home/rowan/Downloads/2024-07.pdf"},
        {QString("../x"), "/home/rowan/Downloads", "/home/rowan/Downloads/..-x.pdf"},
        // No Downloads folder known: the home folder.
        {QString("Q-1"), "", QDir::home().filePath("Q-1.pdf")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InvoiceDetailView::proposedPath(numbered(c.number), c.downloads), c.expected)
            << c.number.value_or("-").toStdString();
    }
}

// The demo's own back end, as the demo runs it.
class DemoInvoicePagesTest : public WorkViewsFixture {
protected:
    // Leaves the fixture's back end as it is, so the PDF comes from the demo and not from
    // pdfAnswer.
    void SetUp() override {
        WorkViewsFixture::SetUp();
        signIn();
        await(stores->invoices()->refresh());
    }
};

TEST_F(DemoInvoicePagesTest, DownloadingAPdfInTheDemoSavesTheInvoice) {
    InvoiceDetailView page("invoice-deposit", stores, app.get(), router.get());
    ASSERT_EQ(page.shown(), InvoiceDetailView::Shown::content);
    QTemporaryDir out;
    const QString path = out.filePath("INV-0001.pdf");
    page.chooseFile = [&](const QString&) -> std::optional<QString> { return path; };
    await(page.downloadPDF());
    // A refused download raises a toast, as the scripted test shows, so an empty list means that
    // this one went through. The titles are printed if it did not.
    EXPECT_TRUE(toastTitles().isEmpty()) << toastTitles().join(", ").toStdString();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // The number must be readable in the raw bytes, which ties the file to this invoice and not
    // just to the PDF format.
    EXPECT_TRUE(bytes.contains("INV-0001"));
}

TEST_F(InvoicePagesTest, ThePaperStaysLightInTheDarkAppearance) {
    const CustomerInvoice invoice = stores->invoices()->invoices().first();
    InvoiceDetailView page(invoice.id, stores, app.get(), router.get());
    page.resize(900, 700);
    page.show();
    ASSERT_TRUE(page.paper());
    // Waits for the layout to give the paper a real width, since a picture grabbed earlier would
    // not show the sheet as it is laid out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.paper()->width() > 100; }, 2000));
    const QImage image = page.paper()->grab().toImage();
    // Samples the middle of the top edge, 8 pixels down: in an image 600 wide that is the point
    // (300, 8).
    const QColor corner = image.pixelColor(image.width() / 2, 8);
    EXPECT_EQ(corner, QColor(Qt::white));
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
