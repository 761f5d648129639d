#include "kit/app/AppServices.h"

#include "api/core/SignalOrGone.h"
#include "kit/app/Settings.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/cache/DiskCache.h"
#include "kit/session/AppleLinkMonitor.h"
#include "kit/session/CapabilitiesStore.h"
#include "kit/session/DeviceTraits.h"
#include "kit/session/HandoffSignIn.h"
#include "kit/session/SessionStore.h"
#include "kit/session/SignInSteps.h"
#include "kit/workspace/WorkspaceStore.h"

namespace orvane {

AppServices::AppServices(ClientInfo clientInfo, std::shared_ptr<Settings> settings,
                         std::shared_ptr<DiskCache> cache, std::shared_ptr<SessionStorage> storage,
                         std::shared_ptr<WebAuthenticationRunner> webRunner,
                         std::shared_ptr<AppleSignInAuthorizing> appleSignIn,
                         std::shared_ptr<PasskeyAuthorizing> passkeys, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_cache(std::move(cache))
    , m_clientInfo(std::move(clientInfo))
    , m_environment(m_settings->environment())
    , m_appleSignIn(std::move(appleSignIn))
    , m_passkeys(std::move(passkeys)) {
    m_session = new SessionStore(m_environment, m_clientInfo, std::move(storage), m_cache,
                                 std::move(webRunner), this);
    m_client = OrvaneClient::create(m_environment, m_clientInfo, m_session->tokenProvider());
    // Every write of the application goes by the write road: one that does not is refused.
    m_client->setRefusesWritesOffTheRoad(true);
    m_signIn = SignInSteps::over(m_client, m_client);
    m_api = ServiceAPI(m_client);
    // Demo mode never survives a restart: it is entered afresh at each launch that asks for it.
    if (m_settings->demoMode())
        m_settings->setDemoMode(false);
    m_isDemo = false;
    m_workspace = new WorkspaceStore(m_api, m_cache, m_session, m_settings.get(), this);
    // The cache keeps only the signed-in person's documents, and of their workspaces only the
    // current one's: an answer that comes after they signed out, someone else signed in or they
    // switched workspaces is not written, whichever store asked for it.
    m_cache->keepOnlyFor([session = QPointer<SessionStore>(m_session),
                          workspace =
                              QPointer<WorkspaceStore>(m_workspace)]() -> std::optional<WorkspaceScope> {
        const std::optional<Session> signedIn = session ? session->state().session() : std::nullopt;
        if (!signedIn || !signedIn->user)
            return std::nullopt;
        const std::optional<WorkspaceScope> current = workspace ? workspace->workspaceScope() : std::nullopt;
        return WorkspaceScope{signedIn->user->id, current ? current->workspaceId : QString()};
    });
    const bool hasApple = EntitlementCheck::has(QStringLiteral("com.apple.developer.applesignin"));
    const bool hasDomains = EntitlementCheck::has(QStringLiteral("com.apple.developer.associated-domains"));
    m_capabilities = new CapabilitiesStore(m_settings, m_environment, m_client, hasApple, hasDomains,
                                           CapabilitiesStore::Caching::persist, this);
    wireCallbacks();
}

AppServices::~AppServices() = default;

bool AppServices::holdsSession() const {
    return m_session->state().session().has_value();
}

void AppServices::wireCallbacks() {
    m_session->configure({m_client, m_signIn}, m_environment);
    rebindCapabilities();
    QPointer<AppServices> self(this);
    m_session->onStateChange = [self](const SessionState& old, const SessionState& now) {
        if (self)
            self->sessionStateChanged(old, now);
    };
    m_session->onWorkspaceRejected = [self](const QString& workspaceId) {
        if (self && self->m_workspace)
            self->m_workspace->handleWorkspaceRejected(workspaceId);
    };
    m_session->onCheckFinished = [self](SessionStore::ValidationOutcome outcome) {
        if (self && outcome == SessionStore::ValidationOutcome::offline)
            self->sessionCheckWasOffline();
    };
    m_workspace->onSelectionChange = [self](std::optional<QString> workspaceId) -> QCoro::Task<void> {
        if (self)
            co_await self->workspaceSelectionChanged(std::move(workspaceId));
    };
}

void AppServices::installAuthEventHandler() {
    QPointer<SessionStore> session(m_session);
    // Events are handed to the session store on the main thread, in the order they came.
    m_client->setAuthEventHandler([session](const AuthEvent& event) {
        QMetaObject::invokeMethod(
            session.data(),
            [session, event] {
                if (session)
                    session->handleAuthEvent(event);
            },
            Qt::QueuedConnection);
    });
}

std::optional<QString> AppServices::linkedAppleUserID() const {
    if (!holdsSession() || m_isDemo)
        return std::nullopt;
    const auto it = m_settings->appleUserIDs().constFind(m_environment.id);
    if (it == m_settings->appleUserIDs().cend())
        return std::nullopt;
    return *it;
}

QCoro::Task<void> AppServices::appleLinkRevoked() {
    QPointer<AppServices> self(this);
    m_settings->setAppleUserID(m_environment.id, std::nullopt);
    QPointer<SessionStore> session(m_session);
    co_await session->signOut();
    Q_UNUSED(self);
}

void AppServices::startAppleLinkMonitor() {
    m_appleMonitor = std::make_unique<AppleLinkMonitor>(m_appleSignIn);
    QPointer<AppServices> self(this);
    m_appleMonitor->start(
        [self]() -> std::optional<QString> { return self ? self->linkedAppleUserID() : std::nullopt; },
        [self]() -> QCoro::Task<void> {
            if (self)
                co_await self->appleLinkRevoked();
        });
}

QCoro::Task<void> AppServices::start() {
    QPointer<AppServices> self(this);
    if (m_started)
        co_return;
    m_started = true;
    m_cache->setEnvironmentId(m_environment.id);
    installAuthEventHandler();
    startAppleLinkMonitor();
    if (m_isDemo)
        co_return;
    co_await m_session->restore();
    if (!self)
        co_return;
    co_await validateSession();
}

std::optional<QString> AppServices::signedInPerson() const {
    const auto session = m_session->state().session();
    if (!session || !session->user)
        return std::nullopt;
    return session->user->id;
}

void AppServices::startBinding() {
    QPointer<AppServices> self(this);
    [](QPointer<AppServices> self) -> QCoro::Task<void> {
        if (self)
            co_await self->bindWorkspace();
    }(self);
}

void AppServices::sessionStateChanged(const SessionState& old, const SessionState& now) {
    if (now.isSignedIn()) {
        // The stores cache and ask for one person's data in one workspace. Stores made for
        // someone else, or before the person was known, give way to stores of the person now.
        const std::optional<QString> person = signedInPerson();
        if (m_stores && person != m_storesPerson) {
            setStores(nullptr);
            if (m_storesPerson)
                m_workspace->reset(); // another person's workspaces and choice
        }
        // A session whose person is not known yet (one just adopted, or restored without its
        // snapshot) is bound once its check names the person, or finds the service unreachable.
        if (!m_stores && !m_binding && person)
            startBinding();
        return;
    }
    const auto* signedOut = now.get<SessionState::SignedOut>();
    if (!signedOut)
        return;
    setStores(nullptr);
    m_workspace->reset();
    if (const auto held = old.session()) {
        if (held->user)
            m_settings->forgetAccount(held->environment.id, held->user->email);
        m_settings->clearSessionState();
    }
    if (m_isDemo && signedOut->reason && signedOut->reason->kind == SignOutReason::Kind::userRequested) {
        setIsDemo(false);
        m_settings->setDemoMode(false);
    }
    // Cleared on whichever client is in place when this runs.
    QPointer<AppServices> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && self->m_client)
                self->m_client->setWorkspaceId(std::nullopt);
        },
        Qt::QueuedConnection);
}

void AppServices::sessionCheckWasOffline() {
    // The check could not name the person: the workspace is bound all the same, and bound
    // again for the person when a later check names them.
    if (m_session->state().isSignedIn() && !m_stores && !m_binding)
        startBinding();
}

QCoro::Task<void> AppServices::workspaceSelectionChanged(std::optional<QString> workspaceId) {
    QPointer<AppServices> self(this);
    m_client->setWorkspaceId(workspaceId);
    setStores(nullptr);
    if (!workspaceId || !holdsSession())
        co_return;
    auto stores = std::make_shared<WorkspaceStores>(m_api, m_cache, m_workspace, m_session, m_settings.get());
    m_storesPerson = signedInPerson();
    setStores(stores);
    co_await stores->restoreAndRefresh();
    Q_UNUSED(self);
}

QCoro::Task<void> AppServices::bindWorkspace() {
    QPointer<AppServices> self(this);
    if (m_binding) {
        // Join the binding that runs.
        co_await signalOrGone(this, &AppServices::bindingFinished);
        co_return;
    }
    m_binding = true;
    co_await runBinding();
    if (!self)
        co_return;
    m_binding = false;
    Q_EMIT bindingFinished();
}

QCoro::Task<void> AppServices::runBinding() {
    QPointer<AppServices> self(this);
    QPointer<WorkspaceStore> workspace(m_workspace);
    co_await workspace->restoreAndRefresh();
    if (!self)
        co_return;
    if (!m_stores && m_workspace->currentId())
        co_await workspaceSelectionChanged(m_workspace->currentId());
}

QCoro::Task<void> AppServices::validateSession() {
    QPointer<AppServices> self(this);
    if (!holdsSession())
        co_return;
    QPointer<SessionStore> session(m_session);
    // A refusal speaks of the workspace the check went to, which a switch may have left since.
    const std::optional<QString> asked = m_workspace->currentId();
    const SessionStore::ValidationOutcome outcome = co_await session->validate();
    if (!self)
        co_return;
    if (outcome == SessionStore::ValidationOutcome::workspaceRejected) {
        m_workspace->handleWorkspaceRejected(asked.value_or(QString()));
        if (!m_workspace->currentId())
            m_client->setWorkspaceId(std::nullopt);
        co_await session->validate();
        if (!self)
            co_return;
    }
    if (m_session->state().isSignedIn())
        co_await bindWorkspace();
}

QCoro::Task<void> AppServices::refresh() {
    QPointer<AppServices> self(this);
    if (!m_started)
        co_return;
    if (!holdsSession()) {
        if (!m_isDemo) {
            QPointer<CapabilitiesStore> capabilities(m_capabilities);
            co_await capabilities->refresh();
        }
        co_return;
    }
    if (!m_isDemo) {
        co_await validateSession();
        if (!self)
            co_return;
        // Signed in, the check bound the workspace, which loaded its list and directory just
        // now; only a session that was not bound asks for the directory here.
        if (!m_session->state().isSignedIn()) {
            QPointer<WorkspaceStore> workspace(m_workspace);
            co_await workspace->refreshMeta();
            if (!self)
                co_return;
        }
    }
    if (auto stores = m_stores)
        co_await stores->refresh();
}

QCoro::Task<void> AppServices::switchEnvironment(ServerEnvironment environment) {
    QPointer<AppServices> self(this);
    // Switches run one after another, in the order they were asked for.
    const quint64 ticket = ++m_switchTickets;
    while (m_switchesDone + 1 < ticket) {
        co_await signalOrGone(this, &AppServices::environmentSwitchFinished);
        if (!self)
            co_return;
    }
    co_await performEnvironmentSwitch(std::move(environment));
    if (!self)
        co_return;
    m_switchesDone = ticket;
    Q_EMIT environmentSwitchFinished();
}

QCoro::Task<void> AppServices::performEnvironmentSwitch(ServerEnvironment environment) {
    QPointer<AppServices> self(this);
    if (environment == m_environment)
        co_return;
    m_settings->setEnvironment(environment);
    m_settings->setOnboardingDraft(std::nullopt);
    // The session is ended on the server it belongs to, and its files there go with it,
    // before the cache moves to the new server.
    if (!m_isDemo && holdsSession()) {
        QPointer<SessionStore> session(m_session);
        co_await session->signOut();
        if (!self)
            co_return;
    }
    m_cache->setEnvironmentId(environment.id);
    setEnvironment(environment);
    if (m_isDemo)
        co_return;
    rebuildClient();
    setStores(nullptr);
    m_workspace->reset();
    QPointer<SessionStore> session(m_session);
    co_await session->restore();
    if (!self)
        co_return;
    co_await validateSession();
}

void AppServices::rebuildClient() {
    m_client = OrvaneClient::create(m_environment, m_clientInfo, m_session->tokenProvider());
    // Every write of the application goes by the write road: one that does not is refused.
    m_client->setRefusesWritesOffTheRoad(true);
    m_signIn = SignInSteps::over(m_nativeAuthOverride ? m_nativeAuthOverride : m_client, m_client);
    setApi(ServiceAPI(m_client));
    m_workspace->setApi(m_api);
    m_session->configure({m_client, m_signIn}, m_environment);
    rebindCapabilities();
    installAuthEventHandler();
}

QCoro::Task<void> AppServices::enterDemo(ServiceAPI backend) {
    QPointer<AppServices> self(this);
    if (m_isDemo || !backend)
        co_return;
    std::optional<SessionResponse> demoSession;
    try {
        demoSession = co_await backend.session().getSession();
    } catch (...) {
        // An in-process back end answers without failing; without a session there is no demo.
    }
    if (!self || !demoSession || m_isDemo)
        co_return;
    setStores(nullptr);
    m_workspace->reset();
    m_demoBackend = backend;
    setApi(backend);
    m_workspace->setApi(backend);
    m_session->configure({std::shared_ptr<SessionAPI>(backend.owner(), &backend.session()), m_signIn},
                         m_environment);
    setIsDemo(true);
    m_settings->setDemoMode(true);
    QPointer<SessionStore> session(m_session);
    co_await session->enterDemo(demoSession->user, demoSession->workspaceId, true);
    if (!self)
        co_return;
    if (m_session->state().isSignedIn())
        co_await bindWorkspace();
}

QCoro::Task<void> AppServices::exitDemo() {
    QPointer<AppServices> self(this);
    if (!m_isDemo)
        co_return;
    setIsDemo(false);
    m_settings->setDemoMode(false);
    m_demoBackend = ServiceAPI();
    setStores(nullptr);
    m_workspace->reset();
    m_cache->setEnvironmentId(m_environment.id);
    rebuildClient();
    QPointer<SessionStore> session(m_session);
    session->setState(SessionState::restoring());
    co_await session->restore();
    if (!self)
        co_return;
    co_await validateSession();
}

void AppServices::useSignInStubs(std::shared_ptr<NativeAuthAPI> nativeAuth,
                                 const OnboardingCapabilities& capabilities,
                                 std::shared_ptr<WebAuthenticationRunner> providerSheet,
                                 std::shared_ptr<AppleSignInAuthorizing> appleSignIn,
                                 std::shared_ptr<PasskeyAuthorizing> passkeys) {
    m_nativeAuthOverride = std::move(nativeAuth);
    // The browser sign-in's exchange stays with the session's steps; the previews stand in for
    // the native steps only.
    m_signIn = SignInSteps::over(m_nativeAuthOverride ? m_nativeAuthOverride : m_client, m_client);
    m_providerSheetOverride = std::move(providerSheet);
    m_appleSignIn = std::move(appleSignIn);
    m_passkeys = std::move(passkeys);
    // A preview answers for no real server: its capabilities are kept in memory only, so a
    // later start against the real server never offers them.
    m_previewCapabilities = std::make_unique<OnboardingCapabilities>(capabilities);
    rebindCapabilities();
}

void AppServices::rebindCapabilities() {
    if (!m_nativeAuthOverride) {
        m_capabilities->rebind(m_client, m_environment);
        return;
    }
    m_capabilities->rebind(m_nativeAuthOverride, m_environment, CapabilitiesStore::Caching::previewOnly);
    if (m_previewCapabilities)
        m_capabilities->showPreviewCapabilities(*m_previewCapabilities);
}

bool AppServices::handleOpenURL(const QUrl& url) {
    if (m_session->handleCallback(url))
        return true;
    if (onOtherSignInCallback && onOtherSignInCallback(url))
        return true;
    auto route = OrvaneRoute::fromDeepLink(url, m_environment);
    if (!route)
        return false;
    setPendingRoute(std::move(route));
    return true;
}

std::optional<OrvaneRoute> AppServices::takePendingRoute() {
    std::optional<OrvaneRoute> taken = m_pendingRoute;
    setPendingRoute(std::nullopt);
    return taken;
}

void AppServices::setEnvironment(ServerEnvironment environment) {
    if (environment == m_environment)
        return;
    m_environment = std::move(environment);
    Q_EMIT environmentChanged();
}

void AppServices::setApi(ServiceAPI api) {
    m_api = std::move(api);
    Q_EMIT apiChanged();
}

void AppServices::setStores(std::shared_ptr<WorkspaceStores> stores) {
    if (!stores)
        m_storesPerson.reset();
    m_stores = std::move(stores);
    Q_EMIT storesChanged();
}

void AppServices::setIsDemo(bool value) {
    if (m_isDemo == value)
        return;
    m_isDemo = value;
    Q_EMIT isDemoChanged();
}

void AppServices::setPendingRoute(std::optional<OrvaneRoute> route) {
    if (m_pendingRoute == route)
        return;
    m_pendingRoute = std::move(route);
    Q_EMIT pendingRouteChanged();
}

} // namespace orvane
