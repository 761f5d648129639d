/*
 * A sidebar button made of labels that shows the current workspace's initial and name and opens a
 * menu built afresh on each click. The workspace store's signals redraw the labels, while the
 * menu's entries, check mark and demo wording are read when it is built. Switching and signing out
 * start coroutines that nobody waits for. The web entries go through `openWebPage`, which checks
 * the address against the current server before anything opens.
 */
#include "app/shell/WorkspaceSwitcherMenu.h"

#include "app/shell/AppModel.h"
#include "app/shell/MacRouter.h"
#include "design/helpers/ExternalLink.h"
#include "design/page/PageChrome.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"
#include "kit/app/AppServices.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>

namespace orvane {

namespace {

// The arguments are taken by value so that they live in the coroutine's frame, since the menu and
// the lambda that started it can be gone before the switch ends. The task runs on although the
// caller drops it.
QCoro::Task<void> switchWorkspace(QPointer<WorkspaceStore> store, QString id) {
    if (store)
        co_await store->switchTo(id);
}

QCoro::Task<void> signOutOf(QPointer<AppModel> app) {
    if (app)
        co_await app->signOut();
}

} // namespace

WorkspaceSwitcherMenu::WorkspaceSwitcherMenu(AppModel* app, MacRouter* router, QWidget* parent)
    : QAbstractButton(parent)
    , m_app(app)
    , m_router(router) {
    setObjectName(QStringLiteral("WorkspaceSwitcherMenu"));
    setToolTip(QStringLiteral("Switch workspace"));
    setCursor(Qt::PointingHandCursor);
    // A click here leaves the keyboard focus where it is, for example in a text field.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    // The same negative leading inset as the rows, so the tile lines up with their symbols.
    row->setContentsMargins(18 - 4, 4, 8 + 10, 4);
    row->setSpacing(8);
    m_tile = new QLabel(this);
    m_tile->setObjectName(QStringLiteral("WorkspaceInitial"));
    m_tile->setFixedSize(22, 22);
    m_tile->setAlignment(Qt::AlignCenter);
    m_tile->setFont(OrvaneFont::body(QFont::Medium));
    styleWithTokens(m_tile, [] {
        return QStringLiteral("color: %1; background: %2; border-radius: 6px;")
            .arg(styleColor(OrvaneColor::background()), styleColor(OrvaneColor::textStrong()));
    });
    m_title = new TokenLabel(QString(), OrvaneFont::body(QFont::Medium), OrvaneColor::textPrimary, this);
    m_title->setObjectName(QStringLiteral("WorkspaceTitle"));
    auto* chevron = new QLabel(this);
    const int chevronSize = QFontMetrics(OrvaneFont::subheadline()).height() - 4;
    chevron->setPixmap(OrvaneSymbols::pixmap(QStringLiteral("chevron.down"), chevronSize,
                                             OrvaneColor::textTertiary(), devicePixelRatioF()));
    row->addWidget(m_tile);
    row->addWidget(m_title, 1);
    row->addWidget(chevron);
    // The labels cover the button, so the mouse has to pass through them for presses to count as
    // its clicks.
    for (QLabel* label : {m_tile, m_title, chevron})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(this, &QAbstractButton::clicked, this, [this] {
        QMenu* menu = buildMenu(this);
        // `popup` returns at once, so the menu must outlive this handler. It deletes itself on
        // closing; otherwise each click would leave one more menu behind as a child of the button.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(mapToGlobal(QPoint(0, height())));
    });
    if (m_app && m_app->services()) {
        AppServices* services = m_app->services();
        connect(services->workspace(), &WorkspaceStore::workspacesChanged, this,
                &WorkspaceSwitcherMenu::render);
        connect(services->workspace(), &WorkspaceStore::currentIdChanged, this,
                &WorkspaceSwitcherMenu::render);
    }
    // Needed even without services, so that the fallback title and its initial are shown from the
    // start.
    render();
}

QString WorkspaceSwitcherMenu::shownTitle() const {
    if (m_app && m_app->services()) {
        if (const auto current = m_app->services()->workspace()->currentWorkspace())
            return current->name;
    }
    return QStringLiteral("Orvane");
}

void WorkspaceSwitcherMenu::render() {
    const QString title = shownTitle();
    m_title->setText(title);
    // A workspace called "acme" gets the tile "A"; an empty name clears the tile.
    m_tile->setText(title.isEmpty() ? QString() : title.left(1).toUpper());
    updateGeometry();
}

// The width comes from the row's layout. The height is the 22 pixel tile with the row's margins of
// 4 above and 4 below, 30 in all.
QSize WorkspaceSwitcherMenu::sizeHint() const {
    return {QAbstractButton::sizeHint().width(), 22 + 8};
}

void WorkspaceSwitcherMenu::paintEvent(QPaintEvent*) {
    // The labels draw everything; the button itself is only the hit area.
}

QMenu* WorkspaceSwitcherMenu::buildMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("WorkspaceMenu"));
    AppServices* services = m_app ? m_app->services() : nullptr;

    // The heading gives way to the account's email address when the session knows its user.
    QString sectionTitle = QStringLiteral("Workspaces");
    if (services) {
        if (const auto session = services->session()->state().session(); session && session->user)
            sectionTitle = session->user->email;
    }
    menu->addSection(sectionTitle);
    if (services) {
        WorkspaceStore* store = services->workspace();
        for (const AccessibleWorkspace& entry : store->workspaces()) {
            QAction* action = menu->addAction(entry.name);
            action->setData(entry.id);
            action->setCheckable(true);
            action->setChecked(store->currentId() == entry.id);
            if (action->isChecked())
                action->setIcon(OrvaneSymbols::icon(QStringLiteral("checkmark"), OrvaneColor::textPrimary()));
            // The pointer and the id are captured by value: `entry` refers into the store's list,
            // which may change while the menu is open, and the store itself may go.
            connect(action, &QAction::triggered, this,
                    [store = QPointer<WorkspaceStore>(store), id = entry.id] { switchWorkspace(store, id); });
        }
    }
    // The demo has no entry for creating a workspace. Without services the entry is there, but
    // `openWebPage` returns before doing anything.
    if (!services || !services->isDemo()) {
        QAction* create = menu->addAction(QStringLiteral("Create workspace…"));
        ExternalLink::mark(create);
        connect(create, &QAction::triggered, this,
                [this] { openWebPage(WebHandoff::WebPage::onboarding()); });
    }
    menu->addSeparator();
    QAction* settings = menu->addAction(QStringLiteral("Settings…"));
    connect(settings, &QAction::triggered, this, [this] {
        if (m_router)
            m_router->showSettings();
    });
    QAction* members = menu->addAction(QStringLiteral("Invite and manage members"));
    ExternalLink::mark(members);
    connect(members, &QAction::triggered, this,
            [this] { openWebPage(WebHandoff::WebPage::settings(QStringLiteral("/members"))); });
    menu->addSeparator();
    // Only the wording differs in the demo; both labels lead to the same sign-out.
    const bool demo = services && services->isDemo();
    QAction* out = menu->addAction(demo ? QStringLiteral("Leave the demo") : QStringLiteral("Log out"));
    connect(out, &QAction::triggered, this, &WorkspaceSwitcherMenu::signOut);
    return menu;
}

void WorkspaceSwitcherMenu::openWebPage(const WebHandoff::WebPage& page) {
    if (!m_app || !m_app->services())
        return;
    const ServerEnvironment environment = m_app->services()->environment();
    const QUrl url = WebHandoff::url(page, environment);
    // An address that does not match the server is dropped without a message.
    if (!linkMatchesServer(url, environment))
        return;
    // The router's handler takes precedence when one is set; otherwise the link is opened
    // directly, with this widget passed along.
    if (m_router && m_router->openExternal)
        m_router->openExternal(url);
    else
        ExternalLink::open(url, this);
}

void WorkspaceSwitcherMenu::signOut() {
    if (m_app)
        signOutOf(m_app);
}

} // namespace orvane
