#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QDialog>
#include <QPointer>

#include "app/planning/CycleProgress.h"
#include <QWidget>

#include "api/issues/IssueRecords.h"
#include "api/planning/CycleRecords.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace orvane {

class AppModel;
class MacRouter;
class RelatedNames;
class WorkspaceStores;

// The page of one cycle: its issues beside a column with the status and dates, the
// description, the progress chart and the breakdowns, with edit and close in its menu.
class CycleDetailView : public QWidget {
    Q_OBJECT
public:
    CycleDetailView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                    QString cycleId, QWidget* parent = nullptr);

    // The store's copy of the cycle, else the one fetched by id.
    std::optional<Cycle> cycle() const;
    const QList<IssueListItem>& issues() const { return m_issues; }
    // What the issue column shows: "rows", "empty", "error" or "loading".
    QString issuesState() const { return m_issuesState; }
    QString issueCountText() const;
    QToolButton* actionsButton() const { return m_actions; }
    QDialog* openSheet() const { return m_sheet; }
    QWidget* sideColumn() const { return m_side; }

    void load(bool force);
    void edit();
    // "Close cycle…": asks, then closes.
    void askToClose();

private:
    static QCoro::Task<void> run(QPointer<CycleDetailView> self, bool force);
    void rebuild();

    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    std::shared_ptr<WorkspaceStores> m_stores;
    // Names the projects of the breakdown from their own records.
    RelatedNames* m_names = nullptr;
    QString m_cycleId;
    QList<IssueListItem> m_issues;
    std::optional<Cycle> m_fetched;
    bool m_loaded = false;
    bool m_issuesLoaded = false;
    std::optional<QString> m_issuesError;
    QString m_issuesState;
    QVBoxLayout* m_root = nullptr;
    QWidget* m_page = nullptr;
    QWidget* m_side = nullptr;
    QToolButton* m_actions = nullptr;
    QPointer<QDialog> m_sheet;
    bool m_rebuildQueued = false;
    // The person's breakdown choice outlives the rebuilds that store changes cause.
    CycleBreakdown::Kind m_breakdownKind = CycleBreakdown::Kind::assignees;
};

} // namespace orvane
