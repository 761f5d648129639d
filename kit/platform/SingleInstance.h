#pragma once

#include <memory>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;

namespace orvane {

// One running application per person. The first process listens on a local socket that
// only its own user can reach; a second one (started with an orvane:// link, say) hands
// its arguments over and exits.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `name` defaults to a per-user socket in the runtime folder.
    explicit SingleInstance(QString name = defaultName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    static QString defaultName();

    // Becomes the primary instance unless one is already listening, in which case the
    // arguments are sent to it and false is returned (the caller then exits).
    bool claimOrForward(const QStringList& arguments, int timeoutMs = 2000);
    bool isPrimary() const { return m_server != nullptr; }

Q_SIGNALS:
    // Arguments a later process handed over.
    void argumentsReceived(const QStringList& arguments);

private:
    void onConnection();

    QString m_name;
    std::unique_ptr<QLocalServer> m_server;
};

} // namespace orvane
