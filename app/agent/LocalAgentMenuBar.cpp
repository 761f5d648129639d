/*
 * Matches a tray icon to the agent's state and reports two facts about it: whether the icon is
 * there, and whether the application may go on without windows. Agent, store and appearance
 * changes all lead to `update()`, which shows or hides the icon first and then lets `setPresent()`
 * compare and signal. The icon and the panel are made on first need and kept while hidden.
 */
#include "app/agent/LocalAgentMenuBar.h"

#include "app/agent/LocalAgentFollower.h"

#include "agent/service/AgentResponderStore.h"
#include "app/agent/LocalAgentMenuView.h"
#include "app/agent/LocalAgentModel.h"
#include "app/shell/AppModel.h"
#include "design/theme/OrvaneAppearance.h"
#include "design/theme/OrvaneSymbols.h"

#include <QCursor>
#include <QSystemTrayIcon>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

QString LocalAgentMenuBar::label(const LocalAgentState& state) {
    return u"Orvane local agent: %1"_s.arg(state.title());
}

LocalAgentMenuBar::LocalAgentMenuBar(AppModel& app, QObject* parent)
    : QObject(parent)
    , m_app(app) {
    m_follow = new LocalAgentFollower(
        m_app, LocalAgentFollower::Approvals::ignored, [this] { update(); }, this);
    trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    connect(&OrvaneAppearance::instance(), &OrvaneAppearance::changed, this, [this] {
        // The state may be the same after a theme change, so forgetting it is what makes
        // `update()` draw the icon again in the new tint.
        m_drawn.reset();
        update();
    });
    update();
}

LocalAgentMenuBar::~LocalAgentMenuBar() {
    // The panel is created without a parent, so no other object deletes it.
    delete m_panel.data();
}

LocalAgentMenuView* LocalAgentMenuBar::panel() const {
    return m_panel;
}

bool LocalAgentMenuBar::isPresent() const {
    return m_tray && m_tray->isVisible();
}

bool LocalAgentMenuBar::keepsRunningWithoutWindows(bool trayIcon, bool keepListening, bool connected) {
    return trayIcon || (keepListening && connected);
}

bool LocalAgentMenuBar::keepsRunningWithoutWindows() const {
    LocalAgentModel* agent = m_follow->agent();
    const bool keepListening = agent && agent->settings()->keepListeningWhenClosed();
    const bool connected = agent && agent->store() && agent->store()->isConnected();
    return keepsRunningWithoutWindows(isPresent(), keepListening, connected);
}

void LocalAgentMenuBar::update() {
    const bool wanted =
        m_follow->agent() && m_follow->agent()->showsMenuBarExtra() && trayAvailable && trayAvailable();
    if (!wanted) {
        if (m_tray)
            m_tray->hide();
        if (m_panel)
            m_panel->close();
        setPresent(false);
        return;
    }
    if (!m_tray) {
        m_tray = std::make_unique<QSystemTrayIcon>();
        connect(m_tray.get(), &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::Context)
                        openPanel(QCursor::pos());
                });
    }
    const LocalAgentState state = m_follow->agent()->state();
    // Compared before drawing because many changes leave the state alone. An empty `m_drawn`
    // equals no state, so the first pass draws.
    if (m_drawn != state) {
        m_drawn = state;
        m_tray->setIcon(OrvaneSymbols::icon(state.symbolName(), state.tint(), 22));
        m_tray->setToolTip(label(state));
    }
    m_tray->show();
    setPresent(true);
}

void LocalAgentMenuBar::setPresent(bool present) {
    if (m_present != present) {
        m_present = present;
        Q_EMIT presenceChanged(present);
    }
    // Worked out even when the icon's presence is unchanged, since it also depends on the setting
    // and the connection: with no icon and listening wanted, a store that connects turns it from
    // false to true. It reads the tray icon itself, so callers show or hide that first.
    const bool keeps = keepsRunningWithoutWindows();
    if (m_keepsRunning != keeps) {
        m_keepsRunning = keeps;
        Q_EMIT keepsRunningChanged(keeps);
    }
}

void LocalAgentMenuBar::openPanel(const QPoint& at) {
    if (!m_panel)
        m_panel = new LocalAgentMenuView(m_app);
    m_panel->popUp(at);
}

} // namespace orvane
