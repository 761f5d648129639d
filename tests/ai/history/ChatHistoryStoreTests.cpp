/*
 * Exercises ChatHistoryStore on real SQLite files in a temporary folder: saving, loading,
 * deleting, size limits, recovery and file permissions. Chats are kept per scope, a key derived
 * from three strings, and load newest first. Most tests use the blocking calls ending in Now; the
 * last one uses the awaitable forms. Some tests go behind the store's back, writing raw rows,
 * overwriting the file or killing a process in mid-write, and then check that the store still
 * loads and saves.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QThread>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ai/history/ChatHistoryStore.h"
#include "tests/support/Await.h"

namespace orvane::ORVANE_TEST_FILE {

namespace {

// The two scopes differ in their last part alone, so the tests show that this is enough to keep
// chats apart.
const QString scopeA = ChatHistoryStore::scopeKey("prod", "u1", "w1");
const QString scopeB = ChatHistoryStore::scopeKey("prod", "u1", "w2");

// Offsets from a fixed instant let a test choose which chat is newer, whatever order it saves them
// in, and keep records comparable for equality.
QDateTime at(int seconds) {
    return QDateTime::fromSecsSinceEpoch(1'800'000'000 + seconds, Qt::UTC);
}

// Equal arguments give equal records, so a test can rebuild what it expects to load. The filler
// pads the encoded size, by one byte for each plain letter.
SavedChat chat(const QString& id, int seconds, const QString& filler = {}) {
    QJsonObject snapshot{{"items", QJsonArray{QJsonObject{{"id", "0"}, {"text", filler}}}},
                         {"checkpoint", QJsonObject{}},
                         {"cumulativeTokens", 0}};
    return SavedChat::make(id, snapshot, at(seconds), "Question " + id);
}

// Keeps the order of the load result, so one comparison checks both which chats came back and how
// they are sorted.
QStringList ids(const ChatHistoryStore::LoadResult& result) {
    QStringList list;
    for (const SavedChat& saved : result.chats)
        list.append(saved.id);
    return list;
}

// Writes a row as it stands, for rows this code would never write itself.
void insertRaw(const QString& path, const QString& scope, const QString& id, const QByteArray& payload) {
    // Uses a connection of its own and does not create the table, so the store must have set up
    // the file first.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    // The fixed time of 1.0 makes these rows far older than any chat built with at().
    sqlite3_prepare_v2(db, "INSERT INTO chats(scope, id, updated, payload) VALUES (?, ?, 1.0, ?)", -1, &stmt,
                       nullptr);
    const QByteArray scopeUtf8 = scope.toUtf8();
    const QByteArray idUtf8 = id.toUtf8();
    // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes while binding.
    sqlite3_bind_text(stmt, 1, scopeUtf8.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, idUtf8.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_blob(stmt, 3, payload.constData(), int(payload.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

class ChatHistoryStoreTest : public ::testing::Test {
protected:
    // Two levels that do not exist yet, so the store has to create the path itself. The temporary
    // directory is removed with the fixture.
    QString folder() const { return dir_.filePath("Orvane/AssistantHistory"); }
    QTemporaryDir dir_;
};

} // namespace

TEST_F(ChatHistoryStoreTest, FirstLoadMakesAPrivateFolderAndFileAndFindsNothing) {
    ChatHistoryStore store(folder());
    // Loading is what creates the folder and the file, so it has to come before the permission
    // checks.
    const auto loaded = store.loadNow(scopeA);
    EXPECT_FALSE(loaded.failure);
    EXPECT_TRUE(loaded.chats.isEmpty());
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder()).constData(), &info), 0);
    // The mask strips the file type bits from st_mode and leaves the permissions: access for the
    // owner and for nobody else.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat(QFile::encodeName(store.filePath()).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_FALSE(store.recovery());
}

TEST_F(ChatHistoryStoreTest, SavesReplacesAndKeepsScopesApart) {
    ChatHistoryStore store(folder());
    // Saving and deleting return an optional failure, so a false result means success.
    ASSERT_FALSE(store.saveNow(chat("a", 1), scopeA));
    ASSERT_FALSE(store.saveNow(chat("b", 3), scopeA));
    ASSERT_FALSE(store.saveNow(chat("a", 5), scopeA)); // same id: replaced, now newest
    ASSERT_FALSE(store.saveNow(chat("a", 2), scopeB)); // same id, other scope: its own row

    const auto loadedA = store.loadNow(scopeA);
    EXPECT_EQ(ids(loadedA), (QStringList{"a", "b"}));
    EXPECT_EQ(loadedA.chats[0], chat("a", 5)); // the record comes back whole
    EXPECT_EQ(ids(store.loadNow(scopeB)), QStringList{"a"});

    // Deleting an id that is not there counts as success.
    EXPECT_FALSE(store.deleteNow(QStringLiteral("missing"), scopeA));
    EXPECT_FALSE(store.deleteNow(QStringLiteral("b"), scopeA));
    EXPECT_EQ(ids(store.loadNow(scopeA)), QStringList{"a"});
    // Without an id the whole scope is cleared, and the other scope keeps its chat.
    EXPECT_FALSE(store.deleteNow(std::nullopt, scopeA));
    EXPECT_TRUE(store.loadNow(scopeA).chats.isEmpty());
    EXPECT_EQ(ids(store.loadNow(scopeB)), QStringList{"a"});
}

TEST_F(ChatHistoryStoreTest, KeepsTheNewestChatsOfAScope) {
    // The first limit counts chats per scope. Saving four drops "1", yet "other" stays although it
    // is older than all of them.
    ChatHistoryStore store(folder(), ChatHistoryStore::Limits{3, 52'428'800});
    ASSERT_FALSE(store.saveNow(chat("other", 0), scopeB));
    for (int i = 1; i <= 4; ++i)
        ASSERT_FALSE(store.saveNow(chat(QString::number(i), i), scopeA));
    EXPECT_EQ(ids(store.loadNow(scopeA)), (QStringList{"4", "3", "2"}));
    EXPECT_EQ(ids(store.loadNow(scopeB)), QStringList{"other"});
}

TEST_F(ChatHistoryStoreTest, SizeLimitsRefuseOneHugeChatAndEvictTheOldestElsewhere) {
    // Measured instead of written as a number, so the test still holds if the encoding of a record
    // changes.
    const qint64 base = chat("x", 0).encode().size();
    const qint64 limit = base + 1000;
    ChatHistoryStore store(folder(), ChatHistoryStore::Limits{100, limit});

    // Exactly at the limit fits; one byte more is refused and changes nothing.
    ASSERT_EQ(chat("x", 0, QString(1000, 'a')).encode().size(), limit);
    EXPECT_FALSE(store.saveNow(chat("x", 0, QString(1000, 'a')), scopeA));
    EXPECT_EQ(store.saveNow(chat("y", 1, QString(1001, 'a')), scopeA), ChatHistoryStore::Failure::tooLarge);
    EXPECT_EQ(ids(store.loadNow(scopeA)), QStringList{"x"});

    // Three small chats fit together; a larger new one pushes out the oldest of any scope,
    // one at a time, never itself.
    ChatHistoryStore small(dir_.filePath("small"), ChatHistoryStore::Limits{100, 3 * base + 30});
    ASSERT_FALSE(small.saveNow(chat("old", 1), scopeB));
    ASSERT_FALSE(small.saveNow(chat("mid", 2), scopeA));
    ASSERT_FALSE(small.saveNow(chat("new", 3), scopeA));
    // Its time is the oldest of all, yet the chat being saved is exempt from eviction. It then
    // sorts last in the load below.
    ASSERT_FALSE(small.saveNow(chat("big", 0, QString(int(base), 'b')), scopeA));
    EXPECT_TRUE(small.loadNow(scopeB).chats.isEmpty());
    EXPECT_EQ(ids(small.loadNow(scopeA)), (QStringList{"new", "big"}));
}

TEST_F(ChatHistoryStoreTest, RowsThatAreNotCurrentRecordsAreLeftOut) {
    ChatHistoryStore store(folder());
    ASSERT_FALSE(store.saveNow(chat("good", 5), scopeA));
    // Four kinds of unusable row: text that is not JSON, a record without a snapshot, a different
    // version and an empty payload. Each is skipped without hiding the good chat beside it.
    insertRaw(store.filePath(), scopeA, "junk", "not json");
    insertRaw(store.filePath(), scopeA, "missing",
              R"({"version":1,"id":"missing","title":"t","updatedAt":1})");
    insertRaw(store.filePath(), scopeA, "v2",
              R"({"version":2,"id":"v2","title":"t","updatedAt":1,"snapshot":{}})");
    insertRaw(store.filePath(), scopeA, "empty", QByteArray());
    EXPECT_EQ(ids(store.loadNow(scopeA)), QStringList{"good"});
}

TEST(SavedChat, TitleComesFromTheFirstMessage) {
    EXPECT_EQ(SavedChat::titleFor(std::nullopt), "New chat");
    // The line break becomes a space, so the title stays on one line.
    EXPECT_EQ(SavedChat::titleFor(QStringLiteral("two\nlines")), "two lines");
    EXPECT_EQ(SavedChat::titleFor(QString(81, 'x')), QString(80, 'x'));
    // Characters as the person sees them: a flag is one.
    const QString flag = QStringLiteral("🇩🇪");
    EXPECT_EQ(SavedChat::titleFor(flag.repeated(81)), flag.repeated(80));
}

TEST(ChatHistoryScope, EveryInputChangesTheKey) {
    const QString key = ChatHistoryStore::scopeKey("prod", "u", "w");
    // A SHA-256 digest has 32 bytes, which makes 64 hexadecimal digits, expected in lower case.
    EXPECT_EQ(key.size(), 64);
    EXPECT_EQ(key, key.toLower());
    const QStringList others = {
        ChatHistoryStore::scopeKey("prod", "u", "w2"), ChatHistoryStore::scopeKey("staging", "u", "w"),
        ChatHistoryStore::scopeKey("prod:demo", "u", "w"), ChatHistoryStore::scopeKey("prod", "u2", "w")};
    for (const QString& other : others)
        EXPECT_NE(other, key);
    // SHA-256 of "a\nb\nc".
    EXPECT_EQ(ChatHistoryStore::scopeKey("a", "b", "c"),
              "ea7fb08b7a2dc4619ffb7c7bb38d95a2047935fa165d71b12efd3852a2e6d0cc");
}

TEST_F(ChatHistoryStoreTest, AWriterKilledMidSaveLosesNoEarlierChat) {
    ChatHistoryStore store(folder());
    // Saved before the fork, so this chat is complete on disk when the other process starts
    // writing.
    ASSERT_FALSE(store.saveNow(chat("kept", 1, "before the crash"), scopeA));

    // The child opens a store of its own below, as an SQLite connection must not be carried across
    // a fork.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Saves large chats for as long as it lives; the parent kills it mid-write.
        ChatHistoryStore writer(folder());
        // Cycling through fifty ids mixes inserts with replacements, and the large filler makes
        // each write take longer, so the kill is more likely to land inside one.
        for (int i = 0;; ++i)
            writer.saveNow(chat(QStringLiteral("c%1").arg(i % 50), 10 + i, QString(200'000, 'z')), scopeA);
    }
    // Let it get well into its writes, then kill it without warning.
    for (int i = 0; i < 100 && store.loadNow(scopeA).chats.size() < 4; ++i)
        // quiet: time for what must not happen
        QThread::msleep(20);
    // quiet: time for what must not happen
    QThread::msleep(37);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Confirms that the child died from the signal and did not end by itself. The wait before it
    // also makes sure the process is gone before the file is read.
    ASSERT_TRUE(WIFSIGNALED(status));

    const auto loaded = store.loadNow(scopeA);
    EXPECT_FALSE(loaded.failure);
    // The earlier chat plus at least one from the child, which shows that the child really was
    // writing.
    EXPECT_GE(loaded.chats.size(), 2);
    EXPECT_TRUE(ids(loaded).contains("kept"));
    EXPECT_FALSE(store.recovery());
    // The file must still accept writes after the crash, not just reads.
    EXPECT_FALSE(store.saveNow(chat("after", 100'000), scopeA));
}

TEST_F(ChatHistoryStoreTest, ADamagedFileIsSetAsideAndANewOneStarted) {
    // The test writes the file before the store first opens it, so the folder has to be made here.
    QDir().mkpath(folder());
    ChatHistoryStore store(folder());
    {
        // The inner block closes the file, and so flushes the bytes, before the store loads it.
        QFile file(store.filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, 'G'));
    }
    const auto loaded = store.loadNow(scopeA);
    EXPECT_FALSE(loaded.failure);
    EXPECT_TRUE(loaded.chats.isEmpty());
    // Stops the test if there is no recovery record, since the next line dereferences it.
    ASSERT_TRUE(store.recovery());
    QFile kept(store.recovery()->keptAt);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray(8192, 'G')); // the person's old file, untouched

    EXPECT_FALSE(store.saveNow(chat("fresh", 1), scopeA));
    EXPECT_EQ(ids(store.loadNow(scopeA)), QStringList{"fresh"});
}

TEST_F(ChatHistoryStoreTest, AsyncFormsRunInCallOrder) {
    ChatHistoryStore store(folder());
    // Both saves are started before either is awaited, so the second is requested without waiting
    // for the first to be collected.
    auto first = store.save(chat("one", 1), scopeA);
    auto second = store.save(chat("two", 2), scopeA);
    EXPECT_FALSE(test::await(std::move(first)));
    EXPECT_FALSE(test::await(std::move(second)));
    EXPECT_EQ(ids(test::await(store.load(scopeA))), (QStringList{"two", "one"}));
    EXPECT_FALSE(test::await(store.remove(std::nullopt, scopeA)));
    EXPECT_TRUE(test::await(store.load(scopeA)).chats.isEmpty());
}

} // namespace orvane::ORVANE_TEST_FILE
