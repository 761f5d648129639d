/*
 * Pins down how MarkdownDocument turns Markdown text into a flat list of blocks made of styled
 * spans, and how the shared cache counts its parses. The splitting and numbering tests go through
 * shapes(), which cuts a document down to kind, number and text so that a table row can state a
 * whole result. The link and style tests read the spans themselves. The cache tests work on state
 * that outlives them, so the counting one measures from the parse count it finds.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "design/views/MarkdownDocument.h"

namespace orvane::ORVANE_TEST_FILE {
using Kind = MarkdownDocument::Kind;

namespace {

struct Shape {
    Kind kind;
    int number; // heading level, or numbered ordinal, else 0
    QString text;
    friend bool operator==(const Shape&, const Shape&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Shape;
// failed comparisons then print kind, number and text.
void PrintTo(const Shape& shape, std::ostream* out) {
    *out << int(shape.kind) << "/" << shape.number << "/" << shape.text.toStdString();
}

QList<Shape> shapes(const QString& markdown) {
    QList<Shape> result;
    const MarkdownDocument document(markdown);
    for (const MarkdownDocument::Block& block : document.blocks()) {
        // The size is read before the append, so ids must run 0, 1, 2 in document order.
        EXPECT_EQ(block.id, result.size());
        // Kinds other than heading all report their ordinal, so the zeros expected for bullets,
        // quotes and code check that these carry no number.
        const int number = block.kind == Kind::heading ? block.level : block.ordinal;
        result.append({block.kind, number, block.plainText()});
    }
    return result;
}

} // namespace

// Where constructs nest, one kind wins: a quote or a heading over the list around or inside it. In
// "- a\n- b\n  1. in\n  2. in2" both inner items get 2, the position of "b" in the outer list.
// Code loses only the newline before its closing fence, so a blank line at its end survives as
// "c\n".
TEST(MarkdownDocument, SplitsIntoBlocksByKind) {
    const QList<std::pair<QString, QList<Shape>>> cases = {
        {"", {}},
        {"# One\n\nA line.", {{Kind::heading, 1, "One"}, {Kind::paragraph, 0, "A line."}}},
        {"## Two", {{Kind::heading, 2, "Two"}}},
        {"1. a\n2. b\n", {{Kind::numbered, 1, "a"}, {Kind::numbered, 2, "b"}}},
        {"- a\n- b\n", {{Kind::bullet, 0, "a"}, {Kind::bullet, 0, "b"}}},
        // A list item with two paragraphs: two blocks of the same kind and number.
        {"1. first\n\n   more\n2. next\n",
         {{Kind::numbered, 1, "first"}, {Kind::numbered, 1, "more"}, {Kind::numbered, 2, "next"}}},
        // Nested lists: an ordered list anywhere makes the item numbered, the outer item's
        // number wins.
        {"1. outer\n   - inner\n2. x\n",
         {{Kind::numbered, 1, "outer"}, {Kind::numbered, 1, "inner"}, {Kind::numbered, 2, "x"}}},
        {"- a\n- b\n  1. in\n  2. in2\n",
         {{Kind::bullet, 0, "a"},
          {Kind::bullet, 0, "b"},
          {Kind::numbered, 2, "in"},
          {Kind::numbered, 2, "in2"}}},
        {"> - q1\n> - q2\n\nafter",
         {{Kind::quote, 0, "q1"}, {Kind::quote, 0, "q2"}, {Kind::paragraph, 0, "after"}}},
        {"- # Head\n", {{Kind::heading, 1, "Head"}}},
        {"```\nline1\nline2\n```\n", {{Kind::code, 0, "line1\nline2"}}},
        {"```\nc\n\n```\n", {{Kind::code, 0, "c\n"}}},
        {"<b>raw</b>", {{Kind::paragraph, 0, "<b>raw</b>"}}},
    };
    for (const auto& [markdown, expected] : cases)
        EXPECT_EQ(shapes(markdown), expected) << markdown.toStdString();
}

TEST(MarkdownDocument, OrderedListsStartAtTheirWrittenNumber) {
    const QList<std::pair<QString, QList<int>>> cases = {
        // A list continued after a paragraph goes on counting from its written number.
        {"1. a\n2. b\n\nSo far so good.\n\n3. c\n4. d\n", {1, 2, 0, 3, 4}},
        {"3. c\n4. d\n", {3, 4}},
        // Markdown takes a list's first number only: the rest count on from it.
        {"5. a\n5. b\n", {5, 6}},
        {"1. a\n\nText.\n\n1. b\n", {1, 0, 1}},
        // A number in a fenced block or inside a paragraph starts no list.
        {"```\n7. code\n```\n\n2. x\n", {0, 2}},
        {"Released in\n2024. Then:\n\n1. a\n", {0, 1}},
        {"> 4. quoted\n> 5. more\n", {0, 0}},
    };
    for (const auto& [markdown, expected] : cases) {
        QList<int> numbers;
        // Other kinds keep their place as 0: the paragraph between the two lists is the 0 in {1,
        // 2, 0, 3, 4}, and quoted list items are 0 because they are quotes.
        for (const Shape& shape : shapes(markdown))
            numbers.append(shape.kind == Kind::numbered ? shape.number : 0);
        EXPECT_EQ(numbers, expected) << markdown.toStdString();
    }
}

// Schemes are matched without regard to case, and a link that is not openable loses its target but
// keeps its text.
TEST(MarkdownDocument, KeepsOnlyOpenableLinksAndMarksTheirBlock) {
    const MarkdownDocument document("[a](https://x.org) [b](HTTP://x.org) [c](mailto:a@b.c)\n\n"
                                    "[d](ftp://x.org) and [e](orvane://go) and [f](relative/path)\n\nplain");
    // Fatal, because the indexing below needs all three blocks.
    ASSERT_EQ(document.blocks().size(), 3);
    QStringList kept;
    for (const MarkdownSpan& span : document.blocks()[0].spans)
        if (!span.link.isEmpty())
            kept.append(span.text);
    EXPECT_EQ(kept, (QStringList{"a", "b", "c"}));
    EXPECT_FALSE(document.blocks()[0].hasInertLinks);
    EXPECT_TRUE(document.blocks()[1].hasInertLinks);
    for (const MarkdownSpan& span : document.blocks()[1].spans)
        EXPECT_TRUE(span.link.isEmpty()) << span.text.toStdString();
    EXPECT_EQ(document.blocks()[1].plainText(), "d and e and f");
    // The flag means a link was dropped, not that the block has none: plain text leaves it false.
    EXPECT_FALSE(document.blocks()[2].hasInertLinks);

    EXPECT_FALSE(MarkdownDocument::isAllowed(QUrl("/issues/1")));
    EXPECT_TRUE(MarkdownDocument::isAllowed(QUrl("MailTo:x@y.z")));
}

TEST(MarkdownDocument, InlineStylesStayInTheirParagraph) {
    const MarkdownDocument document("Say *this* **now** ~~not~~ and `code` here.");
    ASSERT_EQ(document.blocks().size(), 1);
    const auto& spans = document.blocks()[0].spans;
    // Matches a span's whole text, spaces included. A miss records a failure and returns a default
    // span, so the remaining checks still run.
    const auto find = [&](const QString& text) {
        for (const MarkdownSpan& span : spans)
            if (span.text == text)
                return span;
        ADD_FAILURE() << text.toStdString();
        return MarkdownSpan{};
    };
    EXPECT_TRUE(find("this").emphasis);
    EXPECT_TRUE(find("now").strong);
    EXPECT_TRUE(find("not").strikethrough);
    EXPECT_TRUE(find("code").code);
    EXPECT_FALSE(find("code").strong);
    EXPECT_FALSE(find(" here.").code);
}

TEST(MarkdownDocumentCache, ParsesEachDistinctTextOnceAndClearsAtItsLimit) {
    MarkdownDocumentCache& cache = MarkdownDocumentCache::shared();
    const qint64 start = cache.parseCount();
    // The count goes into the text because it grows with each run of this test, so a repeat in the
    // same process still begins with a miss.
    const QString text = QStringLiteral("cache probe %1").arg(start);
    const MarkdownDocument first = MarkdownDocument::cached(text);
    const MarkdownDocument second = MarkdownDocument::cached(text);
    EXPECT_EQ(first, second);
    EXPECT_EQ(cache.parseCount(), start + 1);
    MarkdownDocument::cached(text + "!");
    EXPECT_EQ(cache.parseCount(), start + 2);

    // Fill to the limit; the next distinct text clears everything and stays alone.
    int misses = 2;
    // Loops on the size, not a fixed number, since entries from earlier lookups may already fill
    // part of the cache. `misses` starts at 2 for the two parses above and grows with each new
    // text.
    for (int i = 0; cache.size() < MarkdownDocumentCache::limit; ++i, ++misses)
        MarkdownDocument::cached(QStringLiteral("fill %1 %2").arg(start).arg(i));
    EXPECT_EQ(cache.size(), MarkdownDocumentCache::limit);
    MarkdownDocument::cached(QStringLiteral("one more %1").arg(start));
    ++misses;
    EXPECT_EQ(cache.size(), 1);
    EXPECT_EQ(cache.parseCount(), start + misses);
}

// Each of the 4 threads asks for 10 texts 5 times over, so misses and hits on the same text
// overlap. Every answer is compared with a document parsed outside the cache.
TEST(MarkdownDocumentCache, ManyThreadsAtOnceAgreeOnEachDocument) {
    std::vector<std::thread> threads;
    std::atomic<int> mismatches = 0;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                const QString text = QStringLiteral("# Thread text %1\n\nbody").arg(i % 10);
                if (MarkdownDocument::cached(text) != MarkdownDocument(text))
                    ++mismatches;
            }
        });
    }
    // Joining comes before the count is read, and before the vector goes: destroying a thread that
    // is still joinable ends the process.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, 0);
}

} // namespace orvane::ORVANE_TEST_FILE
