#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace orvane {

// A software-update engine: starts a check, says whether one can start now, and keeps the
// automatic-check setting.
class UpdaterController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~UpdaterController() override = default;

    virtual void checkForUpdates() = 0;
    virtual bool canCheckForUpdates() const = 0;
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool value) = 0;

Q_SIGNALS:
    void canCheckForUpdatesChanged(bool value);
};

// Whether this build can update itself, and the state the update controls show. Builds for
// Linux have no update feed (the system's package manager updates them), so there the updater
// has no controller: `canCheckForUpdates` stays false and the menu item and the settings
// section that would act on it are left out.
class AppUpdater : public QObject {
    Q_OBJECT
public:
    using ControllerFactory = std::function<UpdaterController*(QObject* parent)>;

    // `info` holds the build's "SUFeedURL" and "SUPublicEDKey"; `makeController` makes the
    // engine when the build is configured (none on Linux).
    explicit AppUpdater(const QVariantMap& info = {}, ControllerFactory makeController = {},
                        QObject* parent = nullptr);
    ~AppUpdater() override;

    // An https feed and a public key that is not blank.
    static bool isConfigured(const QVariantMap& info);

    UpdaterController* controller() const { return m_controller; }
    // The host of the update feed; empty when the build has none.
    const QString& feedHost() const { return m_feedHost; }
    bool isAvailable() const { return m_controller != nullptr; }
    bool canCheckForUpdates() const { return m_canCheckForUpdates; }
    bool automaticallyChecks() const { return m_automaticallyChecks; }
    void setAutomaticallyChecks(bool value);
    // Starts an interactive check; does nothing without a controller.
    void checkForUpdates();

Q_SIGNALS:
    void canCheckForUpdatesChanged();
    void automaticallyChecksChanged();

private:
    void setCanCheckForUpdates(bool value);

    QPointer<UpdaterController> m_controller;
    QString m_feedHost;
    bool m_canCheckForUpdates = false;
    bool m_automaticallyChecks = false;
};

} // namespace orvane
