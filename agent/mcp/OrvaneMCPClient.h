#pragma once

#include "agent/mcp/JSONRPC.h"
#include "agent/mcp/MCPClientError.h"
#include "agent/mcp/MCPEventRecords.h"
#include "agent/mcp/MCPProtocolResults.h"
#include "agent/mcp/MCPRequestLogEntry.h"
#include "agent/mcp/MCPTokenSource.h"
#include "api/core/Cancellation.h"
#include "api/core/ClientInfo.h"
#include "api/core/HTTPTransfer.h"
#include "api/core/ServerEnvironment.h"
#include "api/core/WorkerPool.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QJsonValue>
#include <QStringList>
#include <QUrl>

class QNetworkAccessManager;

namespace orvane {

// The raw answer of one exchange with the MCP endpoint.
struct MCPExchange {
    QByteArray body;
    HTTPResponse response;
    std::optional<qint64> requestId; // the id the request was sent with
    // An event stream its holder has read already: the response's data and its parse, both of
    // which may point into `body`. Decoding takes them instead of reading the stream again.
    // post() leaves it empty (the server's requests are answered as the stream arrives).
    struct StreamReading {
        std::optional<QByteArray> payload;
        std::shared_ptr<const JsonDom> document;
    };
    std::optional<StreamReading> stream;
};

// Reads an answer's event stream as it arrives, for what cannot wait for its end: the server's
// requests, each owed an answer at once (a server may hold its result until its ping is
// answered), and the response to the request, which ends the reading. The stream's lines and
// events are read as the whole answer's decoding reads them; an event whose data passes
// `longestJudged` bytes is left to that decoding.
class MCPStreamWatcher {
public:
    static constexpr qsizetype longestJudged = 256 * 1024;
    struct ServerRequest {
        QJsonValue id;
        bool ping = false; // any other request is refused as an unknown method
        friend bool operator==(const ServerRequest&, const ServerRequest&) = default;
    };

    explicit MCPStreamWatcher(std::optional<qint64> requestId)
        : m_requestId(requestId) {}
    // The requests whose events `piece` completes, in order; none once the response has come.
    QList<ServerRequest> feed(QByteArrayView piece);
    bool responded() const { return m_responded; }

    // The top level of one JSON object read as its bytes come, for an event too long to parse
    // here: whether it is a JSON-RPC message, whether it has a method, and its id's text.
    class TopLevel {
    public:
        void feed(QByteArrayView bytes);
        bool isResponseTo(std::optional<qint64> requestId) const;

    private:
        void endMember();

        int m_depth = 0;
        bool m_inString = false;
        bool m_escaped = false;
        bool m_expectKey = false;
        bool m_inKey = false;
        bool m_inValue = false;
        QByteArray m_key;
        QByteArray m_value; // the text of the id's value, as it stands
        bool m_jsonrpc = false;
        bool m_method = false;
        bool m_error = false;
        bool m_closed = false;
        std::optional<QByteArray> m_id;
    };

private:
    void endLine();
    void endEvent();
    // The event's data has grown past longestJudged: from here it is only scanned.
    void startScan();

    std::optional<qint64> m_requestId;
    QByteArray m_line;          // the line read so far
    bool m_lineTooLong = false; // its data is past longestJudged
    bool m_afterCR = false;     // a CR ended the last piece: an LF opening this one is its pair
    bool m_firstLine = true;
    QList<QByteArray> m_data;
    qsizetype m_dataBytes = 0;
    bool m_eventTooLong = false;
    std::optional<TopLevel> m_scan; // the scan of a too-long event
    bool m_responded = false;
    QList<ServerRequest> m_found;
};

// The agent's door to the service's MCP endpoint: JSON-RPC 2.0 by HTTP POST. Lives on the main
// thread and is shared: every operation keeps the client alive until it ends. Each operation
// makes sure the handshake (initialize) is done, takes a token from the token source, posts
// once, and after an HTTP 401 refreshes the token once and posts once more. Every failure
// leaves as one MCPClientError (a token source's error of another kind passes unchanged).
// Operations may run at the same time, each with its own request id.
class OrvaneMCPClient : public std::enable_shared_from_this<OrvaneMCPClient> {
public:
    static inline const QString protocolVersion = QStringLiteral("2025-11-25");
    static inline const QString clientName = QStringLiteral("orvane-linux-agent");
    static constexpr double requestTimeout = 45.0; // seconds, every call but a poll
    // The time-out is the longest an exchange may go without progress; the whole exchange may
    // take this many times as long, however steadily the answer comes (a server's keep-alive
    // comments on a stuck call, say).
    static constexpr double deadlineFactor = 2.0;
    // Seconds an answer to a server's request on a call's stream may take in all.
    static constexpr double serverRequestAnswerDeadline = 10.0;

    using LogSink = std::function<void(const MCPRequestLogEntry&)>;

    // `urlSession` carries every request: the agent's agentURLSession() in the application.
    static std::shared_ptr<OrvaneMCPClient> create(ServerEnvironment environment, ClientInfo clientInfo,
                                                   std::shared_ptr<MCPTokenSource> tokenSource,
                                                   QNetworkAccessManager* urlSession);

    const ServerEnvironment& environment() const { return m_environment; }
    const ClientInfo& clientInfo() const { return m_clientInfo; }
    // The environment's base address with the path component "mcp" appended.
    QUrl endpoint() const;
    // The answer of the last successful initialize; none until the handshake is done.
    const std::optional<MCPInitializeResult>& initializeResult() const { return m_initializeResult; }
    // Replaces the request log's sink; none reinstalls MCPRequestLogEntry::log.
    void setLogSink(LogSink sink = {});

    // Every call performs the exchange and keeps its answer.
    QCoro::Task<MCPInitializeResult> initialize(CancellationToken cancel = {});
    // All pages joined in order; at most 10 pages are fetched.
    QCoro::Task<QList<MCPToolInfo>> listTools(CancellationToken cancel = {});
    // A tool call with any argument record that encodes to JSON.
    template <class A>
    QCoro::Task<MCPCallToolResult> callTool(QString name, const A& arguments, CancellationToken cancel = {}) {
        CallToolParams<A> params{name, arguments};
        return send<MCPCallToolResult>(QStringLiteral("tools/call"), std::optional(std::move(params)), name,
                                       requestTimeout, true, std::move(cancel));
    }
    // A tool call whose arguments are free JSON.
    QCoro::Task<MCPCallToolResult> invokeTool(QString name, JSONValue arguments,
                                              CancellationToken cancel = {});
    QCoro::Task<MCPEventsList> listEvents(CancellationToken cancel = {});
    QCoro::Task<MCPSubscription> subscribe(MCPSubscribeRequest request, CancellationToken cancel = {});
    // The wait is clamped into 0…25000 ms and the limit into 1…100; the request may take the
    // wait plus 20 seconds.
    QCoro::Task<MCPPollResult> poll(std::optional<QStringList> subscriptionIds, qint64 waitMs, qint64 limit,
                                    std::optional<QStringList> ack, CancellationToken cancel = {});
    QCoro::Task<void> unsubscribe(MCPUnsubscribeRequest request, CancellationToken cancel = {});

    // The calling pattern of every operation, for any parameter and result record.
    // `handshake`: run initialize first when it has not been done, and send the protocol
    // version header.
    template <class R, class P>
    QCoro::Task<R> send(QString method, std::optional<P> params, std::optional<QString> tool, double timeout,
                        bool handshake, CancellationToken cancel = {}) {
        std::optional<QJsonValue> json = encodeParams(params);
        return sendDecoded<R>(std::move(method), std::move(json), std::move(tool), timeout, handshake,
                              std::move(cancel));
    }

    // The raw exchange of the calling pattern: handshake, token, POST, one refresh and repeat
    // after a 401 (a second 401 throws unauthorized). The answer is not judged.
    QCoro::Task<MCPExchange> exchange(QString method, std::optional<QJsonValue> params,
                                      std::optional<QString> tool, double timeout, bool handshake,
                                      CancellationToken cancel = {});
    // One POST with one log entry. Takes the next request id first.
    QCoro::Task<MCPExchange> post(QString method, std::optional<QJsonValue> params,
                                  std::optional<QString> tool, QString token, double timeout,
                                  bool includeProtocolVersion, CancellationToken cancel = {});

    // ---- reading answers --------------------------------------------------------------------

    // The typed result of an answer, or the MCPClientError it amounts to. `requestId` picks the
    // response out of an event stream; without it the stream's first response is taken.
    template <class R>
    static R decodeResponse(const QString& method, const QByteArray& body, const HTTPResponse& response,
                            std::optional<qint64> requestId = std::nullopt) {
        return decodeChecked<R>(method, checkedAnswer(method, body, response, requestId));
    }
    // decodeResponse of an exchange, taking the reading of its event stream when it has one.
    template <class R>
    static R decodeExchange(const QString& method, const MCPExchange& answer) {
        const MCPExchange::StreamReading* stream = answer.stream ? &*answer.stream : nullptr;
        return decodeChecked<R>(
            method, checkedAnswer(method, answer.body, answer.response, answer.requestId, stream));
    }
    template <class R>
    static R decodeChecked(const QString& method, const std::shared_ptr<const JsonDom>& document) {
        try {
            JSONRPCResponse<R> envelope =
                JsonCodec<JSONRPCResponse<R>>::decode(JsonRef(document.get(), 0), CodingPath());
            if (!envelope.result)
                throw MCPClientError::decoding(QStringLiteral("The response had neither result nor error"));
            return std::move(*envelope.result);
        } catch (const DecodingError& error) {
            throw decodingFailure(method, error);
        }
    }
    // Answers at least this long are decoded on a worker thread, so that a long tool list never
    // holds up the window; shorter ones on the caller's thread, sparing the two thread hops.
    static constexpr qsizetype workerDecodeBytes = 256 * 1024;
    // decodeResponse on a worker thread for a long answer: the caller goes on on its own thread
    // with the result or the error. A call cancelled while its answer was decoded ends as
    // cancelled.
    template <class R>
    static QCoro::Task<R> decodeAnswer(QString method, MCPExchange answer, CancellationToken cancel) {
        if (answer.body.size() < workerDecodeBytes) {
            R decoded = decodeExchange<R>(method, answer);
            co_return decoded;
        }
        struct Outcome {
            std::optional<R> value;
            std::exception_ptr failure;
        };
        auto outcome = std::make_shared<Outcome>();
        std::function<void()> work = [outcome, method, answer = std::move(answer)] {
            try {
                outcome->value.emplace(decodeExchange<R>(method, answer));
            } catch (...) {
                outcome->failure = std::current_exception();
            }
        };
        co_await WorkerPool::run(std::move(work));
        if (cancel.isCancelled())
            throw MCPClientError::cancelled();
        if (outcome->failure)
            std::rethrow_exception(outcome->failure);
        R result = std::move(*outcome->value);
        co_return result;
    }
    // The bytes of the JSON-RPC response in a body: the body itself, or the data of the
    // event in an event stream that carries the response to `requestId` (any response without
    // one). The server's notifications and requests on the stream are passed over. None for an
    // empty body or a stream without data.
    static std::optional<QByteArray> jsonRPCPayload(const QByteArray& body,
                                                    const std::optional<QString>& contentType,
                                                    std::optional<qint64> requestId = std::nullopt);
    // The ids of the server's "ping" requests on an event stream before the response to
    // `requestId`, in order; each is owed an empty result.
    static QList<QJsonValue> serverPings(const QByteArray& body, const std::optional<QString>& contentType,
                                         std::optional<qint64> requestId);
    // The JSON-RPC error code in a plain JSON body of at most 65,535 bytes.
    static std::optional<qint64> rpcErrorCode(const QByteArray& body);

private:
    OrvaneMCPClient(ServerEnvironment environment, ClientInfo clientInfo,
                    std::shared_ptr<MCPTokenSource> tokenSource, QNetworkAccessManager* urlSession);

    template <class P>
    std::optional<QJsonValue> encodeParams(const std::optional<P>& params) {
        if (!params)
            return std::nullopt;
        try {
            return encodeValue<P>(*params);
        } catch (...) {
            ++m_nextId; // a request that cannot be written still uses up its id
            throw;
        }
    }

    template <class R>
    QCoro::Task<R> sendDecoded(QString method, std::optional<QJsonValue> params, std::optional<QString> tool,
                               double timeout, bool handshake, CancellationToken cancel) {
        auto self = shared_from_this();
        MCPExchange answer =
            co_await exchange(method, std::move(params), std::move(tool), timeout, handshake, cancel);
        R result = co_await decodeAnswer<R>(method, std::move(answer), cancel);
        co_return result;
    }

    // Steps of decodeResponse that do not depend on the result type: the status, the
    // JSON-RPC error object and the payload's parse. Gives the parsed payload of a 2xx answer.
    static std::shared_ptr<const JsonDom> checkedAnswer(const QString& method, const QByteArray& body,
                                                        const HTTPResponse& response,
                                                        std::optional<qint64> requestId,
                                                        const MCPExchange::StreamReading* stream = nullptr);
    struct EventStreamReading {
        std::optional<QByteArray> payload;
        std::shared_ptr<const JsonDom> document; // the payload parsed, when it was read as JSON
        QList<QJsonValue> pings;
    };
    static EventStreamReading readEventStream(const QByteArray& body, std::optional<qint64> requestId);
    // Answers one request the server made on the stream of a call: a ping with an empty
    // result, anything else with "Method not found". How the server takes it changes nothing.
    QCoro::Task<void> answerServerRequest(MCPStreamWatcher::ServerRequest request, QString token,
                                          bool includeProtocolVersion, CancellationToken cancel);
    // A POST to the endpoint with the headers every message of ours carries.
    HTTPRequest postRequest(const QString& token, bool includeProtocolVersion) const;
    static MCPClientError decodingFailure(const QString& method, const DecodingError& error);

    QCoro::Task<QString> tokenFromSource(bool refresh, QString refused, CancellationToken cancel);
    class CallLimit;
    // tokenFromSource within a call's limit: its deadline passing fails it as a time-out.
    QCoro::Task<QString> tokenWithin(bool refresh, QString refused, const CallLimit& limit);

    ServerEnvironment m_environment;
    ClientInfo m_clientInfo;
    std::shared_ptr<MCPTokenSource> m_tokenSource;
    QNetworkAccessManager* m_urlSession;
    qint64 m_nextId = 1;
    std::optional<MCPInitializeResult> m_initializeResult;
    LogSink m_logSink;
};

// A "Retry-After" value in seconds: a number (negative gives 0) or an HTTP date (past gives 0).
std::optional<double> parseRetryAfterHeader(const std::optional<QString>& value);

} // namespace orvane
