#pragma once

#include <QDateTime>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include "api/crm/CompanyRecords.h"
#include "api/crm/ContactRecords.h"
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
// table, with the view picker and search in the head. The store owns the view, the search text
// and the list; the page keeps its rows, its sort and the open sheet.
class ContactsTableView : public QWidget {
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
    QList<ContactTableRow> displayedRows() const;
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
    void openContact(const QString& id);

    AppModel* m_app;
    QPointer<MacRouter> m_router;
    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<ClientsStore> m_clients;
    QPointer<WorkspaceStore> m_workspace;

    QString m_query;
    QList<ContactTableRow> m_rows;
    std::optional<std::pair<QList<Contact>, QList<Company>>> m_source;
    std::optional<bool> m_tracksCompanies;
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
