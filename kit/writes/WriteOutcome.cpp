#include "kit/writes/WriteOutcome.h"

#include "api/core/APIError.h"
#include "kit/errors/PresentableError.h"

namespace orvane {

namespace {

// Whether `failure` is an `Error` that `test` accepts.
template <class Error, class Test>
bool failureIs(const std::exception_ptr& failure, Test test) {
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const Error& error) {
        return test(error);
    } catch (...) {
    }
    return false;
}

const QString unconfirmedWriteTitle = QStringLiteral("Change not confirmed");

} // namespace

bool isNotFoundFailure(const std::exception_ptr& failure) {
    return failureIs<APIError>(failure, [](const APIError& error) { return error.isNotFound(); });
}

bool isLostInTransitFailure(const std::exception_ptr& failure) {
    // A success whose answer could not be read (a chunked answer cut short on its way comes with
    // nothing to tell it from a whole one) was acted on all the same.
    return isUnreadAnswerFailure(failure) ||
           failureIs<APIError>(failure, [](const APIError& error) { return error.isLostInTransit(); });
}

bool isUnreadAnswerFailure(const std::exception_ptr& failure) {
    // Only a success's body is decoded: a refusal is read as the service's failure.
    return failureIs<APIError>(
        failure, [](const APIError& error) { return error.kind() == APIError::Kind::decoding; });
}

std::exception_ptr unconfirmedWriteFailure() {
    return std::make_exception_ptr(PresentableError(
        unconfirmedWriteTitle,
        QStringLiteral("The connection was lost before Orvane answered, so the change may not have been "
                       "saved. Refresh to see what Orvane holds."),
        std::nullopt, true, std::nullopt));
}

bool isUnconfirmedWriteFailure(const std::exception_ptr& failure) {
    return failureIs<PresentableError>(
        failure, [](const PresentableError& error) { return error.title() == unconfirmedWriteTitle; });
}

} // namespace orvane
