#pragma once

#include <QDateTime>

#include "api/crm/CompanyRecords.h"
#include "api/crm/ContactRecords.h"
#include "app/clients/ClientsTablePage.h"

#include <memory>
#include <optional>

namespace orvane {

// One row of the contacts table.
struct ContactTableRow {
    QString id;
    QString name;
    QString companyName;
    QString email;
    QString phone;
    QString jobTitle;
    std::optional<QDateTime> lastContacted; // none: never

    ContactTableRow(const Contact& contact, const std::optional<Company>& company);
    friend bool operator==(const ContactTableRow&, const ContactTableRow&) = default;
};

// The root page of the Contacts section: the contacts of the store's saved view in a sortable
// table, with the view picker and search in the head.
class ContactsTableView : public ClientsTablePage {
    Q_OBJECT
public:
    ContactsTableView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                      QWidget* parent = nullptr);

    // The rows of these contacts (with the companies they are looked up in), in the order a
    // person expects unless `keepOrder` (the most active view keeps the store's order).
    static QList<ContactTableRow> makeRows(const QList<Contact>& contacts, const QList<Company>& companies,
                                           bool keepOrder);

    // Shows these rows; the page calls it whenever its source changes.
    void applyRows(QList<ContactTableRow> rows);
    const QList<ContactTableRow>& rows() const { return m_rows; }
    QList<ContactTableRow> displayedRows() const { return sortedRows(m_rows); }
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

    QList<ContactTableRow> m_rows;
    std::optional<std::pair<QList<Contact>, QList<Company>>> m_source;
    std::optional<bool> m_tracksCompanies;
};

} // namespace orvane
