/*
 * Shows the settings tabs as rows in groups and lets mouse and keyboard move between them. The
 * router holds the chosen tab: clicks, arrows and shortcuts all go through `select`, which writes
 * to the router, and its `settingsTabChanged` signal comes back to `updateSelection` to mark the
 * row. A change of session or workspace runs `rebuild`, which throws the rows away and makes new
 * ones. `m_rows` lists the current rows in display order, and stepping, key handling and marking
 * all work from it.
 */
#include "app/settings/SettingsNavigationList.h"

#include "app/settings/SettingsView.h"
#include "app/shell/AppModel.h"
#include "app/shell/SidebarRow.h"
#include "design/page/PageChrome.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "kit/app/AppServices.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"

#include <algorithm>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new tab. The empty string after it is for values outside the enum.
QString tabSymbol(SettingsTab tab) {
    switch (tab) {
    case SettingsTab::general:
        return QStringLiteral("slider.horizontal.3");
    case SettingsTab::ai:
        return QStringLiteral("sparkles");
    case SettingsTab::agent:
        return QStringLiteral("desktopcomputer");
    case SettingsTab::account:
        return QStringLiteral("person.crop.circle");
    case SettingsTab::advanced:
        return QStringLiteral("gearshape.2");
    }
    return {};
}

QString groupHeading(SettingsSidebarGroup group) {
    switch (group) {
    case SettingsSidebarGroup::personal:
        return QStringLiteral("Personal");
    case SettingsSidebarGroup::ai:
        return QStringLiteral("AI & agents");
    case SettingsSidebarGroup::app:
        return QStringLiteral("App");
    }
    return {};
}

} // namespace

SettingsNavigationList::SettingsNavigationList(AppModel* app, MacRouter* router, const QString& backTitle,
                                               std::function<void()> back, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_backAction(std::move(back)) {
    setObjectName(QStringLiteral("SettingsNavigationList"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 6, 0, 6);
    m_layout->setSpacing(0);

    m_back = new SidebarRow(backTitle, QStringLiteral("arrow.left"), std::nullopt, false, this);
    m_back->setObjectName(QStringLiteral("SettingsBack"));
    m_back->setLeadingPadding(8);
    // An empty back action is allowed; the row then does nothing.
    connect(m_back, &QAbstractButton::clicked, this, [this] {
        if (m_backAction)
            m_backAction();
    });
    m_layout->addWidget(m_back);
    takeKeys(m_back);
    // Ctrl+Page Up/Down switch tabs wherever the focus is in the window while the list shows.
    for (const auto& [key, steps] : {std::pair{Qt::Key_PageUp, -1}, std::pair{Qt::Key_PageDown, 1}}) {
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, steps] { selectAdjacent(steps); });
    }

    auto* header = new QWidget(this);
    auto* headerLayout = new QVBoxLayout(header);
    // The rows' label inset of -4 points plus 8, measured from the fill's edge.
    headerLayout->setContentsMargins(10 + 12 + 4, 6, 10, 0);
    headerLayout->setSpacing(1);
    auto* title = new QLabel(QStringLiteral("Settings"), header);
    title->setFont(OrvaneFont::body(QFont::Medium));
    colorWithToken(title, OrvaneColor::textPrimary);
    m_workspace = new QLabel(header);
    m_workspace->setObjectName(QStringLiteral("SettingsWorkspaceName"));
    m_workspace->setFont(OrvaneFont::subheadline());
    // The name is data, not markup: left to detect the format itself, the label could render a
    // name containing tags as rich text.
    m_workspace->setTextFormat(Qt::PlainText);
    // Ignoring the width hint keeps a long name from widening the list. `rebuild` puts the full
    // name in the tooltip.
    m_workspace->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    colorWithToken(m_workspace, OrvaneColor::textSecondary);
    headerLayout->addWidget(title);
    headerLayout->addWidget(m_workspace);
    m_layout->addWidget(header);
    // This stretch has to stay the last item, because `rebuild` inserts the groups just before it.
    m_layout->addStretch(1);

    if (m_router)
        connect(m_router, &MacRouter::settingsTabChanged, this, &SettingsNavigationList::updateSelection);
    if (m_app && m_app->services()) {
        AppServices* services = m_app->services();
        // Signing in or out can change which tabs are available, so the rows are made anew and not
        // merely marked again.
        connect(services->session(), &SessionStore::stateChanged, this, &SettingsNavigationList::rebuild);
        connect(services->workspace(), &WorkspaceStore::workspacesChanged, this,
                &SettingsNavigationList::rebuild);
        connect(services->workspace(), &WorkspaceStore::currentIdChanged, this,
                &SettingsNavigationList::rebuild);
    }
    rebuild();
}

bool SettingsNavigationList::isSignedIn(AppModel* app) {
    return app && app->services() && app->services()->session()->state().isSignedIn();
}

// As the router keeps its tab, a tab that needs a session gives way to General while signed out
// and shows again once it is listed.
SettingsTab SettingsNavigationList::shownSettingsTab(AppModel* app, const MacRouter* router) {
    const SettingsTab wanted = router ? router->settingsTab() : SettingsTab::general;
    return availableSettingsTabs(isSignedIn(app)).contains(wanted) ? wanted : SettingsTab::general;
}

// Marks no row itself. That happens when the router reports the change, so a tab set elsewhere is
// marked in the same way.
void SettingsNavigationList::select(SettingsTab tab) {
    if (m_router)
        m_router->setSettingsTab(tab); // no change, no notice
}

void SettingsNavigationList::selectAdjacent(int steps) {
    const QList<SettingsTab> tabs = listedTabs();
    if (tabs.isEmpty())
        return;
    // `indexOf` gives -1 if the shown tab has no row; the `max` below then counts from the first
    // tab.
    const qsizetype at = tabs.indexOf(shownSettingsTab(m_app, m_router));
    const qsizetype count = tabs.size();
    // The remainder keeps the sign in C++, so `count` is added before the second one. With 5 tabs,
    // one step back from 0 gives -1, then 4, the last tab; one step on from 4 gives 5, then 0.
    const SettingsTab next = tabs.at(((std::max<qsizetype>(at, 0) + steps) % count + count) % count);
    select(next);
    // A tab row with the focus follows the tab, so arrows go on from there.
    if (SidebarRow* focused = qobject_cast<SidebarRow*>(QApplication::focusWidget());
        focused && keyRows().contains(focused))
        if (SidebarRow* target = row(next))
            target->setFocus(Qt::TabFocusReason);
}

void SettingsNavigationList::takeKeys(SidebarRow* row) {
    // The rows are the list's keyboard road: each takes the focus from Tab, and the arrows move
    // between them (SidebarRow takes none in the workspace's sidebar).
    row->setFocusPolicy(Qt::TabFocus);
    // The filter sees a key before the row does, so `eventFilter` can take the arrows and leave
    // other keys, such as Return, to the row.
    row->installEventFilter(this);
}

QList<SidebarRow*> SettingsNavigationList::keyRows() const {
    QList<SidebarRow*> rows{m_back};
    for (const auto& entry : m_rows)
        if (entry.second)
            rows.append(entry.second);
    return rows;
}

// Moves the focus among the back row and the tab rows. Keys it doesn't handle go on to the row;
// those it does handle are consumed, even at an end where the focus can't move.
bool SettingsNavigationList::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QList<SidebarRow*> rows = keyRows();
    const qsizetype at = rows.indexOf(qobject_cast<SidebarRow*>(watched));
    // Arrow keys can carry the keypad modifier, so that one is ignored. With any other modifier
    // the key is passed on, which leaves combinations such as Ctrl+Page Down to the shortcuts.
    if (at < 0 || key->modifiers() & ~Qt::KeypadModifier)
        return QWidget::eventFilter(watched, event);
    qsizetype next = at;
    switch (key->key()) {
    case Qt::Key_Up:
        next = std::max<qsizetype>(0, at - 1);
        break;
    case Qt::Key_Down:
        // Stops at the ends, unlike `selectAdjacent`, which wraps. With 6 rows, Down on index 5
        // gives min(5, 6), so it stays at 5.
        next = std::min(rows.size() - 1, at + 1);
        break;
    case Qt::Key_Home:
        next = 0;
        break;
    case Qt::Key_End:
        next = rows.size() - 1;
        break;
    default:
        return QWidget::eventFilter(watched, event);
    }
    // Moving onto a tab shows it, as in the platform's settings; the back row waits for Return.
    SidebarRow* target = rows.at(next);
    target->setFocus(Qt::TabFocusReason);
    // `m_rows` doesn't hold the back row, so landing there selects nothing.
    for (const auto& [tab, row] : std::as_const(m_rows))
        if (row == target)
            select(tab);
    return true;
}

QString SettingsNavigationList::workspaceName() const {
    if (m_app && m_app->services()) {
        if (const auto current = m_app->services()->workspace()->currentWorkspace())
            return current->name;
    }
    return {};
}

// Makes new row objects each time, so a pointer got from `row` or `keyRows` must not be kept
// across a change of session or workspace.
void SettingsNavigationList::rebuild() {
    const QString name = workspaceName();
    m_workspace->setText(name);
    m_workspace->setToolTip(name);
    m_workspace->setVisible(!name.isEmpty());

    if (m_groups) {
        // `deleteLater` leaves the old rows alive until the event loop runs again, which lets a
        // row finish handling an event. Hiding and removing them takes them off the page at once.
        m_groups->hide();
        m_layout->removeWidget(m_groups);
        m_groups->deleteLater();
    }
    // The old rows aren't deleted yet, so their pointers are still set; without clearing,
    // `listedTabs` would report each tab twice.
    m_rows.clear();
    m_headings.clear();
    m_groups = new QWidget(this);
    auto* layout = new QVBoxLayout(m_groups);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QList<SettingsTab> listed = availableSettingsTabs(isSignedIn(m_app));
    for (const SettingsSidebarGroup group : allSettingsSidebarGroups) {
        QList<SettingsTab> tabs;
        // The group decides the order and `listed` only filters, so `selectAdjacent` steps through
        // the tabs in the order they are seen.
        for (const SettingsTab tab : tabsOf(group)) {
            if (listed.contains(tab))
                tabs.append(tab);
        }
        if (tabs.isEmpty())
            continue; // never an empty group
        auto* heading = new SidebarHeading(groupHeading(group), m_groups);
        layout->addWidget(heading);
        m_headings.append(heading);
        for (const SettingsTab tab : tabs) {
            auto* row =
                new SidebarRow(SettingsView::tabTitle(tab), tabSymbol(tab), std::nullopt, false, m_groups);
            row->setObjectName(QStringLiteral("SettingsTab:") + toWire(tab));
            row->setLeadingPadding(8);
            connect(row, &QAbstractButton::clicked, this, [this, tab] { select(tab); });
            takeKeys(row);
            layout->addWidget(row);
            m_rows.append({tab, row});
        }
    }
    // With the back row, the header and the stretch, the count is 3, so the groups go in at index
    // 2 and the stretch moves to 3.
    m_layout->insertWidget(m_layout->count() - 1, m_groups);
    // The new rows are made without regard to the shown tab, so it has to be marked again.
    updateSelection();
}

// Compares with the shown tab and not the router's own, so General is marked when the router's tab
// isn't listed.
void SettingsNavigationList::updateSelection() {
    const SettingsTab shown = shownSettingsTab(m_app, m_router);
    for (const auto& [tab, row] : std::as_const(m_rows)) {
        if (row)
            row->setSelected(tab == shown);
    }
}

// Null for a tab that isn't listed at present, which callers have to check.
SidebarRow* SettingsNavigationList::row(SettingsTab tab) const {
    for (const auto& [rowTab, row] : m_rows) {
        if (rowTab == tab)
            return row;
    }
    return nullptr;
}

QList<SettingsTab> SettingsNavigationList::listedTabs() const {
    QList<SettingsTab> tabs;
    for (const auto& entry : m_rows)
        tabs.append(entry.first);
    return tabs;
}

// Holds only the groups that have a listed tab, since `rebuild` makes no heading for an empty one.
QStringList SettingsNavigationList::headings() const {
    QStringList titles;
    for (const auto& heading : m_headings) {
        if (heading)
            titles.append(heading->title());
    }
    return titles;
}

} // namespace orvane
