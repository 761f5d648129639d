/*
 * Runs the whole application against loopback servers, from an empty home to an agent that listens
 * and replies. SetUp points the folders, settings and servers at this test before any application
 * exists; launch(), signIn(), connectAgent() and one of the watch helpers then follow in that
 * order. Inquiries and events enter through the peer's control paths, and results are read back
 * from the journal on disk, the keyring or the peer. The agent pointer is borrowed from the
 * application and is valid only between launch() and quit().
 */
#include "tests/app/agent/LocalAgentRoadFixture.h"

#include "agent/playbook/ResponderPlaybook.h"
#include "agent/reply/SampleInquiries.h"
#include "agent/service/AgentResponderStore.h"
#include "agent/store/AgentDirectories.h"
#include "agent/store/AgentJournalStore.h"
#include "api/core/OrvaneCoding.h"
#include "kit/app/AppServices.h"
#include "kit/app/Settings.h"
#include "kit/platform/DefaultsSuite.h"
#include "kit/session/Keychain.h"
#include "kit/session/SessionStore.h"
#include "tests/support/Await.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QJsonDocument>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

namespace orvane::test {

using namespace Qt::Literals::StringLiterals;

StandInDesktopBrowser::StandInDesktopBrowser() {
    // The handler holds for the whole process and calls the slot by its name, so "open" must stay
    // a slot that takes a QUrl.
    QDesktopServices::setUrlHandler(u"http"_s, this, "open");
}

StandInDesktopBrowser::~StandInDesktopBrowser() {
    // Without this, a later http page would be sent to a destroyed object.
    QDesktopServices::unsetUrlHandler(u"http"_s);
}

void StandInDesktopBrowser::open(const QUrl& url) {
    if (take)
        take(url);
    else
        (void)browser.open(url);
}

void LocalAgentRoad::SetUp() {
    RealKeyringTest::SetUp();
    // A fatal assertion in the base only leaves the base's own SetUp, so it is checked here before
    // going on.
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(peer.failure().isEmpty()) << peer.failure().toStdString();
    // The person's folders: settings, cache and data (the agent's journal among them).
    const QDir root(home.path());
    for (const auto& [variable, folder] :
         {std::pair{"XDG_CONFIG_HOME", u".config"_s}, std::pair{"XDG_CACHE_HOME", u".cache"_s},
          std::pair{"XDG_DATA_HOME", u".local/share"_s}}) {
        // The old value is kept before it is overwritten. An unset variable is stored as nullopt,
        // apart from one set to empty, so that TearDown can unset it again.
        m_savedEnvironment.append({variable, qEnvironmentVariableIsSet(variable)
                                                 ? std::optional(qgetenv(variable))
                                                 : std::nullopt});
        root.mkpath(folder);
        qputenv(variable, QFile::encodeName(root.filePath(folder)));
    }
    // Settings files are found once per program; this home's from here on.
    QSettings::setPath(DefaultsSuite::format(), QSettings::UserScope, root.filePath(u".config"_s));

    service.workspaceId = u"ws-peer"_s;
    service.workspaceName = u"Peer Flooring"_s;
    QString serviceBase = service.service.baseUrl().toString();
    // Takes off every trailing slash, however many there are.
    while (serviceBase.endsWith(u'/'))
        serviceBase.chop(1);
    peer.control(u"/peer/service"_s, QJsonObject{{u"base"_s, serviceBase}});
    // A model server that has no model for the agent: what the rules cannot answer waits.
    modelServer.setHandler(
        [](const RecordedRequest&) { return ScriptedResponse::json(503, R"({"error":"no model loaded"})"); });
    desktop = std::make_unique<StandInDesktopBrowser>();

    // The server and the model server the person chose in Settings.
    Settings settings;
    // Written after the settings path has moved to the temporary home, and before launch() makes
    // an application that takes no options of its own.
    settings.setEnvironment(environment());
    settings.setOllamaHost(modelServer.baseUrl());
}

void LocalAgentRoad::TearDown() {
    // The application goes first, so that it is no longer running when its keyring items are
    // deleted and its folders change back.
    quit();
    desktop.reset();
    // This run's items leave the program's keyring.
    if (!peer.base().isEmpty()) {
        // A keyring failure is swallowed so that the environment and settings path are still
        // restored. With no peer address there is no environment id to delete by, and the block is
        // skipped.
        try {
            await(Keychain(Keychain::agentService).deleteItem(environment().id));
            await(Keychain().deleteItem(environment().id));
        } catch (const KeychainFailure&) {
        }
    }
    for (const auto& [variable, value] : m_savedEnvironment) {
        if (value)
            qputenv(variable.constData(), *value);
        else
            qunsetenv(variable.constData());
    }
    QSettings::setPath(DefaultsSuite::format(), QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

void LocalAgentRoad::launch() {
    // Call quit() before a second launch: the new AppModel is built before the old one is
    // released, so two would otherwise run at once on the same home.
    app = std::make_unique<AppModel>(LaunchOptions{});
    await(app->start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->localAgent() != nullptr; }, 10000));
    agent = app->localAgent();
    // Later steps start from a settled agent, not one still working out its state.
    await(agent->reconciled());
}

void LocalAgentRoad::quit() {
    // Cleared before its owner goes, so that waitForState() sees null and not a dangling pointer.
    agent = nullptr;
    app.reset();
    // No event loop is returned to here, so objects left to deleteLater() are destroyed now.
    // Calling quit() again, as TearDown does after a test's own call, does no harm.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void LocalAgentRoad::signIn() {
    // The session is handed over directly, with no browser visit. It counts as done once the agent
    // reports the service's own person as its user.
    await(app->services()->session()->adoptSession(
        HandoffExchangeResponse{u"tok"_s, QDateTime::currentDateTimeUtc().addDays(30)}));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return agent->signedIn() && agent->currentUserId() == service.person.id; }, 10000));
    await(agent->reconciled());
}

void LocalAgentRoad::connectAgent() {
    // Taken before connecting, so the later comparison proves that this connection went through
    // the browser and not an earlier one.
    const int visits = desktop->browser.finished;
    await(agent->connect());
    ASSERT_EQ(agent->connectError(), std::nullopt);
    ASSERT_TRUE(agent->store() && agent->store()->isConnected());
    EXPECT_GT(desktop->browser.finished, visits) << "the consent page was opened in the browser";
    ASSERT_TRUE(waitForState(LocalAgentState::listening()));
}

void LocalAgentRoad::watchFloors() {
    // The playbook is saved before the form is watched, so the agent has its rules when the first
    // inquiry comes. The id "profile-1" is the one the inquiries below carry.
    agent->store()->savePlaybook(ResponderPlaybook::sampleFlooringContractor());
    LeadFormSummary floors;
    floors.id = u"profile-1"_s;
    floors.name = u"Floors"_s;
    await(agent->monitorLeadForm(floors, true));
    ASSERT_TRUE(agent->isMonitoring(floors));
}

ResponderPlaybook LocalAgentRoad::watchFloorsWithoutActions(ResponderPlaybook playbook) {
    // One chain turns off all four actions; the rest of the playbook stays as the caller gave it.
    playbook.autonomy.captureLeads = playbook.autonomy.quoteDrafts = playbook.autonomy.memory =
        playbook.autonomy.followUps = false;
    agent->store()->savePlaybook(playbook);
    LeadFormSummary floors;
    floors.id = u"profile-1"_s;
    floors.name = u"Floors"_s;
    await(agent->monitorLeadForm(floors, true));
    return playbook;
}

void LocalAgentRoad::injectFlooringInquiry(const QString& conversationId, const QString& eventId) {
    InboxConversation inquiry = SampleInquiries::flooringConversation(
        SampleInquiries::estimateLVP(), conversationId, true, QDateTime::currentDateTimeUtc());
    inquiry.profileId = u"profile-1"_s;
    // The conversation goes in before its event, because the event only carries ids and a
    // sequence, and the agent has to find the conversation when it hears of it.
    peer.control(u"/peer/conversations"_s,
                 QJsonObject{{u"conversations"_s, QJsonArray{encodeValue(inquiry)}}});
    const QJsonObject received{{u"eventId"_s, eventId},
                               {u"name"_s, u"agent_inbox.message_received"_s},
                               {u"data"_s, QJsonObject{{u"conversationId"_s, conversationId},
                                                       {u"profileId"_s, inquiry.profileId},
                                                       {u"sequence"_s, inquiry.sequence}}}};
    peer.control(u"/peer/events"_s, QJsonObject{{u"events"_s, QJsonArray{received}}});
}

// On a timeout the failure names the state the agent is really in. With no agent it returns false
// and adds no failure, so callers should still assert the result.
bool LocalAgentRoad::waitForState(const LocalAgentState& state, int timeoutMs) {
    const bool reached = QTest::qWaitFor([&] { return agent && agent->state() == state; }, timeoutMs);
    if (!reached && agent)
        ADD_FAILURE() << "the agent is in state " << int(agent->state().kind()) << ": "
                      << agent->state().text().toStdString();
    return reached;
}

void LocalAgentRoad::relaunchSignedIn() {
    // Neither signIn() nor connectAgent() is called, so both sign-ins can only come from what the
    // earlier run stored.
    launch();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return agent->signedIn() && agent->currentUserId() == service.person.id; }, 10000))
        << "the person's session was not kept";
    ASSERT_TRUE(waitForState(LocalAgentState::listening())) << "the agent's sign-in was not kept";
}

InboxConversation LocalAgentRoad::hallwayInquiry(const QString& id) {
    InboxConversation inquiry = SampleInquiries::genericConversation();
    inquiry.id = id;
    inquiry.profileId = u"profile-1"_s;
    inquiry.requiresHumanApproval = false;
    // Replaces the text of the first message, so the sample must have at least one.
    inquiry.messages[0].message = u"Can you refinish our hallway floor?"_s;
    return inquiry;
}

void LocalAgentRoad::listOnPeer(const InboxConversation& inquiry) {
    peer.control(u"/peer/conversations"_s,
                 QJsonObject{{u"conversations"_s, QJsonArray{encodeValue(inquiry)}}, {u"listed"_s, true}});
}

// Sends only the event. The conversation must already be on the peer, for example through
// listOnPeer().
void LocalAgentRoad::tell(const QString& conversation, const QString& eventId, int sequence) {
    peer.control(u"/peer/events"_s,
                 QJsonObject{{u"events"_s, QJsonArray{QJsonObject{
                                               {u"eventId"_s, eventId},
                                               {u"name"_s, u"agent_inbox.message_received"_s},
                                               {u"data"_s, QJsonObject{{u"conversationId"_s, conversation},
                                                                       {u"profileId"_s, u"profile-1"_s},
                                                                       {u"sequence"_s, sequence}}}}}}});
}

std::optional<ConversationRecord> LocalAgentRoad::journalRecord(const QString& conversationId) {
    // A new store is opened on the folder at each call, so this reads what was written to disk and
    // also works after quit().
    return AgentJournalStore(AgentDirectories::environmentFolder(environment().id))
        .conversationRecord(conversationId);
}

QList<AgentActivityEntry> LocalAgentRoad::activity() {
    return AgentJournalStore(AgentDirectories::environmentFolder(environment().id)).file().activity;
}

bool LocalAgentRoad::asksForPlan(const QJsonObject& body) {
    // A planning turn is known by its answer schema, which has a "decision" property. A missing
    // key on the way yields an empty object, and so false.
    return body[u"format"_s].toObject()[u"properties"_s].toObject().contains(u"decision"_s);
}

QString LocalAgentRoad::askedText(const QJsonObject& body) {
    // The result is JSON text, so a quote or line break inside a message appears escaped; search
    // it for plain fragments.
    return QString::fromUtf8(QJsonDocument(body[u"messages"_s].toArray()).toJson());
}

QJsonObject LocalAgentRoad::plannedReply() {
    return {{u"decision"_s, u"reply"_s}, {u"reason"_s, u"An ordinary inquiry."_s}};
}

ScriptedResponse LocalAgentRoad::chatAnswer(const QJsonObject& answer) {
    const QJsonObject message{
        {u"role"_s, u"assistant"_s},
        {u"content"_s, QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact))}};
    return ScriptedResponse::json(200,
                                  QJsonDocument(QJsonObject{{u"model"_s, u"qwen3:4b-instruct-2507-q4_K_M"_s},
                                                            {u"message"_s, message},
                                                            {u"done"_s, true}})
                                      .toJson(QJsonDocument::Compact));
}

std::optional<MCPAgentCredentials> LocalAgentRoad::agentSignIn() {
    // Uses the agent's own keychain service and the environment id, the same item that TearDown
    // deletes.
    return await(KeychainAgentCredentialStorage(std::make_shared<Keychain>(Keychain::agentService))
                     .load(environment().id));
}

} // namespace orvane::test
