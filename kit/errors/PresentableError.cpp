/*
 * Turns any caught failure into one value fit to show. An exception_ptr is rethrown to recover its
 * type and passed to the std::exception overload, which returns a PresentableError as it is, sends
 * an APIError through fromAPIError and puts a general title over the what() text of the rest. The
 * calls share no changing state.
 */
#include "kit/errors/PresentableError.h"

#include "api/core/APIError.h"

namespace orvane {

namespace {

// A 409 has the same title as followUpConflict(). Statuses without a case split at 500: 503 blames
// the service, 422 is just a failed request.
QString serverTitle(qint64 status) {
    switch (status) {
    case 401:
        return QStringLiteral("Signed out");
    case 403:
        return QStringLiteral("Not allowed");
    case 404:
        return QStringLiteral("Not found");
    case 409:
        return PresentableError::conflictTitle;
    case 429:
        return QStringLiteral("Too many requests");
    default:
        return status >= 500 ? QStringLiteral("Orvane had a problem") : QStringLiteral("Request failed");
    }
}

PresentableError fromAPIError(const APIError& error) {
    switch (error.kind()) {
    case APIError::Kind::transport:
        return PresentableError(QStringLiteral("Could not reach Orvane"), PresentableError::offlineMessage,
                                std::nullopt, true, std::nullopt);
    case APIError::Kind::server: {
        const ServerFailure& failure = *error.serverFailure();
        // Retrying is offered for 429 and from 500 up, so 503 gets it and 404 does not.
        return PresentableError(serverTitle(failure.status), failure.message, failure.requestId,
                                failure.status == 429 || failure.status >= 500, failure.code);
    }
    case APIError::Kind::decoding:
        return PresentableError(QStringLiteral("Could not read the server's answer"),
                                QStringLiteral("Could not read the server's answer (") +
                                    error.decodingPath() + QStringLiteral("): ") +
                                    error.decodingDescription(),
                                std::nullopt, true, std::nullopt);
    case APIError::Kind::cancelled:
        break;
    }
    return PresentableError(QStringLiteral("Cancelled"), QStringLiteral("Cancelled."), std::nullopt, false,
                            std::nullopt);
}

PresentableError somethingWentWrong(QString message) {
    return PresentableError(QStringLiteral("Something went wrong"), std::move(message), std::nullopt, true,
                            std::nullopt);
}

} // namespace

// m_what is encoded from the member, as the parameter has been moved from by then. This needs
// m_message declared before m_what, since members are initialised in declaration order.
PresentableError::PresentableError(QString title, QString message, std::optional<QString> requestId,
                                   bool isRetryable, std::optional<APIErrorCode> code)
    : m_title(std::move(title))
    , m_message(std::move(message))
    , m_requestId(std::move(requestId))
    , m_isRetryable(isRetryable)
    , m_code(std::move(code))
    , m_what(m_message.toUtf8()) {}

PresentableError PresentableError::followUpConflict() {
    return PresentableError(conflictTitle, followUpConflictMessage, std::nullopt, false, std::nullopt);
}

PresentableError PresentableError::from(const std::exception& error) {
    // Must come before the fallback, which would keep only the what() text and lose the title,
    // request id and code.
    if (const auto* presentable = dynamic_cast<const PresentableError*>(&error))
        return *presentable;
    if (const auto* apiError = dynamic_cast<const APIError*>(&error))
        return fromAPIError(*apiError);
    return somethingWentWrong(QString::fromUtf8(error.what()));
}

PresentableError PresentableError::from(const std::exception_ptr& error) {
    try {
        // A null pointer must not be rethrown; it falls through to the general message, as does a
        // thrown value that is not a std::exception.
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return from(caught);
    } catch (...) {
    }
    return somethingWentWrong(QStringLiteral("The operation could not be completed."));
}

} // namespace orvane
