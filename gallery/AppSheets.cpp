// The application's own sheets, each opened in the demo workspace as a person opens it (the
// page's button, menu item or command) over a 960 × 600 main window, and pictured there.
#include "gallery/AppSheets.h"

#include "agent/approvals/AgentApprovalsModel.h"
#include "app/agent/LocalAgentMenuView.h"
#include "app/agent/LocalAgentModel.h"
#include "app/agent/LocalAgentReviewPresenter.h"
#include "app/agent/LocalAgentState.h"
#include "app/shell/AppCommands.h"
#include "app/shell/AppModel.h"
#include "app/shell/DefaultShellParts.h"
#include "app/shell/MacRouter.h"
#include "app/shell/MainWindowView.h"
#include "design/theme/OrvaneAppearance.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/cache/DiskCache.h"
#include "kit/demo/DemoBackend.h"
#include "kit/platform/DefaultsSuite.h"
#include "kit/session/SessionStorage.h"
#include "kit/stores/ActionsStore.h"
#include "kit/stores/ClientsStore.h"
#include "kit/stores/ProjectStore.h"

#include <functional>
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

using S = SidebarItem::Kind;
using C = ContentSelection::Kind;

// Polls `done` while the event loop runs, so timers, replies and repaints that the condition
// depends on can happen meanwhile. A condition that already holds returns true at once without
// touching events; otherwise the result is false once `ms` have passed. With a condition that is
// never true it serves as a plain delay that keeps the window alive, as in `waitFor([] { return
// false; }, 300)`.
bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The short sleep keeps the loop from spinning at full load when no events are pending.
        QThread::msleep(5);
    }
    return true;
}

} // namespace

AppSheetWalk::AppSheetWalk() {
    LaunchOptions launch;
    launch.demoMode = true;
    // As a snapshot asks for it: the window keeps this size, whatever the screen.
    launch.windowSize = QSizeF(960, 600);
    // A fresh identifier in the suite's name gives each walk settings of its own, so nothing
    // stored by an earlier run changes the pictures.
    auto settings = std::make_shared<Settings>(
        std::make_shared<DefaultsSuite>(u"orvane.gallery"_s + QUuid::createUuid().toString(QUuid::Id128)));
    m_app = std::make_unique<AppModel>(
        launch, AppModel::Parts{settings, std::make_shared<DiskCache>(u"production"_s, m_dir.path()),
                                std::make_shared<InMemorySessionStorage>()});
    // Set before `start()` below, so the demo backend is in place when the application begins.
    m_app->makeDemoBackend = [] { return ServiceAPI(DemoBackend::create()); };
    m_window = std::make_unique<MainWindowView>(m_app.get(), defaultShellParts());
    // The draft review sheet comes up as main() has it: when the agent's approvals name one.
    new LocalAgentReviewPresenter(*m_app, m_window.get());
    // The menus and their key commands, as main() gives them; nothing here quits.
    m_commands = std::make_unique<AppCommands>(m_app.get());
    // Replaced before the menus are filled, so a quit command run during the walk does nothing.
    m_commands->quit = [] {};
    m_commands->populate(m_window->menuBar());
    m_window->resize(960, 600);
    m_window->show();
    m_app->start();
}

// Sheets are closed first, while the window and its router still exist. The commands and the
// window both hold a bare pointer to the application, so it goes last of the three; `m_dir`, the
// cache's folder, is a member and outlasts this body.
AppSheetWalk::~AppSheetWalk() {
    closeSheets();
    m_commands.reset();
    m_window.reset();
    m_app.reset();
}

bool AppSheetWalk::started() {
    return waitFor([&] { return m_app->services()->stores() != nullptr; }, 10000);
}

MacRouter* AppSheetWalk::router() const {
    return m_window->router();
}

WorkspaceStores* AppSheetWalk::stores() const {
    // Borrowed from the application's services, and null until `started()` has returned true. The
    // helpers below use it unchecked, so they need that call first.
    return m_app->services()->stores().get();
}

QDialog* AppSheetWalk::shownSheet() const {
    // Hidden dialogs are passed over: one that was rejected may still be a child of the window
    // until its deletion is delivered.
    for (QDialog* dialog : m_window->findChildren<QDialog*>())
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

void AppSheetWalk::closeSheets() {
    // Several sheets may be stacked, so this asks again after each rejection. The loop ends
    // because a rejected dialog is hidden and no longer found.
    while (QDialog* sheet = shownSheet())
        sheet->reject();
    // The composer is opened through the router, so its shown state is put back there as well as
    // by closing the dialog.
    router()->setComposerShown(false);
    // Deferred deletions are not delivered by a plain `processEvents()` at this level, so they are
    // sent explicitly; the closed sheets are then gone before the next search of the window's
    // children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// Searches again on each poll, since a page may build its buttons only after its data arrives. If
// several buttons match, the last one found is clicked. True means that a button was clicked, not
// that a sheet came up; `openAppSheet` checks that separately.
bool AppSheetWalk::press(const QString& text, int waitMs, bool prefix) {
    QAbstractButton* found = nullptr;
    waitFor(
        [&] {
            for (QAbstractButton* button : m_window->findChildren<QAbstractButton*>())
                if ((prefix ? button->text().startsWith(text) : button->text() == text) &&
                    button->isVisible() && button->isEnabled())
                    found = button;
            return found != nullptr;
        },
        waitMs);
    if (found)
        found->click();
    return found != nullptr;
}

// Works like `press`, but on actions: the text must match exactly and the action be enabled, while
// visibility is not asked for, so a menu need not be open for its item to be found.
bool AppSheetWalk::trigger(const QString& text, int waitMs) {
    QAction* found = nullptr;
    waitFor(
        [&] {
            for (QAction* action : m_window->findChildren<QAction*>())
                if (action->text() == text && action->isEnabled())
                    found = action;
            return found != nullptr;
        },
        waitMs);
    if (found)
        found->trigger();
    return found != nullptr;
}

bool AppSheetWalk::section(int sidebarKind, const QString& button) {
    router()->select(SidebarItem::of(S(sidebarKind)));
    return press(button);
}

// Tries the actions one after another, because not every pane need offer the control. Each miss
// costs up to about 1.1 seconds: 1000 ms for a menu item, then 100 ms for a button. With no
// actions at all, the loop is skipped and the result is false.
bool AppSheetWalk::onSomeAction(const QString& control) {
    router()->select(SidebarItem::of(S::actions));
    QStringList keys;
    // The keys are copied out before any pane opens, so the search doesn't walk the store's own
    // lists while navigation goes on. Polling adds no duplicates, since it stops at the first pass
    // that finds a key.
    waitFor([&] {
        for (const ActionSection& section : stores()->actions()->sections())
            for (const WaitingItem& item : section.items)
                keys.append(item.key);
        return !keys.isEmpty();
    });
    for (const QString& key : keys) {
        // Back to the section's root, so that the control found belongs to this action's pane and
        // not to the one tried before.
        while (!router()->path().isEmpty())
            router()->pop();
        router()->push(ContentSelection::of(C::action, key));
        if (trigger(control, 1000) || press(control, 100))
            return true;
    }
    return false;
}

bool AppSheetWalk::firstContact(const QString& buttonStart) {
    router()->select(SidebarItem::of(S::contacts));
    // The list must hold something before `first()` is called on it below.
    if (!waitFor([&] { return !stores()->clients()->contacts().isEmpty(); }))
        return false;
    router()->push(ContentSelection::of(C::contact, stores()->clients()->contacts().first().id));
    return press(buttonStart, 5000, true);
}

bool AppSheetWalk::firstProject(const QString& button) {
    router()->select(SidebarItem::of(S::projects));
    if (!waitFor([&] { return !stores()->projects()->projects().isEmpty(); }))
        return false;
    router()->push(ContentSelection::of(C::project, stores()->projects()->projects().first().id));
    return press(button);
}

// The names become parts of file names, so they must stay unique: `new-note` gives a picture whose
// name starts with `app-new-note-`. Each function reports whether it could take its way to the
// sheet.
QList<AppSheet> appSheets() {
    return {
        {u"new-issue"_s,
         [](AppSheetWalk& walk) {
             walk.router()->openComposer();
             return true;
         }},
        {u"new-note"_s, [](AppSheetWalk& walk) { return walk.section(int(S::notes), u"New note"_s); }},
        {u"new-cycle"_s, [](AppSheetWalk& walk) { return walk.section(int(S::cycles), u"New cycle"_s); }},
        {u"new-initiative"_s,
         [](AppSheetWalk& walk) { return walk.section(int(S::initiatives), u"New initiative"_s); }},
        {u"new-company"_s,
         [](AppSheetWalk& walk) { return walk.section(int(S::companies), u"New company"_s); }},
        {u"new-contact"_s,
         [](AppSheetWalk& walk) { return walk.section(int(S::contacts), u"New contact"_s); }},
        {u"new-follow-up"_s,
         [](AppSheetWalk& walk) { return walk.section(int(S::actions), u"New follow-up"_s); }},
        {u"snooze-until"_s, [](AppSheetWalk& walk) { return walk.onSomeAction(u"Snooze…"_s); }},
        {u"reschedule-follow-up"_s, [](AppSheetWalk& walk) { return walk.onSomeAction(u"Reschedule…"_s); }},
        {u"new-deal"_s, [](AppSheetWalk& walk) { return walk.firstContact(u"New "_s); }},
        {u"edit-project"_s, [](AppSheetWalk& walk) { return walk.firstProject(u"Edit…"_s); }},
        {u"new-milestone"_s, [](AppSheetWalk& walk) { return walk.firstProject(u"Add milestone"_s); }},
        {u"post-status-update"_s, [](AppSheetWalk& walk) { return walk.firstProject(u"Post update"_s); }},
        {u"draft-review"_s,
         [](AppSheetWalk& walk) {
             LocalAgentModel* agent = walk.app()->localAgent();
             if (!agent || !agent->approvals())
                 return false;
             // This only sets the model's state; the presenter made in the walk's constructor
             // turns it into a dialog.
             agent->approvals()->setSheet(
                 AgentApprovalsModel::Sheet{u"gallery-conversation"_s, std::nullopt});
             return true;
         }},
    };
}

namespace {

// The local agent's views once it is connected in the demo: its settings page in the window at
// the smallest and a large size, and the tray's panel, in the theme that is current.
int writeAgentViews(AppSheetWalk& walk, const QDir& out, OrvaneTheme theme) {
    LocalAgentModel* agent = walk.app()->localAgent();
    if (!agent)
        return 0;
    // The walk is shared by both themes, so on the second pass the agent may be connected already.
    if (agent->state().kind() == LocalAgentState::Kind::disconnected)
        agent->connect();
    waitFor([&] { return agent->state().kind() == LocalAgentState::Kind::listening; });
    int written = 0;
    // Counts only pictures that were really saved. A failed save here lowers the number but
    // doesn't end the run, unlike one in `writeAppSheets`.
    const auto save = [&](QWidget* widget, const QString& name) {
        QApplication::processEvents();
        if (widget->grab().save(out.filePath(u"app-%1-%2.png"_s.arg(name, toWire(theme)))))
            ++written;
    };
    walk.router()->setSettingsTab(SettingsTab::agent);
    walk.router()->showSettings();
    for (const QSize size : {QSize(960, 600), QSize(1800, 1100)}) {
        walk.window()->resize(size);
        waitFor([] { return false; }, 300);
        save(walk.window(), u"agent-settings-%1x%2"_s.arg(size.width()).arg(size.height()));
    }
    // The whole page as it scrolls, at the smallest window's width.
    walk.window()->resize(960, 600);
    waitFor([] { return false; }, 300);
    QScrollArea* page = nullptr;
    // Several scroll areas may be visible at once; the one with the tallest content is taken as
    // the page.
    for (QScrollArea* area : walk.window()->findChildren<QScrollArea*>())
        if (area->isVisible() && area->widget() &&
            (!page || area->widget()->height() > page->widget()->height()))
            page = area;
    if (page) {
        // In pieces a window high, each readable as it is.
        QWidget* content = page->widget();
        // Content 1500 high, for example, gives pieces at 0, 600 and 1200, the last only 300 high.
        // The content widget itself is grabbed, so parts scrolled out of view are pictured too.
        for (int top = 0, piece = 1; top < content->height(); top += 600, ++piece) {
            const QRect part(0, top, content->width(), std::min(600, content->height() - top));
            const QString name = u"agent-settings-page-%1"_s.arg(piece);
            if (content->grab(part).save(out.filePath(u"app-%1-%2.png"_s.arg(name, toWire(theme)))))
                ++written;
        }
    }
    // Each sample reply as it ends, beside its button: no model server answers here.
    for (const QString& sample : {u"Compose a sample estimate"_s, u"Compose a sample text reply"_s}) {
        QAbstractButton* button = nullptr;
        for (QAbstractButton* candidate : walk.window()->findChildren<QAbstractButton*>())
            if (candidate->text() == sample)
                button = candidate;
        if (!button || !page)
            continue;
        button->click();
        waitFor([] { return false; }, 3000);
        // The margin of 300 above and below the button brings the reply near it into view as well.
        page->ensureWidgetVisible(button, 0, 300);
        waitFor([] { return false; }, 100);
        // Keeps the words from the fourth on: "Compose a sample text reply" becomes
        // `agent-sample-text-reply`.
        save(walk.window(), sample.section(u' ', 3).replace(u' ', u'-').prepend(u"agent-sample-"_s));
    }
    walk.router()->select(SidebarItem::of(S::work));
    LocalAgentMenuView panel(*walk.app());
    panel.popUp(walk.window()->geometry().topRight());
    waitFor([] { return false; }, 300);
    save(&panel, u"agent-panel"_s);
    panel.hide();
    return written;
}

} // namespace

QDialog* openAppSheet(AppSheetWalk& walk, const AppSheet& sheet) {
    // Every sheet starts from the same state, with no other sheet up and an empty navigation path,
    // so the order of the list doesn't matter to `shownSheet()`.
    walk.closeSheets();
    while (!walk.router()->path().isEmpty())
        walk.router()->pop();
    if (!sheet.open(walk) || !waitFor([&] { return walk.shownSheet() != nullptr; }))
        return nullptr;
    // The sheet's content, loaded as it would be before a person reads it.
    waitFor([] { return false; }, 400);
    // Asked again after the delay, so a sheet that closed itself meanwhile gives null.
    return walk.shownSheet();
}

// A sheet that doesn't open is reported and skipped, so the number may be smaller than expected
// without being a failure; -1 is kept for a workspace that didn't open or a sheet's picture that
// couldn't be written.
int writeAppSheets(const QDir& out) {
    AppSheetWalk walk;
    if (!walk.started()) {
        QTextStream(stderr) << "the demo workspace did not open\n";
        return -1;
    }
    int written = 0;
    for (auto theme : {OrvaneTheme::light, OrvaneTheme::dark}) {
        // The theme changes before the sheets are opened, so each one is built under the theme it
        // is pictured in.
        OrvaneAppearance::instance().setTheme(theme);
        for (const AppSheet& sheet : appSheets()) {
            if (!openAppSheet(walk, sheet)) {
                QTextStream(stderr) << "no sheet for " << sheet.name << "\n";
                continue;
            }
            const QString path = out.filePath(u"app-%1-%2.png"_s.arg(sheet.name, toWire(theme)));
            if (!walk.window()->grab().save(path)) {
                QTextStream(stderr) << "cannot write " << path << "\n";
                return -1;
            }
            ++written;
        }
        // The last sheet is still up after the loop and would otherwise cover the agent's pages.
        walk.closeSheets();
        written += writeAgentViews(walk, out, theme);
    }
    return written;
}

} // namespace orvane
