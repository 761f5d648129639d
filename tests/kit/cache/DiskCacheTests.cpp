#include "kit/cache/DiskCache.h"

#include "tests/support/Await.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {

using test::await;

namespace {
struct Doc {
    QString path;
    std::optional<double> number;
    friend bool operator==(const Doc&, const Doc&) = default;
};
} // namespace
ORVANE_CODING(Doc, field("path", &Doc::path), field("number", &Doc::number))

TEST(CacheKey, SanitizingAndPaths) {
    const QList<std::pair<QString, QString>> cases{
        {"a/b", "a_b"},
        {"../x", "__x"},
        {"", "_"},
        {".", "_"},
        {"..", "_"},
        {"...", "_."},
        {"a..b", "a_b"},
        {"a.b-c_d", "a.b-c_d"},
        {"local:localhost:8787", "local_localhost_8787"},
        {"a b", "a_b"},
        {QString::fromUtf8("Z\xc3\xbcrich"), QString::fromUtf8("Z\xc3\xbcrich")},
        {QString::fromUtf8("x\xf0\x9f\x98\x80"), "x_"},
        {"....", "__"},
    };
    for (const auto& [raw, sanitized] : cases)
        EXPECT_EQ(CacheKey::sanitize(raw), sanitized) << raw.toStdString();

    const WorkspaceScope scope{"u1", "w1"};
    EXPECT_EQ(CacheKey::session().relativePath(), "session.json");
    EXPECT_EQ(CacheKey::preferences("u1").relativePath(), "u1/preferences.json");
    EXPECT_EQ(CacheKey::meta(scope).relativePath(), "u1/w1/meta.json");
    EXPECT_EQ(CacheKey::myWork(scope, std::nullopt).name(), "my-work-all");
    EXPECT_EQ(CacheKey::issue({"../..", "w/1"}, "a/b").relativePath(), "___/w_1/issue-a_b.json");
    EXPECT_EQ(CacheKey::named("a b", scope), CacheKey::named("a_b", scope));
    EXPECT_NE(CacheKey::preferences("u1"), CacheKey(CacheKey::Environment{}, "preferences"));
}

TEST(DiskCache, RoundTripPerEnvironmentAndFileFormat) {
    QTemporaryDir dir;
    DiskCache cache("local:localhost:8787", dir.filePath("root"));
    const CacheKey key = CacheKey::meta({"u1", "w1"});
    EXPECT_EQ(await(cache.read<Doc>(key)), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("root"))); // reading creates nothing

    await(cache.write(Doc{"a/b", 2.5}, key));
    EXPECT_EQ(await(cache.read<Doc>(key)), (Doc{"a/b", 2.5}));
    QFile file(dir.filePath("root/local_localhost_8787/u1/w1/meta.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), R"({"number":2.5,"path":"a/b"})");
    EXPECT_EQ(QFile::permissions(dir.filePath("root/local_localhost_8787/u1")) & 0x0077, 0); // owner only

    cache.setEnvironmentId("production");
    EXPECT_EQ(await(cache.read<Doc>(key)), std::nullopt);
    cache.setEnvironmentId("local:localhost:8787");
    EXPECT_TRUE(await(cache.read<Doc>(key)).has_value());

    // A value that cannot be written leaves the old document.
    await(cache.write(Doc{"new", std::nan("")}, key));
    EXPECT_EQ(await(cache.read<Doc>(key)), (Doc{"a/b", 2.5}));
}

TEST(DiskCache, UnreadableDocumentsAndRemovals) {
    QTemporaryDir dir;
    DiskCache cache("production", dir.path());
    const CacheKey work = CacheKey::meta({"u1", "w1"});
    const CacheKey prefs = CacheKey::preferences("u1");
    const CacheKey other = CacheKey::preferences("u2");
    for (const auto& key : {work, prefs, other, CacheKey::session()})
        await(cache.write(Doc{"x", std::nullopt}, key));

    QFile broken(cache.fileURL(prefs));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{not json");
    broken.close();
    EXPECT_EQ(await(cache.read<Doc>(prefs)), std::nullopt);
    EXPECT_TRUE(QFileInfo::exists(cache.fileURL(prefs))); // stays until replaced

    await(cache.removeScope("u1"));
    EXPECT_EQ(await(cache.read<Doc>(work)), std::nullopt);
    EXPECT_TRUE(await(cache.read<Doc>(other)).has_value());
    EXPECT_TRUE(await(cache.read<Doc>(CacheKey::session())).has_value());
    await(cache.remove(CacheKey::preferences("nobody"))); // nothing to remove, nothing reported

    await(cache.removeAllEnvironments());
    EXPECT_FALSE(QFileInfo::exists(dir.path()));
    await(cache.write(Doc{"again", std::nullopt}, CacheKey::session()));
    EXPECT_TRUE(await(cache.read<Doc>(CacheKey::session())).has_value());
}

namespace {

// Holds the cache's one thread in a read of a pipe until let go: whatever is asked after it waits
// behind it, however the machine's scheduler orders the threads.
class HeldCacheThread {
public:
    HeldCacheThread(DiskCache& cache, const CacheKey& key)
        : m_path(cache.fileURL(key)) {
        QDir().mkpath(QFileInfo(m_path).path());
        if (::mkfifo(QFile::encodeName(m_path).constData(), 0600) != 0)
            ADD_FAILURE() << "no pipe at " << m_path.toStdString();
        m_read.emplace(cache.read<Doc>(key));
    }
    // Opening the pipe's other end lets the read end, with nothing in it.
    void release() {
        const int writer = ::open(QFile::encodeName(m_path).constData(), O_WRONLY);
        ASSERT_GE(writer, 0);
        ::close(writer);
        EXPECT_EQ(await(std::move(*m_read)), std::nullopt);
        m_read.reset();
        QFile::remove(m_path);
    }

private:
    QString m_path;
    std::optional<QCoro::Task<std::optional<Doc>>> m_read;
};

} // namespace

// A store's answer that arrives while its folder is being removed (signing out) was read before the
// removal; keeping it would put the person's data back. The removal is held behind a read, so it
// is still running when the later writes are asked.
TEST(DiskCache, WritesAskedWhileTheirFolderIsRemovedAreDropped) {
    QTemporaryDir dir;
    DiskCache cache("production", dir.path());
    const CacheKey held = CacheKey::meta({"u9", "w9"});
    const CacheKey work = CacheKey::meta({"u1", "w1"});
    const CacheKey prefs = CacheKey::preferences("u1");
    const CacheKey elsewhere = CacheKey::meta({"u2", "w1"});
    await(cache.write(Doc{"before", std::nullopt}, work));

    HeldCacheThread scopeHeld(cache, held);
    QCoro::Task<void> removal = cache.removeScope("u1");
    // held: the cache's thread waits behind a held read
    ASSERT_FALSE(removal.isReady());
    QCoro::Task<void> late = cache.write(Doc{"late", std::nullopt}, work);
    cache.writeBehind(Doc{"late", std::nullopt}, prefs);
    QCoro::Task<void> beside = cache.write(Doc{"beside", std::nullopt}, elsewhere);
    scopeHeld.release();
    await(std::move(removal));
    await(std::move(late));
    await(std::move(beside));
    EXPECT_EQ(await(cache.read<Doc>(work)), std::nullopt);
    EXPECT_EQ(await(cache.read<Doc>(prefs)), std::nullopt);
    EXPECT_FALSE(QFileInfo::exists(cache.fileURL(work)));
    EXPECT_EQ(await(cache.read<Doc>(elsewhere)), (Doc{"beside", std::nullopt}));

    // Once the removal is over, the folder is written again (the next sign-in).
    await(cache.write(Doc{"after", std::nullopt}, work));
    EXPECT_EQ(await(cache.read<Doc>(work)), (Doc{"after", std::nullopt}));

    // The same for one document, and for the whole cache.
    HeldCacheThread oneHeld(cache, held);
    QCoro::Task<void> one = cache.remove(work);
    // held: the cache's thread waits behind a held read
    ASSERT_FALSE(one.isReady());
    QCoro::Task<void> lateOne = cache.write(Doc{"late", std::nullopt}, work);
    oneHeld.release();
    await(std::move(lateOne));
    await(std::move(one));
    EXPECT_EQ(await(cache.read<Doc>(work)), std::nullopt);
    HeldCacheThread allHeld(cache, held);
    QCoro::Task<void> all = cache.removeAllEnvironments();
    // held: the cache's thread waits behind a held read
    ASSERT_FALSE(all.isReady());
    QCoro::Task<void> lateAll = cache.write(Doc{"late", std::nullopt}, elsewhere);
    allHeld.release();
    await(std::move(lateAll));
    await(std::move(all));
    EXPECT_FALSE(QFileInfo::exists(dir.path()));
}

// Coroutines holding the cache may outlive whoever owns its folder: once closed, the writes in
// flight have landed and later ones never recreate the folder.
TEST(DiskCache, ClosingWaitsForWritesInFlightAndDropsLaterOnes) {
    QTemporaryDir dir;
    DiskCache cache("production", dir.path());
    const CacheKey key = CacheKey::meta({"u1", "w1"});
    QCoro::Task<void> inFlight = cache.write(Doc{"kept", std::nullopt}, key);
    cache.close();
    EXPECT_TRUE(QFileInfo::exists(cache.fileURL(key)));
    await(std::move(inFlight));

    ASSERT_TRUE(dir.remove());
    await(cache.write(Doc{"late", std::nullopt}, key));
    cache.writeBehind(Doc{"late", std::nullopt}, CacheKey::session());
    EXPECT_EQ(await(cache.read<Doc>(key)), std::nullopt); // after every operation asked before it
    EXPECT_FALSE(QFileInfo::exists(dir.path()));
}

} // namespace orvane

namespace orvane {

// The cache keeps the documents of the person and workspace it is told are current: an answer
// written after a switch (or a sign-out) is dropped, whether it names the old workspace or
// another account; the environment's own documents and the account's are kept by account alone.
TEST(DiskCache, KeepsOnlyTheCurrentPersonsAndWorkspacesDocuments) {
    QTemporaryDir dir;
    DiskCache cache("production", dir.path());
    std::optional<WorkspaceScope> current = WorkspaceScope{"u1", "w2"};
    cache.keepOnlyFor([&] { return current; });
    const struct {
        CacheKey key;
        bool kept;
    } cases[] = {
        {CacheKey::inbox({"u1", "w2"}), true},
        {CacheKey::inbox({"u1", "w1"}), false}, // the workspace left
        {CacheKey::inbox({"u2", "w2"}), false}, // someone else's
        {CacheKey::preferences("u1"), true},
        {CacheKey::preferences("u2"), false},
        {CacheKey::session(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.relativePath().toStdString());
        await(cache.write(Doc{"x", 1}, c.key));
        EXPECT_EQ(await(cache.read<Doc>(c.key)).has_value(), c.kept);
    }
    current = WorkspaceScope{"u1", QString()}; // signed in, no workspace chosen
    await(cache.write(Doc{"y", 1}, CacheKey::cycles({"u1", "w3"})));
    EXPECT_FALSE(await(cache.read<Doc>(CacheKey::cycles({"u1", "w3"}))).has_value());
    current.reset(); // signed out
    await(cache.write(Doc{"y", 1}, CacheKey::preferences("u1")));
    EXPECT_EQ(await(cache.read<Doc>(CacheKey::preferences("u1"))), (Doc{"x", 1}));
}

} // namespace orvane
