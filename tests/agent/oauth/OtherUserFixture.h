#pragma once

// Connections as the kernel makes them for the sign-in's check of who asked: sockets bound to
// the loopback device or from another loopback address, IPv6 ones, half-closed, closed or
// reset; and a child process that makes them as another user of the computer.

#include "agent/oauth/NWLoopbackListener.h"
#include <QTest>

#include <cstring>
#include <functional>
#include <grp.h>
#include <netinet/in.h>
#include <ostream>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvane {

inline void PrintTo(LoopbackAsker asker, std::ostream* out) {
    static const char* const names[] = {"person", "otherUser", "gone", "unfound", "unchecked"};
    *out << names[int(asker)];
}

} // namespace orvane

namespace orvane::test {

// How an asking socket is made, and who the sign-in's check takes it for.
struct KernelShape {
    enum class User { person, other };
    const char* name;
    User user = User::person;
    bool boundToLoopback = false; // SO_BINDTODEVICE "lo"
    quint32 from = 0;             // the address it binds first, if any
    bool ipv6 = false;            // an IPv6 socket, to the mapped address
    enum class Then { stays, shutsSending, closes, resets } then = Then::stays;
    LoopbackAsker asker = LoopbackAsker::otherUser;
};

// Makes the asking socket of `shape` in this process: bound, connected to 127.0.0.1:`port`.
inline int shapedSocket(const KernelShape& shape, quint16 port) {
    const int fd = ::socket(shape.ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    if (shape.boundToLoopback && ::setsockopt(fd, SOL_SOCKET, SO_BINDTODEVICE, "lo", 3) != 0)
        return ::close(fd), -2;
    sockaddr_in6 to6{};
    sockaddr_in to{};
    if (shape.ipv6) {
        to6.sin6_family = AF_INET6;
        to6.sin6_port = htons(port);
        to6.sin6_addr.s6_addr[10] = 0xff;
        to6.sin6_addr.s6_addr[11] = 0xff;
        const quint32 address = htonl(INADDR_LOOPBACK);
        std::memcpy(to6.sin6_addr.s6_addr + 12, &address, 4);
        if (shape.from) {
            sockaddr_in6 at = to6;
            at.sin6_port = 0;
            const quint32 from = htonl(shape.from);
            std::memcpy(at.sin6_addr.s6_addr + 12, &from, 4);
            if (::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0)
                return ::close(fd), -3;
        }
        if (::connect(fd, reinterpret_cast<sockaddr*>(&to6), sizeof to6) != 0)
            return ::close(fd), -4;
    } else {
        to.sin_family = AF_INET;
        to.sin_port = htons(port);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (shape.from) {
            sockaddr_in at = to;
            at.sin_port = 0;
            at.sin_addr.s_addr = htonl(shape.from);
            if (::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0)
                return ::close(fd), -3;
        }
        if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0)
            return ::close(fd), -4;
    }
    return fd;
}

// What the shape does after it connected.
inline void shapeThen(const KernelShape& shape, int fd) {
    switch (shape.then) {
    case KernelShape::Then::stays:
        break;
    case KernelShape::Then::shutsSending:
        ::shutdown(fd, SHUT_WR);
        break;
    case KernelShape::Then::closes:
        ::close(fd);
        break;
    case KernelShape::Then::resets: {
        const linger now{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
        ::close(fd);
        break;
    }
    }
}

// A child process that runs as the user nobody and makes only system calls (this program has
// threads); it writes what it read to `out` and ends.
struct AsNobody {
    static constexpr uid_t nobody = 65534;
    pid_t pid = -1;
    int out = -1;
    int release = -1; // closed by the test to end a child that holds its connection

    // Connects to `address`:`port` plainly; see below.
    AsNobody(quint32 address, quint16 port, const QByteArray& request, bool read)
        : AsNobody(
              [address, port] {
                  sockaddr_in to{};
                  to.sin_family = AF_INET;
                  to.sin_port = htons(port);
                  to.sin_addr.s_addr = htonl(address);
                  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
                  return ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0 ? fd : -1;
              },
              request, read) {}
    // Connects as `shape` makes its socket, to 127.0.0.1:`port`; see below.
    AsNobody(const KernelShape& shape, quint16 port, const QByteArray& request, bool read)
        : AsNobody([shape, port] { return shapedSocket(shape, port); }, request, read,
                   [shape](int fd) { shapeThen(shape, fd); }) {}
    // Connects with `connectSocket` (a connected socket, or less than zero), sends `request` (or
    // nothing), and reads the answer when `read`, else does `then` with the socket and holds it
    // until released.
    AsNobody(const std::function<int()>& connectSocket, const QByteArray& request, bool read,
             const std::function<void(int)>& then = {}) {
        int answer[2];
        int hold[2];
        if (::pipe(answer) != 0 || ::pipe(hold) != 0)
            return;
        static char buffer[16384];
        pid = ::fork();
        if (pid == 0) {
            ::close(answer[0]);
            ::close(hold[1]);
            if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
                ::setresuid(nobody, nobody, nobody) != 0)
                ::_exit(2);
            const int fd = connectSocket();
            if (fd < 0)
                ::_exit(10 - fd);
            if (!request.isEmpty() && ::write(fd, request.constData(), size_t(request.size())) < 0)
                ::_exit(4);
            if (read) {
                (void)::write(answer[1], "C", 1); // connected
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
                (void)::write(answer[1], buffer, total);
            } else {
                if (then)
                    then(fd);
                (void)::write(answer[1], "C", 1); // connected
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
    AsNobody(const AsNobody&) = delete;
    AsNobody& operator=(const AsNobody&) = delete;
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

} // namespace orvane::test
