/*
 * Sends one HTTP request through the network module and reduces whatever happens to a single
 * outcome. `performTransfer` is a coroutine that makes one pass for each sending: it sends,
 * suspends until the reply's `finished` callback resumes it, then sorts the result. Timers, the
 * size limit and cancellation only set flags and abort the reply; the code after the wait reads
 * those flags before it looks at the reply's own error. `nextRedirectHop` ends the loop or
 * rewrites the address and request in place, so changes made for one hop carry over to the later
 * ones.
 */
#include "api/core/HTTPTransfer.h"

#include "api/core/NetworkRequests.h"
#include "platform/NetworkModule.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace orvane {

namespace {

// Resumes the transfer once its reply has finished.
struct ReplyFinished {
    // Not owned: the transfer holds the reply and must keep it alive across the wait.
    NetworkReply* reply;
    // A reply that has already finished is not waited for, so the coroutine carries on without
    // suspending.
    bool await_ready() const noexcept { return reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> transfer) {
        reply->finished = [transfer] { transfer.resume(); };
    }
    void await_resume() const noexcept {}
};

bool sameOrigin(const QUrl& a, const QUrl& b) {
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == QLatin1StringView("https") ? 443 : 80) ==
               b.port(b.scheme() == QLatin1StringView("https") ? 443 : 80);
}

} // namespace

void HeaderList::set(const QByteArray& name, const QByteArray& value) {
    for (auto& pair : m_pairs) {
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0) {
            // The pair keeps its place in the order but takes the new spelling of the name.
            pair = {name, value};
            return;
        }
    }
    m_pairs.append({name, value});
}

void HeaderList::remove(const QByteArray& name) {
    m_pairs.removeIf([&](const auto& pair) { return pair.first.compare(name, Qt::CaseInsensitive) == 0; });
}

std::optional<QByteArray> HeaderList::value(const QByteArray& name) const {
    for (const auto& pair : m_pairs) {
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
            return pair.second;
    }
    return std::nullopt;
}

// When a header is repeated, the first one counts.
std::optional<QString> HTTPResponse::header(const QByteArray& name) const {
    for (const auto& pair : headers) {
        if (pair.first.compare(name, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(pair.second);
    }
    return std::nullopt;
}

URLError::Code urlErrorCode(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::TimeoutError:
        return URLError::timedOut;
    case QNetworkReply::ConnectionRefusedError:
        return URLError::cannotConnectToHost;
    case QNetworkReply::RemoteHostClosedError:
    // A request sent once whose connection closed before the answer: the stack would have
    // sent it again.
    case QNetworkReply::ContentReSendError:
        return URLError::networkConnectionLost;
    case QNetworkReply::HostNotFoundError:
        return URLError::cannotFindHost;
    case QNetworkReply::SslHandshakeFailedError:
        return URLError::secureConnectionFailed;
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return URLError::notConnectedToInternet;
    case QNetworkReply::ProtocolUnknownError:
        return URLError::unsupportedURL;
    case QNetworkReply::ProtocolFailure:
        return URLError::badServerResponse;
    case QNetworkReply::TooManyRedirectsError:
        return URLError::httpTooManyRedirects;
    default:
        return URLError::unknown;
    }
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Decides what follows an answer. `url` and `request` are changed only once every check has
// passed, so on `answer` and `tooManyRedirects` they are as they were.
RedirectStep nextRedirectHop(const HTTPResponse& response, int hop, const QUrl& origin, QUrl& url,
                             HTTPRequest& request) {
    if (!isRedirect(response.status))
        return RedirectStep::answer;
    const auto location = response.header("Location");
    if (!location || location->isEmpty())
        return RedirectStep::answer;
    const QUrl target = url.resolved(QUrl(*location));
    const QString scheme = target.scheme().toLower();
    const bool downgrade =
        url.scheme().toLower() == QLatin1StringView("https") && scheme != QLatin1StringView("https");
    if (!target.isValid() || (scheme != QLatin1StringView("https") && scheme != QLatin1StringView("http")) ||
        downgrade)
        return RedirectStep::answer; // not followed: the caller sees the redirect as the answer
    // `hop` counts the redirects already followed, from 0. With a limit of 10, hops 0 to 9 may
    // follow one more and hop 10 fails.
    if (hop >= request.maxRedirects)
        return RedirectStep::tooManyRedirects;
    // Compared with the first request's address, not the previous hop's. The headers are removed
    // from the request itself, so a later redirect back to the first origin does not bring them
    // back.
    if (!sameOrigin(target, origin)) {
        request.headers.remove("Authorization");
        request.headers.remove("x-workspace-id");
    }
    const int status = response.status;
    // 303 turns every method into a GET without a body, 301 and 302 only a POST. 307 and 308
    // repeat the method and body unchanged.
    if (status == 303 || ((status == 301 || status == 302) && request.method == "POST")) {
        request.method = "GET";
        request.body.reset();
        request.headers.remove("Content-Type");
    }
    url = target;
    return RedirectStep::follow;
}

// Tells a failed exchange from an HTTP error status. Qt reports a 404 as error 203, which is
// outside the range and so still counts as an answer; the two errors named here also lie outside
// it but mean the exchange itself failed.
bool isConnectionError(QNetworkReply::NetworkError error) {
    const int code = static_cast<int>(error);
    return (code >= 1 && code < 200) || error == QNetworkReply::ProtocolFailure ||
           error == QNetworkReply::ContentReSendError;
}

// Null when there is no module or manager; `performTransfer` reports that as a transport failure.
std::unique_ptr<NetworkReply> sendRequest(QNetworkAccessManager* network, const QUrl& url,
                                          const HTTPRequest& request) {
    NetworkModule* module = networkModule();
    if (!module || !network)
        return nullptr;
    return module->send(network, url, request.method, request.headers.pairs(), request.body, request.resend);
}

QNetworkAccessManager* makeEphemeralNetworkAccessManager(QObject* parent) {
    NetworkModule* module = networkModule();
    return module ? module->makeEphemeralManager(parent) : nullptr;
}

// Stays empty when there is no manager or no module to ask for its object.
NetworkManagerPointer::NetworkManagerPointer(QNetworkAccessManager* manager) {
    NetworkModule* module = manager ? networkModule() : nullptr;
    if (!module)
        return;
    m_manager = manager;
    m_object = module->managerObject(manager);
}

QNetworkAccessManager* sharedNetworkAccessManager() {
    static NetworkManagerPointer manager;
    // Checked on every call, so a manager that could not be made, or that the pointer no longer
    // gives, is made anew at the next use. The application object is passed as its parent.
    if (!manager.get())
        manager = NetworkManagerPointer(makeEphemeralNetworkAccessManager(QCoreApplication::instance()));
    return manager.get();
}

// The request and token are taken by value and live in the coroutine's frame, so the caller's own
// may go away during a wait. `network` is a bare pointer used again on every hop and has to
// outlive the transfer.
QCoro::Task<HTTPOutcome> performTransfer(QNetworkAccessManager* network, HTTPRequest request,
                                         CancellationToken cancel) {
    HTTPOutcome outcome;
    QUrl url = request.url;
    const QUrl origin = request.url;
    // Started once, ahead of the loop, so a single limit spans all hops and the extra sending: 2.5
    // gives 2500 ms in total. The idle timer below is made afresh for each pass.
    QTimer deadline;
    deadline.setSingleShot(true);
    bool pastDeadline = false;
    if (request.deadline > 0)
        deadline.start(static_cast<int>(request.deadline * 1000));
    bool sentAgain = false;
    for (int hop = 0;; ++hop) {
        // The cancel hook exists only while a reply is pending; this check catches a token that
        // was cancelled before the sending.
        if (cancel.isCancelled()) {
            outcome.failure = HTTPOutcome::Failure::cancelled;
            outcome.error = URLError{URLError::cancelled};
            co_return outcome;
        }
        if (pastDeadline) {
            outcome.failure = HTTPOutcome::Failure::transport;
            outcome.error = URLError{URLError::timedOut};
            co_return outcome;
        }
        const std::unique_ptr<NetworkReply> reply =
            sendRequest(network ? network : sharedNetworkAccessManager(), url, request);
        if (!reply) {
            // No network module: nothing can be sent (the reason is in the log).
            outcome.failure = HTTPOutcome::Failure::transport;
            outcome.error = URLError{URLError::unknown};
            co_return outcome;
        }

        bool timedOut = false;
        bool cancelled = false;
        bool tooLarge = false;
        QTimer idle;
        idle.setSingleShot(true);
        idle.setInterval(static_cast<int>(request.timeout * 1000));
        QObject::connect(&idle, &QTimer::timeout, reply->device(), [&] {
            // Set ahead of the abort, because aborting may finish the reply and resume the
            // coroutine at once, and the code after the wait needs the flag to know the cause.
            timedOut = true;
            reply->abort();
        });
        const QMetaObject::Connection deadlineHook =
            QObject::connect(&deadline, &QTimer::timeout, reply->device(), [&] {
                pastDeadline = true;
                timedOut = true;
                reply->abort();
            });
        // Progress in either direction restarts the countdown, so `timeout` measures silence and
        // not the length of the transfer.
        reply->uploadProgress = [&](qint64, qint64) { idle.start(); };
        reply->downloadProgress = [&](qint64 received, qint64 total) {
            idle.start();
            // The announced total is tested along with the bytes received, so a reply that
            // declares too much can be cut off early. A size equal to the limit passes: with 1000,
            // the first refused size is 1001.
            if (request.maxResponseBytes &&
                (received > *request.maxResponseBytes || total > *request.maxResponseBytes)) {
                tooLarge = true;
                reply->abort();
            }
        };
        idle.start();
        const QMetaObject::Connection cancelHook = cancel.onCancelled(reply->device(), [&] {
            cancelled = true;
            reply->abort();
        });

        ReplyFinished finished{reply.get()};
        co_await finished;
        // The hooks refer to this pass's reply and flags, which end with the pass, while the
        // deadline timer runs on into the next. They are taken down before the result is read, so
        // nothing can change a flag from here on.
        QObject::disconnect(cancelHook);
        QObject::disconnect(deadlineHook);
        idle.stop();
        reply->uploadProgress = nullptr;
        reply->downloadProgress = nullptr;
        reply->finished = nullptr;

        const QNetworkReply::NetworkError error = reply->error();
        const std::optional<int> answered = reply->status();
        // An aborted reply carries an error of its own, so the flags are asked first. Cancellation
        // comes before the others: a transfer both cancelled and timed out is reported as
        // cancelled.
        if (cancelled) {
            outcome.failure = HTTPOutcome::Failure::cancelled;
            outcome.error = URLError{URLError::cancelled};
            co_return outcome;
        }
        if (tooLarge) {
            outcome.failure = HTTPOutcome::Failure::responseTooLarge;
            co_return outcome;
        }
        if (timedOut) {
            outcome.failure = HTTPOutcome::Failure::transport;
            outcome.error = URLError{URLError::timedOut};
            co_return outcome;
        }
        if (error == QNetworkReply::OperationCanceledError) {
            outcome.failure = HTTPOutcome::Failure::cancelled;
            outcome.error = URLError{URLError::cancelled};
            co_return outcome;
        }
        // The stack sends a repeatable request again when its connection closes before the answer,
        // but not always: whether it does depends on when it notices the close and on an allowance
        // its connection spends on earlier losses. One that went out once is sent once more here,
        // on a fresh connection and as a request the stack never repeats, so that a request goes
        // out at most twice. A connection the server resets is reported closed or, when the reset
        // meets the stack as it reads, as an unknown network error.
        const bool lost =
            error == QNetworkReply::RemoteHostClosedError || error == QNetworkReply::UnknownNetworkError;
        // `sentAgain` is not reset by a redirect, so a whole transfer gets one extra sending, not
        // one for each hop. Any status, even with a lost connection, rules it out.
        if (!answered && lost && !sentAgain && reply->timesSent() < 2 &&
            isRepeatable(request.method, request.body.has_value(), request.resend)) {
            sentAgain = true;
            request.resend = Resend::once;
            // `continue` still runs the loop's increment: hop 0 becomes -1 and then 0 again, so
            // the extra sending uses up no redirect.
            --hop; // the same hop again, not a redirect
            continue;
        }
        // A status alone is not enough: when the connection fails after the headers, the transfer
        // fails instead of passing on a partial body. No status and no error becomes a bad server
        // response.
        if (!answered || isConnectionError(error)) {
            outcome.failure = HTTPOutcome::Failure::transport;
            outcome.error =
                URLError{error == QNetworkReply::NoError ? URLError::badServerResponse : urlErrorCode(error)};
            co_return outcome;
        }

        outcome.response.status = *answered;
        // Recorded before `nextRedirectHop` moves `url` on, so the response names the address that
        // gave it.
        outcome.response.url = url;
        outcome.response.headers = reply->headers();
        outcome.body = reply->device()->readAll();

        const RedirectStep step = nextRedirectHop(outcome.response, hop, origin, url, request);
        if (step == RedirectStep::answer)
            co_return outcome;
        // The outcome keeps the last redirect's status, headers and body next to the failure.
        if (step == RedirectStep::tooManyRedirects) {
            outcome.failure = HTTPOutcome::Failure::transport;
            outcome.error = URLError{URLError::httpTooManyRedirects};
            co_return outcome;
        }
    }
}

} // namespace orvane
