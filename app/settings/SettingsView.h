#pragma once

#include <QPointer>
#include <QWidget>

#include "app/shell/MacRouter.h"

#include <functional>
#include <optional>

class QHBoxLayout;

namespace orvane {

class TokenLabel;

class AppModel;
class SettingsNavigationList;

// The settings page: the page of the shown tab, and, when the page stands alone in the window,
// its own tab list with a back row beside it.
class SettingsView : public QWidget {
    Q_OBJECT
public:
    // Makes the page of a tab; null (or no factory) shows a placeholder naming the tab.
    using PageFactory = std::function<QWidget*(SettingsTab tab, QWidget* parent)>;

    SettingsView(AppModel* app, MacRouter* router, std::optional<std::function<void()>> onDone,
                 PageFactory pages, QWidget* parent = nullptr);

    SettingsTab shownTab() const { return m_shown; }
    QWidget* page() const { return m_page; }
    // The tab list beside the page; only with a back action.
    SettingsNavigationList* navigation() const { return m_navigation; }

    static QString tabTitle(SettingsTab tab);

private:
    void showPage();

    AppModel* m_app;
    QPointer<MacRouter> m_router;
    PageFactory m_pages;
    SettingsNavigationList* m_navigation = nullptr;
    QWidget* m_pageFrame;
    QHBoxLayout* m_pageLayout;
    TokenLabel* m_pageTitle = nullptr;
    QPointer<QWidget> m_page;
    SettingsTab m_shown = SettingsTab::general;
    bool m_hasPage = false;
};

} // namespace orvane
