#pragma once

#include <QPointer>
#include <QWidget>

#include "app/shell/MacRouter.h"

namespace orvane {

class AccountFooterView;
class AppModel;
class SettingsNavigationList;

// The sidebar column while the settings show: the tab list under "Back to workspace", and the
// account footer.
class SettingsSidebarView : public QWidget {
    Q_OBJECT
public:
    SettingsSidebarView(AppModel* app, MacRouter* router, QWidget* parent = nullptr);

    // Back to the section shown before the settings, at its root page; the tab is kept.
    void backToWorkspace();

    SettingsNavigationList* navigation() const { return m_navigation; }
    AccountFooterView* footer() const { return m_footer; }

private:
    QPointer<MacRouter> m_router;
    SettingsNavigationList* m_navigation;
    AccountFooterView* m_footer;
};

} // namespace orvane
