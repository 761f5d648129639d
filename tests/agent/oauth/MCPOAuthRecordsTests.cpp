/*
 * Exercises the value types behind the agent's sign-in: scope choice, token lifetime, endpoint
 * addresses, their stored JSON, error texts and the checks on discovered metadata. Records are
 * built in place, passed through one method or an OrvaneCoding round trip, and compared by value.
 * Times are fixed UTC values handed in as arguments, so results do not depend on the clock. The
 * discovery tests separate two outcomes that callers must tell apart: an empty result for text
 * that is no usable address, and a thrown MCPOAuthError for an address or identity that is
 * refused.
 */
#include "agent/oauth/MCPOAuthError.h"
#include "agent/oauth/MCPOAuthRecords.h"
#include "api/core/OrvaneCoding.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using Config = MCPOAuthConfiguration;

// The result follows the catalogue and not the server's list: with notes:read, issues:write and
// calendar:read supported, issues:write still comes before notes:read and calendar:read drops out.
// openid and offline_access lead the result even when the server does not list them, and a listed
// openid is not doubled.
TEST(MCPOAuthConfiguration, RequestedScopesKeepCatalogueOrderAndDropForeignScopes) {
    struct Case {
        QList<QString> supported;
        QList<QString> expected;
    };
    // An empty list and a list with no known scope differ. The empty one yields the full default
    // set, while unknown:write alone leaves just the two base scopes.
    const QList<Case> cases{
        {{}, Config::defaultScopes()},
        {{"notes:read", "issues:write", "calendar:read"},
         {"openid", "offline_access", "issues:write", "notes:read"}},
        {{"deals:read", "openid", "unknown:write"}, {"openid", "offline_access", "deals:read"}},
        {{"unknown:write"}, {"openid", "offline_access"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Config::requestedScopes(c.supported), c.expected) << c.supported.join(u',').toStdString();
    // The sizes are pinned so that a scope added or removed in the catalogue shows up here and has
    // to be confirmed on purpose.
    EXPECT_EQ(Config::defaultScopes().size(), 8);
    EXPECT_EQ(Config::allScopes().size(), 23);
    // Four addresses match the four ports, 49312 to 49315, that the loopbackUnavailable message
    // names further down, so a change to one needs a change to the other.
    EXPECT_EQ(Config::redirectURIs().first(), "http://127.0.0.1:49312/orvane/agent/callback");
    EXPECT_EQ(Config::redirectURIs().size(), 4);
}

TEST(MCPOAuthTokens, ValidOnlyWithMoreThanTheLeewayLeftAndScopeReadings) {
    const QDateTime now(QDate(2026, 1, 1), QTime(12, 0), QTimeZone::utc());
    MCPOAuthTokens tokens{"a", std::nullopt, now.addSecs(60), {"openid", "deals:read"}, now, std::nullopt};
    // Exactly 60 seconds left with a leeway of 60 is already too little, as the comparison is
    // strict.
    EXPECT_FALSE(tokens.isValid(now, 60));
    // Half a second over the leeway is enough. The check must therefore work below whole seconds,
    // since 60.5 cut down to 60 would fail as above.
    tokens.expiresAt = now.addMSecs(60500);
    EXPECT_TRUE(tokens.isValid(now, 60));
    // The seven days run from the issue time, not from the expiry, which now lies 60.5 seconds
    // later.
    EXPECT_EQ(tokens.reconnectBy(), now.addDays(7));

    // Without a recorded request the legacy request counts.
    EXPECT_EQ(tokens.narrowedScopes(), (QList<QString>{"deals:write", "contacts:read", "notes:read"}));
    // An upgrade needs a supported scope that is new. An empty list offers nothing, issues:read is
    // neither granted nor among the narrowed scopes, and deals:read is already granted.
    EXPECT_FALSE(tokens.scopeUpgradeAvailable({}));
    EXPECT_TRUE(tokens.scopeUpgradeAvailable({"issues:read"}));
    EXPECT_FALSE(tokens.scopeUpgradeAvailable({"deals:read"}));
}

TEST(MCPOAuthEndpoints, FallbackAppendsTheAuthPathsToTheBase) {
    const auto endpoints = MCPOAuthEndpoints::fallback(QUrl("https://orvane.example/base"));
    EXPECT_EQ(endpoints.authorization, QUrl("https://orvane.example/base/api/auth/mcp/authorize"));
    EXPECT_EQ(endpoints.token, QUrl("https://orvane.example/base/api/auth/mcp/token"));
    EXPECT_EQ(endpoints.registration, QUrl("https://orvane.example/base/api/auth/mcp/register"));
    EXPECT_FALSE(endpoints.resource.has_value());
    // A base that ends in a slash must not produce a double slash before "api".
    EXPECT_EQ(MCPOAuthEndpoints::fallback(QUrl("http://127.0.0.1:8787/")).token,
              QUrl("http://127.0.0.1:8787/api/auth/mcp/token"));
}

TEST(MCPAgentCredentials, StoredJsonLeavesAbsentFieldsOutAndReadsStrictly) {
    const MCPAgentCredentials record{
        "env",
        MCPOAuthEndpoints{QUrl("https://a.example/authorize"),
                          QUrl("https://a.example/token"),
                          QUrl("https://a.example/register"),
                          std::nullopt,
                          {"deals:read"}},
        MCPClientRegistration{"client",
                              "Orvane for Linux (local agent)",
                              {"http://127.0.0.1:49312/orvane/agent/callback"},
                              "openid",
                              QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 678), QTimeZone::utc())},
        std::nullopt,
        std::nullopt,
        std::nullopt,
        std::nullopt};
    const QByteArray json = OrvaneCoding::encode(record);
    // The comparison is byte for byte, so it fixes the alphabetical key order, the milliseconds in
    // the date and the omission of empty optionals such as the resource and the tokens. One piece
    // uses the raw string delimiter x because its text holds a parenthesis followed by a quote,
    // which would end a plain raw string early.
    EXPECT_EQ(
        json,
        R"({"endpoints":{"authorization":"https://a.example/authorize","registration":"https://a.example/register",)"
        R"("scopesSupported":["deals:read"],"token":"https://a.example/token"},"environmentId":"env",)"
        R"x("registration":{"clientId":"client","clientName":"Orvane for Linux (local agent)",)x"
        R"("redirectURIs":["http://127.0.0.1:49312/orvane/agent/callback"],"registeredAt":"2025-01-02T03:04:05.678Z",)"
        R"("scope":"openid"}})");
    EXPECT_EQ(OrvaneCoding::decode<MCPAgentCredentials>(json), record);

    // A token set without "issuedAt", or a scope that is not text, fails the whole record.
    EXPECT_THROW(
        OrvaneCoding::decode<MCPAgentCredentials>(
            R"({"environmentId":"e","tokens":{"accessToken":"a","expiresAt":"2025-01-02T03:04:05Z","scopes":[]}})"),
        DecodingError);
    // The number 1 among the scopes is neither skipped nor turned into text, so one bad element
    // rejects the record around it.
    EXPECT_THROW(
        OrvaneCoding::decode<MCPAgentCredentials>(
            R"({"environmentId":"e","endpoints":{"authorization":"https://a/x","token":"https://a/t",)"
            R"("registration":"https://a/r","scopesSupported":["a",1]}})"),
        DecodingError);
    // Discovery documents: lenient about presence, strict about type.
    EXPECT_EQ(OrvaneCoding::decode<MCPAuthorizationServerMetadata>(R"({"issuer":null,"other":1})"),
              MCPAuthorizationServerMetadata{});
    // Above, null counts as absent and an unknown key is passed over, giving an empty value. A
    // number where text belongs is an error and not an absence.
    EXPECT_THROW(OrvaneCoding::decode<MCPAuthorizationServerMetadata>(R"({"token_endpoint":5})"),
                 DecodingError);
}

// Addresses Qt keeps as given but writes otherwise ("#" in a fragment, "%7e") read back from
// the keyring equal to what discovery gave, whichever spelling came first.
TEST(MCPOAuthEndpoints, StoredAddressesReadBackEqual) {
    for (const char* spelling :
         {"https://a.example/t##x", "https://a.example/t#%23x", "https://a.example/t#a#b%23",
          "https://a.example/%7e/t?q=%7e#%7e", "https://a.example/t?a=b#c?d/e", "https://a.example/t"}) {
        SCOPED_TRACE(spelling);
        const std::optional<QUrl> discovered = MCPDiscoveryCheck{}.address(QString(spelling));
        ASSERT_TRUE(discovered.has_value());
        const MCPOAuthEndpoints endpoints{*discovered, *discovered, *discovered, std::nullopt, {}};
        const auto read = OrvaneCoding::decode<MCPOAuthEndpoints>(OrvaneCoding::encode(endpoints));
        EXPECT_EQ(read, endpoints);
        // Here the spelling goes into the JSON untouched, without passing through address() first.
        // The spellings hold no quotes or backslashes, so plain joining gives valid JSON.
        const QByteArray given = QByteArray(R"({"authorization":")") + spelling + R"(","token":")" +
                                 spelling + R"(","registration":")" + spelling + R"(","scopesSupported":[]})";
        const auto once = OrvaneCoding::decode<MCPOAuthEndpoints>(given);
        // One more write and read must change nothing, otherwise a stored record would stop
        // matching itself after being saved again.
        EXPECT_EQ(OrvaneCoding::decode<MCPOAuthEndpoints>(OrvaneCoding::encode(once)), once);
        EXPECT_EQ(once.token, *discovered);
    }
}

TEST(MCPOAuthError, MessagesAndTheirMCPClientCounterparts) {
    using E = MCPOAuthError;
    EXPECT_EQ(
        E::authorizationDenied("invalid_request", QString("The consent page returned no code.")).message(),
        "The consent page returned no code.");
    // A text that is present but empty is used as it stands. The sentence built from the code is
    // for a missing text.
    EXPECT_EQ(E::authorizationDenied("x", QString("")).message(), "");
    EXPECT_EQ(E::authorizationDenied("access_denied", std::nullopt).message(),
              "Orvane declined the connection (access_denied).");
    EXPECT_EQ(E::reconsentRequired().message(), "Connect this computer to Orvane again.");
    EXPECT_EQ(E::storage("locked").message(), "The sign-in could not be kept in the keyring: locked");
    EXPECT_EQ(E::loopbackUnavailable().message(),
              QString::fromUtf8(
                  "Another app is using the ports Orvane needs for sign-in (49312\u201349315). Quit it "
                  "and try again."));

    struct Case {
        E error;
        MCPClientError expected;
    };
    // Status 429 becomes a rate limit that keeps its delay of 30.0, other statuses keep their
    // number, and a failure without a status is reported as http 0. storage passes on the bare
    // reason without the keyring sentence that message() puts before it. notConnected and
    // registrationReset both end as reconsentRequired, so a reader of the client error cannot tell
    // them apart.
    const QList<Case> cases{
        {E::tokenExchangeFailed(429, "Slow down", 30.0),
         MCPClientError::rateLimited(30.0, QString("Slow down"))},
        {E::tokenExchangeFailed(400, "Bad", std::nullopt), MCPClientError::http(400, "Bad")},
        {E::registrationFailed(500, "down"), MCPClientError::http(500, "down")},
        {E::registrationRateLimited(12.0), MCPClientError::rateLimited(12.0, std::nullopt)},
        {E::storage("write refused"), MCPClientError::credentialsUnavailable("write refused")},
        {E::transport(-1001), MCPClientError::transport(-1001)},
        {E::notConnected(), MCPClientError::reconsentRequired()},
        {E::registrationReset(), MCPClientError::reconsentRequired()},
        {E::cancelled(), MCPClientError::cancelled()},
        {E::browserUnavailable(), MCPClientError::http(0, "The browser could not be opened for sign-in.")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.error.clientError(), c.expected) << c.error.message().toStdString();
}

TEST(MCPDiscoveryCheck, RefusesInsecureAddressesAndMismatchedIssuerOrResource) {
    const MCPDiscoveryCheck remote{false};
    const MCPDiscoveryCheck local{true};
    EXPECT_EQ(remote.address(QString("https://auth.example/token")), QUrl("https://auth.example/token"));
    EXPECT_EQ(local.address(QString("http://127.0.0.1:9/token")), QUrl("http://127.0.0.1:9/token"));
    // Not an http(s) address at all: no address, so the caller falls back to its own.
    for (const char* text :
         {"httpx://auth.example/token", "ftp://auth.example/token", "not a url", "/relative"})
        EXPECT_FALSE(remote.address(QString(text)).has_value()) << text;
    EXPECT_FALSE(remote.address(std::nullopt).has_value());

    // A well-formed plain http address throws instead of giving an empty result, so the caller
    // does not quietly fall back to its own address. The try block is there to look at the kind
    // and the text as well as the throw.
    try {
        remote.address(QString("http://auth.example/token"));
        ADD_FAILURE() << "plain http accepted for a remote service";
    } catch (const MCPOAuthError& error) {
        EXPECT_EQ(error.kind(), MCPOAuthError::Kind::discoveryFailed);
        EXPECT_TRUE(error.message().contains("http://auth.example/token"));
    }

    const QUrl issuer("https://auth.example/tenant");
    MCPAuthorizationServerMetadata metadata;
    metadata.issuer = "https://auth.example/tenant/";
    // One trailing slash in the named issuer does not count as a difference.
    EXPECT_NO_THROW(remote.requireIssuer(metadata, issuer));
    // A missing issuer is refused just like a different one, and the error text has to name the
    // expected issuer in both cases.
    for (const std::optional<QString>& other :
         {std::optional<QString>("https://evil.example/tenant"), std::optional<QString>(std::nullopt)}) {
        metadata.issuer = other;
        try {
            remote.requireIssuer(metadata, issuer);
            ADD_FAILURE() << "issuer accepted";
        } catch (const MCPOAuthError& error) {
            EXPECT_EQ(error.kind(), MCPOAuthError::Kind::discoveryFailed);
            EXPECT_TRUE(error.text().contains("https://auth.example/tenant")) << error.text().toStdString();
        }
    }

    const QUrl endpoint("https://orvane.example/mcp");
    EXPECT_NO_THROW(remote.requireResource(
        MCPProtectedResourceMetadata{QString("https://orvane.example/mcp"), {}, {}}, endpoint));
    EXPECT_THROW(remote.requireResource(
                     MCPProtectedResourceMetadata{QString("https://other.example/mcp"), {}, {}}, endpoint),
                 MCPOAuthError);
    // Metadata that names no resource is refused too, so absence does not pass as agreement.
    EXPECT_THROW(remote.requireResource(MCPProtectedResourceMetadata{}, endpoint), MCPOAuthError);
}

// Scheme and host name no case; the path is compared as written.
TEST(MCPDiscoveryCheck, IssuersCompareSchemeAndHostWithoutCase) {
    const MCPDiscoveryCheck check{false};
    // An explicit port 443 counts as a different issuer although it is the https default, and so
    // does an added query. The longer host auth.example.evil shows that a matching beginning is
    // not enough.
    const struct {
        const char* named;
        bool accepted;
    } cases[] = {
        {"https://auth.example/tenant", true},    {"https://Auth.EXAMPLE/tenant", true},
        {"HTTPS://auth.example/tenant/", true},   {"https://auth.example:443/tenant", false},
        {"https://auth.example/Tenant", false},   {"https://auth.example.evil/tenant", false},
        {"https://auth.example/tenant?x", false}, {"http://auth.example/tenant", false},
    };
    for (const auto& c : cases) {
        MCPAuthorizationServerMetadata metadata;
        metadata.issuer = QString(c.named);
        bool accepted = true;
        try {
            // The expected side is in mixed case as well, so the comparison has to hold whichever
            // side carries the capitals.
            check.requireIssuer(metadata, QUrl("https://AUTH.example/tenant"));
        } catch (const MCPOAuthError&) {
            accepted = false;
        }
        EXPECT_EQ(accepted, c.accepted) << c.named;
    }
    EXPECT_NO_THROW(
        check.requireResource(MCPProtectedResourceMetadata{QString("https://Orvane.Example/mcp"), {}, {}},
                              QUrl("https://orvane.example/mcp")));
}

// Plain http is for a local service on a loopback address only.
TEST(MCPDiscoveryCheck, PlainHttpOnlyToLoopback) {
    const struct {
        bool localEnvironment;
        const char* address;
        bool accepted;
    } cases[] = {
        {true, "http://127.0.0.1:9/token", true},    {true, "http://localhost:9/token", true},
        {true, "http://LOCALHOST/token", true},      {true, "http://[::1]:9/token", true},
        {true, "http://127.8.0.1/token", true},      {true, "http://auth.example/token", false},
        {true, "http://10.0.0.5/token", false},      {true, "http://localhost.evil.example/t", false},
        {true, "https://auth.example/token", true},  {false, "http://127.0.0.1:9/token", false},
        {false, "https://auth.example/token", true},
    };
    for (const auto& c : cases) {
        const MCPDiscoveryCheck check{c.localEnvironment};
        // Starting from false lets a throw count as refusal, and the catch block makes sure it was
        // thrown for discovery and no other reason.
        bool accepted = false;
        try {
            accepted = check.address(QString(c.address)).has_value();
        } catch (const MCPOAuthError& error) {
            EXPECT_EQ(error.kind(), MCPOAuthError::Kind::discoveryFailed);
        }
        EXPECT_EQ(accepted, c.accepted) << c.address << (c.localEnvironment ? " (local)" : "");
    }
}

} // namespace orvane::ORVANE_TEST_FILE
