#pragma once

// The small HTTP server on 127.0.0.1 that receives the browser's redirect at the end of the
// agent's sign-in, answers it with a short page and hands the redirect's values to the
// waiting sign-in.

#include "agent/core/AgentClock.h"
#include "api/core/Cancellation.h"
#include "api/core/SharedOutcome.h"

#include <chrono>
#include <memory>
#include <optional>
#include <QByteArray>
#include <qcoro/qcorotask.h>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class QIODevice;
class QTimer;

namespace orvane {

class NetworkListener;

struct LoopbackCallback {
    std::optional<QString> code;
    QString state;
    std::optional<QString> error;
    std::optional<QString> errorDescription;
    friend bool operator==(const LoopbackCallback&, const LoopbackCallback&) = default;
};

// What the sign-in needs of the listener. One wait at a time.
class LoopbackListening {
public:
    virtual ~LoopbackListening() = default;
    // Binds the first port of the list it can; fails with MCPOAuthError's loopbackUnavailable.
    virtual quint16 start(const QList<quint16>& ports) = 0;
    // The first accepted redirect to `path` carrying `state`; fails with authorizationTimedOut
    // after `timeout`, and with cancelled when `cancel` fires or the listener stops.
    virtual QCoro::Task<LoopbackCallback> waitForCallback(QString path, QString state,
                                                          std::chrono::milliseconds timeout,
                                                          CancellationToken cancel = {}) = 0;
    virtual void stop() = 0;
};

struct LoopbackAnswer {
    QByteArray status; // "200 OK", "400 Bad Request" or "404 Not Found"
    QByteArray page;
    std::optional<LoopbackCallback> callback;
};

struct LoopbackPages {
    static const QByteArray& connected();
    static const QByteArray& notConnected();
    static const QByteArray& expired();
    static const QByteArray& notFound();
};

QByteArray loopbackPage(const QString& title, const QString& body);
QByteArray loopbackHTTPResponse(const QByteArray& status, const QByteArray& page);
// The request target of a GET's request line, read from the first 8 KiB.
std::optional<QString> loopbackRequestTarget(const QByteArray& request);

// The listener on the IPv4 loopback address only. Its socket is made without address or port
// reuse, so no other socket shares the port while it listens. A connection is read until the
// end of its request line (at most 8 KiB, and for at most `requestTimeLimit`); the wait for the
// redirect runs on the agent clock, which counts the time the computer sleeps.
class NWLoopbackListener : public QObject, public LoopbackListening {
    Q_OBJECT
public:
    static constexpr qsizetype maxRequestBytes = 8192;
    static constexpr std::chrono::milliseconds requestTimeLimit{10000};
    // How long an answered connection waits for the browser to close it first, so that the
    // port is not left in TIME_WAIT on this side.
    static constexpr std::chrono::milliseconds closeGrace{2000};

    explicit NWLoopbackListener(AgentClock clock, QObject* parent = nullptr);
    ~NWLoopbackListener() override;

    quint16 start(const QList<quint16>& ports) override;
    QCoro::Task<LoopbackCallback> waitForCallback(QString path, QString state,
                                                  std::chrono::milliseconds timeout,
                                                  CancellationToken cancel = {}) override;
    void stop() override;

    // The answer for one request's bytes, given what the current wait expects.
    LoopbackAnswer answer(const QByteArray& request) const;
    // The listening socket's descriptor, or -1 when idle.
    qintptr socketDescriptor() const;

private:
    struct Expected {
        QString path;
        QString state;
    };
    struct Connection {
        QByteArray bytes;
        QTimer* limit = nullptr;
    };

    std::unique_ptr<NetworkListener> bind(quint16 port, QString* failure);
    void accept();
    void readFrom(QIODevice* socket);
    void handle(QIODevice* socket, bool peerClosed = false);
    void deliver(const LoopbackCallback& callback);
    void failWaiter(std::exception_ptr error);
    static QCoro::Task<void> runTimer(QPointer<NWLoopbackListener> self, AgentClock clock,
                                      std::chrono::milliseconds timeout, CancellationToken token,
                                      SharedOutcome<LoopbackCallback> waiter);

    AgentClock m_clock;
    std::unique_ptr<NetworkListener> m_server;
    QHash<QIODevice*, Connection> m_connections;
    std::optional<Expected> m_expected;
    std::optional<LoopbackCallback> m_pending;
    std::optional<SharedOutcome<LoopbackCallback>> m_waiter;
};

} // namespace orvane
