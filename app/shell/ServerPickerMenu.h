#pragma once

#include <QToolButton>

#include "api/core/ServerEnvironment.h"

class QAction;
class QMenu;

namespace orvane {

// "Server: …" under the sign-in doors: switches between production, staging, local
// development and an address the person types.
class ServerPickerMenu : public QToolButton {
    Q_OBJECT
public:
    explicit ServerPickerMenu(QWidget* parent = nullptr);

    // The name of a server as the label shows it.
    static QString serverName(const ServerEnvironment& environment);

    void setCurrent(const ServerEnvironment& environment);
    const ServerEnvironment& current() const { return m_current; }
    QMenu* choices() const { return m_menu; }

Q_SIGNALS:
    void chosen(const orvane::ServerEnvironment& environment); // also the current one
    void customRequested();

private:
    void render();

    ServerEnvironment m_current;
    QMenu* m_menu;
    QList<std::pair<QAction*, ServerEnvironment>> m_presets;
};

} // namespace orvane
