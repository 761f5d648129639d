#pragma once

#include <QDateTime>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include "api/crm/CompanyRecords.h"
#include "api/crm/DealRecords.h"
#include "kit/stores/ClientViews.h"
#include "kit/stores/LoadState.h"

#include <memory>
#include <optional>

#include <QDialog>

namespace orvane {

class AppModel;
class ClientsFilterBar;
class ClientsStore;
class LoadMoreRow;
class LoadStateView;
class LoadsOnce;
class MacRouter;
class PageHead;
class PageTable;
class WorkspaceStore;
class WorkspaceStores;

// One row of the companies table.
struct CompanyTableRow {
    QString id;
    QString name;
    QString domain;
    QString location;
    qint64 openDeals = 0;
    std::optional<QDateTime> lastContacted; // none: never

    CompanyTableRow(const Company& company, qint64 openDeals);
    friend bool operator==(const CompanyTableRow&, const CompanyTableRow&) = default;
};

// The root page of the Companies section, the twin of the contacts page: the companies of the
// store's saved view with their open-deal counts.
class CompaniesTableView : public QWidget {
    Q_OBJECT
public:
    CompaniesTableView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                       QWidget* parent = nullptr);

    // The rows of these companies in the order a person expects of names; a company's count
    // is its deals neither closed nor archived.
    static QList<CompanyTableRow> makeRows(const QList<Company>& companies, const QList<Deal>& deals);

    const QList<CompanyTableRow>& rows() const { return m_rows; }
    QList<CompanyTableRow> displayedRows() const;
    PageTable* table() const { return m_table; }
    PageHead* head() const { return m_head; }
    ClientsFilterBar* filterBar() const { return m_filter; }
    LoadStateView* loadView() const { return m_loadView; }
    QWidget* emptyState() const { return m_empty; }
    QString countText() const;
    QString query() const { return m_query; }
    void setQuery(const QString& text);

    // The context menu of a row, filled but not shown.
    QMenu* makeRowMenu(const QString& id, QWidget* parent);
    void startCreating();
    void startEditing(const QString& id);
    QDialog* sheet() const { return m_sheet; }

private:
    void syncSource();
    void syncLoad();
    void syncEmptyState();
    void syncFooter();
    void syncColumns();
    void openCompany(const QString& id);

    AppModel* m_app;
    QPointer<MacRouter> m_router;
    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<ClientsStore> m_clients;
    QPointer<WorkspaceStore> m_workspace;

    QString m_query;
    QList<CompanyTableRow> m_rows;
    std::optional<std::pair<QList<Company>, QList<Deal>>> m_source;
    std::optional<QString> m_dealsTitle;
    PageHead* m_head = nullptr;
    ClientsFilterBar* m_filter = nullptr;
    LoadStateView* m_loadView = nullptr;
    PageTable* m_table = nullptr;
    QPointer<QWidget> m_empty;
    std::optional<QString> m_emptyKey;
    QPointer<LoadMoreRow> m_footer;
    LoadsOnce* m_loads = nullptr;
    QPointer<QDialog> m_sheet;
};

} // namespace orvane
