/*
 * Exercises the attachments section of an issue: adding links by form or drop, and uploading files
 * up to the size limit. The fixture shows a section on a loaded issue and waits until uploads are
 * allowed. Each test then acts through the section's own fields and methods and compares the
 * store, the toasts and the calls logged by the back end. One test builds a second section on a
 * project's store, where only links are kept.
 */
#include "api/core/APIError.h"
#include "api/core/OrvaneClient.h"
#include "app/work/AttachmentsSection.h"
#include "kit/stores/IssueDetailStore.h"
#include "tests/app/work/WorkViewsFixture.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

class AttachmentsSectionTest : public WorkViewsFixture {
protected:
    void SetUp() override {
        WorkViewsFixture::SetUp();
        signIn();
        store = loadedIssue();
        // Permission to upload may arrive after the issue has loaded, and the upload test depends
        // on it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return store->canUploadFiles(); }, 5000));
        section = std::make_unique<AttachmentsSection>(store.get(), false, stores, app.get());
        section->resize(420, 400);
        section->show();
    }
    void TearDown() override {
        // The section was given bare pointers to the store and the app model. It goes first, so
        // the base class can release held calls and spin the event loop without it.
        section.reset();
        WorkViewsFixture::TearDown();
    }
    // A file of `size` bytes that holds no data (sparse), so reading it would only find zeros.
    QString sparseFile(qint64 size) {
        // The size is also the name, so sparseFile(10) makes "10.bin" and a second call with 10
        // returns the same path.
        const QString path = files.filePath(QString::number(size) + ".bin");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return path;
    }
    qsizetype attachmentCount() const { return store->attachmentItems().size(); }
    QStringList titles() const {
        QStringList out;
        for (const AttachmentItem& item : store->attachmentItems())
            out.append(item.title);
        return out;
    }

    QTemporaryDir files;
    std::shared_ptr<IssueDetailStore> store;
    std::unique_ptr<AttachmentsSection> section;
};

TEST_F(AttachmentsSectionTest, AFailedLinkKeepsWhatWasTyped) {
    // One refusal is queued. The first attach() uses it up, which is why the second one below
    // succeeds with nothing removed here.
    backend->failures.insert("addAttachmentLink", serverRefusal("That address is blocked."));
    section->openAddLink();
    section->titleField()->setText("Supplier sheet");
    section->urlField()->setText("https://example.com/sheet");
    ASSERT_TRUE(section->attachButton()->isEnabled());
    const qsizetype before = attachmentCount();
    section->attach();
    // The adding state ends within attach(), before the answer is in, so the failure is awaited
    // through its toast.
    EXPECT_FALSE(section->isAdding());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !toastBodies().isEmpty(); }, 5000));
    EXPECT_EQ(toastBodies(), QStringList{"That address is blocked."});
    EXPECT_EQ(section->titleField()->text(), "Supplier sheet");
    EXPECT_EQ(section->urlField()->text(), "https://example.com/sheet");
    EXPECT_EQ(attachmentCount(), before);

    // The same texts attach on the second try, and only then are cleared.
    section->attach();
    ASSERT_TRUE(QTest::qWaitFor([&] { return attachmentCount() == before + 1; }, 5000));
    EXPECT_TRUE(titles().contains("Supplier sheet"));
    EXPECT_EQ(section->titleField()->text(), "");
    EXPECT_EQ(section->urlField()->text(), "");
    EXPECT_EQ(section->rows().size(), before + 1);
}

TEST_F(AttachmentsSectionTest, AnEmptyTitleAttachesUnderTheAddress) {
    EXPECT_FALSE(AttachmentsSection::canAttach("example"));
    // A bare word is refused, yet the scheme need not be http or https.
    EXPECT_TRUE(AttachmentsSection::canAttach("mailto:ada@example.com"));
    section->urlField()->setText("https://example.com/a b");
    section->attach();
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend->calls.value("addAttachmentLink") == 1; }, 5000));
    // The call can be counted before its answer is handled, so the emptied field needs its own
    // wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return section->urlField()->text().isEmpty(); }, 5000));
    // With no title typed, the address becomes the title exactly as entered, its space not turned
    // into %20.
    EXPECT_TRUE(titles().contains("https://example.com/a b"));
}

TEST_F(AttachmentsSectionTest, AFileOverTheLimitIsRefusedFromItsSizeUnread) {
    // Eight gigabytes: reading it whole would take far longer than the wait below.
    const QString huge = sparseFile(8LL * 1024 * 1024 * 1024);
    // Answers in place of a file dialog, which would block the test.
    section->chooseFile = [&] { return std::optional<QString>(huge); };
    section->chooseAndUpload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !section->isUploading(); }, 2000));
    EXPECT_EQ(toastTitles(), QStringList{"Request failed"});
    EXPECT_EQ(toastBodies(), QStringList{"Attachments can be up to 4 MB."});
    // The back end logs a size as the first step of an upload, so an empty list means it was never
    // called.
    EXPECT_TRUE(backend->uploadSizes.isEmpty());

    // One byte over is refused alike; exactly the limit goes out.
    EXPECT_THROW(await(AttachmentsSection::readFile(sparseFile(OrvaneClient::maxAttachmentBytes + 1))),
                 APIError);
    section->chooseFile = [&] {
        return std::optional<QString>(sparseFile(OrvaneClient::maxAttachmentBytes));
    };
    section->chooseAndUpload();
    // The size is logged when the upload starts, so the end of uploading is awaited too; otherwise
    // the upload could still be running when the test ends.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !backend->uploadSizes.isEmpty() && !section->isUploading(); }, 5000));
    EXPECT_EQ(backend->uploadSizes, QList<qint64>{OrvaneClient::maxAttachmentBytes});
}

TEST_F(AttachmentsSectionTest, DroppedFilesAreRefusedWhenOnlyLinksAreKept) {
    auto linksOnly = std::make_shared<RecordAttachmentsStore>(AttachmentTarget::project("project-none"), api,
                                                              workspace.get());
    AttachmentsSection column(linksOnly.get(), true, stores, app.get());
    EXPECT_TRUE(column.showsLinksOnlyNote());
    // The column itself is never shown, so isVisible() would be false in any case. isVisibleTo()
    // tells whether the button would appear along with its column.
    EXPECT_FALSE(column.addFileButton()->isVisibleTo(&column));
    EXPECT_EQ(column.statusText(), "No attachments");
    const QString path = sparseFile(10);
    // The same file three times gives three refusals: repeats are not merged.
    column.drop({QUrl::fromLocalFile(path), QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)});
    EXPECT_EQ(toastTitles(),
              (QStringList{"Files stay in Plyven", "Files stay in Plyven", "Files stay in Plyven"}));
    EXPECT_TRUE(backend->uploadSizes.isEmpty());
}

TEST_F(AttachmentsSectionTest, DroppedPagesAreAttachedUnderTheirHosts) {
    const qsizetype before = attachmentCount();
    // Web addresses become links even when the path names a file: the first is titled
    // "tiles.example.com", without "/sheet.pdf".
    section->drop({QUrl("https://tiles.example.com/sheet.pdf"), QUrl("https://supplier.example.org/")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return attachmentCount() == before + 2; }, 5000));
    EXPECT_TRUE(titles().contains("supplier.example.org"));
    EXPECT_TRUE(titles().contains("tiles.example.com"));
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
