#pragma once

#include <map>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QDeadlineTimer;
class QSocketNotifier;

namespace orvane {

// One running application per person. The first process listens on a local socket that
// only its own user can reach; a second one (started with an orvane:// link, say) hands
// its arguments over and exits.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Claim {
        primary,      // nobody else listens: this process is the application
        forwarded,    // the running instance took the arguments; this process ends
        notDelivered, // an instance runs but did not get the arguments (see forwardError())
    };

    // The largest hand-over, arguments encoded: far above any single argument the system
    // passes to a process, yet a bound on what the running instance buffers per connection.
    static constexpr qint64 maxMessageBytes = 1024 * 1024;

    // `name` defaults to a per-user socket in the runtime folder.
    explicit SingleInstance(QString name = defaultName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString defaultName();

    // Becomes the primary instance unless one is already listening, in which case the
    // arguments are sent to it.
    Claim claimOrForward(const QStringList& arguments, int timeoutMs = 2000);
    bool isPrimary() const { return m_listener >= 0; }
    // Why the last hand-over failed, for the person; empty after a success.
    const QString& forwardError() const { return m_forwardError; }

Q_SIGNALS:
    // Arguments a later process handed over.
    void argumentsReceived(const QStringList& arguments);

private:
    // A later process's hand-over, as far as it has arrived.
    struct Connection {
        QSocketNotifier* notifier = nullptr;
        QByteArray received;
    };

    bool forward(int socket, const QStringList& arguments, const QDeadlineTimer& deadline);
    bool listen(const QString& path);
    void acceptConnections();
    void receive(int socket);
    void drop(int socket);

    QString m_name;
    QString m_forwardError;
    int m_listener = -1;
    QSocketNotifier* m_listenerNotifier = nullptr;
    // The socket file this instance made, known by its inode so that only it is removed at the end.
    QByteArray m_socketPath;
    quint64 m_socketDevice = 0;
    quint64 m_socketInode = 0;
    std::map<int, Connection> m_connections; // by descriptor
};

} // namespace orvane
