#include "api/core/OrvaneClient.h"

#include "api/core/RandomBytes.h"
#include "api/core/TextTrim.h"
#include "api/core/WorkerPool.h"

#include <charconv>
#include <cmath>
#include <qcoro/qcorofuture.h>
#include <QElapsedTimer>
#include <QLoggingCategory>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(roadLog, "orvane.app.api.road")

QString trimmedSpaces(const QString& text) {
    // Spaces and tabs, not line breaks.
    const auto isBlank = [](QChar c) {
        return c.isSpace() && c != QLatin1Char('\n') && c != QLatin1Char('\r');
    };
    return trimmedWhere(text, isBlank);
}

} // namespace

QCoro::Task<void> OrvaneClient::runOnWorker(std::function<void()> work) {
    return WorkerPool::run(std::move(work));
}

std::shared_ptr<OrvaneClient> OrvaneClient::create(ServerEnvironment environment, ClientInfo clientInfo,
                                                   std::shared_ptr<TokenProvider> tokenProvider,
                                                   QNetworkAccessManager* network) {
    return std::shared_ptr<OrvaneClient>(
        new OrvaneClient(std::move(environment), std::move(clientInfo), std::move(tokenProvider), network));
}

OrvaneClient::OrvaneClient(ServerEnvironment environment, ClientInfo clientInfo,
                           std::shared_ptr<TokenProvider> tokenProvider, QNetworkAccessManager* network)
    : m_environment(std::move(environment))
    , m_clientInfo(std::move(clientInfo))
    , m_tokenProvider(std::move(tokenProvider))
    , m_network(network) {}

void OrvaneClient::setLogSink(RequestLogSink sink) {
    m_logSink = std::move(sink);
}

void OrvaneClient::log(const RequestLogEntry& entry) const {
    if (m_logSink)
        m_logSink(entry);
    else
        defaultRequestLogSink(entry);
}

QString OrvaneClient::sessionDigest(const QString& token) {
    return sha256Hex(token);
}

std::optional<double> OrvaneClient::parseRetryAfter(const std::optional<QString>& value,
                                                    const QDateTime& now) {
    if (!value)
        return std::nullopt;
    const QString text = trimmedSpaces(*value);
    if (text.isEmpty())
        return std::nullopt;
    // A decimal number in the C locale's spelling, whatever the person's locale is.
    const QByteArray latin = text.toLatin1();
    const char* first = latin.constData() + (latin.startsWith('+') ? 1 : 0);
    const char* last = latin.constData() + latin.size();
    double number = 0;
    const auto [end, error] = std::from_chars(first, last, number);
    if (end == last && first != last && (error == std::errc() || error == std::errc::result_out_of_range)) {
        if (error == std::errc::result_out_of_range)
            number = latin.contains("e-") || latin.contains("E-") ? 0.0 : HUGE_VAL;
        if (std::isnan(number) || number < 0)
            return 0.0;
        return number;
    }
    // yyyy-MM-ddTHH:mm:ss with "Z" or an offset such as +0100; no fractions, no colon.
    const bool zulu = text.size() == 20 && text.endsWith(QLatin1Char('Z'));
    const bool offset =
        text.size() == 24 && (text.at(19) == QLatin1Char('+') || text.at(19) == QLatin1Char('-'));
    if (!zulu && !offset)
        return std::nullopt;
    const auto instant = OrvaneCoding::parseISO8601(text);
    if (!instant)
        return std::nullopt;
    return std::max(0.0, static_cast<double>(now.msecsTo(*instant)) / 1000.0);
}

Resend OrvaneClient::resendByMethod(HTTPMethod method, bool keyed) {
    if (method == HTTPMethod::post)
        return keyed ? Resend::safe : Resend::once;
    if (method == HTTPMethod::patch)
        return Resend::safe;
    return Resend::byMethod;
}

Resend OrvaneClient::resendDeclared(const WriteEndpoint& declared) {
    return declared.repeat == WriteRepeat::safe && !declared.resentByCaller ? Resend::safe : Resend::once;
}

const WriteEndpoint* OrvaneClient::declaredFor(const Endpoint& endpoint) {
    if (endpoint.method == HTTPMethod::get || !endpoint.declared)
        return nullptr;
    const WriteEndpoint& declared = declaredWrite(*endpoint.declared);
    return declared.methods.contains(endpoint.method) ? &declared : nullptr;
}

bool OrvaneClient::isOnRoad(const Endpoint& endpoint) {
    return declaredFor(endpoint) && endpoint.turn && endpoint.turn->write() == endpoint.declared;
}

void OrvaneClient::noteWrite(const Endpoint& endpoint, const WriteEndpoint* declared, bool onRoad,
                             Resend resend) {
    const QString call = declared ? declared->name.toString() : QString();
    const auto* json = std::get_if<Endpoint::JsonBody>(&endpoint.body);
    const bool undescribed = json && !endpoint.bodyFields && json->bytes != QByteArrayLiteral("{}");
    const SentWrite write{call,        endpoint.method,  endpoint.loggedPath(),
                          onRoad,      resend,           endpoint.bodyFields,
                          undescribed, endpoint.builtBy, endpoint.turn ? endpoint.turn->madeAt() : ""};
    if (!onRoad) {
        ++m_unroutedWrites;
        qCWarning(roadLog).noquote() << "write outside the write road:"
                                     << (declared ? call : QStringLiteral("(undeclared)"))
                                     << wireText(endpoint.method) << write.path;
    }
    if (m_writeObserver)
        m_writeObserver(write);
}

QCoro::Task<void> OrvaneClient::sendDiscardingBody(Endpoint endpoint, CancellationToken cancel) {
    auto self = shared_from_this();
    co_await send(std::move(endpoint), std::move(cancel));
}

QCoro::Task<APIResponse> OrvaneClient::send(Endpoint endpoint, CancellationToken cancel) {
    auto self = shared_from_this();
    const auto url = makeURL(endpoint, m_environment);
    if (!url)
        throw APIError::transport(URLError{URLError::badURL});
    cancel.throwIfCancelled();
    // Reads are no declared writes, and go as their method allows.
    const bool write = endpoint.method != HTTPMethod::get;
    const WriteEndpoint* declared = declaredFor(endpoint);
    const bool onRoad = isOnRoad(endpoint);

    HTTPRequest request;
    request.url = *url;
    request.method = wireText(endpoint.method).toLatin1();
    request.timeout = endpoint.timeout;
    request.maxResponseBytes = endpoint.maxResponseBytes;
    // Resent as the write is declared, on the road or not: the declaration knows what the method
    // does not (a PUT that carries its revision, a POST harmless to repeat).
    request.resend = declared ? resendDeclared(*declared)
                              : resendByMethod(endpoint.method, endpoint.idempotencyKey.has_value());
    request.headers.set("User-Agent", m_clientInfo.userAgent().toUtf8());
    request.headers.set("X-Orvane-Client", m_clientInfo.clientHeader().toUtf8());
    request.headers.set("Accept", "application/json");
    if (const auto* json = std::get_if<Endpoint::JsonBody>(&endpoint.body)) {
        request.headers.set("Content-Type", "application/json");
        request.body = json->bytes;
    } else if (const auto* raw = std::get_if<Endpoint::RawBody>(&endpoint.body)) {
        request.headers.set("Content-Type", raw->contentType.toUtf8());
        request.body = raw->bytes;
    }
    if (endpoint.idempotencyKey)
        request.headers.set("Idempotency-Key", endpoint.idempotencyKey->toUtf8());
    for (auto it = endpoint.headers.cbegin(); it != endpoint.headers.cend(); ++it)
        request.headers.set(it.key().toUtf8(), it.value().toUtf8());
    // A write goes to the workspace it was made in, which may no longer be the client's.
    const std::optional<QString> workspaceId =
        endpoint.turn && endpoint.turn->workspaceId() ? endpoint.turn->workspaceId() : m_workspaceId;
    if (endpoint.sendsWorkspace() && workspaceId)
        request.headers.set("x-workspace-id", workspaceId->toUtf8());

    std::optional<QString> tokenUsed;
    if (endpoint.authorization() == Endpoint::Authorization::unauthenticated) {
        request.headers.remove("Authorization");
    } else {
        const std::optional<QString> token = co_await m_tokenProvider->accessToken();
        if (!token || token->isEmpty())
            throw APIError::server(ServerFailure::authenticationRequired());
        // A token whose session a 401 has ended goes out no more: the session layer hears of
        // the end on the main thread's next turn, and a queued request resuming before that
        // would still be handed the old token.
        if (m_lastReportedSessionDigest && *m_lastReportedSessionDigest == sessionDigest(*token))
            throw APIError::server(ServerFailure::authenticationRequired());
        request.headers.set("Authorization", QByteArray("Bearer ") + token->toUtf8());
        tokenUsed = token;
    }
    // Cancelled while the token was fetched: nothing was sent, nothing is logged.
    cancel.throwIfCancelled();
    // A read of a session turn that ended before it could leave (one a load asked in a turn the
    // person has since left, and come back from) is not sent: its answer would be dropped, and no
    // request of an old turn reaches the service in the new one. A write's turn (the write and
    // what it reads back to learn its outcome, which names its write) is the road's.
    if (!write && endpoint.turn && !endpoint.turn->isWrite() && !endpoint.turn->isCurrent())
        throw APIError::cancelled();

    if (write) {
        noteWrite(endpoint, declared, onRoad, request.resend);
        // No road ordered it, bound it to its workspace or will read it back, or nothing declares
        // how it may be resent and read back: it is not sent.
        if (!onRoad && m_refusesOffRoad)
            throw APIError::transport(URLError{URLError::badURL});
    }

    QElapsedTimer clock;
    clock.start();
    const HTTPOutcome outcome = co_await performTransfer(m_network, std::move(request), cancel);

    RequestLogEntry entry;
    entry.method = endpoint.method;
    entry.scope = endpoint.scope;
    entry.path = endpoint.loggedPath();
    entry.duration = static_cast<double>(clock.nsecsElapsed()) / 1e9;

    switch (outcome.failure) {
    case HTTPOutcome::Failure::cancelled:
        entry.failure = QStringLiteral("cancelled");
        log(entry);
        throw APIError::cancelled();
    case HTTPOutcome::Failure::transport:
        entry.failure = QStringLiteral("transport %1").arg(outcome.error.code);
        log(entry);
        throw APIError::transport(outcome.error);
    case HTTPOutcome::Failure::responseTooLarge:
        entry.failure = QStringLiteral("response too large");
        log(entry);
        throw APIError::transport(URLError{URLError::dataLengthExceedsMaximum});
    case HTTPOutcome::Failure::none:
        break;
    }

    const int status = outcome.response.status;
    const auto requestId = outcome.response.header("X-Request-Id");
    entry.status = status;
    entry.requestId = requestId;
    log(entry);

    if (status >= 200 && status <= 299)
        co_return APIResponse{outcome.body, outcome.response};

    const ServerFailure failure = makeServerFailure(status, outcome.body, requestId,
                                                    parseRetryAfter(outcome.response.header("Retry-After")));
    // A refusal answered after the session turn it was asked in ended speaks of a turn gone.
    if (endpoint.scope == Endpoint::Scope::api && (!endpoint.turn || endpoint.turn->isCurrent()))
        reportAuthEvent(failure, tokenUsed, workspaceId);
    throw APIError::server(failure);
}

void OrvaneClient::reportAuthEvent(const ServerFailure& failure, const std::optional<QString>& tokenUsed,
                                   const std::optional<QString>& workspaceAsked) {
    if (!m_authEventHandler)
        return;
    if (failure.status == 403) {
        // The workspace that refused is the one the request went to: after a switch, the one the
        // person is in now was not asked.
        if (failure.isNotWorkspaceMember())
            m_authEventHandler(AuthEvent::workspaceRejected(workspaceAsked.value_or(QString())));
        else if (const auto gate = failure.gate())
            m_authEventHandler(AuthEvent::gated(*gate, failure.message));
        return;
    }
    if (failure.status != 401)
        return;
    if (failure.message == emailUnverifiedMessage) {
        m_authEventHandler(AuthEvent::gated(APIGate::emailUnverified, failure.message));
        return;
    }
    if (!tokenUsed)
        return;
    const QString digest = sessionDigest(*tokenUsed);
    if (m_lastReportedSessionDigest == digest)
        return;
    m_lastReportedSessionDigest = digest;
    m_authEventHandler(AuthEvent::sessionLost(digest));
}

} // namespace orvane
