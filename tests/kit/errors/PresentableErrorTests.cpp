/*
 * Checks how errors of different kinds turn into one PresentableError with a title, a message, an
 * optional request id and code, and a retry flag. Server failures are checked by status, then
 * transport, decoding, cancellation and plain C++ exceptions. The last test checks that an error
 * already converted passes through unchanged, and that equality, on which most of these checks
 * rest, notices the retry flag.
 */
#include "kit/errors/PresentableError.h"

#include "api/core/APIError.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace orvane::ORVANE_TEST_FILE {

namespace {
// Leaves the request id and code unset, which is why the status cases expect both to be empty.
ServerFailure failure(qint64 status) {
    ServerFailure f;
    f.status = status;
    f.message = "Service says no";
    return f;
}
} // namespace

TEST(PresentableError, ServerFailuresByStatus) {
    // The rows 499 and 500 mark the edge: 499 still gets the general title and no retry, 500 is
    // titled as Orvane's own problem and may be retried. Among the 4xx rows only 429 is retryable.
    const QList<std::tuple<qint64, QString, bool>> cases{
        {400, "Request failed", false},      {401, "Signed out", false},
        {403, "Not allowed", false},         {404, "Not found", false},
        {409, "Something changed", false},   {429, "Too many requests", true},
        {499, "Request failed", false},      {500, "Orvane had a problem", true},
        {503, "Orvane had a problem", true},
    };
    for (const auto& [status, title, retryable] : cases) {
        const auto error = PresentableError::from(APIError::server(failure(status)));
        EXPECT_EQ(error.title(), title) << status;
        EXPECT_EQ(error.isRetryable(), retryable) << status;
        // The status picks the title and the retry flag, while the server's own message is kept
        // for every row.
        EXPECT_EQ(error.message(), "Service says no") << status;
        EXPECT_EQ(error.requestId(), std::nullopt) << status;
        EXPECT_EQ(error.code(), std::nullopt) << status;
    }

    ServerFailure detailed = failure(404);
    detailed.requestId = "req-1";
    detailed.code = APIErrorCode::withUnknown("issue_gone");
    EXPECT_EQ(PresentableError::from(APIError::server(detailed)),
              PresentableError("Not found", "Service says no", "req-1", false,
                               APIErrorCode::withUnknown("issue_gone")));
}

TEST(PresentableError, OtherKinds) {
    const PresentableError offline("Could not reach Orvane", PresentableError::offlineMessage, std::nullopt,
                                   true, std::nullopt);
    // Three different connection problems must give the same text, so the user sees no difference
    // between them.
    for (const int code : {URLError::notConnectedToInternet, URLError::timedOut, URLError::cannotFindHost})
        EXPECT_EQ(PresentableError::from(APIError::transport(URLError{code})), offline) << code;

    // An empty path still leaves its parentheses in the message.
    EXPECT_EQ(PresentableError::from(APIError::decoding("", "bad")).message(),
              "Could not read the server's answer (): bad");
    EXPECT_EQ(PresentableError::from(APIError::decoding("issues[0].id", "missing")),
              PresentableError("Could not read the server's answer",
                               "Could not read the server's answer (issues[0].id): missing", std::nullopt,
                               true, std::nullopt));
    EXPECT_EQ(PresentableError::from(APIError::cancelled()),
              PresentableError("Cancelled", "Cancelled.", std::nullopt, false, std::nullopt));
    // The text from what() becomes the message, and an error of unknown kind is offered for retry.
    EXPECT_EQ(PresentableError::from(std::runtime_error("Disk full")),
              PresentableError("Something went wrong", "Disk full", std::nullopt, true, std::nullopt));
}

TEST(PresentableError, ConvertingTwiceChangesNothing) {
    const PresentableError custom("Title", "Message", "r", false, APIErrorCode::withUnknown("x"));
    EXPECT_EQ(PresentableError::from(custom), custom);
    // Through an exception_ptr the static type is gone, so the conversion has to find the
    // PresentableError inside it.
    EXPECT_EQ(PresentableError::from(std::make_exception_ptr(custom)), custom);
    EXPECT_EQ(PresentableError::from(PresentableError::followUpConflict()),
              PresentableError("Something changed", "Someone changed this follow-up. Refresh and try again.",
                               std::nullopt, false, std::nullopt));
    // An int has no what() to read, so this must still end in the general title.
    EXPECT_EQ(PresentableError::from(std::make_exception_ptr(42)).title(), "Something went wrong");
    // The two differ only in the retry flag. If equality ignored it, the comparisons above would
    // accept a wrong flag.
    EXPECT_NE(PresentableError("T", "M", std::nullopt, true, std::nullopt),
              PresentableError("T", "M", std::nullopt, false, std::nullopt));
}

} // namespace orvane::ORVANE_TEST_FILE
