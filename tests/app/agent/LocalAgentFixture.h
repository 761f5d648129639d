/*
 * Starts a real `AppModel` and lets a test steer its agent by handing it snapshots. The
 * constructor makes the agent from `options()`, waits for the session to settle and cuts the
 * assistant's configuring callback. After that `bind()` passes a snapshot in and waits for the
 * agent to reconcile, while `connect()` first puts a sign-in and an owner in place. Once there is
 * a store, events go straight into it through `apply()`. Links opened by the application and by
 * the agent are collected in the same list.
 */
#pragma once

// An application whose local agent keeps its sign-in in memory and its files in a temporary
// folder, on a server no test reaches, for the agent's views.

#include "agent/oauth/AgentCredentialStorage.h"
#include "agent/oauth/MCPOAuthRecords.h"
#include "agent/service/AgentResponderStore.h"
#include "agent/store/AgentDirectories.h"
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
#include "tests/support/Await.h"

#include <QDBusConnection>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace orvane::test {

// Drops what is posted and never reports a failure, yet says that a service is there, so the agent
// does not meet a desktop without notifications.
class SilentNotifications : public DesktopNotifications {
public:
    void post(const DesktopNotification&, OnFailure) override {}
    QCoro::Task<bool> serviceAvailable() override { co_return true; }
};

class NoAgentBrowser : public AgentBrowserOpener {
public:
    // Reports that no browser was opened, and launches none.
    QCoro::Task<bool> open(QUrl) override { co_return false; }
};

class QuietReachability : public NetworkReachability {
public:
    using NetworkReachability::NetworkReachability;
    // Starting does nothing, so the computer's real network is not watched and cannot sway a test.
    void start() override {}
};

// Sets no workspace; `connect()` names it through the owner instead. One `now` serves every time
// in the record, so the token's life is exactly 3600 seconds from its issue and it is still valid
// while a test runs.
inline MCPAgentCredentials agentSignIn(const QString& environmentId) {
    MCPAgentCredentials credentials;
    credentials.environmentId = environmentId;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    credentials.registration = MCPClientRegistration{
        QStringLiteral("client-1"), MCPOAuthConfiguration::clientName, {}, QStringLiteral("deals:read"), now};
    MCPOAuthTokens tokens;
    tokens.accessToken = QStringLiteral("access");
    tokens.refreshToken = QStringLiteral("refresh");
    tokens.expiresAt = now.addSecs(3600);
    tokens.issuedAt = now;
    tokens.scopes = {QStringLiteral("deals:read")};
    credentials.tokens = tokens;
    credentials.connectedAt = now;
    return credentials;
}

// Everything that identifies the entry comes from `id`: "a" gives "Entry a", `c-a` and `r-a`, so
// entries with different ids never share a conversation or a request. The default time is taken
// anew at each call.
inline AgentActivityEntry activityEntry(const QString& id, AgentActivityEntry::Kind kind,
                                        QDateTime at = QDateTime::currentDateTime()) {
    AgentActivityEntry entry;
    entry.id = id;
    entry.at = std::move(at);
    entry.kind = kind;
    entry.summary = QStringLiteral("Entry ") + id;
    entry.conversationId = QStringLiteral("c-") + id;
    entry.requestId = QStringLiteral("r-") + id;
    return entry;
}

// The application with its local agent made, bound to snapshots the test gives.
class AgentApp {
public:
    using Snapshot = LocalAgentModel::Snapshot;
    static inline const QString environmentId = QStringLiteral("prod");

    AgentApp() {
        // The random name gives each instance settings of its own, so nothing carries over from
        // another test.
        auto settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
            QStringLiteral("orvane.test.agentviews") + QUuid::createUuid().toString(QUuid::Id128)));
        AppModel::Parts parts{settings,
                              std::make_shared<DiskCache>(QStringLiteral("production"), cacheDir.path()),
                              std::make_shared<InMemorySessionStorage>()};
        // Captures `this`, as the other callbacks here do, so an `AgentApp` must stay where it was
        // made while its application lives.
        parts.makeLocalAgent = [this](QObject* parent) { return new LocalAgentModel(options(), parent); };
        app = std::make_unique<AppModel>(LaunchOptions{}, std::move(parts));
        app->openExternalURL = [this](const QUrl& url) { opened << url; };
        app->openMainWindow = [this] { ++mainWindowOpened; };
        // The agent is made during the start, so `localAgent()` is read only after it has
        // finished.
        test::await(app->start());
        agent = app->localAgent();
        // The snapshots come from the test from here on, not from the services.
        app->assistant()->onConfigure = {};
        (void)QTest::qWaitFor(
            [this] { return !app->services()->session()->state().is<SessionState::Restoring>(); }, 2000);
        // Lets events run for a moment, so that work the start has queued is handled before the
        // agent is awaited and the test binds its first snapshot.
        QTest::qWait(20);
        test::await(agent->reconciled());
    }

    LocalAgentModel::Options options() {
        LocalAgentModel::Options options;
        options.suite = std::make_shared<DefaultsSuite>(QStringLiteral("orvane.test.agentviews.agent") +
                                                        QUuid::createUuid().toString(QUuid::Id128));
        // The store made below gets the same storage, which is how it comes to see what
        // `connect()` saves.
        options.credentials = credentials;
        options.notifications = &desktop;
        // The bus name has no connection behind it, so the monitor hears nothing of this computer
        // going to sleep.
        options.presence =
            new LocalAgentPresence(std::make_unique<LogindSleepMonitor>(
                                       QStringLiteral("x"), QDBusConnection(QStringLiteral("orvane-no-bus"))),
                                   std::make_unique<QuietReachability>());
        options.makeStore = [this](const ServerEnvironment& environment, const ClientInfo& clientInfo,
                                   std::shared_ptr<LanguageModelProvider> provider) {
            return std::make_unique<AgentResponderStore>(
                environment, clientInfo, std::move(provider), credentials,
                dir.path() + QStringLiteral("/") + AgentDirectories::folderName(environment.id),
                std::make_shared<NoAgentBrowser>(), AgentClock::live(), &network);
        };
        options.openURL = [this](const QUrl& url) { opened << url; };
        return options;
    }

    // The id is the same whatever `base` is, so credentials and owner saved under `environmentId`
    // fit every snapshot made here.
    static ServerEnvironment server(const QUrl& base = QUrl(QStringLiteral("http://127.0.0.1:9/"))) {
        return ServerEnvironment{environmentId, base};
    }

    // Signed in as `userId`; AI stays off unless asked, so no agent starts polling.
    static Snapshot signedIn(const QString& userId = QStringLiteral("owner"), bool aiEnabled = false) {
        Snapshot snapshot;
        snapshot.environment = server();
        snapshot.aiEnabled = aiEnabled;
        snapshot.signedIn = true;
        // The default "owner" is the user `connect()` records as the agent's owner. Another id,
        // such as "guest", gives a signed-in person who does not own the agent.
        snapshot.userId = userId;
        snapshot.userEmail = userId + QStringLiteral("@example.com");
        snapshot.workspaceId = QStringLiteral("w1");
        snapshot.workspaceName = QStringLiteral("Acme");
        return snapshot;
    }

    // Carries no user or workspace, only how the session ended. AI is on by default here, unlike
    // in `signedIn()`.
    static Snapshot signedOut(LocalAgentOwnership::SessionEnd end, bool aiEnabled = true) {
        Snapshot snapshot;
        snapshot.environment = server();
        snapshot.aiEnabled = aiEnabled;
        snapshot.signedOut = true;
        snapshot.sessionEnd = end;
        return snapshot;
    }

    void bind(Snapshot snapshot) {
        agent->bindSnapshot(std::move(snapshot));
        // Without this wait a test could look at the agent while it is still taking in the
        // snapshot.
        test::await(agent->reconciled());
    }

    // Connected for the owner in workspace "Acme", signed in.
    void connect(Snapshot snapshot = signedIn()) {
        // The sign-in and the owner must be there before the snapshot is bound, because the agent
        // reconciles with them during `bind()`.
        test::await(credentials->save(agentSignIn(environmentId), environmentId));
        agent->settings()->setOwner(
            LocalAgentSettings::Owner{QStringLiteral("owner"), QStringLiteral("w1"), QStringLiteral("Acme")},
            environmentId);
        bind(std::move(snapshot));
    }

    AgentResponderStore* store() const { return agent->store(); }

    // Needs a store: the pointer is used unchecked, so bind or connect first.
    void apply(const AgentResponderEvent& event) { store()->apply(event); }
    // Newest last in `entries`, so the list reads newest first.
    void addActivity(const QList<AgentActivityEntry>& entries) {
        for (const AgentActivityEntry& entry : entries)
            apply(AgentResponderEvent::activityAdded(entry));
    }

    QTemporaryDir dir;
    QTemporaryDir cacheDir;
    QNetworkAccessManager network;
    std::shared_ptr<InMemoryAgentCredentialStorage> credentials =
        std::make_shared<InMemoryAgentCredentialStorage>();
    SilentNotifications desktop;
    QList<QUrl> opened;
    int mainWindowOpened = 0;
    // Declared after the folders, credentials, notifications and network its agent uses. Members
    // are destroyed in reverse order, so the application goes first; moved further up, it would
    // outlive things it still points to.
    std::unique_ptr<AppModel> app;
    // Not owned here: it was made with a QObject parent, and is valid only as long as the
    // application.
    LocalAgentModel* agent = nullptr;
};

} // namespace orvane::test
