/*
 * Checks the rules that sort a server address into loopback, remote or invalid, and what follows
 * from them. A table of addresses is run through hostVerdict, then the reasons for refusals are
 * compared, including those for raw typed text. The last test covers which plain HTTP addresses
 * are blocked and what the privacy text promises.
 */
#include "ai/models/OllamaHostPolicy.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using namespace OllamaHostPolicy;
using K = Verdict::Kind;

TEST(OllamaHostPolicy, VerdictsOfAddresses) {
    const std::vector<std::pair<const char*, K>> cases = {
        {"http://LOCALHOST:11434", K::loopback},
        {"https://[::1]:8080", K::loopback},
        {"http://127.255.255.254", K::loopback},
        {"http://api.localhost/x", K::loopback},
        {"http://127.0.0.256", K::remote},
        {"http://127.0.0.1.5", K::remote},
        {"http://0.0.0.0:11434", K::remote},
        {"http://localhost.:11434", K::remote},
        {"http://mac.local:11434", K::remote},
        {"http://192.168.1.20:11434", K::remote},
        {"http://user@localhost:11434", K::invalid},
        {"http://user:pw@localhost", K::invalid},
        {"ftp://localhost", K::invalid},
        {"http://", K::invalid},
    };
    for (const auto& [address, kind] : cases) {
        // Adds the address to a failure message, since all the cases share one check.
        SCOPED_TRACE(address);
        EXPECT_EQ(hostVerdict(QUrl(address)).kind, kind);
    }
    EXPECT_EQ(hostVerdict(QUrl("http://LOCALHOST:11434")).url, QUrl("http://LOCALHOST:11434"));
    EXPECT_EQ(hostVerdict(QUrl("ftp://localhost")).reason, schemeReason);
    EXPECT_EQ(hostVerdict(QUrl("http://")).reason, hostReason);
    EXPECT_EQ(hostVerdict(QUrl("http://u@localhost")).reason, userInfoReason);
    EXPECT_EQ(entryVerdict("   ").reason, entryReason);
    EXPECT_EQ(entryVerdict("localhost:11434").reason, schemeReason);
}

TEST(OllamaHostPolicy, PlainHTTPAndPrivacy) {
    // Plain HTTP passes for private addresses, .local names and loopback; other hosts need https.
    EXPECT_FALSE(plainHTTPBlocked(QUrl("http://192.168.1.20:11434")));
    EXPECT_FALSE(plainHTTPBlocked(QUrl("http://studio.local:1234")));
    EXPECT_FALSE(plainHTTPBlocked(QUrl("http://localhost:11434")));
    EXPECT_FALSE(plainHTTPBlocked(QUrl("https://models.example")));
    EXPECT_TRUE(plainHTTPBlocked(QUrl("http://models.example")));
    // A bare name without a dot gets no exception and is blocked like a public host.
    EXPECT_TRUE(plainHTTPBlocked(QUrl("http://gpu")));
    // The flag decides here: the same URL gives a text naming the host with true, and the text
    // about staying on this computer with false.
    EXPECT_TRUE(privacyText(QUrl("http://gpu.example"), true).contains("gpu.example, the server you chose."));
    EXPECT_EQ(privacyText(QUrl("http://gpu.example"), false),
              "Dictation and the assistant run on this computer. Audio and conversations never leave it.");
}

} // namespace orvane::ORVANE_TEST_FILE
