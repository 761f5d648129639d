#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QDialog>
#include <QLocale>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include "api/planning/CycleRecords.h"

#include <memory>

class QStackedWidget;

namespace orvane {

class AppModel;
class CycleRowsModel;
class LoadStateView;
class LoadsOnce;
class MacRouter;
class PageHead;
class PageRows;
class PageViewPicker;
class WorkspaceStores;

// The root page of the Cycles section: the cycles as a time line, latest start first, each with
// its dates, status, team and how much of its scope is done. A row's issues load when the row
// first comes on screen.
class CyclesListView : public QWidget {
    Q_OBJECT
public:
    CyclesListView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                   QWidget* parent = nullptr);

    // The cycles listed: the store's view, narrowed to the sidebar's team.
    QList<Cycle> visibleCycles() const;
    PageRows* rows() const { return m_rows; }
    PageHead* head() const { return m_head; }
    LoadStateView* loadView() const { return m_loadView; }
    QString countText() const;
    bool showsEmptyState() const;
    QDialog* openSheet() const { return m_sheet; }
    void newCycle();
    // A row came on screen: its issues load unless the store has them or a load runs.
    void rowShown(const QString& cycleId);
    // The row's "Starts … · Ends …" line, to the minute.
    static QString dateLine(const Cycle& cycle, const QLocale& locale = QLocale());
    // The scope cell: the cycle's issue count in words ("No issues", "1 issue", "12 issues").
    static QString scopeText(qint64 scope);

private:
    void sync();

    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    std::shared_ptr<WorkspaceStores> m_stores;
    QSet<QString> m_loadingIssues;
    PageHead* m_head = nullptr;
    PageViewPicker* m_picker = nullptr;
    LoadStateView* m_loadView = nullptr;
    QStackedWidget* m_stack = nullptr;
    PageRows* m_rows = nullptr;
    CycleRowsModel* m_model = nullptr;
    LoadsOnce* m_loads = nullptr;
    QPointer<QDialog> m_sheet;
};

} // namespace orvane
