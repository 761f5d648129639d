/*
 * Covers the account steps that need renewed proof of identity: reading the security status,
 * getting a proof and deleting the account with it. The first three tests call the helper
 * functions directly, without a server. The others send requests through the client to the
 * scripted server and check method, path, headers and body, as well as how each answer is read. In
 * use the calls form a chain, where the token returned by the proof call is passed unchanged to
 * the deletion.
 */
#include "api/account/AccountSecurity.h"

#include "tests/api/account/ClientFixture.h"

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::awaitError;
using test::ScriptedResponse;

namespace {

class AccountSecurityCallsTest : public test::ClientFixture {};

} // namespace

TEST(AccountSecurityHelpers, WebOriginKeepsOnlySchemeHostAndOddPort) {
    // The origin is lowercased and loses user, path, query and fragment. A port is dropped only if
    // it is the default of its scheme: 443 goes for https and 80 for http, but 8443 and 8787 stay.
    // Other schemes, a missing host and plain text give no origin.
    const struct {
        const char* url;
        std::optional<QString> origin;
    } cases[] = {
        {"HTTPS://App.Example.COM:443/some/path?x=1", QStringLiteral("https://app.example.com")},
        {"http://localhost:8787/", QStringLiteral("http://localhost:8787")},
        {"http://example.com:80/a", QStringLiteral("http://example.com")},
        {"https://example.com:8443/a/b?q=1#f", QStringLiteral("https://example.com:8443")},
        {"https://user:pw@example.com/", QStringLiteral("https://example.com")},
        {"ftp://example.com/", std::nullopt},
        {"file:///tmp/x", std::nullopt},
        {"https:///nohost", std::nullopt},
        {"not a url", std::nullopt},
    };
    // Each failure prints its URL, since all cases share this one check.
    for (const auto& c : cases)
        EXPECT_EQ(AccountSecurity::webOrigin(QUrl(QString::fromLatin1(c.url))), c.origin) << c.url;
}

TEST(AccountSecurityHelpers, EmailMatchIgnoresCaseAndSurroundingSpace) {
    // Spaces and tabs around either side are ignored, so it does not matter which of the two
    // addresses was typed.
    EXPECT_TRUE(AccountSecurity::emailMatches(QStringLiteral("  Ada@Example.com\t"),
                                              QStringLiteral("ada@example.com")));
    EXPECT_TRUE(AccountSecurity::emailMatches(QStringLiteral("ada@example.com"),
                                              QStringLiteral(" ada@example.com ")));
    EXPECT_FALSE(
        AccountSecurity::emailMatches(QStringLiteral("ada@example.org"), QStringLiteral("ada@example.com")));
    // Two blank addresses are equal after trimming but must not match; otherwise an empty field
    // would confirm an account whose address is empty.
    EXPECT_FALSE(AccountSecurity::emailMatches(QStringLiteral("   "), QString()));
    EXPECT_FALSE(AccountSecurity::emailMatches(QString(), QString()));
    // A line break is not trimmed away.
    EXPECT_FALSE(AccountSecurity::emailMatches(QStringLiteral("ada@example.com\n"),
                                               QStringLiteral("ada@example.com")));
}

TEST(AccountSecurityHelpers, ProofBodyLeavesOutABlankCode) {
    const QUrl server(QStringLiteral("https://example.com"));
    // Two rules show in these rows. The password is sent with its spaces, as " pw ", while the
    // code is trimmed, so " 123456 " becomes "123456". The backup key goes only with a code: the
    // first two rows pass true for it and still expect no such key. A no-break space counts as
    // blank too.
    const struct {
        const char* name;
        std::optional<QString> code;
        bool backup;
        QByteArray body;
    } cases[] = {
        {"no code", std::nullopt, true,
         R"({"method":"password","password":" pw ","purpose":"account-delete"})"},
        {"blank code", QStringLiteral(" \t\u00a0"), true,
         R"({"method":"password","password":" pw ","purpose":"account-delete"})"},
        {"authenticator code", QStringLiteral(" 123456 "), false,
         R"({"backup":false,"code":"123456","method":"password","password":" pw ","purpose":"account-delete"})"},
        {"recovery code", QStringLiteral("abcd-efgh"), true,
         R"({"backup":true,"code":"abcd-efgh","method":"password","password":" pw ","purpose":"account-delete"})"},
    };
    for (const auto& c : cases) {
        const Endpoint endpoint =
            AccountSecurity::reauthenticationProofEndpoint(QStringLiteral(" pw "), c.code, c.backup, server);
        // Checked first because std::get throws if the body holds another alternative.
        ASSERT_TRUE(std::holds_alternative<Endpoint::JsonBody>(endpoint.body)) << c.name;
        EXPECT_EQ(std::get<Endpoint::JsonBody>(endpoint.body).bytes, c.body) << c.name;
        EXPECT_EQ(endpoint.timeout, 15.0);
        // A proof request must not have an idempotency key.
        EXPECT_FALSE(endpoint.idempotencyKey.has_value());
        EXPECT_EQ(endpoint.headers.value(QStringLiteral("Origin")), QStringLiteral("https://example.com"));
    }
    // A file URL has no web origin, so the header is left out and not sent empty.
    const Endpoint withoutOrigin = AccountSecurity::reauthenticationProofEndpoint(
        QStringLiteral("pw"), std::nullopt, false, QUrl(QStringLiteral("file:///srv")));
    EXPECT_FALSE(withoutOrigin.headers.contains(QStringLiteral("Origin")));
}

TEST_F(AccountSecurityCallsTest, StatusIsReadAndNullMeansNoStatus) {
    // Both booleans are given in the order in which the expected struct below lists them:
    // hasPassword, then mfaEnabled.
    server.enqueue(ScriptedResponse::json(200, R"({"hasPassword":true,"mfaEnabled":false})"));
    const auto status = await(client->securityStatus({}));
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, (AccountSecurityStatus{true, false}));
    const auto& request = server.lastRequest();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.path(), "/api/security");
    EXPECT_TRUE(request.body.isEmpty());
    EXPECT_EQ(request.header("Authorization"), std::optional<QByteArray>("Bearer tok-A"));

    // A null answer is a success without a status, not an error, so callers have to handle an
    // empty optional.
    server.enqueue(ScriptedResponse::json(200, "null"));
    EXPECT_FALSE(await(client->securityStatus({})).has_value());

    // A missing mfaEnabled fails the whole answer. This is stricter than the account profile,
    // where missing booleans fall back to defaults.
    server.enqueue(ScriptedResponse::json(200, R"({"hasPassword":true})"));
    EXPECT_EQ(awaitError<APIError>(client->securityStatus({})).kind(), APIError::Kind::decoding);
}

TEST_F(AccountSecurityCallsTest, ProofRequestCarriesTheOriginAndReturnsTheToken) {
    server.enqueue(ScriptedResponse::json(200, R"({"proof":"p-1"})"));
    // The code is for an authenticator, so backup is false and must still be written in the body,
    // because a code is present.
    const ReauthenticationProof proof =
        await(client->reauthenticationProof(QStringLiteral("pw"), QStringLiteral("111222"), false, {}));
    EXPECT_EQ(proof.proof, "p-1");
    const auto& request = server.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path(), "/api/security/proof");
    EXPECT_EQ(
        request.body,
        R"({"backup":false,"code":"111222","method":"password","password":"pw","purpose":"account-delete"})");
    // The origin is built from the server's own address. Its port is known only at run time and is
    // no default port, so it has to appear.
    EXPECT_EQ(request.header("Origin"),
              std::optional<QByteArray>(QByteArray("http://127.0.0.1:") + QByteArray::number(server.port())));
    EXPECT_EQ(request.header("Content-Type"), std::optional<QByteArray>("application/json"));

    // An answer without a proof must fail, so that the caller never goes on to the deletion with
    // an empty token.
    server.enqueue(ScriptedResponse::json(200, "{}"));
    EXPECT_EQ(
        awaitError<APIError>(client->reauthenticationProof(QStringLiteral("pw"), std::nullopt, false, {}))
            .kind(),
        APIError::Kind::decoding);
}

TEST_F(AccountSecurityCallsTest, DeletionSendsTheProofVerbatimAndTheTrimmedAddress) {
    // The body is not JSON on purpose: a 200 status alone means success here, so the client must
    // not decode the answer.
    server.enqueue(ScriptedResponse::json(200, "not json at all"));
    // The address loses its outer spaces but keeps its capitals. The token has characters that
    // would change under URL encoding, which shows that it reaches the header as it was returned.
    await(client->deleteAccountWithProof(QStringLiteral("  Ada@Example.com "), QStringLiteral("p/1+=%"), {}));
    const auto& request = server.lastRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path(), "/api/account/delete");
    EXPECT_EQ(request.body, R"({"confirmEmail":"Ada@Example.com"})");
    EXPECT_EQ(request.header("x-orvane-reauthentication"), std::optional<QByteArray>("p/1+=%"));
}

TEST_F(AccountSecurityCallsTest, ServerRefusalsReachTheCaller) {
    server.enqueue(ScriptedResponse::json(403, R"({"error":"Wrong password","code":"invalid_credentials"})"));
    // The refusal keeps its status 403 and arrives as a server error, so a caller can tell a wrong
    // password from an answer it could not read.
    const APIError refused =
        awaitError<APIError>(client->reauthenticationProof(QStringLiteral("bad"), std::nullopt, false, {}));
    EXPECT_EQ(refused.kind(), APIError::Kind::server);
    EXPECT_EQ(refused.status(), 403);

    server.enqueue(ScriptedResponse::json(500, R"({"error":"boom"})"));
    // An answer that is not decoded on success must still be checked for its status, or a failed
    // deletion would look like a finished one.
    const APIError failed = awaitError<APIError>(
        client->deleteAccountWithProof(QStringLiteral("a@b.c"), QStringLiteral("p"), {}));
    EXPECT_EQ(failed.status(), 500);
}

} // namespace orvane::ORVANE_TEST_FILE
