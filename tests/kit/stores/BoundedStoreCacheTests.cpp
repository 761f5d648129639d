#include "kit/stores/BoundedStoreCache.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

namespace {

struct Probe {
    QString key;
    bool busy = false;
};

class BoundedStoreCacheTest : public ::testing::Test {
protected:
    std::shared_ptr<Probe> get(BoundedStoreCache<Probe>& cache, const QString& key) {
        return cache.store(key, [&] {
            ++made;
            return std::make_shared<Probe>(Probe{key});
        });
    }
    int made = 0;
};

} // namespace

TEST_F(BoundedStoreCacheTest, KeepsTwentyAndDropsTheLeastRecentlyRequested) {
    BoundedStoreCache<Probe> cache(20);
    std::shared_ptr<Probe> first = get(cache, "k0");
    for (int i = 1; i < 20; ++i)
        get(cache, QString("k%1").arg(i));
    EXPECT_EQ(cache.size(), 20);
    EXPECT_EQ(made, 20);
    EXPECT_EQ(get(cache, "k0"), first); // a hit: same object, no factory call, now most recent
    EXPECT_EQ(made, 20);
    get(cache, "k20");
    EXPECT_EQ(cache.size(), 20);
    EXPECT_FALSE(cache.existing("k1")); // the least recently requested went
    EXPECT_EQ(cache.existing("k0"), first);
    EXPECT_EQ(cache.order().first(), "k2");
    EXPECT_EQ(cache.order().last(), "k20");
}

TEST_F(BoundedStoreCacheTest, ARepeatMovesAKeyToTheRecentEnd) {
    BoundedStoreCache<Probe> cache(3);
    get(cache, "A");
    std::shared_ptr<Probe> b = get(cache, "B");
    get(cache, "C");
    get(cache, "A");
    EXPECT_EQ(cache.order(), (QList<QString>{"B", "C", "A"}));
    get(cache, "D");
    EXPECT_FALSE(cache.existing("B"));
    // The evicted store lives on with whoever holds it; asking again makes a new one.
    EXPECT_EQ(b->key, "B");
    EXPECT_NE(get(cache, "B"), b);
    EXPECT_EQ(made, 5);
}

// With a busy test, a dropped store that is busy comes back for its key; an idle one gives way
// to a fresh store even while somebody still holds it.
TEST_F(BoundedStoreCacheTest, ADroppedStoreStillBusyComesBack) {
    BoundedStoreCache<Probe> cache(1);
    cache.busy = [](const Probe& probe) { return probe.busy; };
    std::shared_ptr<Probe> a = get(cache, "A");
    a->busy = true;
    get(cache, "B");
    EXPECT_FALSE(cache.existing("A"));
    EXPECT_EQ(get(cache, "A"), a);
    EXPECT_EQ(cache.existing("A"), a);
    EXPECT_EQ(made, 2);

    a->busy = false;
    get(cache, "B");
    EXPECT_NE(get(cache, "A"), a);
    EXPECT_EQ(made, 4);

    // A busy store nobody else holds lives on for its work, and goes once it is idle.
    const std::weak_ptr<Probe> c = get(cache, "C");
    c.lock()->busy = true;
    get(cache, "B");
    ASSERT_FALSE(c.expired());
    EXPECT_EQ(get(cache, "C"), c.lock());
    EXPECT_EQ(made, 6);
    c.lock()->busy = false;
    get(cache, "B");
    EXPECT_TRUE(c.expired());
    EXPECT_EQ(made, 7);
}

TEST_F(BoundedStoreCacheTest, LookingUpNeitherMakesNorReorders) {
    BoundedStoreCache<Probe> cache(2);
    get(cache, "A");
    get(cache, "B");
    EXPECT_TRUE(cache.existing("A"));
    EXPECT_FALSE(cache.existing("Z"));
    EXPECT_EQ(cache.order(), (QList<QString>{"A", "B"}));
    EXPECT_EQ(made, 2);
}

TEST_F(BoundedStoreCacheTest, ZeroOrNegativeCapacityHandsOutButKeepsNothing) {
    for (int capacity : {0, -3}) {
        BoundedStoreCache<Probe> cache(capacity);
        std::shared_ptr<Probe> one = get(cache, "A");
        ASSERT_TRUE(one);
        EXPECT_EQ(cache.size(), 0);
        EXPECT_TRUE(cache.order().isEmpty());
        EXPECT_NE(get(cache, "A"), one);
    }
}

} // namespace orvane::ORVANE_TEST_FILE
