#include "agent/oauth/LoopbackPeerCheck.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <net/if.h>
#include <netinet/in.h>
#include <QFile>
#include <QtEndian>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// One "ADDRESS:PORT" of a kernel table: 8 hex digits of IPv4, or 32 of IPv6, each group of 8 the
// bytes of the address in network order printed as a number of this machine; the port in hex.
// An IPv6 end gives its IPv4 address only when it is a mapped one.
std::optional<std::pair<quint32, quint16>> tableEnd(const QByteArray& text) {
    const qsizetype colon = text.indexOf(':');
    if (colon != 8 && colon != 32)
        return std::nullopt;
    bool ok = false;
    const uint port = text.mid(colon + 1).toUInt(&ok, 16);
    if (!ok || port > 0xffff)
        return std::nullopt;
    quint8 bytes[16];
    for (qsizetype group = 0; group < colon / 8; ++group) {
        const quint32 word = text.mid(group * 8, 8).toUInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        std::memcpy(bytes + group * 4, &word, 4);
    }
    const quint8* ipv4 = bytes;
    if (colon == 32) {
        static const quint8 mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
        if (std::memcmp(bytes, mapped, 12) != 0)
            return std::nullopt;
        ipv4 = bytes + 12;
    }
    return std::pair{qFromBigEndian<quint32>(ipv4), quint16(port)};
}

// The kernel's TCP states (include/net/tcp_states.h).
enum TcpState {
    established = 1,
    timeWait = 6,
    closed = 7, // TCP_CLOSE
    closeWait = 8,
    lastAck = 9,
    closing = 11,
};

// An inet_diag answer as a socket of IPv4 ends, when it is one (an IPv6 socket's ends mapped).
std::optional<LoopbackSocket> diagSocket(const inet_diag_msg& found) {
    const auto address = [&found](const __be32* words) -> std::optional<quint32> {
        if (found.idiag_family == AF_INET)
            return ntohl(words[0]);
        if (found.idiag_family == AF_INET6 && words[0] == 0 && words[1] == 0 && words[2] == htonl(0xffff))
            return ntohl(words[3]);
        return std::nullopt;
    };
    const std::optional<quint32> local = address(found.id.idiag_src);
    const std::optional<quint32> remote = address(found.id.idiag_dst);
    if (!local || !remote)
        return std::nullopt;
    return LoopbackSocket{
        LoopbackConnectionEnds{*local, ntohs(found.id.idiag_sport), *remote, ntohs(found.id.idiag_dport)},
        int(found.idiag_state), found.idiag_uid, found.idiag_inode != 0};
}

// A netlink socket for sock_diag, closed with its owner; its answers come while the request is
// taken or read, so a wait for more than a second is a kernel that does not answer.
class DiagSocket {
public:
    DiagSocket()
        : m_fd(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG)) {
        const timeval limit{1, 0};
        if (m_fd >= 0)
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    }
    ~DiagSocket() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    DiagSocket(const DiagSocket&) = delete;
    DiagSocket& operator=(const DiagSocket&) = delete;

    // Sends one request and reads its answers up to the last; none on any error.
    template <class Message>
    std::optional<QList<LoopbackSocket>> ask(Message& message, bool dump) {
        if (m_fd < 0)
            return std::nullopt;
        sockaddr_nl kernel{};
        kernel.nl_family = AF_NETLINK;
        message.header.nlmsg_len = sizeof message;
        message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
        message.header.nlmsg_flags = NLM_F_REQUEST | (dump ? NLM_F_DUMP : 0);
        message.header.nlmsg_seq = ++m_sequence;
        if (::sendto(m_fd, &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel),
                     sizeof kernel) != ssize_t(sizeof message))
            return std::nullopt;
        QList<LoopbackSocket> sockets;
        // A kernel writes up to 32 KiB at a time; a longer buffer never cuts an answer short.
        std::vector<nlmsghdr> buffer(65536 / sizeof(nlmsghdr));
        for (;;) {
            iovec part{buffer.data(), buffer.size() * sizeof(nlmsghdr)};
            msghdr received{};
            received.msg_iov = &part;
            received.msg_iovlen = 1;
            ssize_t size = ::recvmsg(m_fd, &received, 0);
            if (size < 0 && errno == EINTR)
                continue;
            if (size <= 0 || (received.msg_flags & MSG_TRUNC))
                return std::nullopt;
            for (const nlmsghdr* reply = buffer.data(); NLMSG_OK(reply, size);
                 reply = NLMSG_NEXT(reply, size)) {
                if (reply->nlmsg_seq != m_sequence)
                    continue;
                if (reply->nlmsg_type == NLMSG_ERROR)
                    return std::nullopt; // "no such socket" for a lookup; no TCP module; no rights
                if (reply->nlmsg_type == NLMSG_DONE) {
                    const bool whole = reply->nlmsg_len < NLMSG_LENGTH(sizeof(int)) ||
                                       *static_cast<const int*>(NLMSG_DATA(reply)) == 0;
                    return whole ? std::optional(sockets) : std::nullopt;
                }
                if (reply->nlmsg_type == SOCK_DIAG_BY_FAMILY &&
                    reply->nlmsg_len >= NLMSG_LENGTH(sizeof(inet_diag_msg))) {
                    if (const auto socket = diagSocket(*static_cast<const inet_diag_msg*>(NLMSG_DATA(reply))))
                        sockets.append(*socket);
                    if (!dump)
                        return sockets; // a lookup answers with one socket and no end mark
                }
            }
        }
    }

private:
    int m_fd = -1;
    quint32 m_sequence = 0;
};

// The loopback device's index: a socket bound to it (SO_BINDTODEVICE) is found by an exact
// lookup only when the lookup names the device, which finds an unbound socket too.
unsigned loopbackInterface() {
    // Not kept while unknown: the name is looked up through a socket, which a process out of
    // descriptors cannot open.
    static unsigned index = 0;
    if (index == 0)
        index = ::if_nametoindex("lo");
    return index;
}

// The one socket with these ends (as it sees them), looked up by its address pair: none when
// the kernel lists none (a lookup that finds no connection may give a listener of the port).
std::optional<LoopbackSocket> diagLookup(DiagSocket& kernel, const LoopbackConnectionEnds& ends) {
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message{};
    message.request.sdiag_family = AF_INET;
    message.request.sdiag_protocol = IPPROTO_TCP;
    message.request.idiag_states = ~0u;
    message.request.id.idiag_sport = htons(ends.localPort);
    message.request.id.idiag_dport = htons(ends.remotePort);
    message.request.id.idiag_src[0] = htonl(ends.localAddress);
    message.request.id.idiag_dst[0] = htonl(ends.remoteAddress);
    message.request.id.idiag_if = loopbackInterface();
    message.request.id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
    message.request.id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
    const std::optional<QList<LoopbackSocket>> found = kernel.ask(message, false);
    if (!found || found->isEmpty() || found->first().ends != ends)
        return std::nullopt;
    return found->first();
}

// Every socket of one family whose ports are the connection's, either way round, whatever it is
// bound to: a dump filtered by the kernel on the ports (the bytecode `ss` sends for
// "( sport = A and dport = B ) or ( sport = B and dport = A )").
std::optional<QList<LoopbackSocket>> diagDump(DiagSocket& kernel, int family, quint16 a, quint16 b) {
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
        rtattr attribute;
        // Each test goes on by `yes` bytes when it holds and `no` when not; a port follows its
        // test; landing just past the end keeps the socket, four bytes further drops it.
        inet_diag_bc_op code[9];
    } message{};
    static_assert(sizeof message.code == 36);
    message.request.sdiag_family = quint8(family);
    message.request.sdiag_protocol = IPPROTO_TCP;
    message.request.idiag_states = ~0u;
    message.attribute.rta_type = INET_DIAG_REQ_BYTECODE;
    message.attribute.rta_len = sizeof message.attribute + sizeof message.code;
    const inet_diag_bc_op code[9] = {
        {INET_DIAG_BC_S_EQ, 8, 20}, {0, 0, a},  // 0: sport = A, else to 20
        {INET_DIAG_BC_D_EQ, 8, 12}, {0, 0, b},  // 8: dport = B, else to 20
        {INET_DIAG_BC_JMP, 4, 20},              // 16: kept
        {INET_DIAG_BC_S_EQ, 8, 20}, {0, 0, b},  // 20: sport = B, else dropped
        {INET_DIAG_BC_D_EQ, 8, 12}, {0, 0, a}}; // 28: dport = A, else dropped; 36: kept
    std::memcpy(message.code, code, sizeof code);
    return kernel.ask(message, true);
}

} // namespace

QList<LoopbackSocket> loopbackTableSockets(const QByteArray& table) {
    // "sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode …"
    QList<LoopbackSocket> sockets;
    const QList<QByteArray> lines = table.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].simplified().split(' ');
        if (fields.size() < 10)
            continue;
        const auto local = tableEnd(fields[1]);
        const auto remote = tableEnd(fields[2]);
        bool stateRead = false;
        bool ownerRead = false;
        const int state = fields[3].toInt(&stateRead, 16);
        const uint owner = fields[7].toUInt(&ownerRead);
        if (!local || !remote || !stateRead || !ownerRead)
            continue;
        sockets.append(LoopbackSocket{
            {local->first, local->second, remote->first, remote->second}, state, owner, fields[9] != "0"});
    }
    return sockets;
}

LoopbackAsker loopbackAsker(const QList<LoopbackSocket>& sockets, const LoopbackConnectionEnds& listenerEnd,
                            uint person) {
    const LoopbackConnectionEnds asking = listenerEnd.reversed();
    std::optional<LoopbackSocket> asker;
    std::optional<LoopbackSocket> own;
    for (const LoopbackSocket& socket : sockets) {
        // A connection in TIME_WAIT is no one's any more (the kernel shows it as root's), and a
        // new one may take its ends.
        if (socket.state == timeWait)
            continue;
        if (socket.ends == asking && (!asker || socket.held))
            asker = socket;
        else if (socket.ends == listenerEnd)
            own = socket;
    }
    if (asker && asker->held)
        return asker->owner == person ? LoopbackAsker::person : LoopbackAsker::otherUser;
    // One its program closed (no inode) reads nothing.
    if (asker)
        return LoopbackAsker::gone;
    // Without the asking socket the listener's end tells: its peer sent its FIN (it closed, or
    // shut its sending side, and then it would be listed), or the connection is over.
    if (own &&
        (own->state == closeWait || own->state == lastAck || own->state == closing || own->state == closed))
        return LoopbackAsker::gone;
    // Still established (or not listed at all): the asker is there, and the list does not show it.
    return LoopbackAsker::unfound;
}

LoopbackSocketSources LoopbackSocketSources::system() {
    return {[](const LoopbackConnectionEnds& listenerEnd) { return loopbackKernelSockets(listenerEnd); },
            {u"/proc/net/tcp"_s, u"/proc/net/tcp6"_s}};
}

std::optional<QList<LoopbackSocket>> loopbackKernelSockets(const LoopbackConnectionEnds& listenerEnd,
                                                           bool lookUpFirst) {
    DiagSocket kernel;
    if (lookUpFirst) {
        // The asking socket found at once (held, or closed by its program) is the whole answer:
        // no other live socket has its ends.
        if (const std::optional<LoopbackSocket> asker = diagLookup(kernel, listenerEnd.reversed());
            asker && asker->state != timeWait)
            return QList<LoopbackSocket>{*asker};
        // Nor is more needed once its FIN has come: whoever it was is given nothing.
        if (const std::optional<LoopbackSocket> own = diagLookup(kernel, listenerEnd);
            own && (own->state == closeWait || own->state == lastAck || own->state == closing))
            return QList<LoopbackSocket>{*own};
    }
    // Else every socket with the connection's ports is listed, in both families, whatever its
    // device or address; with many sockets on the computer that takes milliseconds.
    QList<LoopbackSocket> sockets;
    for (const int family : {AF_INET, AF_INET6}) {
        const std::optional<QList<LoopbackSocket>> listed =
            diagDump(kernel, family, listenerEnd.localPort, listenerEnd.remotePort);
        if (!listed)
            return std::nullopt;
        sockets += *listed;
    }
    return sockets;
}

LoopbackAsker loopbackAsker(const LoopbackConnectionEnds& listenerEnd, const LoopbackSocketSources& sources) {
    const uint person = ::getuid();
    if (sources.kernel) {
        if (const std::optional<QList<LoopbackSocket>> sockets = sources.kernel(listenerEnd))
            return loopbackAsker(*sockets, listenerEnd, person);
    }
    // The tables list every socket too, but take far longer to read with many of them.
    QList<LoopbackSocket> sockets;
    for (qsizetype i = 0; i < sources.tables.size(); ++i) {
        QFile file(sources.tables[i]);
        if (!file.open(QIODevice::ReadOnly)) {
            if (i == 0)
                return LoopbackAsker::unchecked; // IPv4's, where the listener's end stands
            continue;                            // no IPv6 here: nothing connected through it
        }
        sockets += loopbackTableSockets(file.readAll());
    }
    if (sources.tables.isEmpty())
        return LoopbackAsker::unchecked;
    return loopbackAsker(sockets, listenerEnd, person);
}

} // namespace orvane
