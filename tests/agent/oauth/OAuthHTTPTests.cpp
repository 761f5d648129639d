/*
 * Pins the bytes the sign-in sends over HTTP and how it reads what comes back. Form encoding, the
 * registration body, refusals and token answers are checked on literal values with no network. The
 * exchange tests talk to a loopback TestHttpServer that hands out its queued answers in turn and
 * records the requests, so an answer is queued before the call that takes it.
 */
#include "agent/oauth/MCPOAuthError.h"
#include "agent/oauth/OAuthHTTP.h"
#include "api/core/OrvaneCoding.h"
#include "tests/support/Await.h"
#include "tests/support/TestHttpServer.h"
#include <QTimer>

#include <gtest/gtest.h>
#include <QNetworkAccessManager>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::ScriptedResponse;
using test::TestHttpServer;

// A form decoder reads a bare plus as a space, so a literal plus has to leave as %2B.
TEST(OAuthHTTPFormEncode, EscapesEverythingButTheUnreservedCharacters) {
    struct Case {
        OAuthHTTP::FormFields fields;
        QString expected;
    };
    // Worked through, "a b+c~d" becomes a%20b%2Bc~d: the space is %20, the tilde passes. An
    // accented letter is escaped per UTF-8 byte, so é gives %C3%A9. Repeated names stay separate
    // and in order, an empty value keeps its equals sign, and no fields give an empty string.
    const QList<Case> cases{
        {{{"redirect_uri", "http://127.0.0.1:49312/orvane/agent/callback"}},
         "redirect_uri=http%3A%2F%2F127.0.0.1%3A49312%2Forvane%2Fagent%2Fcallback"},
        {{{"v", "a b+c~d"}}, "v=a%20b%2Bc~d"},
        {{{"v", QString::fromUtf8("caf\u00e9")}}, "v=caf%C3%A9"},
        {{{"empty", ""}}, "empty="},
        {{{"a", "1"}, {"a", "2"}}, "a=1&a=2"},
        {{{"grant_type", "refresh_token"}, {"client_id", "c 1"}, {"refresh_token", "r=&?"}},
         "grant_type=refresh_token&client_id=c%201&refresh_token=r%3D%26%3F"},
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OAuthHTTP::formEncode(c.fields), c.expected);
}

// Compared as text, because parsing the JSON would hide both the member order and whether slashes
// were escaped.
TEST(OAuthHTTPRegistrationBody, IsTheSixMembersInOrderWithPlainSlashes) {
    const QByteArray body = OAuthHTTP::registrationBody();
    // The x delimiter is needed: the client name ends in a parenthesis followed by a quote, which
    // would close a plain raw string.
    EXPECT_TRUE(body.startsWith(
        R"x({"client_name":"Orvane for Linux (local agent)","redirect_uris":["http://127.0.0.1:49312/orvane/agent/callback",)x"))
        << body.toStdString();
    EXPECT_TRUE(body.contains(
        R"("http://127.0.0.1:49315/orvane/agent/callback"],"token_endpoint_auth_method":"none",)"
        R"("grant_types":["authorization_code","refresh_token"],"response_types":["code"],)"
        R"("scope":"openid offline_access issues:read )"));
    EXPECT_TRUE(body.endsWith(R"(invoices:read invoices:write"})"));
}

TEST(OAuthHTTPErrorMessage, ReadsCodeAndSentenceFromTheRefusal) {
    struct Case {
        QByteArray body;
        OAuthHTTP::ErrorAnswer expected;
    };
    // A description wins over the code; a code alone serves as the sentence too. JSON without a
    // usable text, object or not, gives the stock sentence. A body that is not JSON is passed on
    // as it is, cut to 200 characters, so 1000 come back as 200 and an empty one stays empty.
    const QList<Case> cases{
        {R"({"error":"invalid_grant"})", {QString("invalid_grant"), "invalid_grant"}},
        {R"({"error":"invalid_client","error_description":"No such client"})",
         {QString("invalid_client"), "No such client"}},
        {R"({"message":"Slow down"})", {std::nullopt, "Slow down"}},
        {R"({"error":42})", {std::nullopt, "Request refused."}},
        {"[1]", {std::nullopt, "Request refused."}},
        {"7", {std::nullopt, "Request refused."}},
        {"Bad gateway", {std::nullopt, "Bad gateway"}},
        {"", {std::nullopt, ""}},
        {QByteArray(1000, 'x'), {std::nullopt, QString(200, u'x')}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OAuthHTTP::errorMessage(c.body), c.expected) << c.body.left(40).toStdString();
}

// A missing refresh token is accepted, a missing access token is not, and the string "3600" is
// refused instead of being converted to a number.
TEST(OAuthTokenResponse, DecodesStrictlyByType) {
    const auto answer = OrvaneCoding::decode<OAuthTokenResponse>(R"({"access_token":"a","expires_in":3600})");
    EXPECT_EQ(answer.expires_in, 3600.0);
    EXPECT_FALSE(answer.refresh_token.has_value());
    EXPECT_THROW(OrvaneCoding::decode<OAuthTokenResponse>(R"({"access_token":"a","expires_in":"3600"})"),
                 DecodingError);
    EXPECT_THROW(OrvaneCoding::decode<OAuthTokenResponse>(R"({"expires_in":3600})"), DecodingError);
}

TEST(OAuthHTTPExchanges, SendTheirHeadersAndHandBackEveryStatus) {
    TestHttpServer server;
    QNetworkAccessManager network;
    // A refusal by status must come back as a value, not as an exception, so the caller can still
    // read its body.
    server.enqueue(ScriptedResponse::json(500, R"({"error":"server_error"})"));
    server.enqueue(ScriptedResponse::json(200, "{}"));
    const OAuthHTTP withAgent(&network, QString("Orvane/1.0 (Linux)"));
    const OAuthHTTP plain(&network, std::nullopt);

    const auto form = await(withAgent.postForm(server.baseUrl().resolved(QUrl("/token")), {{"a", "b c"}}));
    EXPECT_EQ(form.response.status, 500);
    const auto& sent = server.requests().at(0);
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.body, "a=b%20c");
    EXPECT_EQ(sent.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    EXPECT_EQ(sent.header("Accept"), QByteArray("application/json"));
    EXPECT_EQ(sent.header("User-Agent"), QByteArray("Orvane/1.0 (Linux)"));

    await(plain.getJSON(server.baseUrl().resolved(QUrl("/doc"))));
    // Qt may add a User-Agent of its own when none is set, so the check is that ours is missing,
    // not that the header is.
    EXPECT_NE(server.requests().at(1).header("User-Agent"), QByteArray("Orvane/1.0 (Linux)"));
    EXPECT_EQ(server.requests().at(1).method, "GET");
}

TEST(OAuthHTTPExchanges, CancellingEndsInCancelledAndAnUnreachableServerInTransport) {
    TestHttpServer server;
    QNetworkAccessManager network;
    // Withholding the answer keeps the request in flight until the cancel fires; otherwise the 200
    // could win the race.
    auto hold = std::make_shared<test::AnswerHold>();
    ScriptedResponse held = ScriptedResponse::json(200, "{}");
    held.hold = hold;
    server.enqueue(held);
    const OAuthHTTP http(&network, std::nullopt);
    CancellationSource cancel;
    // Set before the wait begins, since the timer can only fire once the event loop runs.
    QTimer::singleShot(50, [&] { cancel.cancel(); });
    const auto cancelled = test::awaitError<MCPOAuthError>(
        http.postForm(server.baseUrl().resolved(QUrl("/token")), {{"a", "b"}}, cancel.token()));
    EXPECT_EQ(cancelled.kind(), MCPOAuthError::Kind::cancelled);
    hold->release();

    // Port 1 on loopback normally has no listener, so the connection itself fails and no status
    // exists to hand back.
    const auto refused = test::awaitError<MCPOAuthError>(http.getJSON(QUrl("http://127.0.0.1:1/doc")));
    EXPECT_EQ(refused.kind(), MCPOAuthError::Kind::transport);
}

} // namespace orvane::ORVANE_TEST_FILE
