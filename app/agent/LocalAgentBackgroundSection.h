#pragma once

#include <QPointer>
#include <QWidget>

#include "app/agent/LocalAgentNotifier.h"
#include "kit/platform/LoginItem.h"

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;

namespace orvane {

class AppModel;
class LocalAgentModel;

// The "Background" section of the local agent page: whether Orvane opens at login, keeps the
// agent listening when the window is closed, shows its menu-bar extra, and notifies. The
// login item and notification statuses are read again when the section is first shown and
// whenever the application becomes active.
class LocalAgentBackgroundSection : public QWidget {
    Q_OBJECT
public:
    explicit LocalAgentBackgroundSection(AppModel& app, QWidget* parent = nullptr);

    static const QString footerText;
    static const QString loginErrorPrefix;
    // What closing the window does where the desktop shows no tray icons.
    static const QString noTrayText;
    // Why "Open at login" is unavailable in demo mode.
    static const QString demoLoginText;

    // Whether the desktop shows tray icons; the system's answer unless a test replaces it. Read
    // at every drawing of the section.
    std::function<bool()> trayAvailable;

    LoginItem::Status loginStatus() const { return m_loginStatus; }
    const std::optional<QString>& loginError() const { return m_loginError; }
    const std::optional<LocalAgentNotifier::AuthorizationStatus>& notificationStatus() const {
        return m_notificationStatus;
    }

    // What the toggles do when the person sets them.
    void setOpensAtLogin(bool opens);
    void setNotify(bool on);
    // Reads the login item's status now and the notification status after it.
    void refreshStatus();

    QCheckBox* openAtLoginToggle() const { return m_openAtLogin; }
    QLabel* loginErrorLabel() const { return m_loginErrorLabel; }
    QCheckBox* keepListeningToggle() const { return m_keepListening; }
    QCheckBox* showMenuBarToggle() const { return m_showMenuBar; }
    QCheckBox* notifyToggle() const { return m_notify; }
    QLabel* footer() const { return m_footer; }
    QLabel* noTrayNote() const { return m_noTrayNote; }
    QLabel* demoLoginNote() const { return m_demoLoginNote; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void watchAgent();
    void render();
    void setNotificationStatus(LocalAgentNotifier::AuthorizationStatus status);
    friend struct BackgroundTasks;

    AppModel& m_app;
    QPointer<LocalAgentModel> m_agent;
    QMetaObject::Connection m_settingsChanged;
    LoginItem::Status m_loginStatus = LoginItem::Status::notRegistered;
    std::optional<QString> m_loginError;
    std::optional<LocalAgentNotifier::AuthorizationStatus> m_notificationStatus;
    bool m_shown = false;

    QCheckBox* m_openAtLogin = nullptr;
    QLabel* m_loginErrorLabel = nullptr;
    QCheckBox* m_keepListening = nullptr;
    QCheckBox* m_showMenuBar = nullptr;
    QCheckBox* m_notify = nullptr;
    QLabel* m_footer = nullptr;
    QLabel* m_noTrayNote = nullptr;
    QLabel* m_demoLoginNote = nullptr;
};

} // namespace orvane
