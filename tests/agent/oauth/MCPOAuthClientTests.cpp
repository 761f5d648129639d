/*
 * Drives the agent's OAuth client against a scripted HTTP server, in-memory storage, a clock moved
 * by hand and a recording browser, and checks three things: what the caller gets, what was sent
 * and what stands stored under "peer". A test that needs a stored record saves it before making
 * the client that is to read it. Calls are often started without being awaited, so that the test
 * can act while a request, a write or a redirect is still outstanding, and are awaited at the end.
 * The tests run from discovery through registration and tokens to the whole sign-in. The last two
 * put the real loopback listener in place of the scripted one and talk to it over sockets.
 */
#include "api/auth/MobileHandoff.h"
#include "tests/agent/oauth/OAuthFixture.h"

#include "api/core/OrvaneCoding.h"
#include "tests/support/SignInPortsLock.h"

#include <gtest/gtest.h>
#include <QSet>
#include <QTcpSocket>

namespace orvane::ORVANE_TEST_FILE {

using namespace std::chrono_literals;
using test::await;
using test::OAuthRig;
using test::ScriptedResponse;

// The service's discovery documents, as a well-behaved server writes them.
ScriptedResponse discoveryAnswer(const OAuthRig& rig, const test::RecordedRequest& request,
                                 const QString& issuer = {}, const QString& resource = {}) {
    // An empty issuer or resource means the rig's own address, so a call with the defaults
    // describes this very server. The mismatch test fills in one of the two to get a document that
    // names somebody else.
    const QString base = rig.base();
    if (request.path() == "/.well-known/oauth-protected-resource/mcp")
        return ScriptedResponse::json(200, QString(R"({"resource":"%1","authorization_servers":["%2"]})")
                                               .arg(resource.isEmpty() ? base + "/mcp" : resource, base)
                                               .toUtf8());
    // This one document covers both ways an endpoint falls back: token_endpoint is left out
    // altogether, and registration_endpoint is present but has a scheme that is neither http nor
    // https.
    if (request.path() == "/.well-known/oauth-authorization-server")
        return ScriptedResponse::json(
            200,
            QString(
                R"({"issuer":"%1","authorization_endpoint":"%2/oauth/authorize",)"
                R"("registration_endpoint":"httpx://elsewhere/register","scopes_supported":["deals:read","openid"]})")
                .arg(issuer.isEmpty() ? base : issuer, base)
                .toUtf8());
    return ScriptedResponse::json(404, "{}");
}

TEST(MCPOAuthClientDiscovery, StoresWhatTheDocumentsSayOnceAndFallsBackPerEndpoint) {
    OAuthRig rig;
    rig.server.setHandler(
        [&](const test::RecordedRequest& request) { return discoveryAnswer(rig, request); });
    auto& client = rig.make();
    const MCPOAuthEndpoints endpoints = await(client.endpoints());
    EXPECT_EQ(endpoints.authorization, QUrl(rig.base() + "/oauth/authorize"));
    EXPECT_EQ(endpoints.token, QUrl(rig.base() + "/api/auth/mcp/token"));           // not in the metadata
    EXPECT_EQ(endpoints.registration, QUrl(rig.base() + "/api/auth/mcp/register")); // not http(s)
    EXPECT_EQ(endpoints.resource, rig.base() + "/mcp");
    EXPECT_EQ(endpoints.scopesSupported, (QList<QString>{"deals:read", "openid"}));
    EXPECT_EQ(rig.storage->item("peer")->endpoints, endpoints);

    // The count is taken after the first call, so the test does not depend on how many requests
    // discovery needs, just on the second call adding none.
    const auto sent = rig.server.requests().size();
    EXPECT_EQ(await(client.endpoints()), endpoints);
    EXPECT_EQ(rig.server.requests().size(), sent);
}

// Each case spoils one of the two documents and leaves the other right, so both checks are shown
// to work alone. The error must name the foreign address, and nothing may be stored, or a later
// call could take the refused endpoints for good ones.
TEST(MCPOAuthClientDiscovery, RefusesMetadataOfAnotherIssuerOrResource) {
    struct Case {
        QString issuer;
        QString resource;
        QString named;
    };
    const QList<Case> cases{{"http://127.0.0.1:1", {}, "http://127.0.0.1:1"},
                            {{}, "http://127.0.0.1:1/mcp", "http://127.0.0.1:1/mcp"}};
    for (const Case& c : cases) {
        OAuthRig rig;
        rig.server.setHandler([&](const test::RecordedRequest& request) {
            return discoveryAnswer(rig, request, c.issuer, c.resource);
        });
        const auto error = test::awaitError<MCPOAuthError>(rig.make().endpoints());
        EXPECT_EQ(error.kind(), MCPOAuthError::Kind::discoveryFailed);
        EXPECT_TRUE(error.message().startsWith("Could not read the server's sign-in settings: "));
        EXPECT_TRUE(error.text().contains(c.named)) << error.text().toStdString();
        EXPECT_FALSE(rig.storage->item("peer").has_value());
    }
}

TEST(MCPOAuthClientDiscovery, CandidateMetadataAddresses) {
    using C = MCPOAuthClient;
    EXPECT_EQ(C::authorizationServerMetadataURLs(QUrl("https://a.example")),
              (QList<QUrl>{QUrl("https://a.example/.well-known/oauth-authorization-server")}));
    EXPECT_EQ(C::authorizationServerMetadataURLs(QUrl("https://a.example/")),
              (QList<QUrl>{QUrl("https://a.example/.well-known/oauth-authorization-server")}));
    EXPECT_EQ(C::authorizationServerMetadataURLs(QUrl("https://a.example/tenant/")),
              (QList<QUrl>{QUrl("https://a.example/.well-known/oauth-authorization-server/tenant"),
                           QUrl("https://a.example/tenant/.well-known/oauth-authorization-server")}));
    EXPECT_TRUE(C::authorizationServerMetadataURLs(QUrl()).isEmpty());
}

TEST(MCPOAuthClientRegistration, OneRequestForSimultaneousCallersAndItsRefusals) {
    OAuthRig rig;
    rig.connect(OAuthRig::tokens("a", 3600));
    // The record keeps its endpoints and loses just its registration, so the client has no
    // documents to fetch and the single request counted below is the registration itself.
    auto stored = *rig.storage->item("peer");
    stored.registration.reset();
    await(rig.storage->save(stored, "peer"));
    rig.server.enqueue(ScriptedResponse::json(201, R"({"client_id":"new-client","client_name":"echo"})"));
    auto& client = rig.make();
    // Both calls are started before either is awaited, so the second arrives while the first one's
    // request is still open. One answer is queued: both callers must get their client id from it.
    auto first = client.ensureRegistration();
    auto second = client.ensureRegistration();
    EXPECT_EQ(await(std::move(first)).clientId, "new-client");
    EXPECT_EQ(await(std::move(second)).clientId, "new-client");
    ASSERT_EQ(rig.server.requests().size(), 1);
    EXPECT_EQ(rig.server.lastRequest().body, OAuthHTTP::registrationBody());
    EXPECT_EQ(rig.server.lastRequest().path(), "/oauth/register");
    // The server answered with the name "echo", but the stored name is the one the client
    // registers under, so the answer's client_name is not taken over.
    EXPECT_EQ(rig.storage->item("peer")->registration->clientName, "Orvane for Linux (local agent)");

    struct Case {
        ScriptedResponse answer;
        MCPOAuthError expected;
    };
    // A 201 with an empty client_id is still a failure, since the status alone gives nothing to
    // sign in with. A 429 has its own error, which carries the Retry-After value of "120" as 120
    // seconds. For the 400, the server's description is reported, not its error code.
    const QList<Case> cases{
        {ScriptedResponse::json(201, R"({"client_id":""})"),
         MCPOAuthError::registrationFailed(201, "The answer had no client_id.")},
        {ScriptedResponse::json(429, "{}", {{"Retry-After", "120"}}),
         MCPOAuthError::registrationRateLimited(120.0)},
        {ScriptedResponse::json(400, R"({"error":"invalid_redirect_uri","error_description":"No."})"),
         MCPOAuthError::registrationFailed(400, "No.")},
    };
    for (const Case& c : cases) {
        OAuthRig failing;
        failing.connect(OAuthRig::tokens("a", 3600));
        auto record = *failing.storage->item("peer");
        // A registration is stored here, so without this change the client could use it and send
        // nothing. Redirect addresses that differ from the current ones make it register again,
        // which is how each case gets to its scripted refusal.
        record.registration->redirectURIs = {"http://127.0.0.1:9/old"}; // made with other ports
        await(failing.storage->save(record, "peer"));
        failing.server.enqueue(c.answer);
        EXPECT_EQ(test::awaitError<MCPOAuthError>(failing.make().ensureRegistration()), c.expected);
    }
}

TEST(MCPOAuthClientTokens, HandsOutValidTokensAndRefreshesOnceForEveryone) {
    OAuthRig rig;
    // 60.5 seconds is just above the refresh leeway, so the first call hands out the stored token
    // without a request. Moving the clock by one second is enough to make the same token due.
    rig.connect(OAuthRig::tokens("old", 60.5));
    auto& client = rig.make();
    EXPECT_EQ(await(client.accessToken()), "old");
    EXPECT_TRUE(rig.server.requests().isEmpty());

    rig.hand->advance(1s); // 59.5 s left: inside the leeway
    // The held answer keeps the one refresh open while all ten callers arrive. If it came at once,
    // later callers might simply find the new token stored, and sharing a refresh in progress
    // would go untested.
    auto hold = std::make_shared<test::AnswerHold>();
    ScriptedResponse answer = test::tokenAnswer("new", "r2");
    answer.hold = hold;
    rig.server.enqueue(answer);
    std::vector<QCoro::Task<QString>> callers;
    for (int i = 0; i < 10; ++i)
        callers.push_back(client.accessToken());
    // Running the event loop lets the request reach the server, and would let a wrong second one
    // reach it too, before the answer is released.
    test::spinEventLoop(50ms);
    hold->release();
    for (auto& caller : callers)
        EXPECT_EQ(await(std::move(caller)), "new");
    ASSERT_EQ(rig.server.requests().size(), 1);
    // The fields are compared as a list, so their order counts as well as their values. The
    // refresh token sent is "r1", the stored one; "r2" from the answer replaces it afterwards.
    EXPECT_EQ(test::formFields(rig.server.lastRequest()),
              (QList<std::pair<QString, QString>>{
                  {"grant_type", "refresh_token"}, {"client_id", "client-1"}, {"refresh_token", "r1"}}));
    EXPECT_EQ(rig.storage->item("peer")->tokens->refreshToken, QString("r2"));

    // A refused token that is no longer the stored one: the stored one, without a request.
    EXPECT_EQ(await(client.refreshAccessToken("old")), "new");
    EXPECT_EQ(rig.server.requests().size(), 1);
    // The stored token itself refused: a refresh, however far its expiry.
    rig.server.enqueue(test::tokenAnswer("newer", "r3"));
    EXPECT_EQ(await(client.refreshAccessToken("new")), "newer");
}

TEST(MCPOAuthClientTokens, TokenAnswersKeepWhatTheyLeaveOut) {
    OAuthRig rig;
    auto& client = rig.make();
    const MCPOAuthTokens previous = OAuthRig::tokens("a", 10);
    // The answer has neither a refresh token nor scopes, and both are carried over from the
    // previous tokens. Losing the refresh token here would force a new sign-in at the next expiry.
    // A missing expires_in is taken as 3600 seconds.
    const MCPOAuthTokens decoded = client.decodeTokens(R"({"access_token":"b"})", previous);
    EXPECT_EQ(decoded.refreshToken, previous.refreshToken);
    EXPECT_EQ(decoded.scopes, previous.scopes);
    EXPECT_EQ(decoded.issuedAt,
              QDateTime(QDate(2026, 3, 2), QTime(9, 0, 0), QTimeZone::utc())); // whole second
    EXPECT_EQ(decoded.expiresAt, decoded.issuedAt.addSecs(3600));
    // Two spaces between scopes must not yield an empty scope in the middle: "a  b" gives two
    // entries, not three.
    EXPECT_EQ(client.decodeTokens(R"({"access_token":"b","scope":"a  b"})", std::nullopt).scopes,
              (QList<QString>{"a", "b"}));
    // With no scope in the answer and no previous tokens to copy from, the full list of scopes is
    // assumed to be granted.
    EXPECT_EQ(client.decodeTokens(R"({"access_token":"b"})", std::nullopt).scopes,
              MCPOAuthConfiguration::allScopes());
    // An empty token, a body that is not JSON and a lifetime written as a string all end in the
    // same error with the same fixed text, so a caller sees one kind of failure whichever part was
    // unreadable. ADD_FAILURE is reached just when decoding did not throw.
    for (const QByteArray& body : {QByteArray(R"({"access_token":""})"), QByteArray("<html>"),
                                   QByteArray(R"({"access_token":"b","expires_in":"60"})")}) {
        try {
            client.decodeTokens(body, std::nullopt);
            ADD_FAILURE() << body.toStdString();
        } catch (const MCPOAuthError& error) {
            EXPECT_EQ(error, MCPOAuthError::tokenExchangeFailed(200, "The token answer could not be read.",
                                                                std::nullopt));
        }
    }
}

// A lifetime is held to one year at most, since a larger one would not survive the keyring,
// and a non-positive one is taken as five minutes, so that it is not refreshed on every call.
TEST(MCPOAuthClientTokens, TokenLifetimesAreBoundedAndSurviveTheKeyring) {
    OAuthRig rig;
    auto& client = rig.make();
    // One year is 31,536,000 seconds, so the case "31536001" is the first whole value over the
    // bound. 1e19 and -1e19 do not fit a qint64, which ends near 9.22e18, so they must be bounded
    // while still floating point. null counts as a missing lifetime and gives 3600, while a string
    // or a boolean makes the whole answer unreadable.
    const qint64 year = 365 * 24 * 3600;
    const qint64 shortest = 300;
    const struct {
        const char* expiresIn;
        std::optional<qint64> seconds; // none: the answer is refused
    } cases[] = {
        {"3600", 3600},         {"1e19", year},
        {"1e308", year},        {"31536001", year},
        {"-5", shortest},       {"-1e19", shortest},
        {"0", shortest},        {"-0.0", shortest},
        {"null", 3600},         {"\"3600\"", std::nullopt},
        {"true", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expiresIn);
        // The lifetime is pasted in as raw JSON text, so that "1e308" and "-0.0" reach the parser
        // exactly as written, without passing through a C++ number first.
        const QByteArray body = QByteArray(R"({"access_token":"b","expires_in":)") + c.expiresIn + "}";
        if (!c.seconds) {
            EXPECT_THROW(client.decodeTokens(body, std::nullopt), MCPOAuthError);
            continue;
        }
        const MCPOAuthTokens tokens = client.decodeTokens(body, std::nullopt);
        EXPECT_EQ(tokens.expiresAt, tokens.issuedAt.addSecs(*c.seconds));
        EXPECT_EQ(tokens.isValid(rig.clock.now(), MCPOAuthConfiguration::refreshLeeway),
                  *c.seconds > MCPOAuthConfiguration::refreshLeeway);
        // The record goes through encoding and reading back as the keyring would do it, and must
        // come out equal. This is where an expiry too large to be written down would show.
        const MCPAgentCredentials record{"peer",      rig.endpoints(), OAuthRig::registration(),
                                         tokens,      std::nullopt,    std::nullopt,
                                         std::nullopt};
        EXPECT_EQ(KeychainAgentCredentialStorage::read(OrvaneCoding::encode(record), "peer"), record);
    }
}

// A server that answers with no lifetime or a short one: one refresh, then the token is used
// until it is due (the leeway is at most half its lifetime), not refreshed on every call.
TEST(MCPOAuthClientTokens, AServerGivingNoLifetimeOrAShortOneCostsOneRefreshNotOnePerCall) {
    // The refresh falls due when the leeway, or half the lifetime if that is shorter, is all that
    // is left. 90 seconds gives 45, and 0 is taken as 300, less 60 gives 240, so 241 is past it.
    // For 1 second the point is 500 ms after issue, yet 300 ms is enough: the issue time is cut to
    // the whole second, so the clock's fraction has already been used up.
    const struct {
        int expiresIn;
        std::chrono::milliseconds due; // from the first call, past the point of refreshing
    } cases[] = {
        {0, 241s}, // five minutes, less the refresh leeway
        {1, 300ms}, {30, 15s}, {60, 30s}, {90, 45s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expiresIn);
        OAuthRig rig;
        rig.connect(OAuthRig::tokens("old", 0));
        auto& client = rig.make();
        rig.server.enqueue(test::tokenAnswer("new", "r2", c.expiresIn));
        EXPECT_EQ(await(client.accessToken()), "new");
        // No answer is queued for these calls, so each must be served from the token just stored;
        // the request count of 1 confirms it.
        for (int call = 0; call < 3; ++call)
            EXPECT_EQ(await(client.accessToken()), "new");
        EXPECT_EQ(rig.server.requests().size(), 1);
        rig.hand->advance(c.due);
        rig.server.enqueue(test::tokenAnswer("newer", "r3"));
        EXPECT_EQ(await(client.accessToken()), "newer");
        EXPECT_EQ(rig.server.requests().size(), 2);
    }
}

TEST(MCPOAuthClientTokens, RefusedRefreshesForgetWhatTheServerNoLongerKnows) {
    struct Case {
        QByteArray body;
        MCPOAuthError expected;
        bool keepsRegistration;
    };
    // invalid_grant means the refresh token is no good, so the tokens go and the registration
    // stays. invalid_client means the server does not know the client id, so the registration goes
    // as well and the next sign-in has to make a new one. The endpoints stay in both cases.
    const QList<Case> cases{{R"({"error":"invalid_grant"})", MCPOAuthError::reconsentRequired(), true},
                            {R"({"error":"invalid_client"})", MCPOAuthError::registrationReset(), false}};
    for (const Case& c : cases) {
        OAuthRig rig;
        rig.connect(OAuthRig::tokens("a", 10));
        rig.server.enqueue(ScriptedResponse::json(400, c.body));
        auto& client = rig.make();
        const auto error = test::awaitError<MCPOAuthError>(client.accessToken());
        EXPECT_EQ(error, c.expected);
        // The two errors differ inside the OAuth code but become the same client error, as the
        // person has to do the same thing in both cases: consent again.
        EXPECT_EQ(error.clientError(), MCPClientError::reconsentRequired());
        const auto stored = *rig.storage->item("peer");
        EXPECT_FALSE(stored.tokens.has_value());
        EXPECT_TRUE(stored.endpoints.has_value());
        EXPECT_EQ(stored.registration.has_value(), c.keepsRegistration);
    }
    OAuthRig busy;
    busy.connect(OAuthRig::tokens("a", 10));
    // The answer has no error_description, so the error code itself serves as the text, and
    // Retry-After arrives as 7 seconds.
    busy.server.enqueue(
        ScriptedResponse::json(503, R"({"error":"temporarily_unavailable"})", {{"Retry-After", "7"}}));
    EXPECT_EQ(test::awaitError<MCPOAuthError>(busy.make().accessToken()),
              MCPOAuthError::tokenExchangeFailed(503, "temporarily_unavailable", 7.0));
}

TEST(MCPOAuthClientTokens, ARefreshTheKeyringRefusesIsReportedAndKeptForTheNextSave) {
    OAuthRig rig;
    rig.connect(OAuthRig::tokens("old", 10));
    rig.server.enqueue(test::tokenAnswer("new", "rotated"));
    auto& client = rig.make();
    // Writes begin to fail after the old tokens are stored and before the refresh. The server
    // therefore hands out "rotated" while the keyring still holds "r1", and the client's memory is
    // the one place where the new refresh token exists.
    rig.storage->setFailWrites(true);

    const auto error = test::awaitError<MCPOAuthError>(client.accessToken());
    EXPECT_EQ(error, MCPOAuthError::storage("write refused"));
    EXPECT_EQ(error.clientError(), MCPClientError::credentialsUnavailable("write refused"));
    EXPECT_EQ(rig.storage->item("peer")->tokens->refreshToken, QString("r1"));
    // Still unsaved: no token is handed out, and no second refresh spends the rotated one.
    EXPECT_EQ(test::awaitError<MCPOAuthError>(client.accessToken()), MCPOAuthError::storage("write refused"));
    EXPECT_EQ(rig.server.requests().size(), 1);

    // Once writes work again, the next call saves the tokens it still held and hands them out. The
    // request count stays at 1, so "new" cannot have come from another refresh.
    rig.storage->setFailWrites(false);
    EXPECT_EQ(await(client.accessToken()), "new");
    EXPECT_EQ(rig.storage->item("peer")->tokens->refreshToken, QString("rotated"));
    EXPECT_EQ(rig.server.requests().size(), 1);
}

TEST(MCPOAuthClientTokens, QuickRefreshCheckAnswersWithinItsLimit) {
    OAuthRig rig;
    // The last argument leaves out the refresh token. With nothing to refresh with, the check
    // answers false at once and sends no request.
    rig.connect(OAuthRig::tokens("a", 10, std::nullopt));
    EXPECT_FALSE(await(rig.make().refreshWithin(5s)));
    EXPECT_TRUE(rig.server.requests().isEmpty());

    OAuthRig slow;
    slow.connect(OAuthRig::tokens("a", 10));
    auto hold = std::make_shared<test::AnswerHold>();
    ScriptedResponse late = test::tokenAnswer("late", "r2");
    late.hold = hold;
    slow.server.enqueue(late);
    auto& client = slow.make();
    // The limit runs on the clock moved by hand, so five seconds pass without a real wait. The
    // event loop runs first, so that the refresh is already with the server when time runs out.
    // false here means no answer in time, not that the refresh was given up.
    auto check = client.refreshWithin(5s);
    test::spinEventLoop(50ms);
    slow.hand->advance(5s);
    EXPECT_FALSE(await(std::move(check)));
    hold->release(); // the refresh goes on and keeps its tokens
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return slow.storage->item("peer")->tokens->accessToken == "late"; }, 3000));
}

// A keyring whose items cannot be read but can be written.
class UnreadableStorage : public InMemoryAgentCredentialStorage {
public:
    QCoro::Task<std::optional<MCPAgentCredentials>> load(QString) override {
        // The co_return after the throw is never reached, but it makes this function a coroutine.
        // Without it the exception would leave the call itself; with it the failure is kept in the
        // task and reaches whoever awaits it.
        throw MCPOAuthError::storage("locked");
        co_return std::nullopt;
    }
};

TEST(MCPOAuthClientCredentials, ManagementOperationsWriteOnlyWhatChanges) {
    OAuthRig rig;
    auto& client = rig.make();
    await(client.recordWorkspace("ws", QString("Floors"))); // not connected: nothing to record
    EXPECT_EQ(rig.storage->writes(), 0);

    rig.connect(OAuthRig::tokens("a", 3600));
    auto& connected = rig.make();
    // Connecting the rig may write to the storage too, so the writes are counted from here. Two
    // equal calls must add just one: the second finds the same workspace recorded and leaves the
    // keyring alone.
    const int before = rig.storage->writes();
    await(connected.recordWorkspace("ws", QString("Floors")));
    await(connected.recordWorkspace("ws", QString("Floors")));
    EXPECT_EQ(rig.storage->writes(), before + 1);
    EXPECT_EQ(rig.storage->item("peer")->workspace, (AgentWorkspace{"ws", QString("Floors")}));

    // The time of connecting and the workspace belong to the tokens and go with them. Endpoints
    // and registration describe the server and this client, so they remain for the next sign-in.
    await(connected.forgetTokens());
    auto stored = *rig.storage->item("peer");
    EXPECT_FALSE(stored.tokens || stored.connectedAt || stored.workspace);
    EXPECT_TRUE(stored.endpoints && stored.registration);

    auto unreadable = std::make_shared<UnreadableStorage>();
    // This client is built by hand so that it gets the storage that cannot be read; everything
    // else is taken from the rig.
    MCPOAuthClient locked(rig.environment(), unreadable, rig.listener, rig.browser, &rig.network,
                          std::nullopt, rig.clock);
    // A reset has to work even when the old record cannot be loaded. It then has nothing to keep
    // and writes a record that holds just the environment key. The test looks at it through
    // item(), as load() would throw.
    await(locked.resetRegistration());
    EXPECT_EQ(unreadable->item("peer"), (MCPAgentCredentials{"peer", std::nullopt, std::nullopt, std::nullopt,
                                                             std::nullopt, std::nullopt, std::nullopt}));
}

TEST(MCPOAuthClientAuthorization, ConsentURLKeepsForeignItemsAndEndsWithItsOwn) {
    MCPOAuthEndpoints endpoints = MCPOAuthEndpoints::fallback(QUrl("https://a.example"));
    // The address already has a query. "tenant" is not one of the client's own items, so it is
    // kept, with its %20 unchanged; "state=old" clashes with an own item and is dropped, or the
    // server would see two states.
    endpoints.authorization = QUrl("https://a.example/authorize?tenant=t%201&state=old");
    endpoints.resource = "https://a.example/mcp";
    const QUrl url = MCPOAuthClient::authorizationURL(
        endpoints, "client", "http://127.0.0.1:49312/orvane/agent/callback", "challenge", "S");
    // Comparing the whole encoded query fixes the order of the items and the way they are escaped:
    // spaces in the scope list are %20 and not a plus sign, and the colons and slashes of the
    // addresses are escaped too.
    EXPECT_EQ(url.query(QUrl::FullyEncoded),
              "tenant=t%201&client_id=client&redirect_uri=http%3A%2F%2F127.0.0.1%3A49312%2Forvane%2Fagent%"
              "2Fcallback"
              "&response_type=code&code_challenge=challenge&code_challenge_method=S256"
              "&scope=openid%20offline_access%20deals%3Aread%20deals%3Awrite%20contacts%3Aread%20notes%3Aread"
              "%20contacts%3Awrite%20notes%3Awrite&state=S&resource=https%3A%2F%2Fa.example%2Fmcp");
    endpoints.resource = "";
    EXPECT_FALSE(
        MCPOAuthClient::authorizationURL(endpoints, "c", "r", "ch", "S").query().contains("resource"));
}

struct SignIn : OAuthRig {
    SignIn() {
        // The record has endpoints and a registration but no tokens, so a sign-in can go straight
        // to the consent page. Its single scope, "deals:read", is what the tests later find again
        // in the scopes asked for.
        await(storage->save(MCPAgentCredentials{"peer", endpoints({"deals:read"}), registration(),
                                                std::nullopt, std::nullopt, std::nullopt, std::nullopt},
                            "peer"));
        // Stored endpoints are re-read for their scopes: the documents stay unchanged.
        server.setHandler([this](const test::RecordedRequest& request) {
            // The token exchange is the one request that gets a useful answer. Tests that must
            // control its timing replace this handler.
            if (request.path() == "/oauth/token")
                return test::tokenAnswer("access", "refresh");
            return ScriptedResponse::json(404, "{}");
        });
    }
    // Index 0 is the page of the first Connect and later ones follow in order. The page must have
    // been given to the listener already, so call awaitConsentPage() first.
    QUrlQuery consent(int index = 0) const { return QUrlQuery(listener->pages.at(index)); }
    // Until the consent page is open and the listener waits for the redirect.
    void awaitConsentPage() {
        // The assertion leaves this method and not the calling test, so after a timeout the test
        // goes on with its failure recorded.
        ASSERT_TRUE(QTest::qWaitFor([&] { return listener->waiter.has_value(); }, 5000));
    }
};

TEST(MCPOAuthClientAuthorization, ExchangesTheRedirectedCodeWithTheVerifier) {
    SignIn rig;
    auto& client = rig.make();
    auto connecting = client.authorize();
    rig.awaitConsentPage();
    ASSERT_EQ(rig.browser->opened.size(), 1);
    ASSERT_EQ(rig.listener->pages.size(), 1);
    // The consent page goes to the listener and to pendingAuthorizationURL(), while the browser
    // gets just a start address that leads there.
    EXPECT_EQ(client.pendingAuthorizationURL(), rig.listener->pages.first());
    EXPECT_EQ(rig.browser->opened.first(), QUrl("http://127.0.0.1:49313/start/1"));
    // A second Connect brings the page back, through a start address of its own and with a
    // state of its own, and joins the same sign-in.
    auto joining = client.authorize();
    // This is checked without running the event loop in between, so a joining call must open its
    // page before it first waits for anything.
    EXPECT_EQ(rig.browser->opened.last(), QUrl("http://127.0.0.1:49313/start/2"));
    ASSERT_EQ(rig.listener->pages.size(), 2);
    QUrlQuery second(rig.listener->pages.last());
    EXPECT_NE(second.queryItemValue("state"), rig.consent().queryItemValue("state"));
    // Once the states are removed the two pages must be identical, the code challenge included.
    // One exchange with one verifier finishes the sign-in, so whichever page is answered has to
    // match it.
    second.removeAllQueryItems("state");
    QUrlQuery first = rig.consent();
    first.removeAllQueryItems("state");
    EXPECT_EQ(second.query(QUrl::FullyEncoded), first.query(QUrl::FullyEncoded));
    rig.listener->redirect(QString("the-code"));
    const MCPAgentCredentials connected = await(std::move(connecting));
    EXPECT_EQ(await(std::move(joining)), connected);
    EXPECT_EQ(rig.listener->starts, 1);
    EXPECT_GE(rig.listener->stops, 1);
    EXPECT_FALSE(client.pendingAuthorizationURL().has_value());

    const auto consent = rig.consent();
    EXPECT_EQ(consent.queryItemValue("redirect_uri", QUrl::FullyDecoded),
              "http://127.0.0.1:49313/orvane/agent/callback");
    EXPECT_EQ(consent.queryItemValue("scope", QUrl::FullyDecoded), "openid offline_access deals:read");
    const auto& exchange = rig.server.lastRequest();
    const auto fields = test::formFields(exchange);
    ASSERT_EQ(fields.size(), 5);
    EXPECT_EQ(fields.at(0), (std::pair<QString, QString>{"grant_type", "authorization_code"}));
    EXPECT_EQ(fields.at(1), (std::pair<QString, QString>{"client_id", "client-1"}));
    // The exchange must repeat the redirect address of the consent page exactly, port included,
    // since an OAuth server compares the two.
    EXPECT_EQ(fields.at(2).second, consent.queryItemValue("redirect_uri", QUrl::FullyDecoded));
    EXPECT_EQ(fields.at(3), (std::pair<QString, QString>{"code", "the-code"}));
    // The verifier is random, so it cannot be compared with a fixed value. Hashing the one that
    // was sent must give the challenge the consent page carried, which shows that both belong to
    // the same pair.
    EXPECT_EQ(MobileHandoff::codeChallenge(fields.at(4).second), consent.queryItemValue("code_challenge"));

    EXPECT_EQ(connected.tokens->accessToken, "access");
    // The stored endpoints name just "deals:read"; "openid" and "offline_access" are put in front
    // of it.
    EXPECT_EQ(connected.tokens->requestedScopes, (QList<QString>{"openid", "offline_access", "deals:read"}));
    EXPECT_EQ(connected.connectedAt, test::fixtureStart());
    EXPECT_EQ(rig.storage->item("peer"), connected);
}

// A keyring whose writes wait while `holding`, until released.
class HeldWritesStorage : public InMemoryAgentCredentialStorage {
public:
    bool holding = false;
    int waiting = 0;
    SharedOutcome<bool> gate;

    QCoro::Task<void> save(MCPAgentCredentials credentials, QString environmentKey) override {
        // The flag is read once, when a save starts. A save that finds it set counts itself in
        // `waiting`, which tells a test that the write has begun and the keyring does not have the
        // value yet.
        if (holding) {
            ++waiting;
            co_await gate;
            --waiting;
        }
        co_await InMemoryAgentCredentialStorage::save(std::move(credentials), std::move(environmentKey));
    }
    void release() {
        // The flag is cleared before the gate opens, so a save started by code that resumes here
        // goes straight through.
        holding = false;
        gate.setValue(true);
    }
};

// The tokens the client hands out ("" for none, with the failure's kind) and the ones it and the
// keyring hold agree after a connect, a reconnect or a refresh, whatever the keyring does with
// the write: the new tokens only once the keyring has them.
TEST(MCPOAuthClientTokens, OnlyTokensTheKeyringKeptAreHandedOut) {
    // All nine pairs of road and keyring are run. "connect" starts without tokens, "reconnect"
    // with tokens good for 3600 seconds, and "refresh" with tokens that have 10 seconds left and
    // so are due at the first request for one.
    enum class Road { connect, reconnect, refresh };
    enum class Keyring { answers, refuses, slow };
    for (const Road road : {Road::connect, Road::reconnect, Road::refresh}) {
        for (const Keyring keyring : {Keyring::answers, Keyring::refuses, Keyring::slow}) {
            SCOPED_TRACE(testing::Message() << "road " << int(road) << ", keyring " << int(keyring));
            SignIn rig;
            if (road != Road::connect)
                rig.connect(OAuthRig::tokens("old", road == Road::refresh ? 10 : 3600));
            // The rig's record is copied into the storage that can hold writes, and that storage
            // is put in place before the client is made, so the client reads and writes this one.
            auto held = std::make_shared<HeldWritesStorage>();
            await(held->save(*rig.storage->item("peer"), "peer"));
            rig.storage = held;
            auto& client = rig.make();
            const std::optional<QString> before =
                road == Road::connect ? std::nullopt : std::optional<QString>("old");
            // What the client hands out now: a token, or none when it is not connected.
            const auto handedOut = [&]() -> std::optional<QString> {
                // Asking for a token is not a passive look: when the tokens are due, the call
                // starts a refresh. A failure counts as "none", but just for the two kinds
                // expected here; another kind fails the test.
                try {
                    return await(client.accessToken());
                } catch (const MCPOAuthError& error) {
                    EXPECT_TRUE(error.kind() == MCPOAuthError::Kind::notConnected ||
                                error.kind() == MCPOAuthError::Kind::storage)
                        << error.message().toStdString();
                    return std::nullopt;
                }
            };
            const auto kept = [&] {
                const std::optional<MCPOAuthTokens> tokens = held->item("peer")->tokens;
                return tokens ? std::optional(tokens->accessToken) : std::nullopt;
            };
            if (road != Road::refresh) { // its tokens are due: asked for, they are refreshed
                EXPECT_EQ(handedOut(), before);
            }
            // The keyring's behaviour is switched after the record is copied and the first check
            // is made, so that it affects just the write under test.
            held->setFailWrites(keyring == Keyring::refuses);
            held->holding = keyring == Keyring::slow;

            std::optional<QCoro::Task<QString>> refreshing;
            std::optional<QCoro::Task<MCPAgentCredentials>> connecting;
            if (road == Road::refresh) {
                refreshing.emplace(client.accessToken());
            } else {
                connecting.emplace(client.authorize());
                rig.awaitConsentPage();
                rig.listener->redirect(QString("code"));
            }
            if (keyring == Keyring::slow) {
                // At this point the server has given the new tokens and the one write of them is
                // held at the gate, the moment at which handing them out would be too early.
                ASSERT_TRUE(QTest::qWaitFor([&] { return held->waiting == 1; }, 5000));
                // While the keyring writes, what it held before is what is handed out.
                if (road != Road::refresh) {
                    EXPECT_EQ(handedOut(), before);
                }
                EXPECT_EQ(kept(), before);
                held->release();
            }
            const bool refused = keyring == Keyring::refuses;
            try {
                if (refreshing)
                    EXPECT_EQ(await(std::move(*refreshing)), "access");
                else
                    EXPECT_EQ(await(std::move(*connecting)).tokens->accessToken, "access");
                // This line is reached when the awaited call did not throw, so it fails a refusal
                // that went unreported; the catch below covers the opposite case.
                EXPECT_FALSE(refused);
            } catch (const MCPOAuthError& error) {
                EXPECT_TRUE(refused);
                EXPECT_EQ(error, MCPOAuthError::storage("write refused"));
            }
            // A refused connect leaves the tokens of before; a refused refresh hands out none
            // until the rotated tokens are kept.
            const std::optional<QString> now =
                !refused ? std::optional<QString>("access") : (road == Road::refresh ? std::nullopt : before);
            EXPECT_EQ(handedOut(), now);
            EXPECT_EQ(kept(), refused ? before : now);
            const std::optional<MCPOAuthTokens> cached = await(client.credentials()).tokens;
            // A refused refresh is left out: the client may then hold rotated tokens that the
            // keyring lacks, and the two are allowed to differ until the next save.
            if (!refused || road != Road::refresh) {
                EXPECT_EQ(cached ? std::optional(cached->accessToken) : std::nullopt, kept());
            }
            // Writing works again, and the roads part. The refresh had spent the old refresh
            // token, so its new tokens were kept in memory and are saved now. The tokens of a
            // refused connect are not picked up later: what was there before stays.
            if (refused) {
                held->setFailWrites(false);
                EXPECT_EQ(handedOut(), road == Road::refresh ? std::optional<QString>("access") : before);
                EXPECT_EQ(kept(), road == Road::refresh ? std::optional<QString>("access") : before);
            }
        }
    }
}

TEST(MCPOAuthClientAuthorization, RedirectsWithoutACodeEndTheSignIn) {
    struct Case {
        std::optional<QString> code;
        std::optional<QString> error;
        std::optional<QString> description;
        MCPOAuthError expected;
    };
    // An error from the server is passed on with its code and description. A redirect with an
    // empty code and no error counts as having no code at all, and the client supplies its own
    // "invalid_request" with a text.
    const QList<Case> cases{
        {std::nullopt, QString("access_denied"), QString("Denied"),
         MCPOAuthError::authorizationDenied("access_denied", QString("Denied"))},
        {QString(""), std::nullopt, std::nullopt,
         MCPOAuthError::authorizationDenied("invalid_request",
                                            QString("The consent page returned no code."))},
    };
    for (const Case& c : cases) {
        SignIn rig;
        auto connecting = rig.make().authorize();
        rig.awaitConsentPage();
        rig.listener->redirect(c.code, c.error, c.description);
        EXPECT_EQ(test::awaitError<MCPOAuthError>(std::move(connecting)), c.expected);
        EXPECT_FALSE(rig.storage->item("peer")->tokens.has_value());
    }
}

// A second Connect whose browser does not open leaves no start address for the sign-in to wait
// for, and a joining caller that cancels leaves without ending the sign-in.
TEST(MCPOAuthClientAuthorization, AJoiningConnectWithoutABrowserWithdrawsItsAddressAndMayLeave) {
    SignIn rig;
    auto& client = rig.make();
    auto connecting = client.authorize();
    rig.awaitConsentPage();
    // The browser is turned off after the first page has opened, so just the second Connect fails
    // to show one.
    rig.browser->accepts = false;
    CancellationSource leave;
    auto joining = client.authorize(leave.token());
    ASSERT_EQ(rig.browser->opened.size(), 2);
    // The browser was asked and refused, so exactly that second address is withdrawn. The first
    // one stays valid, which lets the redirect further down still finish the sign-in.
    EXPECT_EQ(rig.listener->withdrawn, QList<QUrl>{rig.browser->opened.last()});
    // The token belongs to the joining call. Cancelling it ends that caller's wait alone, unlike
    // the starter's token, which stops the sign-in itself.
    leave.cancel();
    EXPECT_EQ(test::awaitError<MCPOAuthError>(std::move(joining)), MCPOAuthError::cancelled());
    rig.listener->redirect(QString("code"));
    EXPECT_EQ(await(std::move(connecting)).tokens->accessToken, "access");
}

TEST(MCPOAuthClientAuthorization, TimeoutWithASuspectRegistrationClearsIt) {
    SignIn rig;
    auto record = *rig.storage->item("peer");
    // The mark must be stored before the sign-in starts, since it changes what a timeout means:
    // the listener reports a timeout, but the caller is told that the registration was reset.
    record.registrationSuspect = true;
    await(rig.storage->save(record, "peer"));
    auto connecting = rig.make().authorize();
    rig.awaitConsentPage();
    rig.listener->fail(MCPOAuthError::authorizationTimedOut());
    EXPECT_EQ(test::awaitError<MCPOAuthError>(std::move(connecting)), MCPOAuthError::registrationReset());
    const auto stored = *rig.storage->item("peer");
    // Just the registration is dropped, so the next Connect makes a new one and still has the
    // endpoints.
    EXPECT_TRUE(stored.endpoints.has_value());
    EXPECT_FALSE(stored.registration.has_value());
}

TEST(MCPOAuthClientAuthorization, CancellingTheStarterStopsTheListenerAndTheNextConnectStartsAfresh) {
    SignIn rig;
    auto& client = rig.make();
    CancellationSource cancel;
    auto connecting = client.authorize(cancel.token());
    rig.awaitConsentPage();
    // The state is copied here, because the next sign-in overwrites the listener's expected state
    // and the two are compared below.
    const QString firstState = *rig.listener->expectedState;
    cancel.cancel();
    EXPECT_EQ(test::awaitError<MCPOAuthError>(std::move(connecting)), MCPOAuthError::cancelled());
    EXPECT_GE(rig.listener->stops, 1);

    // This call must not join the cancelled sign-in. A new state and a second start of the
    // listener show a fresh one, and the redirect then completes it.
    auto again = client.authorize();
    rig.awaitConsentPage();
    EXPECT_NE(*rig.listener->expectedState, firstState);
    EXPECT_EQ(rig.listener->starts, 2);
    rig.listener->redirect(QString("code"));
    EXPECT_EQ(await(std::move(again)).tokens->accessToken, "access");
}

// One GET on a fresh connection, as a browser tab sends it; the whole answer.
QByteArray browse(const QUrl& url) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(url.port()));
    EXPECT_TRUE(socket.waitForConnected(2000));
    // Removing scheme and authority leaves the path and query, which is the form a request line
    // needs, for example "GET /start/... HTTP/1.1".
    socket.write("GET " + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) + " HTTP/1.1\r\n\r\n");
    QByteArray answer;
    (void)QTest::qWaitFor(
        [&] {
            // Reading goes on until the connection closes or the blank line after the headers has
            // come, so callers should look at the status and headers and not count on the body.
            // The wait runs the event loop, which the listener needs in order to answer, as it
            // lives in this same thread.
            answer += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState || answer.contains("\r\n\r\n");
        },
        5000);
    return answer;
}

TEST(MCPOAuthClientAuthorization, TheBrowserGetsAOneTimeLocalAddressNotTheConsentPage) {
    // Held for the whole test, because the real listener takes one of a fixed set of ports that
    // other tests running at the same time may want too.
    const test::SignInPortsLock ports;
    SignIn rig;
    auto listener = std::make_shared<NWLoopbackListener>(rig.clock);
    MCPOAuthClient client(rig.environment(), rig.storage, listener, rig.browser, &rig.network, std::nullopt,
                          rig.clock);
    auto connecting = client.authorize();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.browser->opened.isEmpty(); }, 5000));
    ASSERT_TRUE(client.pendingAuthorizationURL().has_value());
    // Copied now, while the sign-in is still waiting; the pending address is gone once it ends.
    const QUrl consent = *client.pendingAuthorizationURL();
    const QString state = QUrlQuery(consent).queryItemValue("state");
    ASSERT_FALSE(state.isEmpty());

    // What the opener is given stands on a command line any local user can read: no state,
    // nothing of the consent page.
    const QUrl start = rig.browser->opened.first();
    ASSERT_TRUE(start.path().startsWith("/start/")) << start.toString().toStdString();
    EXPECT_EQ(start.scheme(), "http");
    EXPECT_EQ(start.host(), "127.0.0.1");
    EXPECT_TRUE(MCPOAuthConfiguration::loopbackPorts().contains(quint16(start.port())));
    EXPECT_FALSE(start.hasQuery());
    EXPECT_FALSE(start.toString().contains(state));

    const QByteArray first = browse(start);
    // The first visit is sent on to exactly the consent page the client reports as pending, so the
    // state goes to the browser in a response header and not on a command line.
    EXPECT_TRUE(first.startsWith("HTTP/1.1 302 Found\r\n")) << first.left(60).toStdString();
    EXPECT_TRUE(first.contains("\r\nLocation: " + consent.toEncoded() + "\r\n"));
    // A second use means someone else has the address: the sign-in ends and says why.
    EXPECT_TRUE(browse(start).startsWith("HTTP/1.1 400 Bad Request\r\n"));
    EXPECT_EQ(test::awaitError<MCPOAuthError>(std::move(connecting)),
              MCPOAuthError::authorizationDenied(
                  "invalid_request", QString("The sign-in link was opened a second time, perhaps by another "
                                             "program on this computer, so this sign-in was stopped. Press "
                                             "Connect to try again.")));
    EXPECT_FALSE(rig.storage->item("peer")->tokens.has_value());
}

// The state a start address's redirect to the consent page carries.
QString stateOfRedirect(const QByteArray& answer) {
    // An answer without a Location header, such as a 400, gives an empty string.
    const qsizetype at = answer.indexOf("\r\nLocation: ");
    if (at < 0)
        return {};
    // 12 is the length of "\r\nLocation: ": two characters for the line break, nine for
    // "Location:" and one for the space. The address then runs to the next line break.
    const qsizetype from = at + 12;
    return QUrlQuery(QUrl::fromEncoded(answer.mid(from, answer.indexOf("\r\n", from) - from)))
        .queryItemValue("state");
}

// Each Connect opens a start address whose page has a state of its own, and the first page the
// person answers finishes the sign-in: a page that never showed is not waited for, and a second
// page answered with it is turned away without an alarm. Another user's program asking for an
// address, or an address used twice (before the redirect or while its code is exchanged), ends
// the sign-in without tokens.
TEST(MCPOAuthClientAuthorization, ThePersonsFirstAnsweredPageFinishesTheSignIn) {
    const test::SignInPortsLock ports;
    const MCPOAuthError reused = NWLoopbackListener::startAddressReused();
    const MCPOAuthError foreign = NWLoopbackListener::startAddressForeign();
    const struct Case {
        const char* name;
        int connects;                          // start addresses opened, one per Connect
        bool foreignFirst;                     // another user's program asks for the first address first
        bool replayFirst;                      // the first address is asked for twice before any redirect
        QList<int> answered;                   // the pages (by Connect) answered, in this order
        bool replayWhileExchanging;            // the answered address is asked for again meanwhile
        std::optional<MCPOAuthError> expected; // none: connected
    } cases[] = {
        {"one browser", 1, false, false, {0}, false, std::nullopt},
        {"two Connects, the first page lost", 2, false, false, {1}, false, std::nullopt},
        {"two Connects, both pages answered together", 2, false, false, {1, 0}, false, std::nullopt},
        {"another user's program first", 1, true, false, {}, false, foreign},
        {"another user's program first, two Connects", 2, true, false, {}, false, foreign},
        {"the first address used twice, two Connects", 2, false, true, {}, false, reused},
        {"the answered address used again while its code is exchanged", 1, false, false, {0}, true, reused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SignIn rig;
        // The exchange waits until every page's answer is in.
        auto exchange = std::make_shared<test::AnswerHold>();
        // The hold is captured by value, so it lives as long as the handler does. Each token
        // request gets a new answer tied to the same hold, and releasing it once lets all of them
        // go.
        rig.server.setHandler([exchange](const test::RecordedRequest& request) {
            if (request.path() != "/oauth/token")
                return ScriptedResponse::json(404, "{}");
            ScriptedResponse tokens = test::tokenAnswer("access", "refresh");
            tokens.hold = exchange;
            return tokens;
        });
        bool otherUser = false;
        // The asker is looked up when a request comes in, through a reference to the flag, so the
        // test can change who is asking between two visits by setting `otherUser`.
        auto listener = std::make_shared<NWLoopbackListener>(
            rig.clock, nullptr, [&otherUser](const LoopbackConnectionEnds&) {
                return otherUser ? LoopbackAsker::otherUser : LoopbackAsker::person;
            });
        MCPOAuthClient client(rig.environment(), rig.storage, listener, rig.browser, &rig.network,
                              std::nullopt, rig.clock);
        auto connecting = client.authorize();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.browser->opened.isEmpty(); }, 5000));
        std::optional<QCoro::Task<MCPAgentCredentials>> joining;
        if (c.connects == 2) {
            joining.emplace(client.authorize());
            ASSERT_TRUE(QTest::qWaitFor([&] { return rig.browser->opened.size() == 2; }, 5000));
        }
        const QUrl first = rig.browser->opened.first();
        if (c.foreignFirst) {
            otherUser = true;
            EXPECT_TRUE(browse(first).startsWith("HTTP/1.1 400 Bad Request\r\n"));
            // The flag is set back at once: a single request by another user's program must be
            // enough to end the sign-in, also for the second Connect that joined it.
            otherUser = false;
        }
        if (c.replayFirst) {
            EXPECT_TRUE(browse(first).startsWith("HTTP/1.1 302 Found\r\n"));
            EXPECT_TRUE(browse(first).startsWith("HTTP/1.1 400 Bad Request\r\n"));
        }
        // Each answered page's browser comes to its address; then the redirects come back.
        QStringList states;
        // The states are gathered in the order of answering, not of connecting. For {1, 0},
        // states[0] belongs to the second Connect's page and states[1] to the first one's.
        for (const int page : c.answered) {
            const QByteArray answer = browse(rig.browser->opened.at(page));
            EXPECT_TRUE(answer.startsWith("HTTP/1.1 302 Found\r\n")) << answer.left(60).toStdString();
            states.append(stateOfRedirect(answer));
        }
        EXPECT_EQ(QSet<QString>(states.begin(), states.end()).size(), states.size()) << "one state a page";
        // A later page's tab learns how the sign-in ended once it has.
        std::vector<std::unique_ptr<QTcpSocket>> later;
        for (qsizetype k = 0; k < c.answered.size(); ++k) {
            // Taken from the first start address for its host and port, which all pages share;
            // path and query are replaced. For {1, 0} the first redirect carries code "C1" and the
            // second "C0", each with its own page's state.
            QUrl redirect = first;
            redirect.setPath(MCPOAuthConfiguration::callbackPath);
            redirect.setQuery("code=C" + QString::number(c.answered[k]) + "&state=" + states[k]);
            if (k == 0) {
                EXPECT_TRUE(browse(redirect).startsWith("HTTP/1.1 200 OK\r\n"));
                continue;
            }
            // Later redirects get no answer until the sign-in has ended, and the exchange is still
            // held. Calling browse() here would wait out its five seconds, so the sockets are kept
            // open and read further down.
            auto& tab = *later.emplace_back(std::make_unique<QTcpSocket>());
            tab.connectToHost(QHostAddress::LocalHost, quint16(redirect.port()));
            EXPECT_TRUE(tab.waitForConnected(2000));
            tab.write("GET " + redirect.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) +
                      " HTTP/1.1\r\n\r\n");
        }
        if (!c.answered.isEmpty()) {
            // Once the token request is at the server, the redirect has been taken but no tokens
            // have come back. That is the moment in which a second use of the address must still
            // end the sign-in.
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return std::any_of(rig.server.requests().begin(), rig.server.requests().end(),
                                       [](const auto& request) { return request.path() == "/oauth/token"; });
                },
                5000));
            if (c.replayWhileExchanging) {
                EXPECT_TRUE(
                    browse(rig.browser->opened.at(c.answered[0])).startsWith("HTTP/1.1 400 Bad Request\r\n"));
            }
        }
        // Released in every case, also where the sign-in has already failed, so that a held
        // exchange can finish.
        exchange->release();
        if (c.expected) {
            EXPECT_EQ(test::awaitError<MCPOAuthError>(std::move(connecting)), *c.expected);
            EXPECT_FALSE(rig.storage->item("peer")->tokens.has_value());
        } else {
            EXPECT_EQ(await(std::move(connecting)).tokens->accessToken, "access");
            EXPECT_TRUE(rig.storage->item("peer")->tokens.has_value());
            const auto sent = test::formFields(rig.server.lastRequest());
            // The code exchanged must be that of the page answered first: for {1, 0} this is "C1",
            // although the other page's redirect arrived as well.
            EXPECT_EQ(sent.at(3).second, "C" + QString::number(c.answered[0]));
        }
        for (const auto& tab : later) {
            QByteArray answer;
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    // The body is compared in full this time, so reading goes on to the closing
                    // tag and not just to the end of the headers.
                    answer += tab->readAll();
                    return answer.contains("</html>");
                },
                5000));
            EXPECT_EQ(answer, c.expected ? loopbackHTTPResponse("400 Bad Request", LoopbackPages::expired())
                                         : loopbackHTTPResponse("200 OK", LoopbackPages::alreadyConnected()));
        }
        // The joined call shares the outcome of the first one. Just success or failure is
        // compared, since the exact error was checked on the starter.
        if (joining) {
            std::exception_ptr failure;
            try {
                await(std::move(*joining));
            } catch (...) {
                failure = std::current_exception();
            }
            EXPECT_EQ(failure != nullptr, c.expected.has_value());
        }
        // Late tabs are answered for a while after the sign-in ended, then the listener stops.
        EXPECT_NE(listener->socketDescriptor(), -1);
        // The time for late answers runs on the clock moved by hand. The socket is still open
        // before this step and must be closed after it, which frees the port for the next case.
        rig.hand->advance(NWLoopbackListener::lateAnswerTime);
        EXPECT_TRUE(QTest::qWaitFor([&] { return listener->socketDescriptor() == -1; }, 2000));
    }
}

} // namespace orvane::ORVANE_TEST_FILE
