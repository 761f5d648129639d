/*
 * Checks how keys for model servers are filed in and read back from a keychain. An in-memory
 * keychain replaces the system one; the tests look into its map directly and can switch it to
 * fail. The account name derived from the server's URL ties saving, finding and removing together.
 */
#include <gtest/gtest.h>

#include <QMap>

#include "ai/models/ModelServerKeyStore.h"
#include "kit/session/Keychain.h"
#include "tests/support/Await.h"

namespace orvane::ORVANE_TEST_FILE {
using test::await;

namespace {

// Passed to the store as a shared pointer that the test also holds, so the test can inspect or
// alter the items between calls.
class MemoryKeychain : public SessionKeychain {
public:
    QMap<QString, QByteArray> items;
    // While set, each operation throws before it touches the map. The exception is kept in the
    // task and reaches whoever awaits it.
    bool failing = false;

    QCoro::Task<std::optional<QByteArray>> read(QString account) override {
        if (failing)
            throw KeychainFailure::status(-1);
        // A missing account gives no value, which differs from an account that holds empty data.
        std::optional<QByteArray> data;
        if (items.contains(account))
            data = items.value(account);
        co_return data;
    }
    QCoro::Task<void> write(QByteArray data, QString account) override {
        if (failing)
            throw KeychainFailure::status(-1);
        items.insert(account, data);
        co_return;
    }
    QCoro::Task<void> deleteItem(QString account) override {
        if (failing)
            throw KeychainFailure::status(-1);
        items.remove(account);
        co_return;
    }
};

} // namespace

TEST(ModelServerKeyStore, OneAccountPerHostAndPort) {
    using ModelServerKeyStore::account;
    EXPECT_EQ(account(QUrl("http://LocalHost:11434")), "localhost:11434");
    EXPECT_EQ(account(QUrl("http://[::1]:8080")), "[::1]:8080");
    EXPECT_EQ(account(QUrl("https://models.example.com")), "models.example.com");
    // The scheme is not part of the account, so http and https on one host and port share a key.
    EXPECT_EQ(account(QUrl("http://10.0.0.2:1234")), account(QUrl("https://10.0.0.2:1234")));
    EXPECT_NE(account(QUrl("http://localhost:1234")), account(QUrl("http://127.0.0.1:1234")));
    // Without a host there is no account at all.
    EXPECT_FALSE(account(QUrl("http://")));
}

TEST(ModelServerKeyStore, SavesTrimmedRemovesOnEmptyAndToleratesFailures) {
    auto keychain = std::make_shared<MemoryKeychain>();
    const QUrl server("https://10.0.0.2:1234");
    EXPECT_FALSE(await(ModelServerKeyStore::hasKey(keychain, server)));
    EXPECT_TRUE(await(ModelServerKeyStore::saveKey(keychain, "  sk-123\n", server)));
    EXPECT_EQ(keychain->items.value("10.0.0.2:1234"), "sk-123");
    // The http form of the same host and port finds the same key.
    EXPECT_TRUE(await(ModelServerKeyStore::hasKey(keychain, QUrl("http://10.0.0.2:1234"))));
    // Only spaces are left after trimming nothing else, so the text counts as empty and the stored
    // key is removed; that still reports success.
    EXPECT_TRUE(await(ModelServerKeyStore::saveKey(keychain, "  ", server)));
    EXPECT_FALSE(await(ModelServerKeyStore::hasKey(keychain, server)));

    // No account can be formed, so saving reports false.
    EXPECT_FALSE(await(ModelServerKeyStore::saveKey(keychain, "k", QUrl("http://"))));
    // The byte 0xff can't occur in UTF-8, so the item exists but doesn't count as a key.
    keychain->items.insert("10.0.0.2:1234", QByteArray("\xff\xfe", 2));
    EXPECT_FALSE(await(ModelServerKeyStore::hasKey(keychain, server))); // not UTF-8
    keychain->failing = true;
    EXPECT_FALSE(await(ModelServerKeyStore::hasKey(keychain, server)));
    EXPECT_FALSE(await(ModelServerKeyStore::saveKey(keychain, "k", server)));
    // The keychain still throws here; an exception that got out of removeKey would fail the test.
    await(ModelServerKeyStore::removeKey(keychain, server)); // ignored
}

} // namespace orvane::ORVANE_TEST_FILE
