// The check of who asked through a connection: the kernel's tables read as text, and the kernel
// and its tables asked about real connections of this user and of another one.

#include "agent/oauth/LoopbackPeerCheck.h"
#include "tests/agent/oauth/OtherUserFixture.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <QTcpServer>
#include <QTcpSocket>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvane::ORVANE_TEST_FILE {

using namespace std::chrono_literals;

// Who asked, read off the kernel's tables: the socket at the other end of the listener's
// connection names its owner; without it, the listener's own end tells whether it is gone.
TEST(LoopbackPeerCheck, TellsWhoAskedFromTheKernelsTables) {
    const QByteArray head =
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
        "timeout inode\n";
    // The listener's end 127.0.0.1:49312 (0100007F:C0A0) of a connection from 127.0.0.1:54321
    // (D431); the person is uid 1000.
    const LoopbackConnectionEnds listenerEnd{0x7f000001, 49312, 0x7f000001, 54321};
    const auto line = [](const QByteArray& local, const QByteArray& remote, const QByteArray& state, int uid,
                         int inode = 103) {
        return "   2: " + local + " " + remote + " " + state + " 00000000:00000000 00:00000000 00000000  " +
               QByteArray::number(uid) + "        0 " + QByteArray::number(inode) +
               " 1 0000000000000000 20 4 30 10 -1\n";
    };
    const QByteArray listening = line("0100007F:C0A0", "00000000:0000", "0A", 1000);
    const auto own = [&](const QByteArray& state) {
        return line("0100007F:C0A0", "0100007F:D431", state, 1000);
    };
    const QByteArray mappedLocal = "0000000000000000FFFF00000100007F:D431";
    const QByteArray mappedRemote = "0000000000000000FFFF00000100007F:C0A0";
    const QByteArray established = own("01");
    using A = LoopbackAsker;
    struct Case {
        const char* name;
        QByteArray table;
        LoopbackAsker asker;
    };
    QList<Case> cases{
        {"the person's socket",
         head + listening + established + line("0100007F:D431", "0100007F:C0A0", "01", 1000), A::person},
        {"another user's socket",
         head + listening + established + line("0100007F:D431", "0100007F:C0A0", "01", 1001), A::otherUser},
        {"another user's, shut for sending (FIN_WAIT2, held)",
         head + own("08") + line("0100007F:D431", "0100007F:C0A0", "05", 1001), A::otherUser},
        {"another user's, through IPv6, mapped",
         head + established + line(mappedLocal, mappedRemote, "01", 1001), A::otherUser},
        {"a socket waiting out TIME_WAIT, then the live one of another user",
         head + line("0100007F:D431", "0100007F:C0A0", "06", 0) + established +
             line("0100007F:D431", "0100007F:C0A0", "01", 1001),
         A::otherUser},
        {"one its program closed, still in FIN_WAIT2",
         head + own("08") + line("0100007F:D431", "0100007F:C0A0", "05", 1001, 0), A::gone},
        {"one its program closed, in TIME_WAIT (the listener's end in LAST_ACK)",
         head + own("09") + line("0100007F:D431", "0100007F:C0A0", "06", 0, 0), A::gone},
        // Sockets of others that share a port number, or an address, with the asking one do not
        // stand for it.
        {"another user's connection between other addresses with the same ports",
         head + established + line("0200007F:D431", "0300007F:C0A0", "01", 1001), A::unfound},
        {"another user's connection to a remote server's port 49312",
         head + established + line("0A00000A:D432", "08080808:C0A0", "01", 1001), A::unfound},
        {"an IPv6 socket that is not a mapped one",
         head + established +
             line("00000000000000000000000001000000:D431", "00000000000000000000000001000000:C0A0", "01",
                  1001),
         A::unfound},
        {"a line cut short", head + established + "   2: 0100007F:D431 0100007F:C0A0 01\n", A::unfound},
        {"an empty table", QByteArray(), A::unfound},
        {"the listening socket alone", head + listening, A::unfound},
    };
    // Without the asking socket, each state of the listener's end: once the asker's FIN has come
    // (or the connection is over) it is gone; before, it is there and not listed.
    const struct {
        const char* state;
        LoopbackAsker asker;
    } states[] = {{"01", A::unfound}, {"02", A::unfound}, {"03", A::unfound}, {"04", A::unfound},
                  {"05", A::unfound}, {"06", A::unfound}, {"07", A::gone},    {"08", A::gone},
                  {"09", A::gone},    {"0B", A::gone},    {"0C", A::unfound}};
    for (const auto& s : states)
        cases.append({s.state, head + listening + own(s.state), s.asker});
    for (const Case& c : cases)
        EXPECT_EQ(loopbackAsker(loopbackTableSockets(c.table), listenerEnd, 1000), c.asker) << c.name;
}

// The check finds the asking socket whatever it is bound to, through the kernel and through its
// tables each alone, and says when it could read neither: connections made by this process and
// by a child running as another user, held, shut for sending, closed or reset.
TEST(LoopbackPeerCheck, TellsWhoAskedFromTheKernelWhateverTheSocketIsBound) {
    using test::KernelShape;
    using A = LoopbackAsker;
    using User = KernelShape::User;
    using Then = KernelShape::Then;
    const bool root = ::geteuid() == 0;
    const KernelShape shapes[] = {
        {"the person's, plain", User::person, false, 0, false, Then::stays, A::person},
        {"the person's, bound to lo", User::person, true, 0, false, Then::stays, A::person},
        {"the person's, IPv6 bound to lo", User::person, true, 0, true, Then::stays, A::person},
        {"the person's, shut for sending", User::person, false, 0, false, Then::shutsSending, A::person},
        {"another user's, plain", User::other, false, 0, false, Then::stays, A::otherUser},
        {"another user's, bound to lo", User::other, true, 0, false, Then::stays, A::otherUser},
        {"another user's, from 127.0.0.2", User::other, false, 0x7f000002, false, Then::stays, A::otherUser},
        {"another user's, from 127.0.0.2 bound to lo", User::other, true, 0x7f000002, false, Then::stays,
         A::otherUser},
        {"another user's, IPv6 bound to lo", User::other, true, 0, true, Then::stays, A::otherUser},
        {"another user's, IPv6 from 127.0.0.2", User::other, false, 0x7f000002, true, Then::stays,
         A::otherUser},
        {"another user's, bound to lo and shut for sending", User::other, true, 0, false, Then::shutsSending,
         A::otherUser},
        {"another user's, bound to lo and closed", User::other, true, 0, false, Then::closes, A::gone},
        {"the person's, closed", User::person, false, 0, false, Then::closes, A::gone},
        // Reset: the listener's end is listed no more either (the listener then finds it has no
        // ends left).
        {"the person's, reset", User::person, true, 0, false, Then::resets, A::unfound},
    };
    LoopbackSocketSources kernelOnly = LoopbackSocketSources::system();
    kernelOnly.tables = {"/nonexistent/tcp", "/nonexistent/tcp6"};
    LoopbackSocketSources tablesOnly = LoopbackSocketSources::system();
    tablesOnly.kernel = nullptr;
    LoopbackSocketSources kernelListing = kernelOnly;
    kernelListing.kernel = [](const LoopbackConnectionEnds& ends) {
        return loopbackKernelSockets(ends, false);
    };
    const LoopbackSocketSources listsNothing{
        [](const LoopbackConnectionEnds&) { return std::optional(QList<LoopbackSocket>()); }, {}};
    const LoopbackSocketSources neither{
        [](const LoopbackConnectionEnds&) { return std::optional<QList<LoopbackSocket>>(); },
        {"/nonexistent/tcp"}};
    const LoopbackSocketSources system = LoopbackSocketSources::system();
    const struct {
        const char* name;
        const LoopbackSocketSources& sources;
    } sources[] = {{"kernel and tables", system},
                   {"the tables taken away", kernelOnly},
                   {"the kernel's listing alone, no lookup", kernelListing},
                   {"netlink taken away", tablesOnly}};

    const int server = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
    ASSERT_EQ(::listen(server, 4), 0);
    ASSERT_EQ(::getsockname(server, reinterpret_cast<sockaddr*>(&at), &size), 0);
    const quint16 port = ntohs(at.sin_port);
    for (const KernelShape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        if (shape.user == User::other && !root)
            continue; // only root can make a connection of another user
        int asking = -1;
        std::optional<test::AsNobody> other;
        if (shape.user == User::person) {
            asking = test::shapedSocket(shape, port);
            ASSERT_GE(asking, 0);
        } else {
            other.emplace(shape, port, QByteArray(), false);
        }
        pollfd waiting{server, POLLIN, 0};
        ASSERT_EQ(::poll(&waiting, 1, 5000), 1) << "no connection";
        const int accepted = ::accept(server, nullptr, nullptr);
        ASSERT_GE(accepted, 0);
        sockaddr_in local{};
        sockaddr_in remote{};
        socklen_t localSize = sizeof local;
        socklen_t remoteSize = sizeof remote;
        ASSERT_EQ(::getsockname(accepted, reinterpret_cast<sockaddr*>(&local), &localSize), 0);
        ASSERT_EQ(::getpeername(accepted, reinterpret_cast<sockaddr*>(&remote), &remoteSize), 0);
        const LoopbackConnectionEnds listenerEnd{ntohl(local.sin_addr.s_addr), ntohs(local.sin_port),
                                                 ntohl(remote.sin_addr.s_addr), ntohs(remote.sin_port)};
        if (other) {
            ASSERT_TRUE(other->connected());
        } else {
            test::shapeThen(shape, asking);
        }
        // The last packets of a close or reset are taken at once on loopback; a moment for the
        // kernel's bookkeeping all the same.
        test::spinEventLoop(20ms);
        for (const auto& from : sources)
            EXPECT_EQ(loopbackAsker(listenerEnd, from.sources), shape.asker) << from.name;
        EXPECT_EQ(loopbackAsker(listenerEnd, neither), LoopbackAsker::unchecked);
        // A kernel that lists neither end while the connection is open cannot say who is there.
        if (shape.then == Then::stays) {
            EXPECT_EQ(loopbackAsker(listenerEnd, listsNothing), LoopbackAsker::unfound);
        }
        ::close(accepted);
        if (asking >= 0 && shape.then != Then::closes && shape.then != Then::resets)
            ::close(asking);
    }
    ::close(server);
    if (!root)
        GTEST_FAIL() << "these tests make connections as another user, which needs root: run them as root";
}

// With no descriptor left the check can open neither netlink nor a table: it says so.
TEST(LoopbackPeerCheck, ACheckWithNoDescriptorLeftLookedAtNothing) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(client.waitForConnected(2000));
    const LoopbackConnectionEnds listenerEnd{0x7f000001, server.serverPort(), 0x7f000001, client.localPort()};
    EXPECT_EQ(loopbackAsker(listenerEnd), LoopbackAsker::person);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const int lowestFree = ::dup(0);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    rlimit none = limit;
    none.rlim_cur = rlim_t(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &none), 0);
    const LoopbackAsker asker = loopbackAsker(listenerEnd);
    ::setrlimit(RLIMIT_NOFILE, &limit);
    EXPECT_EQ(asker, LoopbackAsker::unchecked);
}

} // namespace orvane::ORVANE_TEST_FILE
