#include "kit/platform/SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace orvane {

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent)
    , m_name(std::move(name)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultName() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(QStringLiteral("orvane.socket"));
    return QStringLiteral("orvane-%1").arg(::getuid());
}

namespace {

bool inPrivateFolder(const QString& name) {
    if (!QDir::isAbsolutePath(name))
        return false;
    const QFileInfo folder(QFileInfo(name).absolutePath());
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    return folder.isDir() && folder.ownerId() == ::getuid() && !(folder.permissions() & others);
}

} // namespace

SingleInstance::Claim SingleInstance::claimOrForward(const QStringList& arguments, int timeoutMs) {
    m_forwardError.clear();
    {
        QLocalSocket socket;
        socket.connectToServer(m_name);
        if (socket.waitForConnected(timeoutMs))
            return forward(socket, arguments, timeoutMs) ? Claim::forwarded : Claim::notDelivered;
    }
    // Nobody answers: a socket left behind by a crash is removed before listening.
    QLocalServer::removeServer(m_name);
    m_server = std::make_unique<QLocalServer>();
    // In a folder only this user may enter (the runtime folder) the folder keeps others out;
    // elsewhere the socket itself is limited to the user, which costs a temporary folder and
    // a move on every start.
    if (!inPrivateFolder(m_name))
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        m_server.reset();
        return Claim::primary; // run alone rather than not at all
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::onConnection);
    return Claim::primary;
}

bool SingleInstance::forward(QLocalSocket& socket, const QStringList& arguments, int timeoutMs) {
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
    socket.write(message);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(timeoutMs)) {
            m_forwardError = QStringLiteral("Orvane is already running, but the hand-over to it failed: %1")
                                 .arg(socket.errorString());
            return false;
        }
    }
    socket.disconnectFromServer();
    return true;
}

void SingleInstance::onConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() < static_cast<qint64>(sizeof(quint32)))
                return;
            quint32 size = 0;
            {
                QDataStream header(socket->peek(sizeof(quint32)));
                header >> size;
            }
            if (size > maxMessageBytes) {
                socket->abort();
                return;
            }
            if (socket->bytesAvailable() < static_cast<qint64>(sizeof(quint32) + size))
                return;
            socket->read(sizeof(quint32));
            QStringList arguments;
            {
                QDataStream reader(socket->read(size));
                reader >> arguments;
            }
            socket->disconnectFromServer();
            Q_EMIT argumentsReceived(arguments);
        });
    }
}

} // namespace orvane
