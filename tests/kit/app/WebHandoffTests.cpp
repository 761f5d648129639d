/*
 * Checks the web addresses built for the application's pages and the test of whether a link
 * belongs to a server. Most address cases go through one helper that renders a page's URL in
 * encoded form, so they compare exact text against a shared server, while a few pass a server of
 * their own. Page equality and hashing are checked apart from addresses. The link cases need no
 * page: each pairs a link with a server and the expected verdict.
 */
#include "kit/app/WebHandoff.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using WebHandoff::WebPage;

namespace {
// The expected addresses below spell this host out, so changing it means changing them too.
const ServerEnvironment server{"custom:orvane.example.com:443", QUrl("https://orvane.example.com")};

QString address(const WebPage& page, const ServerEnvironment& environment = server) {
    // Full encoding keeps escapes visible: the default form of toString would show "email%20prefs"
    // with a plain space and the comparison would fail.
    return WebHandoff::url(page, environment).toString(QUrl::FullyEncoded);
}
} // namespace

TEST(WebHandoff, PageAddresses) {
    // Identifiers and sub-paths follow different rules. In an identifier a slash is data: "a/b"
    // becomes "a%2Fb", and a literal "a%2Fb" becomes "a%252Fb", so the two never share an address.
    // In a sub-path a slash separates segments, and empty, "." and ".." segments are dropped, not
    // resolved: "../../admin" under settings leaves only "admin".
    const std::vector<std::pair<WebPage, const char*>> cases{
        {WebPage::invoiceEditor("inv-1"), "https://orvane.example.com/invoices/inv-1/edit"},
        {WebPage::newInvoice(), "https://orvane.example.com/invoices/new"},
        {WebPage::invoice("inv-1"), "https://orvane.example.com/invoices/inv-1"},
        {WebPage::settings(), "https://orvane.example.com/settings"},
        {WebPage::help(), "https://orvane.example.com/help"},
        {WebPage::support(), "https://orvane.example.com/support"},
        {WebPage::onboarding(), "https://orvane.example.com/onboarding"},
        {WebPage::account(), "https://orvane.example.com/settings/profile"},
        {WebPage::archive(), "https://orvane.example.com/settings/archive"},
        {WebPage::crmImport(), "https://orvane.example.com/crm-import"},
        {WebPage::pipelineHealth(), "https://orvane.example.com/crm-report"},
        {WebPage::actions(), "https://orvane.example.com/actions"},
        // An identifier stays one segment, whatever it holds.
        {WebPage::invoice("a/b"), "https://orvane.example.com/invoices/a%2Fb"},
        {WebPage::invoiceEditor("a/b"), "https://orvane.example.com/invoices/a%2Fb/edit"},
        {WebPage::invoice("x?y#z"), "https://orvane.example.com/invoices/x%3Fy%23z"},
        {WebPage::invoice("a%2Fb"), "https://orvane.example.com/invoices/a%252Fb"},
        {WebPage::invoice("..."), "https://orvane.example.com/invoices/..."},
        // Sub-paths: separators at the ends, doubled or backslashed make no difference.
        {WebPage::settings("/"), "https://orvane.example.com/settings"},
        {WebPage::settings("//"), "https://orvane.example.com/settings"},
        {WebPage::settings("notifications/email prefs"),
         "https://orvane.example.com/settings/notifications/email%20prefs"},
        {WebPage::settings("\\notifications//email\\"),
         "https://orvane.example.com/settings/notifications/email"},
        {WebPage::help("getting-started"), "https://orvane.example.com/help/getting-started"},
        {WebPage::help("a?b"), "https://orvane.example.com/help/a%3Fb"},
        // Moving up out of the page is not a sub-path.
        {WebPage::settings("../../admin"), "https://orvane.example.com/settings/admin"},
        {WebPage::help("./x/.."), "https://orvane.example.com/help/x"},
    };
    for (const auto& [page, expected] : cases)
        EXPECT_EQ(address(page), expected) << page.payload().toStdString();
}

TEST(WebHandoff, AddressesKeepTheServerButNotItsPath) {
    // Scheme, host and port survive; the base path, query and fragment do not, so
    // "/base/path?x=1#frag" leaves no trace in the result.
    const ServerEnvironment local{"local:localhost:8787", QUrl("http://localhost:8787/base/path?x=1#frag")};
    EXPECT_EQ(address(WebPage::support(), local), "http://localhost:8787/support");
    const ServerEnvironment withUser{"custom", QUrl("https://me@orvane.example.com:8443/")};
    EXPECT_EQ(address(WebPage::archive(), withUser), "https://me@orvane.example.com:8443/settings/archive");
}

TEST(WebHandoff, IdentifierThatIsNotASegmentOpensTheServerHome) {
    // As a segment, ".." would climb: "/invoices/../edit" resolves to "/edit", another page. An
    // empty identifier would leave an empty segment. Unlike a sub-path, where such parts are
    // dropped, the whole page gives way here.
    for (const char* id : {"", ".", ".."}) {
        EXPECT_EQ(address(WebPage::invoice(id)), "https://orvane.example.com") << id;
        EXPECT_EQ(address(WebPage::invoiceEditor(id)), "https://orvane.example.com") << id;
    }
}

TEST(WebHandoff, PagesCompareByKindAndPayload) {
    EXPECT_EQ(WebPage::invoice("1"), WebPage::invoice("1"));
    // The payload is the same, so only the kind tells these two apart.
    EXPECT_NE(WebPage::invoice("1"), WebPage::invoiceEditor("1"));
    EXPECT_NE(WebPage::settings("a"), WebPage::settings("b"));
    // Equal pages must hash alike to work as keys in a hash container. Different pages may
    // collide, so nothing is asserted about their hashes.
    EXPECT_EQ(qHash(WebPage::help("a")), qHash(WebPage::help("a")));
}

TEST(LinkMatchesServer, Cases) {
    const ServerEnvironment local = ServerEnvironment::local();
    const std::vector<std::tuple<const char*, ServerEnvironment, bool>> cases{
        {"mailto:someone@elsewhere.example", local, true},
        {"MAILTO:x@y.example", server, true},
        {"https://LOCALHOST:9999/anything", local, true},
        {"http://localhost:8787/issues/1", local, true},
        {"http://orvane.example.com/x", server, true},
        {"HTTPS://Orvane.Example.COM", server, true},
        {"https://user:pw@orvane.example.com/", server, true},
        {"ftp://localhost:8787/file", local, false},
        {"file://localhost/etc/passwd", local, false},
        {"javascript:alert(1)", local, false},
        {"/relative/path", local, false},
        {"https://api.orvane.example.com/", server, false},
        {"https://orvane.example.com.evil.example/", server, false},
        {"https://evil.example/?orvane.example.com", server, false},
        {"https://evil.example#@orvane.example.com", server, false},
    };
    for (const auto& [link, environment, expected] : cases)
        EXPECT_EQ(linkMatchesServer(QUrl(QString::fromUtf8(link)), environment), expected) << link;
}

} // namespace orvane::ORVANE_TEST_FILE
