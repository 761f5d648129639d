/*
 * Checks which model hosts count as local and when a model is refused because its server is not.
 * The host table covers the address classifier alone; the refusal test then feeds whole models
 * through the policy, changing one scripted server's URL between checks. No refusal is expressed
 * as an empty optional, a refusal as the exact text shown.
 */
#include "agent/core/ModelHostPolicy.h"

#include "tests/ai/session/FakeModel.h"

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

TEST(ModelHostPolicyTest, TellsLocalHostsFromTheRest) {
    struct Case {
        const char* host;
        bool local;
    };
    const Case cases[] = {
        {"LOCALHOST", true},
        {"studio.local", true},
        {"models.localhost", true},
        {"::1", true},
        {"localhost.example.com", false},
        {"[fe80::1]", true},
        {"fd12:3456::1", true},
        {"fc00::1", true},
        {"febf::1", true},
        {"fec0::1", false},
        {"2001:db8::1", false},
        {"::ffff:10.0.0.1", false},
        {"zz00::1", false},
        {"10000::1", false},
        {":::", false},
        {"10.1.2.3", true},
        {"127.0.0.1", true},
        {"169.254.10.20", true},
        {"172.16.0.1", true},
        {"172.31.255.255", true},
        {"192.168.1.10", true},
        {"172.32.0.1", false},
        {"100.64.0.1", false},
        {"203.0.113.5", false},
        {"0.0.0.0", false},
        {"10.0.0", false},
        {"10.0.0.1.5", false},
        {"10.0.0.x", false},
        {"10..0.0.1", true},
        {"10.0.0.256", false},
        {"workstation", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModelHostPolicy::isLocal(QString::fromUtf8(c.host)), c.local) << c.host;
}

TEST(ModelHostPolicyTest, RefusesOnlyAServerOutsideTheLocalNetwork) {
    EXPECT_EQ(ModelHostPolicy::refusal(nullptr), std::nullopt);

    ScriptedModel onDevice(LanguageModelProviderID::appleIntelligence);
    EXPECT_EQ(ModelHostPolicy::refusal(&onDevice), std::nullopt);

    ScriptedModel server(LanguageModelProviderID::ollama);
    server.host = QUrl(QStringLiteral("http://192.168.1.20:11434"));
    EXPECT_EQ(ModelHostPolicy::refusal(&server), std::nullopt);
    // A URL without a host has nothing to classify and is not refused.
    server.host = QUrl(QStringLiteral("file:///tmp/socket"));
    EXPECT_EQ(ModelHostPolicy::refusal(&server), std::nullopt);

    server.host = QUrl(QStringLiteral("https://models.example.com:8443/v1"));
    EXPECT_EQ(
        ModelHostPolicy::refusal(&server),
        QStringLiteral("The model server at models.example.com is outside this computer's network, so the "
                       "agent does not send it inquiries."));
    // The message names the host alone, without scheme, port, path or the brackets around an IPv6
    // address.
    server.host = QUrl(QStringLiteral("http://[2001:db8::1]:11434"));
    EXPECT_EQ(
        ModelHostPolicy::refusal(&server),
        QStringLiteral("The model server at 2001:db8::1 is outside this computer's network, so the agent "
                       "does not send it inquiries."));
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
