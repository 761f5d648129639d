/*
 * Shows the current server as a flat text button whose menu offers three presets and a custom
 * address. Picking an entry only emits a signal; the label and the check mark move when the owner
 * answers with setCurrent(). render() alone brings label, check marks and icons in line with
 * m_current, and it fills the menu on its first run.
 */
#include "app/shell/ServerPickerMenu.h"

#include "design/page/PageChrome.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"

#include <QMenu>

namespace orvane {

ServerPickerMenu::ServerPickerMenu(QWidget* parent)
    : QToolButton(parent)
    , m_current(ServerEnvironment::production())
    , m_menu(new QMenu(this)) {
    setObjectName(QStringLiteral("ServerPickerMenu"));
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setAutoRaise(true);
    setFont(OrvaneFont::subheadline());
    styleWithTokens(this, [] {
        return QStringLiteral("QToolButton { color: %1; border: none; }"
                              "QToolButton::menu-indicator { image: none; width: 0; }")
            .arg(styleColor(OrvaneColor::textTertiary()));
    });
    m_menu->setObjectName(QStringLiteral("ServerChoices"));
    setMenu(m_menu);
    // m_current already holds production, for which setCurrent() would return early, so the first
    // label and the menu entries have to come from here.
    render();
}

QString ServerPickerMenu::serverName(const ServerEnvironment& environment) {
    if (environment == ServerEnvironment::production())
        return QStringLiteral("Production");
    if (environment == ServerEnvironment::staging())
        return QStringLiteral("Staging");
    if (environment == ServerEnvironment::local())
        return QStringLiteral("Local development");
    // The encoded form gives an international host name in ASCII ("xn--…"). The port is not part
    // of the host, so two custom servers on one host read the same.
    const QString host = environment.baseURL.host(QUrl::FullyEncoded);
    return host.isEmpty() ? QStringLiteral("Custom") : host;
}

void ServerPickerMenu::setCurrent(const ServerEnvironment& environment) {
    if (m_current == environment)
        return;
    m_current = environment;
    render();
}

void ServerPickerMenu::render() {
    setText(QStringLiteral("Server: ") + serverName(m_current));
    if (m_presets.isEmpty()) {
        // Made once: the menu stays the same while one of its items is being handled.
        const std::pair<QString, ServerEnvironment> presets[] = {
            {QStringLiteral("Production"), ServerEnvironment::production()},
            {QStringLiteral("Staging"), ServerEnvironment::staging()},
            {QStringLiteral("Local development (localhost:8787)"), ServerEnvironment::local()},
        };
        for (const auto& [title, environment] : presets) {
            QAction* action = m_menu->addAction(title);
            // A checkable action flips its own check mark before it emits triggered, which is why
            // the handler below has to put the marks right again.
            action->setCheckable(true);
            // The environment is captured by value because the presets array is gone once render()
            // returns.
            connect(action, &QAction::triggered, this, [this, environment] {
                render(); // a click must not take the check mark away from the current server
                Q_EMIT chosen(environment);
            });
            m_presets.append({action, environment});
        }
        m_menu->addSeparator();
        QAction* custom = m_menu->addAction(QStringLiteral("Custom URL…"));
        connect(custom, &QAction::triggered, this, &ServerPickerMenu::customRequested);
    }
    for (const auto& [action, environment] : std::as_const(m_presets)) {
        // A custom server equals none of the presets, and then all three lose their mark.
        const bool current = environment == m_current;
        action->setChecked(current);
        action->setIcon(current ? OrvaneSymbols::icon(QStringLiteral("checkmark"), OrvaneColor::textPrimary())
                                : QIcon());
    }
}

} // namespace orvane
