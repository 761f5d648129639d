#include "agent/mcp/OrvaneMCPClient.h"

#include "agent/core/AgentLog.h"
#include "agent/core/AgentNetwork.h"
#include "api/core/APIError.h"
#include "api/core/OrvaneCoding.h"

#include <bit>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QThreadPool>
#include <QTimer>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace orvane {

namespace {

const QString initializeMethod = QStringLiteral("initialize");

// What a token source's failure amounts to: the client's own errors pass, the sign-in's
// error becomes its client error, cancellations become `cancelled`, other transfer failures
// `transport`; anything else passes unchanged.
[[noreturn]] void rethrowAsClientError(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const MCPClientError&) {
        throw;
    } catch (const MCPClientErrorConvertible& convertible) {
        throw convertible.clientError();
    } catch (const URLError& error) {
        if (error.code == URLError::cancelled)
            throw MCPClientError::cancelled();
        throw MCPClientError::transport(error.code);
    } catch (const APIError& error) {
        if (error.isCancelled())
            throw MCPClientError::cancelled();
        if (const auto urlError = error.urlError()) {
            if (urlError->code == URLError::cancelled)
                throw MCPClientError::cancelled();
            throw MCPClientError::transport(urlError->code);
        }
        throw;
    }
}

// What one event's data is, as far as picking the response goes; a request of the server
// other than ping is owed an error.
enum class EventKind { response, otherResponse, ping, request, otherMessage, unreadable };

// Qt's reader takes some texts the project's reader refuses (raw control characters, say); an
// event that only Qt's reader takes is still judged by it, as it always was.
EventKind qtEventKind(const QByteArray& data, std::optional<qint64> requestId, QJsonValue* pingId) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return EventKind::unreadable;
    const QJsonObject object = document.object();
    if (object.contains(QLatin1StringView("method"))) {
        const QJsonValue id = object.value(QLatin1StringView("id"));
        if (id.isDouble() || id.isString()) {
            *pingId = id;
            return object.value(QLatin1StringView("method")).toString() == QLatin1StringView("ping")
                       ? EventKind::ping
                       : EventKind::request;
        }
        return EventKind::otherMessage;
    }
    if (!requestId)
        return EventKind::response;
    const QJsonValue id = object.value(QLatin1StringView("id"));
    if (id.isNull() && object.contains(QLatin1StringView("error")))
        return EventKind::response;
    if (id.isDouble() && id.toDouble() == static_cast<double>(*requestId))
        return EventKind::response;
    return EventKind::otherResponse;
}

// The kind of one event's data, read once; the parsed document of a response is kept so that
// it is not read again.
EventKind eventKind(const QByteArray& data, std::optional<qint64> requestId, QJsonValue* pingId,
                    std::shared_ptr<const JsonDom>* parsed) {
    std::shared_ptr<const JsonDom> document;
    try {
        document = JsonDom::parse(data);
    } catch (const DecodingError&) {
        return qtEventKind(data, requestId, pingId);
    }
    const JsonRef object(document.get(), 0);
    if (!object.isObject())
        return EventKind::unreadable;
    if (const auto method = object.member(QLatin1StringView("method"))) {
        const auto id = object.member(QLatin1StringView("id"));
        if (id && (id->isDouble() || id->isString())) {
            *pingId = id->toQJsonValue();
            return method->stringEquals(QLatin1StringView("ping")) ? EventKind::ping : EventKind::request;
        }
        return EventKind::otherMessage; // a notification
    }
    EventKind kind = EventKind::otherResponse;
    const auto id = object.member(QLatin1StringView("id"));
    if (!requestId)
        kind = EventKind::response;
    // An error under a null id is the server's answer to a request it could not read.
    else if (id && id->isNull() && object.member(QLatin1StringView("error")))
        kind = EventKind::response;
    else if (id && id->isDouble() && id->toDouble() == static_cast<double>(*requestId))
        kind = EventKind::response;
    if (kind == EventKind::response)
        *parsed = std::move(document);
    return kind;
}

// An event stream's lines end at CR, LF or CRLF only: servers write U+2028, U+2029 and NEL raw
// inside JSON strings. In UTF-8 neither CR nor LF is ever part of a longer sequence, so the
// lines are found in the bytes themselves.
qsizetype lineEnd(const char* data, qsizetype from, qsizetype size) {
#if defined(__SSE2__)
    // A long response is one line: sixteen bytes at a time.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    while (size - from >= 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
        const __m128i breaks = _mm_or_si128(_mm_cmpeq_epi8(chunk, lf), _mm_cmpeq_epi8(chunk, cr));
        if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(breaks)))
            return from + std::countr_zero(mask);
        from += 16;
    }
#endif
    while (from < size && data[from] != '\n' && data[from] != '\r')
        ++from;
    return from;
}

// The length of the blank (a tab, or a character of the space separator category) that
// starts `text`, or 0; `text` is well-formed UTF-8.
qsizetype leadingBlank(QByteArrayView text) {
    if (text.isEmpty())
        return 0;
    const auto c = static_cast<unsigned char>(text[0]);
    if (c == ' ' || c == '\t')
        return 1;
    if (c < 0x80)
        return 0;
    const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    const QString character = QString::fromUtf8(text.first(std::min(length, text.size())));
    return character.size() == 1 && character[0].category() == QChar::Separator_Space ? length : 0;
}

qsizetype trailingBlank(QByteArrayView text) {
    if (text.isEmpty())
        return 0;
    const auto c = static_cast<unsigned char>(text.back());
    if (c == ' ' || c == '\t')
        return 1;
    if (c < 0x80)
        return 0;
    qsizetype start = text.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    return leadingBlank(text.sliced(start)) == text.size() - start ? text.size() - start : 0;
}

QByteArrayView trimmedData(QByteArrayView text) {
    for (qsizetype blank = leadingBlank(text); blank > 0; blank = leadingBlank(text))
        text = text.sliced(blank);
    for (qsizetype blank = trailingBlank(text); blank > 0; blank = trailingBlank(text))
        text.chop(blank);
    return text;
}

bool isEventStream(const std::optional<QString>& contentType) {
    return contentType && contentType->contains(QLatin1StringView("text/event-stream"), Qt::CaseInsensitive);
}

bool isBlank(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QStringView trimBlanks(QStringView text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// The error object of an answer, read as a whole JSON-RPC response with any result would read
// it: none when the payload is not such a response or has no error.
std::optional<JSONRPCErrorObject> peekErrorObject(const JsonDom& document) {
    const JsonRef root(&document, 0);
    if (!root.isObject())
        return std::nullopt;
    const auto error = root.member(QLatin1StringView("error"));
    if (!error || error->isNull())
        return std::nullopt;
    try {
        return decodeValue<JSONRPCErrorObject>(*error, CodingPath());
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

} // namespace

// ---- reading a stream as it arrives -------------------------------------------------------------

QList<MCPStreamWatcher::ServerRequest> MCPStreamWatcher::feed(QByteArrayView piece) {
    const char* bytes = piece.data();
    const qsizetype size = piece.size();
    qsizetype at = 0;
    while (at < size && !m_responded) {
        if (m_afterCR) {
            m_afterCR = false;
            if (bytes[at] == '\n') {
                ++at;
                continue;
            }
        }
        const qsizetype end = lineEnd(bytes, at, size);
        if (m_lineTooLong) {
            if (m_scan)
                m_scan->feed(QByteArrayView(bytes + at, end - at));
        } else {
            m_line.append(bytes + at, end - at);
            if (m_line.size() > longestJudged + 16) {
                // From here on the line is only scanned for what the message is.
                const bool marked = m_firstLine && m_line.startsWith("\xEF\xBB\xBF");
                const QByteArrayView line = QByteArrayView(m_line).sliced(marked ? 3 : 0);
                m_lineTooLong = line.startsWith("data:");
                if (m_lineTooLong) {
                    const bool earlierLines = m_eventTooLong || !m_data.isEmpty();
                    if (!m_eventTooLong) {
                        m_eventTooLong = true;
                        startScan();
                    }
                    if (m_scan && earlierLines)
                        m_scan->feed("\n");
                    if (m_scan)
                        m_scan->feed(line.sliced(5));
                    m_line = QByteArrayLiteral("data:");
                }
            }
        }
        if (end >= size)
            break; // the line goes on in the next piece
        m_afterCR = bytes[end] == '\r';
        at = end + 1;
        endLine();
    }
    return std::exchange(m_found, {});
}

void MCPStreamWatcher::endLine() {
    QByteArrayView line(m_line);
    if (m_firstLine && line.startsWith("\xEF\xBB\xBF"))
        line = line.sliced(3);
    m_firstLine = false;
    if (line.startsWith("data:")) {
        if (m_lineTooLong) {
            // scanned as it came
        } else if (!m_eventTooLong) {
            m_data.append(trimmedData(line.sliced(5)).toByteArray());
            m_dataBytes += m_data.last().size();
            if (m_dataBytes > longestJudged) {
                m_eventTooLong = true;
                startScan();
            }
        } else if (m_scan) {
            m_scan->feed("\n");
            m_scan->feed(line.sliced(5));
        }
    } else if (line.isEmpty()) {
        endEvent();
    }
    m_line.clear();
    m_lineTooLong = false;
}

void MCPStreamWatcher::startScan() {
    m_scan.emplace();
    for (qsizetype i = 0; i < m_data.size(); ++i) {
        if (i > 0)
            m_scan->feed("\n");
        m_scan->feed(m_data[i]);
    }
    if (!m_data.isEmpty())
        m_data = {QByteArray()}; // the event has data; what it was is in the scan
}

void MCPStreamWatcher::endEvent() {
    const bool tooLong = std::exchange(m_eventTooLong, false);
    const QList<QByteArray> data = std::exchange(m_data, {});
    const std::optional<MCPStreamTopLevel> scan = std::exchange(m_scan, std::nullopt);
    m_dataBytes = 0;
    if (tooLong) {
        // Its whole decoding comes once the exchange has ended, which the response ends.
        if (scan && scan->isResponseTo(m_requestId))
            m_responded = true;
        return;
    }
    if (data.isEmpty())
        return;
    QByteArray joined = data.join();
    if (!joined.contains("\"jsonrpc\""))
        return; // a keep-alive, a priming event: no message
    joined = data.join('\n');
    QJsonValue id;
    std::shared_ptr<const JsonDom> parsed;
    switch (eventKind(joined, m_requestId, &id, &parsed)) {
    case EventKind::response:
        m_responded = true;
        break;
    case EventKind::ping:
        m_found.append({id, true});
        break;
    case EventKind::request:
        m_found.append({id, false});
        break;
    default:
        break;
    }
}

void MCPStreamTopLevel::feed(QByteArrayView bytes) {
    for (const char c : bytes) {
        if (m_closed)
            return;
        if (m_inString) {
            if (m_inKey && m_key.size() < 16)
                m_key.append(c);
            else if (m_inValue && m_value.size() < 64)
                m_value.append(c);
            if (m_escaped)
                m_escaped = false;
            else if (c == '\\')
                m_escaped = true;
            else if (c == '"') {
                m_inString = false;
                if (m_inKey) {
                    m_key.chop(1);
                    m_inKey = false;
                }
            }
            continue;
        }
        if (m_depth == 1 && m_inValue && c != ',' && c != '}' && m_value.size() < 64)
            m_value.append(c);
        switch (c) {
        case '"':
            m_inString = true;
            if (m_depth == 1 && m_expectKey) {
                m_expectKey = false;
                m_inKey = true;
                m_key.clear();
            }
            break;
        case ':':
            if (m_depth == 1 && !m_inValue) {
                m_inValue = true;
                m_value.clear();
            }
            break;
        case '{':
        case '[':
            if (++m_depth == 1)
                m_expectKey = c == '{';
            break;
        case '}':
        case ']':
            if (m_depth == 1)
                endMember();
            if (--m_depth <= 0)
                m_closed = true;
            break;
        case ',':
            if (m_depth == 1) {
                endMember();
                m_expectKey = true;
            }
            break;
        default:
            break;
        }
    }
}

void MCPStreamTopLevel::endMember() {
    if (!m_inValue)
        return;
    m_inValue = false;
    const QByteArray value = m_value.trimmed();
    if (m_key == "jsonrpc")
        m_jsonrpc = true;
    else if (m_key == "method")
        m_method = true;
    else if (m_key == "error")
        m_error = value != "null";
    else if (m_key == "id")
        m_id = value;
}

bool MCPStreamTopLevel::isResponseTo(std::optional<qint64> requestId) const {
    if (!m_closed || !m_jsonrpc || m_method)
        return false;
    if (!requestId)
        return true;
    if (!m_id)
        return false;
    if (*m_id == "null")
        return m_error; // the server's answer to a request it could not read
    bool number = false;
    const double id = m_id->toDouble(&number);
    return number && id == static_cast<double>(*requestId);
}

std::shared_ptr<OrvaneMCPClient> OrvaneMCPClient::create(ServerEnvironment environment, ClientInfo clientInfo,
                                                         std::shared_ptr<MCPTokenSource> tokenSource,
                                                         QNetworkAccessManager* urlSession) {
    return std::shared_ptr<OrvaneMCPClient>(new OrvaneMCPClient(std::move(environment), std::move(clientInfo),
                                                                std::move(tokenSource), urlSession));
}

OrvaneMCPClient::OrvaneMCPClient(ServerEnvironment environment, ClientInfo clientInfo,
                                 std::shared_ptr<MCPTokenSource> tokenSource,
                                 QNetworkAccessManager* urlSession)
    : m_environment(std::move(environment))
    , m_clientInfo(std::move(clientInfo))
    , m_tokenSource(std::move(tokenSource))
    , m_urlSession(urlSession)
    , m_logSink(&MCPRequestLogEntry::log) {}

QUrl OrvaneMCPClient::endpoint() const {
    QUrl url = m_environment.baseURL;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + QStringLiteral("mcp"));
    return url;
}

void OrvaneMCPClient::setLogSink(LogSink sink) {
    m_logSink = sink ? std::move(sink) : LogSink(&MCPRequestLogEntry::log);
}

// ---- operations -------------------------------------------------------------------------------

QCoro::Task<MCPInitializeResult> OrvaneMCPClient::initialize(CancellationToken cancel) {
    auto self = shared_from_this();
    InitializeParams params;
    params.protocolVersion = protocolVersion;
    params.clientInfo.name = clientName;
    params.clientInfo.version = m_clientInfo.version;
    std::optional<QJsonValue> json = encodeParams(std::optional(params));
    const QString method = initializeMethod;
    MCPExchange answer =
        co_await exchange(method, std::move(json), std::nullopt, requestTimeout, false, cancel);
    MCPInitializeResult result =
        co_await decodeAnswer<MCPInitializeResult>(method, std::move(answer), cancel);
    m_initializeResult = result;
    co_return result;
}

QCoro::Task<QList<MCPToolInfo>> OrvaneMCPClient::listTools(CancellationToken cancel) {
    auto self = shared_from_this();
    const QString method = QStringLiteral("tools/list");
    QList<MCPToolInfo> tools;
    std::optional<QString> cursor;
    bool longList = false;
    for (int page = 1;; ++page) {
        std::optional<ToolsListParams> params;
        if (cursor)
            params = ToolsListParams{*cursor};
        std::optional<QJsonValue> json = encodeParams(params);
        MCPExchange answer =
            co_await exchange(method, std::move(json), std::nullopt, requestTimeout, true, cancel);
        longList = longList || answer.body.size() >= workerDecodeBytes;
        MCPToolsList list = co_await decodeAnswer<MCPToolsList>(method, std::move(answer), cancel);
        tools.append(list.tools);
        if (!list.nextCursor || list.nextCursor->isEmpty())
            break;
        if (page == 10) {
            // What the handshake checks the inbox tools against may then lack some.
            qCInfo(AgentLog::mcp()).noquote()
                << QStringLiteral("Tool list cut at 10 pages; %1 tools came back").arg(tools.size());
            break;
        }
        cursor = list.nextCursor;
    }
    // The schemas are kept as text until first read, and the chat reads those of the tools it
    // offers on the main thread: a long list has them all read on a worker meanwhile, so the
    // chat finds them read rather than pausing the window for them.
    if (longList) {
        WorkerPool::instance()->start([tools] {
            for (const MCPToolInfo& tool : tools) {
                if (tool.inputSchema)
                    tool.inputSchema->value();
            }
        });
    }
    co_return tools;
}

QCoro::Task<MCPCallToolResult> OrvaneMCPClient::invokeTool(QString name, JSONValue arguments,
                                                           CancellationToken cancel) {
    return callTool(std::move(name), arguments, std::move(cancel));
}

QCoro::Task<MCPEventsList> OrvaneMCPClient::listEvents(CancellationToken cancel) {
    return send<MCPEventsList>(QStringLiteral("events/list"), std::optional(EmptyParams()), std::nullopt,
                               requestTimeout, true, std::move(cancel));
}

QCoro::Task<MCPSubscription> OrvaneMCPClient::subscribe(MCPSubscribeRequest request,
                                                        CancellationToken cancel) {
    return send<MCPSubscription>(QStringLiteral("events/subscribe"), std::optional(std::move(request)),
                                 std::nullopt, requestTimeout, true, std::move(cancel));
}

QCoro::Task<MCPPollResult> OrvaneMCPClient::poll(std::optional<QStringList> subscriptionIds, qint64 waitMs,
                                                 qint64 limit, std::optional<QStringList> ack,
                                                 CancellationToken cancel) {
    MCPPollRequest request(std::move(subscriptionIds), waitMs, limit, std::move(ack));
    const double timeout = static_cast<double>(request.waitMs) / 1000.0 + 20.0;
    return send<MCPPollResult>(QStringLiteral("events/poll"), std::optional(std::move(request)), std::nullopt,
                               timeout, true, std::move(cancel));
}

QCoro::Task<void> OrvaneMCPClient::unsubscribe(MCPUnsubscribeRequest request, CancellationToken cancel) {
    auto self = shared_from_this();
    const QString method = QStringLiteral("events/unsubscribe");
    std::optional<QJsonValue> json = encodeParams(std::optional(std::move(request)));
    MCPExchange answer =
        co_await exchange(method, std::move(json), std::nullopt, requestTimeout, true, cancel);
    // Any non-null result will do; it is not kept.
    co_await decodeAnswer<JSONValue>(method, std::move(answer), cancel);
}

// ---- the calling pattern ----------------------------------------------------------------------

QCoro::Task<QString> OrvaneMCPClient::tokenFromSource(bool refresh, QString refused,
                                                      CancellationToken cancel) {
    auto self = shared_from_this();
    std::exception_ptr failure;
    QString token;
    try {
        cancel.throwIfCancelled();
        if (refresh)
            token = co_await m_tokenSource->refreshAccessToken(refused, cancel);
        else
            token = co_await m_tokenSource->accessToken(cancel);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        rethrowAsClientError(failure);
    co_return token;
}

// The caller's cancel, or the call's deadline passing: what ends a wait of the call that is not
// its own transfer (which keeps its own deadline). Lives in the call's frame.
class OrvaneMCPClient::CallLimit {
public:
    CallLimit(double seconds, const CancellationToken& cancel) {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_passed = true;
            m_stop.cancel();
        });
        m_timer.start(static_cast<int>(std::max(seconds, 0.0) * 1000));
        m_hook = cancel.onCancelled(&m_timer, [this] { m_stop.cancel(); });
    }
    ~CallLimit() { QObject::disconnect(m_hook); }
    CallLimit(const CallLimit&) = delete;
    CallLimit& operator=(const CallLimit&) = delete;

    CancellationToken token() const { return m_stop.token(); }
    bool passed() const { return m_passed; }

private:
    QTimer m_timer;
    CancellationSource m_stop;
    QMetaObject::Connection m_hook;
    bool m_passed = false;
};

QCoro::Task<QString> OrvaneMCPClient::tokenWithin(bool refresh, QString refused, const CallLimit& limit) {
    std::exception_ptr failure;
    QString token;
    try {
        token = co_await tokenFromSource(refresh, std::move(refused), limit.token());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // A token that did not come by the call's deadline is the call timing out.
        if (limit.passed())
            throw MCPClientError::transport(URLError::timedOut);
        std::rethrow_exception(failure);
    }
    co_return token;
}

QCoro::Task<MCPExchange> OrvaneMCPClient::exchange(QString method, std::optional<QJsonValue> params,
                                                   std::optional<QString> tool, double timeout,
                                                   bool handshake, CancellationToken cancel) {
    auto self = shared_from_this();
    if (handshake && !m_initializeResult)
        co_await initialize(cancel);
    // The token is awaited within the call's deadline: a refresh that the token endpoint
    // trickles goes on for its other callers, but this call leaves.
    const CallLimit limit(timeout * deadlineFactor, cancel);
    const QString token = co_await tokenWithin(false, QString(), limit);
    MCPExchange first = co_await post(method, params, tool, token, timeout, handshake, cancel);
    if (first.response.status != 401)
        co_return first;
    const QString fresh = co_await tokenWithin(true, token, limit);
    MCPExchange second = co_await post(method, params, tool, fresh, timeout, handshake, cancel);
    if (second.response.status == 401)
        throw MCPClientError::unauthorized();
    co_return second;
}

HTTPRequest OrvaneMCPClient::postRequest(const QString& token, bool includeProtocolVersion) const {
    HTTPRequest request = agentRequest(endpoint(), QByteArrayLiteral("POST"));
    request.headers.set("Accept", "application/json, text/event-stream");
    request.headers.set("Content-Type", "application/json");
    request.headers.set("Authorization", "Bearer " + token.toUtf8());
    request.headers.set("User-Agent", m_clientInfo.userAgent().toUtf8());
    request.headers.set("X-Orvane-Client", m_clientInfo.clientHeader().toUtf8());
    if (includeProtocolVersion)
        request.headers.set("MCP-Protocol-Version", protocolVersion.toUtf8());
    return request;
}

QCoro::Task<MCPExchange> OrvaneMCPClient::post(QString method, std::optional<QJsonValue> params,
                                               std::optional<QString> tool, QString token, double timeout,
                                               bool includeProtocolVersion, CancellationToken cancel) {
    auto self = shared_from_this();
    const qint64 id = m_nextId++;
    HTTPRequest request = postRequest(token, includeProtocolVersion);
    request.timeout = timeout;
    QJsonObject envelope;
    envelope.insert(QLatin1StringView("jsonrpc"), QStringLiteral("2.0"));
    envelope.insert(QLatin1StringView("id"), id);
    envelope.insert(QLatin1StringView("method"), method);
    if (params)
        envelope.insert(QLatin1StringView("params"), *params);
    request.body = OrvaneCoding::serialize(envelope); // a body that cannot be written is sent nowhere

    // The stream is read as it comes: the server's requests are answered at once (it may hold
    // its result until they are), and the response ends the exchange.
    // Their answers are delivered before the call ends, as the server may expect.
    auto watcher = std::make_shared<MCPStreamWatcher>(id);
    auto answering = std::make_shared<std::vector<QCoro::Task<void>>>();
    std::weak_ptr<OrvaneMCPClient> client = self;
    // The answers to the server's requests end with the call: at its deadline, or when its
    // caller cancels.
    const CallLimit limit(timeout * deadlineFactor, cancel);
    const CancellationToken answersStop = limit.token();
    AgentStreaming streaming;
    streaming.deadline = timeout * deadlineFactor;
    streaming.received = [watcher, answering, client, token, includeProtocolVersion,
                          answersStop](const HTTPResponse& head, QByteArrayView piece) {
        if (head.status < 200 || head.status > 299 || !isEventStream(head.header("Content-Type")))
            return false;
        const QList<MCPStreamWatcher::ServerRequest> requests = watcher->feed(piece);
        if (const auto alive = client.lock()) {
            for (const MCPStreamWatcher::ServerRequest& request : requests)
                answering->push_back(
                    alive->answerServerRequest(request, token, includeProtocolVersion, answersStop));
        }
        return watcher->responded();
    };
    QElapsedTimer clock;
    clock.start();
    HTTPOutcome outcome =
        co_await performStreamingTransfer(m_urlSession, std::move(request), std::move(streaming), cancel);
    MCPRequestLogEntry entry;
    entry.method = method;
    entry.tool = tool;
    entry.duration = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    switch (outcome.failure) {
    case HTTPOutcome::Failure::none:
        entry.status = outcome.response.status;
        entry.rpcCode = rpcErrorCode(outcome.body);
        m_logSink(entry);
        break;
    case HTTPOutcome::Failure::cancelled:
        entry.failure = QStringLiteral("cancelled");
        m_logSink(entry);
        throw MCPClientError::cancelled();
    case HTTPOutcome::Failure::transport:
    case HTTPOutcome::Failure::responseTooLarge: {
        const int code = outcome.failure == HTTPOutcome::Failure::transport
                             ? outcome.error.code
                             : int(URLError::dataLengthExceedsMaximum);
        entry.failure = QStringLiteral("transport %1").arg(code);
        m_logSink(entry);
        throw MCPClientError::transport(code);
    }
    }
    for (QCoro::Task<void>& delivery : *answering)
        co_await delivery;
    // The result is in hand; a caller that left meanwhile still ends the call.
    if (cancel.isCancelled())
        throw MCPClientError::cancelled();
    MCPExchange answer{std::move(outcome.body), std::move(outcome.response), id, std::nullopt};
    co_return answer;
}

QCoro::Task<void> OrvaneMCPClient::answerServerRequest(MCPStreamWatcher::ServerRequest serverRequest,
                                                       QString token, bool includeProtocolVersion,
                                                       CancellationToken cancel) {
    auto self = shared_from_this();
    HTTPRequest request = postRequest(token, includeProtocolVersion);
    request.timeout = 10.0;
    request.deadline = serverRequestAnswerDeadline;
    QJsonObject envelope;
    envelope.insert(QLatin1StringView("jsonrpc"), QStringLiteral("2.0"));
    envelope.insert(QLatin1StringView("id"), serverRequest.id);
    if (serverRequest.ping) {
        envelope.insert(QLatin1StringView("result"), QJsonObject());
    } else {
        QJsonObject error;
        error.insert(QLatin1StringView("code"), qint64(JSONRPCErrorCode::methodNotFound));
        error.insert(QLatin1StringView("message"), QStringLiteral("Method not found"));
        envelope.insert(QLatin1StringView("error"), error);
    }
    request.body = OrvaneCoding::serialize(envelope);
    co_await performTransfer(m_urlSession, std::move(request), std::move(cancel));
}

// ---- reading answers ----------------------------------------------------------------------------

std::shared_ptr<const JsonDom> OrvaneMCPClient::checkedAnswer(const QString& method, const QByteArray& body,
                                                              const HTTPResponse& response,
                                                              std::optional<qint64> requestId,
                                                              const MCPExchange::StreamReading* stream) {
    const int status = response.status;
    std::optional<QByteArray> payload;
    std::shared_ptr<const JsonDom> document;
    const std::optional<QString> contentType = response.header("Content-Type");
    if (!body.isEmpty() && isEventStream(contentType)) {
        if (stream) {
            payload = stream->payload;
            document = stream->document;
        } else {
            EventStreamReading reading = readEventStream(body, requestId);
            payload = std::move(reading.payload);
            document = std::move(reading.document);
        }
    } else if (!body.isEmpty()) {
        payload = body;
    }
    std::optional<DecodingError> parseFailure;
    std::optional<JSONRPCErrorObject> error;
    if (payload) {
        try {
            if (!document)
                document = JsonDom::parse(*payload);
        } catch (const DecodingError& failure) {
            parseFailure = failure;
        }
        if (document)
            error = peekErrorObject(*document);
    }

    if (status == 429) {
        const auto retryAfter = parseRetryAfterHeader(response.header("Retry-After"));
        throw MCPClientError::rateLimited(retryAfter, error ? std::optional(error->message) : std::nullopt);
    }
    if (error) {
        switch (error->code) {
        case JSONRPCErrorCode::invalidParams:
            throw MCPClientError::invalidParams(error->message);
        case JSONRPCErrorCode::methodNotFound:
            throw MCPClientError::methodNotFound(method);
        case JSONRPCErrorCode::rateLimited: {
            std::optional<double> retryAfter = parseRetryAfterHeader(response.header("Retry-After"));
            if (!retryAfter && error->data) {
                if (const auto member = error->data->value(QStringLiteral("retryAfter")))
                    retryAfter = member->numberValue();
            }
            throw MCPClientError::rateLimited(retryAfter, error->message);
        }
        case JSONRPCErrorCode::forbidden:
        case JSONRPCErrorCode::accessDenied:
            throw MCPClientError::forbidden(error->message);
        default:
            throw MCPClientError::rpc(error->code, error->message);
        }
    }
    if (status >= 200 && status <= 299) {
        // A stream that ended without a message (none at all, a priming event, keep-alives)
        // was closed before the result: the server had the request, so the call may have been
        // carried out.
        if (!payload && isEventStream(contentType))
            throw MCPClientError::answerCut();
        if (!payload)
            throw MCPClientError::decoding(QStringLiteral("The response was not JSON"));
        if (parseFailure)
            throw decodingFailure(method, *parseFailure);
        return document;
    }
    const QString excerpt = QString::fromUtf8(body.left(300));
    if (status == 403)
        throw MCPClientError::forbidden(excerpt.isEmpty() ? QStringLiteral("Orvane refused this request.")
                                                          : excerpt);
    throw MCPClientError::http(status, excerpt);
}

MCPClientError OrvaneMCPClient::decodingFailure(const QString& method, const DecodingError& error) {
    return MCPClientError::decoding(method + QStringLiteral(": ") +
                                    QString::fromUtf8(error.what()).left(300));
}

std::optional<QByteArray> OrvaneMCPClient::jsonRPCPayload(const QByteArray& body,
                                                          const std::optional<QString>& contentType,
                                                          std::optional<qint64> requestId) {
    if (body.isEmpty())
        return std::nullopt;
    if (!isEventStream(contentType))
        return body;
    std::optional<QByteArray> payload = readEventStream(body, requestId).payload;
    if (payload) // its own copy: the reading's may be `body`'s bytes, and `body` may go first
        payload = QByteArray(payload->constData(), payload->size());
    return payload;
}

QList<QJsonValue> OrvaneMCPClient::serverPings(const QByteArray& body,
                                               const std::optional<QString>& contentType,
                                               std::optional<qint64> requestId) {
    if (body.isEmpty() || !isEventStream(contentType))
        return {};
    return readEventStream(body, requestId).pings;
}

OrvaneMCPClient::EventStreamReading OrvaneMCPClient::readEventStream(const QByteArray& body,
                                                                     std::optional<qint64> requestId) {
    EventStreamReading reading;
    // The stream is read as UTF-8 text: a body that is not well-formed, or that opens with a
    // byte order mark, is read as its text's UTF-8 (malformed bytes as U+FFFD, the mark dropped).
    QByteArray text = body;
    bool borrowed = true; // `text` is the caller's body, which outlives the reading
    if (!QByteArrayView(body).isValidUtf8() || body.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(body).toUtf8();
        borrowed = false;
    }
    const char* bytes = text.constData();
    const qsizetype size = text.size();
    QList<QByteArrayView> data;
    // Data with the marker that is not JSON: the answer when no response comes, so that its
    // decoding failure is reported.
    std::optional<QByteArray> unreadable;
    // A one-line event's data is read in place: a long response is not copied.
    const auto joined = [&data, borrowed](QByteArrayView separator) {
        if (data.size() == 1) {
            if (borrowed)
                return QByteArray::fromRawData(data.first().data(), data.first().size());
            return data.first().toByteArray();
        }
        QByteArray out;
        for (qsizetype i = 0; i < data.size(); ++i) {
            if (i > 0)
                out += separator;
            out += data[i];
        }
        return out;
    };
    const auto carriesMessage = [&data, &joined] {
        if (data.size() == 1)
            return data.first().contains("\"jsonrpc\"");
        return joined(QByteArrayView()).contains("\"jsonrpc\"");
    };
    // The kind of the event whose data is gathered; a response ends the reading.
    const auto judge = [&] {
        const QByteArray payload = joined("\n");
        QJsonValue pingId;
        switch (eventKind(payload, requestId, &pingId, &reading.document)) {
        case EventKind::response:
            reading.payload = payload;
            return true;
        case EventKind::ping:
            reading.pings.append(pingId);
            break;
        case EventKind::unreadable:
            if (!unreadable)
                unreadable = payload;
            break;
        case EventKind::request:
        case EventKind::otherResponse:
        case EventKind::otherMessage:
            break;
        }
        return false;
    };
    qsizetype start = 0;
    bool ended = false;
    bool sawData = false;
    for (;;) {
        const qsizetype end = lineEnd(bytes, start, size);
        const QByteArrayView line(bytes + start, end - start);
        if (line.startsWith("data:")) {
            data.append(trimmedData(line.sliced(5)));
            sawData = true;
        } else if (line.isEmpty() && !data.isEmpty()) {
            // The end of an event: only one that carries a JSON-RPC message is looked at; any
            // other (a keep-alive, say) is dropped.
            if (carriesMessage())
                ended = judge();
            data.clear();
        }
        if (ended || end >= size)
            break; // after the last line, which is empty when the text ends with a break
        start = end + ((bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n') ? 2 : 1);
    }
    if (reading.payload)
        return reading;
    if (!sawData) {
        // No event at all, but a JSON body under the stream's label: the server's message is
        // that body.
        const QByteArrayView trimmed = QByteArrayView(bytes, size).trimmed();
        if (trimmed.startsWith('{')) {
            reading.payload =
                borrowed ? QByteArray::fromRawData(trimmed.data(), trimmed.size()) : trimmed.toByteArray();
            return reading;
        }
    }
    if (!data.isEmpty()) { // an unterminated last event
        if (carriesMessage()) {
            judge();
        } else if (!unreadable) {
            unreadable = joined("\n");
        }
    }
    if (!reading.payload)
        reading.payload = unreadable;
    return reading;
}

std::optional<qint64> OrvaneMCPClient::rpcErrorCode(const QByteArray& body) {
    if (body.isEmpty() || body.size() > 65535)
        return std::nullopt;
    std::shared_ptr<const JsonDom> document;
    try {
        document = JsonDom::parse(body);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
    if (const auto error = peekErrorObject(*document))
        return error->code;
    return std::nullopt;
}

std::optional<double> parseRetryAfterHeader(const std::optional<QString>& value) {
    if (!value)
        return std::nullopt;
    const QString text = trimBlanks(*value).toString();
    if (text.isEmpty())
        return std::nullopt;
    bool isNumber = false;
    const double seconds = text.toDouble(&isNumber);
    if (isNumber)
        return std::isnan(seconds) || seconds < 0 ? 0.0 : seconds;
    // IMF-fixdate: "Sun, 06 Nov 1994 08:49:37 GMT".
    if (!text.endsWith(QLatin1StringView(" GMT")))
        return std::nullopt;
    const QDateTime parsed =
        QLocale::c().toDateTime(text.chopped(4), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"));
    if (!parsed.isValid())
        return std::nullopt;
    const QDateTime instant(parsed.date(), parsed.time(), QTimeZone::utc());
    const double remaining = static_cast<double>(QDateTime::currentDateTimeUtc().msecsTo(instant)) / 1000.0;
    return std::max(remaining, 0.0);
}

} // namespace orvane
