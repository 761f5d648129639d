/*
 * Sends the agent's HTTP requests and can read an answer while it is still arriving.
 * performStreamingTransfer is a coroutine that loops over redirect hops: each hop sends one
 * request, hooks timers and handlers to the reply, and waits in StreamEnded until the reply
 * finishes or the reader has enough. The handlers report back through flags in the coroutine's own
 * frame, so they are unhooked as soon as the wait is over. The flags and the reply's state then
 * give the outcome or lead to the next hop.
 */
#include "agent/core/AgentNetwork.h"

#include "api/core/NetworkRequests.h"

#include <coroutine>
#include <QCoreApplication>
#include <QTimer>
#include <utility>

namespace orvane {

QNetworkAccessManager* agentURLSession() {
    static NetworkManagerPointer session;
    // The first call has to come after the application object is built, as instance() is null
    // before that.
    if (!session.get())
        session = NetworkManagerPointer(makeEphemeralNetworkAccessManager(QCoreApplication::instance()));
    return session.get();
}

HTTPRequest agentRequest(const QUrl& url, const QByteArray& method) {
    HTTPRequest request;
    request.url = url;
    request.method = method;
    request.timeout = agentRequestTimeout;
    return request;
}

namespace {

// Resumes the transfer once its reply has finished, or once the reader has read enough;
// whichever comes first, only once.
struct StreamEnded {
    NetworkReply* reply;
    const bool* stopped;
    std::coroutine_handle<>* waiting;
    // A reply that has already finished may not call back again, so the coroutine then goes on
    // without suspending.
    bool await_ready() const noexcept { return reply->isFinished() || *stopped; }
    void await_suspend(std::coroutine_handle<> transfer) {
        *waiting = transfer;
        std::coroutine_handle<>* handle = waiting;
        reply->finished = [handle] { resume(handle); };
    }
    void await_resume() const noexcept {}
    static void resume(std::coroutine_handle<>* handle) {
        // The handle is emptied before the resume, because the resumed coroutine may run to its
        // end and free the frame that holds it. A second wake in the same hop finds it empty and
        // does nothing.
        if (*handle)
            std::exchange(*handle, {}).resume();
    }
};

HTTPOutcome failed(HTTPOutcome::Failure failure, URLError::Code code) {
    HTTPOutcome outcome;
    outcome.failure = failure;
    outcome.error = URLError{code};
    return outcome;
}

} // namespace

// The redirect rules are performTransfer's: never to another scheme than http(s), never from
// https down to http, no credentials to another host.
QCoro::Task<HTTPOutcome> performStreamingTransfer(QNetworkAccessManager* network, HTTPRequest request,
                                                  AgentStreaming streaming, CancellationToken cancel) {
    // url moves along with the redirects, while origin stays the address first asked for.
    QUrl url = request.url;
    const QUrl origin = request.url;
    QTimer deadline;
    deadline.setSingleShot(true);
    bool pastDeadline = false;
    double limit = streaming.deadline;
    // The shorter positive limit wins: 60 and 20 give 20, 0 and 20 give 20, and two zeros start no
    // timer. The timer is started once, before the loop, so redirects share the same allowance.
    if (request.deadline > 0 && (limit <= 0 || request.deadline < limit))
        limit = request.deadline;
    if (limit > 0)
        deadline.start(static_cast<int>(limit * 1000));
    for (int hop = 0;; ++hop) {
        if (cancel.isCancelled())
            co_return failed(HTTPOutcome::Failure::cancelled, URLError::cancelled);
        if (pastDeadline)
            co_return failed(HTTPOutcome::Failure::transport, URLError::timedOut);
        const std::unique_ptr<NetworkReply> reply =
            sendRequest(network ? network : sharedNetworkAccessManager(), url, request);
        if (!reply)
            co_return failed(HTTPOutcome::Failure::transport, URLError::unknown);

        HTTPOutcome outcome;
        bool timedOut = false;
        bool cancelled = false;
        bool tooLarge = false;
        bool stopped = false; // the reader has what it needs
        std::optional<HTTPResponse> head;
        std::coroutine_handle<> waiting;
        QObject wakeContext; // a wake still queued when the transfer has gone on is dropped
        QTimer idle;
        idle.setSingleShot(true);
        // Counts from the last progress, not from the start: with 45 seconds, an answer that
        // brings a piece every 30 seconds never trips it, which is why the overall deadline exists
        // as well.
        idle.setInterval(static_cast<int>(request.timeout * 1000));
        QObject::connect(&idle, &QTimer::timeout, reply->device(), [&] {
            timedOut = true;
            reply->abort();
        });
        const QMetaObject::Connection deadlineHook =
            QObject::connect(&deadline, &QTimer::timeout, reply->device(), [&] {
                pastDeadline = true;
                timedOut = true;
                reply->abort();
            });
        reply->uploadProgress = [&](qint64, qint64) { idle.start(); };
        reply->downloadProgress = [&](qint64 received, qint64 total) {
            idle.start();
            // An announced total over the limit ends the transfer early, before that many bytes
            // have arrived.
            if (request.maxResponseBytes &&
                (received > *request.maxResponseBytes || total > *request.maxResponseBytes)) {
                tooLarge = true;
                reply->abort();
            }
        };
        // The body is read as it comes, so that the reader sees each piece at once.
        const QMetaObject::Connection readHook =
            QObject::connect(reply->device(), &QIODevice::readyRead, [&] {
                if (stopped || tooLarge)
                    return;
                // Without a status there is no head to give the reader, so the bytes stay in the
                // device for a later read.
                const std::optional<int> status = reply->status();
                if (!status)
                    return;
                const QByteArray piece = reply->device()->readAll();
                outcome.body += piece;
                if (request.maxResponseBytes && outcome.body.size() > *request.maxResponseBytes) {
                    tooLarge = true;
                    reply->abort();
                    return;
                }
                if (!head)
                    head = HTTPResponse{*status, url, reply->headers()};
                // Redirects are followed, not read.
                if (isRedirect(*status) || !streaming.received || piece.isEmpty())
                    return;
                if (streaming.received(*head, piece)) {
                    stopped = true;
                    // The wake is queued rather than made here: resuming inside readyRead would
                    // let the coroutine destroy the reply while its device is still emitting the
                    // signal.
                    QTimer::singleShot(0, &wakeContext, [&waiting] { StreamEnded::resume(&waiting); });
                }
            });
        idle.start();
        const QMetaObject::Connection cancelHook = cancel.onCancelled(reply->device(), [&] {
            cancelled = true;
            reply->abort();
        });

        StreamEnded ended{reply.get(), &stopped, &waiting};
        co_await ended;
        // The handlers hold references to this hop's locals, and the deadline timer outlives the
        // hop, so everything is cut off before the outcome is worked out.
        QObject::disconnect(cancelHook);
        QObject::disconnect(deadlineHook);
        QObject::disconnect(readHook);
        idle.stop();
        reply->uploadProgress = nullptr;
        reply->downloadProgress = nullptr;
        reply->finished = nullptr;

        // Cancelling, an oversized body and a time-out all end in abort(), which Qt reports as the
        // same OperationCanceledError. The flags are therefore checked before the reply's error,
        // and cancellation wins if several are set.
        if (cancelled)
            co_return failed(HTTPOutcome::Failure::cancelled, URLError::cancelled);
        if (tooLarge)
            co_return failed(HTTPOutcome::Failure::responseTooLarge, URLError::dataLengthExceedsMaximum);
        if (timedOut)
            co_return failed(HTTPOutcome::Failure::transport, URLError::timedOut);
        const std::optional<int> answered = reply->status();
        // After an early stop the reply may still be running, so its error means nothing yet and
        // the rest of the body is left alone.
        if (!stopped) {
            const QNetworkReply::NetworkError error = reply->error();
            if (error == QNetworkReply::OperationCanceledError)
                co_return failed(HTTPOutcome::Failure::cancelled, URLError::cancelled);
            // Qt reports an HTTP status such as 404 as an error too; with a status present, only
            // what isConnectionError picks out fails the transfer, and the rest is returned as an
            // answer.
            if (!answered || isConnectionError(error))
                co_return failed(HTTPOutcome::Failure::transport, error == QNetworkReply::NoError
                                                                      ? URLError::badServerResponse
                                                                      : urlErrorCode(error));
            // Bytes that no readyRead handler took are added here, so the size limit is checked
            // once more.
            outcome.body += reply->device()->readAll();
            if (request.maxResponseBytes && outcome.body.size() > *request.maxResponseBytes)
                co_return failed(HTTPOutcome::Failure::responseTooLarge, URLError::dataLengthExceedsMaximum);
        }
        // answered holds a value on both ways here: the reader is called only once a status is
        // known, and the other branch has returned without one.
        outcome.response.status = *answered;
        outcome.response.url = url;
        outcome.response.headers = reply->headers();

        const RedirectStep step = nextRedirectHop(outcome.response, hop, origin, url, request);
        if (step == RedirectStep::answer)
            co_return outcome;
        if (step == RedirectStep::tooManyRedirects)
            co_return failed(HTTPOutcome::Failure::transport, URLError::httpTooManyRedirects);
    }
}

} // namespace orvane
