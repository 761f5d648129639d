/*
 * Checks how the browser hand-off is started and how its callback URL is read. The start URL
 * carries a state and the hash of a verifier; the callback brings back a code and the state.
 * parseCallback judges the shape of a successful callback alone, while HandoffCallback::parse also
 * compares the state with the expected one and reads errors. Both are tested by tables of URLs,
 * built mainly with callback().
 */
#include "api/auth/MobileHandoff.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// 43 is the only code length the tables accept: the rows with 42 and with 44 characters are
// refused.
const QString goodCode = QString(43, QLatin1Char('a'));

QUrl callback(const QString& query, const QString& head = "orvane://auth/callback") {
    return QUrl(head + "?" + query);
}

} // namespace

TEST(MobileHandoff, RandomTokensAreUrlSafeAndFresh) {
    const QString verifier = MobileHandoff::makeCodeVerifier();
    const QString state = MobileHandoff::makeState();
    // Unpadded base64url needs 43 characters for 32 bytes and 22 for 16, as each character carries
    // 6 bits.
    EXPECT_EQ(verifier.size(), 43);
    EXPECT_EQ(state.size(), 22);
    for (const QString& token : {verifier, state}) {
        EXPECT_FALSE(token.contains('+') || token.contains('/') || token.contains('='));
    }
    EXPECT_NE(verifier, MobileHandoff::makeCodeVerifier());
    EXPECT_NE(state, MobileHandoff::makeState());
    // A verifier has the same shape as a code, so the check for codes accepts it.
    EXPECT_TRUE(MobileHandoff::isWellFormedCode(verifier));
}

TEST(MobileHandoff, ChallengeIsS256OfTheVerifier) {
    // The example pair of RFC 7636, appendix B.
    EXPECT_EQ(MobileHandoff::codeChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(MobileHandoff, StartURLReplacesPathTailAndQuery) {
    struct Case {
        const char* base;
        const char* expected;
    };
    // Slashes at the end of the base path are dropped before mobile-connect is added, so both /
    // and // give one slash, and a query in the base is lost. The rest of the path stays: /app/
    // gives /app/mobile-connect.
    const QList<Case> cases{
        {"https://orvane.example/app/", "https://orvane.example/app/mobile-connect"},
        {"https://orvane.example//", "https://orvane.example/mobile-connect"},
        {"https://orvane.example", "https://orvane.example/mobile-connect"},
        {"https://orvane.example/x?keep=no", "https://orvane.example/x/mobile-connect"},
    };
    for (const auto& c : cases) {
        const auto url = MobileHandoff::startURL(ServerEnvironment::custom(QUrl(c.base)), "ch-1", "st_2",
                                                 ClientInfo::Platform::macos);
        ASSERT_TRUE(url.has_value()) << c.base;
        EXPECT_EQ(url->toString(QUrl::RemoveQuery), c.expected);
        EXPECT_EQ(url->query(QUrl::FullyEncoded), "code_challenge=ch-1&state=st_2&platform=macos");
    }
    const auto ios =
        MobileHandoff::startURL(ServerEnvironment::production(), "c", "s", ClientInfo::Platform::ios);
    ASSERT_TRUE(ios.has_value());
    EXPECT_TRUE(ios->query().endsWith("&platform=ios"));
}

TEST(MobileHandoff, ParseCallbackFollowsTheGrammar) {
    struct Case {
        QUrl url;
        bool accepted;
    };
    // The case of scheme and host does not matter, as QUrl lowers both, but the path is exact:
    // /Callback and a trailing slash fail. Once decoded, 42 letters plus %2B are 43 characters
    // with a + among them, so the alphabet refuses them, not the length. %C3%A9 is a single
    // letter, but outside ASCII.
    const QList<Case> cases{
        {callback("code=" + goodCode + "&state=s1"), true},
        {callback("state=s1&code=" + goodCode), true},
        {callback("code=" + goodCode + "&state=s1", "ORVANE://AUTH/callback"), true},
        {callback("code=" + goodCode + "&state=s1", "orvane://auth/callback/"), false},
        {callback("code=" + goodCode + "&state=s1", "orvane://auth/Callback"), false},
        {callback("code=" + goodCode + "&state=s1", "orvane://other/callback"), false},
        {callback("code=" + goodCode + "&state=s1", "https://auth/callback"), false},
        {QUrl("orvane://auth/callback"), false},
        {callback("code=" + goodCode + "&state="), false},
        {callback("code=" + goodCode), false},
        {callback("code=" + goodCode.left(42) + "&state=s1"), false},
        {callback("code=" + goodCode + "a&state=s1"), false},
        {callback("code=" + goodCode.left(42) + "%2B&state=s1"), false},
        {callback("code=" + goodCode.left(42) + "/&state=s1"), false},
        {callback("code=" + goodCode.left(42) + "%3D&state=s1"), false},
        {callback("code=" + goodCode.left(42) + "%C3%A9&state=s1"), false},
        {callback("error=expired&state=s1"), false},
        {callback("code=short&code=" + goodCode + "&state=s1"), false}, // only the first item counts
    };
    for (const auto& c : cases) {
        const auto parsed = MobileHandoff::parseCallback(c.url);
        EXPECT_EQ(parsed.has_value(), c.accepted) << c.url.toString().toStdString();
        // A row that was wrongly accepted has already failed above, so its code and state are not
        // compared.
        if (parsed && c.accepted) {
            EXPECT_EQ(parsed->code, goodCode);
            EXPECT_EQ(parsed->state, "s1");
        }
    }
}

TEST(HandoffCallback, StateMustMatchAndErrorsWin) {
    using E = HandoffCallbackError;
    struct Case {
        QUrl url;
        QString expected;
        std::optional<HandoffCallback> result;
    };
    // A missing, empty or different state gives nothing, even for error=expired. With a matching
    // state, an error that has a value wins over a code, and an unknown or empty value becomes
    // failed. A bare error without = is passed over, so the code next to it counts. left(44)
    // returns all 43 characters, and the added x makes 44, one too many.
    const QList<Case> cases{
        {callback("code=" + goodCode + "&state=s1"), "s1", HandoffCallback::code(goodCode)},
        {callback("code=" + goodCode + "&state=s2"), "s1", std::nullopt},
        {callback("code=" + goodCode), "s1", std::nullopt},
        {callback("code=" + goodCode + "&state="), "", std::nullopt},
        {callback("error=expired&code=" + goodCode + "&state=s1"), "s1", HandoffCallback::error(E::expired)},
        {callback("error=account_not_linked&state=s1"), "s1", HandoffCallback::error(E::accountNotLinked)},
        {callback("error=weird&state=s1"), "s1", HandoffCallback::error(E::failed)},
        {callback("error=&state=s1"), "s1", HandoffCallback::error(E::failed)},
        {callback("error&code=" + goodCode + "&state=s1"), "s1", HandoffCallback::code(goodCode)},
        {callback("error&state=s1"), "s1", std::nullopt},
        {callback("error=expired&state=s2"), "s1", std::nullopt},
        {callback("error=expired"), "s1", std::nullopt},
        {callback("code=" + goodCode.left(44) + "x&state=s1"), "s1", std::nullopt},
        {callback("code=" + goodCode + "&state=s1", "orvane://auth/callbacks"), "s1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HandoffCallback::parse(c.url, c.expected), c.result) << c.url.toString().toStdString();
}

} // namespace orvane::ORVANE_TEST_FILE
