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
#include <QSet>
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
    // A tab of a sign-in that connected, answered after it was over.
    static const QByteArray& alreadyConnected();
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
    LoopbackConnectionEnds reversed() const { return {remoteAddress, remotePort, localAddress, localPort}; }
    friend bool operator==(const LoopbackConnectionEnds&, const LoopbackConnectionEnds&) = default;
};
// One TCP socket as the kernel lists it (sock_diag, or the text of /proc/net/tcp or tcp6, where
// an IPv6 socket shows IPv4 ends mapped). Sockets of IPv6 ends that are not mapped are not
// listed: they cannot be connected to the IPv4 listener.
struct LoopbackSocket {
    LoopbackConnectionEnds ends; // as the socket sees them
    int state = 0;               // the kernel's TCP state: 1 ESTABLISHED … 6 TIME_WAIT, 8 CLOSE_WAIT …
    uint owner = 0;              // uid
    bool held = false;           // a program still holds it (it has an inode)
    friend bool operator==(const LoopbackSocket&, const LoopbackSocket&) = default;
};
// Who asked for a start address, by the socket at the other end of the listener's connection.
enum class LoopbackAsker {
    person,    // a socket of this user: the person's browser, or another program of theirs
    otherUser, // a socket of another user
    gone,      // its program closed it (the listener's end has its FIN, or it has no inode): it reads nothing
    unfound,   // the connection is open, yet the kernel lists no socket at its other end
    unchecked, // the kernel could not be asked and its tables not read
};
// The sockets of a kernel connection table's text (/proc/net/tcp or tcp6).
QList<LoopbackSocket> loopbackTableSockets(const QByteArray& table);
// Who asked through the connection whose listener end is `listenerEnd`, from the kernel's list of
// sockets, `person` being this user's uid. A socket waiting out TIME_WAIT is no one's.
LoopbackAsker loopbackAsker(const QList<LoopbackSocket>& sockets, const LoopbackConnectionEnds& listenerEnd,
                            uint person);
// Where the kernel's lists are read from: the kernel itself (sock_diag: the socket at the
// other end by its address pair, then every socket with the connection's ports, as `ss` asks),
// else the tables. Tests take either away.
struct LoopbackSocketSources {
    // The sockets the kernel lists with the connection's ports, either way round; none when it
    // cannot be asked.
    std::function<std::optional<QList<LoopbackSocket>>(const LoopbackConnectionEnds& listenerEnd)> kernel;
    QStringList tables; // IPv4's first; a missing IPv6 table is one with no socket
    static LoopbackSocketSources system();
};
// The kernel's list: the asking socket, or the listener's end once the asker's FIN has come, looked
// up by their address pairs (`lookUpFirst`); else every socket with the connection's ports.
std::optional<QList<LoopbackSocket>> loopbackKernelSockets(const LoopbackConnectionEnds& listenerEnd,
                                                           bool lookUpFirst = true);
LoopbackAsker loopbackAsker(const LoopbackConnectionEnds& listenerEnd,
                            const LoopbackSocketSources& sources = LoopbackSocketSources::system());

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

    // Who asked through the connection given by its ends as the listener sees them: only the
    // person's own program gets the consent page; another user's one may have read a start
    // address off the browser's command line.
    using PeerCheck = std::function<LoopbackAsker(const LoopbackConnectionEnds& listenerEnd)>;
    static LoopbackAsker whoAsked(const LoopbackConnectionEnds& listenerEnd);
    // How long late tabs are answered after the sign-in ended.
    static constexpr std::chrono::milliseconds lateAnswerTime{20000};

    // How the sign-in ends when its start address is used a second time.
    static MCPOAuthError startAddressReused();
    // How it ends when a start address is asked for by another user's program.
    static MCPOAuthError startAddressForeign();
    // What the person is told when another user's program asked for a start address once the
    // sign-in's outcome was decided.
    static QString startAddressForeignAfterCheck();
    // How it ends when the program that asked for a start address could not be told, because
    // the kernel could not be asked and its tables not read (`looked` false), or because it
    // lists no socket at the other end of an open connection.
    static MCPOAuthError startAddressUnchecked(bool looked);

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
    bool otherUserAskedSinceCheck() const override { return m_otherUserSinceCheck; }

    // The answer for one request's bytes, given what the current wait expects.
    LoopbackAnswer answer(const QByteArray& request) const;
    // The listening socket's descriptor, or -1 when idle.
    qintptr socketDescriptor() const;
    // Connections open now, answered ones included.
    int openConnectionCount() { return openConnections(); }
    // Tabs of the sign-in waiting for its end to be answered.
    int heldTabCount() const;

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
    // The answer to a request for a start address, when `bytes` is one; none written yet when
    // `held` is set.
    std::optional<QByteArray> answerStart(const QByteArray& bytes, QIODevice* socket, bool* held);
    // Who asked through `socket`; a connection without ends any more is gone.
    LoopbackAsker asker(QIODevice* socket) const;
    // The answer to a tab of the sign-in once it has ended: how it ended.
    QByteArray endedAnswer() const;
    // The answer to a request after the sign-in ended, when it is one of that sign-in's.
    std::optional<QByteArray> lateAnswer(const QByteArray& bytes) const;
    // Writes `response` and leaves the connection for the browser to close.
    void respond(QIODevice* socket, const QByteArray& response, bool peerClosed);
    // Answers the connections held until the sign-in's end.
    void answerHeld();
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
    // The redirect accepted for the current wait: the same one again is answered alike; another,
    // from the same page or another one, is not taken.
    std::optional<LoopbackCallback> m_accepted;
    QHash<QString, StartAddress> m_starts;
    // What the sign-in had, for its late tabs: its start addresses' keys, its states.
    QSet<QString> m_signInKeys;
    QStringList m_signInStates;
    QString m_signInPath;
    // How the sign-in ended (connected or not); none while it runs.
    std::optional<bool> m_ended;
    // The start addresses' check has passed: the outcome waits only for the tokens' write.
    bool m_decided = false;
    bool m_otherUserSinceCheck = false;
    CancellationSource m_lateAnswers;
    // How the sign-in ended while no wait was suspended: the next wait, or the check of the start
    // addresses, fails with it.
    std::exception_ptr m_pendingFailure;
    std::optional<Expected> m_expected;
    std::optional<LoopbackCallback> m_pending;
    std::optional<SharedOutcome<LoopbackCallback>> m_waiter;
};

} // namespace orvane
