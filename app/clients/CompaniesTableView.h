#pragma once

#include <QDateTime>

#include "api/crm/CompanyRecords.h"
#include "api/crm/DealRecords.h"
#include "app/clients/ClientsTablePage.h"

#include <memory>
#include <optional>

namespace orvane {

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
class CompaniesTableView : public ClientsTablePage {
    Q_OBJECT
public:
    CompaniesTableView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                       QWidget* parent = nullptr);

    // The rows of these companies in the order a person expects of names; a company's count
    // is its deals neither closed nor archived.
    static QList<CompanyTableRow> makeRows(const QList<Company>& companies, const QList<Deal>& deals);

    const QList<CompanyTableRow>& rows() const { return m_rows; }
    QList<CompanyTableRow> displayedRows() const { return sortedRows(m_rows); }
    QString countText() const { return countOf(m_rows.size()); }

    QMenu* makeRowMenu(const QString& id, QWidget* parent) override;
    void startCreating() override;
    void startEditing(const QString& id);

protected:
    QString viewEmptyKey() const override;
    QWidget* makeViewEmptyState() override;

private:
    void syncSource();
    void syncColumns();

    QList<CompanyTableRow> m_rows;
    std::optional<std::pair<QList<Company>, QList<Deal>>> m_source;
    std::optional<QString> m_dealsTitle;
};

} // namespace orvane
