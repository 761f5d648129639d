#include "kit/platform/SingleInstance.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

// Plain AF_UNIX sockets rather than QLocalServer and QLocalSocket: the check runs before the first
// window, and QtNetwork would have to be loaded for it. Both ends still speak to Qt's local sockets,
// since an older and a newer build may meet.

namespace orvane {

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent)
    , m_name(std::move(name)) {}

SingleInstance::~SingleInstance() {
    for (auto& [socket, connection] : m_connections) {
        delete connection.notifier;
        ::close(socket);
    }
    if (m_listener < 0)
        return;
    // Unless another instance has since put its own socket there. Checked while this socket is
    // still open, so that its inode cannot have gone to a newer file.
    struct stat status;
    if (::lstat(m_socketPath.constData(), &status) == 0 && S_ISSOCK(status.st_mode) &&
        status.st_dev == m_socketDevice && status.st_ino == m_socketInode)
        ::unlink(m_socketPath.constData());
    delete m_listenerNotifier;
    ::close(m_listener);
}

QString SingleInstance::defaultName() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(QStringLiteral("orvane.socket"));
    return QStringLiteral("orvane-%1").arg(::getuid());
}

namespace {

constexpr qsizetype headerBytes = sizeof(quint32);

// Where QLocalServer and QLocalSocket put a socket of that name on Unix.
QString socketPath(const QString& name) {
    if (name.startsWith(u'/'))
        return name;
    return QDir::cleanPath(QDir::tempPath()) + u'/' + name;
}

bool inPrivateFolder(const QString& path) {
    const QFileInfo folder(QFileInfo(path).absolutePath());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    return folder.isDir() && folder.ownerId() == ::getuid() && !(folder.permissions() & others);
}

class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

int streamSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

// False when the path does not fit a socket address.
bool toAddress(const QByteArray& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || path.size() >= qsizetype(sizeof(address.sun_path)))
        return false;
    std::memcpy(address.sun_path, path.constData(), path.size());
    return true;
}

bool bindTo(int socket, const QByteArray& path) {
    sockaddr_un address;
    return toAddress(path, address) &&
           ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
}

int remainingMs(const QDeadlineTimer& deadline) {
    if (deadline.isForever())
        return -1;
    return int(std::clamp<qint64>(deadline.remainingTime(), 0, INT_MAX));
}

// Waits until `socket` is ready for `events`; false with errno set once the deadline has passed.
bool waitFor(int socket, short events, const QDeadlineTimer& deadline) {
    pollfd entry{socket, events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, remainingMs(deadline));
        if (ready > 0)
            return true;
        if (ready == 0) {
            errno = ETIMEDOUT;
            return false;
        }
        if (errno != EINTR)
            return false;
    }
}

enum class Reach {
    connected,
    nobody,     // no socket, or nobody listens on it
    unanswered, // someone listens but did not accept in time (errno says why)
};

Reach connectTo(int socket, const sockaddr_un& address, const QDeadlineTimer& deadline) {
    for (;;) {
        if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 ||
            errno == EISCONN)
            return Reach::connected;
        switch (errno) {
        case EINTR:
            continue;
        case EAGAIN:
            // The listener's queue is full: the instance runs but is slow to accept. Taking its
            // socket for a stale one would leave it unreachable, so this keeps trying.
            if (deadline.hasExpired()) {
                errno = ETIMEDOUT;
                return Reach::unanswered;
            }
            ::poll(nullptr, 0, deadline.isForever() ? 10 : std::min(10, remainingMs(deadline)));
            continue;
        case EINPROGRESS:
        case EALREADY: {
            if (!waitFor(socket, POLLOUT, deadline))
                return Reach::unanswered;
            int error = 0;
            socklen_t length = sizeof(error);
            if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                return Reach::nobody;
            if (error == 0)
                return Reach::connected;
            errno = error;
            return Reach::nobody;
        }
        default:
            return Reach::nobody;
        }
    }
}

// Anything at that path that is not a socket stays: it is not ours to delete.
void removeStaleSocket(const QByteArray& path) {
    struct stat status;
    if (::lstat(path.constData(), &status) == 0 && S_ISSOCK(status.st_mode))
        ::unlink(path.constData());
}

// Never replaces what is there: a file that is no socket, or the socket of an instance that
// started at the same moment.
bool moveIntoPlace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without RENAME_NOREPLACE.
    struct stat status;
    return ::lstat(to.constData(), &status) != 0 && errno == ENOENT &&
           ::rename(from.constData(), to.constData()) == 0;
}

QString handOverFailed(int error) {
    return QStringLiteral("Orvane is already running, but the hand-over to it failed: %1")
        .arg(QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

SingleInstance::Claim SingleInstance::claimOrForward(const QStringList& arguments, int timeoutMs) {
    m_forwardError.clear();
    const QString path = socketPath(m_name);
    const QDeadlineTimer deadline(timeoutMs);
    sockaddr_un address;
    if (toAddress(QFile::encodeName(path), address)) {
        const Descriptor socket(streamSocket());
        if (socket.get() >= 0) {
            switch (connectTo(socket.get(), address, deadline)) {
            case Reach::connected:
                // Closing the socket (when `socket` goes) ends the message.
                return forward(socket.get(), arguments, deadline) ? Claim::forwarded : Claim::notDelivered;
            case Reach::unanswered:
                m_forwardError = handOverFailed(errno);
                return Claim::notDelivered;
            case Reach::nobody:
                break;
            }
        }
    }
    // Nobody answers: a socket left behind by a crash is removed before listening.
    removeStaleSocket(QFile::encodeName(path));
    listen(path); // when that fails, run alone rather than not at all
    return Claim::primary;
}

bool SingleInstance::listen(const QString& path) {
    const QByteArray target = QFile::encodeName(path);
    Descriptor listener(streamSocket());
    if (listener.get() < 0)
        return false;
    struct stat status {};
    // In a folder only this user may enter (the runtime folder) the folder keeps others out.
    // Elsewhere the socket is made in a fresh private folder, limited to the user and only then
    // moved into place, so that nobody else can reach it even for a moment; that costs a folder
    // and a move on every start.
    if (inPrivateFolder(path)) {
        if (!bindTo(listener.get(), target))
            return false;
        if (::lstat(target.constData(), &status) != 0 || ::listen(listener.get(), SOMAXCONN) != 0) {
            ::unlink(target.constData());
            return false;
        }
    } else {
        QByteArray folder = target + ".XXXXXX";
        if (!::mkdtemp(folder.data()))
            return false;
        const QByteArray made = folder + "/socket";
        const bool bound = bindTo(listener.get(), made);
        const bool placed = bound && ::chmod(made.constData(), S_IRUSR | S_IWUSR) == 0 &&
                            ::lstat(made.constData(), &status) == 0 &&
                            ::listen(listener.get(), SOMAXCONN) == 0 && moveIntoPlace(made, target);
        if (bound && !placed)
            ::unlink(made.constData());
        ::rmdir(folder.constData());
        if (!placed)
            return false;
    }
    m_socketPath = target;
    m_socketDevice = status.st_dev;
    m_socketInode = status.st_ino;
    m_listener = listener.release();
    m_listenerNotifier = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
    connect(m_listenerNotifier, &QSocketNotifier::activated, this, &SingleInstance::acceptConnections);
    return true;
}

bool SingleInstance::forward(int socket, const QStringList& arguments, const QDeadlineTimer& deadline) {
    QByteArray payload;
    {
        QDataStream writer(&payload, QIODevice::WriteOnly);
        writer << arguments;
    }
    // The running instance drops a larger message unread; saying so here beats a link that
    // silently goes nowhere.
    if (payload.size() > maxMessageBytes) {
        m_forwardError = QStringLiteral("Orvane is already running, but what it was asked to open is too "
                                        "long to hand over (%1 KiB; at most %2 KiB).")
                             .arg((payload.size() + 1023) / 1024)
                             .arg(maxMessageBytes / 1024);
        return false;
    }
    QByteArray message;
    {
        QDataStream header(&message, QIODevice::WriteOnly);
        header << static_cast<quint32>(payload.size());
    }
    message.append(payload);
    qsizetype sent = 0;
    while (sent < message.size()) {
        // MSG_NOSIGNAL: an instance that hangs up must not end this process with SIGPIPE.
        const ssize_t written =
            ::send(socket, message.constData() + sent, size_t(message.size() - sent), MSG_NOSIGNAL);
        if (written >= 0) {
            sent += written;
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN && waitFor(socket, POLLOUT, deadline))
            continue;
        m_forwardError = handOverFailed(errno);
        return false;
    }
    return true;
}

void SingleInstance::acceptConnections() {
    for (;;) {
        const int socket = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (socket < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // none left, or none can be taken now and the notifier says so again
        }
        auto* notifier = new QSocketNotifier(socket, QSocketNotifier::Read, this);
        m_connections.emplace(socket, Connection{notifier, {}});
        connect(notifier, &QSocketNotifier::activated, this, [this, socket] { receive(socket); });
    }
}

void SingleInstance::receive(int socket) {
    const auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    QByteArray& received = found->second.received;
    // Only what the message needs is read: the size first, then as much as it announces.
    for (;;) {
        qsizetype wanted = headerBytes;
        if (received.size() >= headerBytes) {
            quint32 size = 0;
            {
                QDataStream header(received.first(headerBytes));
                header >> size;
            }
            if (size > maxMessageBytes) {
                drop(socket);
                return;
            }
            wanted += size;
            if (received.size() == wanted)
                break;
        }
        const qsizetype had = received.size();
        received.resize(wanted);
        const ssize_t count = ::read(socket, received.data() + had, size_t(wanted - had));
        const int error = errno;
        received.resize(had + std::max<ssize_t>(count, 0));
        if (count > 0 || (count < 0 && error == EINTR))
            continue;
        if (count < 0 && error == EAGAIN)
            return;   // the rest comes later
        drop(socket); // ended or failed before the message was whole
        return;
    }
    QStringList arguments;
    {
        QDataStream reader(received.sliced(headerBytes));
        reader >> arguments;
    }
    drop(socket);
    Q_EMIT argumentsReceived(arguments);
}

void SingleInstance::drop(int socket) {
    const auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    QSocketNotifier* notifier = found->second.notifier;
    m_connections.erase(found);
    // This may run inside the notifier's own signal, so it is deleted later, but stops watching
    // before the descriptor is closed.
    notifier->setEnabled(false);
    notifier->deleteLater();
    ::close(socket);
}

} // namespace orvane
