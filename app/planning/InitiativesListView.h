#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QDialog>
#include <QPointer>
#include <QWidget>

#include "api/planning/InitiativeRecords.h"

#include <memory>

class QStackedWidget;

namespace orvane {

class AppModel;
class InitiativeRowsModel;
class LoadStateView;
class LoadsOnce;
class MacRouter;
class PageEmptyState;
class PageHead;
class PageRows;
class PageViewPicker;
class WorkspaceStores;

// The root page of the Initiatives section: the initiatives of the chosen view, each with its
// health, status, owner, priority and target date.
class InitiativesListView : public QWidget {
    Q_OBJECT
public:
    InitiativesListView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                        QWidget* parent = nullptr);

    PageRows* rows() const { return m_rows; }
    PageHead* head() const { return m_head; }
    LoadStateView* loadView() const { return m_loadView; }
    QString countText() const;
    // The empty state's title, when it is shown.
    std::optional<QString> emptyTitle() const;
    QDialog* openSheet() const { return m_sheet; }
    void newInitiative();

private:
    void sync();

    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    std::shared_ptr<WorkspaceStores> m_stores;
    PageHead* m_head = nullptr;
    PageViewPicker* m_picker = nullptr;
    LoadStateView* m_loadView = nullptr;
    QStackedWidget* m_stack = nullptr;
    PageRows* m_rows = nullptr;
    InitiativeRowsModel* m_model = nullptr;
    QWidget* m_emptyHolder = nullptr;
    std::optional<QString> m_emptyTitle;
    LoadsOnce* m_loads = nullptr;
    QPointer<QDialog> m_sheet;
};

} // namespace orvane
