#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QPointer>
#include <QPushButton>
#include <QTimeZone>
#include <QWidget>

#include "api/crm/CompanyRecords.h"
#include "api/planning/ProjectRecords.h"
#include "design/tokens/OrvaneEnums.h"
#include "kit/stores/LoadState.h"
#include "kit/workspace/WorkspaceLookup.h"

#include <memory>
#include <optional>

namespace orvane {

class AppModel;
class LoadStateView;
class LoadsOnce;
class MacRouter;
class PageHead;
class PageTable;
class PageViewPicker;
class WorkspaceStores;

// One project as the projects table shows it.
struct ProjectTableRow {
    QString id;
    QString name;
    QString clientName; // empty without a listed company
    QString statusLabel;
    int statusRank = 0; // planned 0 … canceled 4, unknown 5
    OrvaneHealth health = OrvaneHealth::unknown;
    int healthRank = 0;
    OrvanePriority priority = OrvanePriority::noPriority;
    int priorityRank = 0;
    std::optional<QString> leadName;
    std::optional<QString> leadEmail;
    std::optional<CalendarDay> targetDate;
    QDateTime targetSort; // the target day's noon; far in the future when undated
    QDateTime updatedAt;
    friend bool operator==(const ProjectTableRow&, const ProjectTableRow&) = default;

    // The rows of a team's projects (all of them without a team), planned first and the most
    // recently updated first within a status.
    static QList<ProjectTableRow> rows(const QList<Project>& projects, const QList<Company>& companies,
                                       const std::optional<QString>& teamId, const WorkspaceLookup& lookup,
                                       const QTimeZone& zone = QTimeZone::systemTimeZone());
};

// The root page of the Projects section: the workspace's projects of the chosen view in a
// sortable table. The list is the project store's; the page keeps its rows and the sort.
class ProjectsTableView : public QWidget {
    Q_OBJECT
public:
    ProjectsTableView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                      QWidget* parent = nullptr);

    const QList<ProjectTableRow>& rows() const { return m_rows; }
    PageTable* table() const { return m_table; }
    PageHead* head() const { return m_head; }
    PageViewPicker* viewPicker() const { return m_picker; }
    LoadStateView* loadView() const { return m_loadView; }
    QPushButton* loadMoreButton() const { return m_loadMore; }
    QWidget* emptyState() const { return m_empty; }
    QString countText() const;
    QStringList columnTitles() const;

private:
    void rebuildColumns();
    void syncSource();
    void syncPicker();
    void syncLoad();
    void syncDetail();
    std::optional<QString> teamId() const;

    QPointer<AppModel> m_app;
    QPointer<MacRouter> m_router;
    std::shared_ptr<WorkspaceStores> m_stores;
    QList<ProjectTableRow> m_rows;
    std::optional<bool> m_clientColumn;
    // The days' zone, looked up once for the page: building the system zone costs a file
    // lookup, which per cell and per paint adds up.
    QTimeZone m_zone = QTimeZone::systemTimeZone();

    PageHead* m_head = nullptr;
    QWidget* m_controls = nullptr;
    PageViewPicker* m_picker = nullptr;
    PageTable* m_table = nullptr;
    LoadStateView* m_loadView = nullptr;
    QPointer<QPushButton> m_loadMore;
    QPointer<QWidget> m_empty;
    std::optional<QString> m_emptyKey;
    LoadsOnce* m_loads = nullptr;
};

} // namespace orvane
