/*
 * Checks how issue and record attachments become one kind of list item. A link gives a URL to
 * open, a file gives an AttachmentFile that names its owning record, and another kind is listed
 * with neither. The two builders take the kind as its wire text, so kinds the application has no
 * special case for can be tried too.
 */
#include "kit/stores/AttachmentItem.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// Both owners are optional so that tests can build a record with two, one or none.
RecordAttachment recordAttachment(const char* kind, std::optional<QString> projectId,
                                  std::optional<QString> initiativeId, std::optional<QString> url = {}) {
    RecordAttachment a;
    a.id = "a1";
    a.title = "Plans";
    a.kind = AttachmentKind::fromWire(QString::fromLatin1(kind));
    a.projectId = std::move(projectId);
    a.initiativeId = std::move(initiativeId);
    a.url = std::move(url);
    a.filename = "plans.pdf";
    a.byteSize = 2048;
    return a;
}

IssueAttachment issueAttachment(const char* kind, std::optional<QString> url = {}) {
    IssueAttachment a;
    a.id = "i1";
    a.issueId = "ISS-1";
    a.title = "Photo";
    a.kind = AttachmentKind::fromWire(QString::fromLatin1(kind));
    a.url = std::move(url);
    a.byteSize = 10;
    return a;
}

} // namespace

TEST(AttachmentItems, LinksFilesAndOtherKinds) {
    const AttachmentItem link = attachmentItem(issueAttachment("link", QString("https://example.com/x")));
    EXPECT_FALSE(link.file);
    EXPECT_EQ(link.linkURL(), QUrl("https://example.com/x"));
    EXPECT_FALSE(attachmentItem(issueAttachment("link")).linkURL());
    // The bracket opens an IPv6 host that is never closed, so QUrl finds the address invalid and
    // the item offers no link.
    EXPECT_FALSE(attachmentItem(issueAttachment("link", QString("http://[bad"))).linkURL());

    const AttachmentItem file = attachmentItem(issueAttachment("file", QString("https://example.com/f")));
    // The file has a URL as well, but only the link kind offers it for opening.
    EXPECT_FALSE(file.linkURL());
    ASSERT_TRUE(file.file);
    EXPECT_EQ(file.file->record, AttachmentTarget::issue("ISS-1"));
    EXPECT_EQ(file.file->name(), "Photo"); // no file name: the title

    const AttachmentItem other = attachmentItem(issueAttachment("drive", QString("https://example.com/d")));
    EXPECT_EQ(other.kind.wireValue(), "drive");
    EXPECT_FALSE(other.file);
    EXPECT_FALSE(other.linkURL());
}

TEST(AttachmentItems, RecordAttachmentOwners) {
    // With both owners set, the project wins over the initiative.
    EXPECT_EQ(attachmentFile(recordAttachment("file", QString("p1"), QString("i1")))->record,
              AttachmentTarget::project("p1"));
    EXPECT_EQ(attachmentFile(recordAttachment("file", std::nullopt, QString("i1")))->record,
              AttachmentTarget::initiative("i1"));
    const AttachmentItem orphan = attachmentItem(recordAttachment("file", std::nullopt, std::nullopt));
    EXPECT_EQ(orphan.id, "a1"); // listed …
    EXPECT_FALSE(orphan.file);  // … but not previewable
    EXPECT_FALSE(attachmentFile(recordAttachment("link", QString("p1"), std::nullopt)));
}

TEST(AttachmentItems, NamesAndEquality) {
    AttachmentFile file{"f", AttachmentTarget::project("p"), "Title", QString(""), 5};
    // Only a missing file name falls back to the title, as "Photo" does above.
    EXPECT_EQ(file.name(), ""); // present but empty stays empty
    AttachmentItem a = attachmentItem(recordAttachment("file", QString("p1"), std::nullopt));
    AttachmentItem b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // Changing one field inside the nested file shows that equality compares its contents, and
    // that `b` is a separate copy.
    b.file->byteSize = 4096;
    EXPECT_NE(a, b);
}

} // namespace orvane::ORVANE_TEST_FILE
