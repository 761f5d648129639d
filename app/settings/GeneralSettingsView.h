#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QPointer>
#include <QWidget>

#include "api/core/ServerEnvironment.h"
#include "design/tokens/OrvaneEnums.h"

#include <functional>
#include <qcoro/qcorotask.h>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orvane {

class AppModel;
class AppUpdater;

// The general settings: the appearance, and the server while the application is not on
// production.
class GeneralSettingsView : public QWidget {
    Q_OBJECT
public:
    static inline const QString customSelection = QStringLiteral("custom");

    // The update controls follow `updater`, the application's own when none is given.
    explicit GeneralSettingsView(AppModel* app, QWidget* parent = nullptr, AppUpdater* updater = nullptr);

    // "custom", or the id of a named server.
    QString serverSelection() const;
    void setServerSelection(const QString& value);
    bool showsCustomAddress() const;
    // Switches to the typed address when it is one the client may send a session to.
    void applyCustomURL();
    QString customURL() const;
    // Why the typed address cannot be used; empty while it can or nothing is typed.
    QString customURLRefusal() const;

    // Moves the application to another server; replaced in tests.
    std::function<QCoro::Task<void>(ServerEnvironment)> switchServer;

    QAbstractButton* appearanceButton(OrvaneTheme theme) const;
    QGroupBox* updatesSection() const { return m_updatesSection; }
    QAbstractButton* automaticChecks() const { return m_automaticChecks; }
    QPushButton* checkNowButton() const { return m_checkNow; }
    QLabel* updatesCaption() const { return m_updatesCaption; }
    QGroupBox* serverSection() const { return m_serverSection; }
    QComboBox* serverPicker() const { return m_serverPicker; }
    QLineEdit* customField() const { return m_customField; }
    QPushButton* useServerButton() const { return m_useServer; }
    QLabel* currentLabel() const { return m_current; }
    QLabel* demoCaption() const { return m_demoCaption; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void sync();
    void syncAppearance();
    void syncUpdates();
    std::optional<ServerEnvironment> typedEnvironment() const;
    ServerEnvironment environment() const;
    bool isDemo() const;

    AppModel* m_app;
    bool m_choosingCustom = false;
    QPointer<AppUpdater> m_updater;
    QButtonGroup* m_appearance;
    QGroupBox* m_updatesSection;
    QAbstractButton* m_automaticChecks;
    QPushButton* m_checkNow;
    QLabel* m_updatesCaption;
    QGroupBox* m_serverSection;
    QComboBox* m_serverPicker;
    QWidget* m_customRow;
    QLineEdit* m_customField;
    QPushButton* m_useServer;
    QLabel* m_refusal;
    QLabel* m_current;
    QLabel* m_demoCaption;
};

} // namespace orvane
