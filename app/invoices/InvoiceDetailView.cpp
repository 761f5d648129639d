/*
 * Shows one invoice or quote as a sheet of paper, with its payments below it and buttons to edit
 * it on the web or save its PDF. The invoice store owns the data: load() asks it for the detail,
 * and its change signals pass through scheduleRender() to render(), which reads invoice() afresh
 * and rebuilds the whole widget tree. The built widgets are throwaway, so anything that must
 * outlast a rebuild belongs in a member, as m_loaded does. The two coroutines can outlive the view
 * and therefore hold guarded pointers that they test after waiting. The saved PDF is the store's
 * bytes, not a print of the sheet on screen.
 */
#include "app/invoices/InvoiceDetailView.h"

#include "kit/workspace/WorkspaceStore.h"

#include <QDir>
#include <QFileDialog>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include "app/clients/ClientsPageParts.h"
#include "app/invoices/InvoicesTableView.h"
#include "app/shell/AppModel.h"
#include "design/helpers/ExternalLink.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Chips.h"
#include "design/views/StateViews.h"
#include "design/views/TokenLabel.h"
#include "kit/app/AppServices.h"
#include "kit/app/WebHandoff.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/errors/PresentableError.h"
#include "kit/stores/InvoiceStore.h"
#include "kit/workspace/RelativeDate.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// Paper is printed matter: the same light colours in both appearances.
namespace Paper {
const QColor background(0xFF, 0xFF, 0xFF);
// Three strengths of text: ink for names, titles and main amounts, inkSecondary for supporting
// lines, inkTertiary for captions and terms.
const QColor ink(0x17, 0x21, 0x2B);
const QColor inkSecondary(0x55, 0x5A, 0x61);
const QColor inkTertiary(0x8B, 0x90, 0x97);
const QColor rule(0xC9, 0xD0, 0xD6);
const QColor ruleLight(0xEC, 0xEE, 0xF0);
} // namespace Paper

// Text on the sheet takes a fixed QColor, where text outside it uses TokenLabel with a colour
// function.
QLabel* paperText(const QString& text, const QFont& font, const QColor& color,
                  Qt::Alignment alignment = Qt::AlignLeft) {
    auto* label = new QLabel(text);
    // Names, notes and descriptions are data. Left on its default, QLabel would guess the format
    // and could render a description such as "<b>Design</b>" as markup instead of showing it as
    // typed.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setWordWrap(true);
    label->setAlignment(alignment);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

QWidget* rule(const QColor& color) {
    auto* line = new QWidget;
    line->setFixedHeight(1);
    // A plain child widget does not paint its palette's Window colour by default; without this the
    // line would be invisible.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, color);
    line->setPalette(palette);
    return line;
}

// A missing day gives a dash, so the "Issued", "Due" and "Expires" lines keep their place on the
// sheet.
QString dayText(const std::optional<CalendarDay>& day) {
    return day ? RelativeDate::dueDay(*day) : u"\u2014"_s;
}

// Paints the sheet itself instead of filling its background, so the corners outside the rounded
// path stay transparent and the page colour shows there.
class PaperSheet : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(path, Paper::background);
    }
};

} // namespace

// m_invoices is read from m_stores because the parameter has already been moved from, so m_stores
// must stay declared before m_invoices in the class.
InvoiceDetailView::InvoiceDetailView(QString invoiceId, std::shared_ptr<WorkspaceStores> stores,
                                     AppModel* app, MacRouter* router, QWidget* parent)
    : QWidget(parent)
    , m_id(std::move(invoiceId))
    , m_stores(std::move(stores))
    , m_app(app)
    , m_router(router)
    , m_invoices(m_stores ? m_stores->invoices() : nullptr) {
    setObjectName(u"InvoiceDetailView"_s);
    fillWithToken(this, [] { return OrvaneColor::background(); });
    // The save dialog sits behind a replaceable function. A cancelled dialog returns an empty
    // path, which becomes nullopt and ends downloadPDF() without a message.
    chooseFile = [this](const QString& proposed) -> std::optional<QString> {
        const QString path = QFileDialog::getSaveFileName(this, u"Save PDF"_s, proposed);
        return path.isEmpty() ? std::nullopt : std::optional(path);
    };
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    if (m_invoices) {
        connect(m_invoices, &InvoiceStore::invoicesChanged, this, &InvoiceDetailView::scheduleRender);
        connect(m_invoices, &InvoiceStore::detailsChanged, this, &InvoiceDetailView::scheduleRender);
    }
    // Rendering before loading puts something on screen at once: the invoice if the store already
    // has it, otherwise the loading row. The task returned by load() can be dropped, as a QCoro
    // coroutine starts immediately and runs on without its Task object.
    render();
    load(this);
}

// Prefers the fetched detail and falls back to the entry in the list, so an invoice opened from
// the list can be drawn before its detail arrives. The result is a copy, which stays valid when
// the store changes later.
std::optional<CustomerInvoice> InvoiceDetailView::invoice() const {
    if (!m_invoices)
        return std::nullopt;
    const auto detail = m_invoices->details().constFind(m_id);
    if (detail != m_invoices->details().cend())
        return detail->invoice;
    for (const CustomerInvoice& listed : m_invoices->invoices()) {
        if (listed.id == m_id)
            return listed;
    }
    return std::nullopt;
}

// Takes the view as a guarded pointer instead of using this, because the view may be closed while
// the request is running. The outcome is not returned: render() finds it in the store, either as a
// detail or as a recorded failure.
QCoro::Task<void> InvoiceDetailView::load(QPointer<InvoiceDetailView> self) {
    if (!self || !self->m_invoices)
        co_return;
    self->m_loaded = false;
    QPointer<InvoiceStore> store = self->m_invoices;
    co_await store->detail(self->m_id);
    if (!self)
        co_return;
    // Set only after the wait, as render() reads it as permission to show a failure or "not
    // found". Before that, a missing invoice just means loading.
    self->m_loaded = true;
    self->render();
}

// Gathers a burst of store signals into one rebuild. If invoicesChanged and detailsChanged fire in
// the same pass of the event loop, the second call finds the flag set and returns, and render()
// runs once.
void InvoiceDetailView::scheduleRender() {
    if (m_renderScheduled)
        return;
    m_renderScheduled = true;
    // With this view as the timer's context, the callback is dropped if the view is destroyed
    // first. The flag is cleared before render() so that a change signalled during the rebuild
    // schedules another one.
    QTimer::singleShot(0, this, [this] {
        m_renderScheduled = false;
        render();
    });
}

// The order of the branches is the rule: an invoice at hand wins over everything, so a failed
// refresh does not replace content already known. Failure and "not found" come next and need a
// finished load; what remains is loading.
void InvoiceDetailView::render() {
    QWidget* next = nullptr;
    if (const auto shown = invoice()) {
        m_shown = Shown::content;
        next = buildContent(*shown);
    } else if (const auto failure = m_loaded && m_invoices ? m_invoices->detailFailure(m_id) : std::nullopt) {
        // Only the service's "not found" means the invoice is gone; anything else can be retried.
        m_shown = Shown::failed;
        // The retry handler is held by a widget, so it guards the view rather than capturing this.
        QPointer<InvoiceDetailView> self(this);
        next = new ErrorStateView(failure->message(), failure->requestId(), [self] {
            if (self) {
                // Cleared before render() so that the failure branch is skipped and the loading
                // row replaces the error at once. load() clears it too, but does not render until
                // the request has ended.
                self->m_loaded = false;
                self->render();
                load(self);
            }
        });
    } else if (m_loaded) {
        // The load has ended with neither an invoice nor a recorded failure.
        m_shown = Shown::notFound;
        next = new EmptyStateView(u"doc.text"_s, u"Invoice not found"_s,
                                  u"It may have been deleted, or you may not have access."_s);
    } else {
        m_shown = Shown::loading;
        next = new LoadingRow(u"Loading invoice…"_s);
    }
    if (m_current) {
        m_layout->removeWidget(m_current);
        // The old tree is hidden now and deleted later, because render() can be running inside a
        // click handler of that very tree, as with retry. Deleting it directly would destroy the
        // button and its handler while they are still in use.
        m_current->hide();
        m_current->deleteLater();
    }
    m_current = next;
    m_layout->addWidget(next, 1);
}

// Builds a new scroll area for each render, so the scroll position starts at the top again after a
// store change.
QWidget* InvoiceDetailView::buildContent(const CustomerInvoice& shown) {
    auto* column = new QWidget;
    // 800 for the sheet plus the column's side margins of 28 + 28 = 56. Change the margins below
    // and this sum together.
    column->setMaximumWidth(800 + 56);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(28, 20, 28, 40);
    layout->setSpacing(20);

    {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(new PillView(shown.displayStatus.title(), invoiceStatusTone(shown.displayStatus)));
        // The attention text is optional, and an empty one is treated like a missing one.
        if (shown.attention && !shown.attention->isEmpty()) {
            row->addWidget(new TokenLabel(*shown.attention, OrvaneFont::subheadline(),
                                          [] { return OrvaneColor::warn(); }));
        }
        row->addStretch(1);
        auto* edit = new QPushButton(u"Edit on the web"_s);
        ExternalLink::mark(edit);
        connect(edit, &QPushButton::clicked, this, &InvoiceDetailView::editOnWeb);
        row->addWidget(edit);
        auto* download = new QPushButton(u"Download PDF"_s);
        download->setObjectName(u"DownloadPDF"_s);
        // The lambda discards both the button's checked flag and the returned task; the download
        // carries on by itself.
        connect(download, &QPushButton::clicked, this, [this] { downloadPDF(); });
        row->addWidget(download);
        layout->addLayout(row);
    }
    // Points into the tree being built, so it is replaced with each new content and must not be
    // kept across renders.
    m_paper = buildPaper(shown);
    layout->addWidget(m_paper);

    // Without a store this is a default iterator that must not be compared or read. The condition
    // below therefore tests m_invoices first. An invoice known only from the list has no detail
    // and shows no payments section.
    const auto detail = m_invoices ? m_invoices->details().constFind(m_id)
                                   : QHash<QString, CustomerInvoiceDetail>::const_iterator();
    if (m_invoices && detail != m_invoices->details().cend() && !detail->payments.isEmpty()) {
        layout->addWidget(new SectionHeaderView(u"Payments"_s, int(detail->payments.size())));
        // A payment that names no currency is shown in the invoice's own.
        for (const InvoicePayment& payment : detail->payments) {
            auto* row = new QHBoxLayout;
            const auto at = payment.occurredAt();
            row->addWidget(new TokenLabel(at ? RelativeDate::absolute(*at) : u"\u2014"_s,
                                          OrvaneFont::figures(OrvaneFont::Style::callout),
                                          [] { return OrvaneColor::textSecondary(); }));
            row->addStretch(1);
            // Each payment in its own currency, never summed with others.
            row->addWidget(new TokenLabel(
                invoiceMoney(payment.amount(), payment.currency().value_or(shown.currency)),
                OrvaneFont::figures(OrvaneFont::Style::callout), [] { return OrvaneColor::textBody(); }));
            layout->addLayout(row);
        }
    }
    layout->addStretch(1);

    auto* holder = new QWidget;
    auto* centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, 0, 0, 0);
    // The column outweighs the side stretches 100 to 1, so in a narrow window it takes nearly all
    // the width. Once it reaches its maximum the stretches share the rest: at 1056 wide the column
    // gets 856 and each side about 100.
    centre->addStretch(1);
    centre->addWidget(column, 100);
    centre->addStretch(1);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(holder);
    return scroll;
}

// Lays out the sheet from top to bottom: issuer and facts, recipient, title, line items, totals,
// then notes and terms. It reads only the invoice passed in, not the store.
QWidget* InvoiceDetailView::buildPaper(const CustomerInvoice& shown) {
    auto* paper = new PaperSheet;
    paper->setObjectName(u"InvoicePaper"_s);
    auto* shadow = new QGraphicsDropShadowEffect(paper);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 2);
    shadow->setColor(QColor(0, 0, 0, 40));
    paper->setGraphicsEffect(shadow);
    auto* layout = new QVBoxLayout(paper);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(24);
    // An invoice without a document still gets a sheet: the names are blank, and there are no
    // address lines, items, notes or terms, while number, dates and totals come from the invoice
    // itself.
    const InvoiceDocument document = shown.document.value_or(InvoiceDocument{});
    const QString currency = shown.currency;
    // A quote shows the day it expires where other kinds show the day they are due.
    const bool quote = shown.kind.kind() == InvoiceKind::quote;

    {
        auto* top = new QHBoxLayout;
        auto* issuer = new QVBoxLayout;
        issuer->setSpacing(4);
        issuer->addWidget(paperText(document.business.legalName, OrvaneFont::headline(), Paper::ink));
        for (const QString& line : document.business.addressLines)
            issuer->addWidget(paperText(line, OrvaneFont::subheadline(), Paper::inkSecondary));
        top->addLayout(issuer, 1);
        auto* facts = new QVBoxLayout;
        facts->setSpacing(4);
        facts->addWidget(paperText(shown.kind.title().toUpper(), OrvaneFont::subheadline(QFont::Medium),
                                   Paper::inkTertiary, Qt::AlignRight));
        // An invoice that has no number yet is labelled "Draft" in its place.
        facts->addWidget(paperText(shown.number.value_or(u"Draft"_s),
                                   OrvaneFont::font(OrvaneFont::Style::headline, QFont::DemiBold), Paper::ink,
                                   Qt::AlignRight));
        facts->addWidget(paperText(u"Issued "_s + dayText(shown.issuedOn), OrvaneFont::subheadline(),
                                   Paper::inkSecondary, Qt::AlignRight));
        facts->addWidget(
            paperText(quote ? u"Expires "_s + dayText(shown.expiresOn) : u"Due "_s + dayText(shown.dueOn),
                      OrvaneFont::subheadline(), Paper::inkSecondary, Qt::AlignRight));
        top->addLayout(facts);
        layout->addLayout(top);
    }
    layout->addWidget(rule(Paper::rule));
    {
        auto* billTo = new QVBoxLayout;
        billTo->setSpacing(4);
        billTo->addWidget(
            paperText(u"Bill to"_s, OrvaneFont::subheadline(QFont::Medium), Paper::inkTertiary));
        billTo->addWidget(paperText(document.billTo.name, OrvaneFont::body(QFont::Medium), Paper::ink));
        for (const QString& line : document.billTo.addressLines)
            billTo->addWidget(paperText(line, OrvaneFont::subheadline(), Paper::inkSecondary));
        layout->addLayout(billTo);
    }
    layout->addWidget(paperText(shown.title, OrvaneFont::title(), Paper::ink));
    {
        auto* items = new QVBoxLayout;
        items->setSpacing(0);
        for (const InvoiceDocument::LineItem& item : document.lineItems) {
            // A heading groups the items under it: it is set in medium weight and has no price.
            // Any other kind is treated as a priced item.
            const bool heading = item.kind == u"heading"_s;
            auto* row = new QHBoxLayout;
            row->setContentsMargins(0, 8, 0, 8);
            row->addWidget(paperText(item.description,
                                     OrvaneFont::body(heading ? QFont::Medium : QFont::Normal), Paper::ink),
                           1);
            if (!heading) {
                // Quantity is text and defaults to "1", so an item without one still reads as one
                // times its unit price. No line total is worked out here.
                row->addWidget(paperText(item.quantity.value_or(u"1"_s) + u" \u00D7 "_s +
                                             invoiceMoney(item.unitAmount, currency),
                                         OrvaneFont::figures(OrvaneFont::Style::subheadline),
                                         Paper::inkSecondary, Qt::AlignRight));
            }
            items->addLayout(row);
            items->addWidget(rule(Paper::ruleLight));
        }
        layout->addLayout(items);
    }
    {
        auto* totals = new QVBoxLayout;
        totals->setSpacing(4);
        totals->addWidget(paperText(u"Total "_s + invoiceMoney(shown.total, currency),
                                    OrvaneFont::font(OrvaneFont::Style::headline, QFont::DemiBold),
                                    Paper::ink, Qt::AlignRight));
        // Amounts are compared as text. The line is left out when there is no paid amount or when
        // it is exactly "0"; Total and Due are always shown.
        if (shown.amountPaid && *shown.amountPaid != u"0"_s) {
            totals->addWidget(paperText(u"Paid "_s + invoiceMoney(shown.amountPaid, currency),
                                        OrvaneFont::subheadline(), Paper::inkSecondary, Qt::AlignRight));
        }
        totals->addWidget(paperText(u"Due "_s + invoiceMoney(shown.amountDue, currency),
                                    OrvaneFont::body(QFont::Medium), Paper::ink, Qt::AlignRight));
        layout->addLayout(totals);
    }
    // Empty notes and terms get no label at all, since even a blank one would add another gap of
    // 24 to the sheet.
    if (document.notes && !document.notes->isEmpty())
        layout->addWidget(paperText(*document.notes, OrvaneFont::subheadline(), Paper::inkSecondary));
    if (document.terms && !document.terms->isEmpty())
        layout->addWidget(paperText(*document.terms, OrvaneFont::subheadline(), Paper::inkTertiary));
    return paper;
}

// An unnumbered invoice gives "invoice.pdf". The number is used as it is, so a name meant for a
// path has to go through proposedPath().
QString InvoiceDetailView::proposedFileName(const CustomerInvoice& invoice) {
    return invoice.number.value_or(u"invoice"_s) + u".pdf"_s;
}

QString InvoiceDetailView::proposedPath(const CustomerInvoice& invoice, const QString& downloads) {
    QString name = proposedFileName(invoice);
    // A slash in the number would otherwise be read as a folder. With downloads
    // "/home/ann/Downloads" and number "2024/017", the result is
    // "/home/ann/Downloads/2024-017.pdf".
    name.replace(u'/', u'-').replace(u'\\', u'-');
    // Falls back to the home folder when the system reports no downloads location.
    return QDir(downloads.isEmpty() ? QDir::homePath() : downloads).filePath(name);
}

void InvoiceDetailView::editOnWeb() {
    ClientsPage::openServerPage(m_app, WebHandoff::WebPage::invoiceEditor(m_id));
}

// Fetches first and asks for a place afterwards, so a failed download is reported without the user
// having chosen a file for nothing.
QCoro::Task<void> InvoiceDetailView::downloadPDF() {
    QPointer<InvoiceDetailView> self(this);
    // Copied out of the view so that an error can still be reported if the view closes during the
    // request. The invoice is also copied here, and the file name comes from that copy even if the
    // store changes meanwhile.
    QPointer<AppModel> app = m_app;
    QPointer<InvoiceStore> store = m_invoices;
    const auto shown = invoice();
    if (!store || !shown)
        co_return;
    QByteArray bytes;
    try {
        bytes = co_await store->pdf(m_id);
    } catch (...) {
        if (app)
            app->showError(std::current_exception());
        co_return;
    }
    // Checked before chooseFile, a member of the view, is used. Closing the view during the
    // download drops the bytes without a message.
    if (!self)
        co_return;
    // An error page or a sign-in form is not saved under a ".pdf" name.
    if (!bytes.startsWith("%PDF-")) {
        if (app) {
            app->showError(std::make_exception_ptr(
                PresentableError(u"Download failed"_s, u"The server did not send a PDF. Try again later."_s,
                                 std::nullopt, true, std::nullopt)));
        }
        co_return;
    }
    const QString proposed =
        proposedPath(*shown, QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    // An unset chooseFile counts as a cancelled dialog; calling an empty function would throw.
    const auto path = chooseFile ? chooseFile(proposed) : std::nullopt;
    if (!path)
        co_return;
    // QSaveFile writes to a temporary file and puts it in place only on commit(), so a failed save
    // leaves an existing file of that name as it was. The tests run in order: a failed open or a
    // short write skips commit(), and the partial file is discarded when the object goes out of
    // scope.
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (app) {
            app->showError(std::make_exception_ptr(PresentableError(
                u"Could not save the PDF"_s, file.errorString(), std::nullopt, false, std::nullopt)));
        }
    }
}

} // namespace orvane
