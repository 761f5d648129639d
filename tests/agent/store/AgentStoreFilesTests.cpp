#include "agent/store/AgentJournalStore.h"
#include "StoreTestFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace orvane::test::ORVANE_TEST_FILE {

// Told of every fsync in the program while set; the sync itself always happens.
inline std::function<void(int)> g_onSync;

} // namespace orvane::test::ORVANE_TEST_FILE

// Stands in for the C library's fsync in this test program, so a test sees which files and
// folders are flushed and when.
extern "C" int fsync(int fd) {
    if (const auto& observe = orvane::test::ORVANE_TEST_FILE::g_onSync)
        observe(fd);
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace orvane::test::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;

bool sameFile(int fd, const QString& path) {
    struct stat open = {};
    struct stat named = {};
    return ::fstat(fd, &open) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

TEST(AgentStoreFilesTest, TheFolderIsSyncedAfterTheRenameThatReplacesTheJournal) {
    AgentFolder folder;
    AgentJournalStore journal(folder.path);
    AgentActivityEntry entry;
    entry.at = QDateTime::currentDateTimeUtc();
    entry.summary = u"First."_s;
    journal.appendActivity(entry);
    journal.flush();
    const QByteArray before = folder.read(u"journal.json"_s);

    QList<QByteArray> journalAtFolderSync;
    g_onSync = [&](int fd) {
        if (sameFile(fd, folder.path))
            journalAtFolderSync.append(folder.read(u"journal.json"_s));
    };
    entry.summary = u"Second."_s;
    journal.appendActivity(entry);
    journal.flush();
    g_onSync = nullptr;

    const QByteArray after = folder.read(u"journal.json"_s);
    ASSERT_NE(after, before);
    // Once, with the new file already in its place: the folder's entry is what is flushed.
    EXPECT_EQ(journalAtFolderSync, QList<QByteArray>{after});
}

} // namespace orvane::test::ORVANE_TEST_FILE
