/*
 * Checks how an HTTP status, a body and header values become a ServerFailure, and what can then be
 * asked of it. Table-driven cases feed bodies through one helper, from well-formed error objects
 * to HTML, and compare each resulting property. Gates are tested on failures filled in by hand, so
 * their rules are exercised apart from body parsing. The last tests cover the APIError wrapper's
 * messages and status, the wire spelling of codes, and equality of AuthEvent values.
 */
#include "api/core/APIError.h"
#include "api/core/AuthEvent.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// The header's retry value comes before the request id here, but makeServerFailure takes them the
// other way round. Both default to absent, so a test can pass just a status and a body.
ServerFailure failureFor(int status, const QByteArray& body, std::optional<double> headerRetry = std::nullopt,
                         std::optional<QString> requestId = std::nullopt) {
    return makeServerFailure(status, body, requestId, headerRetry);
}

} // namespace

TEST(ServerFailure, AssemblyFromAnswers) {
    struct Case {
        const char* name;
        int status;
        QByteArray body;
        std::optional<double> headerRetry;
        QString message;
        std::optional<APIErrorCode> code;
        std::optional<double> retryAfter;
        bool hasFieldErrors;
    };
    // An "error" that is an object without a usable message gives "Internal server error", even
    // for status 400; an "error" that is neither object nor string gives "Request failed (502)."
    // Members are judged separately: a message of 42 is dropped while the code beside it is kept.
    // A body retryAfter of -3 becomes 0, but a header value of 10 takes its place.
    const QList<Case> cases{
        {"string error", 429, R"({"error":"Slow down"})", 5, "Slow down", std::nullopt, 5, false},
        {"empty object", 500, R"({"error":{}})", std::nullopt, "Internal server error", std::nullopt,
         std::nullopt, false},
        {"number message", 400, R"({"error":{"message":42,"code":"OTP_INVALID"}})", std::nullopt,
         "Internal server error", APIErrorCode::otpInvalid, std::nullopt, false},
        {"lower-case code", 400, R"({"error":{"message":"m","code":"otp_invalid"}})", std::nullopt, "m",
         APIErrorCode::withUnknown("otp_invalid"), std::nullopt, false},
        {"numeric code", 400, R"({"error":{"message":"m","code":7}})", std::nullopt, "m", std::nullopt,
         std::nullopt, false},
        {"negative retry", 429, R"({"error":{"message":"m","retryAfter":-3}})", std::nullopt, "m",
         std::nullopt, 0, false},
        {"header wins", 429, R"({"error":{"message":"m","retryAfter":-3}})", 10, "m", std::nullopt, 10,
         false},
        {"mixed field errors", 422, R"({"error":{"message":"m","fieldErrors":{"a":"x","b":1}}})",
         std::nullopt, "m", std::nullopt, std::nullopt, false},
        {"field errors", 422, R"({"error":{"message":"m","fieldErrors":{"a":"x"}}})", std::nullopt, "m",
         std::nullopt, std::nullopt, true},
        {"html page", 502, "<html>Bad gateway</html>", std::nullopt, "Request failed (502).", std::nullopt,
         std::nullopt, false},
        {"empty body", 502, "", 7, "Request failed (502).", std::nullopt, 7, false},
        {"number error", 502, R"({"error":3})", std::nullopt, "Request failed (502).", std::nullopt,
         std::nullopt, false},
        {"no error member", 502, R"({"message":"x"})", std::nullopt, "Request failed (502).", std::nullopt,
         std::nullopt, false},
    };
    for (const auto& c : cases) {
        // The same request id goes into every case, so it must survive even when the body is HTML
        // or empty.
        const ServerFailure failure = failureFor(c.status, c.body, c.headerRetry, QStringLiteral("rid"));
        EXPECT_EQ(failure.status, c.status) << c.name;
        EXPECT_EQ(failure.message, c.message) << c.name;
        EXPECT_EQ(failure.code, c.code) << c.name;
        EXPECT_EQ(failure.retryAfter, c.retryAfter) << c.name;
        // Only presence is compared. One non-string entry, as in {"a":"x","b":1}, makes the whole
        // map absent, not just that entry.
        EXPECT_EQ(failure.fieldErrors.has_value(), c.hasFieldErrors) << c.name;
        EXPECT_EQ(failure.requestId, "rid") << c.name;
    }
}

TEST(ServerFailure, FieldPathAndFieldErrors) {
    const QByteArray details = R"({"error":{"message":"m","details":[{"path":["items",0,"name"]}]}})";
    // String and integer parts are joined with dots, so the index 0 appears as "0" in the path.
    EXPECT_EQ(failureFor(400, details).fieldPath(), "items.0.name");
    // 1.5 is not a whole index and true is neither text nor number, so both are left out and the
    // remaining parts still join.
    EXPECT_EQ(failureFor(400, R"({"error":{"message":"m","details":[{"path":["items",1.5,true,"name"]}]}})")
                  .fieldPath(),
              "items.name");
    // An empty path array yields an empty string, which callers must tell apart from no path at
    // all.
    EXPECT_EQ(failureFor(400, R"({"error":{"message":"m","details":[{"path":[]}]}})").fieldPath(), "");
    // The status matters as well as the body: the details that gave a path under 400 give none
    // under 422.
    EXPECT_EQ(failureFor(422, details).fieldPath(), std::nullopt);
    EXPECT_EQ(failureFor(409, R"({"error":{"message":"m","field":"email"}})").fieldPath(), "email");
    EXPECT_EQ(failureFor(422, R"({"error":{"message":"m","fieldErrors":{}}})").fieldError("a"), std::nullopt);
    EXPECT_EQ(failureFor(422, R"({"error":{"message":"m","fieldErrors":{"a":"Too short"}}})").fieldError("a"),
              "Too short");
}

TEST(ServerFailure, Gates) {
    struct Case {
        int status;
        QString message;
        std::optional<QString> code;
        std::optional<APIGate> gate;
    };
    // The email gate rests on status 401 together with the message, and it beats the MFA_REQUIRED
    // code in the first row. The same message under 403 gates nothing, nor does a 401 with the
    // code EMAIL_NOT_VERIFIED and another message. A recognised code such as RATE_LIMITED need not
    // be a gate.
    const QList<Case> cases{
        {401, emailUnverifiedMessage, "MFA_REQUIRED", APIGate::emailUnverified},
        {403, emailUnverifiedMessage, std::nullopt, std::nullopt},
        {400, "m", "ACCOUNT_SUSPENDED", APIGate::accountSuspended},
        {403, "m", "STAGING_ACCESS_DENIED", APIGate::stagingAccessDenied},
        {403, "m", "ONBOARDING_REQUIRED", APIGate::onboardingRequired},
        {403, "m", "RATE_LIMITED", std::nullopt},
        {403, "m", "SOMETHING_NEW", std::nullopt},
        {401, "m", "EMAIL_NOT_VERIFIED", std::nullopt},
        {401, "Verify your email address by signing in again", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        ServerFailure failure;
        failure.status = c.status;
        failure.message = c.message;
        if (c.code)
            failure.code = APIErrorCode::fromWire(*c.code);
        EXPECT_EQ(failure.gate(), c.gate) << c.status << " " << c.message.toStdString();
    }
    // Raw gate names are matched by case, so the lower-case spelling finds nothing.
    EXPECT_EQ(apiGateFromRaw("mfa_required"), std::nullopt);
    EXPECT_EQ(apiGateFromRaw("MFA_REQUIRED"), APIGate::mfaRequired);

    ServerFailure verify;
    verify.status = 401;
    verify.message = emailUnverifiedMessage;
    verify.code = APIErrorCode::stagingAccessDenied;
    // The code names staging access, yet the answer is no, because this failure is a 401 carrying
    // the email message.
    EXPECT_FALSE(APIError::server(verify).isStagingAccessDenied());
    ServerFailure member;
    member.status = 403;
    member.message = "You are not a member of that workspace.";
    EXPECT_TRUE(member.isNotWorkspaceMember());
    // Dropping the final full stop is enough to break the match, so the wording has to agree to
    // the last character.
    member.message.chop(1);
    EXPECT_FALSE(member.isNotWorkspaceMember());
}

TEST(APIError, MessagesAndStatus) {
    // An empty coding path still leaves its parentheses in the text.
    EXPECT_EQ(APIError::decoding("", "missing key id").message(),
              "Could not read the server's answer (): missing key id");
    EXPECT_EQ(APIError::cancelled().message(), "Cancelled.");
    EXPECT_EQ(APIError::transport(URLError{URLError::timedOut}).message(), "The request timed out.");
    // Neither a transport error nor a cancellation carries an HTTP status, so callers must handle
    // the empty optional.
    EXPECT_EQ(APIError::transport(URLError{URLError::timedOut}).status(), std::nullopt);
    EXPECT_EQ(APIError::cancelled().status(), std::nullopt);
    EXPECT_TRUE(APIError::server(ServerFailure{.status = 404, .message = "x"}).isNotFound());
    EXPECT_TRUE(APIError::server(ServerFailure{.status = 429, .message = "x"}).isRateLimited());
    EXPECT_EQ(APIError::server(ServerFailure{.status = 409, .message = "Taken"}).message(), "Taken");
    // The fixed count makes this test fail when a known code is added or removed, so it must
    // change along with the list.
    EXPECT_EQ(APIErrorCode::knownCases().size(), 50);
    // Wire text and case name can differ, so codes need an explicit mapping. Some wire values are
    // lower case, which rules out folding everything to upper case.
    EXPECT_EQ(APIErrorCode::fromWire("APPLE_CONTINUATION_INVALID"), APIErrorCode::continuationInvalid);
    EXPECT_EQ(APIErrorCode::fromWire("needs_choice"), APIErrorCode::needsChoice);
}

TEST(AuthEvent, Equality) {
    EXPECT_EQ(AuthEvent::sessionLost("a"), AuthEvent::sessionLost("a"));
    // Equality covers the payload as well as the kind of event; the next check holds the payload
    // equal and varies the kind.
    EXPECT_NE(AuthEvent::gated(APIGate::mfaRequired, "a"), AuthEvent::gated(APIGate::mfaRequired, "b"));
    EXPECT_NE(AuthEvent::workspaceRejected("a"), AuthEvent::sessionLost("a"));
}

} // namespace orvane::ORVANE_TEST_FILE
