/*
 * Checks a read-only Markdown view from two sides: which links it opens, and how its text is
 * built, measured and coloured. The tests that need to see what was opened run on a fixture that
 * puts a recording function in the shared default opener. The others build a view directly and
 * read its document, its accessible description or its height. Tests that depend on real geometry
 * show the widget and wait until it is exposed before they measure or click.
 */
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "design/theme/OrvaneAppearance.h"
#include "design/tokens/OrvaneColor.h"
#include "design/views/MarkdownTextView.h"

namespace orvane::ORVANE_TEST_FILE {

namespace {

// Swaps in a recording opener for the default one while a test runs.
class MarkdownTextViewOpener : public ::testing::Test {
protected:
    // defaultOpener() returns a reference, so this assignment changes the opener for any view that
    // falls back on it. The old one is saved first, because the lambda points at this fixture and
    // must be gone before the fixture is.
    void SetUp() override {
        saved_ = MarkdownTextView::defaultOpener();
        MarkdownTextView::defaultOpener() = [this](const QUrl& url) { opened_.append(url); };
    }
    void TearDown() override { MarkdownTextView::defaultOpener() = saved_; }

    std::function<void(const QUrl&)> saved_;
    QList<QUrl> opened_;
};

} // namespace

TEST_F(MarkdownTextViewOpener, OpensOnlyWebAndMailLinksInAnyCase) {
    MarkdownTextView view("See [the doc](https://example.com/doc).");
    const QList<std::pair<QString, bool>> cases = {
        {"https://example.com/a", true},      {"HTTPS://example.com/b", true}, {"Http://example.com/c", true},
        {"mailto:someone@example.com", true}, {"MailTo:x@example.com", true},  {"file:///etc/passwd", false},
        {"orvane://issue/1", false},          {"javascript:alert(1)", false},  {"relative/path", false},
    };
    for (const auto& [link, opens] : cases) {
        opened_.clear();
        // The same path a click on the link takes.
        Q_EMIT view.anchorClicked(QUrl(link));
        EXPECT_EQ(opened_.size(), opens ? 1 : 0) << link.toStdString();
    }
}

TEST_F(MarkdownTextViewOpener, HandlerWinsOverTheDefaultOpenerButNeverSeesOtherSchemes) {
    QList<QUrl> handled;
    MarkdownTextView view("[x](file:///tmp/x)", [&](const QUrl& url) { handled.append(url); });
    EXPECT_TRUE(view.activateLink(QUrl("https://example.com")));
    EXPECT_FALSE(view.activateLink(QUrl("file:///tmp/x")));
    EXPECT_FALSE(view.activateLink(QUrl("relative/page")));
    EXPECT_EQ(handled, (QList<QUrl>{QUrl("https://example.com")}));
    EXPECT_TRUE(opened_.isEmpty());
}

TEST(MarkdownTextView, UnsupportedLinksAreTextAndTheViewSaysSo) {
    MarkdownTextView view("Open [the file](file:///etc/passwd) or [docs](https://example.com).");
    bool fileAnchor = false;
    bool webAnchor = false;
    for (QTextBlock block = view.document()->begin(); block != view.document()->end(); block = block.next()) {
        // Text with a different character format forms a fragment of its own, so the anchor flag
        // has to be read per fragment and not per block.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (it.fragment().text().contains("the file"))
                fileAnchor = format.isAnchor();
            if (it.fragment().text().contains("docs"))
                webAnchor = format.isAnchor();
        }
    }
    EXPECT_FALSE(fileAnchor);
    EXPECT_TRUE(webAnchor);
    EXPECT_EQ(view.accessibleDescription(), MarkdownDocument::inertLinkHint());
    // The description belongs to the current text: a new text without an unsupported link has to
    // clear it.
    view.setMarkdownText("Plain.");
    EXPECT_TRUE(view.accessibleDescription().isEmpty());
}

TEST(MarkdownTextView, ListMarkersAndHeadingFonts) {
    MarkdownTextView view("# Title\n\n## Sub\n\n1. one\n2. two\n\n- dot\n");
    QStringList lines;
    for (QTextBlock block = view.document()->begin(); block != view.document()->end(); block = block.next())
        lines.append(block.text());
    // Markers are part of the item's own text, between two tabs, so "1. one" becomes tab, "1.",
    // tab, "one".
    EXPECT_EQ(lines, (QStringList{"Title", "Sub", "\t1.\tone", "\t2.\ttwo", "\t•\tdot"}));
    const QFont title = view.document()->begin().begin().fragment().charFormat().font();
    const QFont sub = view.document()->begin().next().begin().fragment().charFormat().font();
    EXPECT_GT(title.pointSizeF(), sub.pointSizeF());
    EXPECT_TRUE(view.toPlainText().isEmpty() == false);
    MarkdownTextView empty("");
    EXPECT_TRUE(empty.toPlainText().isEmpty());
}

TEST_F(MarkdownTextViewOpener, AClickOnALinkReachesTheOpener) {
    MarkdownTextView view("Read [the guide](HTTPS://example.com/guide) first.");
    view.resize(400, view.heightForWidth(400));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QTextCursor cursor = view.document()->find("the guide");
    ASSERT_FALSE(cursor.isNull());
    // Two characters in, the point lies within the link's first word and not on its edge.
    // setPosition also drops the selection that find() made.
    cursor.setPosition(cursor.selectionStart() + 2);
    const QPoint point = view.cursorRect(cursor).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, point);
    ASSERT_EQ(opened_.size(), 1);
    EXPECT_EQ(opened_[0].host(), "example.com");
}

TEST(MarkdownTextView, ReadOnlyAndGrowsWithItsTextWithoutScrolling) {
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    auto* view = new MarkdownTextView("One line.");
    layout->addWidget(view);
    // The stretch takes up the spare height of the 800 pixel host, so view->height() measures the
    // text and not the window.
    layout->addStretch();
    host.resize(300, 800);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    EXPECT_TRUE(view->isReadOnly());
    EXPECT_EQ(view->frameShape(), QFrame::NoFrame);
    const int oneLine = view->height();
    EXPECT_GT(oneLine, 0);

    QString longText;
    for (int i = 0; i < 12; ++i)
        longText += "A paragraph with enough words to need a line of its own.\n\n";
    view->setMarkdownText(longText);
    // The new height arrives through the layout once events run, so the test waits for it instead
    // of reading it at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->height() > oneLine * 6; }));
    // The whole text is shown: nothing to scroll inside the view.
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(view->heightForWidth(view->width()), view->height());

    // Narrower means taller.
    EXPECT_GT(view->heightForWidth(150), view->heightForWidth(300));
}

TEST(MarkdownTextView, RendersMarkdownAndKeepsRawHtmlAsText) {
    MarkdownTextView view("**bold** <b>tag</b>");
    const QString plain = view.toPlainText();
    EXPECT_TRUE(plain.contains("bold"));
    EXPECT_FALSE(plain.contains("**"));
    EXPECT_TRUE(plain.contains("<b>tag</b>"));
}

// Text coloured by a role follows a change of appearance, as text without a role does.
TEST(MarkdownTextView, AChangeOfAppearanceRepaintsTheTextInItsNewColours) {
    // A destructor resets the theme even when ASSERT_NE returns early; the appearance is shared
    // with the tests that run later.
    struct Restore {
        ~Restore() { OrvaneAppearance::instance().setTheme(OrvaneTheme::light); }
    } restore;
    OrvaneAppearance::instance().setTheme(OrvaneTheme::light);
    MarkdownTextView plain("Plain words");
    MarkdownTextView body("Body words", {}, OrvaneColor::Token::textBody);
    const auto shown = [](const MarkdownTextView& view) {
        return view.document()->begin().begin().fragment().charFormat().foreground().color();
    };
    EXPECT_EQ(shown(body), OrvaneColor::textBody());
    const QColor lightBody = OrvaneColor::textBody();

    OrvaneAppearance::instance().setTheme(OrvaneTheme::dark);
    // If both themes had the same body colour, the comparisons below would hold without any
    // repaint.
    ASSERT_NE(OrvaneColor::textBody(), lightBody);
    EXPECT_EQ(shown(body), OrvaneColor::textBody());
    EXPECT_EQ(shown(plain), OrvaneColor::textPrimary());
    EXPECT_EQ(body.palette().color(QPalette::Text), OrvaneColor::textBody());
}

} // namespace orvane::ORVANE_TEST_FILE
