#pragma once

// The real test peer: tests/peers/mcp/server.mjs on Node (the official MCP SDK's server and
// oidc-provider), started per test on a free port, and a stand-in browser that follows the
// consent redirects with cookies, as a person's browser does.

#include "agent/mcp/OrvaneMCPClient.h"
#include "agent/oauth/AgentCredentialStorage.h"
#include "agent/oauth/MCPOAuthClient.h"
#include "agent/oauth/NWLoopbackListener.h"
#include "api/core/ServerEnvironment.h"
#include "tests/support/Await.h"
#include "tests/support/SignInPortsLock.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QString>
#include <QTest>
#include <QUrl>

namespace orvane::test {

class RealMcpPeer {
public:
    // Starts the peer; failure() says why it could not (no Node, no packages).
    RealMcpPeer();
    ~RealMcpPeer();

    const QString& failure() const { return m_failure; }
    const QUrl& base() const { return m_base; }
    ServerEnvironment environment() const { return ServerEnvironment{QStringLiteral("real-peer"), m_base}; }

    // A test control of the peer ("/peer/mode", "/peer/events", "/peer/deny", "/peer/state").
    QJsonObject control(const QString& path, const std::optional<QJsonObject>& body = std::nullopt);
    // An OAuth form POST to the peer (revocation), as another client of it would send.
    int postForm(const QString& path, const QList<std::pair<QString, QString>>& fields);

private:
    // Taken first, before anything of the test can sign in, and let go last.
    SignInPortsLock m_ports;
    QProcess m_process;
    QUrl m_base;
    QString m_failure;
    QNetworkAccessManager m_network;
};

// Opens consent pages by fetching them and following every redirect, keeping cookies, up to
// the agent's loopback listener.
class StandInBrowser : public AgentBrowserOpener {
public:
    QList<QUrl> opened;
    QList<QUrl> visited;
    int lastStatus = 0;
    QByteArray lastPage;
    int finished = 0;

    QCoro::Task<bool> open(QUrl url) override;

private:
    QCoro::Task<void> browse(QUrl url);
    QNetworkAccessManager m_network;
};

// The agent as the application builds it, over the real peer; only the browser is a stand-in.
struct RealMcpPeerAgent {
    RealMcpPeer& peer;
    std::shared_ptr<InMemoryAgentCredentialStorage> storage =
        std::make_shared<InMemoryAgentCredentialStorage>();
    std::shared_ptr<NWLoopbackListener> listener = std::make_shared<NWLoopbackListener>(AgentClock::live());
    std::shared_ptr<StandInBrowser> browser = std::make_shared<StandInBrowser>();
    QNetworkAccessManager network;
    std::shared_ptr<MCPOAuthClient> oauth = std::make_shared<MCPOAuthClient>(
        peer.environment(), storage, listener, browser, &network, ClientInfo::current(), AgentClock::live());
    std::shared_ptr<OrvaneMCPClient> mcp =
        OrvaneMCPClient::create(peer.environment(), ClientInfo::current(), oauth, &network);

    explicit RealMcpPeerAgent(RealMcpPeer& peer)
        : peer(peer) {}

    MCPAgentCredentials connect() {
        MCPAgentCredentials connected = await(oauth->authorize());
        EXPECT_TRUE(QTest::qWaitFor([&] { return browser->finished > 0; }, 5000));
        return connected;
    }
};

} // namespace orvane::test
