#include "agent/oauth/AgentCredentialStorage.h"
#include "agent/oauth/MCPOAuthRecords.h"
#include "agent/service/AgentResponderStore.h"
#include "agent/store/AgentDirectories.h"
#include "app/agent/LocalAgentModel.h"
#include "app/agent/LocalAgentNotifier.h"
#include "app/shell/AppModel.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/cache/DiskCache.h"
#include "kit/platform/DefaultsSuite.h"
#include "kit/platform/DesktopNotifications.h"
#include "kit/platform/NetworkReachability.h"
#include "kit/platform/SystemSleepMonitor.h"
#include "kit/session/SessionStorage.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using Owner = LocalAgentSettings::Owner;
using Snapshot = LocalAgentModel::Snapshot;

namespace {

// Keeps notifications in the order they were posted, so tests can check their number, order and
// wording. The failure callback is dropped, so a post here never reports a failure.
class RecordingNotifications : public DesktopNotifications {
public:
    QList<DesktopNotification> posted;
    void post(const DesktopNotification& notification, OnFailure) override { posted << notification; }
    QCoro::Task<bool> serviceAvailable() override { co_return true; }
};

// Answers that no page could be opened, so no test run starts a real browser.
class NoBrowser : public AgentBrowserOpener {
public:
    QCoro::Task<bool> open(QUrl) override { co_return false; }
};

// Starting it does nothing, so the network state of the machine running the tests cannot change
// the agent's state halfway through a test.
class SteadyNetwork : public NetworkReachability {
public:
    using NetworkReachability::NetworkReachability;
    void start() override {}
};

// A signed-in sign-in of this computer's agent, as the keyring would hold it.
MCPAgentCredentials connectedCredentials(const QString& environmentId) {
    MCPAgentCredentials credentials;
    credentials.environmentId = environmentId;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The registration and the tokens are separate parts of one record: a sign-out can drop the
    // tokens and leave the registration, which the sign-out test relies on.
    credentials.registration =
        MCPClientRegistration{u"client-1"_s, MCPOAuthConfiguration::clientName, {}, u"deals:read"_s, now};
    MCPOAuthTokens tokens;
    tokens.accessToken = u"access"_s;
    tokens.refreshToken = u"refresh"_s;
    // An hour ahead, so the access token does not run out during a test and the stored sign-in
    // counts as current.
    tokens.expiresAt = now.addSecs(3600);
    tokens.issuedAt = now;
    tokens.scopes = {u"deals:read"_s};
    credentials.tokens = tokens;
    credentials.connectedAt = now;
    return credentials;
}

// A model whose stores keep their sign-in in memory and their files in a temporary folder,
// on a server no test reaches.
class Rig {
public:
    Rig() { model = std::make_unique<LocalAgentModel>(options()); }

    LocalAgentModel::Options options() {
        LocalAgentModel::Options options;
        // A fresh suite name on each call keeps owners and switches set by one test, or by an
        // earlier run, out of the next. It also means that two models made from the same Rig do
        // not share settings.
        options.suite = std::make_shared<DefaultsSuite>(u"orvane.test.agent"_s +
                                                        QUuid::createUuid().toString(QUuid::Id128));
        // The same storage object also goes to each store made below. With separate ones,
        // hasTokens() would not see what a store or the model removed.
        options.credentials = credentials;
        options.notifications = &desktop;
        // The bus name belongs to no open connection, so no real sleep or wake signal of the
        // machine reaches the model.
        options.presence = new LocalAgentPresence(
            std::make_unique<LogindSleepMonitor>(u"x"_s, QDBusConnection(u"orvane-no-such-bus"_s)),
            std::make_unique<SteadyNetwork>());
        // Follows the connection only: no value while disconnected, and the same fixed text for
        // any connected store.
        options.chatToolFingerprint = [](const AgentResponderStore& store) -> std::optional<QString> {
            if (!store.isConnected())
                return std::nullopt;
            return u"tools"_s;
        };
        // Counts how often a tool source is really built. A test can then tell a refused request,
        // where the count stays 0, from one that was built and came back empty.
        options.makeChatToolSource = [this](AgentResponderStore&, const ChatModelProfile&) {
            ++toolSourcesMade;
            return std::optional<AssistantToolSource>(AssistantToolSource{});
        };
        options.makeStore = [this](const ServerEnvironment& environment, const ClientInfo& clientInfo,
                                   std::shared_ptr<LanguageModelProvider> provider) {
            // Runs before the new store exists, so a hook still finds the previous store installed
            // in the model. The tests on ordering and on late changes depend on this moment.
            onMake(environment);
            auto store = std::make_unique<AgentResponderStore>(
                environment, clientInfo, std::move(provider), credentials,
                dir.path() + u"/"_s + AgentDirectories::folderName(environment.id),
                std::make_shared<NoBrowser>(), AgentClock::live(), &network);
            // A plain pointer without ownership: the store belongs to the model once returned, and
            // the entry dangles when the model replaces it. Use size() freely, but hold a QPointer
            // to look at a store later.
            made << store.get();
            return store;
        };
        options.openURL = [this](const QUrl& url) { opened << url; };
        return options;
    }

    static ServerEnvironment server(const QString& id) {
        // Every id gets the same loopback address, so only the id tells two servers apart in these
        // tests.
        return ServerEnvironment{id, QUrl(u"http://127.0.0.1:9/"_s)};
    }

    static Snapshot signedIn(const QString& environmentId, const QString& userId, bool aiEnabled = false) {
        Snapshot snapshot;
        snapshot.environment = server(environmentId);
        snapshot.aiEnabled = aiEnabled;
        snapshot.signedIn = true;
        snapshot.userId = userId;
        snapshot.userEmail = userId + u"@example.com"_s;
        snapshot.workspaceId = u"w1"_s;
        return snapshot;
    }

    static Snapshot signedOut(const QString& environmentId, LocalAgentOwnership::SessionEnd end) {
        // Carries no user or workspace, as nobody is signed in. What happens to the connection
        // then hangs on how the session ended: the tests pass chosen, revoked and other.
        Snapshot snapshot;
        snapshot.environment = server(environmentId);
        snapshot.aiEnabled = false;
        snapshot.signedOut = true;
        snapshot.sessionEnd = end;
        return snapshot;
    }

    void bind(Snapshot snapshot) {
        // Binding only schedules the reconcile; waiting for it lets the caller check the settled
        // result. Tests about overlapping reconciles call bindSnapshot() themselves instead.
        model->bindSnapshot(std::move(snapshot));
        test::await(model->reconciled());
    }

    bool hasTokens(const QString& environmentId) {
        const auto stored = test::await(credentials->load(environmentId));
        // A record without tokens counts as signed out, since the registration alone may remain
        // after a connection is forgotten.
        return stored && stored->tokens;
    }

    QTemporaryDir dir;
    QNetworkAccessManager network;
    std::shared_ptr<InMemoryAgentCredentialStorage> credentials =
        std::make_shared<InMemoryAgentCredentialStorage>();
    RecordingNotifications desktop;
    QList<AgentResponderStore*> made;
    // Called through the Rig each time a store is made, so a test may replace it after the model
    // exists. The default does nothing and is never empty, as calling an empty function would
    // throw.
    std::function<void(const ServerEnvironment&)> onMake = [](const ServerEnvironment&) {};
    int toolSourcesMade = 0;
    QList<QUrl> opened;
    // Declared last, so it is destroyed first: its stores and callbacks use the folder, network
    // manager and lists above until then.
    std::unique_ptr<LocalAgentModel> model;
};

} // namespace

// Before any snapshot is bound, the model answers with defaults: the production server, AI allowed
// and no user.
TEST(LocalAgentModel, ANewModelHasNoStoreAndShowsDisconnected) {
    Rig rig;
    EXPECT_EQ(rig.model->store(), nullptr);
    EXPECT_EQ(rig.model->state(), LocalAgentState::disconnected());
    EXPECT_TRUE(rig.model->aiEnabled());
    EXPECT_EQ(rig.model->environment(), ServerEnvironment::production());
    EXPECT_FALSE(rig.model->currentUserId());
    EXPECT_EQ(rig.model->connectedClientName(), MCPOAuthConfiguration::clientName);
}

// Reconciles run one after another: the second server's store is built only once the first
// reconcile has installed and restored its own.
TEST(LocalAgentModel, ReconcilesRunInTheOrderOfTheirSnapshots) {
    Rig rig;
    QList<std::pair<QString, QString>> builds;
    rig.onMake = [&](const ServerEnvironment& environment) {
        // Notes which store is installed while another is being built. Were the two reconciles to
        // overlap, the second entry would read "none" instead of "first".
        const AgentResponderStore* current = rig.model->store();
        builds << std::pair(environment.id, current ? current->environment().id : u"none"_s);
    };
    // Bound without waiting in between, so the second snapshot arrives while the first reconcile
    // is still pending.
    rig.model->bindSnapshot(Rig::signedIn(u"first"_s, u"u1"_s));
    rig.model->bindSnapshot(Rig::signedIn(u"second"_s, u"u1"_s));
    // The same key again schedules nothing.
    rig.model->bindSnapshot(Rig::signedIn(u"second"_s, u"u1"_s));
    test::await(rig.model->reconciled());
    EXPECT_EQ(builds,
              (QList<std::pair<QString, QString>>{{u"first"_s, u"none"_s}, {u"second"_s, u"first"_s}}));
    ASSERT_NE(rig.model->store(), nullptr);
    EXPECT_EQ(rig.model->store()->environment().id, u"second"_s);
    // An e-mail change alone does not reconcile.
    Snapshot renamed = Rig::signedIn(u"second"_s, u"u1"_s);
    renamed.userEmail = u"other@example.com"_s;
    rig.bind(renamed);
    EXPECT_EQ(rig.made.size(), 2);
    EXPECT_EQ(rig.model->currentUserEmail(), u"u1@example.com"_s);
}

// While the second server's store is being built, the first one (not yet gone) reports an
// activity entry: nothing is notified for it.
TEST(LocalAgentModel, AReplacedStoresLateChangeIsIgnored) {
    Rig rig;
    rig.bind(Rig::signedIn(u"first"_s, u"u1"_s));
    ASSERT_EQ(rig.made.size(), 1);
    // Becomes null if the store is destroyed, so the hook can prove the old store is still alive
    // when it reports its late entry.
    QPointer<AgentResponderStore> first(rig.made.first());
    rig.onMake = [&](const ServerEnvironment&) {
        ASSERT_TRUE(first);
        AgentResponderEvent event;
        event.kind = AgentResponderEvent::Kind::activity;
        AgentActivityEntry entry;
        entry.id = u"late"_s;
        entry.at = QDateTime::currentDateTimeUtc();
        entry.kind = AgentActivityEntry::Kind::replied;
        event.activity = entry;
        first->apply(event);
    };
    rig.bind(Rig::signedIn(u"second"_s, u"u1"_s));
    // Changes are told on a later turn of the event loop. Without these turns the list would be
    // empty simply because nothing had been delivered yet.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(rig.desktop.posted.isEmpty());
    EXPECT_EQ(rig.model->store()->environment().id, u"second"_s);

    // The current store's own news is told.
    AgentResponderEvent event;
    event.kind = AgentResponderEvent::Kind::activity;
    AgentActivityEntry entry;
    entry.id = u"news"_s;
    entry.at = QDateTime::currentDateTimeUtc();
    entry.kind = AgentActivityEntry::Kind::replied;
    entry.profileName = u"Kitchen"_s;
    event.activity = entry;
    rig.model->store()->apply(event);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.desktop.posted.isEmpty(); }, 2000));
    // Exactly one: the late entry of the replaced store has not turned up in the meantime either.
    EXPECT_EQ(rig.desktop.posted.size(), 1);
    EXPECT_EQ(rig.desktop.posted.first().title, u"Reply sent"_s);
}

// Another person signs in where the agent is connected for its owner: the agent is
// disconnected, its sign-in forgotten, and chat is never handed the agent's tools.
TEST(LocalAgentModel, AnotherPersonIsNotTheOwnerAndNeverGetsTheToolSource) {
    Rig rig;
    test::await(rig.credentials->save(connectedCredentials(u"prod"_s), u"prod"_s));
    // Owner and newcomer share the workspace w1, so only the differing user id makes the newcomer
    // a stranger to this agent.
    rig.model->settings()->setOwner(Owner{u"owner"_s, u"w1"_s, u"Acme"_s}, u"prod"_s);

    // AI is on here, so a switched-off AI cannot be the reason that chat gets no tools.
    rig.bind(Rig::signedIn(u"prod"_s, u"intruder"_s, true));
    ASSERT_NE(rig.model->store(), nullptr);
    EXPECT_FALSE(rig.model->isOwner());
    EXPECT_FALSE(rig.model->store()->isConnected());
    EXPECT_FALSE(rig.model->settings()->owners().contains(u"prod"_s));
    EXPECT_FALSE(rig.hasTokens(u"prod"_s));
    const AssistantModel::AgentChatLink link = rig.model->chatLink();
    EXPECT_FALSE(link.agent);
    EXPECT_TRUE(link.key.startsWith(u"none|"_s));
    // Asked for directly, the link still refuses, and the count below shows that the factory was
    // not even called.
    EXPECT_EQ(link.toolSource(ChatModelProfile::appleIntelligence()), std::nullopt);
    EXPECT_EQ(rig.toolSourcesMade, 0);
    EXPECT_FALSE(rig.model->store()->owner());
    // Disconnected: no teams are asked for.
    EXPECT_TRUE(test::await(rig.model->followUpTeams()).isEmpty());
}

// Signing out forgets the connections of
// every server and leaves the agent disconnected.
TEST(LocalAgentModel, SigningOutForgetsEveryConnectionAndParksTheAgent) {
    Rig rig;
    test::await(rig.credentials->save(connectedCredentials(u"prod"_s), u"prod"_s));
    // No snapshot is ever bound for this second server, so it has no store. Its tokens and owner
    // must be forgotten through the storage and settings alone.
    test::await(rig.credentials->save(connectedCredentials(u"other"_s), u"other"_s));
    rig.model->settings()->setOwner(Owner{u"owner"_s, u"w1"_s, u"Acme"_s}, u"prod"_s);
    rig.model->settings()->setOwner(Owner{u"owner"_s, u"w9"_s, u"Elsewhere"_s}, u"other"_s);

    // AI stays off, so the agent does not start polling a server no test runs.
    rig.bind(Rig::signedIn(u"prod"_s, u"owner"_s));
    ASSERT_TRUE(rig.model->store()->isConnected());
    EXPECT_TRUE(rig.model->isOwner());
    EXPECT_EQ(rig.model->store()->owner(), (AgentOwner{u"owner"_s, u"owner@example.com"_s}));

    test::await(rig.model->prepareForSignOut());
    EXPECT_FALSE(rig.model->store()->isConnected());
    EXPECT_EQ(rig.model->state(), LocalAgentState::disconnected());
    EXPECT_TRUE(rig.model->settings()->owners().isEmpty());
    EXPECT_FALSE(rig.hasTokens(u"prod"_s));
    EXPECT_FALSE(rig.hasTokens(u"other"_s));
    // The other server's registration stays, so connecting again there needs no new one.
    EXPECT_TRUE(test::await(rig.credentials->load(u"other"_s))->registration);

    // The signed-out snapshot that follows finds nothing left to forget and must not bring the
    // connection back.
    rig.bind(Rig::signedOut(u"prod"_s, LocalAgentOwnership::SessionEnd::chosen));
    EXPECT_FALSE(rig.model->store()->isConnected());
}

// A session the service revokes only pauses a running agent; one that was never signed in
// after launch forgets nothing.
TEST(LocalAgentModel, TheFirstSignedOutSnapshotAfterLaunchForgetsNothing) {
    Rig rig;
    test::await(rig.credentials->save(connectedCredentials(u"prod"_s), u"prod"_s));
    rig.model->settings()->setOwner(Owner{u"owner"_s, u"w1"_s, u"Acme"_s}, u"prod"_s);
    // No signed-in snapshot came before this one, and the session was not ended by choice, so the
    // stored connection and its owner are kept.
    rig.bind(Rig::signedOut(u"prod"_s, LocalAgentOwnership::SessionEnd::other));
    EXPECT_TRUE(rig.model->store()->isConnected());
    EXPECT_TRUE(rig.model->settings()->owners().contains(u"prod"_s));
    EXPECT_TRUE(rig.hasTokens(u"prod"_s));
    // Signed out while connected, with the owner on record: paused for the sign-out, AI being
    // off aside.
    EXPECT_TRUE(rig.model->signedOutWhileConnected());
}

// A session the service revokes tells the person once that the listening agent is paused;
// its connection and owner stay. (The pause itself reaches a running responder only.)
TEST(LocalAgentModel, ARevokedSessionPausesTheListeningAgentAndKeepsItsConnection) {
    Rig rig;
    test::await(rig.credentials->save(connectedCredentials(u"prod"_s), u"prod"_s));
    rig.model->settings()->setOwner(Owner{u"owner"_s, u"w1"_s, u"Acme"_s}, u"prod"_s);
    rig.bind(Rig::signedIn(u"prod"_s, u"owner"_s));
    // The state is set by hand because AI is off in this snapshot and no responder is running. It
    // gives the revoked session a listening agent to interrupt, which is what makes the pause
    // worth telling.
    AgentResponderEvent listening;
    listening.kind = AgentResponderEvent::Kind::state;
    listening.state = AgentResponderState::listening();
    rig.model->store()->apply(listening);

    rig.bind(Rig::signedOut(u"prod"_s, LocalAgentOwnership::SessionEnd::revoked));
    ASSERT_EQ(rig.desktop.posted.size(), 1);
    EXPECT_EQ(rig.desktop.posted.first().title, u"The local agent needs you"_s);
    EXPECT_TRUE(rig.model->store()->isConnected());
    EXPECT_TRUE(rig.model->settings()->owners().contains(u"prod"_s));
    EXPECT_TRUE(rig.hasTokens(u"prod"_s));
}

// Two entries that arrive before the model looks are told oldest first; a kind that tells
// nothing posts nothing, and with AI off a connected agent shows why it stopped.
TEST(LocalAgentModel, NewActivityIsToldOldestFirst) {
    Rig rig;
    test::await(rig.credentials->save(connectedCredentials(u"prod"_s), u"prod"_s));
    rig.model->settings()->setOwner(Owner{u"owner"_s, u"w1"_s, u"Acme"_s}, u"prod"_s);
    rig.bind(Rig::signedIn(u"prod"_s, u"owner"_s));
    EXPECT_EQ(rig.model->state().kind(), LocalAgentState::Kind::needsAttention);
    EXPECT_TRUE(rig.model->state().text().startsWith(u"“Use AI in Orvane” is off"_s));
    const auto entry = [](const QString& id, AgentActivityEntry::Kind kind) {
        AgentResponderEvent event;
        event.kind = AgentResponderEvent::Kind::activity;
        AgentActivityEntry made;
        made.id = id;
        made.at = QDateTime::currentDateTimeUtc();
        made.kind = kind;
        // Holds an e-mail address on purpose: the notification must show "Ask [email hidden]" in
        // its place.
        made.profileName = u"Ask me@example.com"_s;
        made.conversationId = u"c-"_s + id;
        event.activity = made;
        return event;
    };
    // All three are applied without returning to the event loop, so the model meets them together.
    // Of a, b and c, the closed entry b posts nothing, which leaves a first and c second.
    rig.model->store()->apply(entry(u"a"_s, AgentActivityEntry::Kind::draftAwaitingApproval));
    rig.model->store()->apply(entry(u"b"_s, AgentActivityEntry::Kind::closed));
    rig.model->store()->apply(entry(u"c"_s, AgentActivityEntry::Kind::needsHuman));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.desktop.posted.size() >= 2; }, 2000));
    // One more turn after the second notification gives a wrongly posted third one the chance to
    // appear before the count is checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(rig.desktop.posted.size(), 2);
    EXPECT_EQ(rig.desktop.posted[0].title, u"Draft awaiting your approval"_s);
    EXPECT_EQ(
        rig.desktop.posted[0].body,
        u"The local agent drafted a reply on “Ask [email hidden]”. Review it on this computer or on the web "
        u"before the buyer sees it."_s);
    EXPECT_EQ(rig.desktop.posted[1].title, u"An inquiry needs you"_s);
}

// Covers the text about the sign-in running out on both sides of its deadline, then which web
// paths the model agrees to open.
TEST(LocalAgentModel, SignInLapseAndWebPages) {
    Rig rig;
    test::await(rig.credentials->save(connectedCredentials(u"prod"_s), u"prod"_s));
    rig.model->settings()->setOwner(Owner{u"owner"_s, u"w1"_s, u"Acme"_s}, u"prod"_s);
    rig.bind(Rig::signedIn(u"prod"_s, u"owner"_s));
    const QDateTime by = *rig.model->store()->reconnectBy();
    // The deadline itself already counts as lapsed. 23 hours before it the text asks to reconnect
    // and the second value is true; 25 hours before, there is still a text but the second value is
    // false.
    const auto lapsed = rig.model->signInLapseText(by);
    ASSERT_TRUE(lapsed);
    EXPECT_TRUE(lapsed->first.startsWith(u"The agent’s sign-in lapsed on "_s));
    EXPECT_TRUE(lapsed->second);
    const auto soon = rig.model->signInLapseText(by.addSecs(-23 * 3600));
    ASSERT_TRUE(soon);
    EXPECT_TRUE(soon->first.startsWith(u"Reconnect by "_s));
    EXPECT_TRUE(soon->first.contains(u"this computer stays off"_s));
    // The date has the month's short name, the year and the time, never a bare number date.
    {
        // The expected parts are built with the default locale and local time, so the check holds
        // whatever language or time zone the tests run in.
        const QLocale locale;
        const QDateTime local = by.toLocalTime();
        EXPECT_TRUE(soon->first.contains(locale.monthName(local.date().month(), QLocale::ShortFormat)))
            << soon->first.toStdString();
        EXPECT_TRUE(soon->first.contains(QString::number(local.date().year())));
        EXPECT_TRUE(soon->first.contains(locale.toString(local.time(), QLocale::ShortFormat)));
    }
    EXPECT_TRUE(soon->second);
    EXPECT_FALSE(rig.model->signInLapseText(by.addSecs(-25 * 3600))->second);

    rig.model->openWebPath(u"/settings/agents"_s);
    // A path with two leading slashes names another host when resolved against the server's
    // address. It is refused, so only the first call is recorded.
    rig.model->openWebPath(u"//elsewhere.example/x"_s);
    ASSERT_EQ(rig.opened.size(), 1);
    EXPECT_EQ(rig.opened.first().host(), u"127.0.0.1"_s);
    EXPECT_EQ(rig.opened.first().path(), u"/settings/agents"_s);

    Rig demo;
    Snapshot snapshot = Rig::signedIn(u"prod"_s, u"owner"_s);
    snapshot.isDemo = true;
    demo.bind(snapshot);
    demo.model->openWebPath(u"/settings/agents"_s);
    EXPECT_TRUE(demo.opened.isEmpty());
    // No owner was ever recorded in this Rig, yet in the demo workspace the signed-in person
    // counts as the owner.
    EXPECT_TRUE(demo.model->isOwner());
}

// In the application: the agent is made once the first picture is painted, bound to the
// services, and its sign-out preparation runs after the hook installed before it.
TEST(LocalAgentModel, TheApplicationMakesTheAgentAndChainsItsSignOutPreparation) {
    Rig rig;
    QTemporaryDir cacheDir;
    auto settings = std::make_shared<Settings>(std::make_shared<DefaultsSuite>(
        u"orvane.test.agentapp"_s + QUuid::createUuid().toString(QUuid::Id128)));
    AppModel::Parts parts{settings, std::make_shared<DiskCache>(u"production"_s, cacheDir.path()),
                          std::make_shared<InMemorySessionStorage>()};
    // Builds a second model, separate from rig.model, with its own settings but the Rig's
    // credentials. The Rig is declared before the application and so outlives the agent that
    // refers to it.
    parts.makeLocalAgent = [&](QObject* parent) { return new LocalAgentModel(rig.options(), parent); };
    AppModel app(LaunchOptions{}, std::move(parts));
    bool earlierRan = false;
    // Installed before start(), which adds the agent's own preparation to it. Setting it after
    // start() would replace the combined hook and leave the agent's connections in place.
    app.prepareForSignOut = [&]() -> QCoro::Task<void> {
        earlierRan = true;
        co_return;
    };
    EXPECT_EQ(app.localAgent(), nullptr);
    test::await(app.start());
    LocalAgentModel* agent = app.localAgent();
    ASSERT_NE(agent, nullptr);
    test::await(agent->reconciled());
    ASSERT_NE(agent->store(), nullptr);
    EXPECT_EQ(agent->store()->environment(), app.services()->environment());
    ASSERT_TRUE(app.assistant()->agentChat);
    EXPECT_FALSE(app.assistant()->agentChat()->agent); // nobody signed in

    // Another server's connection is forgotten with the sign-out.
    test::await(rig.credentials->save(connectedCredentials(u"staging"_s), u"staging"_s));
    // "staging" is not the server the application is bound to, so its disappearance shows that the
    // sign-out reaches beyond the current store.
    agent->settings()->setOwner(Owner{u"u1"_s, u"w1"_s, u"Acme"_s}, u"staging"_s);
    test::await(app.prepareForSignOut());
    EXPECT_TRUE(earlierRan);
    EXPECT_TRUE(agent->settings()->owners().isEmpty());
    EXPECT_FALSE(rig.hasTokens(u"staging"_s));
}

} // namespace orvane::ORVANE_TEST_FILE
