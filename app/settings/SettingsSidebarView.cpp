#include "app/settings/SettingsSidebarView.h"

#include "app/settings/SettingsNavigationList.h"
#include "app/shell/AccountFooterView.h"

#include <QVBoxLayout>

namespace orvane {

SettingsSidebarView::SettingsSidebarView(AppModel* app, MacRouter* router, QWidget* parent)
    : QWidget(parent)
    , m_router(router) {
    setObjectName(QStringLiteral("SettingsSidebarView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_navigation = new SettingsNavigationList(
        app, router, QStringLiteral("Back to workspace"), [this] { backToWorkspace(); }, this);
    m_footer = new AccountFooterView(app, router, this);
    column->addWidget(m_navigation, 1);
    column->addWidget(m_footer);
}

void SettingsSidebarView::backToWorkspace() {
    if (!m_router)
        return;
    // Selecting the last section puts it back in the sidebar with an empty detail stack; the
    // last section never holds the settings, so it keeps its value.
    m_router->select(m_router->lastSection());
}

} // namespace orvane
