#pragma once

// A real HTTP/1.1 server on the loopback interface for tests: it records every request and
// answers from a script (status, headers, body, delay, dropped connection).

#include <functional>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

class QTcpSocket;

namespace orvane::test {

struct RecordedRequest {
    QByteArray method;
    QByteArray target; // the raw request target: encoded path and query
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QString path() const;  // encoded path, without the query
    QString query() const; // encoded query, without "?"
    std::optional<QByteArray> header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const { return header(name).has_value(); }
};

// Keeps answers back until the test releases it; an answer already released goes at once.
class AnswerHold {
public:
    void release();
    bool released() const { return m_released; }
    // Runs `write` now when released, else on release.
    void whenReleased(std::function<void()> write);

private:
    bool m_released = false;
    QList<std::function<void()>> m_waiting;
};

struct ScriptedResponse {
    int status = 200;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int delayMs = 0;
    std::shared_ptr<AnswerHold> hold; // when set, nothing is written until it is released
    bool dropConnection = false;      // close without answering
    bool resetConnection = false;     // the same, with a reset rather than an orderly close
    std::optional<QByteArray> raw;    // bytes written as they are, instead of an answer

    // A streamed body: when not empty, the body is sent with chunked encoding, one piece
    // after another, each after its own delay (counted from the piece before).
    struct Piece {
        int delayMs = 0;
        QByteArray bytes;
        std::shared_ptr<AnswerHold> hold; // when set, the piece and the rest wait for it
    };
    QList<Piece> pieces;
    bool dropAfterPieces = false; // close the connection after the last piece, unfinished

    static ScriptedResponse json(int status, const QByteArray& body,
                                 QList<std::pair<QByteArray, QByteArray>> headers = {});
};

// When `when` picks `request` and `response` is a success with a body, keeps only the first half
// of that body, sent as whole: what a client reads of a chunked answer whose connection closed
// halfway through it, which nothing tells from one that ended. `when` is cleared then, so it cuts
// one answer.
void cutAnswerOnce(std::function<bool(const RecordedRequest&)>& when, const RecordedRequest& request,
                   ScriptedResponse& response);

class TestHttpServer : public QObject {
    Q_OBJECT
public:
    explicit TestHttpServer(QObject* parent = nullptr);

    QUrl baseUrl() const; // http://127.0.0.1:<port>
    quint16 port() const;

    // Answers are taken from the queue in order; when it is empty, the handler answers,
    // and without a handler the answer is 404.
    void enqueue(ScriptedResponse response);
    void setHandler(std::function<ScriptedResponse(const RecordedRequest&)> handler);

    const QList<RecordedRequest>& requests() const { return m_requests; }
    const RecordedRequest& lastRequest() const { return m_requests.last(); }
    void clear() { m_requests.clear(); }
    // Connections the client closed before the server did.
    int closedByClient() const { return m_closedByClient; }

    // The next `times` connections are reset as they are accepted, before any request on them
    // is read; connections open now are closed, so the next request needs a new one.
    void refuseConnections(int times);
    // The next `times` requests that `matches` picks are reset once some of their body, at least
    // `afterBytes` but not all, has been read: the head arrived, the body was on its way.
    void cutRequestBodies(std::function<bool(const RecordedRequest&)> matches, qsizetype afterBytes,
                          int times = 1);

private:
    void onConnection();
    void onReadable(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const RecordedRequest& request);
    void writePieces(QPointer<QTcpSocket> socket, ScriptedResponse response, qsizetype index);

    QTcpServer m_server;
    QList<RecordedRequest> m_requests;
    QList<ScriptedResponse> m_queue;
    std::function<ScriptedResponse(const RecordedRequest&)> m_handler;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<QTcpSocket*> m_closing; // sockets the server itself closes
    int m_closedByClient = 0;
    int m_refusals = 0;
    std::function<bool(const RecordedRequest&)> m_cutMatches;
    qsizetype m_cutAfter = 0;
    int m_cuts = 0;
};

} // namespace orvane::test
