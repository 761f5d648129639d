/*
 * Pins down how a dictated transcript is merged into existing text and where the caret lands, and
 * how a long transcript is divided into tiers of words. Both are checked as plain values, with
 * tables of edge cases around blanks, selections and word counts.
 */
#include "kit/speech/TranscriptInsertion.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

namespace {

using TranscriptInsertion::Result;
using TranscriptInsertion::Selection;

// Without a selection the transcript becomes a new paragraph after the trimmed text. With one it
// replaces the range, and spaces are added where it would touch a letter. The caret follows an
// added space: "a x b" gives 4. A range whose end lies before its start collapses to the start, so
// {2, 1} removes nothing from "abcd".
TEST(TranscriptInsertionTest, MergesTheTranscriptAsAParagraphOrAtASelection) {
    struct Case {
        const char* name;
        QString text;
        std::optional<Selection> selection;
        QString transcript;
        Result expected;
    };
    // Two code points and four UTF-16 units, but one cluster. Positions count clusters, so caret 1
    // lies after the whole emoji and the result's caret is 4, not 7.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"); // thumbs up, skin tone
    const QList<Case> cases{
        {"empty text", "", std::nullopt, "  hi there \n", {"hi there", 8}},
        {"blank text", " \n ", Selection::caret(2), "hi", {"hi", 2}},
        {"paragraph", "Notes  \n", std::nullopt, "more", {"Notes\n\nmore", 11}},
        {"between letters", "ab", Selection::caret(1), "x", {"a x b", 4}},
        {"after a space", "a b", Selection::caret(2), "x", {"a x b", 4}},
        {"at the end", "ab", Selection::caret(2), "x", {"ab x", 4}},
        {"whole text", "abc", Selection{-3, 99}, "x", {"x", 1}},
        {"reversed", "abcd", Selection{2, 1}, "x", {"ab x cd", 5}},
        {"empty transcript", "abc", Selection{7, 9}, "  ", {"abc", 9}},
        {"empty transcript, no selection", "abc", std::nullopt, "", {"abc", 3}},
        {"cluster", emoji + "b", Selection::caret(1), "x", {emoji + " x b", 4}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranscriptInsertion::insert(c.text, c.selection, c.transcript), c.expected) << c.name;
}

// The last 12 words are the latest, up to 18 before them the middle, and the remainder the older
// tier. Thirty words fill the first two exactly, and the 31st pushes "1" into older. Any run of
// whitespace separates words and is joined again as one space.
TEST(TranscriptCascadeTest, SplitsWordsIntoOlderMiddleAndLatestTiers) {
    auto words = [](int from, int to) {
        QStringList list;
        for (int i = from; i <= to; ++i)
            list << QString::number(i);
        return list.join(' ');
    };
    EXPECT_EQ(TranscriptCascade(" \t\n"), TranscriptCascade(""));
    EXPECT_EQ(TranscriptCascade(" \t\n").latest, "");
    EXPECT_EQ(TranscriptCascade("a\tb\n\nc").latest, "a b c");
    const TranscriptCascade thirteen(words(1, 13));
    EXPECT_EQ(thirteen.middle, "1");
    EXPECT_EQ(thirteen.latest, words(2, 13));
    const TranscriptCascade thirty(words(1, 30));
    EXPECT_EQ(thirty.older, "");
    EXPECT_EQ(thirty.middle, words(1, 18));
    EXPECT_EQ(thirty.latest, words(19, 30));
    EXPECT_EQ(TranscriptCascade(words(1, 31)).older, "1");
}

} // namespace

} // namespace orvane::ORVANE_TEST_FILE
