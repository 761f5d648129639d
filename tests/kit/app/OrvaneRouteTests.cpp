/*
 * Checks how a route is built from web paths, deep links, notification payloads and JSON, and
 * which tab a route belongs to. Most tests walk a table of inputs and expected routes, where an
 * empty optional means that the input must give no route. Inputs resolve to a native screen, to a
 * web route on the configured server, or to nothing, and the tables pin the borders between these
 * three. The path, link and notification tables share one constant server fixture, so their
 * expected web addresses all start from its host.
 */
#include "kit/app/OrvaneRoute.h"

#include "api/core/OrvaneCoding.h"
#include "api/inbox/NotificationRecords.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

namespace {

const ServerEnvironment server{"custom:orvane.example.com:443",
                               QUrl("https://orvane.example.com/app?x=1#top")};

// Builds the expected web route straight from a full address, without going through the path
// resolution under test. The optional return type lets it sit in the tables beside std::nullopt.
std::optional<OrvaneRoute> webAt(const char* address) {
    return OrvaneRoute::web(QUrl(QString::fromUtf8(address)));
}

// Gives failure messages a readable form of the result; the empty check comes first because
// encoding needs an actual route.
std::string describe(const std::optional<OrvaneRoute>& route) {
    if (!route)
        return "none";
    return OrvaneCoding::encode(*route).toStdString();
}

// Lets a DecodingError escape, so a row that unexpectedly fails to decode fails its test through
// the uncaught exception.
OrvaneRoute decodeRoute(const char* json) {
    return OrvaneCoding::decode<OrvaneRoute>(QByteArray(json));
}

// Turns an expected decoding failure into a value whose kind, path and description can be
// examined. Exceptions of other types are not caught here and end the calling test.
DecodingError decodeRouteError(const char* json) {
    try {
        decodeRoute(json);
    } catch (const DecodingError& error) {
        return error;
    }
    // Reached only if decoding succeeded. ADD_FAILURE records the failure without returning, which
    // a function with a return value needs, and the error built below merely lets the caller carry
    // on with its remaining inputs.
    ADD_FAILURE() << "decoded: " << json;
    return DecodingError::dataCorrupted({}, {});
}

} // namespace

void PrintTo(const OrvaneRoute& route, std::ostream* out) {
    *out << OrvaneCoding::encode(route).toStdString();
}

// Native screens match by exact spelling and depth: "/issues/abc" is an issue, while "/Issues" and
// "/issues/abc/comments" become web routes. Empty segments after the first are skipped, so
// "/issues//abc" still gives "abc", but a path starting with two slashes gives no route.
TEST(OrvaneRoute, FromWebPath) {
    // Search distinguishes a missing query from an empty one: "/search?q" gives no query,
    // "/search?q=" gives "". Query values are decoded and the first "q" wins, whereas identifiers
    // keep their escapes. Web routes keep the query and drop the fragment, and an escaped slash
    // such as "x%2Fy" stays escaped.
    const std::vector<std::pair<const char*, std::optional<OrvaneRoute>>> cases{
        {"/", OrvaneRoute::myWork()},
        {"/?q=1#x", OrvaneRoute::myWork()},
        {"/inbox", OrvaneRoute::inbox(OrvaneRoute::InboxSection::decide)},
        {"/inbox?tab=updates", OrvaneRoute::inbox(OrvaneRoute::InboxSection::decide)},
        {"/actions", OrvaneRoute::actions()},
        {"/issues", OrvaneRoute::issues()},
        {"/settings", OrvaneRoute::account()},
        {"/settings/profile", OrvaneRoute::account()},
        {"/issues/abc", OrvaneRoute::issue("abc")},
        {"/issues/abc/", OrvaneRoute::issue("abc")},
        {"/issues//abc", OrvaneRoute::issue("abc")},
        {"/issues/abc#comment-4", OrvaneRoute::issue("abc")},
        {"/issues/a%2Fb", OrvaneRoute::issue("a%2Fb")}, // escapes are part of the identifier
        {"/projects/p1", OrvaneRoute::project("p1")},
        {"/cycles/c1", OrvaneRoute::cycle("c1")},
        {"/initiatives/i1", OrvaneRoute::initiative("i1")},
        {"/notes/n1", OrvaneRoute::note("n1")},
        {"/contacts/c1", OrvaneRoute::contact("c1")},
        {"/companies/co1", OrvaneRoute::company("co1")},
        {"/deals/7", OrvaneRoute::deal("7")},
        {"/leads/7", OrvaneRoute::deal("7")},
        {"/inquiries/7", OrvaneRoute::deal("7")},
        {"/opportunities/7", OrvaneRoute::deal("7")},
        {"/invoices/v1", OrvaneRoute::invoice("v1")},
        {"/search?q=a%20b&x=1", OrvaneRoute::search("a b")},
        {"/search?x=1&q=first&q=second", OrvaneRoute::search("first")},
        {"/search", OrvaneRoute::search()},
        {"/search?x=1", OrvaneRoute::search()},
        {"/search?q", OrvaneRoute::search()},
        {"/search?q=", OrvaneRoute::search("")},
        {"/search?q=%EF%BB%BFa", OrvaneRoute::search(QChar(0xFEFF) + QString("a"))},
        {"/search?%EF%BB%BFq=a", OrvaneRoute::search()}, // not the parameter "q"
        // Places without a screen here open on the configured server, never elsewhere.
        {"/projects", webAt("https://orvane.example.com/projects")},
        {"/contacts", webAt("https://orvane.example.com/contacts")},
        {"/Issues", webAt("https://orvane.example.com/Issues")},
        {"/settings/preferences", webAt("https://orvane.example.com/settings/preferences")},
        {"/issues/abc/comments", webAt("https://orvane.example.com/issues/abc/comments")},
        {"/projects#top", webAt("https://orvane.example.com/projects")},
        {"/reports?range=30d&to=x%2Fy#chart", webAt("https://orvane.example.com/reports?range=30d&to=x%2Fy")},
        {"/help/getting started", webAt("https://orvane.example.com/help/getting%20started")},
        {"/help/a%20b", webAt("https://orvane.example.com/help/a%20b")},
        {"/x?next=https://evil.example/", webAt("https://orvane.example.com/x?next=https://evil.example/")},
        // Not a path of the server.
        {"//issues/abc", std::nullopt},
        {"///", std::nullopt},
        {"//evil.example/issues", std::nullopt},
        {"/\\evil.example/issues", std::nullopt},
        {"issues/abc", std::nullopt},
        {"", std::nullopt},
        {"https://evil.example/issues/abc", std::nullopt},
        // An identifier that would move the request to another path.
        {"/issues/..", std::nullopt},
        {"/invoices/.", std::nullopt},
    };
    for (const auto& [path, expected] : cases) {
        const auto route = OrvaneRoute::fromPath(QString::fromUtf8(path), server);
        // The rows share this one line, so the message names the input. EXPECT_EQ rather than
        // ASSERT_EQ lets the later rows run after a mismatch.
        EXPECT_EQ(route, expected) << path << " gave " << describe(route);
    }
}

TEST(OrvaneRoute, WebRoutesStayOnTheServer) {
    const ServerEnvironment local = ServerEnvironment::local();
    const auto route = OrvaneRoute::fromPath("/crm-report?x=1#f", local);
    // Must stop the test on an empty result, because the next lines dereference the optional.
    ASSERT_TRUE(route);
    // Compares the fully encoded form, so the check covers the exact escaped address: the query
    // survives and "#f" is gone.
    EXPECT_EQ(route->url().toString(QUrl::FullyEncoded), "http://localhost:8787/crm-report?x=1");
    EXPECT_EQ(route->tab(), OrvaneTab::work);

    // A base address that is not a URL gives no web route at all.
    EXPECT_EQ(OrvaneRoute::fromPath("/projects", ServerEnvironment{"x", QUrl()}), std::nullopt);
    // The web address builder itself refuses a path without a leading slash, even when the
    // server's base address is usable.
    EXPECT_EQ(OrvaneRoute::webURL("relative", local), std::nullopt);
}

TEST(OrvaneRoute, FromDeepLink) {
    // Escapes decide several rows. Two literal slashes after the host give no route, but "%2F%2F"
    // stays escaped inside an ordinary path on the configured server. "%2E%2E" is refused as an
    // identifier just like "..", and "a%20b" stays escaped in an identifier while "a%26b" in the
    // search query becomes "a&b".
    const std::vector<std::pair<const char*, std::optional<OrvaneRoute>>> cases{
        {"orvane://open/issues/abc", OrvaneRoute::issue("abc")},
        {"orvane://open/inbox", OrvaneRoute::inbox(OrvaneRoute::InboxSection::decide)},
        {"ORVANE://OPEN/inbox", OrvaneRoute::inbox(OrvaneRoute::InboxSection::decide)},
        {"orvane://open/search?q=plans", OrvaneRoute::search("plans")},
        {"orvane://open/search?q=a%26b#frag", OrvaneRoute::search("a&b")},
        {"orvane://open/", OrvaneRoute::myWork()},
        {"orvane://open/deals/7#notes", OrvaneRoute::deal("7")},
        {"orvane://open/issues/a%20b", OrvaneRoute::issue("a%20b")},
        {"orvane://open/help/a%20b", webAt("https://orvane.example.com/help/a%20b")},
        {"orvane://open", std::nullopt},
        {"orvane://open?q=1", std::nullopt},
        {"orvane://other/inbox", std::nullopt},
        {"orvane:/inbox", std::nullopt},
        {"https://open/inbox", std::nullopt},
        {"orvane://auth/callback?code=1", std::nullopt},
        {"orvane://open//evil.example/inbox", std::nullopt},
        {"orvane://open/%2F%2Fevil.example/x", webAt("https://orvane.example.com/%2F%2Fevil.example/x")},
        {"orvane://open/%5Cevil.example", webAt("https://orvane.example.com/%5Cevil.example")},
        {"orvane://open/issues/..", std::nullopt},
        {"orvane://open/issues/%2E%2E", std::nullopt},
    };
    for (const auto& [link, expected] : cases) {
        const auto route = OrvaneRoute::fromDeepLink(QUrl(QString::fromUtf8(link)), server);
        EXPECT_EQ(route, expected) << link << " gave " << describe(route);
    }
}

// The subject takes precedence over the path: issue "i1" with path "/projects/p9" opens the issue.
// The path is the fallback when the identifier is empty or, as with "comment", the subject type
// has no screen of its own; if the path gives nothing either, there is no route.
TEST(OrvaneRoute, FromNotification) {
    const auto payload = [](const char* type, const char* id, const char* path) {
        NotificationPayload p;
        p.subjectType = NotificationSubjectType::fromWire(QString::fromUtf8(type));
        p.subjectId = QString::fromUtf8(id);
        p.path = QString::fromUtf8(path);
        return p;
    };
    // The "crm_activity" rows lead to the actions list with or without an identifier, and a path
    // pointing at an issue does not change that.
    const std::vector<std::pair<NotificationPayload, std::optional<OrvaneRoute>>> cases{
        {payload("issue", "i1", "/projects/p9"), OrvaneRoute::issue("i1")},
        {payload("project", "p1", ""), OrvaneRoute::project("p1")},
        {payload("initiative", "n1", ""), OrvaneRoute::initiative("n1")},
        {payload("deal", "d1", ""), OrvaneRoute::deal("d1")},
        {payload("crm_activity", "", ""), OrvaneRoute::actions()},
        {payload("crm_activity", "a1", "/issues/1"), OrvaneRoute::actions()},
        {payload("issue", "", "/issues/9"), OrvaneRoute::issue("9")},
        {payload("comment", "c1", "/settings/preferences"),
         webAt("https://orvane.example.com/settings/preferences")},
        {payload("deal", "", ""), std::nullopt},
        {payload("comment", "c1", "//evil.example/x"), std::nullopt},
    };
    for (const auto& [notification, expected] : cases) {
        const auto route = OrvaneRoute::fromNotification(notification, server);
        EXPECT_EQ(route, expected) << notification.subjectType.wireValue().toStdString() << " "
                                   << notification.path.toStdString() << " gave " << describe(route);
    }
}

TEST(OrvaneRoute, Tabs) {
    const std::vector<std::pair<OrvaneRoute, OrvaneTab>> cases{
        {OrvaneRoute::myWork(), OrvaneTab::work},
        {OrvaneRoute::inbox(OrvaneRoute::InboxSection::updates), OrvaneTab::inbox},
        {OrvaneRoute::actions(), OrvaneTab::clients},
        {OrvaneRoute::issues(), OrvaneTab::work},
        {OrvaneRoute::issue("1"), OrvaneTab::work},
        {OrvaneRoute::project("1"), OrvaneTab::projects},
        {OrvaneRoute::cycle("1"), OrvaneTab::work},
        {OrvaneRoute::initiative("1"), OrvaneTab::work},
        {OrvaneRoute::note("1"), OrvaneTab::work},
        {OrvaneRoute::contact("1"), OrvaneTab::clients},
        {OrvaneRoute::company("1"), OrvaneTab::clients},
        {OrvaneRoute::deal("1"), OrvaneTab::clients},
        {OrvaneRoute::invoice("1"), OrvaneTab::clients},
        {OrvaneRoute::search(), OrvaneTab::search},
        {OrvaneRoute::account(), OrvaneTab::work},
        {OrvaneRoute::web(QUrl("https://orvane.example.com/x")), OrvaneTab::work},
    };
    for (const auto& [route, tab] : cases)
        EXPECT_EQ(route.tab(), tab) << describe(route);

    // Wire names are case-sensitive, and the lookup reports an unknown name as an empty optional,
    // unlike the JSON decoding below, which throws.
    EXPECT_EQ(orvaneTabFromWire("clients"), OrvaneTab::clients);
    EXPECT_EQ(orvaneTabFromWire("Clients"), std::nullopt);
    QStringList wires;
    for (OrvaneTab tab : allOrvaneTabs())
        wires.append(toWire(tab));
    // List comparison depends on order, so this pins the sequence of the tabs as well as their
    // names.
    EXPECT_EQ(wires, QStringList({"work", "inbox", "projects", "clients", "search"}));
    EXPECT_EQ(OrvaneCoding::encode(OrvaneTab::projects), "\"projects\"");
    EXPECT_THROW(OrvaneCoding::decode<OrvaneTab>("\"Work\""), DecodingError);
}

// A route is an object with one key naming its kind, whose value holds the arguments. A search
// without a query leaves the "query" key out, and the web address is stored under "_0".
TEST(OrvaneRoute, JsonFormRoundTrips) {
    const std::vector<std::pair<OrvaneRoute, const char*>> cases{
        {OrvaneRoute::myWork(), R"({"myWork":{}})"},
        {OrvaneRoute::inbox(OrvaneRoute::InboxSection::updates), R"({"inbox":{"section":"updates"}})"},
        {OrvaneRoute::actions(), R"({"actions":{}})"},
        {OrvaneRoute::issues(), R"({"issues":{}})"},
        {OrvaneRoute::issue("i/1"), R"({"issue":{"id":"i/1"}})"},
        {OrvaneRoute::project("p"), R"({"project":{"id":"p"}})"},
        {OrvaneRoute::cycle("c"), R"({"cycle":{"id":"c"}})"},
        {OrvaneRoute::initiative("n"), R"({"initiative":{"id":"n"}})"},
        {OrvaneRoute::note("o"), R"({"note":{"id":"o"}})"},
        {OrvaneRoute::contact("t"), R"({"contact":{"id":"t"}})"},
        {OrvaneRoute::company("y"), R"({"company":{"id":"y"}})"},
        {OrvaneRoute::deal("d"), R"({"deal":{"id":"d"}})"},
        {OrvaneRoute::invoice("v"), R"({"invoice":{"id":"v"}})"},
        {OrvaneRoute::search(), R"({"search":{}})"},
        {OrvaneRoute::search("a b"), R"({"search":{"query":"a b"}})"},
        {OrvaneRoute::account(), R"({"account":{}})"},
        {OrvaneRoute::web(QUrl("https://orvane.example.com/help/a%20b?x=1")),
         R"({"web":{"_0":"https://orvane.example.com/help/a%20b?x=1"}})"},
    };
    for (const auto& [route, json] : cases) {
        // Compares bytes, so spacing and the unescaped slash in "i/1" are part of the expected
        // form, not just equivalent JSON.
        EXPECT_EQ(OrvaneCoding::encode(route), QByteArray(json));
        EXPECT_EQ(decodeRoute(json), route) << json;
        // The decoded route is a separately built object, so this checks that equal routes hash
        // equally, as hashed containers require.
        EXPECT_EQ(qHash(decodeRoute(json)), qHash(route)) << json;
    }
}

TEST(OrvaneRoute, JsonDecodingRules) {
    // Unknown keys are ignored beside a known one, and so are surplus arguments inside it, even
    // names such as "section" that another kind of route uses.
    EXPECT_EQ(decodeRoute(R"({"issue":{"id":"1"},"other":5})"), OrvaneRoute::issue("1"));
    EXPECT_EQ(decodeRoute(R"({"issue":{"id":"1","section":"x","_0":3}})"), OrvaneRoute::issue("1"));
    // A null query counts as absent because the query is optional; a null "id" is among the
    // failures below.
    EXPECT_EQ(decodeRoute(R"({"search":{"query":null}})"), OrvaneRoute::search());
    EXPECT_EQ(decodeRoute(R"({"inbox":{"section":"decide"}})"),
              OrvaneRoute::inbox(OrvaneRoute::InboxSection::decide));

    // Only known keys count towards the single one required: the first two inputs have none and
    // the third has two. The error path is empty because the fault lies with the outermost object.
    for (const char* json : {"{}", R"({"other":{}})", R"({"issue":{"id":"1"},"deal":{"id":"2"}})"}) {
        const DecodingError error = decodeRouteError(json);
        EXPECT_EQ(error.description(), "Invalid number of keys found, expected one.") << json;
        EXPECT_EQ(error.path(), "") << json;
    }

    // These inputs just have to throw; the returned error is ignored, since decodeRouteError
    // itself records a failure if one of them decodes.
    for (const char* json : {
             R"({"myWork":true})",
             R"({"myWork":null})",
             R"({"inbox":{"section":"Decide"}})",
             R"({"inbox":{}})",
             R"({"issue":{}})",
             R"({"issue":{"id":null}})",
             R"({"deal":{"id":7}})",
             R"({"search":{"query":5}})",
             R"({"web":{"_0":""}})",
             R"({"web":{"_0":"http://exa mple.com"}})",
             R"({"web":{}})",
             R"(["issue"])",
         })
        decodeRouteError(json);

    // The value has the right type but names no section, so the error is corrupted data, and its
    // path joins the nested keys from the outside in with a dot.
    const DecodingError section = decodeRouteError(R"({"inbox":{"section":"later"}})");
    EXPECT_EQ(section.kind(), DecodingError::Kind::dataCorrupted);
    EXPECT_EQ(section.path(), "inbox.section");
}

} // namespace orvane::ORVANE_TEST_FILE
