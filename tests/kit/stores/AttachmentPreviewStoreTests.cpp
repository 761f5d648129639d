/*
 * Downloads attachments through a fake fetch into a temporary folder and checks the files, their
 * modes and the states the store reports. The fetch waits at a gate, so a test can hold a download
 * open while it starts a second one or closes the store. Creating a store also sweeps leftovers of
 * earlier runs, and several tests plant links and foreign folders to show what the sweep and the
 * writes leave alone. Teardown opens the gate and lets downloads finish before it closes the
 * stores.
 */
#include "kit/stores/AttachmentPreviewStore.h"

#include "tests/kit/stores/InvoiceAttachmentsFixture.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace orvane::ORVANE_TEST_FILE {

using test::await;
using State = AttachmentPreviewStore::FileState;

namespace {

AttachmentFile file(const QString& id, std::optional<QString> filename = {},
                    std::optional<qint64> size = {}) {
    return AttachmentFile{id, AttachmentTarget::project("p1"), "Title " + id, std::move(filename), size};
}

// A file that cannot be opened reads as empty, so callers compare with text that is not empty.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// `lstat` looks at a link itself and not at its target. The mask keeps the set-id and sticky bits,
// so a comparison with 0700 is exact, and -1 for a missing path matches no mode.
int mode(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// A failed ASSERT leaves only this helper. The calling test is marked as failed but runs on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class AttachmentPreviewStoreTest : public ::testing::Test {
protected:
    void TearDown() override {
        // A parked fetch uses members of the fixture through `this`, so it must get past the gate
        // before the fixture goes away.
        gate.closed = false;
        test::spinUntil([&] { return gate.waiting == 0; });
        for (auto& store : stores)
            store->close();
    }
    // The fixture owns the store and the caller only borrows it. Adding more stores moves the
    // owning pointers but not the stores, so earlier results stay valid.
    AttachmentPreviewStore* make(QList<AttachmentFile> files, const QString& opening) {
        // The attachment is taken by value, so it lives in the coroutine while the fetch waits at
        // the gate.
        auto fetch = [this](AttachmentFile f,
                            CancellationToken) -> QCoro::Task<AttachmentPreviewStore::FetchedContent> {
            // Counting comes before the gate, so a download that is still waiting is included.
            // `failWith` and `servedName` are read after it and may change in the meantime.
            ++fetches;
            co_await gate.pass();
            if (failWith)
                throw *failWith;
            AttachmentPreviewStore::FetchedContent content;
            content.data = "content of " + f.id.toUtf8();
            content.filename = servedName;
            co_return content;
        };
        auto store = AttachmentPreviewStore::create(std::move(files), opening, base(), fetch);
        if (!store)
            return nullptr;
        stores.push_back(std::move(store));
        return stores.back().get();
    }
    QString base() const { return root.path() + "/previews"; }

    // Members are destroyed in reverse order, so the stores go first and the temporary folder they
    // write to goes last.
    QTemporaryDir root;
    test::Gate gate;
    int fetches = 0;
    std::optional<APIError> failWith;
    std::optional<QString> servedName;
    std::vector<std::unique_ptr<AttachmentPreviewStore>> stores;
};

} // namespace

TEST_F(AttachmentPreviewStoreTest, UnknownOpeningMakesNoStoreAndTouchesNothing) {
    QDir().mkpath(base() + "/foreign");
    EXPECT_EQ(make({file("a")}, "zzz"), nullptr);
    EXPECT_TRUE(QFileInfo::exists(base() + "/foreign"));
}

TEST_F(AttachmentPreviewStoreTest, DownloadsIntoAPrivateFolderOfItsOwn) {
    auto* store = make({file("a", QString("plan.pdf")), file("file")}, "a");
    ASSERT_TRUE(store);
    await(store->loadCurrent());
    const State ready = store->currentState();
    ASSERT_EQ(ready.kind, State::Kind::ready);
    EXPECT_EQ(ready.url.toLocalFile(), store->directory() + "/a/plan.pdf");
    EXPECT_EQ(readAll(ready.url.toLocalFile()), "content of a");
    // All three levels are checked, since one folder with a wider mode would let other users in at
    // that level.
    for (const QString& folder : {base(), store->directory(), store->directory() + "/a"})
        EXPECT_EQ(mode(folder), 0700) << folder.toStdString();
    // Served name wins; an id that cleans to "file" gets the folder "attachment".
    servedName = "../served:name.txt";
    await(store->load(1));
    // The slash and the colon become dashes, which gives "..-served-name.txt", and then the
    // leading dots are dropped. The name therefore cannot climb out of its folder.
    EXPECT_EQ(store->state(file("file")).url.toLocalFile(),
              store->directory() + "/attachment/-served-name.txt");
    // Ready files are not fetched again.
    await(store->load(0));
    EXPECT_EQ(fetches, 2);
}

// The folder follows the person's cache folder wherever that is, under the temporary folder
// too (XDG_CACHE_HOME=/tmp/…); what keeps it private is its 0700 mode, not where it lies.
TEST_F(AttachmentPreviewStoreTest, DefaultFolderIsInThePersonsCacheNotTheSharedTemp) {
    // An unset variable and an empty one both read as an empty value, so `wasSet` is needed to put
    // back the right one.
    const QByteArray saved = qgetenv("XDG_CACHE_HOME");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CACHE_HOME");
    QTemporaryDir cacheHome; // under the temporary folder on purpose
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome.path()));
    const QString folder = AttachmentPreviewStore::defaultDirectory();
    // The environment belongs to the whole process, so it is restored right after the one call
    // that needs the change.
    if (wasSet)
        qputenv("XDG_CACHE_HOME", saved);
    else
        qunsetenv("XDG_CACHE_HOME");

    EXPECT_TRUE(folder.startsWith(cacheHome.path() + "/")) << folder.toStdString();
    EXPECT_TRUE(folder.endsWith("/attachment-previews")) << folder.toStdString();
    EXPECT_NE(QDir::cleanPath(folder), QDir::cleanPath(QDir::tempPath() + "/attachment-previews"));
}

TEST_F(AttachmentPreviewStoreTest, TheSweepRemovesOnlyLeftoversOfItsOwnAndFollowsNoLink) {
    auto* open = make({file("a")}, "a");
    await(open->loadCurrent()); // an open preview's folder, which must stay

    // A leftover of an earlier run, and things this application did not make.
    const QString leftover = base() + "/" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // The sweep asks for both a UUID name and a marker file. This folder has both, while `foreign`
    // lacks the marker and `notes` lacks the name, so only this one may go.
    QDir().mkpath(leftover + "/x");
    writeFile(leftover + "/" + AttachmentPreviewStore::markerName, "");
    writeFile(leftover + "/x/old.pdf", "old");
    const QString foreign = base() + "/" + QUuid::createUuid().toString(QUuid::WithoutBraces); // no marker
    QDir().mkpath(foreign);
    writeFile(foreign + "/keep.txt", "keep");
    const QString named = base() + "/notes";
    QDir().mkpath(named);
    writeFile(named + "/" + AttachmentPreviewStore::markerName, "");
    // A link planted in the folder, pointing at precious data, named like a preview folder.
    QTemporaryDir precious;
    writeFile(precious.path() + "/" + AttachmentPreviewStore::markerName, "");
    writeFile(precious.path() + "/data.txt", "precious");
    const QString planted = base() + "/" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Through the link this looks like a leftover in both respects, so only a check for the link
    // itself keeps the sweep from deleting the data behind it.
    ASSERT_TRUE(QFile::link(precious.path(), planted));
    // And inside a leftover, a link to precious data: removing the leftover removes the link only.
    ASSERT_TRUE(QFile::link(precious.path(), leftover + "/x/link"));

    // Creating the second store is what runs the sweep.
    auto* second = make({file("b")}, "b");
    ASSERT_TRUE(second);
    EXPECT_FALSE(QFileInfo::exists(leftover));
    // The first store is still open, and a sweep that took its folder would delete a file that is
    // being shown.
    EXPECT_TRUE(QFileInfo::exists(open->directory() + "/a"));
    EXPECT_TRUE(QFileInfo::exists(foreign + "/keep.txt"));
    EXPECT_TRUE(QFileInfo::exists(named));
    EXPECT_TRUE(QFileInfo(planted).isSymLink());
    EXPECT_EQ(readAll(precious.path() + "/data.txt"), "precious");
    EXPECT_TRUE(QFileInfo::exists(precious.path() + "/" + AttachmentPreviewStore::markerName));

    // Closing removes the preview's own folder only.
    open->close();
    // `directory()` still gives the path after closing, which lets the test ask for the folder
    // that was removed.
    EXPECT_FALSE(QFileInfo::exists(open->directory()));
    EXPECT_FALSE(AttachmentPreviewStore::activeDirectories().contains(open->directory()));
    EXPECT_TRUE(AttachmentPreviewStore::activeDirectories().contains(second->directory()));
}

TEST_F(AttachmentPreviewStoreTest, ALinkInPlaceOfTheBaseFolderIsNeverUsed) {
    QTemporaryDir elsewhere;
    const QString leftover = elsewhere.path() + "/" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkpath(leftover);
    // With its UUID name and marker this folder would be swept in a real base folder, so its
    // survival shows that the link was not followed.
    writeFile(leftover + "/" + AttachmentPreviewStore::markerName, "");
    QDir().mkpath(root.path());
    ASSERT_TRUE(QFile::link(elsewhere.path(), base()));
    auto* store = make({file("a")}, "a");
    // Creation succeeds even with a link in place of the base folder. The refusal shows up as a
    // failed state on the first load.
    ASSERT_TRUE(store);
    EXPECT_TRUE(QFileInfo::exists(leftover)); // not swept through the link
    await(store->loadCurrent());
    EXPECT_EQ(store->currentState().kind, State::Kind::failed); // nor written through it
    // The one entry is the leftover itself, and a download written through the link would add
    // another.
    EXPECT_TRUE(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size() == 1);
}

TEST_F(AttachmentPreviewStoreTest, ALinkPlantedWhereTheFileGoesIsReplacedNotWrittenThrough) {
    auto* store = make({file("a", QString("plan.pdf"))}, "a");
    QTemporaryDir precious;
    writeFile(precious.path() + "/target", "precious");
    QDir().mkpath(store->directory() + "/a");
    const QString path = store->directory() + "/a/plan.pdf";
    // The link sits at the exact path the download will use, so simply opening that path for
    // writing would overwrite the target.
    ASSERT_TRUE(QFile::link(precious.path() + "/target", path));
    await(store->loadCurrent());
    ASSERT_EQ(store->currentState().kind, State::Kind::ready);
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(readAll(path), "content of a");
    EXPECT_EQ(readAll(precious.path() + "/target"), "precious");
    // The folder was there before the download, and its mode must still end up as 0700.
    EXPECT_EQ(mode(store->directory()), 0700);
}

TEST_F(AttachmentPreviewStoreTest, OneDownloadPerFileAndFailedFilesFetchAgain) {
    auto* store = make({file("a"), file("b")}, "a");
    gate.closed = true;
    auto first = store->load(0);
    auto second = store->load(0);
    // A load runs up to the gate as soon as it is called, so the count can be checked without
    // spinning. The second call joins the download in progress and starts none of its own.
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(store->currentState().kind, State::Kind::loading);
    gate.closed = false;
    await(std::move(first));
    await(std::move(second));
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(store->currentState().kind, State::Kind::ready);

    ServerFailure gone;
    gone.status = 404;
    gone.message = "Gone.";
    gone.requestId = "req-9";
    failWith = APIError::server(gone);
    await(store->load(1));
    const State failed = store->state(file("b"));
    ASSERT_EQ(failed.kind, State::Kind::failed);
    const auto note = store->failureNote(file("b"));
    ASSERT_TRUE(note);
    // The note is a text file with the error message, a blank line and the request id.
    EXPECT_EQ(QString::fromUtf8(readAll(note->toLocalFile())), failed.error->message() + "\n\nRequest req-9");
    // This attachment has no file name, so the note is named after its title, "Title b", with
    // ".txt" added.
    EXPECT_TRUE(note->toLocalFile().endsWith("/b/Title b.txt"));
    EXPECT_FALSE(store->failureNote(file("a"))); // not failed
    failWith.reset();
    await(store->load(1));
    // The three fetches are one for "a" and two for "b", the failed one and the retry. A failed
    // state does not block another load as a ready one does.
    EXPECT_EQ(fetches, 3);
    EXPECT_EQ(store->state(file("b")).kind, State::Kind::ready);
    await(store->load(7)); // outside the list
    EXPECT_EQ(fetches, 3);
}

TEST_F(AttachmentPreviewStoreTest, AfterCloseNothingIsWrittenOrChanged) {
    auto* store = make({file("a")}, "a");
    gate.closed = true;
    auto running = store->loadCurrent();
    store->close();
    gate.closed = false;
    await(std::move(running));
    // The download finishes after the close, but its result is dropped, so the state stays where
    // it was when the store closed.
    EXPECT_EQ(store->currentState().kind, State::Kind::loading);
    EXPECT_FALSE(QFileInfo::exists(store->directory()));
    EXPECT_FALSE(store->failureNote(file("a")));
}

TEST_F(AttachmentPreviewStoreTest, PositionAndDetails) {
    auto* store = make({file("a", {}, 1'200'000), file("b"), file("c", {}, 5)}, "b");
    QSignalSpy spy(store, &AttachmentPreviewStore::indexChanged);
    // The store opened at "b", which is index 1, so showing 1 again changes nothing and sends no
    // signal.
    store->show(1);
    EXPECT_EQ(spy.size(), 0);
    EXPECT_EQ(store->details(), "2 of 3");
    // Positions outside the list are clamped to its ends: -4 becomes 0, and 99 further down
    // becomes 2.
    store->show(-4);
    EXPECT_EQ(store->index(), 0);
    EXPECT_FALSE(store->previous());
    // `next` only reports the neighbouring index. The details below still say "1 of 3", so the
    // store has not moved.
    EXPECT_EQ(store->next(), 1);
    // The size is given in decimal units, so 1,200,000 bytes start as 1.2. Only the beginning of
    // the text is compared.
    EXPECT_TRUE(store->details().startsWith(QString::fromUtf8("1 of 3 · 1.2")));
    store->show(99);
    EXPECT_EQ(store->index(), 2);
    EXPECT_FALSE(store->next());
    auto* single = make({file("s")}, "s");
    // A single file has no position worth showing, and with no known size either, the text is
    // empty.
    EXPECT_EQ(single->details(), "");
}

TEST(AttachmentPreviewNames, SafePathComponent) {
    const auto safe = &AttachmentPreviewStore::safePathComponent;
    EXPECT_EQ(safe("a/b:c"), "a-b-c");
    // Leading spaces and dots are both removed, so the result is not a hidden file. When nothing
    // remains, as in the next two cases, the name becomes "file".
    EXPECT_EQ(safe(" .hidden"), "hidden");
    EXPECT_EQ(safe("..."), "file");
    EXPECT_EQ(safe("  \n"), "file");
    EXPECT_EQ(safe("../../etc/passwd"), "-..-etc-passwd");

    const QString longName = QString(296, QChar(u'é')).left(148) + ".pdf"; // 296 + 4 bytes
    const QString cut = safe(longName);
    // The limit counts UTF-8 bytes and not characters. This name has only 152 characters but 300
    // bytes, so a check on its length in characters would let it through.
    EXPECT_LE(cut.toUtf8().size(), 240);
    EXPECT_TRUE(cut.endsWith(".pdf"));
    EXPECT_EQ(cut.toUtf8().size(), 4 + 236); // 118 whole two-byte characters
    // The extension alone takes 301 bytes. Keeping it whole, as with ".pdf", would leave no room
    // for the stem and break the limit, so it has to be cut as well.
    const QString hugeExtension = "a." + QString(300, QChar(u'x'));
    const QString hugeCut = safe(hugeExtension);
    EXPECT_FALSE(hugeCut.isEmpty());
    EXPECT_LE(hugeCut.toUtf8().size(), 240);
}

} // namespace orvane::ORVANE_TEST_FILE
