#include "app/agent/LocalAgentMenuBar.h"

#include "agent/store/AgentResponderStore.h"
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
    trayAvailable = [] { return QSystemTrayIcon::isSystemTrayAvailable(); };
    connect(&m_app, &AppModel::localAgentChanged, this, &LocalAgentMenuBar::watchAgent);
    connect(&OrvaneAppearance::instance(), &OrvaneAppearance::changed, this, [this] {
        m_drawn.reset();
        update();
    });
    watchAgent();
}

LocalAgentMenuBar::~LocalAgentMenuBar() {
    delete m_panel.data();
}

LocalAgentMenuView* LocalAgentMenuBar::panel() const {
    return m_panel;
}

bool LocalAgentMenuBar::isPresent() const {
    return m_tray && m_tray->isVisible();
}

void LocalAgentMenuBar::watchAgent() {
    for (const QMetaObject::Connection& connection : std::as_const(m_agentConnections))
        disconnect(connection);
    m_agentConnections.clear();
    m_agent = m_app.localAgent();
    if (m_agent) {
        m_agentConnections << connect(m_agent, &LocalAgentModel::changed, this, [this] {
            watchStore();
            update();
        });
        m_agentConnections << connect(m_agent->settings(), &LocalAgentSettings::changed, this,
                                      &LocalAgentMenuBar::update);
    }
    watchStore();
    update();
}

void LocalAgentMenuBar::watchStore() {
    AgentResponderStore* store = m_agent ? m_agent->store() : nullptr;
    if (store == m_store && (store || !m_storeConnection))
        return;
    disconnect(m_storeConnection);
    m_store = store;
    // The store's identity decides whether the icon is there.
    if (store)
        m_storeConnection = connect(store, &AgentResponderStore::changed, this, &LocalAgentMenuBar::update);
}

void LocalAgentMenuBar::update() {
    const bool wanted = m_agent && m_agent->showsMenuBarExtra() && trayAvailable && trayAvailable();
    if (!wanted) {
        if (m_tray)
            m_tray->hide();
        if (m_panel)
            m_panel->close();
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
    const LocalAgentState state = m_agent->state();
    if (m_drawn != state) {
        m_drawn = state;
        m_tray->setIcon(OrvaneSymbols::icon(state.symbolName(), state.tint(), 22));
        m_tray->setToolTip(label(state));
    }
    m_tray->show();
}

void LocalAgentMenuBar::openPanel(const QPoint& at) {
    if (!m_panel)
        m_panel = new LocalAgentMenuView(m_app);
    m_panel->popUp(at);
}

} // namespace orvane
