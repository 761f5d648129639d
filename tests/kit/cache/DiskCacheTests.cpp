#include "kit/cache/DiskCache.h"

#include "tests/support/Await.h"

#include <cmath>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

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

} // namespace orvane
