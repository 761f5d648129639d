#include "kit/platform/AfterFirstPaint.h"
#include "kit/platform/DefaultsSuite.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

namespace {

struct Hold {
    Hold() { AfterFirstPaint::hold(); }
    ~Hold() { AfterFirstPaint::release(); }
};

// Read straight from the disk: a new handle would write the pending values as it opens.
QJsonObject storedFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

// While the application starts, values are shared in memory and reach the file only after the
// first picture, so no write waits for the disk before it.
TEST(DefaultsSuite, StartupWritesWaitForTheFirstPaint) {
    const QString name = "orvane.test.s" + QUuid::createUuid().toString(QUuid::Id128);
    const QString path = DefaultsSuite::open(name)->fileName();
    auto hold = std::make_unique<Hold>();
    {
        DefaultsSuite suite(name);
        DefaultsSuite other(name);
        suite.set("demoMode", true);
        suite.set("appearance", "dark");
        suite.remove("appearance");
        // quiet: time for what must not happen
        QTest::qWait(20); // the handle's own synchronisation would have run by now
        EXPECT_TRUE(other.boolean("demoMode"));
        EXPECT_FALSE(other.contains("appearance"));
        EXPECT_TRUE(storedFile(path).isEmpty());

        hold.reset();
        ASSERT_TRUE(QTest::qWaitFor([&] { return storedFile(path).contains("demoMode"); }, 2000));
        EXPECT_FALSE(storedFile(path).contains("appearance"));
    }

    // Outside start-up a write reaches the file before it returns.
    DefaultsSuite suite(name);
    suite.set("appearance", "light");
    EXPECT_EQ(storedFile(path).value("appearance").toString(), "light");
    QFile::remove(path);
}

} // namespace orvane::ORVANE_TEST_FILE
