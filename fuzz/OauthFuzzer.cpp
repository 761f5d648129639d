// The sign-in's answers from arbitrary bytes: the protected-resource document and the
// authorization server's metadata with the checks discovery makes of them, the token answer,
// an error answer, and the credentials record kept in the keyring. A document that decodes is
// written and read back unchanged; an address discovery trusts is https (plain http only to
// this computer's own service); a token answer lasts from its issue for no more than a year and
// survives the keyring.

#include "fuzz/FuzzCheck.h"

#include "agent/oauth/MCPOAuthClient.h"
#include "agent/oauth/MCPOAuthError.h"
#include "agent/oauth/MCPOAuthRecords.h"
#include "agent/oauth/OAuthHTTP.h"
#include "api/core/OrvaneCoding.h"
#include "api/core/ServerEnvironment.h"

namespace {

using namespace orvane;

// One fixed instant stands in for the clock, so an input gives the same result on every run and
// checkTokens can compare issue times exactly.
const QDateTime& now() {
    static const QDateTime instant = QDateTime::fromSecsSinceEpoch(1791820860, QTimeZone::utc());
    return instant;
}

// Input that does not decode gives nullopt and is no failure. Once a record decodes, it has to
// survive encode, decode and comparison before it is handed back, so checkMetadata can go on to
// examine its fields.
template <class T>
std::optional<T> decodedRoundTrip(const QByteArray& bytes) {
    std::optional<T> first;
    try {
        first = OrvaneCoding::decode<T>(bytes);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
    QByteArray written;
    try {
        written = OrvaneCoding::encode(*first);
    } catch (const EncodingError& error) {
        std::fprintf(stderr, "%s: a decoded record cannot be written: %s\n", typeid(T).name(), error.what());
        FUZZ_CHECK(false);
    }
    try {
        // Records are compared, not bytes: the written form may differ from the input, in spacing
        // for example, as long as it decodes to an equal value.
        if (!(OrvaneCoding::decode<T>(written) == *first)) {
            std::fprintf(stderr, "%s reads back differently from %s\n", typeid(T).name(),
                         written.constData());
            FUZZ_CHECK(false);
        }
    } catch (const DecodingError& error) {
        std::fprintf(stderr, "%s: the written record does not read back: %s\n%s\n", typeid(T).name(),
                     error.what(), written.constData());
        FUZZ_CHECK(false);
    }
    return first;
}

// Runs one address through discovery's check with loopback off and on. A refusal, whether by
// exception or by an empty result, is accepted; only an address that comes back as a URL has rules
// to meet.
void checkAddress(const std::optional<QString>& text) {
    for (const bool loopback : {false, true}) {
        std::optional<QUrl> url;
        try {
            url = MCPDiscoveryCheck{loopback}.address(text);
        } catch (const MCPOAuthError&) {
            continue;
        }
        if (!url)
            continue;
        FUZZ_CHECK(!url->host().isEmpty());
        // An http address returned while loopback is false fails here whatever its host; with
        // loopback true the host must also be a loopback one.
        FUZZ_CHECK(url->scheme() == QStringLiteral("https") ||
                   (url->scheme() == QStringLiteral("http") && loopback &&
                    ServerEnvironment::isLoopbackHost(url->host())));
    }
}

// The same bytes are tried as both kinds of document, independently, so one input may exercise
// both branches.
void checkMetadata(const QByteArray& bytes) {
    static const QUrl issuer(QStringLiteral("https://orvane.app/api/auth/mcp"));
    static const QUrl endpoint(QStringLiteral("https://orvane.app/mcp"));
    if (const auto metadata = decodedRoundTrip<MCPAuthorizationServerMetadata>(bytes)) {
        for (const auto& text : {metadata->issuer, metadata->authorization_endpoint, metadata->token_endpoint,
                                 metadata->registration_endpoint})
            checkAddress(text);
        try {
            // The dereference below relies on requireIssuer throwing when the issuer is absent.
            // What it lets through must match the expected host and scheme, whose accepted side is
            // lowered first so that letter case makes no difference.
            MCPDiscoveryCheck{}.requireIssuer(*metadata, issuer);
            const QUrl accepted(*metadata->issuer);
            FUZZ_CHECK(accepted.host().toLower() == issuer.host());
            FUZZ_CHECK(accepted.scheme().toLower() == issuer.scheme());
        } catch (const MCPOAuthError&) {
        }
        // A document without scopes_supported is treated as listing none. Whatever a server lists,
        // nothing outside allScopes may end up in the request.
        const QList<QString> scopes =
            MCPOAuthConfiguration::requestedScopes(metadata->scopes_supported.value_or(QList<QString>()));
        for (const QString& scope : scopes)
            FUZZ_CHECK(MCPOAuthConfiguration::allScopes().contains(scope));
    }
    if (const auto document = decodedRoundTrip<MCPProtectedResourceMetadata>(bytes)) {
        checkAddress(document->resource);
        for (const QString& server : document->authorization_servers.value_or(QList<QString>()))
            checkAddress(server);
        try {
            // As with the issuer, the resource is dereferenced only after the check has returned
            // without throwing.
            MCPDiscoveryCheck{}.requireResource(*document, endpoint);
            FUZZ_CHECK(QUrl(*document->resource).host().toLower() == endpoint.host());
        } catch (const MCPOAuthError&) {
        }
    }
}

void checkTokens(const QByteArray& bytes) {
    // Built on the first input and kept for the life of the process. Its clock returns now(),
    // which is what lets issuedAt be compared for equality. Only decodeTokens is called on it, as
    // four of its arguments are null.
    static MCPOAuthClient* client = [] {
        AgentClock clock;
        clock.now = [] { return now(); };
        return new MCPOAuthClient(ServerEnvironment::production(), nullptr, nullptr, nullptr, nullptr,
                                  std::nullopt, clock);
    }();
    // Both times lie in the past, 10 and 3610 seconds before now(), so an issuedAt carried over
    // from these tokens would fail the check against now().
    static const MCPOAuthTokens previous{
        QStringLiteral("old-access"), QStringLiteral("old-refresh"),
        now().addSecs(-10),           MCPOAuthConfiguration::defaultScopes(),
        now().addSecs(-3610),         MCPOAuthConfiguration::defaultScopes()};
    // Each answer is decoded twice, first with no earlier tokens and then with the previous ones,
    // because the earlier tokens affect what the result must hold.
    for (const std::optional<MCPOAuthTokens>& before :
         {std::optional<MCPOAuthTokens>(), std::optional(previous)}) {
        MCPOAuthTokens tokens;
        try {
            tokens = client->decodeTokens(bytes, before);
        } catch (const MCPOAuthError&) {
            continue;
        }
        FUZZ_CHECK(!tokens.accessToken.isEmpty());
        FUZZ_CHECK(tokens.issuedAt == now());
        // A negative lifetime in the answer must not put the expiry before the issue.
        FUZZ_CHECK(tokens.expiresAt >= tokens.issuedAt);
        // The limit is 366 days, 31,622,400 seconds, so a full leap year still passes. An answer
        // claiming a longer life has to be shortened or refused.
        FUZZ_CHECK(tokens.expiresAt <= tokens.issuedAt.addSecs(366LL * 24 * 3600));
        // The previous tokens have a refresh token, so the result must have one even if the answer
        // brings none. Without earlier tokens it may be missing.
        if (before)
            FUZZ_CHECK(tokens.refreshToken.has_value());
        // What the keyring keeps reads back as the same tokens.
        const QByteArray stored = OrvaneCoding::encode(tokens);
        try {
            FUZZ_CHECK(OrvaneCoding::decode<MCPOAuthTokens>(stored) == tokens);
        } catch (const DecodingError& error) {
            std::fprintf(stderr, "stored tokens do not read back: %s\n%s\n", error.what(),
                         stored.constData());
            FUZZ_CHECK(false);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzQuietQtLogs();
    // Wraps the fuzzer's buffer without copying, so bytes is valid only during this call.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));

    checkMetadata(bytes);
    checkTokens(bytes);
    // The result is dropped: this call only has to return normally on any bytes.
    OAuthHTTP::errorMessage(bytes);

    // The registration's answer is read for its client_id alone.
    try {
        const JSONValue value = OrvaneCoding::decode<JSONValue>(bytes);
        if (const auto member = value.value(QStringLiteral("client_id")))
            member->stringValue();
    } catch (const DecodingError&) {
    }

    // The records kept in the keyring.
    decodedRoundTrip<MCPAgentCredentials>(bytes);
    // Here the input is itself the stored record, whereas checkTokens starts from a server's
    // answer, so this also reaches field values that decodeTokens would not produce.
    decodedRoundTrip<MCPOAuthTokens>(bytes);
    decodedRoundTrip<MCPClientRegistration>(bytes);
    decodedRoundTrip<MCPOAuthEndpoints>(bytes);
    return 0;
}
