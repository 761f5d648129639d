#include "tests/agent/oauth/OAuthFixture.h"
#include "tests/agent/oauth/OtherUserFixture.h"
#include <QTest>

#include <atomic>
#include <grp.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orvane::ORVANE_TEST_FILE {

using namespace std::chrono_literals;
using test::ManualSpeechClock;

const QString kPath = "/orvane/agent/callback";

// A port that was free a moment ago.
quint16 freePort() {
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    return probe.serverPort();
}

struct WaitResult {
    std::optional<LoopbackCallback> callback;
    std::optional<MCPOAuthError> error;
    bool done = false;
};

QCoro::Task<void> waitInto(NWLoopbackListener* listener, QString state, std::chrono::milliseconds timeout,
                           std::shared_ptr<WaitResult> out, CancellationToken cancel = {}) {
    try {
        out->callback = co_await listener->waitForCallback(kPath, state, timeout, cancel);
    } catch (const MCPOAuthError& error) {
        out->error = error;
    }
    out->done = true;
}

// Sends `pieces` on one connection, each after a pause, and returns the whole answer.
QByteArray exchange(quint16 port, const QList<QByteArray>& pieces) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(socket.waitForConnected(2000));
    for (const QByteArray& piece : pieces) {
        socket.write(piece);
        socket.flush();
        test::spinEventLoop(80ms);
    }
    QByteArray answer;
    (void)QTest::qWaitFor(
        [&] {
            answer += socket.readAll();
            // A redirect has no page: its head is the whole answer.
            return socket.state() == QAbstractSocket::UnconnectedState || answer.contains("</html>") ||
                   (answer.startsWith("HTTP/1.1 302") && answer.contains("\r\n\r\n"));
        },
        5000);
    return answer;
}

// A request sent now, whose answer is read later.
class Pending {
public:
    Pending(quint16 port, const QByteArray& request) {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        EXPECT_TRUE(m_socket.waitForConnected(2000));
        m_socket.write(request);
        m_socket.flush();
    }
    // What has come so far.
    QByteArray arrived() {
        m_answer += m_socket.readAll();
        return m_answer;
    }
    QByteArray answer() {
        (void)QTest::qWaitFor(
            [&] {
                return m_socket.state() == QAbstractSocket::UnconnectedState || arrived().contains("</html>");
            },
            5000);
        return arrived();
    }

private:
    QTcpSocket m_socket;
    QByteArray m_answer;
};

struct ListenerRig {
    std::shared_ptr<ManualSpeechClock> hand = std::make_shared<ManualSpeechClock>();
    NWLoopbackListener listener{AgentClock::driven(hand, test::fixtureStart())};
    quint16 port = listener.start({freePort()});
    std::shared_ptr<WaitResult> result = std::make_shared<WaitResult>();

    void wait(const QString& state, CancellationToken cancel = {}) {
        waitInto(&listener, state, 300s, result, cancel);
    }
};

TEST(NWLoopbackListener, AnswersEachRequestByMethodPathAndState) {
    ListenerRig rig;
    rig.wait("S");
    struct Case {
        QByteArray request;
        QByteArray status;
        const QByteArray* page;
        std::optional<LoopbackCallback> callback;
    };
    const auto notFound = &LoopbackPages::notFound();
    const auto expired = &LoopbackPages::expired();
    const QList<Case> cases{
        {"GET /orvane/agent/callback?code=C&state=S HTTP/1.1\r\nHost: x\r\n\r\n", "200 OK",
         &LoopbackPages::connected(), LoopbackCallback{QString("C"), "S", std::nullopt, std::nullopt}},
        {"\r\n\r\nGET /orvane/agent/callback?error=access_denied&error_description=Denied&state=S "
         "HTTP/1.1\r\n",
         "200 OK", &LoopbackPages::notConnected(),
         LoopbackCallback{std::nullopt, "S", QString("access_denied"), QString("Denied")}},
        {"GET /orvane/agent/callback?error=&state=S HTTP/1.1\r\n", "200 OK", &LoopbackPages::notConnected(),
         LoopbackCallback{std::nullopt, "S", QString(""), std::nullopt}},
        {"GET /orvane/agent/callback?code=a%2Bb&st%61te=%53&state=T&error_description=No+thanks%21 "
         "HTTP/1.1\r\n",
         "200 OK", &LoopbackPages::connected(),
         LoopbackCallback{QString("a+b"), "S", std::nullopt, QString("No thanks!")}},
        {"GET /orvane/agent/callback?code=C&state=S HTTP/1.1\nHost: x\n\n", "200 OK",
         &LoopbackPages::connected(), LoopbackCallback{QString("C"), "S", std::nullopt, std::nullopt}},
        {"GET /orvane/agent/callback?code=C HTTP/1.1\r\n", "400 Bad Request", expired, std::nullopt},
        {"GET /orvane/agent/callback?code=C&state=T&state=S HTTP/1.1\r\n", "400 Bad Request", expired,
         std::nullopt},
        {"GET /orvane/agent/callback?code=C&State=S HTTP/1.1\r\n", "400 Bad Request", expired, std::nullopt},
        {"POST /orvane/agent/callback?code=C&state=S HTTP/1.1\r\n", "404 Not Found", notFound, std::nullopt},
        {"get /orvane/agent/callback?code=C&state=S HTTP/1.1\r\n", "404 Not Found", notFound, std::nullopt},
        {"GET /orvane/agent/callback/?code=C&state=S HTTP/1.1\r\n", "404 Not Found", notFound, std::nullopt},
        {"GET /favicon.ico HTTP/1.1\r\n", "404 Not Found", notFound, std::nullopt},
        {"GET\r\n", "404 Not Found", notFound, std::nullopt},
        {"", "404 Not Found", notFound, std::nullopt},
    };
    for (const Case& c : cases) {
        const LoopbackAnswer answer = rig.listener.answer(c.request);
        EXPECT_EQ(answer.status, c.status) << c.request.toStdString();
        EXPECT_EQ(answer.page, *c.page) << c.request.toStdString();
        EXPECT_EQ(answer.callback, c.callback) << c.request.toStdString();
    }
    rig.listener.stop();
    EXPECT_TRUE(rig.result->done);
}

TEST(NWLoopbackListener, ReadsARequestLineSplitAcrossSegments) {
    ListenerRig rig;
    rig.wait("S");
    const QByteArray answer =
        exchange(rig.port, {"GET /orvane/agent/", "callback?code=C&st", "ate=S HTTP/1.1\r\n\r\n"});
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK\r\n")) << answer.left(60).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.result->done; }, 2000));
    ASSERT_TRUE(rig.result->callback.has_value());
    EXPECT_EQ(rig.result->callback->code, QString("C"));
}

TEST(NWLoopbackListener, ARequestLineLongerThanTheLimitIsAnsweredNotAwaited) {
    ListenerRig rig;
    rig.wait("S");
    const QByteArray answer = exchange(rig.port, {"GET /" + QByteArray(9000, 'a')});
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 404 Not Found\r\n"));
    EXPECT_FALSE(rig.result->done);
    rig.listener.stop();
}

TEST(NWLoopbackListener, EarlyRequestsAreNotKeptLateOnesArePending) {
    ListenerRig rig;
    // Before any wait: not found, and not remembered.
    EXPECT_TRUE(exchange(rig.port, {"GET /orvane/agent/callback?code=early&state=S HTTP/1.1\r\n\r\n"})
                    .startsWith("HTTP/1.1 404"));
    rig.wait("S");
    EXPECT_FALSE(rig.result->done);
    exchange(rig.port, {"GET /orvane/agent/callback?code=first&state=S HTTP/1.1\r\n\r\n"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.result->done; }, 2000));
    EXPECT_EQ(rig.result->callback->code, QString("first"));

    // The same redirect again (a reload) is answered alike and not kept twice; one with another
    // answer (the page consented again) is not taken, and learns how the sign-in ended once it has.
    EXPECT_TRUE(exchange(rig.port, {"GET /orvane/agent/callback?code=first&state=S HTTP/1.1\r\n\r\n"})
                    .startsWith("HTTP/1.1 200 OK"));
    Pending again(rig.port, "GET /orvane/agent/callback?code=again&state=S HTTP/1.1\r\n\r\n");
    test::spinEventLoop(200ms);
    EXPECT_TRUE(again.arrived().isEmpty());
    EXPECT_NO_THROW(rig.listener.checkStartAddresses());
    rig.listener.finishSignIn(true);
    EXPECT_EQ(again.answer(), loopbackHTTPResponse("200 OK", LoopbackPages::alreadyConnected()));
}

TEST(NWLoopbackListener, TheWaitEndsOnTheAgentClockOnStopAndOnCancel) {
    ListenerRig rig;
    rig.wait("S");
    rig.hand->advance(299s);
    test::spinEventLoop(10ms);
    EXPECT_FALSE(rig.result->done);
    rig.hand->advance(1s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.result->done; }, 2000));
    EXPECT_EQ(rig.result->error, MCPOAuthError::authorizationTimedOut());

    auto stopped = std::make_shared<WaitResult>();
    waitInto(&rig.listener, "S", 300s, stopped);
    rig.listener.stop();
    ASSERT_TRUE(stopped->done);
    EXPECT_EQ(stopped->error, MCPOAuthError::cancelled());

    rig.listener.start({freePort()});
    CancellationSource cancel;
    auto cancelled = std::make_shared<WaitResult>();
    waitInto(&rig.listener, "S", 300s, cancelled, cancel.token());
    cancel.cancel();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cancelled->done; }, 2000));
    EXPECT_EQ(cancelled->error, MCPOAuthError::cancelled());
}

TEST(NWLoopbackListener, BindsTheLoopbackAddressAloneWithAddressReuseOnly) {
    ListenerRig rig;
    const int fd = int(rig.listener.socketDescriptor());
    ASSERT_GE(fd, 0);
    int reuseAddress = -1, reusePort = -1;
    socklen_t size = sizeof(int);
    ASSERT_EQ(getsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuseAddress, &size), 0);
    ASSERT_EQ(getsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &reusePort, &size), 0);
    EXPECT_NE(reuseAddress, 0);
    EXPECT_EQ(reusePort, 0);
    sockaddr_in bound{};
    socklen_t length = sizeof bound;
    ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length), 0);
    EXPECT_EQ(ntohl(bound.sin_addr.s_addr), INADDR_LOOPBACK);
    EXPECT_EQ(ntohs(bound.sin_port), rig.port);

    // A taken port moves on to the next; none free is the loopbackUnavailable case.
    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, 0));
    const quint16 next = freePort();
    EXPECT_EQ(rig.listener.start({taken.serverPort(), next}), next);
    try {
        rig.listener.start({taken.serverPort()});
        ADD_FAILURE() << "bound a taken port";
    } catch (const MCPOAuthError& error) {
        EXPECT_EQ(error, MCPOAuthError::loopbackUnavailable());
    }
}

TEST(NWLoopbackListener, AStopThatClosedABrowsersConnectionFirstLeavesThePortFree) {
    auto hand = std::make_shared<ManualSpeechClock>();
    const quint16 port = freePort();
    NWLoopbackListener first{AgentClock::driven(hand, test::fixtureStart())};
    ASSERT_EQ(first.start({port}), port);
    QTcpSocket browser;
    browser.connectToHost(QHostAddress::LocalHost, port);
    ASSERT_TRUE(browser.waitForConnected(2000));
    test::spinEventLoop(200ms); // until the listener has taken the connection
    first.stop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser.state() == QAbstractSocket::UnconnectedState; }, 2000));

    // This side closed first, so its end of the connection waits out TIME_WAIT on the port.
    NWLoopbackListener second{AgentClock::driven(hand, test::fixtureStart())};
    try {
        EXPECT_EQ(second.start({port}), port);
    } catch (const MCPOAuthError& error) {
        ADD_FAILURE() << "the port stayed blocked: " << error.message().toStdString();
    }
}

TEST(NWLoopbackListener, KeepsAtMostEightConnectionsAndTheRedirectStillGetsIn) {
    ListenerRig rig;
    rig.wait("S");
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    int connected = 0;
    int closed = 0;
    for (int i = 0; i < 20; ++i) {
        auto socket = std::make_unique<QTcpSocket>();
        QObject::connect(socket.get(), &QTcpSocket::connected, [&] { ++connected; });
        QObject::connect(socket.get(), &QTcpSocket::disconnected, [&] { ++closed; });
        socket->connectToHost(QHostAddress::LocalHost, rig.port);
        idle.push_back(std::move(socket));
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return connected == 20 && connected - closed <= 8; }, 5000))
        << connected - closed << " open";
    test::spinEventLoop(100ms);
    EXPECT_LE(connected - closed, 8);

    const QByteArray answer =
        exchange(rig.port, {"GET /orvane/agent/callback?code=C&state=S HTTP/1.1\r\n\r\n"});
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK\r\n")) << answer.left(60).toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.result->done; }, 2000));
    ASSERT_TRUE(rig.result->callback.has_value());
    EXPECT_EQ(rig.result->callback->code, QString("C"));
    EXPECT_LE(connected - closed, 8);
}

// Local connections that reconnect as soon as they are cut, from a thread of their own.
class ConnectionFlood {
public:
    ConnectionFlood(quint16 port, int width)
        : m_thread([this, port, width] { run(port, width); }) {}
    ~ConnectionFlood() {
        m_stop = true;
        m_thread.join();
    }
    int connections() const { return m_connections; }

private:
    void run(quint16 port, int width) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        std::vector<pollfd> open;
        while (!m_stop) {
            while (int(open.size()) < width) {
                const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
                if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                    ::close(fd);
                    break;
                }
                ++m_connections;
                open.push_back({fd, POLLIN, 0});
            }
            ::poll(open.data(), open.size(), 1);
            std::erase_if(open, [](const pollfd& entry) {
                if (!(entry.revents & (POLLIN | POLLHUP | POLLERR)))
                    return false;
                ::close(entry.fd);
                return true;
            });
        }
        for (const pollfd& entry : open)
            ::close(entry.fd);
    }

    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    std::thread m_thread;
};

// The cap cuts the oldest idle connections first, but not one just accepted, whose request is
// on its way, nor one whose page is still being written: a flood of reconnecting connections
// keeps neither the browser's redirect out nor its page from being written whole.
TEST(NWLoopbackListener, AFloodOfReconnectingConnectionsDoesNotKeepTheRedirectOut) {
    for (const int width : {12, 64}) {
        SCOPED_TRACE(width);
        ListenerRig rig;
        ConnectionFlood flood(rig.port, width);
        ASSERT_TRUE(QTest::qWaitFor([&] { return flood.connections() > 200; }, 5000));
        for (int attempt = 0; attempt < 10; ++attempt) {
            auto waiting = std::make_shared<WaitResult>();
            waitInto(&rig.listener, "S", 300s, waiting);
            const QByteArray answer =
                exchange(rig.port, {"GET /orvane/agent/callback?code=C&state=S HTTP/1.1\r\n\r\n"});
            EXPECT_EQ(answer, loopbackHTTPResponse("200 OK", LoopbackPages::connected()))
                << attempt << ": " << answer.left(60).toStdString();
            EXPECT_TRUE(waiting->done) << attempt;
        }
    }
}

// A burst of local connections that send nothing, all at once: the listener never holds more
// than its cap (the rest wait in the kernel's queue, not as descriptors of this process), and a
// browser's redirect behind them is still answered.
TEST(NWLoopbackListener, ABurstOfConnectionsNeverHoldsMoreThanItsCap) {
    ListenerRig rig;
    rig.wait("S");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(rig.port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::vector<int> burst;
    for (int i = 0; i < 400; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ASSERT_GE(fd, 0);
        (void)::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        burst.push_back(fd);
    }
    int most = 0;
    QTimer sample;
    QObject::connect(&sample, &QTimer::timeout,
                     [&] { most = std::max(most, rig.listener.openConnectionCount()); });
    sample.start(1);
    test::spinEventLoop(300ms);
    const QByteArray answer =
        exchange(rig.port, {"GET /orvane/agent/callback?code=C&state=S HTTP/1.1\r\n\r\n"});
    EXPECT_EQ(answer, loopbackHTTPResponse("200 OK", LoopbackPages::connected()));
    EXPECT_TRUE(rig.result->done);
    EXPECT_LE(most, NWLoopbackListener::maxConnections);
    EXPECT_GT(most, 0);
    for (const int fd : burst)
        ::close(fd);
}

// A program of another user that asks for a start address never gets the consent page and ends
// the sign-in, while such a user's connections elsewhere that share the listener's port number,
// idle or not, never stop the person's browser.
TEST(NWLoopbackListener, AnotherUsersProgramNeverGetsTheConsentPage) {
    if (::geteuid() != 0)
        GTEST_FAIL() << "these tests make connections as another user, which needs root: run them as root";
    const QUrl consent("https://auth.example/authorize?client_id=c&state=S");
    const auto request = [](const QUrl& start) {
        return "GET " + start.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + " HTTP/1.1\r\n\r\n";
    };
    {
        ListenerRig rig;
        // Another server on the same port number of another loopback address, which another
        // user is connected to, and an idle connection of that user to the listener itself.
        const int other = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(rig.port);
        at.sin_addr.s_addr = htonl(0x7f000002);
        ASSERT_EQ(::bind(other, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
        ASSERT_EQ(::listen(other, 4), 0);
        test::AsNobody elsewhere(0x7f000002, rig.port, {}, false);
        ASSERT_TRUE(elsewhere.connected());
        test::AsNobody idle(0x7f000001, rig.port, {}, false);
        ASSERT_TRUE(idle.connected());
        rig.wait("S");
        const QUrl start = rig.listener.startAddress(consent, "S");
        EXPECT_TRUE(exchange(rig.port, {request(start)}).startsWith("HTTP/1.1 302 Found\r\n"));
        EXPECT_FALSE(rig.result->done);
        ::close(other);
    }
    // However its socket is bound or addressed.
    using test::KernelShape;
    const KernelShape shapes[] = {
        {"plain", KernelShape::User::other, false, 0, false},
        {"bound to lo", KernelShape::User::other, true, 0, false},
        {"from 127.0.0.2", KernelShape::User::other, false, 0x7f000002, false},
        {"from 127.0.0.2 bound to lo", KernelShape::User::other, true, 0x7f000002, false},
        {"IPv6 bound to lo", KernelShape::User::other, true, 0, true},
    };
    for (const KernelShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        ListenerRig rig;
        rig.wait("S");
        const QUrl start = rig.listener.startAddress(consent, "S");
        test::AsNobody asking(shape, rig.port, request(start), true);
        ASSERT_TRUE(asking.connected());
        EXPECT_EQ(asking.answer(), loopbackHTTPResponse("400 Bad Request", LoopbackPages::expired()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return rig.result->done; }, 2000));
        EXPECT_EQ(rig.result->error, NWLoopbackListener::startAddressForeign());
    }
}

// A start address is answered with the consent page only when the check found the asker to be
// the person. Another user's program, or one that could not be told, ends the sign-in, each with
// what happened; one gone already is given nothing and the address stays the browser's.
TEST(NWLoopbackListener, OnlyAnAskerFoundToBeThePersonGetsTheConsentPage) {
    const QUrl consent("https://auth.example/authorize?client_id=c&state=S");
    const auto get = [](quint16 port, const QUrl& start) {
        return exchange(port, {"GET " + start.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) +
                               " HTTP/1.1\r\n\r\n"});
    };
    const QByteArray refused = loopbackHTTPResponse("400 Bad Request", LoopbackPages::expired());
    using A = LoopbackAsker;
    const struct {
        LoopbackAsker asker;
        std::optional<MCPOAuthError> ending; // none: the sign-in goes on
    } cases[] = {
        {A::otherUser, NWLoopbackListener::startAddressForeign()},
        {A::unfound, NWLoopbackListener::startAddressUnchecked(true)},
        {A::unchecked, NWLoopbackListener::startAddressUnchecked(false)},
        {A::gone, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.asker));
        auto hand = std::make_shared<ManualSpeechClock>();
        LoopbackAsker next = c.asker;
        QList<LoopbackConnectionEnds> asked;
        NWLoopbackListener listener{AgentClock::driven(hand, test::fixtureStart()), nullptr,
                                    [&](const LoopbackConnectionEnds& ends) {
                                        asked.append(ends);
                                        return std::exchange(next, A::person);
                                    }};
        const quint16 port = listener.start({freePort()});
        auto result = std::make_shared<WaitResult>();
        waitInto(&listener, "S", 300s, result);
        const QUrl start = listener.startAddress(consent, "S");
        EXPECT_EQ(get(port, start), refused);
        // The listener's own end of the connection: its address and port, and the asker's.
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].localAddress, 0x7f000001u);
        EXPECT_EQ(asked[0].localPort, port);
        EXPECT_EQ(asked[0].remoteAddress, 0x7f000001u);
        EXPECT_NE(asked[0].remotePort, port);
        if (c.ending) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return result->done; }, 2000));
            EXPECT_EQ(result->error, *c.ending);
            EXPECT_EQ(get(port, start), refused);
        } else {
            EXPECT_FALSE(result->done);
            EXPECT_TRUE(get(port, start).startsWith("HTTP/1.1 302 Found\r\n"));
            EXPECT_NO_THROW(listener.checkStartAddresses());
        }
    }
    // The texts say what happened, and what the person can do.
    EXPECT_TRUE(NWLoopbackListener::startAddressUnchecked(false).message().startsWith(
        "Orvane could not check which program asked for the sign-in link"));
    EXPECT_TRUE(NWLoopbackListener::startAddressUnchecked(false).message().contains("/proc/net/tcp"));
    EXPECT_TRUE(NWLoopbackListener::startAddressUnchecked(true).message().startsWith(
        "Orvane could not check which program asked for the sign-in link"));
    EXPECT_FALSE(NWLoopbackListener::startAddressUnchecked(true).message().contains("Another user"));
}

// Idle connections are taken from the kernel's queue at once, so the two-second rule reaches
// them all rather than the few the queue held.
TEST(NWLoopbackListener, AHundredIdleConnectionsAreAllCutWithinThreeSeconds) {
    NWLoopbackListener listener{AgentClock::live()};
    const quint16 port = listener.start({freePort()});
    std::vector<std::unique_ptr<QTcpSocket>> idle;
    for (int i = 0; i < 100; ++i) {
        idle.push_back(std::make_unique<QTcpSocket>());
        idle.back()->connectToHost(QHostAddress::LocalHost, port);
    }
    test::spinEventLoop(3000ms);
    const auto held = std::count_if(idle.begin(), idle.end(), [](const auto& socket) {
        return socket->state() != QAbstractSocket::UnconnectedState;
    });
    EXPECT_EQ(held, 0);
}

TEST(NWLoopbackListener, CutsAConnectionThatSendsNothingForTwoSeconds) {
    ListenerRig rig;
    rig.wait("S");
    QTcpSocket quiet;
    QTcpSocket slow;
    for (QTcpSocket* socket : {&quiet, &slow}) {
        socket->connectToHost(QHostAddress::LocalHost, rig.port);
        ASSERT_TRUE(socket->waitForConnected(2000));
    }
    slow.write("GET /orvane/agent/");
    test::spinEventLoop(100ms);
    rig.hand->advance(1500ms);
    test::spinEventLoop(100ms);
    EXPECT_EQ(quiet.state(), QAbstractSocket::ConnectedState);
    slow.write("callback?code=C&st");
    test::spinEventLoop(100ms);

    // The quiet one has been silent for two seconds now; the slow one spoke 0.5 s ago.
    rig.hand->advance(500ms);
    ASSERT_TRUE(QTest::qWaitFor([&] { return quiet.state() == QAbstractSocket::UnconnectedState; }, 2000));
    EXPECT_TRUE(quiet.readAll().isEmpty());
    EXPECT_EQ(slow.state(), QAbstractSocket::ConnectedState);
    slow.write("ate=S HTTP/1.1\r\n\r\n");
    QByteArray answer;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            answer += slow.readAll();
            return answer.contains("</html>");
        },
        2000));
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK\r\n"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.result->done; }, 2000));
    EXPECT_EQ(rig.result->callback->code, QString("C"));
}

TEST(NWLoopbackListener, AStartAddressRedirectsOnceAndItsReplayEndsTheSignIn) {
    ListenerRig rig;
    const QUrl consent("https://auth.example/authorize?client_id=c&redirect_uri=x&state=S");
    // One GET, read up to the end of its answer (a redirect has no page to wait for).
    const auto get = [&](const QUrl& url) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, rig.port);
        EXPECT_TRUE(socket.waitForConnected(2000));
        socket.write("GET " + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) +
                     " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        QByteArray answer;
        (void)QTest::qWaitFor(
            [&] {
                answer += socket.readAll();
                return answer.endsWith("</html>") || answer.endsWith("Connection: close\r\n\r\n");
            },
            5000);
        return answer;
    };
    // Replayed before the wait: the wait, when it comes, ends at once.
    const QUrl early = rig.listener.startAddress(consent, "S");
    EXPECT_TRUE(get(early).startsWith("HTTP/1.1 302 Found\r\n"));
    EXPECT_TRUE(get(early).startsWith("HTTP/1.1 400 Bad Request\r\n"));
    rig.wait("S");
    ASSERT_TRUE(rig.result->done);
    EXPECT_EQ(rig.result->error, NWLoopbackListener::startAddressReused());

    // Replayed during the wait.
    rig.listener.start({rig.port});
    const QUrl start = rig.listener.startAddress(consent, "S");
    EXPECT_EQ(start.toString(QUrl::RemovePath), "http://127.0.0.1:" + QString::number(rig.port));
    EXPECT_TRUE(start.path().startsWith("/start/"));
    EXPECT_FALSE(start.hasQuery());
    EXPECT_NE(rig.listener.startAddress(consent, "S2"), start); // each is its own
    auto waiting = std::make_shared<WaitResult>();
    waitInto(&rig.listener, "S", 300s, waiting);
    const QByteArray first = get(start);
    EXPECT_EQ(first, "HTTP/1.1 302 Found\r\nLocation: " + consent.toEncoded() +
                         "\r\nContent-Length: 0\r\nCache-Control: no-store\r\nReferrer-Policy: "
                         "no-referrer\r\nConnection: close\r\n\r\n");
    QUrl unknown = start;
    unknown.setPath("/start/not-one-of-ours");
    EXPECT_TRUE(get(unknown).startsWith("HTTP/1.1 404 Not Found\r\n"));
    EXPECT_FALSE(waiting->done);
    EXPECT_EQ(get(start), loopbackHTTPResponse("400 Bad Request", LoopbackPages::expired()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return waiting->done; }, 2000));
    EXPECT_EQ(waiting->error, NWLoopbackListener::startAddressReused());
    // Nothing of that sign-in is accepted after it: its tabs learn it has expired.
    EXPECT_EQ(exchange(rig.port, {"GET /orvane/agent/callback?code=C&state=S HTTP/1.1\r\n\r\n"}),
              loopbackHTTPResponse("400 Bad Request", LoopbackPages::expired()));

    rig.listener.stop();
    EXPECT_FALSE(rig.listener.startAddress(consent, "S").isValid());
}

// Each start address's page has its own state: a redirect is taken only from a page whose
// address was used once, the first one taken finishes the sign-in, and later ones, from that
// page or another, are turned away without ending it. A second use of an address still does.
TEST(NWLoopbackListener, TheFirstRedirectOfAnAddressUsedOnceFinishesTheSignIn) {
    ListenerRig rig;
    const QUrl page("https://auth.example/authorize");
    QUrl first = rig.listener.startAddress(page, "A");
    QUrl second = rig.listener.startAddress(page, "B");
    rig.wait("A");
    const auto get = [&](const QUrl& url) {
        return exchange(rig.port, {"GET " + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) +
                                   " HTTP/1.1\r\n\r\n"});
    };
    const auto redirect = [&](const QString& code, const QString& state) {
        return exchange(rig.port, {"GET /orvane/agent/callback?code=" + code.toUtf8() +
                                   "&state=" + state.toUtf8() + " HTTP/1.1\r\n\r\n"});
    };
    const QByteArray expired = loopbackHTTPResponse("400 Bad Request", LoopbackPages::expired());
    // A page whose address no browser came to is no one's to answer.
    EXPECT_EQ(redirect("early", "B"), expired);
    EXPECT_EQ(redirect("unknown", "C"), expired);
    EXPECT_FALSE(rig.result->done);
    // The second Connect's page is the one that showed.
    EXPECT_TRUE(get(second).startsWith("HTTP/1.1 302 Found\r\n"));
    EXPECT_TRUE(redirect("from-b", "B").startsWith("HTTP/1.1 200 OK\r\n"));
    ASSERT_TRUE(rig.result->done);
    EXPECT_EQ(rig.result->callback, (LoopbackCallback{QString("from-b"), "B", std::nullopt, std::nullopt}));
    // Later answers, of that page or of the first (which came late), are not taken; nor is the
    // first page's address itself now that the sign-in was answered: each learns how the
    // sign-in ended once it has. The answered page's address used a second time (someone else
    // may have had that page) before the check of the start addresses ends it without
    // connecting; once the check has passed, the outcome is decided and such a use waits too.
    EXPECT_TRUE(redirect("from-b", "B").startsWith("HTTP/1.1 200 OK\r\n"));
    const auto pending = [&](const QByteArray& target) {
        return std::make_unique<Pending>(rig.port, "GET " + target + " HTTP/1.1\r\n\r\n");
    };
    for (const bool reused : {false, true}) {
        SCOPED_TRACE(reused);
        const QList<QByteArray> late{"/orvane/agent/callback?code=again&state=B",
                                     first.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority),
                                     "/orvane/agent/callback?code=from-a&state=A"};
        std::vector<std::unique_ptr<Pending>> held;
        for (const QByteArray& target : late)
            held.push_back(pending(target));
        test::spinEventLoop(200ms);
        for (const auto& tab : held)
            EXPECT_TRUE(tab->arrived().isEmpty());
        if (reused) {
            EXPECT_EQ(get(second), expired);
            EXPECT_THROW(rig.listener.checkStartAddresses(), MCPOAuthError);
        } else {
            EXPECT_NO_THROW(rig.listener.checkStartAddresses());
            held.push_back(pending(second.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority)));
            ASSERT_TRUE(QTest::qWaitFor([&] { return rig.listener.heldTabCount() == 4; }, 5000));
            EXPECT_NO_THROW(rig.listener.checkStartAddresses());
        }
        rig.listener.finishSignIn(true);
        for (const auto& tab : held)
            EXPECT_EQ(tab->answer(),
                      reused ? expired : loopbackHTTPResponse("200 OK", LoopbackPages::alreadyConnected()));
        // The same again, for the next round.
        rig.listener.start({rig.port});
        first = rig.listener.startAddress(page, "A");
        second = rig.listener.startAddress(page, "B");
        rig.wait("A");
        EXPECT_TRUE(get(second).startsWith("HTTP/1.1 302 Found\r\n"));
        EXPECT_TRUE(redirect("from-b", "B").startsWith("HTTP/1.1 200 OK\r\n"));
    }
}

// After the sign-in ends the listener answers its late tabs with how it ended, for a short
// while on the agent clock, still cutting idle connections; then it stops.
TEST(NWLoopbackListener, LateTabsLearnHowTheSignInEndedThenTheListenerStops) {
    const QUrl consent("https://auth.example/authorize?state=A");
    for (const bool connected : {true, false}) {
        SCOPED_TRACE(connected);
        ListenerRig rig;
        const QUrl start = rig.listener.startAddress(consent, "A");
        const QUrl unopened = rig.listener.startAddress(consent, "B");
        rig.wait("A");
        const QByteArray startRequest =
            "GET " + start.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + " HTTP/1.1\r\n\r\n";
        EXPECT_TRUE(exchange(rig.port, {startRequest}).startsWith("HTTP/1.1 302 Found\r\n"));
        EXPECT_TRUE(exchange(rig.port, {"GET /orvane/agent/callback?code=C&state=A HTTP/1.1\r\n\r\n"})
                        .startsWith("HTTP/1.1 200 OK\r\n"));
        rig.listener.finishSignIn(connected);
        const QByteArray ended = connected
                                     ? loopbackHTTPResponse("200 OK", LoopbackPages::alreadyConnected())
                                     : loopbackHTTPResponse("400 Bad Request", LoopbackPages::expired());
        const struct {
            QByteArray target;
            QByteArray answer;
        } tabs[] = {
            {"/orvane/agent/callback?code=C&state=A", ended},
            {"/orvane/agent/callback?code=D&state=B", ended},
            {start.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority), ended},
            {unopened.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority), ended},
            {"/orvane/agent/callback?code=C&state=Z",
             loopbackHTTPResponse("400 Bad Request", LoopbackPages::expired())},
            {"/start/not-one-of-ours", loopbackHTTPResponse("404 Not Found", LoopbackPages::notFound())},
            {"/favicon.ico", loopbackHTTPResponse("404 Not Found", LoopbackPages::notFound())},
        };
        QTcpSocket idle;
        idle.connectToHost(QHostAddress::LocalHost, rig.port);
        ASSERT_TRUE(idle.waitForConnected(2000));
        for (const auto& tab : tabs)
            EXPECT_EQ(exchange(rig.port, {"GET " + tab.target + " HTTP/1.1\r\n\r\n"}), tab.answer)
                << tab.target.toStdString();
        EXPECT_FALSE(LoopbackPages::alreadyConnected().contains("Connect again"));
        EXPECT_FALSE(rig.listener.startAddress(consent, "C").isValid());
        rig.hand->advance(NWLoopbackListener::idleLimit);
        EXPECT_TRUE(QTest::qWaitFor([&] { return idle.state() == QAbstractSocket::UnconnectedState; }, 2000));
        EXPECT_NE(rig.listener.socketDescriptor(), -1);
        rig.hand->advance(NWLoopbackListener::lateAnswerTime - NWLoopbackListener::idleLimit);
        ASSERT_TRUE(QTest::qWaitFor([&] { return rig.listener.socketDescriptor() == -1; }, 2000));
        QTcpSocket refused;
        refused.connectToHost(QHostAddress::LocalHost, rig.port);
        EXPECT_FALSE(refused.waitForConnected(2000));
    }
}

} // namespace orvane::ORVANE_TEST_FILE
