#pragma once

#include <functional>
#include <memory>
#include <QDir>
#include <QList>
#include <QString>
#include <QTemporaryDir>

class QDialog;

namespace orvane {

class AppCommands;
class AppModel;
class MacRouter;
class MainWindowView;
class WorkspaceStores;

// The demo workspace over a 960 × 600 main window built as main() builds it (its menus and key
// commands included), in which each of
// the application's sheets is opened as a person opens it (the page's button, menu item or
// command).
class AppSheetWalk {
public:
    AppSheetWalk();
    ~AppSheetWalk();

    // Whether the demo workspace opened.
    bool started();
    MacRouter* router() const;
    WorkspaceStores* stores() const;
    MainWindowView* window() const { return m_window.get(); }
    AppModel* app() const { return m_app.get(); }

    QDialog* shownSheet() const;
    void closeSheets();

    // The shown, enabled button of the window with this text (or beginning with it, when
    // `prefix`), once the page has it, pressed.
    bool press(const QString& text, int waitMs = 5000, bool prefix = false);
    // A menu item of the shown page, as its menu offers it.
    bool trigger(const QString& text, int waitMs = 5000);
    bool section(int sidebarKind, const QString& button);
    // The first action whose pane offers this menu item or button, opened through it.
    bool onSomeAction(const QString& control);
    bool firstContact(const QString& buttonStart);
    bool firstProject(const QString& button);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<AppModel> m_app;
    std::unique_ptr<MainWindowView> m_window;
    std::unique_ptr<AppCommands> m_commands;
};

struct AppSheet {
    QString name;
    std::function<bool(AppSheetWalk&)> open;
};

// Every sheet the gallery pictures, by name.
QList<AppSheet> appSheets();

// Opens `sheet` over the walk's window, closing whatever sheet was up; the sheet once its
// content has loaded, null when it did not open.
QDialog* openAppSheet(AppSheetWalk& walk, const AppSheet& sheet);

// Writes a picture of each of the application's sheets over its main window in the demo
// workspace, light and dark, into `out`; the number written, or -1 on a failure.
int writeAppSheets(const QDir& out);

} // namespace orvane
