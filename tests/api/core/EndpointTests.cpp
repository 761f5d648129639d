/*
 * Pins the exact text that requests become: addresses, query strings, identity headers, token
 * characters and log lines. Small helpers turn environments, endpoints and query items into
 * encoded strings, so the expectations compare what would go on the wire, without a server. Scope
 * and base address decide the URL, query types decide which parameters appear and in what order,
 * and the environment tests fix which addresses may be used at all. The tests share no state, but
 * several alter one object step by step, so later expectations in them depend on earlier
 * assignments.
 */
#include "api/core/ClientInfo.h"
#include "api/core/Endpoint.h"
#include "api/core/ListQueries.h"
#include "api/core/RandomBytes.h"
#include "api/core/RequestLog.h"
#include "tests/support/UndeclaredWrites.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// Building an environment does not refuse a bad address: plain http to a remote host or an ftp
// address still yields one, and the refusal comes later, from makeURL or isAcceptableBaseURL.
ServerEnvironment at(const QString& address) {
    return ServerEnvironment::custom(QUrl(address));
}

// Full encoding keeps percent escapes visible in the comparison. A refused address becomes a
// marker that no real URL can equal.
QString urlText(const Endpoint& endpoint, const QString& base) {
    const auto url = makeURL(endpoint, at(base));
    return url ? url->toString(QUrl::FullyEncoded) : QStringLiteral("<none>");
}

QString queryText(const QList<QueryItem>& items) {
    return Endpoint::percentEncodedQuery(items);
}

} // namespace

TEST(Endpoint, MakeURL) {
    Endpoint account = Endpoint::get("/account");
    EXPECT_EQ(urlText(account, "https://host/prefix/"), "https://host/prefix/api/account");
    // Repeated trailing slashes are dropped like a single one, so the join never gives
    // "prefix//api".
    EXPECT_EQ(urlText(account, "https://host/prefix//"), "https://host/prefix/api/account");
    EXPECT_EQ(urlText(account, "https://host"), "https://host/api/account");
    // A query on the base address is discarded and cannot leak into requests.
    EXPECT_EQ(urlText(account, "https://host/?keep=no"), "https://host/api/account");
    EXPECT_EQ(urlText(account, "http://localhost:8787"), "http://localhost:8787/api/account");

    // With this scope the endpoint's own path does not count: "/ignored" gives way to the fixed
    // sign-out path, still below the base's prefix.
    Endpoint signOut = test::undeclaredEmptyObject(HTTPMethod::post, "/ignored");
    signOut.scope = Endpoint::Scope::signOut;
    EXPECT_EQ(urlText(signOut, "https://host/base"), "https://host/base/api/auth/sign-out");

    // Three kinds of value are told apart: text is escaped, a null value leaves the bare name, and
    // an empty one keeps its equals sign. The plus must become %2B, since form decoding would read
    // a bare one as a space.
    Endpoint handoff = Endpoint::get("/capabilities", {{"a", "a b+c"}, {"flag", std::nullopt}, {"e", ""}});
    handoff.scope = Endpoint::Scope::handoff;
    EXPECT_EQ(urlText(handoff, "https://host"),
              "https://host/mobile-connect/capabilities?a=a%20b%2Bc&flag&e=");

    // An id is escaped before it joins the path, so its slash cannot start a new segment. makeURL
    // must then leave the escapes alone; encoding again would turn %2F into %252F.
    const QString id = percentEncodePathComponent("a/b c~é");
    EXPECT_EQ(id, "a%2Fb%20c~%C3%A9");
    EXPECT_EQ(urlText(Endpoint::get("/issues/" + id), "https://host"),
              "https://host/api/issues/a%2Fb%20c~%C3%A9");
}

TEST(Endpoint, AddressesThatMayNotCarryTheSessionGiveNoURL) {
    const Endpoint endpoint = Endpoint::get("/account");
    EXPECT_EQ(urlText(endpoint, "http://example.com"), "<none>");
    EXPECT_EQ(urlText(endpoint, "file:///etc"), "<none>");
    EXPECT_EQ(urlText(endpoint, "http://127.0.0.1:9"), "http://127.0.0.1:9/api/account");
    EXPECT_EQ(urlText(endpoint, "http://[::1]:9"), "http://[::1]:9/api/account");
    EXPECT_TRUE(ServerEnvironment::parseCustomAddress("https://orvane.example.com").environment.has_value());
    EXPECT_FALSE(ServerEnvironment::parseCustomAddress("http://orvane.example.com").environment.has_value());
    EXPECT_FALSE(ServerEnvironment::parseCustomAddress("http://orvane.example.com").error.isEmpty());
}

TEST(Endpoint, BuildersAndMethods) {
    const Endpoint get = Endpoint::get("/x");
    EXPECT_TRUE(std::holds_alternative<Endpoint::EmptyBody>(get.body));
    EXPECT_EQ(get.timeout, 15.0);
    const Endpoint remove = test::undeclaredEmptyObject(HTTPMethod::del, "/account/sessions/1");
    // An empty object is a real body of two bytes, unlike the EmptyBody a read carries.
    EXPECT_EQ(std::get<Endpoint::JsonBody>(remove.body).bytes, "{}");
    const Endpoint json =
        test::undeclaredJson(HTTPMethod::post, "/x", QMap<QString, QString>{{"b", "/"}, {"a", "1"}}, "k");
    // The slash stays unescaped and the keys come out in sorted order, so equal input gives equal
    // bytes.
    EXPECT_EQ(std::get<Endpoint::JsonBody>(json.body).bytes, R"({"a":"1","b":"/"})");
    EXPECT_EQ(json.idempotencyKey, "k");
    // JSON has no form for NaN, so the failure comes while the endpoint is built, before anything
    // could be sent.
    EXPECT_THROW(test::undeclaredJson(HTTPMethod::post, "/x", JSONValue(std::nan(""))), EncodingError);
    // Method names match by exact case.
    EXPECT_EQ(httpMethodFromText("get"), std::nullopt);
    EXPECT_EQ(httpMethodFromText("DELETE"), HTTPMethod::del);
    Endpoint bearer = get;
    bearer.scope = Endpoint::Scope::handoffBearer;
    EXPECT_EQ(bearer.authorization(), Endpoint::Authorization::bearer);
    EXPECT_FALSE(bearer.sendsWorkspace());
}

TEST(ListQueries, IssueListQuery) {
    IssueListQuery query;
    query.limit = 50;
    EXPECT_EQ(queryText(query.queryItems()), "limit=50");

    // An empty team key is left out, while noPriority is a filter of its own and goes out as
    // "none".
    query.teamKey = "";
    query.statusTypes = {WorkflowStatusType::started, WorkflowStatusType::completed};
    query.priority = IssuePriority::noPriority;
    query.includeArchived = true;
    query.offset = 100;
    EXPECT_EQ(queryText(query.queryItems()),
              "statusTypes=started%2Ccompleted&priority=none&includeArchived=true"
              "&limit=50&offset=100");

    // The offset is still 100 here, yet the limit is followed directly by the cursor: a keyset
    // position replaces the offset.
    query.before = IssueListQuery::KeysetCursor{
        QDateTime(QDate(2025, 3, 7), QTime(9, 5, 3, 250), QTimeZone::utc()), "i1"};
    EXPECT_TRUE(queryText(query.queryItems())
                    .endsWith("limit=50&beforeUpdatedAt=2025-03-07T09%3A05%3A03.250Z&beforeId=i1"));
    // Without an id only the timestamp half of the cursor is sent.
    query.before->id.clear();
    EXPECT_TRUE(queryText(query.queryItems()).endsWith("beforeUpdatedAt=2025-03-07T09%3A05%3A03.250Z"));
}

TEST(ListQueries, OtherQueries) {
    EXPECT_EQ(queryText(NotificationQuery{NotificationFilter::mentions, 30, std::nullopt}.queryItems()),
              "filter=mentions&limit=30");

    WaitingQuery waiting;
    waiting.include = {WaitingQuery::includeUpcoming, WaitingQuery::includeNoNextStep};
    EXPECT_EQ(queryText(waiting.queryItems()), "view=mine&state=open&include=upcoming%2Cno_next_step");
    waiting.state = WaitingQuery::State::snoozed;
    // An emptied list removes its parameter altogether.
    waiting.include.clear();
    waiting.types = {WaitingItemType::followUp};
    waiting.limit = 5;
    EXPECT_EQ(queryText(waiting.queryItems()), "view=mine&state=snoozed&types=follow_up&limit=5");
    EXPECT_EQ(WaitingQuery::stateFromRaw("closed"), std::nullopt);

    InvoiceListQuery invoices;
    // A false that was set is sent, not treated as absent.
    invoices.archived = false;
    invoices.from = CalendarDay{2025, 1, 1};
    invoices.until = CalendarDay{2025, 3, 31};
    invoices.kind = InvoiceKind::quote;
    EXPECT_EQ(queryText(invoices.queryItems()),
              "kind=quote&archived=false&from=2025-01-01&until=2025-03-31&limit=50");

    // Null and empty values are both dropped here, whereas percentEncodedQuery would write them as
    // "q" and "companyId=".
    EXPECT_EQ(queryText(makeQueryItems(
                  {{"q", std::nullopt}, {"companyId", ""}, {"includeArchived", queryFlag(true)}})),
              "includeArchived=true");
    EXPECT_EQ(queryText(OffsetPage{50, 100}.queryItems()), "limit=50&offset=100");
    EXPECT_EQ(OffsetPage::first().next().next().offset, 100);
    // This cursor keeps an empty id as "beforeId=", unlike the issue list's, and writes
    // milliseconds even when they are zero.
    EXPECT_EQ(queryText(HistoryCursor::queryItems(
                  20, HistoryCursor{QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()), ""})),
              "limit=20&beforeCreatedAt=1970-01-01T00%3A00%3A00.000Z&beforeId=");
}

TEST(ServerEnvironment, CustomIdentifiers) {
    // A missing port becomes 443 for https and 80 for everything else, even ftp or no scheme; a
    // missing host becomes "unknown".
    const QList<std::pair<QString, QString>> cases{
        {"http://10.0.0.5:3000", "custom:10.0.0.5:3000"}, {"HTTPS://10.0.0.5", "custom:10.0.0.5:443"},
        {"ftp://10.0.0.5", "custom:10.0.0.5:80"},         {"https://10.0.0.5:443", "custom:10.0.0.5:443"},
        {"relative/path", "custom:unknown:80"},
    };
    for (const auto& [address, id] : cases)
        EXPECT_EQ(at(address).id, id) << address.toStdString();
    EXPECT_NE(at("https://10.0.0.5"), at("https://10.0.0.5:443"));
    EXPECT_EQ(ServerEnvironment::local().id, "local:localhost:8787");
    EXPECT_EQ(ServerEnvironment::local().baseURL.scheme(), "http");

    const auto environment = at("https://h.example/base");
    EXPECT_EQ(OrvaneCoding::decode<ServerEnvironment>(OrvaneCoding::encode(environment)), environment);
    EXPECT_THROW(OrvaneCoding::decode<ServerEnvironment>(R"({"id":"x"})"), DecodingError);
}

TEST(ServerEnvironment, PlainHttpOnlyToThisComputersLoopback) {
    const QList<std::pair<QString, bool>> cases{
        {"http://localhost:8787", true},
        {"http://LocalHost", true},
        {"http://127.0.0.1:3000", true},
        {"http://127.200.1.9", true},
        {"http://[::1]:8080", true},
        {"http://[::ffff:127.0.0.1]", true},
        {"http://128.0.0.1", false},
        {"http://[::2]", false},
        {"http://[::ffff:10.0.0.1]", false},
        {"http://10.0.0.5:3000", false},
        {"http://localhost.example.com", false},
        {"http://127.0.0.1.example.com", false},
        {"https://10.0.0.5", true},
        {"ftp://127.0.0.1", false},
    };
    for (const auto& [address, acceptable] : cases)
        EXPECT_EQ(ServerEnvironment::isAcceptableBaseURL(QUrl(address)), acceptable) << address.toStdString();
}

TEST(ClientInfo, IdentityHeaders) {
    const ClientInfo info{ClientInfo::Platform::macos, "1.4.0", "57", "Mac; macOS 26.1"};
    EXPECT_EQ(info.clientHeader(), "macos/1.4.0 (57)");
    EXPECT_EQ(info.userAgent(), "Orvane/1.4.0 (Mac; macOS 26.1)");
    EXPECT_EQ(ClientInfo::describeDevice(true, true, "26.1"), "Mac; macOS 26.1");
    EXPECT_EQ(ClientInfo::describeDevice(false, false, "18.0"), "iPhone; iOS 18.0");
    const ClientInfo current = ClientInfo::current();
    EXPECT_EQ(current.platform, ClientInfo::Platform::macos); // the wire value the service accepts
    // The rest of the text depends on the machine running the test, so only the fixed beginning is
    // compared.
    EXPECT_TRUE(current.userAgent().startsWith("Orvane/1.0.0 ("));
    EXPECT_FALSE(current.deviceDescription.contains("macOS"));
    EXPECT_EQ(ClientInfo::platformFromRaw("linux"), std::nullopt);
}

TEST(RandomBytes, SizesAndTokenAlphabet) {
    EXPECT_TRUE(randomBytes(0).isEmpty());
    EXPECT_EQ(randomBytes(16).size(), 16);
    EXPECT_NE(randomBytes(32), randomBytes(32));
    const QString verifier = base64URLEncoded(randomBytes(32));
    // Unpadded base64 carries six bits a character: 256 bits need 43 characters and 128 bits need
    // 22. Padding would make them 44 and 24.
    EXPECT_EQ(verifier.size(), 43);
    EXPECT_FALSE(containsNonTokenCharacter(verifier));
    EXPECT_EQ(base64URLEncoded(randomBytes(16)).size(), 22);
    // Empty text holds no offending character and passes, so this check alone does not prove that
    // a token is present.
    EXPECT_FALSE(containsNonTokenCharacter(""));
    EXPECT_FALSE(containsNonTokenCharacter("Az09-_"));
    for (const char* bad : {"a.b", "a~", "a=", "+", "/x", "a b", "a\tb", "é"})
        EXPECT_TRUE(containsNonTokenCharacter(QString::fromUtf8(bad))) << bad;
    // Bytes of 0xfb encode to "+/v7" in the standard alphabet, and 32 of them also need a closing
    // "=", so the result holds characters that the URL-safe form avoids.
    const QByteArray bytes(32, '\xfb');
    EXPECT_TRUE(containsNonTokenCharacter(QString::fromLatin1(bytes.toBase64())));
}

TEST(RequestLog, LinesAndLevels) {
    RequestLogEntry entry{HTTPMethod::get, Endpoint::Scope::api, "/api/issues", 200, "r1",
                          0.1437,          std::nullopt};
    // Durations are cut to whole milliseconds, not rounded: 0.1437 s is 143.7 ms and prints as
    // 143.
    EXPECT_EQ(entry.description(), "GET /api/issues 200 143ms rid=r1");
    EXPECT_EQ(entry.level(), RequestLogEntry::Level::debug);
    // With no status a dash takes its place, the absent request id leaves no "rid=", and the entry
    // counts as an error.
    RequestLogEntry notHttp{
        HTTPMethod::get, Endpoint::Scope::api, "/api/items", std::nullopt, std::nullopt, 0.012, "not HTTP"};
    EXPECT_EQ(notHttp.description(), QString::fromUtf8("GET /api/items \u2014 12ms error=not HTTP"));
    EXPECT_EQ(notHttp.level(), RequestLogEntry::Level::error);
    RequestLogEntry quick{HTTPMethod::post, Endpoint::Scope::api, "/api/x", 404, std::nullopt,
                          0.0004,           std::nullopt};
    EXPECT_EQ(quick.description(), "POST /api/x 404 0ms");
    EXPECT_EQ(quick.level(), RequestLogEntry::Level::info);
    // The same entry is reused: 1999.9 ms still prints as 1999, and the level follows the status,
    // with 404 as info, 503 as error and 302 as debug.
    quick.duration = 1.9999;
    quick.status = 503;
    EXPECT_EQ(quick.description(), "POST /api/x 503 1999ms");
    EXPECT_EQ(quick.level(), RequestLogEntry::Level::error);
    quick.status = 302;
    EXPECT_EQ(quick.level(), RequestLogEntry::Level::debug);
}

} // namespace orvane::ORVANE_TEST_FILE
