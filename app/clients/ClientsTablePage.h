#pragma once

#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "app/shell/MacRouter.h"
#include "design/page/PageTable.h"
#include "design/page/PageViewPicker.h"
#include "kit/stores/ClientViews.h"
#include "kit/stores/LoadState.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace orvane {

class AppModel;
class ClientsFilterBar;
class ClientsStore;
class LoadMoreRow;
class LoadStateView;
class LoadsOnce;
class PageHead;
class WorkspaceStore;
class WorkspaceStores;

// The view picker's options: every saved view of the kind, by its title.
template <class View>
QList<PageViewPicker::Option> clientViewOptions() {
    QList<PageViewPicker::Option> options;
    for (View view : allViews<View>())
        options.append({QVariant::fromValue(int(view)), viewTitle(view)});
    return options;
}

// What the contacts and companies pages share: the head with "Import CSV", the new-record
// button, the saved-view picker and search; the table under its load state; the row menu;
// the "Load more" footer; the empty state; the sheet; and the section load. The store owns
// the view, the search text and the list; a page keeps its rows, its sort and the open sheet.
class ClientsTablePage : public QWidget {
    Q_OBJECT
public:
    // How one page words and finds its records.
    struct Kind {
        QString name;     // the page's object name: "ContactsTableView"
        QString title;    // "Contacts"; the empty state is named after it
        QString singular; // "contact"
        QString plural;   // "contacts"
        ClientList list;
        ContentSelection::Kind record;
        QList<PageViewPicker::Option> views;
        QVariant currentView;
        std::function<void(ClientsStore*, const QVariant&)> chooseView;
    };

    PageTable* table() const { return m_table; }
    PageHead* head() const { return m_head; }
    ClientsFilterBar* filterBar() const { return m_filter; }
    LoadStateView* loadView() const { return m_loadView; }
    QWidget* emptyState() const { return m_empty; }
    QString query() const { return m_query; }
    void setQuery(const QString& text);
    QDialog* sheet() const { return m_sheet; }

    // The context menu of a row, filled but not shown.
    virtual QMenu* makeRowMenu(const QString& id, QWidget* parent) = 0;
    virtual void startCreating() = 0;

protected:
    ClientsTablePage(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores, Kind kind,
                     QWidget* parent);

    // Follows the store's load, its "more" flag and its search text; then shows the load
    // state and the footer and starts the section load. Called once the page has its rows.
    void startFollowing();
    // The empty state again, e.g. once the store's view changed.
    void syncEmptyState();
    // The empty state made anew even when its key is unchanged (its texts changed).
    void remakeEmptyState();
    // What the empty state of the current view depends on besides the view.
    virtual QString viewEmptyKey() const = 0;
    // The empty state of the current view, when there is no search.
    virtual QWidget* makeViewEmptyState() = 0;

    void openRecord(const QString& id);
    // Opens `sheet`, which deletes itself once closed.
    void showSheet(QDialog* sheet);
    // "3 contacts".
    QString countOf(qsizetype count) const;

    // The rows in the table's current order.
    template <class Row>
    QList<Row> sortedRows(const QList<Row>& rows) const {
        QList<Row> result;
        result.reserve(m_table->sorted().size());
        for (int i : m_table->sorted())
            result.append(rows[i]);
        return result;
    }
    // "Last contact": the short relative time, never sorted first.
    template <class Row>
    static PageColumn lastContactColumn(const QList<Row>* rows) {
        return lastContactColumn([rows](int i) { return (*rows)[i].lastContacted; });
    }

    AppModel* m_app;
    QPointer<MacRouter> m_router;
    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<ClientsStore> m_clients;
    QPointer<WorkspaceStore> m_workspace;
    ClientsFilterBar* m_filter = nullptr;

private:
    static PageColumn lastContactColumn(std::function<std::optional<QDateTime>(int)> date);
    void syncLoad();
    void syncFooter();

    Kind m_kind;
    QString m_query;
    PageHead* m_head = nullptr;
    LoadStateView* m_loadView = nullptr;
    PageTable* m_table = nullptr;
    QPointer<QWidget> m_empty;
    std::optional<QString> m_emptyKey;
    QPointer<LoadMoreRow> m_footer;
    LoadsOnce* m_loads = nullptr;
    QPointer<QDialog> m_sheet;
};

} // namespace orvane
