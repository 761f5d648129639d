#pragma once

// The small HTTP server on 127.0.0.1 that receives the browser's redirect at the end of the
// agent's sign-in, answers it with a short page and hands the redirect's values to the
// waiting sign-in.

#include "agent/core/AgentClock.h"
#include "agent/oauth/MCPOAuthError.h"
#include "api/core/Cancellation.h"
#include "api/core/SharedOutcome.h"

#include <chrono>
#include <exception>
#include <functional>
#include <map>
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
#include <QStringList>
#include <QUrl>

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
    // The first accepted redirect to `path` carrying `state`, or the state of a start address
    // (the callback's state says which); fails with authorizationTimedOut
    // after `timeout`, and with cancelled when `cancel` fires or the listener stops.
    virtual QCoro::Task<LoopbackCallback> waitForCallback(QString path, QString state,
                                                          std::chrono::milliseconds timeout,
                                                          CancellationToken cancel = {}) = 0;
    virtual void stop() = 0;
    // A one-time address on the listener that sends the browser on to `page`, so that the page
    // and its state never stand on a command line. `state` is the page's own: its redirect says
    // which address it came from, and the running wait takes it. It is answered until the
    // listener stops; a second use of it ends the sign-in with the `startAddressReused` notice.
    // None while idle.
    virtual QUrl startAddress(const QUrl& page, const QString& state) = 0;
    // Drops a start address no browser was opened on.
    virtual void withdrawStartAddress(const QUrl& address) = 0;
    // Throws how the sign-in ended since its redirect was taken: a start address used a second
    // time, or asked for by another user's program. The tokens are kept only when it does not.
    virtual void checkStartAddresses() = 0;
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
// A "302 Found" to `location`, with no body.
QByteArray loopbackRedirectResponse(const QUrl& location);
// The request target of a GET's request line, read from the first 8 KiB.
std::optional<QString> loopbackRequestTarget(const QByteArray& request);
// The answer for one request's bytes to a wait for the redirect to `path` carrying `state`, or
// one of `states`.
LoopbackAnswer loopbackAnswer(const QByteArray& request, const QString& path, const QString& state);
LoopbackAnswer loopbackAnswer(const QByteArray& request, const QString& path, const QStringList& states);
// The key of the start address a GET asks for ("/start/<key>"), if it asks for one.
std::optional<QString> loopbackStartKey(const QByteArray& request);
// The two ends of one TCP connection over IPv4, addresses in host order (127.0.0.1 is
// 0x7f000001), as seen from the socket whose ends they are.
struct LoopbackConnectionEnds {
    quint32 localAddress = 0;
    quint16 localPort = 0;
    quint32 remoteAddress = 0;
    quint16 remotePort = 0;
    friend bool operator==(const LoopbackConnectionEnds&, const LoopbackConnectionEnds&) = default;
};
// The owner (a uid) of the socket with these ends in a kernel connection table (the text of
// /proc/net/tcp or tcp6, where an IPv6 socket shows IPv4 ends mapped), none when no socket has
// them but one waiting out TIME_WAIT or one its program has closed.
std::optional<uint> loopbackSocketOwner(const QByteArray& table, const LoopbackConnectionEnds& ends);
// The same asked of the kernel for that one socket (sock_diag, as `ss` does), then read off the
// tables when the kernel does not answer with it; `looked` is false when neither could be read.
std::optional<uint> loopbackSocketOwner(const LoopbackConnectionEnds& ends, bool* looked = nullptr);

// The listener on the IPv4 loopback address only. Its socket allows address reuse, so that
// connections of an earlier sign-in waiting out TIME_WAIT do not hold the port; Linux still
// refuses a second listener on it. A connection is read until the end of its request line (at
// most 8 KiB, and for at most `requestTimeLimit`), and cut when it sends nothing for
// `idleLimit`; at most `maxConnections` are open at once, and at most `acceptsPerTurn` are
// taken from the kernel's queue per turn of the event loop. The idle limit and the wait for the
// redirect run on the agent clock, which counts the time the computer sleeps.
class NWLoopbackListener : public QObject, public LoopbackListening {
    Q_OBJECT
public:
    static constexpr qsizetype maxRequestBytes = 8192;
    static constexpr std::chrono::milliseconds requestTimeLimit{10000};
    // How long an answered connection waits for the browser to close it first, so that the
    // port is not left in TIME_WAIT on this side.
    static constexpr std::chrono::milliseconds closeGrace{2000};
    static constexpr std::chrono::milliseconds idleLimit{2000};
    // Open connections, answered or not; a new one beyond it closes the oldest idle one, but
    // none accepted in the same turn (its request may be on its way: a browser's, among a
    // flood of reconnecting connections) and no answered one whose page is not yet written.
    // While none can go, the next connection waits in the kernel's queue.
    static constexpr int maxConnections = 8;
    static constexpr int acceptsPerTurn = 8;
    static constexpr QLatin1StringView startPathPrefix{"/start/"};

    // Whether the connection that asked, given by its ends as the listener sees them, belongs
    // to a process of another user of the computer: a program that read a start address off the
    // browser's command line. A connection gone already cannot read an answer; it is not one.
    // When the owner cannot be looked up at all, the answer is yes.
    using PeerCheck = std::function<bool(const LoopbackConnectionEnds& asking)>;
    static bool otherUserAsked(const LoopbackConnectionEnds& asking);

    // How the sign-in ends when its start address is used a second time.
    static MCPOAuthError startAddressReused();
    // How it ends when a start address is asked for by another user's program.
    static MCPOAuthError startAddressForeign();

    explicit NWLoopbackListener(AgentClock clock, QObject* parent = nullptr,
                                PeerCheck otherUser = &NWLoopbackListener::otherUserAsked);
    ~NWLoopbackListener() override;

    quint16 start(const QList<quint16>& ports) override;
    QCoro::Task<LoopbackCallback> waitForCallback(QString path, QString state,
                                                  std::chrono::milliseconds timeout,
                                                  CancellationToken cancel = {}) override;
    void stop() override;
    QUrl startAddress(const QUrl& page, const QString& state) override;
    void withdrawStartAddress(const QUrl& address) override;
    void checkStartAddresses() override;

    // The answer for one request's bytes, given what the current wait expects.
    LoopbackAnswer answer(const QByteArray& request) const;
    // The listening socket's descriptor, or -1 when idle.
    qintptr socketDescriptor() const;
    // Connections open now, answered ones included.
    int openConnectionCount() { return openConnections(); }

private:
    struct Expected {
        QString path;
        QString state;
    };
    struct Connection {
        QByteArray bytes;
        QTimer* limit = nullptr;
        quint64 serial = 0; // accept order
        CancellationSource idle;
        quint64 turn = 0; // the turn of the event loop it was accepted in
    };
    struct StartAddress {
        QUrl page;
        QString state;
        int uses = 0;
    };

    std::unique_ptr<NetworkListener> bind(quint16 port, QString* failure);
    void accept();
    void readFrom(QIODevice* socket);
    void handle(QIODevice* socket, bool peerClosed = false);
    // The answer to a request for a start address, when `bytes` is one.
    std::optional<QByteArray> answerStart(const QByteArray& bytes, QIODevice* socket);
    // Whether a redirect carrying `state` may finish the sign-in: the wait's own state, or that
    // of a start address used once.
    bool mayFinish(const QString& state) const;
    void watchIdle(QIODevice* socket, Connection& connection);
    // Cuts connections until at most `keep` are open; false when the rest may not be cut yet.
    bool makeRoom(int keep);
    void nextTurn();
    void cut(QIODevice* socket);
    int openConnections();
    void deliver(const LoopbackCallback& callback);
    // Ends the sign-in: nothing of it is accepted any more, and its wait fails with `failure`.
    void endSignIn(std::exception_ptr failure);
    void failWaiter(std::exception_ptr error);
    static QCoro::Task<void> runTimer(QPointer<NWLoopbackListener> self, AgentClock clock,
                                      std::chrono::milliseconds timeout, CancellationToken token,
                                      SharedOutcome<LoopbackCallback> waiter);
    static QCoro::Task<void> runIdleTimer(QPointer<NWLoopbackListener> self, AgentClock clock,
                                          QIODevice* socket, quint64 serial, CancellationToken token);

    AgentClock m_clock;
    PeerCheck m_otherUser;
    std::unique_ptr<NetworkListener> m_server;
    quint16 m_port = 0;
    QHash<QIODevice*, Connection> m_connections;
    // Answered connections left for the browser to close, by accept order.
    struct Lingering {
        QPointer<QIODevice> socket;
    };
    std::map<quint64, Lingering> m_lingering;
    quint64 m_nextSerial = 0;
    quint64 m_turn = 0;
    int m_acceptedThisTurn = 0;
    bool m_turnDue = false;           // a next turn is queued
    bool m_pendingConnection = false; // the server holds an accepted connection not yet taken
    // The redirect accepted for the current wait: the same one again is answered alike; another,
    // from the same page or another one, is not taken.
    std::optional<LoopbackCallback> m_accepted;
    QHash<QString, StartAddress> m_starts;
    // How the sign-in ended while no wait was suspended: the next wait, or the check of the start
    // addresses, fails with it.
    std::exception_ptr m_pendingFailure;
    std::optional<Expected> m_expected;
    std::optional<LoopbackCallback> m_pending;
    std::optional<SharedOutcome<LoopbackCallback>> m_waiter;
};

} // namespace orvane
