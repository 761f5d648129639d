/*
 * Builds the menu bar's items and runs their commands against the window in focus. populate() puts
 * the titles up and later fill() adds the items, each entered in m_actions under its first text;
 * refresh() then sets texts, ticks and enabled states from the session, the stores and the
 * followed router. Commands look up the focused window's router when they run; where none is
 * found, several leave a pending shell action on the app model and ask for the main window.
 * Effects outside the menus, such as beeping, quitting and opening links, go through callables set
 * in the constructor.
 */
#include "app/shell/AppCommands.h"

#include "app/assistant/AssistantModel.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "app/shell/MainWindowView.h"
#include "app/shell/MenuBarKeys.h"
#include "app/shell/PendingIntent.h"
#include "app/shell/TextEditing.h"
#include "app/shell/ToastCenter.h"
#include "design/helpers/ExternalLink.h"
#include "kit/app/AppServices.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/platform/AfterFirstPaint.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"

#include <algorithm>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>

namespace orvane {

namespace {

using S = SidebarItem::Kind;

// Goes by the start of the object name, not by type. Null when no top-level window matches, which
// showsSheet() reads as no sheet.
QWidget* mainWindow() {
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->objectName().startsWith(QStringLiteral("main")))
            return window;
    }
    return nullptr;
}

// Searches the whole tree below the window, so a dialog parented to a nested view counts too.
// Hidden and modeless dialogs do not.
bool showsSheet(const QWidget* window) {
    if (!window)
        return false;
    const auto dialogs = window->findChildren<QDialog*>();
    for (const QDialog* dialog : dialogs) {
        if (dialog->isVisible() && dialog->isModal())
            return true;
    }
    return false;
}

// Maps case by case rather than by a cast, so the two enums need not share their numbering. A
// value outside the enum ends as no priority.
IssuePriority wirePriority(OrvanePriority priority) {
    switch (priority) {
    case OrvanePriority::noPriority:
        return IssuePriority(IssuePriority::noPriority);
    case OrvanePriority::low:
        return IssuePriority(IssuePriority::low);
    case OrvanePriority::medium:
        return IssuePriority(IssuePriority::medium);
    case OrvanePriority::high:
        return IssuePriority(IssuePriority::high);
    case OrvanePriority::urgent:
        return IssuePriority(IssuePriority::urgent);
    }
    return IssuePriority(IssuePriority::noPriority);
}

// Saves the change through the issue list, which sends it in the issue's queue after the
// writes already on their way (the inspector's, say) and shows it on the issue's page, its
// inspector and its thread at once; the confirmation comes with the answer. Mark Done needs the
// issue's team to find its completed status: the page's issue when loaded, else read first. A
// team without one leaves the issue alone.
QCoro::Task<void> runIssueCommand(QPointer<AppModel> app, std::shared_ptr<WorkspaceStores> stores,
                                  QString issueId, IssueMenuAction action) {
    // The app and the issue store may go away while the coroutine waits, so both are held as
    // guarded pointers and tested again after a wait. The stores are held by a shared pointer,
    // which keeps them alive until the coroutine ends.
    QPointer<IssueStore> issues = stores->issues();
    if (!issues)
        co_return;
    std::exception_ptr failure;
    try {
        // Each action fills one field of the input and the words that end its toast.
        UpdateIssueInput input;
        QString suffix;
        switch (action.kind) {
        case IssueMenuAction::Kind::markDone: {
            std::optional<Issue> shown = issues->detailStore(issueId)->issue();
            if (!shown) {
                const IssueDetail detail = co_await stores->api().issues().fetchIssue(issueId);
                shown = detail.issue;
            }
            if (!app || !issues)
                co_return;
            // The status is looked up in the issue's own team, as statuses belong to teams. With
            // several completed ones, the first in the list is taken.
            const QList<WorkflowStatus> statuses = stores->workspace()->lookup().statuses(shown->teamId);
            const auto done =
                std::find_if(statuses.begin(), statuses.end(), [](const WorkflowStatus& status) {
                    return status.type.kind() == WorkflowStatusType::completed;
                });
            if (done == statuses.end())
                co_return;
            input.statusId = done->id;
            suffix = QStringLiteral(" marked done");
            break;
        }
        case IssueMenuAction::Kind::archive:
            input.archived = true;
            suffix = QStringLiteral(" archived");
            break;
        case IssueMenuAction::Kind::priority:
            input.priority = wirePriority(action.priority);
            suffix = QStringLiteral(" set to ") + AppCommands::priorityLabel(action.priority);
            break;
        }
        const Issue updated = co_await issues->updateIssue(issueId, std::move(input));
        if (!app)
            co_return;
        // The suffixes begin with a space: an issue ABC-12 set to high reads "ABC-12 set to High".
        app->toasts()->show(OrvaneTone::ok, updated.identifier + suffix);
    } catch (...) {
        // A failed read and a failed update both end here, and both are shown below by the same
        // call, unless the app has gone meanwhile.
        failure = std::current_exception();
    }
    if (failure && app)
        app->showError(failure);
}

} // namespace

namespace {

// The sidebar's order: the workspace's sections, then the clients' ones.
constexpr S goSections[] = {S::work,  S::inbox,   S::issues,    S::cycles,   S::projects, S::initiatives,
                            S::notes, S::actions, S::companies, S::contacts, S::pipeline, S::invoices};
// Counts the entries from work to notes. A section added to that group must raise this number too,
// or the separator and the Ctrl+Alt keys start one entry early.
constexpr int workspaceSectionCount = 7;

} // namespace

AppCommands::AppCommands(AppModel* app, QObject* parent)
    : QObject(parent)
    , m_app(app) {
    // Climbs from the active window through the windows of its parents until it meets a
    // MainWindowView. Null when no window is active or the chain holds none.
    focusedRouter = []() -> MacRouter* {
        // A sheet in front of the main window still belongs to it.
        for (QWidget* window = QApplication::activeWindow(); window;
             window = window->parentWidget() ? window->parentWidget()->window() : nullptr) {
            if (auto* main = qobject_cast<MainWindowView*>(window))
                return main->router();
        }
        return nullptr;
    };
    // The handler is read at the time of the call, so one registered after this constructor is
    // still found. Without a handler nothing happens.
    openMainWindow = [] {
        if (PendingIntent::shared().openMainWindow)
            PendingIntent::shared().openMainWindow();
    };
    mainWindowShowsSheet = [] { return showsSheet(mainWindow()); };
    beep = [] { QApplication::beep(); };
    // The application's quit, which the delegate turns into its orderly end.
    quit = [] { QCoreApplication::quit(); };
    openExternal = [](const QUrl& url) { ExternalLink::open(url, QApplication::activeWindow()); };
    // No app or no assistant model counts as enabled here; refresh() still asks for a ready
    // workspace before it offers the assistant.
    QPointer<AppModel> owner(m_app);
    assistantEnabled = [owner] { return !owner || !owner->assistant() || owner->assistant()->enabled(); };

    // These signals change what the menus may offer. They can be connected this early because
    // refresh() returns at once until fill() has added the items.
    if (m_app) {
        AppServices* services = m_app->services();
        connect(services->session(), &SessionStore::stateChanged, this, &AppCommands::refresh);
        connect(services, &AppServices::storesChanged, this, &AppCommands::refresh);
        connect(services, &AppServices::isDemoChanged, this, &AppCommands::refresh);
        if (m_app->assistant())
            connect(m_app->assistant(), &AssistantModel::enabledChanged, this, &AppCommands::refresh);
    }
    // Focus decides which window's router is followed, and a move between fields can change which
    // edit commands apply.
    connect(qApp, &QApplication::focusChanged, this, &AppCommands::refresh);
}

// The labels are also keys: fill() enters the priority items under them and refresh() finds them
// through this same function. They must differ from each other and from the other items' texts.
// The toast of a priority change uses them as well.
QString AppCommands::priorityLabel(OrvanePriority priority) {
    switch (priority) {
    case OrvanePriority::noPriority:
        return QStringLiteral("No priority");
    case OrvanePriority::low:
        return QStringLiteral("Low");
    case OrvanePriority::medium:
        return QStringLiteral("Medium");
    case OrvanePriority::high:
        return QStringLiteral("High");
    case OrvanePriority::urgent:
        return QStringLiteral("Urgent");
    }
    return {};
}

// Makes an item and enters it in m_actions under its text. That key stays when setText() changes
// the item later, and a second item with the same text would take the first one's place in the
// map. The action belongs to this object, since a menu does not take ownership of an action added
// to it.
QAction* AppCommands::add(QMenu* menu, const QString& text, const QKeySequence& shortcut,
                          std::function<void()> run) {
    auto* action = new QAction(text, this);
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, run = std::move(run)] {
        // A shortcut may arrive before the menu was last brought up to date.
        refresh();
        // The command runs even when the refresh above has just disabled its item, so commands
        // with a condition test it again themselves. The second refresh shows what the command
        // changed.
        run();
        refresh();
    });
    menu->addAction(action);
    m_actions.insert(text, action);
    return action;
}

void AppCommands::populate(QMenuBar* bar) {
    // The titles are on the window at once; the items (and their shortcuts) come once the
    // window has its first picture.
    QList<QPointer<QMenu>> menus;
    // fill() reads the menus by position, from 0 for File to 7 for Help, so a change of order here
    // needs the same change there.
    for (const QString& title : {QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&View"),
                                 QStringLiteral("&Go"), QStringLiteral("&Issue"), QStringLiteral("&Account"),
                                 QStringLiteral("&Window"), QStringLiteral("&Help")})
        menus.append(bar->addMenu(title));
    MenuBarKeys::install(bar);
    // The menus may be deleted during the wait, which turns their guarded pointers null. One null
    // is enough to skip the filling, as fill() uses all the menus without testing them.
    AfterFirstPaint::run(this, [this, menus] {
        if (!menus.contains(nullptr))
            fill({menus.cbegin(), menus.cend()});
    });
}

void AppCommands::fill(const QList<QMenu*>& menus) {
    // For commands that make sense only in a window with a router. The router is looked up at the
    // moment of the command, not when the menu is built, and without one the command does nothing.
    const auto withRouter = [this](auto run) {
        return [this, run] {
            if (MacRouter* router = focusedRouter())
                run(router);
        };
    };

    QMenu* file = menus.at(0);
    add(file, QStringLiteral("New Issue"), QKeySequence(QStringLiteral("Ctrl+N")), [this] {
        if (!workspaceReady())
            return;
        MacRouter* router = focusedRouter();
        if (!passesSheetGuard(router && router->composerShown()))
            return;
        if (router) {
            router->openComposer();
        } else if (m_app) {
            // Stored before the window is asked for, so the action is already waiting when it
            // opens.
            m_app->setPendingShellAction(ShellAction::composer());
            openMainWindow();
        }
    });
    add(file, QStringLiteral("Settings\u2026"), QKeySequence(QStringLiteral("Ctrl+,")), [this] {
        // No ready workspace is asked for here, unlike New Issue: the settings can be opened while
        // signed out, and refresh() keeps the item enabled.
        if (!passesSheetGuard(false))
            return;
        if (MacRouter* router = focusedRouter()) {
            router->showSettings();
        } else if (m_app) {
            m_app->setPendingShellAction(ShellAction::settingsPage());
            openMainWindow();
        }
    });

    file->addSeparator();
    // The same way out as closing the last window: the chat shown is saved first.
    QAction* quitAction = add(file, QStringLiteral("Quit"), QKeySequence(QStringLiteral("Ctrl+Q")), [this] {
        if (quit)
            quit();
    });
    // Replaces the window context that add() sets, so the key works from any window of the
    // application.
    quitAction->setShortcutContext(Qt::ApplicationShortcut);
    // The window holds the key too: a sheet over it (the composer, the palette) disables the menu
    // bar and with it the bar's keys, and Ctrl+Q still quits.
    if (QWidget* bar = file->parentWidget(); bar && bar->window() != bar)
        bar->window()->addAction(quitAction);

    // Acts on the focused text field; a text field takes these keys itself while it has focus,
    // so the menu items matter for the mouse and for fields that do not.
    QMenu* edit = menus.at(1);
    // An empty title with UnknownKey stands for a separator, which gives three groups: Undo and
    // Redo; Cut, Copy and Paste; Select All. refresh() looks these items up by the names in
    // TextEditing::commands, so a title has to match its name there to be enabled and disabled.
    const std::pair<const char*, QKeySequence::StandardKey> edits[] = {
        {"Undo", QKeySequence::Undo},   {"Redo", QKeySequence::Redo},
        {"", QKeySequence::UnknownKey}, {"Cut", QKeySequence::Cut},
        {"Copy", QKeySequence::Copy},   {"Paste", QKeySequence::Paste},
        {"", QKeySequence::UnknownKey}, {"Select All", QKeySequence::SelectAll}};
    for (const auto& [title, key] : edits) {
        if (key == QKeySequence::UnknownKey) {
            edit->addSeparator();
            continue;
        }
        const QString command = QString::fromLatin1(title);
        add(edit, command, QKeySequence(key), [command] { TextEditing::perform(command); });
    }

    QMenu* view = menus.at(2);
    add(view, QStringLiteral("Command Palette"), QKeySequence(QStringLiteral("Ctrl+K")),
        withRouter([this](MacRouter* router) {
            if (!workspaceReady() || !passesSheetGuard(router->paletteShown()))
                return;
            router->setPaletteShown(true);
        }));
    add(view, QStringLiteral("Refresh"), QKeySequence(QStringLiteral("Ctrl+R")),
        withRouter([this](MacRouter* router) {
            if (workspaceReady())
                router->bumpRefreshToken();
        }));
    add(view, QStringLiteral("Show or Hide Properties"), QKeySequence(QStringLiteral("Ctrl+Alt+I")),
        withRouter([](MacRouter* router) {
            // The same test of the topmost page that refresh() uses to enable the item.
            const auto& path = router->path();
            if (!path.isEmpty() && (path.last().kind == ContentSelection::Kind::issue ||
                                    path.last().kind == ContentSelection::Kind::project))
                router->toggleInspector();
        }));
    view->addSeparator();
    // Kept in a member as well, because the text switches between Show and Hide while the key in
    // m_actions stays "Show Assistant".
    m_assistant =
        add(view, QStringLiteral("Show Assistant"), QKeySequence(QStringLiteral("Ctrl+Shift+A")), [this] {
            // add() refreshes just before this runs, so the enabled state is current and stands
            // for the whole condition.
            if (!m_assistant->isEnabled())
                return;
            if (MacRouter* router = focusedRouter()) {
                router->setAssistantShown(!router->assistantShown());
            } else if (m_app) {
                m_app->setPendingShellAction(ShellAction::assistant());
                openMainWindow();
            }
        });

    QMenu* go = menus.at(3);
    // The platform's own keys for going back: Alt+Left on Linux desktops.
    add(go, QStringLiteral("Back"), QKeySequence(), withRouter([this](MacRouter* router) {
            if (!router->path().isEmpty() && passesSheetGuard(false))
                router->pop();
        }))
        ->setShortcuts(QKeySequence::Back);
    // Every section of the sidebar, its two groups apart: the workspace's on Ctrl and a digit,
    // the clients' on Ctrl+Alt and a digit. Each keeps its key whichever sections are shown.
    for (int index = 0; index < int(std::size(goSections)); ++index) {
        const S section = goSections[index];
        if (index == 0 || index == workspaceSectionCount)
            go->addSeparator();
        // Index 0 (work) gets Ctrl+1 and index 6 (notes) Ctrl+7. Index 7 (actions) gives 7 - 7 +
        // 1, so Ctrl+Alt+1, and index 11 (invoices) Ctrl+Alt+5.
        const QKeySequence key =
            index < workspaceSectionCount
                ? QKeySequence(QStringLiteral("Ctrl+%1").arg(index + 1))
                : QKeySequence(QStringLiteral("Ctrl+Alt+%1").arg(index - workspaceSectionCount + 1));
        add(go, SidebarItem::of(section).title(), key, [this, section] { goTo(static_cast<int>(section)); });
    }

    QMenu* issue = menus.at(4);
    add(issue, QStringLiteral("Mark Done"), QKeySequence(QStringLiteral("Ctrl+Return")),
        [this] { applyIssueCommand(IssueMenuAction::markDone()); });
    m_priorityMenu = issue->addMenu(QStringLiteral("Set Priority"));
    // The issue's own priority is the checked one, as in any menu of choices.
    auto* priorities = new QActionGroup(this);
    // At most one entry is ticked, and none is a valid state too, as when no issue is on top.
    priorities->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (OrvanePriority priority : {OrvanePriority::noPriority, OrvanePriority::urgent, OrvanePriority::high,
                                    OrvanePriority::medium, OrvanePriority::low}) {
        QAction* entry = add(m_priorityMenu, priorityLabel(priority), QKeySequence(),
                             [this, priority] { applyIssueCommand(IssueMenuAction::setPriority(priority)); });
        // A click moves the tick by itself before the command runs; the refresh in add() then sets
        // it from the issue again.
        entry->setCheckable(true);
        priorities->addAction(entry);
    }
    issue->addSeparator();
    add(issue, QStringLiteral("Archive Issue"), QKeySequence(),
        [this] { applyIssueCommand(IssueMenuAction::archive()); });

    QMenu* account = menus.at(5);
    add(account, QStringLiteral("Account Settings\u2026"), QKeySequence(), [this] {
        if (!m_app || !m_app->services()->session()->state().isSignedIn() || !passesSheetGuard(false))
            return;
        if (MacRouter* router = focusedRouter()) {
            router->setSettingsTab(SettingsTab::account);
            router->showSettings();
        } else {
            m_app->setPendingShellAction(ShellAction::settingsPage(SettingsTab::account));
            openMainWindow();
        }
    });
    account->addSeparator();
    m_signOut = add(account, QStringLiteral("Sign Out"), QKeySequence(QStringLiteral("Alt+Shift+Q")), [this] {
        // Asks for a session rather than for isSignedIn(), the same condition by which refresh()
        // enables the item.
        if (m_app && m_app->services()->session()->state().session())
            signOut();
    });

    // The main window by its title, as a window list shows it. The key works from any window
    // of the application while the main window is open, even minimised or behind another one.
    QMenu* window = menus.at(6);
    add(window, QStringLiteral("Main Window"), QKeySequence(QStringLiteral("Ctrl+0")), [this] {
        openMainWindow();
    })->setShortcutContext(Qt::ApplicationShortcut);

    QMenu* help = menus.at(7);
    ExternalLink::mark(add(help, QStringLiteral("Orvane Help"), QKeySequence(),
                           [this] { openWeb(WebHandoff::WebPage::help()); }));
    ExternalLink::mark(add(help, QStringLiteral("Report a Problem"), QKeySequence(),
                           [this] { openWeb(WebHandoff::WebPage::support()); }));

    // Some of what refresh() reads, such as the loaded issue's status and priority, has no signal
    // connected here. Refreshing as a menu opens brings that up to date before it is seen.
    for (QMenu* menu : {file, edit, view, go, issue, account, window, help})
        connect(menu, &QMenu::aboutToShow, this, &AppCommands::refresh);
    refresh();
}

// Two items change their text, and m_actions knows only their first one, so the other text is
// matched by hand. A text that no item was added under gives null.
QAction* AppCommands::action(const QString& text) const {
    if (text == u"Hide Assistant")
        return m_assistant;
    if (text == u"Leave the Demo")
        return m_signOut;
    return m_actions.value(text);
}

// Both halves are needed: the session's state and the stores change with separate signals, so one
// can hold while the other does not yet.
bool AppCommands::workspaceReady() const {
    if (!m_app)
        return false;
    AppServices* services = m_app->services();
    return services->session()->state().isSignedIn() && services->stores();
}

// Only the topmost page counts: an issue with another page opened above it gives nullopt.
std::optional<QString> AppCommands::currentIssueId() const {
    MacRouter* router = focusedRouter ? focusedRouter() : nullptr;
    if (!router || router->path().isEmpty())
        return std::nullopt;
    const ContentSelection& top = router->path().last();
    if (top.kind != ContentSelection::Kind::issue)
        return std::nullopt;
    return top.id;
}

std::optional<Issue> AppCommands::currentIssue() const {
    const std::optional<QString> issueId = currentIssueId();
    const std::shared_ptr<WorkspaceStores> stores = m_app ? m_app->services()->stores() : nullptr;
    if (!issueId || !stores || !stores->issues())
        return std::nullopt;
    // The page on top holds the issue's detail store; the list's row stands in until it loads.
    if (std::optional<Issue> issue = stores->issues()->detailStore(*issueId)->issue())
        return issue;
    for (const IssueListItem& item : stores->issues()->items()) {
        if (item.issue.id == *issueId)
            return item.issue;
    }
    // Neither the page nor the list has the issue. Callers take this as state unknown: refresh()
    // leaves the commands on offer and applyIssueCommand() goes ahead with the write.
    return std::nullopt;
}

// A status missing from the lookup counts as not done, so Mark Done stays on offer.
bool AppCommands::isDone(const Issue& issue) const {
    const std::shared_ptr<WorkspaceStores> stores = m_app ? m_app->services()->stores() : nullptr;
    if (!stores || !stores->workspace())
        return false;
    const std::optional<WorkflowStatus> status = stores->workspace()->lookup().status(issue.statusId);
    return status && status->type.kind() == WorkflowStatusType::completed;
}

// True lets the command go on. The argument is for a command whose own sheet is the one showing,
// as the composer is for New Issue and the palette for Command Palette. The beep is the only sign
// of a refusal, so callers just return.
bool AppCommands::passesSheetGuard(bool proceedsWithSheet) const {
    if (proceedsWithSheet || !mainWindowShowsSheet || !mainWindowShowsSheet())
        return true;
    if (beep)
        beep();
    return false;
}

// The number is a SidebarItem::Kind that fill() cast to int, and it is cast back here. Readiness
// is tested before the sheet, so without a workspace the key stays silent instead of beeping.
void AppCommands::goTo(int sectionKind) {
    if (!workspaceReady() || !passesSheetGuard(false))
        return;
    const SidebarItem section = SidebarItem::of(static_cast<S>(sectionKind));
    if (MacRouter* router = focusedRouter()) {
        router->select(section);
    } else if (m_app) {
        m_app->setPendingShellAction(ShellAction::go(section));
        openMainWindow();
    }
}

void AppCommands::openWeb(const WebHandoff::WebPage& page) {
    if (!m_app)
        return;
    const ServerEnvironment& environment = m_app->services()->environment();
    const QUrl address = WebHandoff::url(page, environment);
    // An address that does not match the current server environment is dropped without a message.
    if (linkMatchesServer(address, environment) && openExternal)
        openExternal(address);
}

void AppCommands::applyIssueCommand(const IssueMenuAction& action) {
    const std::optional<QString> issueId = currentIssueId();
    if (!issueId || !m_app || !m_app->services()->stores())
        return;
    // A shortcut reaches here without the menu: what the issue already is needs no write.
    if (const std::optional<Issue> shown = currentIssue()) {
        if ((action.kind == IssueMenuAction::Kind::markDone && isDone(*shown)) ||
            (action.kind == IssueMenuAction::Kind::archive && shown->isArchived()))
            return;
    }
    // The task runs on after this returns. It has its own share of the stores and its own copy of
    // the id, so moving to another page meanwhile does not change which issue is written.
    runIssueCommand(m_app, m_app->services()->stores(), *issueId, action);
}

void AppCommands::signOut() {
    // The app is passed as a parameter rather than captured: the lambda object is gone at the end
    // of this statement, while a parameter is copied into the coroutine's frame and lasts until
    // sign-out ends.
    [](QPointer<AppModel> app) -> QCoro::Task<void> {
        if (app)
            co_await app->signOut();
    }(m_app);
}

// Keeps a single connection, to the router of the window in focus. An unchanged router returns
// early, which makes this cheap enough to call on each refresh. The old connection is cut first,
// so a window left behind no longer triggers refreshes.
void AppCommands::followRouter() {
    MacRouter* router = focusedRouter ? focusedRouter() : nullptr;
    if (router == m_followed)
        return;
    disconnect(m_routerConnection);
    m_followed = router;
    if (router)
        m_routerConnection = connect(router, &MacRouter::changed, this, &AppCommands::refresh);
}

void AppCommands::refresh() {
    // An empty map means fill() has not run. It adds all the items in one go, so beyond this line
    // the assistant, priority, sign-out and section items exist and are used without a null test.
    if (m_actions.isEmpty())
        return;
    // Has to come first, as the states below are read from the followed router.
    followRouter();
    MacRouter* router = m_followed;
    const bool ready = workspaceReady();
    const SessionState state = m_app ? m_app->services()->session()->state() : SessionState::restoring();
    const auto enable = [this](const QString& text, bool value) {
        if (QAction* action = m_actions.value(text))
            action->setEnabled(value);
    };
    enable(QStringLiteral("New Issue"), ready);
    enable(QStringLiteral("Settings\u2026"), true);
    enable(QStringLiteral("Command Palette"), router && ready);
    enable(QStringLiteral("Refresh"), router && ready);
    const bool issueOrProject = router && !router->path().isEmpty() &&
                                (router->path().last().kind == ContentSelection::Kind::issue ||
                                 router->path().last().kind == ContentSelection::Kind::project);
    enable(QStringLiteral("Show or Hide Properties"), issueOrProject);
    const bool assistantShown = router && router->assistantShown();
    m_assistant->setText(assistantShown ? QStringLiteral("Hide Assistant")
                                        : QStringLiteral("Show Assistant"));
    // An assistant that is showing can still be hidden after it is turned off or the workspace
    // goes away; only showing it needs both.
    m_assistant->setEnabled(assistantShown || (assistantEnabled && assistantEnabled() && ready));
    enable(QStringLiteral("Back"), router && !router->path().isEmpty());
    const WorkspaceStore* workspace = m_app ? m_app->services()->workspace() : nullptr;
    for (const S section : goSections) {
        // Found by the section's fixed title rather than by its current text, because the
        // pipeline's text is replaced below by the workspace's own word for it.
        QAction* action = m_actions.value(SidebarItem::of(section).title());
        action->setEnabled(ready);
        action->setVisible(SidebarItem::shownFor(section, workspace));
        if (section == S::pipeline && workspace)
            action->setText(workspace->pipelineNoun().pluralTitle());
    }
    for (const QString& command : TextEditing::commands)
        enable(command, TextEditing::available(command));
    const bool onIssue = currentIssueId().has_value();
    // What the issue already is shows in the menu: a done issue offers no Mark Done, an archived
    // one no Archive, and its priority is ticked. An issue not loaded yet offers everything.
    const std::optional<Issue> shown = onIssue ? currentIssue() : std::nullopt;
    enable(QStringLiteral("Mark Done"), onIssue && !(shown && isDone(*shown)));
    m_priorityMenu->setEnabled(onIssue);
    for (OrvanePriority priority : {OrvanePriority::noPriority, OrvanePriority::urgent, OrvanePriority::high,
                                    OrvanePriority::medium, OrvanePriority::low}) {
        enable(priorityLabel(priority), onIssue);
        // The issue holds its priority in the wire type, so the menu's value is converted before
        // comparing. With no issue loaded, all entries are unticked.
        if (QAction* entry = m_actions.value(priorityLabel(priority)))
            entry->setChecked(shown && shown->priority == wirePriority(priority));
    }
    enable(QStringLiteral("Archive Issue"), onIssue && !(shown && shown->isArchived()));
    enable(QStringLiteral("Account Settings\u2026"), state.isSignedIn());
    const bool demo = m_app && m_app->services()->isDemo();
    // One action serves both cases: the demo changes only its text, and the click still ends in
    // signOut().
    m_signOut->setText(demo ? QStringLiteral("Leave the Demo") : QStringLiteral("Sign Out"));
    m_signOut->setEnabled(state.session().has_value());
}

} // namespace orvane
