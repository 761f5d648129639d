/*
 * Checks how member mentions are written as Markdown links and found again in text. markdown
 * cleans and escapes a label and builds the link; matches reads such links back with label, id and
 * range. memberIds and memberId take out the ids, and normalizedId decides what counts as one.
 */
#include "kit/workspace/MemberMention.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

namespace {
const QString uuid = "0f8fad5b-d9cb-469f-a165-70867728950e";
// The part of a mention after its label. It is built from uuid, so it must stay below it: globals
// in one file are initialised in order.
const QString link = "](orvane://member/" + uuid + ")";
} // namespace

// An id needs exactly 8-4-4-4-12 hex digits and comes back in lower case. The case with a hyphen
// moved one place left has the right length of 36 and still fails.
TEST(MemberMention, NormalizedId) {
    const QList<std::pair<QString, std::optional<QString>>> cases{
        {uuid, uuid},
        {uuid.toUpper(), uuid},
        {"{" + uuid + "}", std::nullopt},
        {" " + uuid, std::nullopt},
        {"0f8fad5bd9cb-469f-a165-70867728950e", std::nullopt},
        {"0f8fad5b-d9cb-469f-a165-70867728950g", std::nullopt},
        {"0f8fad5b-d9cb-469f-a165-70867728950e-", std::nullopt},
        {"0f8fad5-bd9cb-469f-a165-70867728950e", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(MemberMention::normalizedId(text), expected) << text.toStdString();
}

TEST(MemberMention, MarkdownCleansAndEscapesTheLabel) {
    const QList<std::pair<QString, std::optional<QString>>> cases{
        {"Ann", "[@Ann" + link},         {"  Ann\n  Lee\t", "[@Ann Lee" + link},
        {"A & B", "[@A &amp; B" + link}, {"a\\b[c]`*_<>~|", "[@a\\\\b\\[c\\]\\`\\*\\_\\<\\>\\~\\|" + link},
        {" \n\t ", std::nullopt},        {"", std::nullopt},
    };
    // The id goes in as upper case, while the expected link holds it in lower case.
    for (const auto& [label, expected] : cases)
        EXPECT_EQ(MemberMention::markdown(uuid.toUpper(), label), expected) << label.toStdString();
    EXPECT_EQ(MemberMention::markdown("not-a-uuid", "Ann"), std::nullopt);
}

TEST(MemberMention, EscapedLabelReadsBack) {
    const QString label = "R&D \\ [team] *lead*";
    const QString text = "Hi " + *MemberMention::markdown(uuid, label) + ", thanks";
    const auto found = MemberMention::matches(text);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].label, label);
    EXPECT_EQ(found[0].id, uuid);
    // The range's end is exclusive, so end minus start is the length of the whole mention, escapes
    // included.
    EXPECT_EQ(text.mid(found[0].range.start, found[0].range.end - found[0].range.start),
              *MemberMention::markdown(uuid, label));
}

// Skipped are a web link, an id that isn't a UUID, an empty label and a link without its closing
// bracket. The unclosed "[@Broken" doesn't swallow the mention after it, and Bob's link shows that
// the scheme's case doesn't matter.
TEST(MemberMention, MatchesSkipWhatIsNotAMention) {
    const QString other = "1b9d6bcd-bbfd-4b2d-9b5d-ab8dfbbd4bed";
    const QString text = "[@Web](https://example.com) [@Bad](orvane://member/42) [@](orvane://member/" +
                         uuid + ") [@Broken [@Ann" + link + " [@Bob](ORVANE://MEMBER/" + other.toUpper() +
                         ") [@Ann" + link + " [@Open](orvane://member/" + uuid;
    const auto found = MemberMention::matches(text);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[0].label, "Ann");
    EXPECT_EQ(text.mid(found[0].range.start, found[0].range.end - found[0].range.start), "[@Ann" + link);
    EXPECT_EQ(found[1].label, "Bob");
    EXPECT_EQ(found[1].id, other);
    EXPECT_EQ(found[2].id, uuid);
    // matches keeps the repeated Ann, while memberIds lists each id once, in order of first
    // appearance.
    EXPECT_EQ(MemberMention::memberIds(text), (QList<QString>{uuid, other}));
    EXPECT_TRUE(MemberMention::matches("").isEmpty());
    EXPECT_TRUE(MemberMention::matches("[@").isEmpty());
}

TEST(MemberMention, AtMostThirtyMatches) {
    QString text;
    for (int i = 0; i < 31; ++i)
        text += "[@P" + QString::number(i) + link + " ";
    const auto found = MemberMention::matches(text);
    ASSERT_EQ(found.size(), 30);
    // Labels run from P0 to P30, so keeping the first 30 ends at P29.
    EXPECT_EQ(found.last().label, "P29");
}

TEST(MemberMention, MemberId) {
    EXPECT_EQ(MemberMention::memberId("Orvane://Member/" + uuid.toUpper()), uuid);
    EXPECT_EQ(MemberMention::memberId("orvane://members/" + uuid), std::nullopt);
    EXPECT_EQ(MemberMention::memberId(uuid), std::nullopt);
}

} // namespace orvane::ORVANE_TEST_FILE
