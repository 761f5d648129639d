#pragma once

#include <QPointer>
#include <QWidget>

#include "app/shell/MacRouter.h"
#include "app/shell/SidebarRow.h"

#include <functional>

class QLabel;
class QVBoxLayout;

namespace orvane {

class AppModel;

// The settings tabs listed by group under a back row and a "Settings" header.
class SettingsNavigationList : public QWidget {
    Q_OBJECT
public:
    SettingsNavigationList(AppModel* app, MacRouter* router, const QString& backTitle,
                           std::function<void()> back, QWidget* parent = nullptr);

    // The tab whose page shows: the router's tab when it is listed for the session, else
    // General. The router's own tab is never changed by this.
    static SettingsTab shownSettingsTab(AppModel* app, const MacRouter* router);
    static bool isSignedIn(AppModel* app);

    void select(SettingsTab tab);
    // The listed tab `steps` away from the shown one, round the ends (Ctrl+Page Up/Down).
    void selectAdjacent(int steps);

    SidebarRow* backRow() const { return m_back; }
    SidebarRow* row(SettingsTab tab) const;
    QList<SettingsTab> listedTabs() const;
    QStringList headings() const;
    QString workspaceName() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    // The back row, then the tab rows, in the order they are listed.
    QList<SidebarRow*> keyRows() const;
    void takeKeys(SidebarRow* row);
    void updateSelection();

    AppModel* m_app;
    QPointer<MacRouter> m_router;
    std::function<void()> m_backAction;
    SidebarRow* m_back;
    QLabel* m_workspace;
    QWidget* m_groups = nullptr;
    QVBoxLayout* m_layout;
    QList<std::pair<SettingsTab, QPointer<SidebarRow>>> m_rows;
    QList<QPointer<SidebarHeading>> m_headings;
};

} // namespace orvane
