// The agent's MCP client and sign-in against a real MCP server and authorization server
// (tests/peers/mcp): these fail, never skip, when Node or the peer's packages are missing.

#include "tests/agent/oauth/OAuthFixture.h"
#include "tests/agent/oauth/OtherUserFixture.h"
#include "tests/agent/oauth/RealMcpPeerFixture.h"

#include "agent/inbox/AgentInboxTransport.h"
#include "agent/mcp/OrvaneMCPClient.h"
#include "agent/oauth/MCPOAuthClient.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <QElapsedTimer>
#include <QJsonArray>

namespace orvane::ORVANE_TEST_FILE {

using namespace std::chrono_literals;
using test::await;

using PeerAgent = test::RealMcpPeerAgent;

#define REQUIRE_PEER(peer) ASSERT_TRUE((peer).failure().isEmpty()) << (peer).failure().toStdString()

TEST(RealMcpPeerSignIn, DiscoversRegistersAndConnectsThroughTheBrowser) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    PeerAgent agent(peer);
    const MCPAgentCredentials connected = agent.connect();

    ASSERT_TRUE(connected.endpoints && connected.registration && connected.tokens);
    EXPECT_EQ(connected.endpoints->resource, peer.base().toString() + "/mcp");
    EXPECT_EQ(connected.endpoints->token, peer.base().resolved(QUrl("/token")));
    EXPECT_EQ(connected.endpoints->registration, peer.base().resolved(QUrl("/reg")));
    EXPECT_FALSE(connected.registration->clientId.isEmpty());
    EXPECT_TRUE(connected.tokens->refreshToken.has_value());
    EXPECT_EQ(agent.storage->item("real-peer"), connected);
    EXPECT_EQ(peer.control("/peer/state").value("registrations").toInt(), 1);

    // The browser went through the consent pages and ended on the listener's page.
    EXPECT_EQ(agent.browser->lastStatus, 200);
    EXPECT_TRUE(agent.browser->lastPage.contains("connected"));
    EXPECT_TRUE(agent.browser->visited.last().toString().startsWith("http://127.0.0.1:4931"));
    // It was handed a one-time local address, which sent it on to the consent page.
    ASSERT_GE(agent.browser->visited.size(), 2);
    EXPECT_EQ(agent.browser->visited.first(), agent.browser->opened.first());
    EXPECT_TRUE(agent.browser->opened.first().path().startsWith("/start/"));
    EXPECT_FALSE(agent.browser->opened.first().hasQuery());
    const QUrlQuery consent(agent.browser->visited.at(1));
    EXPECT_EQ(agent.browser->visited.at(1).port(), peer.base().port());
    EXPECT_EQ(consent.queryItemValue("resource", QUrl::FullyDecoded), peer.base().toString() + "/mcp");
    EXPECT_EQ(consent.queryItemValue("code_challenge_method"), "S256");

    const MCPInitializeResult initialized = await(agent.mcp->initialize());
    EXPECT_EQ(initialized.protocolVersion, "2025-11-25");
    ASSERT_TRUE(initialized.serverInfo.has_value());
    EXPECT_EQ(initialized.serverInfo->name, QString("orvane-peer"));
    EXPECT_TRUE(initialized.supportsEvents());

    // Three tools a page: the listing follows the cursor through both pages.
    const QList<MCPToolInfo> tools = await(agent.mcp->listTools());
    QStringList names;
    for (const MCPToolInfo& tool : tools)
        names.append(tool.name);
    // The inbox tools first; the service's other tools follow them.
    EXPECT_EQ(names.mid(0, 6), (QStringList{"list_inquiry_conversations", "read_inquiry_conversation",
                                            "send_inquiry_message", "close_inquiry_conversation",
                                            "list_discovery_requests", "reply_discovery_request"}));
    EXPECT_TRUE(names.contains("capture_discovery_request"));

    const MCPCallToolResult read = await(agent.mcp->invokeTool(
        "read_inquiry_conversation", JSONValue::makeObject({{"conversationId", "c-1"}})));
    ASSERT_TRUE(read.structuredContent.has_value());
    EXPECT_TRUE(read.structuredContent->value("conversation").has_value());
    // The tool's own refusal comes back as a result marked as an error, with the tool's text.
    const MCPCallToolResult refused = await(agent.mcp->invokeTool(
        "read_inquiry_conversation", JSONValue::makeObject({{"conversationId", "zz"}})));
    EXPECT_EQ(refused.isError, true);
    const std::optional<MCPToolFailure> failure = refused.failure("read_inquiry_conversation");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->message, "No conversation zz.");
}

TEST(RealMcpPeerSignIn, ARefusedConsentEndsInDenied) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    peer.control("/peer/deny",
                 QJsonObject{{"error", "access_denied"}, {"description", "The person said no."}});
    PeerAgent agent(peer);
    const auto error = test::awaitError<MCPOAuthError>(agent.oauth->authorize());
    EXPECT_EQ(error, MCPOAuthError::authorizationDenied("access_denied", QString("The person said no.")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return agent.browser->finished > 0; }, 5000));
    EXPECT_TRUE(agent.browser->lastPage.contains("Not connected"));
}

// Another user's program reads the start address first and consents in a browser session of its
// own, the person's browser coming a moment later: the sign-in ends without tokens. The person's
// own retries connect: a first page that never showed is not waited for, and two pages answered
// together connect without an alarm.
TEST(RealMcpPeerSignIn, OnlyThePersonsBrowsersFinishTheSignIn) {
    enum class Road { otherUserFirst, firstPageLost, pagesTogether };
    for (const Road road : {Road::otherUserFirst, Road::firstPageLost, Road::pagesTogether}) {
        SCOPED_TRACE(int(road));
        test::RealMcpPeer peer;
        REQUIRE_PEER(peer);
        struct Browsers : AgentBrowserOpener {
            Road road = Road::otherUserFirst;
            bool otherUserConnected = false;
            test::StandInBrowser other;
            test::StandInBrowser person;
            test::StandInBrowser second;
            QList<QUrl> opened;
            QElapsedTimer sinceApproval;
            QObject context;
            QCoro::Task<bool> open(QUrl url) override {
                opened.append(url);
                if (road == Road::otherUserFirst) {
                    otherUserConnected = true;
                    other.open(url);
                    QTimer::singleShot(300ms, &context, [this, url] {
                        otherUserConnected = false;
                        person.open(url);
                    });
                } else if (opened.size() == 2) {
                    // The peer approves at once: the person's approval is the second page's visit.
                    sinceApproval.start();
                    person.open(url);
                    if (road == Road::pagesTogether)
                        second.open(opened.first());
                }
                co_return true;
            }
        };
        auto storage = std::make_shared<InMemoryAgentCredentialStorage>();
        auto browser = std::make_shared<Browsers>();
        browser->road = road;
        auto listener = std::make_shared<NWLoopbackListener>(
            AgentClock::live(), nullptr, [browser](const LoopbackConnectionEnds&) {
                return browser->otherUserConnected ? LoopbackAsker::otherUser : LoopbackAsker::person;
            });
        QNetworkAccessManager network;
        auto oauth = std::make_shared<MCPOAuthClient>(peer.environment(), storage, listener, browser,
                                                      &network, ClientInfo::current(), AgentClock::live());
        if (road == Road::otherUserFirst) {
            EXPECT_EQ(test::awaitError<MCPOAuthError>(oauth->authorize()),
                      NWLoopbackListener::startAddressForeign());
            ASSERT_TRUE(QTest::qWaitFor([&] { return browser->other.finished > 0; }, 5000));
            EXPECT_EQ(browser->other.lastStatus, 400);
            EXPECT_FALSE(storage->item(peer.environment().id) &&
                         storage->item(peer.environment().id)->tokens);
            // The person's browser ends its visit before the case ends, so that nothing of it is
            // left waiting on a request of a network gone with it.
            EXPECT_TRUE(QTest::qWaitFor([&] { return browser->person.finished > 0; }, 5000));
            continue;
        }
        auto connecting = oauth->authorize();
        ASSERT_TRUE(QTest::qWaitFor([&] { return browser->opened.size() == 1; }, 5000));
        auto joining = oauth->authorize();
        const MCPAgentCredentials connected = await(std::move(connecting));
        const qint64 afterApproval = browser->sinceApproval.elapsed();
        EXPECT_TRUE(connected.tokens.has_value());
        EXPECT_EQ(await(std::move(joining)), connected);
        EXPECT_EQ(storage->item(peer.environment().id)->tokens, connected.tokens);
        std::printf("[ figure ] connected %lld ms after the second page was opened\n",
                    static_cast<long long>(afterApproval));
        ASSERT_TRUE(QTest::qWaitFor([&] { return browser->person.finished > 0; }, 5000));
        if (road == Road::pagesTogether) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return browser->second.finished > 0; }, 5000));
            // One tab was answered first; the other learnt that Orvane is connected once the
            // sign-in was over, and neither ended it.
            EXPECT_TRUE(browser->person.lastPage.contains("connected"));
            EXPECT_TRUE(browser->second.lastPage.contains("connected"));
            EXPECT_FALSE(browser->second.lastPage.contains("Connect again"));
        } else {
            EXPECT_TRUE(browser->person.lastPage.contains("connected"));
        }
    }
}

// A program of another user of the computer, its socket bound to the loopback device (or made
// IPv6, or from another loopback address), reads the start address off the browser's command
// line and asks for it first. It never gets the consent page, so it cannot consent in a session
// of its own and bring back a redirect; the sign-in ends and keeps no tokens.
TEST(RealMcpPeerSignIn, AnotherUsersProgramBoundToTheLoopbackNeverConnectsTheAgent) {
    if (::geteuid() != 0)
        GTEST_FAIL() << "these tests make connections as another user, which needs root: run them as root";
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    struct Opener : AgentBrowserOpener {
        QList<QUrl> opened;
        QCoro::Task<bool> open(QUrl url) override {
            opened.append(url);
            co_return true;
        }
    };
    auto storage = std::make_shared<InMemoryAgentCredentialStorage>();
    auto opener = std::make_shared<Opener>();
    auto listener = std::make_shared<NWLoopbackListener>(AgentClock::live());
    QNetworkAccessManager network;
    auto oauth = std::make_shared<MCPOAuthClient>(peer.environment(), storage, listener, opener, &network,
                                                  ClientInfo::current(), AgentClock::live());
    using test::KernelShape;
    const KernelShape shapes[] = {
        {"bound to lo", KernelShape::User::other, true, 0, false},
        {"IPv6 bound to lo", KernelShape::User::other, true, 0, true},
        {"from 127.0.0.2 bound to lo", KernelShape::User::other, true, 0x7f000002, false},
    };
    for (const KernelShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        auto connecting = oauth->authorize();
        const qsizetype before = opener->opened.size();
        ASSERT_TRUE(QTest::qWaitFor([&] { return opener->opened.size() > before; }, 10000));
        const QUrl start = opener->opened.last();
        test::AsNobody asking(shape, quint16(start.port()),
                              "GET " + start.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) +
                                  " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n",
                              true);
        ASSERT_TRUE(asking.connected());
        const QByteArray answer = asking.answer();
        EXPECT_EQ(answer, loopbackHTTPResponse("400 Bad Request", LoopbackPages::expired()));
        // Sent on, it would consent in its own session and bring the redirect back.
        test::StandInBrowser otherSession;
        const qsizetype location = answer.indexOf("\r\nLocation: ");
        if (location >= 0) {
            const qsizetype from = location + 12;
            otherSession.open(QUrl::fromEncoded(answer.mid(from, answer.indexOf("\r\n", from) - from)));
        }
        // The person's browser comes second.
        test::StandInBrowser person;
        person.open(start);
        EXPECT_EQ(test::awaitError<MCPOAuthError>(std::move(connecting)),
                  NWLoopbackListener::startAddressForeign());
        EXPECT_FALSE(storage->item(peer.environment().id) && storage->item(peer.environment().id)->tokens);
        ASSERT_TRUE(QTest::qWaitFor([&] { return person.finished > 0; }, 5000));
        EXPECT_EQ(person.lastStatus, 400);
        EXPECT_TRUE(person.lastPage.contains("This sign-in has expired"));
        EXPECT_EQ(otherSession.finished, 0);
    }
}

// Tabs of a sign-in that come 30 ms to a second after it ended learn how it ended: one that
// connected says so, and the tab can be closed; one the check refused because it could read
// neither the kernel nor its tables has expired, and the person was told why.
TEST(RealMcpPeerSignIn, LateTabsLearnHowTheSignInEnded) {
    for (const bool lookedAtNothing : {false, true}) {
        SCOPED_TRACE(lookedAtNothing);
        test::RealMcpPeer peer;
        REQUIRE_PEER(peer);
        auto storage = std::make_shared<InMemoryAgentCredentialStorage>();
        auto browser = std::make_shared<test::StandInBrowser>();
        const LoopbackSocketSources nothing{
            [](const LoopbackConnectionEnds&) { return std::optional<QList<LoopbackSocket>>(); },
            {QString("/nonexistent/tcp")}};
        auto listener = std::make_shared<NWLoopbackListener>(
            AgentClock::live(), nullptr, [lookedAtNothing, nothing](const LoopbackConnectionEnds& ends) {
                return lookedAtNothing ? loopbackAsker(ends, nothing) : NWLoopbackListener::whoAsked(ends);
            });
        QNetworkAccessManager network;
        auto oauth = std::make_shared<MCPOAuthClient>(peer.environment(), storage, listener, browser,
                                                      &network, ClientInfo::current(), AgentClock::live());
        if (lookedAtNothing) {
            EXPECT_EQ(test::awaitError<MCPOAuthError>(oauth->authorize()),
                      NWLoopbackListener::startAddressUnchecked(false));
        } else {
            EXPECT_TRUE(await(oauth->authorize()).tokens.has_value());
        }
        QElapsedTimer sinceEnd;
        sinceEnd.start();
        ASSERT_TRUE(QTest::qWaitFor([&] { return browser->finished > 0; }, 5000));
        EXPECT_EQ(storage->item(peer.environment().id) && storage->item(peer.environment().id)->tokens,
                  !lookedAtNothing);
        // The page the browser ended on (the redirect, or the refused start address) reloaded,
        // and the start address opened again in another tab.
        const QUrl start = browser->opened.first();
        const QUrl ended = browser->visited.last();
        EXPECT_EQ(ended.path() == start.path(), lookedAtNothing);
        const struct {
            qint64 after; // ms
            QUrl url;
        } tabs[] = {{30, ended}, {300, start}, {1000, ended}};
        std::vector<std::unique_ptr<test::StandInBrowser>> late;
        for (const auto& tab : tabs) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return sinceEnd.elapsed() >= tab.after; }, 5000));
            test::StandInBrowser& next = *late.emplace_back(std::make_unique<test::StandInBrowser>());
            next.open(tab.url);
            ASSERT_TRUE(QTest::qWaitFor([&] { return next.finished > 0; }, 5000)) << tab.after;
            EXPECT_EQ(next.lastStatus, lookedAtNothing ? 400 : 200) << tab.after;
            EXPECT_EQ(next.lastPage,
                      lookedAtNothing ? LoopbackPages::expired() : LoopbackPages::alreadyConnected())
                << tab.after;
        }
    }
}

TEST(RealMcpPeerEvents, ListSubscribeAndPollAsJsonAndAsEventStream) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    PeerAgent agent(peer);
    agent.connect();
    for (const QString& mode : {QString("json"), QString("sse")}) {
        SCOPED_TRACE(mode.toStdString());
        peer.control("/peer/mode", QJsonObject{{"answers", mode}});
        const MCPEventsList events = await(agent.mcp->listEvents());
        ASSERT_EQ(events.events.size(), 2);
        EXPECT_EQ(events.events.first().name, "agent_inbox.message_received");
        EXPECT_EQ(events.workspace, (AgentWorkspace{"ws-peer", QString("Peer Flooring")}));

        const MCPSubscription subscription = await(agent.mcp->subscribe(
            MCPSubscribeRequest{"agent_inbox.message_received", MCPEventArguments{"profile-1", std::nullopt},
                                MCPEventDelivery::poll(), std::nullopt, std::nullopt}));
        EXPECT_FALSE(subscription.id.isEmpty());

        // A poll held open by the server, and a listing sent after it that is answered first.
        auto held = agent.mcp->poll(QStringList{subscription.id}, 1500, 50, std::nullopt);
        const QList<MCPToolInfo> tools = await(agent.mcp->listTools());
        EXPECT_GT(tools.size(), 6);
        peer.control(
            "/peer/events",
            QJsonObject{{"events", QJsonArray{QJsonObject{{"eventId", "e-" + mode},
                                                          {"name", "agent_inbox.message_received"},
                                                          {"subscriptionId", subscription.id},
                                                          {"data", QJsonObject{{"conversationId", "c-1"},
                                                                               {"profileId", "profile-1"},
                                                                               {"sequence", 2}}}}}}});
        const MCPPollResult polled = await(std::move(held));
        ASSERT_EQ(polled.events.size(), 1);
        EXPECT_EQ(polled.events.first().eventId, "e-" + mode);
        EXPECT_EQ(polled.events.first().data.sequence, 2);

        const MCPPollResult acknowledged =
            await(agent.mcp->poll(QStringList{subscription.id}, 0, 50, QStringList{"e-" + mode}));
        EXPECT_EQ(acknowledged.acknowledged, 1);
        EXPECT_TRUE(acknowledged.events.isEmpty());
    }
}

// The SDK writes U+2028, U+2029 and U+0085 raw inside the JSON of an event: they are text of
// the message, not line ends of the stream.
TEST(RealMcpPeerEventStream, MessagesHoldingUnicodeLineSeparatorsAreReadAndSent) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    PeerAgent agent(peer);
    agent.connect();
    const QString buyerText = QString::fromUtf8("Oak\u2028or ash?\u2029Stairs\u0085too.");
    QJsonObject conversation{
        {"id", "c-sep"},
        {"profileId", "profile-1"},
        {"requestId", "request-sep"},
        {"state", "open"},
        {"sequence", 1},
        {"contractHash", "hash-1"},
        {"requiresHumanApproval", false},
        {"messages", QJsonArray{QJsonObject{{"id", "c-sep-m1"},
                                            {"clientMessageId", ""},
                                            {"sequence", 1},
                                            {"senderRole", "buyer"},
                                            {"state", "visible"},
                                            {"message", buyerText},
                                            {"createdAt", "2026-01-05T10:00:00.000Z"}}}},
        {"submission", QJsonObject{{"requestId", "request-sep"}, {"buyer", QJsonObject{{"name", "Dana"}}}}},
        {"replayCursor", ""}};
    peer.control("/peer/conversations", QJsonObject{{"conversations", QJsonArray{conversation}}});
    peer.control("/peer/mode", QJsonObject{{"answers", "sse"}});
    MCPAgentInboxTransport inbox(agent.mcp);

    const InboxConversation read = await(inbox.readConversation("c-sep"));
    ASSERT_EQ(read.messages.size(), 1);
    EXPECT_EQ(read.messages.first().message, buyerText);

    const QString reply = QString::fromUtf8("Both\u2028work.\u0085");
    const InboxConversation written = await(inbox.sendMessage({"c-sep", "agent-sep", reply, 1}));
    ASSERT_TRUE(written.message("agent-sep"));
    EXPECT_EQ(written.message("agent-sep")->message, reply);
}

// Log lines, progress and a ping of the client come on the answer's stream before the result.
TEST(RealMcpPeerEventStream, NotificationsBeforeTheResultAreSkippedAndAPingIsAnswered) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    PeerAgent agent(peer);
    agent.connect();
    peer.control("/peer/mode", QJsonObject{{"answers", "sse"}});
    const MCPCallToolResult echoed =
        await(agent.mcp->invokeTool("chatty_echo", JSONValue::makeObject({{"text", "hello"}})));
    EXPECT_NE(echoed.isError, true);
    ASSERT_TRUE(echoed.structuredContent.has_value());
    EXPECT_EQ(echoed.structuredContent->value("echoed"), JSONValue("hello"));

    // The ping's answer: an empty result under the server's own id, posted back.
    const QJsonArray answers = peer.control("/peer/answers").value("answers").toArray();
    ASSERT_EQ(answers.size(), 1);
    const QJsonObject answer = answers.first().toObject();
    EXPECT_EQ(answer.value("jsonrpc"), "2.0");
    EXPECT_TRUE(answer.contains("id"));
    EXPECT_EQ(answer.value("result"), QJsonObject());

    // And the stream still ends in the same result when it is answered as plain JSON.
    peer.control("/peer/mode", QJsonObject{{"answers", "json"}});
    const MCPCallToolResult plain =
        await(agent.mcp->invokeTool("chatty_echo", JSONValue::makeObject({{"text", "again"}})));
    EXPECT_EQ(plain.structuredContent->value("echoed"), JSONValue("again"));
}

TEST(RealMcpPeerTokens, RotationAndAReusedRefreshTokenEndInReconnect) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    PeerAgent agent(peer);
    const MCPAgentCredentials first = agent.connect();
    await(agent.mcp->initialize());

    // The server refused the current token: the refresh rotates both tokens.
    const QString refreshed = await(agent.oauth->refreshAccessToken(first.tokens->accessToken));
    const MCPAgentCredentials rotated = *agent.storage->item("real-peer");
    EXPECT_NE(refreshed, first.tokens->accessToken);
    EXPECT_EQ(rotated.tokens->accessToken, refreshed);
    EXPECT_NE(rotated.tokens->refreshToken, first.tokens->refreshToken);
    EXPECT_GT(await(agent.mcp->listTools()).size(), 6);

    // A copy of the agent that still holds the spent refresh token is refused, and the
    // server takes that reuse as a stolen token: it ends the whole grant.
    auto stale = std::make_shared<InMemoryAgentCredentialStorage>();
    await(stale->save(first, "real-peer"));
    PeerAgent copy(peer);
    copy.storage = stale;
    copy.oauth = std::make_shared<MCPOAuthClient>(peer.environment(), stale, copy.listener, copy.browser,
                                                  &copy.network, ClientInfo::current(), AgentClock::live());
    EXPECT_EQ(test::awaitError<MCPOAuthError>(copy.oauth->refreshTokens()),
              MCPOAuthError::reconsentRequired());
    EXPECT_FALSE(stale->item("real-peer")->tokens.has_value());

    const auto ended = test::awaitError<MCPClientError>(agent.mcp->listTools());
    EXPECT_EQ(ended, MCPClientError::reconsentRequired());
    EXPECT_FALSE(agent.storage->item("real-peer")->tokens.has_value());
    EXPECT_TRUE(agent.storage->item("real-peer")->registration.has_value());
}

// The refresh has gone to the server, which rotates the refresh token whatever happens to the
// client: letting go of the client meanwhile must not lose the rotated tokens.
TEST(RealMcpPeerTokens, ARefreshOutlivesTheClientLetGoAndKeepsTheRotatedTokens) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    PeerAgent agent(peer);
    const MCPAgentCredentials first = agent.connect();
    peer.control("/peer/token-delay", QJsonObject{{"ms", 700}});
    std::weak_ptr<MCPOAuthClient> watched = agent.oauth;
    agent.oauth->refreshTokens(); // goes on by itself
    test::spinEventLoop(100ms);
    agent.mcp.reset();
    agent.oauth.reset();

    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const auto stored = agent.storage->item("real-peer");
            return stored && stored->tokens && stored->tokens->refreshToken != first.tokens->refreshToken;
        },
        5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return watched.expired(); }, 2000));

    // The next start's client refreshes with the rotated token, and the grant lives on.
    peer.control("/peer/token-delay", QJsonObject{{"ms", 0}});
    const MCPAgentCredentials rotated = *agent.storage->item("real-peer");
    agent.oauth =
        std::make_shared<MCPOAuthClient>(peer.environment(), agent.storage, agent.listener, agent.browser,
                                         &agent.network, ClientInfo::current(), AgentClock::live());
    agent.mcp =
        OrvaneMCPClient::create(peer.environment(), ClientInfo::current(), agent.oauth, &agent.network);
    const MCPOAuthTokens again = await(agent.oauth->refreshTokens());
    EXPECT_NE(again.refreshToken, rotated.tokens->refreshToken);
    EXPECT_EQ(agent.storage->item("real-peer")->tokens, again);
    EXPECT_GT(await(agent.mcp->listTools()).size(), 6);
}

TEST(RealMcpPeerTokens, ARevokedGrantEndsInReconnect) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    PeerAgent agent(peer);
    const MCPAgentCredentials connected = agent.connect();
    await(agent.mcp->initialize());
    EXPECT_EQ(peer.postForm("/token/revocation", {{"token", *connected.tokens->refreshToken},
                                                  {"token_type_hint", "refresh_token"},
                                                  {"client_id", connected.registration->clientId}}),
              200);
    const auto ended = test::awaitError<MCPClientError>(
        agent.mcp->invokeTool("list_inquiry_conversations", JSONValue::makeObject({})));
    EXPECT_EQ(ended, MCPClientError::reconsentRequired());
    EXPECT_EQ(ended.message(), MCPClientError::reconsentRequired().message());
    EXPECT_GE(peer.control("/peer/state").value("unauthorized").toInt(), 1);
}

// The inbox transport over the real peer, whose inbox tools answer as the service does.
TEST(RealMcpPeerInbox, ReadsWritesListsAndRepliesThroughTheInboxTools) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    PeerAgent agent(peer);
    agent.connect();
    MCPAgentInboxTransport inbox(agent.mcp);

    const AgentHandshake handshake = await(inbox.handshake());
    EXPECT_TRUE(handshake.supportsEvents);
    EXPECT_EQ(handshake.workspaceId, QString("ws-peer"));
    EXPECT_TRUE(handshake.missingRequiredTools().isEmpty());

    // Structured under "conversation", and as text alone.
    const InboxConversation read = await(inbox.readConversation("c-1"));
    EXPECT_EQ(read.submission.buyer.name, QString("Dana"));
    EXPECT_TRUE(read.lastVisibleIsFromBuyer());
    EXPECT_EQ(await(inbox.readConversation("c-text")).id, "c-text");

    // A listing answered at the top level of the structured content.
    const InboxConversationPage page = await(inbox.listConversations({std::nullopt, 2, std::nullopt}));
    EXPECT_EQ(page.conversations.size(), 2);
    EXPECT_TRUE(page.hasMore);

    // A write, then a write on a stale sequence, refused with the tool's code.
    const InboxConversation written = await(inbox.sendMessage({"c-1", "agent-1", "Hello Dana", 1}));
    ASSERT_TRUE(written.message("agent-1"));
    EXPECT_EQ(written.sequence, 2);
    const auto stale = test::awaitError<MCPClientError>(inbox.sendMessage({"c-1", "agent-2", "Again", 1}));
    ASSERT_EQ(stale.kind(), MCPClientError::Kind::tool);
    EXPECT_EQ(stale.toolFailure()->message, "The conversation moved on to sequence 2.");
    EXPECT_EQ(stale.toolFailure()->code, QString("INBOX_STALE_SEQUENCE"));

    // The discovery queue from a fenced block; a reply held for review.
    const DiscoveryQueuePage queue = await(inbox.listDiscoveryRequests({}));
    ASSERT_EQ(queue.requests.size(), 1);
    EXPECT_EQ(queue.requests[0].status, "pending");
    const MCPWriteReceipt receipt = await(inbox.replyDiscovery(
        ReplyDiscoveryRequestArguments("q-1", "resp-1", "We can measure on Tuesday.", std::nullopt)));
    EXPECT_TRUE(receipt.awaitingApproval());
    EXPECT_EQ(await(inbox.closeConversation({"c-1", "agent-3", 2})).state, InboxConversation::State::closed);
}

TEST(RealMcpPeerInbox, AServerWithoutEventsAndWritingToolsIsSummarisedAsSuch) {
    test::RealMcpPeer peer;
    REQUIRE_PEER(peer);
    peer.control("/peer/bare", QJsonObject{{"bare", true}});
    PeerAgent agent(peer);
    agent.connect();
    MCPAgentInboxTransport inbox(agent.mcp);
    const AgentHandshake handshake = await(inbox.handshake());
    EXPECT_FALSE(handshake.supportsEvents);
    EXPECT_FALSE(handshake.workspaceId);
    EXPECT_EQ(handshake.missingRequiredTools(),
              (QList<QString>{"send_inquiry_message", "reply_discovery_request"}));
}

} // namespace orvane::ORVANE_TEST_FILE
