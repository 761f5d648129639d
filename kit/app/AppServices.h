#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "api/core/ClientInfo.h"
#include "api/core/OrvaneClient.h"
#include "api/core/ServerEnvironment.h"
#include "kit/app/OrvaneRoute.h"
#include "kit/app/ServiceAPI.h"
#include "kit/session/SessionState.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane {

class AppleLinkMonitor;
class AppleSignInAuthorizing;
class CapabilitiesStore;
class DiskCache;
class NativeAuthAPI;
class PasskeyAuthorizing;
class SessionStorage;
class SessionStore;
class Settings;
class SignInSteps;
class WebAuthenticationRunner;
class WorkspaceStore;
class WorkspaceStores;
struct OnboardingCapabilities;

// The one object through which windows, menus and models reach the service: settings, cache,
// the chosen server, the client, the session, the workspace and its stores, and demo mode.
// Made once at launch, before any window, and kept for the life of the process.
class AppServices : public QObject {
    Q_OBJECT
public:
    AppServices(ClientInfo clientInfo, std::shared_ptr<Settings> settings, std::shared_ptr<DiskCache> cache,
                std::shared_ptr<SessionStorage> storage, std::shared_ptr<WebAuthenticationRunner> webRunner,
                std::shared_ptr<AppleSignInAuthorizing> appleSignIn,
                std::shared_ptr<PasskeyAuthorizing> passkeys, QObject* parent = nullptr);
    ~AppServices() override;

    Settings* settings() const { return m_settings.get(); }
    const std::shared_ptr<DiskCache>& cache() const { return m_cache; }
    const ClientInfo& clientInfo() const { return m_clientInfo; }
    const ServerEnvironment& environment() const { return m_environment; }
    const ServiceAPI& api() const { return m_api; }
    SessionStore* session() const { return m_session; }
    WorkspaceStore* workspace() const { return m_workspace; }
    CapabilitiesStore* capabilities() const { return m_capabilities; }
    const std::shared_ptr<WorkspaceStores>& stores() const { return m_stores; }
    bool isDemo() const { return m_isDemo; }
    // A binding of the workspace to the session runs (a refresh asked meanwhile joins it).
    bool isBinding() const { return m_binding; }
    const std::optional<OrvaneRoute>& pendingRoute() const { return m_pendingRoute; }
    const std::shared_ptr<OrvaneClient>& client() const { return m_client; }
    const ServiceAPI& demoBackend() const { return m_demoBackend; }
    // The sign-up and sign-in steps, sent by the write road (over the previews' stand-in while
    // one is in use): the only way the sign-in screens and the session send them.
    const std::shared_ptr<SignInSteps>& signInSteps() const { return m_signIn; }

    // Asynchronous life; none of these throws.
    QCoro::Task<void> start();
    QCoro::Task<void> refresh();
    QCoro::Task<void> switchEnvironment(ServerEnvironment environment);
    QCoro::Task<void> exitDemo();
    // Runs the application offline on an in-process back end, signed in as the person and in
    // the workspace that back end's session names.
    QCoro::Task<void> enterDemo(ServiceAPI backend);

    // Sign-in previews without a server: native sign-in, Apple and passkeys on stubs.
    void useSignInStubs(std::shared_ptr<NativeAuthAPI> nativeAuth, const OnboardingCapabilities& capabilities,
                        std::shared_ptr<WebAuthenticationRunner> providerSheet,
                        std::shared_ptr<AppleSignInAuthorizing> appleSignIn,
                        std::shared_ptr<PasskeyAuthorizing> passkeys);
    const std::shared_ptr<NativeAuthAPI>& nativeAuthOverride() const { return m_nativeAuthOverride; }
    const std::shared_ptr<WebAuthenticationRunner>& providerSheetOverride() const {
        return m_providerSheetOverride;
    }

    // A link the application was asked to open: a browser sign-in callback, or a place to show.
    bool handleOpenURL(const QUrl& url);
    // Offered the callbacks the session's own sign-in does not take (the sign-up flow's
    // provider doors); true when it took the link.
    std::function<bool(const QUrl&)> onOtherSignInCallback;
    std::optional<OrvaneRoute> takePendingRoute();

    // The Apple user linked to the signed-in account on this server, if any.
    std::optional<QString> linkedAppleUserID() const;
    QCoro::Task<void> appleLinkRevoked();

Q_SIGNALS:
    void environmentChanged();
    void apiChanged();
    void storesChanged();
    void isDemoChanged();
    void pendingRouteChanged();

private:
    void wireCallbacks();
    void installAuthEventHandler();
    void startAppleLinkMonitor();
    void sessionStateChanged(const SessionState& old, const SessionState& now);
    void sessionCheckWasOffline();
    std::optional<QString> signedInPerson() const;
    void startBinding();
    QCoro::Task<void> workspaceSelectionChanged(std::optional<QString> workspaceId);
    QCoro::Task<void> bindWorkspace();
    QCoro::Task<void> runBinding();
    QCoro::Task<void> validateSession();
    QCoro::Task<void> performEnvironmentSwitch(ServerEnvironment environment);
    void rebuildClient();
    void setEnvironment(ServerEnvironment environment);
    void setApi(ServiceAPI api);
    void setStores(std::shared_ptr<WorkspaceStores> stores);
    void setIsDemo(bool value);
    void setPendingRoute(std::optional<OrvaneRoute> route);
    void rebindCapabilities();
    bool holdsSession() const;

    std::shared_ptr<Settings> m_settings;
    std::shared_ptr<DiskCache> m_cache;
    ClientInfo m_clientInfo;
    ServerEnvironment m_environment;
    ServiceAPI m_api;
    SessionStore* m_session = nullptr;
    WorkspaceStore* m_workspace = nullptr;
    CapabilitiesStore* m_capabilities = nullptr;
    std::shared_ptr<WorkspaceStores> m_stores;
    std::optional<QString> m_storesPerson; // whose data the stores hold
    bool m_isDemo = false;
    std::optional<OrvaneRoute> m_pendingRoute;
    std::shared_ptr<OrvaneClient> m_client;
    std::shared_ptr<SignInSteps> m_signIn;
    ServiceAPI m_demoBackend;
    bool m_started = false;
    bool m_binding = false;
    quint64 m_switchTickets = 0;
    quint64 m_switchesDone = 0;
    std::shared_ptr<AppleSignInAuthorizing> m_appleSignIn;
    std::shared_ptr<PasskeyAuthorizing> m_passkeys;
    std::unique_ptr<AppleLinkMonitor> m_appleMonitor;
    std::shared_ptr<NativeAuthAPI> m_nativeAuthOverride;
    std::shared_ptr<WebAuthenticationRunner> m_providerSheetOverride;
    std::unique_ptr<OnboardingCapabilities> m_previewCapabilities; // in memory only

Q_SIGNALS:
    void bindingFinished();
    void environmentSwitchFinished();
};

} // namespace orvane
