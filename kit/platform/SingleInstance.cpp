#include "kit/platform/SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace orvane {

namespace {

constexpr qint64 kMaxMessageBytes = 64 * 1024;

} // namespace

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

bool SingleInstance::claimOrForward(const QStringList& arguments, int timeoutMs) {
    {
        QLocalSocket socket;
        socket.connectToServer(m_name);
        if (socket.waitForConnected(timeoutMs)) {
            QByteArray payload;
            {
                QDataStream writer(&payload, QIODevice::WriteOnly);
                writer << arguments;
            }
            QDataStream out(&socket);
            out << static_cast<quint32>(payload.size());
            socket.write(payload);
            socket.flush();
            socket.waitForBytesWritten(timeoutMs);
            socket.disconnectFromServer();
            return false;
        }
    }
    // Nobody answers: a socket left behind by a crash is removed before listening.
    QLocalServer::removeServer(m_name);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        m_server.reset();
        return true; // run alone rather than not at all
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::onConnection);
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
            if (size > kMaxMessageBytes) {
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
