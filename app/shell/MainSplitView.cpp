/*
 * Builds the signed-in window's widgets once, then keeps them in step with the router and the app
 * services through signals. Router changes swap the sidebar and make, show or close the palette
 * and composer. Workspace changes reset the open page and let a waiting route through. Key presses
 * arrive by an application-wide event filter, pass the checks in acceptsKeysNow() and end in
 * handleKey(), which changes only the router and the chord state; the sheets then follow from the
 * router's signals. The router, app and sheets are held by QPointer, so code that runs late tests
 * them before use.
 */
#include "app/shell/MainSplitView.h"

#include "app/assistant/AssistantModel.h"
#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "app/shell/MainToolbar.h"
#include "design/page/SheetOverlay.h"
#include "design/tokens/OrvaneColor.h"
#include "kit/app/AppServices.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QRegularExpression>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace orvane {

namespace {

// The clock starts at the first call and does not follow changes of the system time, so only the
// difference between two readings means anything.
qint64 monotonicMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

// A factory's result is passed on as it is, even when null. Without a factory, an empty `fallback`
// gives no widget at all, which is how the trailing panel is left out.
QWidget* make(const ShellParts::Screen& screen, AppModel* app, MacRouter* router, QWidget* parent,
              const QString& fallback) {
    if (screen)
        return screen(app, router, parent);
    return fallback.isEmpty() ? nullptr : ShellParts::placeholder(fallback, parent);
}

// Subclasses count too. With no focus widget the casts give null, so the answer is false and the
// keys stay available as commands.
bool isTextEditor(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

} // namespace

MainSplitView::MainSplitView(AppModel* app, MacRouter* router, ShellParts parts, QWidget* parent)
    : QWidget(parent)
    , nowMs(monotonicMs)
    , m_app(app)
    , m_router(router)
    , m_parts(std::move(parts)) {
    setObjectName(QStringLiteral("MainSplitView"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* split = new QSplitter(Qt::Horizontal, this);
    // The sidebar can be dragged shut in spite of its minimum width: a collapsible child jumps
    // from its minimum to zero.
    split->setChildrenCollapsible(true);
    layout->addWidget(split);

    m_sidebarStack = new QStackedWidget(split);
    m_sidebarStack->setMinimumWidth(200);
    m_sidebarStack->setMaximumWidth(280);
    m_sidebar = make(m_parts.sidebar, app, router, m_sidebarStack, QStringLiteral("Sidebar"));
    m_sidebarStack->addWidget(m_sidebar);
    // The settings tab list is made when settings are first shown.

    // Transparent: the window's own background has the detail's colour.
    auto* detail = new QWidget(split);
    auto* detailLayout = new QVBoxLayout(detail);
    detailLayout->setContentsMargins(0, 0, 0, 0);
    detailLayout->setSpacing(0);
    // The assistant button is hidden while AI is switched off.
    QPointer<AppModel> owner(app);
    // A missing app or assistant counts as enabled, so the button is hidden only when an assistant
    // exists and reports that it is off.
    m_toolbar = new MainToolbar(
        router, [owner] { return !owner || !owner->assistant() || owner->assistant()->enabled(); }, detail);
    if (app && app->assistant())
        connect(app->assistant(), &AssistantModel::enabledChanged, m_toolbar, &MainToolbar::refresh);
    detailLayout->addWidget(m_toolbar);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(make(m_parts.pageStack, app, router, detail, QStringLiteral("Pages")), 1);
    // Null when no trailing panel was supplied or its factory made none; the page stack then has
    // the whole row.
    if (QWidget* trailing = make(m_parts.trailingPanel, app, router, detail, QString()))
        row->addWidget(trailing);
    detailLayout->addLayout(row, 1);

    split->addWidget(m_sidebarStack);
    split->addWidget(detail);
    // Index 1 is the detail, so it takes the extra width when the window grows and the sidebar
    // keeps its own.
    split->setStretchFactor(1, 1);
    split->setSizes({220, 1260});

    if (m_router) {
        connect(m_router, &MacRouter::sidebarChanged, this, &MainSplitView::showSidebarForSection);
        connect(m_router, &MacRouter::panelsChanged, this, &MainSplitView::syncSheets);
        connect(m_router, &MacRouter::composerSeedChanged, this, &MainSplitView::syncSheets);
    }
    if (m_app && m_app->services()) {
        AppServices* services = m_app->services();
        connect(services->workspace(), &WorkspaceStore::currentIdChanged, this,
                &MainSplitView::workspaceChanged);
        connect(services, &AppServices::pendingRouteChanged, this, &MainSplitView::openPendingRoute);
    }
    // The signals only report later changes; these two calls apply the section and workspace that
    // are already set.
    showSidebarForSection();
    workspaceChanged();
}

MainSplitView::~MainSplitView() {
    // A view destroyed while still shown has not been through hideEvent(), so its filter is still
    // installed.
    if (m_filterInstalled)
        qApp->removeEventFilter(this);
    // The kept palette belongs to the window, which may outlive this view.
    if (m_palette)
        m_palette->deleteLater();
}

void MainSplitView::showSidebarForSection() {
    if (!m_router)
        return;
    const bool settings = m_router->sidebar().kind == SidebarItem::Kind::settings;
    // Made once and kept, so later visits to settings only switch the stack.
    if (settings && !m_settingsSidebar) {
        m_settingsSidebar =
            make(m_parts.settingsSidebar, m_app, m_router, m_sidebarStack, QStringLiteral("Settings"));
        m_sidebarStack->addWidget(m_settingsSidebar);
    }
    m_sidebarStack->setCurrentWidget(settings ? m_settingsSidebar : m_sidebar);
    // Back, the inspector and the assistant act on workspace pages: settings have none of them.
    m_toolbar->setVisible(!settings);
}

void MainSplitView::workspaceChanged() {
    if (!m_app || !m_router)
        return;
    const std::optional<QString> current = m_app->services()->workspace()->currentId();
    // Pages of the old workspace never stay open.
    if (current && m_workspaceId && *current != *m_workspaceId)
        m_router->select(SidebarItem::of(SidebarItem::Kind::work));
    // Only a real id is remembered, so a gap between workspaces is bridged: going from A to none
    // to B still compares A with B and resets the page, while A to none to A leaves it alone.
    if (current)
        m_workspaceId = current;
    // Comes after the reset above, which would otherwise replace the page the pending route had
    // just opened.
    openPendingRoute();
}

namespace {

// "AB-1", the key people see and copy, rather than a record's id.
bool isIssueKey(const QString& id) {
    // "AB-1" and "a2-30" match; "12-3" starts with a digit and "AB1" has no hyphen, so both are
    // treated as ids.
    static const QRegularExpression key(QStringLiteral("^[A-Za-z][A-Za-z0-9]*-[0-9]+$"));
    return key.match(id).hasMatch();
}

// The id of the issue whose key is `key`, found by the search; none when no issue has it (or
// the search cannot be made).
QCoro::Task<std::optional<QString>> issueIdOfKey(std::shared_ptr<WorkspaceStores> stores, QString key) {
    // Both sides are compared in upper case, so a link to "ab-1" finds "AB-1".
    const QString wanted = key.toUpper();
    QList<SearchEntityType> types;
    types.append(SearchEntityType(SearchEntityType::issue));
    QList<SearchResult> results;
    // At most five candidates are asked for, which bounds the fetches below, made one after
    // another.
    const OffsetPage page5{5, 0};
    try {
        const SearchResultsPage page =
            co_await stores->api().search().search(wanted, types, std::nullopt, page5);
        results = page.results;
    } catch (const std::exception&) {
    }
    // A search hit is only a candidate. Each issue is fetched and its own identifier compared, so
    // a hit on "AB-12" is passed over when "AB-1" is wanted.
    for (const SearchResult& result : std::as_const(results)) {
        if (result.entityType.kind() != SearchEntityType::issue)
            continue;
        std::optional<IssueDetail> detail;
        // A candidate that cannot be fetched is skipped, and the next one is still tried.
        try {
            IssueDetail fetched = co_await stores->api().issues().fetchIssue(result.entityId);
            detail = std::move(fetched);
        } catch (const std::exception&) {
        }
        if (detail && detail->issue.identifier.toUpper() == wanted)
            co_return detail->issue.id;
    }
    co_return std::nullopt;
}

// The parameters are held by value because the coroutine outlives the call that started it. The
// QPointers show whether the router and services still exist when the search answers.
QCoro::Task<void> openIssueByKey(QPointer<MacRouter> router, QPointer<AppServices> services,
                                 std::shared_ptr<WorkspaceStores> stores, QString key) {
    const std::optional<QString> id = co_await issueIdOfKey(stores, key);
    // If the stores were replaced during the search, the id belongs to the earlier workspace and
    // is dropped rather than opened in the new one.
    if (!router || !services || services->stores() != stores)
        co_return;
    // A key no issue has opens as given, and the page says it is not found.
    router->open(OrvaneRoute::issue(id.value_or(key)), services->environment());
}

} // namespace

void MainSplitView::openPendingRoute() {
    if (!m_app || !m_router)
        return;
    AppServices* services = m_app->services();
    if (!services->workspace()->currentId())
        return;
    // Taken only once there is a router and a current workspace. Until then the route stays
    // pending, and workspaceChanged() tries again.
    const std::optional<OrvaneRoute> route = services->takePendingRoute();
    if (route)
        openRoute(m_router, services, *route);
}

void MainSplitView::openRoute(MacRouter* router, AppServices* services, const OrvaneRoute& route) {
    // A link may name an issue by its key: the issue is found by it first.
    if (route.kind() == OrvaneRoute::Kind::issue && isIssueKey(route.id()) && services->stores()) {
        // The task is not awaited: it runs on by itself, and this function returns before the
        // issue is opened.
        openIssueByKey(router, services, services->stores(), route.id());
        return;
    }
    router->open(route, services->environment());
}

// Compares what the router wants shown with the dialogs that exist and acts only on the
// difference, so it can run after any router signal, including one set off by a sheet it has just
// closed.
void MainSplitView::syncSheets() {
    if (!m_router)
        return;
    // The palette.
    if (m_router->paletteShown() && m_parts.palette && !paletteSheet()) {
        const std::shared_ptr<WorkspaceStores> stores =
            m_app && m_app->services() ? m_app->services()->stores() : nullptr;
        // A palette made for other stores (or none) searches the wrong workspace: it is made anew.
        if (m_palette && (m_paletteSearchesStores != bool(stores) || m_paletteStores.lock() != stores)) {
            m_palette->hide();
            m_palette->deleteLater();
            // Deletion waits for the event loop, so the pointer is cleared by hand for the next
            // test to see that there is no palette.
            m_palette.clear();
        }
        if (!m_palette) {
            m_palette = m_parts.palette(m_app, m_router, window());
            m_paletteStores = stores;
            m_paletteSearchesStores = bool(stores);
            if (m_palette) {
                QPointer<MacRouter> router(m_router);
                // Connected when the palette is made, not at each showing: the dialog is reused,
                // and connections would pile up.
                connect(m_palette, &QDialog::finished, this, [router] {
                    if (router)
                        router->setPaletteShown(false);
                });
            }
        }
        if (m_palette)
            SheetOverlay::present(m_palette, window(), SheetOverlay::Placement::top);
    } else if (!m_router->paletteShown() && paletteSheet()) {
        m_palette->close();
    }
    // The composer: a new seed replaces an open composer with a fresh one.
    const bool staleComposer = m_composer && m_composerSerial != m_router->composerSeedSerial();
    if (m_composer && (!m_router->composerShown() || staleComposer)) {
        // The member is cleared before closing, because close() emits finished and may lead back
        // into this function, which must not find the old composer again. It also lets the block
        // below make the replacement in the same pass.
        QPointer<QDialog> old = m_composer;
        m_composer.clear();
        old->close();
    }
    // Without stores no sheet is made, but the router's flag stays set, so a later router signal
    // tries again.
    if (m_router->composerShown() && !m_composer && m_parts.composer && m_app &&
        m_app->services()->stores()) {
        m_composerSerial = m_router->composerSeedSerial();
        m_composer = m_parts.composer(m_app, m_router, window());
        if (m_composer) {
            // Copied, because m_composerSerial moves on with the next composer. If serial 3 is
            // replaced by seed 4, the old dialog's handler compares 3 with 4 and leaves the
            // router's flag set for the new one.
            const quint64 serial = m_composerSerial;
            QPointer<MacRouter> router(m_router);
            connect(m_composer, &QDialog::finished, this, [router, serial] {
                // A composer that a newer seed replaced closes nothing.
                if (router && router->composerSeedSerial() == serial)
                    router->setComposerShown(false);
            });
            // Unlike the palette, a composer is not reused. Its deletion empties m_composer, and
            // the next request makes a fresh one.
            m_composer->setAttribute(Qt::WA_DeleteOnClose);
            SheetOverlay::present(m_composer, window(), SheetOverlay::Placement::centre);
        }
    }
}

void MainSplitView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A filter on the application sees the events of every object in it, so it is kept only while
    // the view is shown. The flag pairs each installation with one removal.
    if (!m_filterInstalled) {
        qApp->installEventFilter(this);
        m_filterInstalled = true;
    }
}

void MainSplitView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (m_filterInstalled) {
        qApp->removeEventFilter(this);
        m_filterInstalled = false;
    }
}

bool MainSplitView::acceptsKeysNow(QObject* target) const {
    QWidget* window = this->window();
    auto* widget = qobject_cast<QWidget*>(target);
    // Rejects keys sent to another window, and those sent to objects that are not widgets.
    if (!widget || widget->window() != window || !window->isActiveWindow())
        return false;
    // A sheet (any modal dialog, or one shown over this window, which leaves it disabled) takes
    // its own keys.
    if (QApplication::activeModalWidget() || !isEnabled())
        return false;
    if (!window->objectName().startsWith(QStringLiteral("main")))
        return false;
    // Plain letters are commands here, so they must reach a field in which the person is typing.
    return !isTextEditor(QApplication::focusWidget());
}

bool MainSplitView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !isVisible())
        return QWidget::eventFilter(watched, event);
    // Each key press reaches the filter once per widget it is sent to; act on the first.
    if (!watched->isWidgetType() || !acceptsKeysNow(watched))
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Returning true stops the event, so the focused widget does not act on the same key as well.
    if (handleKey(key->key(), key->text(), key->modifiers(), key->isAutoRepeat()))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool MainSplitView::handleKey(int key, const QString& text, Qt::KeyboardModifiers modifiers, bool isRepeat) {
    if (!m_router)
        return false;
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key == Qt::Key_Escape) {
        // With no page to leave, Escape is passed on for others to use.
        if (m_router->path().isEmpty())
            return false;
        m_router->pop();
        return true;
    }
    const QString character = text.toLower();
    // Keys without text, such as arrows or Shift alone, end here and leave a started chord
    // waiting. Lower-casing the text makes the letters work with Shift or Caps Lock too.
    if (character.size() != 1)
        return false;
    using S = SidebarItem::Kind;
    // The second key of a chord is tried before the single keys, so "g" then "c" goes to cycles
    // rather than opening the composer. With "g" at 5000 ms, a key at 5999 completes the chord;
    // one at 6000 is read by itself.
    if (m_awaitingGo && nowMs() - m_goStartedAt < chordWindowMs) {
        // Cleared before the key is looked at: an unknown second key ends the chord too, and is
        // not then tried as a command of its own.
        m_awaitingGo = false;
        const QChar c = character.front();
        if (c == u'f')
            m_router->select(SidebarItem::of(S::work));
        else if (c == u'i')
            m_router->select(SidebarItem::of(S::issues));
        else if (c == u'p')
            m_router->select(SidebarItem::of(S::projects));
        else if (c == u'n')
            m_router->select(SidebarItem::of(S::initiatives));
        else if (c == u'c')
            m_router->select(SidebarItem::of(S::cycles));
        else if (c == u's')
            m_router->showSettings();
        else
            return false;
        return true;
    }
    const auto& path = m_router->path();
    // The triage page's keys go before the single-key commands and before the repeat check, so
    // they win over a command on the same character and act again while held.
    if (!path.isEmpty() && path.last().kind == ContentSelection::Kind::triage) {
        if (const auto pageKey = pageKeyFromKey(character)) {
            m_router->sendPageKey(*pageKey);
            return true;
        }
    }
    // From here a held key acts once: it must not open the composer or palette over and over.
    if (isRepeat)
        return false;
    if (character == u"c") {
        m_router->openComposer();
        return true;
    }
    if (character == u"/") {
        // The query is emptied first, so whatever responds to the palette being shown does not
        // find the last search.
        m_router->setPaletteQuery(QString());
        m_router->setPaletteShown(true);
        return true;
    }
    if (character == u"g") {
        m_awaitingGo = true;
        m_goStartedAt = nowMs();
        return true;
    }
    return false;
}

} // namespace orvane
