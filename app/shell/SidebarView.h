#pragma once

#include <QPointer>
#include <QWidget>

#include "app/shell/MacRouter.h"
#include "app/shell/SidebarRow.h"

#include <functional>
#include <memory>
#include <optional>
#include <QSet>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace orvane {

class AccountFooterView;
class AppModel;
class WorkspaceStores;
class WorkspaceSwitcherMenu;

// The left column of the main window: the workspace's sections, client sections and per-team
// groups, framed by the workspace switcher and the account footer. Clicking a row selects the
// section on the router; the team scope and the issue list's team follow the selection.
class SidebarView : public QWidget {
    Q_OBJECT
public:
    // How the sidebar reads the counts of the Inbox and Actions rows and narrows the issue
    // list to a team; each is optional, and an absent one shows no count or changes nothing.
    struct StoreAccess {
        std::function<std::optional<qint64>(WorkspaceStores&)> inboxBadge;
        std::function<std::optional<qint64>(WorkspaceStores&)> actionsBadge;
        std::function<void(WorkspaceStores&, const std::optional<QString>& teamKey)> setIssueTeamKey;
        // Whether the stores behind the counts have answered (with a count or a failure).
        std::function<bool(WorkspaceStores&)> badgesSettled;
    };

    SidebarView(AppModel* app, MacRouter* router, StoreAccess access = {}, QWidget* parent = nullptr);

    // Selecting a section: the detail stack starts empty there.
    void select(const SidebarItem& item);
    // The team scope and the issue filter's team for a newly selected section.
    void applyTeamScope(const SidebarItem& item);

    bool isTeamExpanded(const QString& teamId) const;
    void setTeamExpanded(const QString& teamId, bool expanded);
    const QSet<QString>& expandedTeams() const { return m_expandedTeams; }

    // Whether every count the rows show has arrived: the window's first picture waits for it.
    // True without stores or without a way to tell.
    bool badgesSettled() const;

    // The row of an item, for the views' own checks; null when the row is not shown.
    SidebarRow* row(const SidebarItem& item) const;
    QList<SidebarRow*> rows() const;

    WorkspaceSwitcherMenu* switcher() const { return m_switcher; }
    // Without the symbols' pictures (`reason` says why, naming the file) the rows show no
    // symbols; a line above the footer says why.
    void showSymbolsUnavailable(const QString& reason);
    AccountFooterView* footer() const { return m_footer; }

public Q_SLOTS:
    // Reads the counts again; the stores' change signals call it.
    void updateBadges();

private:
    struct RowEntry {
        SidebarItem item;
        QPointer<SidebarRow> row;
        std::optional<QString> groupId; // team rows only
    };
    struct GroupEntry {
        QString teamId;
        QPointer<QWidget> header;
        QPointer<QWidget> body;
    };

    void rebuild();
    void updateSelection();
    void watchStores();
    SidebarRow* addRow(QVBoxLayout* layout, QWidget* parent, const QString& title, const QString& symbol,
                       const SidebarItem& item, std::optional<QString> groupId = std::nullopt);

    AppModel* m_app;
    QPointer<MacRouter> m_router;
    StoreAccess m_access;
    QSet<QString> m_expandedTeams;
    bool m_inSettings = false;
    QScrollArea* m_scroll;
    QLabel* m_symbolsNotice = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    WorkspaceSwitcherMenu* m_switcher = nullptr;
    AccountFooterView* m_footer;
    QList<RowEntry> m_rows;
    QList<GroupEntry> m_groups;
    QList<QMetaObject::Connection> m_storeConnections;
};

} // namespace orvane
