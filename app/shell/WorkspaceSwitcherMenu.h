#pragma once

#include <QAbstractButton>
#include <QPointer>

#include "kit/app/WebHandoff.h"

class QLabel;
class QMenu;

namespace orvane {

class AppModel;
class MacRouter;

// The first row of the sidebar: the current workspace, and a menu to switch to another one,
// create one, open the settings, manage members on the web and sign out.
class WorkspaceSwitcherMenu : public QAbstractButton {
    Q_OBJECT
public:
    WorkspaceSwitcherMenu(AppModel* app, MacRouter* router, QWidget* parent = nullptr);

    // The current workspace's name, or the product name without one.
    QString shownTitle() const;
    // A fresh menu for the current state; the caller owns it.
    QMenu* buildMenu(QWidget* parent);
    // Opens a page of the service's web site, only on the current server's own host.
    void openWebPage(const WebHandoff::WebPage& page);
    void signOut();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void render();

    AppModel* m_app;
    QPointer<MacRouter> m_router;
    QLabel* m_tile;
    QLabel* m_title;
};

} // namespace orvane
