#include "app/invoices/InvoicesTableView.h"

#include "kit/workspace/WorkspaceStore.h"

#include <algorithm>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/clients/ClientsPageParts.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "design/helpers/DecimalAmount.h"
#include "design/helpers/ExternalLink.h"
#include "design/helpers/PageHelpers.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/page/PageTable.h"
#include "design/page/PageViewPicker.h"
#include "design/page/SectionLoading.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Chips.h"
#include "design/views/ElidedLine.h"
#include "kit/app/AppServices.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/ClientsStore.h"
#include "kit/workspace/RelativeDate.h"

using namespace Qt::StringLiterals;

namespace orvane {

std::optional<OrvaneTone> invoiceStatusTone(const InvoiceStatus& status) {
    switch (status.kind()) {
    case InvoiceStatus::sent:
    case InvoiceStatus::partiallyPaid:
        return OrvaneTone::warn;
    case InvoiceStatus::paid:
    case InvoiceStatus::accepted:
        return OrvaneTone::ok;
    case InvoiceStatus::voided:
    case InvoiceStatus::declined:
    case InvoiceStatus::expired:
    case InvoiceStatus::overdue:
        return OrvaneTone::bad;
    default:
        return std::nullopt;
    }
}

QString invoiceMoney(const std::optional<QString>& amount, const QString& currency) {
    return minorUnitsDisplayText(amount,
                                 currency.isEmpty() ? std::nullopt : std::optional<QString>(currency));
}

namespace {

QString clientNameOf(const CustomerInvoice& invoice, const ClientsStore* clients) {
    if (clients) {
        if (const auto company = clients->company(invoice.companyId))
            return company->name;
        if (const auto contact = clients->contact(invoice.contactId))
            return contact->name;
    }
    if (invoice.document && !invoice.document->billTo.name.isEmpty())
        return invoice.document->billTo.name;
    return u"\u2014"_s;
}

// The clients section loads too: a row names its client as the client's page does, whether or
// not a client page was opened before.
QCoro::Task<void> loadInvoices(QPointer<InvoiceStore> store, QPointer<ClientsStore> clients,
                               CancellationToken cancel) {
    if (!store)
        co_return;
    InvoiceStore* owner = store.data();
    auto operation = [store](CancellationToken) -> QCoro::Task<void> {
        if (store)
            co_await store->restoreAndRefresh();
    };
    co_await coalesceSectionLoad(owner, operation, cancel);
    if (clients && !cancel.isCancelled())
        co_await ClientsPage::loadSection(clients, cancel);
}

QCoro::Task<void> refreshInvoices(QPointer<InvoiceStore> store) {
    if (store)
        co_await store->refresh();
}

} // namespace

QList<InvoiceTableRow> InvoicesTableView::makeRows(const InvoiceStore& store, const ClientsStore* clients,
                                                   const CalendarDay& today) {
    QList<InvoiceTableRow> rows;
    for (const InvoiceStore::GroupedInvoices& group : store.grouped(today)) {
        for (const CustomerInvoice& invoice : group.invoices) {
            bool ok = false;
            const double total = invoice.total.toDouble(&ok);
            const bool quote = invoice.kind.kind() == InvoiceKind::quote;
            rows.append(InvoiceTableRow{
                invoice.id,
                invoice.number.value_or(u"Draft"_s),
                invoice.title,
                clientNameOf(invoice, clients),
                invoice.displayStatus.title(),
                invoiceStatusTone(invoice.displayStatus),
                invoiceMoney(invoice.total, invoice.currency),
                ok ? total : 0,
                quote && !invoice.dueOn ? invoice.expiresOn : invoice.dueOn,
                InvoiceStore::title(group.group),
            });
        }
    }
    return rows;
}

InvoicesTableView::InvoicesTableView(AppModel* app, MacRouter* router,
                                     std::shared_ptr<WorkspaceStores> stores, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_stores(std::move(stores))
    , m_invoices(m_stores ? m_stores->invoices() : nullptr)
    , m_clients(m_stores ? m_stores->clients() : nullptr) {
    setObjectName(u"InvoicesTableView"_s);
    fillWithToken(this, [] { return OrvaneColor::windowBackground(); });

    auto* newOnWeb =
        new QPushButton(OrvaneSymbols::icon(u"plus"_s, OrvaneColor::textBody(), 14), u"New on the web"_s);
    ExternalLink::mark(newOnWeb);
    connect(newOnWeb, &QPushButton::clicked, this, [this] { openWeb(WebHandoff::WebPage::newInvoice()); });
    const InvoiceKind current = m_invoices ? m_invoices->kind() : InvoiceKind(InvoiceKind::invoice);
    m_picker =
        new PageViewPicker({{u"invoice"_s, u"Invoices"_s}, {u"quote"_s, u"Quotes"_s}}, current.wireValue());
    connect(m_picker, &PageViewPicker::selectionChanged, this, [this](const QVariant& value) {
        if (m_invoices)
            m_invoices->setKind(InvoiceKind::fromWire(value.toString()));
    });
    m_strip = new StatStripView({});
    m_strip->hide();
    // The totals on a line of their own under the tabs: beside them they pressed the tabs and
    // were cut in a narrow window.
    auto* controls = new QWidget;
    auto* stacked = new QVBoxLayout(controls);
    stacked->setContentsMargins(0, 0, 0, 0);
    stacked->setSpacing(10);
    stacked->addWidget(m_picker, 0, Qt::AlignLeft);
    stacked->addWidget(m_strip);
    m_head = new PageHead(u"Invoices"_s, std::nullopt, std::nullopt, {newOnWeb}, {controls});

    m_table = new PageTable;
    // A narrow window leaves columns out: the head names them, and hovering a row tells them.
    showHiddenColumns(m_table, m_head);
    m_table->setRowHeight(36);
    m_loadView = new LoadStateView(
        u"Loading invoices…"_s, [store = m_invoices] { refreshInvoices(store); }, m_table);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_head);
    layout->addWidget(m_loadView, 1);

    const auto textColumn = [this](const QString& title, PageColumnWidth width,
                                   QString InvoiceTableRow::*field, QFont font,
                                   std::function<QColor()> color) {
        PageColumn column;
        column.title = title;
        column.width = width;
        column.sortKey = [this, field](int i) { return PageSortKey::text(m_rows[i].*field); };
        column.cell = [this, field, font, color](int i) {
            PageCell cell;
            const QString text = m_rows[i].*field;
            cell.accessibleText = text;
            cell.contentWidth = QFontMetrics(font).horizontalAdvance(text);
            cell.paint = [text, font, color](QPainter& painter, const QRect& rect) {
                drawElidedLine(painter, rect, text, font, color());
            };
            return cell;
        };
        return column;
    };
    QList<PageColumn> columns;
    columns.append(textColumn(u"Number"_s, PageColumnWidth::fixed(90), &InvoiceTableRow::number,
                              OrvaneFont::monospaced(OrvaneFont::Style::subheadline),
                              [] { return OrvaneColor::textTertiary(); }));
    {
        PageColumn column = textColumn(u"Title"_s, PageColumnWidth::flex(180, 2.4), &InvoiceTableRow::title,
                                       OrvaneFont::body(), [] { return OrvaneColor::textPrimary(); });
        column.namesRow = true;
        column.cell = [this](int i) {
            PageCell cell;
            const QString text = m_rows[i].title;
            cell.accessibleText = text;
            cell.contentWidth = 14 + 8 + QFontMetrics(OrvaneFont::body()).horizontalAdvance(text);
            cell.paint = [text](QPainter& painter, const QRect& rect) {
                const int size = 14;
                OrvaneSymbols::icon(u"doc.text"_s, OrvaneColor::textTertiary(), size)
                    .paint(&painter, QRect(rect.left(), rect.center().y() - size / 2, size, size));
                drawElidedLine(painter, rect.adjusted(size + 8, 0, 0, 0), text, OrvaneFont::body(),
                               OrvaneColor::textPrimary());
            };
            return cell;
        };
        columns.append(column);
    }
    // In a narrow window the client, whom the invoice is for, stays after every other column; the
    // figures give room down to their texts first.
    columns.append(textColumn(u"Client"_s, PageColumnWidth::flex(120, 1.4), &InvoiceTableRow::clientName,
                              OrvaneFont::callout(), [] { return OrvaneColor::textSecondary(); }));
    columns.last().keptLongest = true;
    {
        PageColumn column;
        column.title = u"Status"_s;
        column.width = PageColumnWidth::fixed(120);
        column.sortKey = [this](int i) { return PageSortKey::text(m_rows[i].statusLabel); };
        column.cell = [this](int i) {
            PageCell cell;
            const QString text = m_rows[i].statusLabel;
            const auto tone = m_rows[i].statusTone;
            cell.accessibleText = text;
            cell.contentWidth = PageCell::textWidth(OrvaneFont::subheadline(QFont::Medium), text);
            cell.paint = [text, tone](QPainter& painter, const QRect& rect) {
                drawElidedLine(painter, rect, text, OrvaneFont::subheadline(QFont::Medium),
                               tone ? toneColor(*tone) : OrvaneColor::textSecondary());
            };
            return cell;
        };
        columns.append(column);
    }
    {
        PageColumn column;
        column.title = u"Total"_s;
        column.width = PageColumnWidth::fixed(110);
        column.alignment = Qt::AlignRight;
        column.sortKey = [this](int i) { return PageSortKey::number(qint64(m_rows[i].totalSort * 100)); };
        column.cell = [this](int i) {
            PageCell cell;
            const QString text = m_rows[i].total;
            cell.accessibleText = text;
            cell.contentWidth =
                PageCell::textWidth(OrvaneFont::figures(OrvaneFont::Style::subheadline), text);
            cell.paint = [text](QPainter& painter, const QRect& rect) {
                painter.setFont(OrvaneFont::figures(OrvaneFont::Style::subheadline));
                painter.setPen(OrvaneColor::textBody());
                painter.drawText(rect, Qt::AlignRight | Qt::AlignVCenter,
                                 painter.fontMetrics().elidedText(text, Qt::ElideLeft, rect.width()));
            };
            return cell;
        };
        columns.append(column);
    }
    {
        PageColumn column;
        column.title = u"Due"_s;
        column.width = PageColumnWidth::fixed(90);
        // Rows without a day go last when ascending.
        column.sortKey = [this](int i) {
            const auto& due = m_rows[i].due;
            return PageSortKey::number(due ? due->year * 10000 + due->month * 100 + due->day
                                           : std::numeric_limits<qint64>::max());
        };
        column.cell = [this](int i) {
            PageCell cell;
            const QString text = m_rows[i].due ? RelativeDate::dueDay(*m_rows[i].due) : u"\u2014"_s;
            cell.accessibleText = text;
            cell.contentWidth = PageCell::textWidth(OrvaneFont::callout(), text);
            cell.paint = [text](QPainter& painter, const QRect& rect) {
                drawElidedLine(painter, rect, text, OrvaneFont::callout(), OrvaneColor::textSecondary());
            };
            return cell;
        };
        columns.append(column);
    }
    // The group's least width holds its longest title, so a narrow table leaves the column out
    // (the head names it, a row's hover tells it) rather than cutting "Due in the next 14 days".
    double groupWidth = 90;
    for (const InvoiceStore::Group group : InvoiceStore::allGroups())
        groupWidth = std::max(
            groupWidth, double(PageCell::textWidth(OrvaneFont::subheadline(), InvoiceStore::title(group))));
    columns.append(textColumn(u"Group"_s, PageColumnWidth::flex(groupWidth, 1.0), &InvoiceTableRow::group,
                              OrvaneFont::subheadline(), [] { return OrvaneColor::textTertiary(); }));
    columns.last().givesWay = 2;
    m_table->setColumns(columns);
    m_table->setOpen(openAs<QString>([this](const QString& id) {
        if (m_router)
            m_router->push(ContentSelection::of(ContentSelection::Kind::invoice, id));
    }));
    m_table->setMenu([this](const QVariant& value, QMenu* menu) {
        const QString id = value.toString();
        menu->addAction(u"Open"_s, this, [this, id] {
            if (m_router)
                m_router->push(ContentSelection::of(ContentSelection::Kind::invoice, id));
        });
        ExternalLink::mark(menu->addAction(u"Edit on the web"_s, this,
                                           [this, id] { openWeb(WebHandoff::WebPage::invoiceEditor(id)); }));
    });

    if (m_invoices) {
        connect(m_invoices, &InvoiceStore::invoicesChanged, this, &InvoicesTableView::syncSource);
        connect(m_invoices, &InvoiceStore::totalsChanged, this, &InvoicesTableView::syncSource);
        connect(m_invoices, &InvoiceStore::kindChanged, this, [this] {
            m_picker->setSelection(m_invoices->kind().wireValue());
            syncSource();
            syncEmptyState();
        });
        connect(m_invoices, &InvoiceStore::loadChanged, this, &InvoicesTableView::syncLoad);
    }
    if (m_clients) {
        connect(m_clients, &ClientsStore::companiesChanged, this, &InvoicesTableView::syncSource);
        connect(m_clients, &ClientsStore::contactsChanged, this, &InvoicesTableView::syncSource);
    }
    syncSource();
    syncLoad();

    const int token = m_router ? int(m_router->refreshToken()) : 0;
    m_loads = new LoadsOnce(
        this,
        [store = m_invoices, clients = m_clients](CancellationToken cancel) {
            return loadInvoices(store, clients, cancel);
        },
        token);
    if (m_router) {
        m_loads->setPathEmpty(m_router->path().isEmpty());
        connect(m_router, &MacRouter::refreshTokenChanged, m_loads,
                [this] { m_loads->setToken(int(m_router->refreshToken())); });
        connect(m_router, &MacRouter::pathChanged, m_loads,
                [this] { m_loads->setPathEmpty(m_router->path().isEmpty()); });
    }
}

std::optional<QList<StatItem>> InvoicesTableView::statItems() const {
    if (!m_invoices)
        return std::nullopt;
    const auto totals = m_invoices->totals().constFind(m_invoices->kind().wireValue());
    if (totals == m_invoices->totals().cend())
        return std::nullopt;
    // The service sums each kind whatever the invoices' currencies: its figures are money only
    // when every invoice they cover is in one currency. That is known once the whole list is
    // here; before that, or when currencies mix, the figures would add unlike amounts.
    if (m_invoices->nextCursor())
        return std::nullopt;
    std::optional<QString> currency;
    for (const CustomerInvoice& invoice : m_invoices->invoices()) {
        if (!(invoice.kind == m_invoices->kind()))
            continue;
        if (currency && *currency != invoice.currency)
            return std::nullopt;
        currency = invoice.currency;
    }
    if (!currency || currency->isEmpty())
        return std::nullopt;
    const auto figure = [&currency](const std::optional<QString>& amount) {
        return invoiceMoney(amount, *currency);
    };
    return QList<StatItem>{{u"Outstanding"_s, figure(totals->outstanding), std::nullopt},
                           {u"Overdue"_s, figure(totals->overdue), std::nullopt},
                           {u"Paid"_s, figure(totals->paid), std::nullopt}};
}

void InvoicesTableView::syncSource() {
    if (!m_invoices)
        return;
    auto rows = makeRows(*m_invoices, m_clients, InvoiceStore::today(QDateTime::currentDateTime()));
    const auto figures = statItems();
    m_strip->setItems(figures.value_or(QList<StatItem>()));
    m_strip->setVisible(figures.has_value());
    if (rows == m_rows && m_table->rowCount() == rows.size())
        return;
    m_rows = std::move(rows);
    m_table->setRows(int(m_rows.size()), [this](int i) { return QVariant(m_rows[i].id); });
}

void InvoicesTableView::syncLoad() {
    if (!m_invoices)
        return;
    m_loadView->setLoad(m_invoices->load().forView());
    syncEmptyState();
}

void InvoicesTableView::syncEmptyState() {
    if (!m_invoices)
        return;
    std::optional<QString> key;
    if (m_invoices->load().hasData)
        key = m_invoices->kind().wireValue();
    if (key == m_emptyKey)
        return;
    m_emptyKey = key;
    QPointer<QWidget> old = m_empty;
    QWidget* next = nullptr;
    if (key) {
        const bool quote = m_invoices->kind().kind() == InvoiceKind::quote;
        next = new PageEmptyState(
            u"doc.text"_s, quote ? u"No quotes yet"_s : u"No invoices yet"_s,
            quote ? u"Send a quote for your client to accept, then turn it into an invoice."_s
                  : u"Create an invoice and send it to your client. Once it\u2019s out, this page shows what "
                    u"you\u2019re owed and who to chase."_s,
            ViewAction{u"New "_s + m_invoices->kind().title().toLower() + u" on the web"_s,
                       [this] { openWeb(WebHandoff::WebPage::newInvoice()); }, true});
    }
    m_empty = next;
    m_table->setEmptyView(next);
    if (old)
        old->deleteLater();
}

void InvoicesTableView::openWeb(const WebHandoff::WebPage& page) {
    ClientsPage::openServerPage(m_app, page);
}

} // namespace orvane
