#include "ai/providers/ModelServerTransport.h"

#include "api/core/NetworkRequests.h"

#include <cstring>

namespace orvane {

ModelServerTransportError::ModelServerTransportError(URLError error)
    : m_error(error)
    , m_what(error.localizedDescription().toUtf8()) {}

void LineSplitter::feed(const char* bytes, qsizetype size, std::deque<QByteArray>& out) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c != '\n' && c != '\r')
            continue;
        if (!m_partial.isEmpty()) {
            m_partial.append(bytes + start, i - start);
            out.push_back(std::move(m_partial));
            m_partial = QByteArray();
        } else if (i > start) {
            out.emplace_back(bytes + start, i - start);
        }
        start = i + 1;
    }
    if (start < size)
        m_partial.append(bytes + start, size - start);
}

std::optional<QByteArray> LineSplitter::finish() {
    if (m_partial.isEmpty())
        return std::nullopt;
    QByteArray last = std::move(m_partial);
    m_partial = QByteArray();
    return last;
}

NetworkLineStream::NetworkLineStream(std::unique_ptr<NetworkReply> reply, CancellationToken cancel,
                                     double timeoutSeconds)
    : m_reply(std::move(reply)) {
    m_idle.setSingleShot(true);
    m_idle.setInterval(static_cast<int>(timeoutSeconds * 1000));
    connect(&m_idle, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        m_reply->abort();
    });
    m_reply->metaDataChanged = [this] {
        m_headReceived = true;
        m_idle.start();
        wake();
    };
    connect(m_reply->device(), &QIODevice::readyRead, this, &NetworkLineStream::read);
    m_reply->uploadProgress = [this](qint64, qint64) { m_idle.start(); };
    m_reply->finished = [this] { finish(); };
    m_idle.start();
    m_cancelHook = cancel.onCancelled(this, [this] {
        m_cancelled = true;
        if (!m_reply->isFinished())
            m_reply->abort();
    });
}

NetworkLineStream::~NetworkLineStream() {
    QObject::disconnect(m_cancelHook);
    // Dropping the reply abandons the request if it still runs: the consumer stopped.
    m_reply.reset();
}

void NetworkLineStream::wake() {
    if (!m_reader || m_wakePosted)
        return;
    m_wakePosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_wakePosted = false;
            if (auto reader = std::exchange(m_reader, nullptr))
                reader.resume();
        },
        Qt::QueuedConnection);
}

void NetworkLineStream::read() {
    m_headReceived = true;
    m_idle.start();
    const QByteArray bytes = m_reply->device()->readAll();
    const size_t before = m_lines.size();
    m_splitter.feed(bytes.constData(), bytes.size(), m_lines);
    if (m_lines.size() != before)
        wake();
}

void NetworkLineStream::finish() {
    if (m_finished)
        return;
    // What came before the end; an aborted reply is closed and has nothing more to give.
    if (m_reply->device()->isOpen())
        read();
    m_idle.stop();
    const QNetworkReply::NetworkError error = m_reply->error();
    // The caller's stop wins over whatever the abort looks like, and an expired timer is a
    // time-out, not a cancellation.
    if (m_cancelled)
        m_failure = URLError{URLError::cancelled};
    else if (m_timedOut)
        m_failure = URLError{URLError::timedOut};
    else if (error == QNetworkReply::OperationCanceledError)
        m_failure = URLError{URLError::cancelled};
    else if (isConnectionError(error))
        m_failure = URLError{urlErrorCode(error)};
    if (!m_failure) {
        // A last line without a terminator still counts; one cut off by a failure does not.
        if (auto last = m_splitter.finish())
            m_lines.push_back(std::move(*last));
    }
    m_finished = true;
    wake();
}

QCoro::Task<int> NetworkLineStream::head() {
    while (!m_headReceived && !m_finished) {
        Wait wait{this};
        co_await wait;
    }
    if (!m_headReceived && m_failure)
        throw ModelServerTransportError(*m_failure);
    const std::optional<int> status = m_reply->status();
    if (!status && m_failure)
        throw ModelServerTransportError(*m_failure);
    co_return status.value_or(0);
}

QCoro::Task<std::optional<QByteArray>> NetworkLineStream::next() {
    for (;;) {
        if (!m_lines.empty()) {
            std::optional<QByteArray> line(std::move(m_lines.front()));
            m_lines.pop_front();
            co_return line;
        }
        if (m_finished) {
            if (m_failure)
                throw ModelServerTransportError(*m_failure);
            co_return std::nullopt;
        }
        Wait wait{this};
        co_await wait;
    }
}

namespace {

// A request to a model server over plain HTTP (one on this computer or the local network) goes
// on a connection of its own. Qt writes a body in pieces of 16 KiB, on sockets it does not let us
// set to low delay; on a kept-alive connection each piece after the first then waits for the
// server's delayed acknowledgement of the one before (some 40 ms: a chat's request with its tool
// definitions is tens of KiB), while a new connection's first segments are acknowledged at once.
// Opening one costs a fraction of a millisecond there; over HTTPS (a hosted server, where a new
// handshake would cost more than the wait) the connection is kept.
HTTPRequest onFreshConnection(HTTPRequest request) {
    if (request.url.scheme() == QLatin1String("http"))
        request.headers.set("Connection", "close");
    return request;
}

} // namespace

NetworkOllamaTransport::NetworkOllamaTransport(QNetworkAccessManager* network)
    : m_network(network)
    , m_shared(network == nullptr) {}

QNetworkAccessManager* NetworkOllamaTransport::network() const {
    return m_shared ? sharedNetworkAccessManager() : m_network.get();
}

QCoro::Task<ModelServerLines> NetworkOllamaTransport::lines(HTTPRequest request, CancellationToken cancel) {
    QNetworkAccessManager* manager = network();
    if (cancel.isCancelled() || (!manager && !m_shared))
        throw ModelServerTransportError(URLError{URLError::cancelled});
    request = onFreshConnection(std::move(request));
    std::unique_ptr<NetworkReply> reply = sendRequest(manager, request.url, request);
    if (!reply) // no network module: nothing can be sent (the reason is in the log)
        throw ModelServerTransportError(URLError{URLError::unknown});
    auto stream = std::make_unique<NetworkLineStream>(std::move(reply), cancel, request.timeout);
    const int status = co_await stream->head();
    ModelServerLines result;
    result.status = status;
    result.lines = std::move(stream);
    co_return result;
}

QCoro::Task<ModelServerData> NetworkOllamaTransport::data(HTTPRequest request, CancellationToken cancel) {
    QNetworkAccessManager* manager = network();
    if (!manager && !m_shared)
        throw ModelServerTransportError(URLError{URLError::cancelled});
    request = onFreshConnection(std::move(request));
    const HTTPOutcome outcome = co_await performTransfer(manager, std::move(request), cancel);
    if (outcome.failure != HTTPOutcome::Failure::none)
        throw ModelServerTransportError(outcome.error);
    ModelServerData result;
    result.status = outcome.response.status;
    result.body = outcome.body;
    co_return result;
}

} // namespace orvane
