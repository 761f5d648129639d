/*
 * Checks how a signed-in session is kept, restored and forgotten, mostly with
 * KeychainSessionStorage on a fake keyring. The session itself lies in the keyring, while a
 * settings suite lists the environments that have one, the marker. The two can disagree when the
 * keyring fails, and restore() uses the marker to tell a session that was never saved from one
 * that cannot be reached. Further tests fix the JSON forms, the in-memory storage and the failure
 * messages, and the last one repeats save, restore and clear on a real keyring.
 */
#include "kit/session/SessionStorage.h"

#include "api/core/OrvaneCoding.h"
#include "tests/kit/keyring/PrivateKeyringFixture.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using test::await;

namespace {

// A keyring that keeps items in memory and fails on request.
class FakeKeychain : public SessionKeychain {
public:
    QMap<QString, QByteArray> items;
    // A failure stays in force for all accounts until the test resets it. It is thrown before
    // items is touched, so a failed write or delete leaves the stored data as it was.
    std::optional<KeychainFailure> readFailure;
    std::optional<KeychainFailure> writeFailure;
    std::optional<KeychainFailure> deleteFailure;
    int deletes = 0;

    QCoro::Task<std::optional<QByteArray>> read(QString account) override {
        if (readFailure)
            throw *readFailure;
        // A missing account gives an empty optional, not a failure.
        std::optional<QByteArray> data;
        if (items.contains(account))
            data = items.value(account);
        co_return data;
    }
    QCoro::Task<void> write(QByteArray data, QString account) override {
        if (writeFailure)
            throw *writeFailure;
        items.insert(account, data);
        co_return;
    }
    QCoro::Task<void> deleteItem(QString account) override {
        ++deletes;
        if (deleteFailure)
            throw *deleteFailure;
        items.remove(account);
        co_return;
    }
};

// Fixed values in UTC, so that the JSON text and comparisons do not depend on the clock or time
// zone. Tests vary the token to tell one save from another.
StoredSession sample(const QString& token = QStringLiteral("tok")) {
    return StoredSession{token, QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5), QTimeZone::utc()),
                         QUrl("https://orvane.example")};
}

class StorageTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeKeychain> keychain = std::make_shared<FakeKeychain>();
    // A fresh name for each test: the marker is kept in settings under this suite, and one left by
    // another test would change what restore() answers.
    QString suite = QStringLiteral("orvane.test.") + QUuid::createUuid().toString(QUuid::Id128);
    // Built from the two members above, so it must stay declared after them.
    KeychainSessionStorage storage{keychain, suite};
};

} // namespace

TEST_F(StorageTest, RestoreOutcomes) {
    EXPECT_EQ(await(storage.restore("production")), SessionRestoreOutcome::absent()); // first launch

    // The same failure is tried before and after a save. Without a marker it means absent; with
    // one, a session exists that cannot be read, and it becomes unavailable.
    keychain->readFailure = KeychainFailure::status(-25293);
    EXPECT_EQ(await(storage.restore("production")), SessionRestoreOutcome::absent()); // never saved

    keychain->readFailure.reset();
    await(storage.save(sample(), "production"));
    EXPECT_EQ(await(storage.restore("production")), SessionRestoreOutcome::found(sample()));

    keychain->readFailure = KeychainFailure::status(-25293);
    EXPECT_EQ(await(storage.restore("production")), SessionRestoreOutcome::unavailable("OSStatus -25293"));
    // Without its keyring module, the installation says which file it lacks.
    keychain->readFailure = KeychainFailure::moduleUnavailable(
        "the module /opt/orvane/backends/keyring.so is missing from this installation");
    EXPECT_EQ(await(storage.restore("production")),
              SessionRestoreOutcome::unavailable(
                  "The keyring could not be reached: the module "
                  "/opt/orvane/backends/keyring.so is missing from this installation.",
                  true));

    keychain->readFailure = KeychainFailure::status(KeychainFailure::interactionNotAllowedCode);
    EXPECT_EQ(await(storage.restore("production")).kind, SessionRestoreOutcome::Kind::interactionNotAllowed);
    // Nothing was saved for staging, yet this failure is still reported: unlike the status above,
    // it is not turned into absent for want of a marker.
    EXPECT_EQ(await(storage.restore("staging")).kind, SessionRestoreOutcome::Kind::interactionNotAllowed);
}

TEST_F(StorageTest, CorruptItemIsDiscardedButTheMarkerStays) {
    await(storage.save(sample(), "production"));
    // Written past the storage, so the marker knows nothing of it. restore() finds bytes it cannot
    // decode, deletes them and answers absent instead of throwing.
    keychain->items["production"] = "not json";
    EXPECT_EQ(await(storage.restore("production")), SessionRestoreOutcome::absent());
    EXPECT_FALSE(keychain->items.contains("production"));
    EXPECT_TRUE(storage.isMarked("production"));
}

TEST_F(StorageTest, MarkerIsSortedAndFollowsSavesAndClears) {
    await(storage.save(sample(), "staging"));
    await(storage.save(sample(), "production"));
    // Saving staging twice must not list it twice: staging, production, staging ends as
    // production, staging.
    await(storage.save(sample("again"), "staging"));
    EXPECT_EQ(settingsForSuite(suite)->value(KeychainSessionStorage::markerKey).toStringList(),
              (QStringList{"production", "staging"}));

    // A failed save reaches the caller as an exception and must leave no marker, or a later read
    // failure would pass for a session that cannot be reached.
    keychain->writeFailure = KeychainFailure::status(-25293);
    EXPECT_THROW(await(storage.save(sample(), "local:localhost:8787")), KeychainFailure);
    EXPECT_FALSE(storage.isMarked("local:localhost:8787"));

    // The marker goes even though the delete fails, so signing out takes effect while the item is
    // still in the keyring.
    keychain->deleteFailure = KeychainFailure::status(-25244);
    EXPECT_FALSE(await(storage.clear("staging"))); // reported, not thrown
    EXPECT_FALSE(storage.isMarked("staging"));
    // The signed-out session survived in the keyring, but is never restored.
    EXPECT_EQ(await(storage.restore("staging")), SessionRestoreOutcome::absent());
    // Once deletes work again, the next restore() finishes the sign-out: it removes the leftover
    // item and lifts the signed-out note. The answer is absent both before and after.
    keychain->deleteFailure.reset();
    EXPECT_EQ(await(storage.restore("staging")), SessionRestoreOutcome::absent());
    EXPECT_FALSE(keychain->items.contains("staging"));
    EXPECT_FALSE(storage.isSignedOut("staging"));
    EXPECT_TRUE(storage.isMarked("production"));
    EXPECT_TRUE(keychain->items.contains("production"));
}

TEST(StoredSessionRecords, JsonForms) {
    // Keys are written in alphabetical order and times with milliseconds, so equal sessions give
    // equal text.
    EXPECT_EQ(OrvaneCoding::encode(sample()),
              R"({"baseURL":"https://orvane.example","expiresAt":"2030-01-02T03:04:05.000Z","token":"tok"})");
    // Reading also accepts a time without the fraction: 03:04:05Z equals 03:04:05.000Z.
    EXPECT_EQ(OrvaneCoding::decode<StoredSession>(
                  R"({"baseURL":"https://orvane.example","expiresAt":"2030-01-02T03:04:05Z","token":"tok"})"),
              sample());
    // The missing baseURL is an error, not a default.
    EXPECT_THROW(OrvaneCoding::decode<StoredSession>(R"({"expiresAt":"2030-01-02T03:04:05Z","token":"t"})"),
                 DecodingError);

    CachedSessionSnapshot snapshot{"u1",
                                   "a@b.c",
                                   std::nullopt,
                                   "reviewer",
                                   std::nullopt,
                                   std::nullopt,
                                   QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc())};
    // Unset fields are left out instead of written as null, and decoding takes a missing key as
    // unset, so the round trip gives an equal snapshot.
    const QByteArray json = OrvaneCoding::encode(snapshot);
    EXPECT_EQ(json,
              R"({"email":"a@b.c","role":"reviewer","savedAt":"1970-01-01T00:00:00.000Z","userId":"u1"})");
    EXPECT_EQ(OrvaneCoding::decode<CachedSessionSnapshot>(json), snapshot);
}

TEST(InMemorySessionStorage, ForcedOutcomeWinsUntilReset) {
    InMemorySessionStorage storage({{"production", sample()}});
    EXPECT_EQ(await(storage.restore("production")), SessionRestoreOutcome::found(sample()));
    storage.force(SessionRestoreOutcome::unavailable("locked"));
    EXPECT_EQ(await(storage.restore("production")), SessionRestoreOutcome::unavailable("locked"));
    // Lifts the forced outcome, so the next restore() answers from the stored sessions again.
    storage.force(std::nullopt);
    await(storage.clear("production"));
    EXPECT_EQ(await(storage.restore("production")), SessionRestoreOutcome::absent());
}

TEST(KeychainFailure, Messages) {
    EXPECT_EQ(KeychainFailure::badData().osStatus(), -26275);
    EXPECT_EQ(KeychainFailure::badData().message(), "The stored session could not be read.");
    // A status without a text of its own is shown as its number.
    EXPECT_EQ(KeychainFailure::status(-12345).message(), "OSStatus -12345");
    EXPECT_TRUE(KeychainFailure::status(-25308).isInteractionNotAllowed());
    EXPECT_FALSE(KeychainFailure::badData().isInteractionNotAllowed());
}

// On a real Secret Service: gnome-keyring on a private D-Bus session.
class RealKeyring : public test::RealKeyringTest {};

TEST_F(RealKeyring, SaveRestoreClear) {
    const QString environment = QStringLiteral("custom:keyring-test:443");
    KeychainSessionStorage storage(std::make_shared<Keychain>(),
                                   QStringLiteral("orvane.test.") +
                                       QUuid::createUuid().toString(QUuid::Id128));
    // The environment name is fixed, so the test starts by clearing it. This also runs clear()
    // where nothing has been saved by this test.
    await(storage.clear(environment));
    EXPECT_EQ(await(storage.restore(environment)), SessionRestoreOutcome::absent());
    await(storage.save(sample("real-token"), environment));
    EXPECT_EQ(await(storage.restore(environment)), SessionRestoreOutcome::found(sample("real-token")));
    await(storage.save(sample("replaced"), environment));
    EXPECT_EQ(await(storage.restore(environment)), SessionRestoreOutcome::found(sample("replaced")));
    await(storage.clear(environment));
    EXPECT_EQ(await(storage.restore(environment)), SessionRestoreOutcome::absent());

    // Another service never sees the session's item.
    Keychain agent(Keychain::agentService);
    // The account name is the same as the session's; the service alone keeps the two items apart.
    // The session was cleared above, so any bytes read below would be the agent's.
    await(agent.write("agent-bytes", environment));
    EXPECT_EQ(await(Keychain().read(environment)), std::nullopt);
    await(agent.deleteItem(environment));
}

} // namespace orvane::ORVANE_TEST_FILE
