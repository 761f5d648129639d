/*
 * Checks how the agent's configuration file is created, changed, reloaded and rescued. A change
 * goes into memory at once and flush brings it to configuration.json, so the tests flush before
 * they look at the file; a second store on the same folder stands for a restart. The store also
 * decides whether its data may be put under a given workspace, and for that it takes a callback
 * that says whether the journal holds records.
 */
#include "agent/store/AgentConfigurationStore.h"
#include "StoreTestFiles.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace orvane::test::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using Adoption = AgentConfigurationStore::WorkspaceAdoption;

// 2001-01-01T00:00:00Z plus `seconds`: the file's own reference time.
QDateTime at(double seconds) {
    return agentfile::fromReferenceSeconds(seconds);
}

StoredSubscription subscription(QString id, std::optional<QString> connectionId = std::nullopt) {
    return {u"agent_inbox.message_received"_s, std::move(id), std::nullopt, at(100),
            std::move(connectionId),           std::nullopt};
}

AgentConfigurationStore makeStore(const AgentFolder& folder, bool journalHoldsRecords = false) {
    return AgentConfigurationStore(folder.path, [journalHoldsRecords] { return journalHoldsRecords; });
}

TEST(AgentConfigurationStoreTest, StartsEmptyWithoutFileAndFirstChangeWritesPrivateFolderAndSortedFile) {
    AgentFolder folder;
    auto store = makeStore(folder);
    EXPECT_EQ(store.current(), AgentConfiguration());
    EXPECT_FALSE(store.loadAttention());
    EXPECT_FALSE(QFileInfo::exists(folder.path)); // loading creates nothing

    // Clearing an already empty configuration still writes, unlike an unchanged cursor, and so
    // gives the smallest file: unset values are left out, while the two collections stay as empty
    // ones.
    store.clearSubscriptions();
    store.flush();
    EXPECT_EQ(folder.read("configuration.json"), R"({"monitoredProfiles":[],"subscriptions":{}})");
    // The mask 0x0077 joins Qt's group bits 0x0070 and its other bits 0x0007. The parent folder is
    // held to the same rule.
    for (const QString& made : {folder.path, QFileInfo(folder.path).path()})
        EXPECT_EQ(QFileInfo(made).permissions() & 0x0077, 0) << made.toStdString(); // nothing for others

    store.setMonitoredProfiles({{u"p1"_s, u"Floors/Tiles"_s, at(86400)}});
    // The optional fields are all set so that the text below shows their keys. c1 turns up twice
    // there: on the subscription and, taken over from it, at the top level.
    StoredSubscription full{u"e"_s, u"s1"_s, at(86500.25), at(86400), u"c1"_s, u"k1"_s};
    store.setSubscriptions({full}, u"p1"_s);
    store.recordPoll(at(90000.5));
    EXPECT_EQ(store.adoptWorkspace(u"w1"_s, u"Acme"_s), Adoption::recorded);
    store.flush();
    EXPECT_EQ(
        folder.read("configuration.json"),
        R"({"connectionId":"c1","lastPollAt":90000.5,"monitoredProfiles":[{"addedAt":86400,"name":"Floors/Tiles",)"
        R"("profileId":"p1"}],"subscriptions":{"p1":[{"connectionId":"c1","cursor":"k1","id":"s1","name":"e",)"
        R"("refreshBefore":86500.25,"subscribedAt":86400}]},"workspaceId":"w1","workspaceName":"Acme"})");
    EXPECT_EQ(makeStore(folder).current(), store.current());
}

TEST(AgentConfigurationStoreTest, SubscriptionsSetTheLastConnectionAndAnEmptyListRemovesTheForm) {
    AgentFolder folder;
    auto store = makeStore(folder);
    // The last connection that is set wins: a, none, c gives c. The next call names no connection
    // and so leaves c in place.
    store.setSubscriptions(
        {subscription(u"s1"_s, u"a"_s), subscription(u"s2"_s), subscription(u"s3"_s, u"c"_s)}, u"p1"_s);
    EXPECT_EQ(store.current().connectionId, u"c"_s);
    store.setSubscriptions({subscription(u"s5"_s), subscription(u"s4"_s)}, u"p2"_s);
    EXPECT_EQ(store.current().connectionId, u"c"_s);
    // The ids come back sorted, not in the order given: p2 was stored with s5 before s4.
    EXPECT_EQ(store.current().subscriptionIds(),
              (QList<QString>{u"s1"_s, u"s2"_s, u"s3"_s, u"s4"_s, u"s5"_s}));
    store.setSubscriptions({}, u"p1"_s);
    EXPECT_FALSE(store.current().subscriptions.contains(u"p1"_s));
    // Removing one form's list keeps the connection, whereas clearSubscriptions below drops it
    // along with the lists.
    EXPECT_EQ(store.current().connectionId, u"c"_s);

    store.clearSubscriptions();
    EXPECT_TRUE(store.current().subscriptions.isEmpty());
    EXPECT_FALSE(store.current().connectionId);
}

TEST(AgentConfigurationStoreTest, CursorsAreWrittenOnlyWhenTheyChange) {
    AgentFolder folder;
    auto store = makeStore(folder);
    store.setSubscriptions({subscription(u"s1"_s), subscription(u"s2"_s)}, u"p1"_s);
    store.recordCursor(u"k1"_s);
    // With the file removed, an operation that writes makes it again and one that does not leaves it absent.
    const auto writes = [&](auto&& operation) {
        // Earlier changes are flushed first; otherwise their write could make the file again and
        // be taken for the operation's own.
        store.flush();
        QFile::remove(folder.file("configuration.json"));
        operation();
        store.flush();
        return folder.exists("configuration.json");
    };
    // A missing cursor is ignored rather than stored: k1 is still there, as the next line finds it
    // unchanged.
    EXPECT_FALSE(writes([&] { store.recordCursor(std::nullopt); }));
    EXPECT_FALSE(writes([&] { store.recordCursor(u"k1"_s); }));
    EXPECT_FALSE(writes([&] { store.recordSubscriptionCursors({{u"other"_s, u"x"_s}}); }));
    // One known id is enough to cause a write. s2 changes, the unknown id is passed over, and s1
    // still has no cursor.
    EXPECT_TRUE(writes([&] { store.recordSubscriptionCursors({{u"s2"_s, u"x"_s}, {u"other"_s, u"y"_s}}); }));
    EXPECT_FALSE(writes([&] { store.recordSubscriptionCursors({{u"s2"_s, u"x"_s}}); }));
    EXPECT_EQ(store.current().subscriptions[u"p1"_s][0].cursor, std::nullopt);
    EXPECT_EQ(store.current().subscriptions[u"p1"_s][1].cursor, u"x"_s);
    EXPECT_TRUE(writes([&] { store.clearCursor(); }));
    EXPECT_FALSE(writes([&] { store.clearCursor(); }));
}

TEST(AgentConfigurationStoreTest, AdoptsAWorkspaceOnlyWhenNothingOfAnotherIsLost) {
    AgentFolder folder;
    auto store = makeStore(folder);
    EXPECT_EQ(store.adoptWorkspace(u"w1"_s, std::nullopt), Adoption::recorded);
    EXPECT_EQ(store.adoptWorkspace(u"w1"_s, std::nullopt), Adoption::unchanged);
    // The same id with a name it did not have yet counts as recorded; the next call, without a
    // name, does not erase Acme.
    EXPECT_EQ(store.adoptWorkspace(u"w1"_s, u"Acme"_s), Adoption::recorded);
    EXPECT_EQ(store.adoptWorkspace(u"w1"_s, std::nullopt), Adoption::unchanged);
    EXPECT_EQ(store.current().workspaceName, u"Acme"_s);
    EXPECT_EQ(store.adoptWorkspace(u"w1"_s, u"Acme"_s), Adoption::unchanged);

    store.setMonitoredProfiles({{u"p1"_s, u"Form"_s, at(0)}});
    store.recordCursor(u"k"_s);
    store.flush();
    const QByteArray before = folder.read("configuration.json");
    // A watched form and a cursor belong to w1, so w2 is refused and the file keeps its exact
    // bytes. The move succeeds further down, once the configuration has been emptied.
    EXPECT_EQ(store.adoptWorkspace(u"w2"_s, u"Other"_s), Adoption::refused);
    store.flush();
    EXPECT_EQ(folder.read("configuration.json"), before);

    store.setMonitoredProfiles({});
    store.clearSubscriptions();
    // A poll time does not hold the move back, and it does not survive it either: the file after
    // repointing has neither this time nor the cursor k.
    store.recordPoll(at(5));
    EXPECT_EQ(store.adoptWorkspace(u"w2"_s, u"Other"_s), Adoption::repointed);
    store.flush();
    EXPECT_EQ(folder.read("configuration.json"),
              R"({"monitoredProfiles":[],"subscriptions":{},"workspaceId":"w2","workspaceName":"Other"})");
}

TEST(AgentConfigurationStoreTest, NamesNoWorkspaceForAJournalThatHoldsConversations) {
    // The configuration was lost, the journal was not: its conversations may be another workspace's.
    AgentFolder folder;
    auto store = makeStore(folder, true);
    EXPECT_EQ(store.adoptWorkspace(u"w1"_s, u"Acme"_s), Adoption::refused);
    EXPECT_FALSE(store.current().workspaceId);
    EXPECT_FALSE(folder.exists("configuration.json"));

    store.resetForWorkspace(u"w1"_s, u"Acme"_s); // the person chose to answer for it
    // The callback still reports records, but the workspace is now named and matches, so that
    // answer no longer leads to a refusal.
    EXPECT_EQ(store.adoptWorkspace(u"w1"_s, u"Acme"_s), Adoption::unchanged);
}

TEST(AgentConfigurationStoreTest, RenewsWithinATenthOfTheLifetimeAndAtLeastAMinuteEarly) {
    const QDateTime t = at(1000);
    struct Case {
        std::optional<double> refreshBefore; // seconds after t
        double renewFrom;                    // seconds after t
    };
    // Renewal starts a tenth of the lifetime early, and at least 60 seconds. No expiry counts as
    // one day: 86400 - 8640 = 77760. For 300 a tenth is 30, so the minute applies and gives 240;
    // for 36000 it is 3600, giving 32400. An expiry 100 seconds before the subscription began
    // gives -160. The moment itself is already due, one millisecond earlier is not.
    for (const Case& c : {Case{std::nullopt, 77760}, Case{300, 240}, Case{-100, -160}, Case{36000, 32400}}) {
        StoredSubscription s = subscription(u"s"_s);
        s.subscribedAt = t;
        if (c.refreshBefore)
            s.refreshBefore = t.addMSecs(qint64(*c.refreshBefore * 1000));
        const QDateTime from = t.addMSecs(qint64(c.renewFrom * 1000));
        EXPECT_TRUE(s.needsRenewal(from)) << c.renewFrom;
        EXPECT_FALSE(s.needsRenewal(from.addMSecs(-1))) << c.renewFrom;
    }
}

TEST(AgentConfigurationStoreTest, AFailedSaveReportsAndKeepsTheChange) {
    AgentFolder folder;
    folder.write("placeholder", "");
    // The path is taken by a plain file, so the folder cannot be made there and the save has to
    // fail. The cursor stays in memory, where a later save can still find it.
    auto store =
        AgentConfigurationStore(folder.file("placeholder"), [] { return false; }); // a file, not a folder
    store.recordCursor(u"k"_s);
    EXPECT_THROW(await(store.save()), AgentStoreError);
    EXPECT_EQ(store.current().cursor, u"k"_s);
}

// Files this version cannot read whole: each is kept aside, byte for byte, and everything that
// can be read is kept and written back.
TEST(AgentConfigurationStoreTest, SetsAsideAFileItCannotReadWholeAndKeepsTheRest) {
    const QByteArray good = R"({"addedAt":1,"name":"Good","profileId":"p1"})";
    const QByteArray goodSub = R"({"id":"s1","name":"e","subscribedAt":2})";
    struct Case {
        const char* name;
        QByteArray file;
        int profiles;
        QList<QString> subscriptionIds;
        std::optional<QString> workspaceId;
    };
    // Text that does not parse as an object gives nothing back, not even the complete profile
    // inside the file cut short. Otherwise the loss is kept small: one entry, or one value such as
    // lastPollAt, is dropped and its neighbours stay. A missing subscriptions key alone already
    // counts as not read whole.
    const Case cases[] = {
        {"cut short", R"({"monitoredProfiles":[)" + good, 0, {}, std::nullopt},
        {"not an object", "[]", 0, {}, std::nullopt},
        {"no subscriptions", R"({"monitoredProfiles":[)" + good + R"(],"workspaceId":"w1"})", 1, {}, u"w1"_s},
        {"a subscription without subscribedAt",
         R"({"monitoredProfiles":[)" + good + R"(],"subscriptions":{"p1":[)" + goodSub +
             R"(,{"id":"s2","name":"e"}]},"workspaceId":"w1"})",
         1,
         {u"s1"_s},
         u"w1"_s},
        {"a watched form of an unknown shape",
         R"({"monitoredProfiles":[)" + good + R"(,"p2"],"subscriptions":{"p1":[)" + goodSub +
             R"(]},"workspaceId":"w1"})",
         1,
         {u"s1"_s},
         u"w1"_s},
        {"a later form of date",
         R"({"lastPollAt":"2026-01-01T00:00:00Z","monitoredProfiles":[)" + good +
             R"(,{"addedAt":"soon","name":"Later","profileId":"p2"}],"subscriptions":{"p1":[)" + goodSub +
             R"(]},"workspaceId":"w1"})",
         1,
         {u"s1"_s},
         u"w1"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AgentFolder folder;
        folder.write("configuration.json", c.file);
        // Set up before the store, because the store reads the file and logs while it is being
        // built.
        LogCapture log("orvane.app.agent.storage");
        auto store = makeStore(folder);

        const QStringList aside = folder.setAside("configuration.json");
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(folder.read(aside.first()), c.file);
        EXPECT_EQ(store.loadAttention(),
                  AgentAttention::fileSetAside(u"configuration.json"_s, aside.first()));
        EXPECT_EQ(log.lines().size(), 1);
        EXPECT_EQ(store.current().monitoredProfiles.size(), c.profiles);
        EXPECT_EQ(store.current().subscriptionIds(), c.subscriptionIds);
        EXPECT_EQ(store.current().workspaceId, c.workspaceId);
        // What was read is on disk again, so the next start finds nothing to set aside.
        if (c.profiles > 0) {
            store.flush();
            EXPECT_EQ(makeStore(folder).current(), store.current());
            EXPECT_EQ(folder.setAside("configuration.json").size(), 1);
        }
    }
}

} // namespace orvane::test::ORVANE_TEST_FILE
