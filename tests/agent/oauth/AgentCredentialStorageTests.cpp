/*
 * Drives credential storage through save, load and delete, with a MemoryKeychain in place of the
 * system's keyring, and checks the in-memory storage's refusal of writes. The records come from
 * fullRecord(), so a field lost on the way shows up as an inequality. The storage calls are
 * asynchronous: await runs one to its result, awaitError to the error it must end with. The
 * damaged-item test needs no keychain, as it hands bytes straight to the static read().
 */
#include "tests/agent/oauth/OAuthFixture.h"

#include "api/core/OrvaneCoding.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using test::MemoryKeychain;

// Two calls must give equal records, because the tests compare a saved one with a fresh one; hence
// the fixed fixture times. The salvage test also edits this record's encoded text, so a changed
// scope or start time must be changed there too.
MCPAgentCredentials fullRecord() {
    return MCPAgentCredentials{"env",
                               MCPOAuthEndpoints{QUrl("https://a.example/authorize"),
                                                 QUrl("https://a.example/token"),
                                                 QUrl("https://a.example/register"),
                                                 QString("https://a.example/mcp"),
                                                 {"deals:read"}},
                               test::OAuthRig::registration(),
                               MCPOAuthTokens{"access",
                                              QString("refresh"),
                                              test::fixtureStart().addSecs(3600),
                                              {"deals:read"},
                                              test::fixtureStart(),
                                              QList<QString>{"openid"}},
                               test::fixtureStart(),
                               false,
                               AgentWorkspace{"ws", QString("Floors")}};
}

TEST(KeychainAgentCredentialStorage, SavesUnderTheEnvironmentAndReadsBack) {
    auto keychain = std::make_shared<MemoryKeychain>();
    KeychainAgentCredentialStorage storage(keychain);
    EXPECT_EQ(KeychainAgentCredentialStorage::service, "orvane.app.agent");
    EXPECT_FALSE(await(storage.load("env")).has_value());

    await(storage.save(fullRecord(), "env"));
    ASSERT_TRUE(keychain->items.contains("env"));
    // Comparing bytes relies on the encoder writing equal records identically.
    EXPECT_EQ(keychain->items.value("env"), OrvaneCoding::encode(fullRecord()));
    EXPECT_EQ(await(storage.load("env")), fullRecord());

    await(storage.deleteItem("env"));
    // Deleting a key that holds nothing completes like any other delete.
    await(storage.deleteItem("never-saved"));
    EXPECT_FALSE(await(storage.load("env")).has_value());
}

TEST(KeychainAgentCredentialStorage, SalvagesEndpointsAndRegistrationFromADamagedItem) {
    const QByteArray whole = OrvaneCoding::encode(fullRecord());
    QByteArray noIssuedAt = whole;
    noIssuedAt.replace(R"("issuedAt":"2026-03-02T09:00:00.250Z",)", "");
    // replace() leaves the bytes alone when it finds no match, and the case would then test an
    // undamaged item.
    ASSERT_NE(noIssuedAt, whole);
    QByteArray badEndpoints = whole;
    badEndpoints.replace(R"("scopesSupported":["deals:read"])", R"("scopesSupported":7)");
    ASSERT_NE(badEndpoints, whole);

    struct Case {
        QByteArray data;
        bool endpoints;
        bool registration;
    };
    // Damage costs only the part it touches: scopesSupported as the number 7 loses the endpoints
    // but keeps the registration. Valid JSON of the wrong shape and plain text yield neither.
    const QList<Case> cases{{noIssuedAt, true, true},
                            {badEndpoints, false, true},
                            {"[]", false, false},
                            {"not json", false, false}};
    for (const Case& c : cases) {
        const MCPAgentCredentials read = KeychainAgentCredentialStorage::read(c.data, "key-asked");
        // The id is the key asked for, even though the first two items were encoded with "env".
        EXPECT_EQ(read.environmentId, "key-asked") << c.data.left(30).toStdString();
        EXPECT_EQ(read.endpoints.has_value(), c.endpoints) << c.data.left(30).toStdString();
        EXPECT_EQ(read.registration.has_value(), c.registration) << c.data.left(30).toStdString();
        // These are dropped even when their own text is intact, as in badEndpoints, where only the
        // endpoints were altered.
        EXPECT_FALSE(read.tokens || read.workspace || read.connectedAt || read.registrationSuspect);
    }
    // The loop checks presence only; this checks that the salvaged values are the saved ones.
    EXPECT_EQ(KeychainAgentCredentialStorage::read(noIssuedAt, "k").endpoints, fullRecord().endpoints);
}

TEST(KeychainAgentCredentialStorage, KeyringFailuresBecomeTheStorageCase) {
    auto keychain = std::make_shared<MemoryKeychain>();
    keychain->failure = KeychainFailure::status(-25308, "The keyring is locked.");
    KeychainAgentCredentialStorage storage(keychain);
    // 0 loads, 1 saves and 2 deletes, all against the same failing keychain, whose message must
    // come through unchanged.
    for (int operation = 0; operation < 3; ++operation) {
        const auto error = operation == 0 ? test::awaitError<MCPOAuthError>(storage.load("env"))
                           : operation == 1
                               ? test::awaitError<MCPOAuthError>(storage.save(fullRecord(), "env"))
                               : test::awaitError<MCPOAuthError>(storage.deleteItem("env"));
        EXPECT_EQ(error.kind(), MCPOAuthError::Kind::storage);
        EXPECT_EQ(error.text(), keychain->failure->message());
    }
}

TEST(InMemoryAgentCredentialStorage, RefusedWritesChangeNothing) {
    InMemoryAgentCredentialStorage storage;
    await(storage.save(fullRecord(), "env"));
    storage.setFailWrites(true);
    MCPAgentCredentials changed = fullRecord();
    // Without its tokens the record differs from the stored one, so a refused save that still
    // wrote would show in item().
    changed.tokens.reset();
    const auto error = test::awaitError<MCPOAuthError>(storage.save(changed, "env"));
    EXPECT_EQ(error, MCPOAuthError::storage("write refused"));
    // Only the first save counts; the refused one leaves the number at 1.
    EXPECT_EQ(storage.writes(), 1);
    EXPECT_EQ(storage.item("env"), fullRecord());
}

} // namespace orvane::ORVANE_TEST_FILE
