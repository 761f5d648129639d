#pragma once

// The application as it runs, outside demo mode, against a loopback service: the services,
// the assistant and the local agent that `AppModel` makes. Only the agent's keyring, its
// folder, the desktop's notifications, logind and the network watch are the test's, and the
// store's MCP side is whatever `makeStore` gives it.

#include "agent/oauth/AgentCredentialStorage.h"
#include "agent/oauth/MCPOAuthRecords.h"
#include "agent/service/AgentResponderStore.h"
#include "agent/store/AgentDirectories.h"
#include "api/auth/SessionRecords.h"
#include "api/core/OrvaneCoding.h"
#include "app/agent/LocalAgentModel.h"
#include "app/shell/AppModel.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/platform/DefaultsSuite.h"
#include "kit/platform/DesktopNotifications.h"
#include "kit/platform/NetworkReachability.h"
#include "kit/platform/SystemSleepMonitor.h"
#include "kit/session/SessionStorage.h"
#include "kit/session/SessionStore.h"
#include "kit/workspace/WorkspaceStore.h"
#include "tests/kit/workspace/FakeDirectory.h"
#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"

#include <functional>
#include <memory>
#include <QDBusConnection>
#include <QHash>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace orvane::test {

class RecordedNotifications : public DesktopNotifications {
public:
    QList<DesktopNotification> posted;
    void post(const DesktopNotification& notification, OnFailure) override { posted << notification; }
    QCoro::Task<bool> serviceAvailable() override { co_return true; }
};

class SteadyReachability : public NetworkReachability {
public:
    using NetworkReachability::NetworkReachability;
    void start() override {}
};

class ClosedBrowser : public AgentBrowserOpener {
public:
    QCoro::Task<bool> open(QUrl) override { co_return false; }
};

class LocalAgentApp {
public:
    using MakeStore = std::function<std::unique_ptr<AgentResponderStore>(
        const ServerEnvironment&, const ClientInfo&, std::shared_ptr<LanguageModelProvider>,
        const QString& folder)>;

    LocalAgentApp() {
        service.setHandler([this](const RecordedRequest& request) { return answer(request); });
        settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
            QStringLiteral("orvane.test.agentapp") + QUuid::createUuid().toString(QUuid::Id128)));
        settings->setEnvironment(environment());
    }

    ~LocalAgentApp() {
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ServerEnvironment environment() const { return ServerEnvironment::custom(service.baseUrl()); }

    // Makes the application; the agent comes with its start.
    void make() {
        AppModel::Parts parts{settings, std::make_shared<DiskCache>(QStringLiteral("production"), dir.path()),
                              storage};
        parts.makeLocalAgent = [this](QObject* parent) {
            made = new LocalAgentModel(agentOptions(), parent);
            return made;
        };
        app = std::make_unique<AppModel>(launch, std::move(parts));
    }

    void start() {
        if (!app)
            make();
        await(app->start());
        agent = app->localAgent();
        ASSERT_NE(agent, nullptr);
        await(agent->reconciled());
    }

    // Signs `person` in through the service and waits until the agent has taken it in.
    void signIn(SessionUser user) {
        person = std::move(user);
        await(app->services()->session()->adoptSession(
            HandoffExchangeResponse{QStringLiteral("tok"), QDateTime::currentDateTimeUtc().addDays(30)}));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // The client too: the directory may answer after the agent knows the workspace,
                // and a request sent before that is addressed to none.
                return agent->signedIn() && agent->currentUserId() == person.id &&
                       agent->currentWorkspaceId() &&
                       app->services()->client()->workspaceId() == agent->currentWorkspaceId();
            },
            5000));
        await(agent->reconciled());
    }

    static SessionUser user(const QString& id) {
        return SessionUser{id, id + QStringLiteral("@example.com"), id, WorkspaceRole::owner, std::nullopt};
    }

    // This computer's agent as the keyring holds it once connected for `workspace`.
    void saveConnection(const QString& workspaceId, const QString& workspaceName) {
        MCPAgentCredentials credentials;
        credentials.environmentId = environment().id;
        const QDateTime now = QDateTime::currentDateTimeUtc();
        credentials.registration = MCPClientRegistration{QStringLiteral("client-1"),
                                                         MCPOAuthConfiguration::clientName,
                                                         {},
                                                         QStringLiteral("deals:read"),
                                                         now};
        MCPOAuthTokens tokens;
        tokens.accessToken = QStringLiteral("access");
        tokens.refreshToken = QStringLiteral("refresh");
        tokens.expiresAt = now.addSecs(3600);
        tokens.issuedAt = now;
        tokens.scopes = {QStringLiteral("deals:read")};
        credentials.tokens = tokens;
        credentials.connectedAt = now;
        credentials.workspace = AgentWorkspace{workspaceId, workspaceName};
        await(agentCredentials()->save(credentials, environment().id));
    }

    // Where the agent keeps its sign-in.
    std::shared_ptr<AgentCredentialStorage> agentCredentials() const {
        return agentOnKeyring ? made->credentials() : credentials;
    }

    bool hasTokens() {
        const auto stored = await(agentCredentials()->load(environment().id));
        return stored && stored->tokens;
    }

    LocalAgentModel::Options agentOptions() {
        LocalAgentModel::Options options;
        options.suite = std::make_shared<DefaultsSuite>(QStringLiteral("orvane.test.agentapp.agent") +
                                                        QUuid::createUuid().toString(QUuid::Id128));
        if (agentSuite)
            options.suite = agentSuite;
        // On the keyring the agent keeps its sign-in as the application does.
        if (!agentOnKeyring)
            options.credentials = credentials;
        options.notifications = notifications ? notifications : &recorded;
        options.presence =
            makePresence ? makePresence()
                         : new LocalAgentPresence(std::make_unique<LogindSleepMonitor>(
                                                      QStringLiteral("x"),
                                                      QDBusConnection(QStringLiteral("orvane-no-such-bus"))),
                                                  std::make_unique<SteadyReachability>());
        options.makeProvider = [](const Settings&) { return std::shared_ptr<LanguageModelProvider>(); };
        options.makeStore = [this](const ServerEnvironment& environment, const ClientInfo& clientInfo,
                                   std::shared_ptr<LanguageModelProvider> provider) {
            const QString folder =
                dir.path() + QStringLiteral("/agent/") + AgentDirectories::folderName(environment.id);
            std::unique_ptr<AgentResponderStore> store =
                makeStore ? makeStore(environment, clientInfo, std::move(provider), folder)
                          : std::make_unique<AgentResponderStore>(
                                environment, clientInfo, std::move(provider),
                                agentOnKeyring ? made->credentials() : credentials, folder,
                                std::make_shared<ClosedBrowser>(), AgentClock::live(), &network);
            stores << store.get();
            return store;
        };
        options.openURL = [this](const QUrl& url) { opened << url; };
        return options;
    }

    // The service: a queued answer for "METHOD /path" first, then the standing ones.
    ScriptedResponse answer(const RecordedRequest& request) {
        const QString key = QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path();
        if (auto queued = queue.find(key); queued != queue.end() && !queued->isEmpty())
            return queued->takeFirst();
        if (request.path() == QStringLiteral("/api/session"))
            return ScriptedResponse::json(200, OrvaneCoding::encode(SessionResponse{person, workspaceId}));
        if (request.path() == QStringLiteral("/api/workspaces"))
            return ScriptedResponse::json(
                200, OrvaneCoding::encode(WorkspacesResponse{
                         workspaceId, {{workspaceId, workspaceName, workspaceId, WorkspaceRole::owner}}}));
        if (request.path() == QStringLiteral("/api/meta"))
            return ScriptedResponse::json(200, OrvaneCoding::encode(directory(workspaceId)));
        if (key == formsKey)
            return ScriptedResponse::json(formsStatus, forms);
        if (key == connectionsKey)
            return ScriptedResponse::json(200, connections);
        return ScriptedResponse::json(404, R"({"error":{"code":"not_found","message":"Not found"}})");
    }

    void enqueue(const QString& key, ScriptedResponse response) { queue[key].append(std::move(response)); }
    int count(const QString& key) const {
        int n = 0;
        for (const RecordedRequest& request : service.requests())
            n += QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path() == key ? 1 : 0;
        return n;
    }

    static inline const QString formsKey = QStringLiteral("GET /api/agent-discovery/profiles");
    static inline const QString connectionsKey = QStringLiteral("GET /api/agent-inbox/connections");

    QTemporaryDir dir;
    TestHttpServer service;
    // The person's session; in memory unless a test gives the keyring's.
    std::shared_ptr<SessionStorage> storage = std::make_shared<InMemorySessionStorage>();
    // The agent's sign-in on the keyring, as the application keeps it, instead of `credentials`.
    bool agentOnKeyring = false;
    // The agent's settings, kept over a restart; new ones for each agent when none.
    std::shared_ptr<DefaultsSuite> agentSuite;
    LocalAgentModel* made = nullptr;
    QNetworkAccessManager network;
    std::shared_ptr<Settings> settings;
    std::shared_ptr<InMemoryAgentCredentialStorage> credentials =
        std::make_shared<InMemoryAgentCredentialStorage>();
    RecordedNotifications recorded;
    DesktopNotifications* notifications = nullptr;
    MakeStore makeStore;
    // The computer's sleep and network as the test gives them; none on a bus and a steady
    // network when empty.
    std::function<LocalAgentPresence*()> makePresence;
    QList<QPointer<AgentResponderStore>> stores;
    QList<QUrl> opened;
    QHash<QString, QList<ScriptedResponse>> queue;
    SessionUser person = user(QStringLiteral("u1"));
    QString workspaceId = QStringLiteral("ws1");
    QString workspaceName = QStringLiteral("One");
    QByteArray forms = R"([{"id":"f1","slug":"floors","name":"Floors","published":true},
        {"id":"f2","slug":"kitchens","name":"Kitchens"}])";
    int formsStatus = 200;
    QByteArray connections = R"([])";
    // How the application is launched; `--demo` sets demoMode.
    LaunchOptions launch;
    std::unique_ptr<AppModel> app;
    LocalAgentModel* agent = nullptr;
};

} // namespace orvane::test
