#pragma once

#include <QPointer>
#include <QWidget>

#include "api/invoices/CustomerInvoice.h"
#include "design/tokens/OrvaneEnums.h"
#include "design/views/StatStripView.h"
#include "kit/app/WebHandoff.h"
#include "kit/stores/InvoiceStore.h"

#include <memory>
#include <optional>

namespace orvane {

class AppModel;
class ClientsStore;
class LoadStateView;
class LoadsOnce;
class MacRouter;
class PageHead;
class PageTable;
class PageViewPicker;
class WorkspaceStores;

// One row of the invoices table.
struct InvoiceTableRow {
    QString id;
    QString number; // "Draft" without one
    QString title;
    QString clientName;
    QString statusLabel;
    std::optional<OrvaneTone> statusTone;
    QString total;    // in the invoice's own currency
    double totalSort; // 0 when the amount does not read
    std::optional<CalendarDay> due;
    QString group;

    friend bool operator==(const InvoiceTableRow&, const InvoiceTableRow&) = default;
};

// The tone of an invoice's status pill.
std::optional<OrvaneTone> invoiceStatusTone(const InvoiceStatus& status);
// An amount in a currency, read with a point for decimals; "—" when it does not read.
QString invoiceMoney(const std::optional<QString>& amount, const QString& currency);

// The root page of the Invoices section: the invoices or quotes of the workspace, ordered by
// collection group (overdue, due soon, due later, drafts, paid, void, other).
class InvoicesTableView : public QWidget {
    Q_OBJECT
public:
    InvoicesTableView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                      QWidget* parent = nullptr);

    // The rows of the store's invoices grouped on `today`, group after group.
    static QList<InvoiceTableRow> makeRows(const InvoiceStore& store, const ClientsStore* clients,
                                           const CalendarDay& today);

    const QList<InvoiceTableRow>& rows() const { return m_rows; }
    PageTable* table() const { return m_table; }
    PageHead* head() const { return m_head; }
    PageViewPicker* kindPicker() const { return m_picker; }
    // The header's figures for the kind shown; none when the service sent no totals for it.
    std::optional<QList<StatItem>> statItems() const;
    StatStripView* statStrip() const { return m_strip; }

private:
    void syncSource();
    void syncLoad();
    void syncEmptyState();
    void openWeb(const WebHandoff::WebPage& page);

    AppModel* m_app;
    QPointer<MacRouter> m_router;
    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<InvoiceStore> m_invoices;
    QPointer<ClientsStore> m_clients;
    QList<InvoiceTableRow> m_rows;
    PageHead* m_head = nullptr;
    PageViewPicker* m_picker = nullptr;
    StatStripView* m_strip = nullptr;
    LoadStateView* m_loadView = nullptr;
    PageTable* m_table = nullptr;
    QPointer<QWidget> m_empty;
    std::optional<QString> m_emptyKey;
    LoadsOnce* m_loads = nullptr;
};

} // namespace orvane
