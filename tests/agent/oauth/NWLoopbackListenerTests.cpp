#include "tests/agent/oauth/OAuthFixture.h"
#include <QTest>

#include <atomic>
#include <grp.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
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

TEST(NWLoopbackListener, AnswerBytesCountTheUtf8Page) {
    const QByteArray page = LoopbackPages::connected();
    EXPECT_TRUE(page.startsWith("<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">"));
    EXPECT_TRUE(
        page.contains(QString::fromUtf8("<title>You\u2019re connected \u00b7 Orvane</title>").toUtf8()));
    EXPECT_TRUE(page.contains("Orvane for Linux can now answer your lead forms."));
    const QByteArray bytes = loopbackHTTPResponse("200 OK", page);
    EXPECT_EQ(bytes, "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                         QByteArray::number(page.size()) +
                         "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n" + page);
    EXPECT_EQ(page.size(), QString::fromUtf8(page).size() + 2 * 2 + 1 * 1); // ’ twice (3 bytes), · once (2)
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
    // answer (the page consented again) is turned away, and the sign-in goes on with the first.
    EXPECT_TRUE(exchange(rig.port, {"GET /orvane/agent/callback?code=first&state=S HTTP/1.1\r\n\r\n"})
                    .startsWith("HTTP/1.1 200 OK"));
    EXPECT_EQ(exchange(rig.port, {"GET /orvane/agent/callback?code=again&state=S HTTP/1.1\r\n\r\n"}),
              loopbackHTTPResponse("400 Bad Request", LoopbackPages::expired()));
    EXPECT_NO_THROW(rig.listener.checkStartAddresses());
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

// The owner of the one socket with given ends, read off the kernel's tables.
TEST(NWLoopbackListener, FindsTheOwnerOfOneConnectionInTheKernelsTables) {
    const QByteArray head =
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
        "timeout inode\n";
    // The asking socket's ends: 127.0.0.1:54321 (0100007F:D431) to the listener's 127.0.0.1:49312
    // (C0A0).
    const LoopbackConnectionEnds asking{0x7f000001, 54321, 0x7f000001, 49312};
    const auto line = [](const QByteArray& local, const QByteArray& remote, const QByteArray& state, int uid,
                         int inode = 103) {
        return "   2: " + local + " " + remote + " " + state + " 00000000:00000000 00:00000000 00000000  " +
               QByteArray::number(uid) + "        0 " + QByteArray::number(inode) +
               " 1 0000000000000000 20 4 30 10 -1\n";
    };
    const QByteArray listening = line("0100007F:C0A0", "00000000:0000", "0A", 1000);
    const QByteArray accepted = line("0100007F:C0A0", "0100007F:D431", "01", 1000);
    const QByteArray mappedLocal = "0000000000000000FFFF00000100007F:D431";
    const QByteArray mappedRemote = "0000000000000000FFFF00000100007F:C0A0";
    const struct {
        const char* name;
        QByteArray table;
        std::optional<uint> owner;
    } cases[] = {
        {"the asking socket",
         head + listening + accepted + line("0100007F:D431", "0100007F:C0A0", "01", 1001), 1001u},
        {"through IPv6, mapped", head + line(mappedLocal, mappedRemote, "01", 1002), 1002u},
        {"the listener's own end and its listening socket only", head + listening + accepted, std::nullopt},
        {"a socket waiting out TIME_WAIT, then the live one",
         head + line("0100007F:D431", "0100007F:C0A0", "06", 0) +
             line("0100007F:D431", "0100007F:C0A0", "01", 1000),
         1000u},
        {"only one waiting out TIME_WAIT", head + line("0100007F:D431", "0100007F:C0A0", "06", 0),
         std::nullopt},
        {"one its program closed, still in FIN_WAIT2",
         head + line("0100007F:D431", "0100007F:C0A0", "05", 1001, 0), std::nullopt},
        // Sockets of others that share a port number, or an address, with the asking one.
        {"another user's connection between other addresses to the same port",
         head + line("0200007F:D431", "0300007F:C0A0", "01", 1001) +
             line("0100007F:D431", "0100007F:C0A0", "01", 1000),
         1000u},
        {"another user's connection to a remote server's port 49312",
         head + line("0A00000A:D432", "08080808:C0A0", "01", 1001), std::nullopt},
        {"an IPv6 socket that is not a mapped one",
         head + line("00000000000000000000000001000000:D431", "00000000000000000000000001000000:C0A0", "01",
                     1001),
         std::nullopt},
        {"a line cut short", head + "   2: 0100007F:D431 0100007F:C0A0 01\n", std::nullopt},
        {"an empty table", QByteArray(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(loopbackSocketOwner(c.table, asking), c.owner) << c.name;
}

// The kernel names the owner of a live connection by its ends, and none for ends no socket has.
TEST(NWLoopbackListener, AsksTheKernelForTheOwnerOfTheConnectionThatAsked) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(client.waitForConnected(2000));
    const LoopbackConnectionEnds ends{0x7f000001, client.localPort(), 0x7f000001, server.serverPort()};
    EXPECT_EQ(loopbackSocketOwner(ends), ::getuid());
    LoopbackConnectionEnds none = ends;
    none.localPort = quint16(ends.localPort == 65535 ? 65534 : ends.localPort + 1);
    EXPECT_EQ(loopbackSocketOwner(none), std::nullopt);
    // The listener's own end of it is a socket of this user as well; the check asks for the
    // asking one, the other way round.
    ASSERT_TRUE(server.waitForNewConnection(2000));
    EXPECT_FALSE(NWLoopbackListener::otherUserAsked(
        LoopbackConnectionEnds{0x7f000001, server.serverPort(), 0x7f000001, client.localPort()}));
}

// A child process that runs as the user nobody and makes only system calls (this program has
// threads); it writes what it read to `out` and ends.
struct AsNobody {
    static constexpr uid_t nobody = 65534;
    pid_t pid = -1;
    int out = -1;
    int release = -1; // closed by the test to end a child that holds its connection

    // Connects to `address`:`port`, sends `request` (or nothing), and reads the answer when
    // `read`, else holds the connection until released.
    AsNobody(quint32 address, quint16 port, const QByteArray& request, bool read) {
        int answer[2];
        int hold[2];
        if (::pipe(answer) != 0 || ::pipe(hold) != 0)
            return;
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(address);
        static char buffer[16384];
        pid = ::fork();
        if (pid == 0) {
            ::close(answer[0]);
            ::close(hold[1]);
            if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
                ::setresuid(nobody, nobody, nobody) != 0)
                ::_exit(2);
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
                ::_exit(3);
            if (!request.isEmpty() && ::write(fd, request.constData(), size_t(request.size())) < 0)
                ::_exit(4);
            ::write(answer[1], "C", 1); // connected
            if (read) {
                size_t total = 0;
                for (ssize_t got = 1; got > 0 && total < sizeof buffer;) {
                    got = ::read(fd, buffer + total, sizeof buffer - total);
                    if (got > 0)
                        total += size_t(got);
                    // A redirect has no page: its head is the whole answer.
                    if ((total > 12 && std::memcmp(buffer, "HTTP/1.1 302", 12) == 0 &&
                         ::memmem(buffer, total, "\r\n\r\n", 4)) ||
                        ::memmem(buffer, total, "</html>", 7))
                        break;
                }
                ::write(answer[1], buffer, total);
            } else {
                char byte;
                (void)::read(hold[0], &byte, 1);
            }
            ::_exit(0);
        }
        ::close(answer[1]);
        ::close(hold[0]);
        out = answer[0];
        release = hold[1];
    }
    ~AsNobody() {
        if (release >= 0)
            ::close(release);
        if (pid > 0)
            ::waitpid(pid, nullptr, 0);
        if (out >= 0)
            ::close(out);
    }
    // Until the child has connected (its request sent).
    bool connected() {
        char byte = 0;
        pollfd ready{out, POLLIN, 0};
        return QTest::qWaitFor([&] { return ::poll(&ready, 1, 0) == 1; }, 5000) &&
               ::read(out, &byte, 1) == 1 && byte == 'C';
    }
    // What the child read, once it has ended.
    QByteArray answer() {
        int status = 0;
        if (!QTest::qWaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, 5000))
            return {};
        pid = -1;
        QByteArray bytes;
        char chunk[4096];
        for (ssize_t got; (got = ::read(out, chunk, sizeof chunk)) > 0;)
            bytes.append(chunk, got);
        return bytes;
    }
};

// A program of another user that asks for a start address never gets the consent page and ends
// the sign-in, while such a user's connections elsewhere that share the listener's port number,
// idle or not, never stop the person's browser.
TEST(NWLoopbackListener, AnotherUsersProgramNeverGetsTheConsentPage) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a connection of another user";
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
        AsNobody elsewhere(0x7f000002, rig.port, {}, false);
        ASSERT_TRUE(elsewhere.connected());
        AsNobody idle(0x7f000001, rig.port, {}, false);
        ASSERT_TRUE(idle.connected());
        rig.wait("S");
        const QUrl start = rig.listener.startAddress(consent, "S");
        EXPECT_TRUE(exchange(rig.port, {request(start)}).startsWith("HTTP/1.1 302 Found\r\n"));
        EXPECT_FALSE(rig.result->done);
        ::close(other);
    }
    {
        ListenerRig rig;
        rig.wait("S");
        const QUrl start = rig.listener.startAddress(consent, "S");
        AsNobody asking(0x7f000001, rig.port, request(start), true);
        ASSERT_TRUE(asking.connected());
        EXPECT_EQ(asking.answer(), loopbackHTTPResponse("400 Bad Request", LoopbackPages::expired()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return rig.result->done; }, 2000));
        EXPECT_EQ(rig.result->error, NWLoopbackListener::startAddressForeign());
    }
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
    // Nothing of that sign-in is accepted after it.
    EXPECT_TRUE(exchange(rig.port, {"GET /orvane/agent/callback?code=C&state=S HTTP/1.1\r\n\r\n"})
                    .startsWith("HTTP/1.1 404"));

    rig.listener.stop();
    EXPECT_FALSE(rig.listener.startAddress(consent, "S").isValid());
}

// Each start address's page has its own state: a redirect is taken only from a page whose
// address was used once, the first one taken finishes the sign-in, and later ones, from that
// page or another, are turned away without ending it. A second use of an address still does.
TEST(NWLoopbackListener, TheFirstRedirectOfAnAddressUsedOnceFinishesTheSignIn) {
    ListenerRig rig;
    const QUrl page("https://auth.example/authorize");
    const QUrl first = rig.listener.startAddress(page, "A");
    const QUrl second = rig.listener.startAddress(page, "B");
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
    // Later answers, of that page or of the first (which came late), are turned away; so is the
    // first page's address itself, now that the sign-in was answered.
    EXPECT_TRUE(redirect("from-b", "B").startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_EQ(redirect("again", "B"), expired);
    EXPECT_EQ(get(first), expired);
    EXPECT_EQ(redirect("from-a", "A"), expired);
    EXPECT_NO_THROW(rig.listener.checkStartAddresses());
    // The answered page's address used a second time: someone else may have had that page.
    EXPECT_EQ(get(second), expired);
    EXPECT_THROW(rig.listener.checkStartAddresses(), MCPOAuthError);
}

} // namespace orvane::ORVANE_TEST_FILE
