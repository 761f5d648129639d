#pragma once

// The application as app/main.cpp makes it (`AppModel` with no part of a test's own, so its
// services, assistant and local agent as a person runs them) in a home folder of the test's,
// on the real keyring on a private bus. The server is the real MCP peer (tests/peers/mcp),
// which passes the service's own API on to the app tests' loopback service; the model server
// is a loopback one. The only stand-in is the desktop's web browser: a page the application
// opens is fetched by a client that follows its redirects and consents.

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>

#include "agent/inbox/InboxConversation.h"
#include "agent/oauth/AgentCredentialStorage.h"
#include "agent/playbook/ResponderPlaybook.h"
#include "agent/store/AgentJournalRecords.h"
#include "app/agent/LocalAgentModel.h"
#include "app/shell/AppModel.h"
#include "tests/agent/oauth/RealMcpPeerFixture.h"
#include "tests/app/agent/LocalAgentApp.h"
#include "tests/kit/keyring/PrivateKeyringFixture.h"
#include "tests/support/TestHttpServer.h"

#include <functional>
#include <memory>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

namespace orvane::test {

// Where the desktop sends http pages while a road test runs.
class StandInDesktopBrowser : public QObject {
    Q_OBJECT
public:
    StandInDesktopBrowser();
    ~StandInDesktopBrowser() override;
    StandInBrowser browser;
    // When set, the pages the application opens are handed to it instead (a test that opens
    // them in tabs of its own, at its own time).
    std::function<void(const QUrl&)> take;

public Q_SLOTS:
    void open(const QUrl& url);
};

class LocalAgentRoad : public RealKeyringTest {
protected:
    void SetUp() override;
    void TearDown() override;

    ServerEnvironment environment() const { return ServerEnvironment::custom(peer.base()); }

    // Starts the application on the home folder and keyring, as a launch does.
    void launch();
    // The process ends: the application goes at once, whatever it was doing.
    void quit();
    // The person signs in through the service.
    void signIn();
    // Settings › Local agent › Connect, through the browser, until the agent listens.
    void connectAgent();
    // The owner's flooring playbook, and the lead form "Floors" watched.
    void watchFloors();
    // `playbook` with its actions off, saved, and the form "Floors" watched; returns what it saved.
    ResponderPlaybook
    watchFloorsWithoutActions(ResponderPlaybook playbook = ResponderPlaybook::sampleFlooringContractor());
    // A flooring inquiry put in the peer's inbox, and the event that tells of it.
    void injectFlooringInquiry(const QString& conversationId, const QString& eventId);
    bool waitForState(const LocalAgentState& state, int timeoutMs = 30000);
    // A launch on the same home and keyring: the person and the agent are still signed in.
    void relaunchSignedIn();

    // The inquiry "Can you refinish our hallway floor?" on the form "profile-1", answered without
    // a person's approval.
    static InboxConversation hallwayInquiry(const QString& id);
    // `inquiry` listed on the peer as on the service.
    void listOnPeer(const InboxConversation& inquiry);
    // The event that tells of message `sequence` of `conversation` on the form "profile-1".
    void tell(const QString& conversation, const QString& eventId, int sequence);
    std::optional<ConversationRecord> journalRecord(const QString& conversationId);
    // What the agent told the person, oldest first.
    QList<AgentActivityEntry> activity();
    // Every event the peer queued was taken and acknowledged.
    bool eventsTaken() {
        return peer.control(QStringLiteral("/peer/inbox"))[QStringLiteral("queuedEventIds")]
            .toArray()
            .isEmpty();
    }

    // Whether a chat turn asks for the planner's decision, and what its messages say.
    static bool asksForPlan(const QJsonObject& body);
    static QString askedText(const QJsonObject& body);
    // The planner's decision to reply.
    static QJsonObject plannedReply();

    QJsonArray replies() {
        return peer.control(QStringLiteral("/peer/inbox"))[QStringLiteral("replies")].toArray();
    }
    int peerCounter(const QString& name) { return peer.control(QStringLiteral("/peer/state"))[name].toInt(); }
    // The tokens of the agent's grant, from the keyring.
    std::optional<MCPAgentCredentials> agentSignIn();
    // What the local model server answers besides its chat: the installed model, its version and
    // capabilities, and "not found" for any other path. None for a chat turn.
    static std::optional<ScriptedResponse> modelServerAnswer(const RecordedRequest& request) {
        const QString path = request.path();
        if (path == QStringLiteral("/api/tags"))
            return ScriptedResponse::json(
                200, R"({"models":[{"name":"qwen3:4b-instruct-2507-q4_K_M","size":1}]})");
        if (path == QStringLiteral("/api/version"))
            return ScriptedResponse::json(200, R"({"version":"0.9.2"})");
        if (path == QStringLiteral("/api/show"))
            return ScriptedResponse::json(200, R"({"capabilities":["completion"]})");
        if (path != QStringLiteral("/api/chat"))
            return ScriptedResponse::json(404, R"({"error":"not found"})");
        return std::nullopt;
    }

    // The model server's answer to a chat turn whose structured answer is `answer`.
    static ScriptedResponse chatAnswer(const QJsonObject& answer);

    QTemporaryDir home;
    RealMcpPeer peer;
    // The service's API behind the peer: the app tests' loopback service (its AppModel unused).
    LocalAgentApp service;
    TestHttpServer modelServer;
    std::unique_ptr<StandInDesktopBrowser> desktop;
    std::unique_ptr<AppModel> app;
    LocalAgentModel* agent = nullptr;

private:
    QList<std::pair<QByteArray, std::optional<QByteArray>>> m_savedEnvironment;
};

} // namespace orvane::test
