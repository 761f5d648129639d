#pragma once

#include "api/core/APIError.h"
#include "api/core/Cancellation.h"
#include "api/core/HTTPTransfer.h"
#include "api/core/NetworkRequests.h"

#include <coroutine>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <QByteArray>
#include <qcoro/qcorotask.h>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QNetworkAccessManager;

namespace orvane {

class NetworkReply;

// A request that got no answer, or whose body stopped with a failure.
class ModelServerTransportError : public std::exception {
public:
    explicit ModelServerTransportError(URLError error);
    const URLError& error() const { return m_error; }
    bool isCancelled() const { return m_error.code == URLError::cancelled; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    URLError m_error;
    QByteArray m_what;
};

// The lines of a body as they arrive: each without its terminator (LF, CR or CR LF), as
// UTF-8 bytes. Blank lines are left out. Dropping the stream stops the request.
class LineStream {
public:
    virtual ~LineStream() = default;
    // The next line; none when the body has ended. Throws ModelServerTransportError when
    // the body stops with a failure (the lines before it have been delivered).
    virtual QCoro::Task<std::optional<QByteArray>> next() = 0;
};

struct ModelServerLines {
    int status = 0; // 0 when the answer is not HTTP
    std::unique_ptr<LineStream> lines;
};

struct ModelServerData {
    int status = 0;
    QByteArray body;
};

// How the two model-server back ends send HTTP requests. The callers build the whole
// request (address, method, headers, body, timeout) and judge the answer.
class OllamaTransport {
public:
    virtual ~OllamaTransport() = default;
    // Returns once the answer's head has arrived. Throws ModelServerTransportError.
    virtual QCoro::Task<ModelServerLines> lines(HTTPRequest request, CancellationToken cancel = {}) = 0;
    // Returns the whole body. Throws ModelServerTransportError.
    virtual QCoro::Task<ModelServerData> data(HTTPRequest request, CancellationToken cancel = {}) = 0;
};

// The transport over Qt's network access. Redirects are not followed for streamed
// answers: a redirect comes back as the answer's status.
class NetworkOllamaTransport final : public OllamaTransport {
public:
    // `network` none: the process-wide manager, made with the first request.
    explicit NetworkOllamaTransport(QNetworkAccessManager* network = nullptr);
    QCoro::Task<ModelServerLines> lines(HTTPRequest request, CancellationToken cancel = {}) override;
    QCoro::Task<ModelServerData> data(HTTPRequest request, CancellationToken cancel = {}) override;

private:
    // The manager to send on; none once the one given has gone.
    QNetworkAccessManager* network() const;

    NetworkManagerPointer m_network;
    bool m_shared = false;
};

// Splits bytes into lines, holding an unfinished line until its end arrives. Lines are cut
// at byte level, so a UTF-8 sequence split between two reads stays whole.
class LineSplitter {
public:
    // Appends the complete lines of `bytes` (blank ones left out) to `out`.
    void feed(const char* bytes, qsizetype size, std::deque<QByteArray>& out);
    // The unfinished last line, if any; the splitter is then empty.
    std::optional<QByteArray> finish();

private:
    QByteArray m_partial;
};

// The lines of one network reply, read as they arrive.
class NetworkLineStream final : public QObject, public LineStream {
public:
    NetworkLineStream(std::unique_ptr<NetworkReply> reply, CancellationToken cancel, double timeoutSeconds);
    ~NetworkLineStream() override;

    // Waits for the answer's head; throws when the request fails before it.
    QCoro::Task<int> head();
    QCoro::Task<std::optional<QByteArray>> next() override;

private:
    // Suspends the reader until `wake`.
    struct Wait {
        NetworkLineStream* stream;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> reader) noexcept { stream->m_reader = reader; }
        void await_resume() const noexcept {}
    };
    // Resumes a waiting reader from the event loop, never from inside a reply's signal, so
    // the reader may drop the stream at once. A deleted stream takes the call with it.
    void wake();
    void read();
    void finish();
    std::unique_ptr<NetworkReply> m_reply;
    QTimer m_idle;
    QMetaObject::Connection m_cancelHook;
    LineSplitter m_splitter;
    std::deque<QByteArray> m_lines;
    bool m_headReceived = false;
    bool m_finished = false;
    bool m_cancelled = false;
    bool m_timedOut = false;
    std::optional<URLError> m_failure;
    std::coroutine_handle<> m_reader;
    bool m_wakePosted = false;
};

} // namespace orvane
