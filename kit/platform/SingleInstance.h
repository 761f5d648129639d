#pragma once

#include <memory>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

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
    bool isPrimary() const { return m_server != nullptr; }
    // Why the last hand-over failed, for the person; empty after a success.
    const QString& forwardError() const { return m_forwardError; }

Q_SIGNALS:
    // Arguments a later process handed over.
    void argumentsReceived(const QStringList& arguments);

private:
    bool forward(QLocalSocket& socket, const QStringList& arguments, int timeoutMs);
    void onConnection();

    QString m_name;
    std::unique_ptr<QLocalServer> m_server;
    QString m_forwardError;
};

} // namespace orvane
