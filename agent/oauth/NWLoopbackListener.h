#pragma once

// The small HTTP server on 127.0.0.1 that receives the browser's redirect at the end of the
// agent's sign-in, answers it with a short page and hands the redirect's values to the
// waiting sign-in.

#include "agent/core/AgentClock.h"
#include "agent/oauth/LoopbackSignIn.h"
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
    // Ends the sign-in as `stop` does, but answers the late tabs of it for a short while first:
    // its redirects and start addresses get a page that says how it ended (`connected`), then
    // the listener stops.
    virtual void finishSignIn(bool connected) = 0;
    // A one-time address on the listener that sends the browser on to `page`, so that the page
    // and its state never stand on a command line. `state` is the page's own: its redirect says
    // which address it came from, and the running wait takes it. It is answered until the
    // sign-in ends: with the page only when the asking program is found to be the person's; a
    // second use of it ends the sign-in with the `startAddressReused` notice. None while idle
    // or once the sign-in has ended.
    virtual QUrl startAddress(const QUrl& page, const QString& state) = 0;
    // Drops a start address no browser was opened on.
    virtual void withdrawStartAddress(const QUrl& address) = 0;
    // Throws how the sign-in ended since its redirect was taken: a start address used a second
    // time, or asked for by another user's program or one that could not be told. The tokens
    // are kept only when it does not. Once it has passed, the sign-in's outcome is decided: its
    // start addresses lead to no consent page any more, and a later use of one ends nothing and
    // waits for the page of how the sign-in ended.
    virtual void checkStartAddresses() = 0;
    // Whether another user's program asked for a start address after the check passed.
    virtual bool otherUserAskedSinceCheck() const { return false; }
};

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
    static constexpr qsizetype maxRequestBytes = loopbackMaxRequestBytes;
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
    static constexpr QLatin1StringView startPathPrefix = loopbackStartPathPrefix;

    // Who asked through the connection given by its ends as the listener sees them: only the
    // person's own program gets the consent page; another user's one may have read a start
    // address off the browser's command line.
    using PeerCheck = std::function<LoopbackAsker(const LoopbackConnectionEnds& listenerEnd)>;
    static LoopbackAsker whoAsked(const LoopbackConnectionEnds& listenerEnd);
    // How long late tabs are answered after the sign-in ended.
    static constexpr std::chrono::milliseconds lateAnswerTime{20000};

    // How the sign-in ends when a start address is used a second time, asked for by another
    // user's program, or by one that could not be told (LoopbackSignIn says more).
    static MCPOAuthError startAddressReused() { return LoopbackSignIn::startAddressReused(); }
    static MCPOAuthError startAddressForeign() { return LoopbackSignIn::startAddressForeign(); }
    static QString startAddressForeignAfterCheck() { return LoopbackSignIn::startAddressForeignAfterCheck(); }
    static MCPOAuthError startAddressUnchecked(bool looked) {
        return LoopbackSignIn::startAddressUnchecked(looked);
    }

    explicit NWLoopbackListener(AgentClock clock, QObject* parent = nullptr,
                                PeerCheck whoAsked = &NWLoopbackListener::whoAsked);
    ~NWLoopbackListener() override;

    quint16 start(const QList<quint16>& ports) override;
    QCoro::Task<LoopbackCallback> waitForCallback(QString path, QString state,
                                                  std::chrono::milliseconds timeout,
                                                  CancellationToken cancel = {}) override;
    void stop() override;
    void finishSignIn(bool connected) override;
    QUrl startAddress(const QUrl& page, const QString& state) override;
    void withdrawStartAddress(const QUrl& address) override;
    void checkStartAddresses() override;
    bool otherUserAskedSinceCheck() const override { return m_signIn.otherUserAskedSinceCheck(); }

    // The answer for one request's bytes, given what the current wait expects.
    LoopbackAnswer answer(const QByteArray& request) const { return m_signIn.answer(request); }
    // The listening socket's descriptor, or -1 when idle.
    qintptr socketDescriptor() const;
    // Connections open now, answered ones included.
    int openConnectionCount() { return openConnections(); }
    // Tabs of the sign-in waiting for its end to be answered.
    int heldTabCount() const;

private:
    struct Connection {
        QByteArray bytes;
        QTimer* limit = nullptr;
        quint64 serial = 0; // accept order
        CancellationSource idle;
        quint64 turn = 0; // the turn of the event loop it was accepted in
    };

    std::unique_ptr<NetworkListener> bind(quint16 port, QString* failure);
    void accept();
    void readFrom(QIODevice* socket);
    void handle(QIODevice* socket, bool peerClosed = false);
    // Who asked through `socket`; a connection without ends any more is gone.
    LoopbackAsker asker(QIODevice* socket) const;
    // Writes `response` and leaves the connection for the browser to close.
    void respond(QIODevice* socket, const QByteArray& response, bool peerClosed);
    // Answers the connections held until the sign-in's end.
    void answerHeld();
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
    static QCoro::Task<void> runLateAnswers(QPointer<NWLoopbackListener> self, AgentClock clock,
                                            CancellationToken token);
    static QCoro::Task<void> runIdleTimer(QPointer<NWLoopbackListener> self, AgentClock clock,
                                          QIODevice* socket, quint64 serial, CancellationToken token);

    AgentClock m_clock;
    PeerCheck m_whoAsked;
    std::unique_ptr<NetworkListener> m_server;
    quint16 m_port = 0;
    QHash<QIODevice*, Connection> m_connections;
    // Answered connections left for the browser to close, by accept order.
    struct Lingering {
        QPointer<QIODevice> socket;
        bool held = false; // a tab of this sign-in answered once it has ended
    };
    std::map<quint64, Lingering> m_lingering;
    quint64 m_nextSerial = 0;
    quint64 m_turn = 0;
    int m_acceptedThisTurn = 0;
    bool m_turnDue = false;           // a next turn is queued
    bool m_pendingConnection = false; // the server holds an accepted connection not yet taken
    LoopbackSignIn m_signIn;
    CancellationSource m_lateAnswers;
    // How the sign-in ended while no wait was suspended: the next wait, or the check of the start
    // addresses, fails with it.
    std::exception_ptr m_pendingFailure;
    std::optional<LoopbackCallback> m_pending;
    std::optional<SharedOutcome<LoopbackCallback>> m_waiter;
};

} // namespace orvane
