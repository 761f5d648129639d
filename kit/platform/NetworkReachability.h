#pragma once

#include <QNetworkInformation>
#include <QObject>

#include <functional>

namespace orvane {

// Reports whether the computer can reach the internet, each time the system tells.
class NetworkReachability : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~NetworkReachability() override = default;

    // Begins listening; later calls do nothing.
    virtual void start() = 0;

Q_SIGNALS:
    // One report of the network's state; the same state may be reported again.
    void reported(bool reachable);
};

// Qt's network information. Only a connection that reaches the internet counts as reachable; a
// local or site-only network does not. Without a backend there are no reports at all.
class QtNetworkReachability final : public NetworkReachability {
    Q_OBJECT
public:
    // Gives the network information to follow, or none when the system has no backend.
    using Load = std::function<QNetworkInformation*()>;

    explicit QtNetworkReachability(QObject* parent = nullptr);
    explicit QtNetworkReachability(Load load, QObject* parent = nullptr);

    void start() override;

    static bool isReachable(QNetworkInformation::Reachability reachability) {
        return reachability == QNetworkInformation::Reachability::Online;
    }
    // The system's backend that reports reachability, loaded once per process (with the
    // network module); none without one.
    static QNetworkInformation* loadSystemBackend();

private:
    Load m_load;
    bool m_started = false;
};

} // namespace orvane
