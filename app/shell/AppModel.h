#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "app/shell/LaunchOptions.h"
#include "app/shell/MacRouter.h"
#include "kit/app/ServiceAPI.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QVariantMap>

namespace orvane {

class AppServices;
class LocalAgentModel;
class AssistantModel;
class AppUpdater;
class DefaultsSuite;
class DiskCache;
class OllamaModelDownloads;
class SessionKeychain;
class SessionStorage;
class Settings;
class ToastCenter;
struct LocalAgentNotificationTap;

// A window-level action that the menus and notification taps hand to the main window.
struct ShellAction {
    enum class Kind { settings, go, composer, assistant };
    Kind kind = Kind::composer;
    std::optional<SettingsTab> tab; // settings
    SidebarItem section;            // go

    static ShellAction settingsPage(std::optional<SettingsTab> tab = std::nullopt) {
        return {Kind::settings, tab, {}};
    }
    static ShellAction go(SidebarItem section) { return {Kind::go, std::nullopt, std::move(section)}; }
    static ShellAction composer() { return {Kind::composer, std::nullopt, {}}; }
    static ShellAction assistant() { return {Kind::assistant, std::nullopt, {}}; }

    friend bool operator==(const ShellAction&, const ShellAction&) = default;
};

// The application's root model: builds the service container and the application-level models
// in a fixed order, starts them once, and carries the one window-level action waiting for the
// main window.
class AppModel : public QObject {
    Q_OBJECT
public:
    // The parts a launch is made of; tests replace the storage, the cache and the settings,
    // or the settings suite and the build's information the settings are made from.
    struct Parts {
        std::shared_ptr<Settings> settings;
        std::shared_ptr<DiskCache> cache;
        std::shared_ptr<SessionStorage> storage;
        std::shared_ptr<DefaultsSuite> suite;
        std::optional<QVariantMap> buildInformation;
        // Makes the local agent; the one on the keyring, logind and the desktop's
        // notifications when empty.
        std::function<LocalAgentModel*(QObject* parent)> makeLocalAgent;
    };

    explicit AppModel(LaunchOptions launch, Parts parts = {}, QObject* parent = nullptr);
    ~AppModel() override;

    AppServices* services() const { return m_services; }
    ToastCenter* toasts() const { return m_toasts; }
    AppUpdater* updater() const { return m_updater; }
    const LaunchOptions& launch() const { return m_launch; }
    Settings* settings() const { return m_settings.get(); }
    // The one assistant coordinator.
    AssistantModel* assistant() const { return m_assistant; }
    // The one local agent; made once the window's first picture is painted, none before.
    LocalAgentModel* localAgent() const { return m_localAgent; }
    // The one record of running model downloads.
    OllamaModelDownloads* modelDownloads() const { return m_modelDownloads; }
    bool started() const { return m_started; }
    const std::optional<ShellAction>& pendingShellAction() const { return m_pendingShellAction; }
    void setPendingShellAction(std::optional<ShellAction> action);

    // The in-process back end demo mode runs on; made on demand.
    std::function<ServiceAPI()> makeDemoBackend;

    // Routes a tapped notification of the local agent: to its draft review, its settings, or
    // the inquiry's page on the web.
    void handleLocalAgentTap(const LocalAgentNotificationTap& tap);
    // Installed by the main window: brings it forward.
    std::function<void()> openMainWindow;
    // Installed by the application: its orderly quit, as File › Quit does it.
    std::function<void()> quit;
    // Installed by the local agent: shows the review sheet of a draft.
    std::function<void(const QString& conversationId, const std::optional<QString>& requestId)>
        openDraftReview;
    // Where model-server keys are kept (the keyring's "orvane.app.model-server"); tests replace it.
    std::shared_ptr<SessionKeychain> modelServerKeychain;
    // Opens a web page in the default browser; tests replace it.
    std::function<void(const QUrl&)> openExternalURL;

    // Installed by the models that keep per-account state on this computer; awaited before
    // every sign-out so nothing of one person is left for the next.
    std::function<QCoro::Task<void>()> prepareForSignOut;
    // What every sign-out command runs: the demo is left in demo mode; otherwise what keeps
    // per-account state lets go (`prepareForSignOut`) before the session ends.
    QCoro::Task<void> signOut();
    // What every server picker runs: the local agent stops with its sign-in kept for the server
    // it leaves, then the services move. Switches run one after another, in the order asked for.
    QCoro::Task<void> switchServer(ServerEnvironment environment);

    // Once; later calls return at once.
    QCoro::Task<void> start();
    void showError(std::exception_ptr error, const std::optional<QString>& title = std::nullopt);

    static void migrateModelServerHosts(Settings& settings);
    // A build that names the staging server under "OrvaneDefaultServer" starts there while the
    // person has chosen no server: staging becomes the suite's registered default.
    static void registerDefaultServer(const QVariantMap& buildInformation, const QString& suiteName);

Q_SIGNALS:
    void startedChanged();
    void localAgentChanged();
    void pendingShellActionChanged();
    void serverSwitchFinished();

private:
    void startLocalAgent();

    LaunchOptions m_launch;
    std::shared_ptr<Settings> m_settings;
    ToastCenter* m_toasts = nullptr;
    AppUpdater* m_updater = nullptr;
    AppServices* m_services = nullptr;
    // The cache this model made for itself (none when one was handed in): closed as the model
    // goes, so that no write still in flight outlives the application.
    std::shared_ptr<DiskCache> m_ownCache;
    OllamaModelDownloads* m_modelDownloads = nullptr;
    AssistantModel* m_assistant = nullptr;
    LocalAgentModel* m_localAgent = nullptr;
    std::function<LocalAgentModel*(QObject* parent)> m_makeLocalAgent;
    bool m_started = false;
    quint64 m_switchTickets = 0;
    quint64 m_switchesDone = 0;
    std::optional<ShellAction> m_pendingShellAction;
};

} // namespace orvane
