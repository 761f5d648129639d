#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "api/issues/IssueRecords.h"
#include "design/tokens/OrvaneEnums.h"
#include "kit/app/WebHandoff.h"

#include <functional>
#include <optional>
#include <QHash>
#include <QKeySequence>
#include <QUrl>

class QAction;
class QMenu;
class QMenuBar;

namespace orvane {

class AppModel;
class MacRouter;

// The change an Issue menu item asks for.
struct IssueMenuAction {
    enum class Kind { priority, markDone, archive };
    Kind kind = Kind::markDone;
    OrvanePriority priority = OrvanePriority::noPriority;

    static IssueMenuAction setPriority(OrvanePriority p) { return {Kind::priority, p}; }
    static IssueMenuAction markDone() { return {Kind::markDone, OrvanePriority::noPriority}; }
    static IssueMenuAction archive() { return {Kind::archive, OrvanePriority::noPriority}; }
};

// The main window's menu bar: File, Edit, View, Go, Issue, Account, Window and Help. Every command works on
// the router of the focused main window; without one it parks a window-level action on the
// application model and opens the main window, which carries it out.
class AppCommands : public QObject {
    Q_OBJECT
public:
    explicit AppCommands(AppModel* app, QObject* parent = nullptr);

    // Fills `bar` with the menus; the actions stay owned by this object.
    void populate(QMenuBar* bar);
    // Texts and enabled states from the current window, session and stores.
    void refresh();

    // The action whose menu text is `text` (for tests and the toolbar).
    QAction* action(const QString& text) const;

    bool workspaceReady() const;
    std::optional<QString> currentIssueId() const;
    // The top issue as loaded: its page's detail, else its row in the issue list.
    std::optional<Issue> currentIssue() const;
    void applyIssueCommand(const IssueMenuAction& action);

    // The router of the focused main window; by default the active window's, when it is one.
    std::function<MacRouter*()> focusedRouter;
    // Brings up the main window; by default the one the window itself installed.
    std::function<void()> openMainWindow;
    // Whether the main window shows a sheet, and which.
    std::function<bool()> mainWindowShowsSheet;
    // Ends the application (File › Quit).
    std::function<void()> quit;
    // The alert sound of a refused command.
    std::function<void()> beep;
    // Opens a page of the service in the person's browser.
    std::function<void(const QUrl&)> openExternal;
    // Whether the assistant is turned on.
    std::function<bool()> assistantEnabled;

    static QString priorityLabel(OrvanePriority priority);

private:
    // Fills the menus of the bar, in the order of their titles.
    void fill(const QList<QMenu*>& menus);
    QAction* add(QMenu* menu, const QString& text, const QKeySequence& shortcut, std::function<void()> run);
    bool passesSheetGuard(bool proceedsWithSheet) const;
    bool isDone(const Issue& issue) const;
    void goTo(int sectionKind);
    void openWeb(const WebHandoff::WebPage& page);
    void signOut();
    void followRouter();

    QPointer<AppModel> m_app;
    QHash<QString, QAction*> m_actions;
    QMenu* m_priorityMenu = nullptr;
    QAction* m_assistant = nullptr;
    QAction* m_signOut = nullptr;
    QPointer<MacRouter> m_followed;
    QMetaObject::Connection m_routerConnection;
};

} // namespace orvane
