/*
 * Checks the attachment preview window, mostly through the shared coordinator on the demo back end
 * and once on a store with a fetch written in the test. The fixture signs in, gathers the files of
 * the loaded issue and points the coordinator at a temporary folder. The tests then page between
 * files, wait for the loading state to end and look at which kind of view is shown. The
 * coordinator outlives a single test, so it is reset in TearDown.
 */
#include "app/work/AttachmentPreviewWindow.h"
#include "kit/stores/AttachmentPreviewStore.h"
#include "kit/stores/IssueDetailStore.h"
#include "tests/app/work/WorkViewsFixture.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

class AttachmentPreviewWindowTest : public WorkViewsFixture {
protected:
    // The order counts: the base class builds the session, signIn() creates the stores, and
    // loadedIssue() reads from those stores.
    void SetUp() override {
        WorkViewsFixture::SetUp();
        ASSERT_TRUE(previews.isValid());
        signIn();
        store = loadedIssue();
        for (const AttachmentItem& item : store->attachmentItems()) {
            // Attachments without a file are left out, so an index into `files` can differ from
            // the index in attachmentItems().
            if (item.file)
                files.append(*item.file);
        }
        AttachmentPreviewCoordinator::shared().directory = previews.path();
    }
    void TearDown() override {
        AttachmentPreviewCoordinator::shared().reset();
        WorkViewsFixture::TearDown();
    }
    AttachmentPreviewWindow* window() const { return AttachmentPreviewCoordinator::shared().window(); }
    // Gives the first match, or -1 when no name ends that way. Callers must rule out -1 before
    // passing the result to files.at().
    int position(const QString& suffix) const {
        for (int i = 0; i < files.size(); ++i) {
            if (files.at(i).name().endsWith(suffix))
                return i;
        }
        return -1;
    }
    // False while there is no window, so a wait on this times out instead of following a null
    // pointer.
    bool settled() const { return window() && window()->shown() != AttachmentPreviewWindow::Shown::loading; }

    QTemporaryDir previews;
    std::shared_ptr<IssueDetailStore> store;
    QList<AttachmentFile> files;
};

TEST_F(AttachmentPreviewWindowTest, PagesThroughMixedFiles) {
    ASSERT_GE(files.size(), 3);
    const int image = position(".png");
    const int pdf = position(".pdf");
    const int text = position(".csv");
    ASSERT_TRUE(image >= 0 && pdf >= 0 && text >= 0);

    AttachmentPreviewCoordinator::shared().show(files.at(image), files, api);
    ASSERT_TRUE(window());
    EXPECT_EQ(window()->store()->index(), image);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 5000));
    EXPECT_EQ(window()->shown(), AttachmentPreviewWindow::Shown::image);
    EXPECT_FALSE(window()->imageLabel()->pixmap().isNull());

    // Walk to each other file and back; each is downloaded once.
    const auto walkTo = [&](int target) {
        // Files passed on the way are not waited for. Nothing in these loops runs the event loop,
        // so they end only because index() changes within the call itself.
        while (window()->store()->index() < target)
            window()->showNext();
        while (window()->store()->index() > target)
            window()->showPrevious();
        EXPECT_TRUE(QTest::qWaitFor([&] { return settled(); }, 5000));
    };
    walkTo(pdf);
    EXPECT_EQ(window()->shown(), AttachmentPreviewWindow::Shown::pdf);
    EXPECT_GE(window()->pdfPageCount(), 1);
    walkTo(text);
    EXPECT_EQ(window()->shown(), AttachmentPreviewWindow::Shown::text);
    EXPECT_FALSE(window()->textView()->toPlainText().isEmpty());
    walkTo(image);
    EXPECT_EQ(window()->shown(), AttachmentPreviewWindow::Shown::image);
    EXPECT_EQ(window()->titleText(), files.at(image).name());
    // The image was on screen twice but its id was logged once, so the second visit used what had
    // already been fetched.
    EXPECT_EQ(backend->downloads.count(files.at(image).id), 1);

    // With three files and the image at 0, previous is off and next is on; at 2 it is the other
    // way round.
    EXPECT_EQ(window()->previousButton()->isEnabled(), image > 0);
    EXPECT_EQ(window()->nextButton()->isEnabled(), image + 1 < files.size());
}

TEST_F(AttachmentPreviewWindowTest, OtherFilesOfferTheDefaultApplicationAndFailuresSayWhy) {
    const auto file = [](const QString& id, const QString& name) {
        return AttachmentFile{id, AttachmentTarget::issue(issueId), name, name, std::nullopt};
    };
    const QList<AttachmentFile> mixed{file("a", "notes.txt"), file("b", "archive.bin"),
                                      file("c", "lost.png")};
    // The id picks the outcome: "a" is text, "b" is binary and "c" throws, which reaches whoever
    // awaits the task. The file is taken by value, so the coroutine owns its copy.
    auto fetch = [](AttachmentFile wanted,
                    CancellationToken) -> QCoro::Task<AttachmentPreviewStore::FetchedContent> {
        if (wanted.id == "c")
            throw serverRefusal("Gone from storage.");
        // The length 5 has to be given because the first byte is zero; without it QByteArray would
        // stop there and be empty.
        QByteArray bytes =
            wanted.id == "a" ? QByteArray("plain words\n") : QByteArray("\x00\x01\x02\xff\xfe", 5);
        co_return AttachmentPreviewStore::FetchedContent{bytes, std::nullopt};
    };
    AttachmentPreviewWindow preview(AttachmentPreviewStore::create(mixed, "a", previews.path(), fetch));
    const auto settledHere = [&] { return preview.shown() != AttachmentPreviewWindow::Shown::loading; };
    ASSERT_TRUE(QTest::qWaitFor(settledHere, 5000));
    EXPECT_EQ(preview.shown(), AttachmentPreviewWindow::Shown::text);
    EXPECT_EQ(preview.textView()->toPlainText(), "plain words\n");

    QList<QUrl> handed;
    // Takes the place of the system's opener, so the click only records the URL and starts no
    // program.
    AttachmentPreviewWindow::openWithDefaultApplication() = [&](const QUrl& url) { handed.append(url); };
    preview.showNext();
    ASSERT_TRUE(QTest::qWaitFor(settledHere, 5000));
    EXPECT_EQ(preview.shown(), AttachmentPreviewWindow::Shown::other);
    EXPECT_TRUE(preview.messageLabel()->text().startsWith("archive.bin"));
    preview.openButton()->click();
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.first().fileName(), "archive.bin");
    // The hook outlives this test and the lambda above refers to the local `handed`, so it is
    // replaced before that list is destroyed.
    AttachmentPreviewWindow::openWithDefaultApplication() = [](const QUrl&) {};

    preview.showNext();
    ASSERT_TRUE(QTest::qWaitFor(settledHere, 5000));
    EXPECT_EQ(preview.shown(), AttachmentPreviewWindow::Shown::failed);
    EXPECT_TRUE(preview.messageLabel()->text().startsWith("Gone from storage."));
    EXPECT_FALSE(preview.nextButton()->isEnabled());
    // Two steps lead from index 2 back to 0. There is no wait afterwards: "a" was loaded earlier,
    // so its text must show at once.
    preview.showPrevious();
    preview.showPrevious();
    EXPECT_EQ(preview.shown(), AttachmentPreviewWindow::Shown::text);
    EXPECT_FALSE(preview.previousButton()->isEnabled());
}

TEST_F(AttachmentPreviewWindowTest, ClosingDeletesTheCopies) {
    AttachmentPreviewCoordinator::shared().show(files.first(), files, api);
    ASSERT_TRUE(QTest::qWaitFor([&] { return settled(); }, 5000));
    // Read before closing, because the store is reached through the window.
    const QString folder = window()->store()->directory();
    EXPECT_TRUE(QDir(folder).exists());
    window()->close();
    EXPECT_FALSE(QDir(folder).exists());
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
