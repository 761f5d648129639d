#pragma once

// Who asked through a connection to the sign-in's listener: the owner of the socket at its other
// end, as the kernel lists its sockets (sock_diag netlink), else as its connection tables
// (/proc/net/tcp and tcp6) show them.

#include <functional>
#include <optional>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace orvane {

// The two ends of one TCP connection over IPv4, addresses in host order (127.0.0.1 is
// 0x7f000001), as seen from the socket whose ends they are.
struct LoopbackConnectionEnds {
    quint32 localAddress = 0;
    quint16 localPort = 0;
    quint32 remoteAddress = 0;
    quint16 remotePort = 0;
    LoopbackConnectionEnds reversed() const { return {remoteAddress, remotePort, localAddress, localPort}; }
    friend bool operator==(const LoopbackConnectionEnds&, const LoopbackConnectionEnds&) = default;
};
// One TCP socket as the kernel lists it (sock_diag, or the text of /proc/net/tcp or tcp6, where
// an IPv6 socket shows IPv4 ends mapped). Sockets of IPv6 ends that are not mapped are not
// listed: they cannot be connected to the IPv4 listener.
struct LoopbackSocket {
    LoopbackConnectionEnds ends; // as the socket sees them
    int state = 0;               // the kernel's TCP state: 1 ESTABLISHED … 6 TIME_WAIT, 8 CLOSE_WAIT …
    uint owner = 0;              // uid
    bool held = false;           // a program still holds it (it has an inode)
    friend bool operator==(const LoopbackSocket&, const LoopbackSocket&) = default;
};
// Who asked for a start address, by the socket at the other end of the listener's connection.
enum class LoopbackAsker {
    person,    // a socket of this user: the person's browser, or another program of theirs
    otherUser, // a socket of another user
    gone,      // its program closed it (the listener's end has its FIN, or it has no inode): it reads nothing
    unfound,   // the connection is open, yet the kernel lists no socket at its other end
    unchecked, // the kernel could not be asked and its tables not read
};
// The sockets of a kernel connection table's text (/proc/net/tcp or tcp6).
QList<LoopbackSocket> loopbackTableSockets(const QByteArray& table);
// Who asked through the connection whose listener end is `listenerEnd`, from the kernel's list of
// sockets, `person` being this user's uid. A socket waiting out TIME_WAIT is no one's.
LoopbackAsker loopbackAsker(const QList<LoopbackSocket>& sockets, const LoopbackConnectionEnds& listenerEnd,
                            uint person);
// Where the kernel's lists are read from: the kernel itself (sock_diag: the socket at the
// other end by its address pair, then every socket with the connection's ports, as `ss` asks),
// else the tables. Tests take either away.
struct LoopbackSocketSources {
    // The sockets the kernel lists with the connection's ports, either way round; none when it
    // cannot be asked.
    std::function<std::optional<QList<LoopbackSocket>>(const LoopbackConnectionEnds& listenerEnd)> kernel;
    QStringList tables; // IPv4's first; a missing IPv6 table is one with no socket
    static LoopbackSocketSources system();
};
// The kernel's list: the asking socket, or the listener's end once the asker's FIN has come, looked
// up by their address pairs (`lookUpFirst`); else every socket with the connection's ports.
std::optional<QList<LoopbackSocket>> loopbackKernelSockets(const LoopbackConnectionEnds& listenerEnd,
                                                           bool lookUpFirst = true);
LoopbackAsker loopbackAsker(const LoopbackConnectionEnds& listenerEnd,
                            const LoopbackSocketSources& sources = LoopbackSocketSources::system());

} // namespace orvane
