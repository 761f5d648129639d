#pragma once

// Fakes of the sign-in's neighbours: a keyring in memory, a scripted loopback listener, a
// browser that records what it was asked to open, and a hand-driven agent clock.

#include "agent/core/AgentClock.h"
#include "agent/oauth/AgentCredentialStorage.h"
#include "agent/oauth/MCPOAuthClient.h"
#include "agent/oauth/MCPOAuthError.h"
#include "agent/oauth/NWLoopbackListener.h"
#include "api/core/SharedOutcome.h"
#include "tests/kit/speech/FakeSpeech.h"
#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <QMap>
#include <QNetworkAccessManager>
#include <QUrlQuery>

namespace orvane {

inline void PrintTo(const MCPOAuthError& error, std::ostream* out) {
    *out << "MCPOAuthError(" << int(error.kind()) << ", " << error.message().toStdString() << ")";
}

} // namespace orvane

namespace orvane::test {

// A keyring whose items live in a map; any operation can be made to fail.
class MemoryKeychain : public SessionKeychain {
public:
    QMap<QString, QByteArray> items;
    std::optional<KeychainFailure> failure;

    QCoro::Task<std::optional<QByteArray>> read(QString account) override {
        if (failure)
            throw *failure;
        if (!items.contains(account))
            co_return std::nullopt;
        std::optional<QByteArray> data = items.value(account);
        co_return data;
    }
    QCoro::Task<void> write(QByteArray data, QString account) override {
        if (failure)
            throw *failure;
        items.insert(account, data);
        co_return;
    }
    QCoro::Task<void> deleteItem(QString account) override {
        if (failure)
            throw *failure;
        items.remove(account);
        co_return;
    }
};

// Records every page it is asked to open; `onOpen` plays the person's browser.
class RecordingBrowser : public AgentBrowserOpener {
public:
    QList<QUrl> opened;
    bool accepts = true;
    std::function<void(const QUrl&)> onOpen;

    QCoro::Task<bool> open(QUrl url) override {
        opened.append(url);
        if (onOpen && accepts)
            onOpen(url);
        co_return accepts;
    }
};

// A listener whose redirect the test hands in (or that fails the wait as told).
class ScriptedListener : public LoopbackListening {
public:
    quint16 port = 49313;
    int starts = 0;
    int stops = 0;
    std::optional<QString> expectedState;
    std::optional<SharedOutcome<LoopbackCallback>> waiter;
    // The consent pages handed to start addresses, in order.
    QList<QUrl> pages;
    QObject context;

    quint16 start(const QList<quint16>&) override {
        ++starts;
        return port;
    }
    QCoro::Task<LoopbackCallback> waitForCallback(QString, QString state, std::chrono::milliseconds,
                                                  CancellationToken cancel) override {
        expectedState = state;
        SharedOutcome<LoopbackCallback> outcome;
        waiter = outcome;
        cancel.onCancelled(&context, [outcome]() mutable {
            outcome.setError(std::make_exception_ptr(MCPOAuthError::cancelled()));
        });
        LoopbackCallback callback = co_await outcome;
        co_return callback;
    }
    // The start addresses are checked as asked; `reused` fails the check as a second use would.
    int checked = 0;
    bool reused = false;
    QList<QUrl> withdrawn;
    void checkStartAddresses() override {
        ++checked;
        if (reused)
            throw NWLoopbackListener::startAddressReused();
    }
    void withdrawStartAddress(const QUrl& address) override { withdrawn.append(address); }
    QUrl startAddress(const QUrl& page, const QString&) override {
        pages.append(page);
        return QUrl(QStringLiteral("http://127.0.0.1:%1/start/%2").arg(port).arg(pages.size()));
    }
    void stop() override {
        ++stops;
        if (waiter)
            waiter->setError(std::make_exception_ptr(MCPOAuthError::cancelled()));
        waiter.reset();
    }
    // How each sign-in ended, in order.
    QList<bool> finished;
    void finishSignIn(bool connected) override {
        finished.append(connected);
        stop();
    }

    void redirect(std::optional<QString> code, std::optional<QString> error = std::nullopt,
                  std::optional<QString> description = std::nullopt) {
        ASSERT_TRUE(waiter.has_value());
        auto outcome = *waiter;
        waiter.reset();
        outcome.setValue(
            LoopbackCallback{std::move(code), *expectedState, std::move(error), std::move(description)});
    }
    void fail(const MCPOAuthError& error) {
        ASSERT_TRUE(waiter.has_value());
        auto outcome = *waiter;
        waiter.reset();
        outcome.setError(std::make_exception_ptr(error));
    }
};

inline QDateTime fixtureStart() {
    return QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0, 250), QTimeZone::utc());
}

// The pieces one sign-in client is made of, with the service played by a loopback server.
struct OAuthRig {
    TestHttpServer server;
    std::shared_ptr<ManualSpeechClock> hand = std::make_shared<ManualSpeechClock>();
    AgentClock clock = AgentClock::driven(hand, fixtureStart());
    std::shared_ptr<InMemoryAgentCredentialStorage> storage =
        std::make_shared<InMemoryAgentCredentialStorage>();
    std::shared_ptr<ScriptedListener> listener = std::make_shared<ScriptedListener>();
    std::shared_ptr<RecordingBrowser> browser = std::make_shared<RecordingBrowser>();
    QNetworkAccessManager network;
    std::unique_ptr<MCPOAuthClient> client;

    ServerEnvironment environment() const {
        return ServerEnvironment{QStringLiteral("peer"), server.baseUrl()};
    }
    QString base() const { return server.baseUrl().toString(); }

    MCPOAuthClient& make(std::optional<ClientInfo> info = std::nullopt) {
        client = std::make_unique<MCPOAuthClient>(environment(), storage, listener, browser, &network, info,
                                                  clock);
        return *client;
    }

    // Endpoints under the test server, as discovery would have stored them.
    MCPOAuthEndpoints endpoints(QList<QString> scopes = {}) const {
        const QUrl root = server.baseUrl();
        return MCPOAuthEndpoints{root.resolved(QUrl(QStringLiteral("/oauth/authorize"))),
                                 root.resolved(QUrl(QStringLiteral("/oauth/token"))),
                                 root.resolved(QUrl(QStringLiteral("/oauth/register"))),
                                 base() + QStringLiteral("/mcp"), std::move(scopes)};
    }
    static MCPClientRegistration registration() {
        return MCPClientRegistration{QStringLiteral("client-1"), MCPOAuthConfiguration::clientName,
                                     MCPOAuthConfiguration::redirectURIs(),
                                     MCPOAuthConfiguration::registrationScope(), fixtureStart()};
    }
    // Tokens that expire `secondsLeft` after the clock's start.
    static MCPOAuthTokens tokens(QString access, double secondsLeft,
                                 std::optional<QString> refresh = QStringLiteral("r1")) {
        return MCPOAuthTokens{std::move(access),
                              std::move(refresh),
                              fixtureStart().addMSecs(qint64(secondsLeft * 1000)),
                              {QStringLiteral("deals:read")},
                              fixtureStart().addSecs(-3000),
                              std::nullopt};
    }
    // Stores a connected record before the client is made.
    void connect(MCPOAuthTokens stored) {
        await(
            storage->save(MCPAgentCredentials{QStringLiteral("peer"), endpoints(), registration(),
                                              std::move(stored), fixtureStart(), std::nullopt, std::nullopt},
                          QStringLiteral("peer")));
    }
};

// The form fields of a recorded request body, in order.
inline QList<std::pair<QString, QString>> formFields(const RecordedRequest& request) {
    return QUrlQuery(QString::fromUtf8(request.body)).queryItems(QUrl::FullyDecoded);
}

inline ScriptedResponse tokenAnswer(const QString& access, const QString& refresh, int expiresIn = 3600) {
    return ScriptedResponse::json(
        200,
        QStringLiteral(R"({"access_token":"%1","refresh_token":"%2","expires_in":%3,"token_type":"Bearer"})")
            .arg(access, refresh)
            .arg(expiresIn)
            .toUtf8());
}

} // namespace orvane::test
