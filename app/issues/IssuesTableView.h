#pragma once

#include <QMenu>
#include <QPointer>
#include <QTimeZone>
#include <QWidget>

#include "kit/stores/IssueTableRow.h"
#include "kit/stores/LoadState.h"

#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QLineEdit;
class QPushButton;

namespace orvane {

class AppModel;
class IssueStore;
class LoadMoreRow;
class LoadsOnce;
class MacRouter;
class PageHead;
class PageTable;
class PageViewPicker;
class LoadStateView;
class WorkspaceStore;
class WorkspaceStores;

// The root page of the Issues section: the workspace's issues in a sortable table under a head
// with the team, the count and the filter controls. The list, its filter and its loading state
// are the issue store's; the page keeps only its display rows, the search text and the sort.
class IssuesTableView : public QWidget {
    Q_OBJECT
public:
    // How the filter controls are laid out, by the width they are given.
    enum class Arrangement { oneRow, twoRows, wrap };
    static constexpr int controlSpacing = 10;
    static constexpr int rowGap = 8;
    static constexpr int searchMinWidth = 140;
    static constexpr int searchMaxWidth = 280;

    IssuesTableView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                    QWidget* parent = nullptr);

    // The first arrangement that fits `width`: the view picker and search field need
    // `leadingWidth`, the priority menu, stale toggle and "Clear filters" `trailingWidth`.
    static Arrangement arrangementFor(int width, int leadingWidth, int trailingWidth);

    // The text after the first three label chips: "+2" for five labels, none for three.
    static QString labelsOverflow(qsizetype labelCount);

    // Rebuilds the display rows when the items or the directory differ from the last ones;
    // the page calls it on every change of either. A list of many issues is built on the
    // worker threads and shown when it is ready, the rows before staying until then; a later
    // change supersedes a build still under way.
    void applySource(const QList<IssueListItem>& items, const WorkspaceLookup& lookup);
    // Whether rows are being built for the last list given, or ordered off this thread under a
    // sort asked for while they were built; the rows before stay until then.
    bool isBuildingRows() const { return m_pendingBuild != 0; }
    // Whether a new sort of many rows is being worked out off this thread; the rows keep their
    // order until it is done.
    bool isSortingRows() const { return m_pendingSort != 0; }

    const QList<IssueTableRow>& rows() const { return m_rows; }
    // The rows in the order the table shows them.
    QList<IssueTableRow> displayedRows() const;
    Arrangement arrangement() const { return m_arrangement; }
    PageTable* table() const { return m_table; }
    PageHead* head() const { return m_head; }
    PageViewPicker* viewPicker() const { return m_picker; }
    QLineEdit* searchField() const { return m_search; }
    QPushButton* priorityButton() const { return m_priority; }
    QPushButton* staleToggle() const { return m_stale; }
    QPushButton* clearButton() const { return m_clear; }
    // The empty state given to the table, if any.
    QWidget* emptyState() const { return m_empty; }
    LoadStateView* loadView() const { return m_loadView; }
    // The row after the last while the service has more issues: the next page loads as the
    // person nears it.
    LoadMoreRow* moreRow() const;
    // "120 matching", or "50+ matching" while more pages may follow: the service does not say
    // how many issues match.
    QString countText() const;
    QString detailText() const;
    int rowBuilds() const { return m_rowBuilds; }

    // The menus a click on a row's priority or status cell opens, filled but not shown.
    QMenu* makePriorityMenu(int row, QWidget* parent);
    QMenu* makeStatusMenu(int row, QWidget* parent);
    // The context menu of a row, filled but not shown.
    QMenu* makeContextMenu(const QString& issueId, QWidget* parent);
    // The menu a click on a priority or status cell opened, while it is open.
    QMenu* cellMenu() const { return m_cellMenu; }

private:
    class FilterBar;

    QWidget* buildControls();
    void arrange(int width);
    void syncSource();
    void syncFilter();
    void syncLoad();
    void syncEmptyState();
    void syncMore();
    void loadMoreNearEnd();
    void syncDetail();
    void clearFilters();
    void openIssue(const QString& id);
    void popUp(QMenu* menu, const QRect& cell);
    // Rows built off this thread, with their order under the table's sort when they began.
    struct SortedBuild {
        IssueTableRowCache::Build build;
        std::optional<PageSort> sortedFor;
        QList<int> order;
    };
    void showRows(QList<IssueTableRow> rows, const std::optional<PageSort>& sortedFor = std::nullopt,
                  QList<int> order = {});
    bool sortLater(const std::optional<PageSort>& sort);
    static QCoro::Task<void> showWhenSorted(QPointer<IssuesTableView> self, QFuture<QList<int>> sorted,
                                            quint64 sorting, PageSort sort);
    // Held so that it is freed off this thread, whoever lets go of it last.
    using SharedBuild = std::shared_ptr<SortedBuild>;
    static QCoro::Task<void> showWhenBuilt(QPointer<IssuesTableView> self, QFuture<SharedBuild> built,
                                           quint64 source);

    AppModel* m_app;
    QPointer<MacRouter> m_router;
    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<IssueStore> m_issues;
    QPointer<WorkspaceStore> m_workspace;

    QList<IssueTableRow> m_rows;
    // The zone the due dates of m_rows are told in.
    QTimeZone m_dueZone;
    IssueTableRowCache m_rowCache;
    // What the rows were last built from; a change of either rebuilds them.
    std::optional<QList<IssueListItem>> m_sourceItems;
    std::optional<WorkspaceLookup> m_sourceLookup;
    int m_rowBuilds = 0;
    quint64 m_source = 0;       // raised with every list given
    quint64 m_pendingBuild = 0; // the list being built off this thread, 0 for none
    quint64 m_sorts = 0;        // raised with every sort begun off this thread
    quint64 m_pendingSort = 0;  // the sort being worked out off this thread, 0 for none

    PageHead* m_head = nullptr;
    FilterBar* m_controls = nullptr;
    PageViewPicker* m_picker = nullptr;
    QLineEdit* m_search = nullptr;
    QPushButton* m_priority = nullptr;
    QPushButton* m_stale = nullptr;
    QPushButton* m_clear = nullptr;
    LoadStateView* m_loadView = nullptr;
    PageTable* m_table = nullptr;
    QPointer<LoadMoreRow> m_more;
    QPointer<QWidget> m_empty;
    // What the empty state shows: absent while there is none.
    std::optional<QString> m_emptyKey;
    Arrangement m_arrangement = Arrangement::oneRow;
    LoadsOnce* m_loads = nullptr;
    std::optional<LoadState> m_shownLoad;
    QPointer<QMenu> m_cellMenu;
};

} // namespace orvane
