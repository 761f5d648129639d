/*
 * Turns the ways a service call can fail into one throwable value and answers questions about it.
 * An error body is parsed into a payload, makeServerFailure merges that with the status and
 * headers, and the APIError factories wrap the result, or a transport or decoding failure, with
 * its kind. The kind and the variant payload must agree, because message() picks the payload by
 * kind. Queries such as status() and gate() then read the stored failure without changing it.
 */
#include "api/core/APIError.h"

#include "api/core/AuthEvent.h"
#include "api/core/OrvaneCoding.h"

#include <cmath>
#include <QStringList>

namespace orvane {

// The code is a plain int, so it can hold numbers outside the enum; those and `unknown` end in the
// default sentence.
QString URLError::localizedDescription() const {
    switch (code) {
    case cancelled:
        return QStringLiteral("The request was cancelled.");
    case badURL:
        return QStringLiteral("The request address could not be formed.");
    case timedOut:
        return QStringLiteral("The request timed out.");
    case unsupportedURL:
        return QStringLiteral("The server address is not supported.");
    case cannotFindHost:
        return QStringLiteral("A server with the specified hostname could not be found.");
    case cannotConnectToHost:
        return QStringLiteral("Could not connect to the server.");
    case networkConnectionLost:
        return QStringLiteral("The network connection was lost.");
    case httpTooManyRedirects:
        return QStringLiteral("The server redirected the request too many times.");
    case badServerResponse:
        return QStringLiteral("The server's answer could not be read.");
    case dataLengthExceedsMaximum:
        return QStringLiteral("The answer was larger than allowed.");
    case notConnectedToInternet:
        return QStringLiteral("The Internet connection appears to be offline.");
    case secureConnectionFailed:
        return QStringLiteral("A secure connection to the server could not be made.");
    default:
        return QStringLiteral("An unknown network error occurred.");
    }
}

ServerFailure ServerFailure::authenticationRequired() {
    ServerFailure failure;
    failure.status = 401;
    failure.message = QStringLiteral("Authentication required.");
    return failure;
}

// None means either that no field errors came at all or that this key has none; the match is by
// exact key.
std::optional<QString> ServerFailure::fieldError(const QString& key) const {
    if (!fieldErrors)
        return std::nullopt;
    const auto it = fieldErrors->constFind(key);
    if (it == fieldErrors->constEnd())
        return std::nullopt;
    return it.value();
}

std::optional<QString> ServerFailure::fieldPath() const {
    if (field)
        return field;
    // Details are read as a list of validation issues for status 400 only, so a 422 without
    // `field` gives none.
    if (status != 400 || !details)
        return std::nullopt;
    const auto first = details->element(0);
    if (!first)
        return std::nullopt;
    const auto path = first->value(QStringLiteral("path"));
    if (!path)
        return std::nullopt;
    const auto pieces = path->arrayValue();
    if (!pieces)
        return std::nullopt;
    QStringList taken;
    // Text and whole-number pieces are joined with dots, so ["items", 2, "name"] becomes
    // "items.2.name". Pieces of another kind are skipped, and an empty path gives an empty string
    // rather than none.
    for (const auto& piece : *pieces) {
        if (auto text = piece.stringValue())
            taken.append(*text);
        else if (auto number = piece.intValue())
            taken.append(QString::number(*number));
    }
    return taken.join(QLatin1Char('.'));
}

std::optional<APIGate> ServerFailure::gate() const {
    // This gate is recognised by status and exact message text, before the code is looked at, so
    // it works without a code. Changing emailUnverifiedMessage so that it differs from the
    // service's wording would make the gate go unnoticed.
    if (status == 401 && message == emailUnverifiedMessage)
        return APIGate::emailUnverified;
    if (!code)
        return std::nullopt;
    switch (code->kind()) {
    case APIErrorCode::stagingAccessDenied:
        return APIGate::stagingAccessDenied;
    case APIErrorCode::mfaRequired:
        return APIGate::mfaRequired;
    case APIErrorCode::onboardingRequired:
        return APIGate::onboardingRequired;
    case APIErrorCode::accountSuspended:
        return APIGate::accountSuspended;
    // Other codes describe a failure of this one request, not a gate on the account.
    default:
        return std::nullopt;
    }
}

std::optional<APIErrorPayload> APIErrorPayload::fromErrorBody(const QByteArray& body) {
    std::shared_ptr<const JsonDom> dom;
    try {
        // JsonRef is given only a raw pointer to the document, so this shared pointer has to stay
        // in scope until the last member has been decoded.
        dom = JsonDom::parse(body);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
    const JsonRef document(dom.get(), 0);
    if (!document.isObject())
        return std::nullopt;
    const auto error = document.member("error"_L1);
    if (!error)
        return std::nullopt;
    APIErrorPayload payload;
    // The short form {"error": "Not found"} carries only a message; the remaining members stay
    // unset.
    if (error->isString()) {
        payload.message = error->toString();
        return payload;
    }
    if (!error->isObject())
        return std::nullopt;
    const CodingPath root;
    const CodingPath path = root.key("error"_L1);
    // Passing the current message as the fallback keeps the payload's default sentence when the
    // body has no readable one.
    payload.message = decodeLossyIfPresent<QString>(*error, "message"_L1, path).value_or(payload.message);
    payload.code = decodeLossyIfPresent<APIErrorCode>(*error, "code"_L1, path);
    payload.details = decodeLossyIfPresent<JSONValue>(*error, "details"_L1, path);
    payload.field = decodeLossyIfPresent<QString>(*error, "field"_L1, path);
    payload.fieldErrors = decodeLossyIfPresent<QMap<QString, QString>>(*error, "fieldErrors"_L1, path);
    // A negative wait is raised to zero, so -5 becomes 0 and a caller never gets a delay that lies
    // in the past.
    if (auto retry = decodeLossyIfPresent<double>(*error, "retryAfter"_L1, path))
        payload.retryAfter = std::max(0.0, *retry);
    return payload;
}

ServerFailure makeServerFailure(qint64 status, const QByteArray& body,
                                const std::optional<QString>& requestId,
                                std::optional<double> headerRetryAfter) {
    ServerFailure failure;
    failure.status = status;
    failure.requestId = requestId;
    if (auto payload = APIErrorPayload::fromErrorBody(body)) {
        failure.message = payload->message;
        failure.code = payload->code;
        failure.details = payload->details;
        failure.field = payload->field;
        failure.fieldErrors = payload->fieldErrors;
        // The header wins over the body whenever it is present, even at zero: header 30 with body
        // 5 gives 30, header 0 with body 5 gives 0.
        failure.retryAfter = headerRetryAfter ? headerRetryAfter : payload->retryAfter;
    } else {
        // The body was no error envelope, for example a proxy's HTML page, so the status has to
        // serve as the message: 502 gives "Request failed (502)."
        failure.message = QStringLiteral("Request failed (%1).").arg(status);
        failure.retryAfter = headerRetryAfter;
    }
    return failure;
}

// Private, so that the factories below are the way to build an error and can keep kind and payload
// matched.
APIError::APIError(Kind kind, std::variant<std::monostate, URLError, ServerFailure> payload)
    : m_kind(kind)
    , m_payload(std::move(payload)) {}

APIError APIError::transport(URLError error) {
    APIError e(Kind::transport, error);
    // what() hands out a pointer into m_what, so the UTF-8 text is stored in the object and lives
    // as long as it does. It has to be filled after the payload, which message() reads.
    e.m_what = e.message().toUtf8();
    return e;
}

APIError APIError::server(ServerFailure failure) {
    APIError e(Kind::server, std::move(failure));
    e.m_what = e.message().toUtf8();
    return e;
}

APIError APIError::decoding(QString path, QString debugDescription) {
    APIError e(Kind::decoding, std::monostate{});
    // Path and description must be in place before message() is called, since the sentence is
    // built from both.
    e.m_decodingPath = std::move(path);
    e.m_decodingDescription = std::move(debugDescription);
    e.m_what = e.message().toUtf8();
    return e;
}

APIError APIError::fromDecodingError(const DecodingError& error) {
    return decoding(error.path(), error.description());
}

APIError APIError::cancelled() {
    APIError e(Kind::cancelled, std::monostate{});
    e.m_what = e.message().toUtf8();
    return e;
}

QString APIError::message() const {
    switch (m_kind) {
    case Kind::transport:
        // std::get throws std::bad_variant_access if the payload is not the one the kind promises.
        return std::get<URLError>(m_payload).localizedDescription();
    case Kind::server:
        return std::get<ServerFailure>(m_payload).message;
    case Kind::decoding:
        return QStringLiteral("Could not read the server's answer (") + m_decodingPath +
               QStringLiteral("): ") + m_decodingDescription;
    case Kind::cancelled:
        return QStringLiteral("Cancelled.");
    }
    return {};
}

std::optional<URLError> APIError::urlError() const {
    if (const auto* error = std::get_if<URLError>(&m_payload))
        return *error;
    return std::nullopt;
}

// None for anything but a server failure, so comparisons such as isNotFound() are false for
// transport, decoding and cancelled errors.
std::optional<qint64> APIError::status() const {
    if (const auto* failure = serverFailure())
        return failure->status;
    return std::nullopt;
}

bool APIError::isLostInTransit() const {
    const auto error = urlError();
    if (m_kind != Kind::transport || !error)
        return false;
    switch (error->code) {
    // Nothing went out: no address, no host, no connection.
    case URLError::badURL:
    case URLError::unsupportedURL:
    case URLError::cannotFindHost:
    case URLError::cannotConnectToHost:
    case URLError::notConnectedToInternet:
    case URLError::secureConnectionFailed:
    case URLError::cancelled:
        return false;
    // Timeouts, dropped connections, unreadable answers and unknown codes count as possibly
    // delivered. A new code lands here too unless it is listed above, which errs towards "the
    // service may have acted".
    default:
        return true;
    }
}

bool APIError::isStagingAccessDenied() const {
    const auto* failure = serverFailure();
    return failure && failure->gate() == APIGate::stagingAccessDenied;
}

} // namespace orvane
