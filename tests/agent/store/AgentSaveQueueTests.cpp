#include "agent/store/AgentConfigurationStore.h"
#include "agent/store/AgentJournalStore.h"
#include "StoreTestFiles.h"
#include "tests/support/Await.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMutex>
#include <QSemaphore>
#include <QThread>

namespace orvane::test::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;

AgentActivityEntry entry(int n) {
    AgentActivityEntry e;
    e.id = u"e%1"_s.arg(n);
    e.at = agentfile::fromReferenceSeconds(800000000 + n);
    e.kind = AgentActivityEntry::Kind::replied;
    e.summary = u"Replied"_s;
    return e;
}

ConversationRecord record(const QString& id) {
    ConversationRecord r;
    r.conversationId = id;
    r.requestId = u"req-"_s + id;
    r.profileId = u"p1"_s;
    r.updatedAt = agentfile::fromReferenceSeconds(800000000);
    return r;
}

// A burst of changes is one copy and one write of its latest state, and so is a burst made
// while a write is under way.
TEST(AgentSaveQueueTest, ABurstOfChangesIsOneWriteOfTheLatestState) {
    AgentFolder folder;
    AgentJournalStore store(folder.path);
    QSemaphore firstWriteStarted;
    QSemaphore firstWriteMayEnd;
    int calls = 0; // on the worker only
    store.saveQueue().setWriter([&](const QString& path, const QByteArray& bytes) {
        if (++calls == 1) {
            firstWriteStarted.release();
            firstWriteMayEnd.acquire();
        }
        agentfile::writeAtomically(path, bytes);
    });
    for (int n = 0; n < 100; ++n)
        store.appendActivity(entry(n));
    QCoreApplication::processEvents();
    firstWriteStarted.acquire();
    for (int n = 100; n < 300; ++n)
        store.appendActivity(entry(n));
    QCoreApplication::processEvents();
    store.upsertRecord(record(u"c1"_s)); // asked for after the copy: not lost
    firstWriteMayEnd.release();
    store.flush();

    EXPECT_EQ(store.saveQueue().writes(), 2u);
    AgentJournalStore reread(folder.path);
    EXPECT_EQ(reread.file(), store.file());
    EXPECT_EQ(reread.file().activity.size(), 300);
    EXPECT_TRUE(reread.conversationRecord(u"c1"_s));
}

// What is still being written or waiting when a store goes is on the disk when it is opened again.
TEST(AgentSaveQueueTest, DestroyingAStoreWritesWhatIsQueued) {
    AgentFolder folder;
    const auto slowly = [](const QString& path, const QByteArray& bytes) {
        QThread::msleep(30);
        agentfile::writeAtomically(path, bytes);
    };
    {
        AgentJournalStore journal(folder.path);
        journal.saveQueue().setWriter(slowly);
        journal.upsertRecord(record(u"c1"_s));
        journal.appendActivity(entry(1));
        AgentConfigurationStore configuration(folder.path, nullptr);
        configuration.saveQueue().setWriter(slowly);
        configuration.recordCursor(u"k1"_s);
        configuration.recordPoll(agentfile::fromReferenceSeconds(800000100));
    }
    AgentJournalStore journal(folder.path);
    EXPECT_TRUE(journal.conversationRecord(u"c1"_s));
    EXPECT_EQ(journal.file().activity.size(), 1);
    AgentConfigurationStore configuration(folder.path, nullptr);
    EXPECT_EQ(configuration.current().cursor, u"k1"_s);
    EXPECT_EQ(configuration.current().lastPollAt, agentfile::fromReferenceSeconds(800000100));
}

// An awaited save ends only once its bytes are on the disk, and fails as the write fails; the
// change stays in memory and a later save writes it.
TEST(AgentSaveQueueTest, AnAwaitedSaveEndsAfterItsWriteAndThrowsItsFailure) {
    AgentFolder folder;
    AgentJournalStore store(folder.path);
    QMutex mutex;
    QList<QByteArray> onDisk;
    bool fail = false;
    store.saveQueue().setWriter([&](const QString& path, const QByteArray& bytes) {
        QThread::msleep(20);
        QMutexLocker lock(&mutex);
        if (fail)
            throw AgentStoreError(u"“%1” could not be written: disk full"_s.arg(path));
        agentfile::writeAtomically(path, bytes);
        onDisk.append(bytes);
    });

    await(store.writeAhead(record(u"c1"_s)));
    {
        QMutexLocker lock(&mutex);
        ASSERT_FALSE(onDisk.isEmpty());
        EXPECT_EQ(onDisk.last(), AgentJournalStore::encode(store.file()));
        fail = true;
    }

    const AgentStoreError error = awaitError<AgentStoreError>(store.writeAhead(record(u"c2"_s)));
    EXPECT_TRUE(error.message().contains(u"disk full"_s)) << error.message().toStdString();
    EXPECT_TRUE(store.conversationRecord(u"c2"_s));
    EXPECT_FALSE(AgentJournalStore(folder.path).conversationRecord(u"c2"_s));

    {
        QMutexLocker lock(&mutex);
        fail = false;
    }
    await(store.save());
    EXPECT_TRUE(AgentJournalStore(folder.path).conversationRecord(u"c2"_s));
}

} // namespace orvane::test::ORVANE_TEST_FILE
