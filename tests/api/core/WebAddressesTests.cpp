/*
 * Pins down how page addresses are put together on a server's base address and which app paths are
 * turned away. One table gives a path and a ready query over varied bases, another gives single
 * app paths over one fixed base, and results are compared as encoded text. The last test calls the
 * character check directly, with no address involved.
 */
#include "api/core/WebAddresses.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

namespace {

ServerEnvironment environmentAt(const char* base) {
    return ServerEnvironment{QStringLiteral("test"), QUrl(QString::fromLatin1(base))};
}

QString text(const QUrl& url) {
    // The default form would show %20 as a space and hide whether the address was really encoded.
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

// The base keeps its port and path but loses its own query and fragment, so ?x=1 is gone from the
// result. The query comes in already encoded: r%2F1 must not turn into r%252F1.
TEST(WebAddresses, PathGoesAfterTheBasePathWhateverItsFinalSlash) {
    const struct {
        const char* base;
        const char* expected;
    } cases[] = {
        {"https://app.example.com", "https://app.example.com/settings/discovery?inquiry=r%2F1"},
        {"https://app.example.com/", "https://app.example.com/settings/discovery?inquiry=r%2F1"},
        {"https://example.com/orvane/", "https://example.com/orvane/settings/discovery?inquiry=r%2F1"},
        {"https://example.com/orvane#frag", "https://example.com/orvane/settings/discovery?inquiry=r%2F1"},
        {"http://localhost:8787?x=1", "http://localhost:8787/settings/discovery?inquiry=r%2F1"},
    };
    for (const auto& c : cases) {
        const QUrl url = WebAddresses::webURL(environmentAt(c.base), QStringLiteral("/settings/discovery"),
                                              QStringLiteral("inquiry=r%2F1"));
        EXPECT_EQ(text(url), QString::fromLatin1(c.expected)) << c.base;
    }
    EXPECT_EQ(text(WebAddresses::webURL(environmentAt("https://example.com/"), QStringLiteral("/help"))),
              QStringLiteral("https://example.com/help"));
}

// The first ? starts the query and a later one belongs to it; # is data, so /p#frag ends in
// p%23frag. A path needs exactly one leading slash, since //evil.example/x would resolve to
// another host.
TEST(WebAddresses, AppPathsAreCheckedAndEncoded) {
    const ServerEnvironment environment = environmentAt("https://example.com/base/");
    const struct {
        QString appPath;
        std::optional<QString> expected;
    } cases[] = {
        {QStringLiteral("/settings/agents"), QStringLiteral("https://example.com/base/settings/agents")},
        {QStringLiteral("/a b?q=x y"), QStringLiteral("https://example.com/base/a%20b?q=x%20y")},
        {QStringLiteral("/page?"), QStringLiteral("https://example.com/base/page")},
        {QStringLiteral("/p#frag"), QStringLiteral("https://example.com/base/p%23frag")},
        {QStringLiteral("/p?q=1#frag"), QStringLiteral("https://example.com/base/p?q=1%23frag")},
        {QStringLiteral("/p?a=1?b=2"), QStringLiteral("https://example.com/base/p?a=1?b=2")},
        {QStringLiteral("/100%"), QStringLiteral("https://example.com/base/100%25")},
        {QStringLiteral("settings"), std::nullopt},
        {QStringLiteral("//evil.example/x"), std::nullopt},
        {QStringLiteral("/a\\b"), std::nullopt},
        {QStringLiteral("/a\nb"), std::nullopt},
        {QStringLiteral("/a\tb"), std::nullopt},
        {QStringLiteral("/a\u2028b"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<QUrl> url = WebAddresses::webURLForAppPath(environment, c.appPath);
        // Comparing optionals also fails a path wrongly accepted or wrongly refused.
        EXPECT_EQ(url ? std::optional<QString>(text(*url)) : std::nullopt, c.expected)
            << c.appPath.toStdString();
        if (url) {
            EXPECT_EQ(url->host(), QStringLiteral("example.com"));
            EXPECT_FALSE(url->hasFragment());
        }
    }
}

TEST(WebAddresses, ControlCharactersAndLineBreaksAreFound) {
    EXPECT_FALSE(WebAddresses::containsControlOrNewline(QStringLiteral("plain text é")));
    EXPECT_TRUE(WebAddresses::containsControlOrNewline(QStringLiteral("a\rb")));
    // The literal carries its length, so the null does not end the string early.
    EXPECT_TRUE(WebAddresses::containsControlOrNewline(QStringLiteral("a\u0000b")));
    // U+2029 is a separator, not a control character by Unicode category.
    EXPECT_TRUE(WebAddresses::containsControlOrNewline(QStringLiteral("a\u2029b")));
    // U+0085 is a control character above the ASCII range.
    EXPECT_TRUE(WebAddresses::containsControlOrNewline(QStringLiteral("a\u0085b")));
}

} // namespace orvane::ORVANE_TEST_FILE
