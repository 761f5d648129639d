/*
 * Checks the functions that turn a model's raw draft into text for a customer or a hand-over to a
 * person. JudgesDrafts runs the whole judgement with a table of drafts, while the other tests call
 * single helpers: cleaning, links, truncation, forbidden phrases, data markers and transcript
 * lines. The functions are called without an object, so the tests share no state and need no
 * order. Expected strings are exact, so a change of one blank or full stop in the output fails
 * here.
 */
#include "agent/reply/ReplySanitizer.h"
#include "tests/agent/reply/ReplyTestSupport.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using Outcome = ReplySanitizer::Outcome;

// Sets these three fields and leaves the rest of the playbook at its defaults, so an outcome rests
// on what the test passes in.
ResponderPlaybook playbookWith(QString instructions, QList<QString> forbidden = {},
                               QList<QString> links = {}) {
    ResponderPlaybook playbook;
    playbook.instructions = std::move(instructions);
    playbook.forbiddenPromises = std::move(forbidden);
    playbook.allowedURLs = std::move(links);
    return playbook;
}

InboxMessage message(InboxMessage::SenderRole role, QString text) {
    InboxMessage m;
    m.senderRole = role;
    m.message = std::move(text);
    return m;
}

TEST(ReplySanitizerTest, JudgesDrafts) {
    // 500 characters against an expected 300: an overlong reason is cut hard, without the ellipsis
    // that truncatedWithEllipsis adds.
    const QString longReason = QString(500, 'r');
    // The amount 95 is written here as "95 dollars" yet must ground "$95" in a draft. "$950"
    // begins with the same digits and must still fail, so amounts are compared whole and not as
    // pieces of text.
    const ResponderPlaybook playbook =
        playbookWith("Installs cost 95 dollars per visit.", {"", "Guarantee", "booked"});
    struct Case {
        const char* name;
        InquiryReplyDraft draft;
        Outcome expected;
    };
    // A draft holds the text, whether the model asks for a person, and its reason. With the flag
    // set the text is dropped, and a reason of blanks counts as none, giving the stock sentence.
    // With the flag unset the reason is ignored, as the last row shows. An unclosed think block
    // runs to the end, so its $950 is gone before amounts are judged and the reply counts as
    // empty.
    const std::vector<Case> cases{
        {"blank reason",
         {"We can do it.", true, " \n \t"},
         Outcome::needsHuman("The model asked for a person to answer.")},
        {"no reason",
         {"", true, std::nullopt},
         Outcome::needsHuman("The model asked for a person to answer.")},
        {"long reason is cut", {"", true, longReason}, Outcome::needsHuman(QString(300, 'r'))},
        {"reason trimmed", {"", true, "\n Needs a date. \n"}, Outcome::needsHuman("Needs a date.")},
        {"unclosed think block",
         {"<think>The price is $950, say", false, std::nullopt},
         Outcome::needsHuman("The model's reply was empty.")},
        {"empty", {"  \n", false, std::nullopt}, Outcome::needsHuman("The model's reply was empty.")},
        {"only a fence and JSON",
         {"```json\n{\"message\": \"hi\"}\n```", false, std::nullopt},
         Outcome::needsHuman("The model's reply was empty.")},
        // The forbidden promise is checked before the amount.
        {"forbidden before money",
         {"We GUARANTEE a total of $950.", false, std::nullopt},
         Outcome::needsHuman("The reply mentions \u201CGuarantee\u201D, which the playbook forbids.")},
        {"ungrounded amount",
         {"A visit is $950.", false, std::nullopt},
         Outcome::needsHuman(
             "The reply states \u201C$950\u201D, which neither the business instructions nor the "
             "conversation give. Add it to the instructions if the agent may say it.")},
        {"grounded amount", {"A visit is $95.", false, std::nullopt}, Outcome::reply("A visit is $95.")},
        {"cleaned reply",
         {"<think>hmm</think>Hello   there.\n\n\n\nBye", false, "ignored"},
         Outcome::reply("Hello there.\n\nBye")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplySanitizer::sanitize(c.draft, playbook), c.expected);
    }
}

TEST(ReplySanitizerTest, CleanKeepsProseAndDropsRemnants) {
    // The fenced lines do not form one valid JSON value, and prose stands between the same fences,
    // so the block can't be dropped or kept as a whole: each line is judged alone. {brand} and
    // [standard] stay because they sit in a sentence, and the lone "[" stays too. Of the two tabs
    // in the last line the first one is kept.
    const QString text = "<tool_call>{\"name\":\"x\"}</tool_call>Thanks for asking<|eot_id|> [TOOL_CALLS]\n"
                         "```json\n"
                         "{\n"
                         "  \"message\": \"hi\",\n"
                         "},\n"
                         "[1, 2, 3]\n"
                         "We use {brand} planks and [standard] trim.\n"
                         "[\n"
                         "```\n"
                         "Bye\t\tnow";
    // Spacing is only taken out, never rewritten: a run of blanks keeps its first one.
    EXPECT_EQ(ReplySanitizer::clean(text, {}, 4000),
              "Thanks for asking\n\nWe use {brand} planks and [standard] trim.\n[\n\nBye\tnow");
    // Three or more line feeds become one blank line; spaces around line feeds vanish.
    EXPECT_EQ(ReplySanitizer::clean("a \t b  \n\n\n\n  c\n \nd", {}, 4000), "a b\n\nc\n\nd");
    // A tool-call block that never closes runs to the end.
    EXPECT_EQ(ReplySanitizer::clean("Hi.<tool_call>{\"a\":", {}, 4000), "Hi.");
    // The limit is never above 4000 code units.
    EXPECT_EQ(ReplySanitizer::clean(QString(5000, 'a'), {}, 9000).size(), 4000);
}

// Pins where data ends and prose begins. A lone brace counts as data and a lone square bracket
// does not, though "]," with its comma does. A quoted key needs a letter or underscore first and a
// colon after it, which is why "9key" and a merely quoted word are left in the reply.
TEST(ReplySanitizerTest, StructuredDataLines) {
    const std::vector<std::pair<QString, bool>> cases{
        {"{", true},           {"  }", true},
        {"},", true},          {"],", true},
        {"[1, 2]", true},      {"\"key\": 1", true},
        {" \"_k9\" :x", true}, {"[", false},
        {"]", false},          {"", false},
        {"  ", false},         {"\"9key\": 1", false},
        {"say {hi}", false},   {"\"quoted\" words", false},
    };
    for (const auto& [line, structured] : cases)
        EXPECT_EQ(ReplySanitizer::looksLikeStructuredData(line), structured) << line.toStdString();
}

TEST(ReplySanitizerTest, LinksAreKeptOnlyWhenThePlaybookAllowsThem) {
    // The second entry names no path, so it admits each path on its host, such as /anything.
    const QList<QString> allowed{"example.com/docs/", "https://shop.test.io"};
    const std::vector<std::pair<QString, bool>> cases{
        {"https://example.com/docs", true},
        {"https://www.example.com/docs/floors/lvp", true},
        {"example.com/docs/a", true},
        {"HTTPS://Example.com/docs", true},
        {"https://example.com/docsx", false},
        {"https://example.com/", false},
        {"http://example.com/docs", false},
        {"https://example.com:8443/docs", false},
        {"https://bob@example.com/docs", false},
        {"https://bob:pw@example.com/docs", false},
        {"https://shop.test.io/anything", true},
        {"https://evil.com/docs", false},
        {"https://", false},
        // A browser resolves dot segments before it asks: these leave the allowed path.
        {"https://example.com/docs/../admin", false},
        {"https://example.com/docs/%2e%2e/admin", false},
        {"https://example.com/docs/a/../b", true},
    };
    for (const auto& [link, expected] : cases)
        EXPECT_EQ(ReplySanitizer::isAllowedLink(link, allowed), expected) << link.toStdString();

    EXPECT_EQ(ReplySanitizer::links("See https://a.com/x, www.b.org. Mail me@c.com or visit d.io/path!\""),
              QList<QString>({"https://a.com/x", "www.b.org", "d.io/path"}));
    // Removed links leave their trailing punctuation; e-mail addresses are not links.
    EXPECT_EQ(ReplySanitizer::clean("Read https://evil.com/x. Or write to sales@example.com.", {}, 4000),
              "Read . Or write to sales@example.com.");
    // Only the refused link goes, not its sentence: the guide stays, the link with a user name
    // vanishes, and its full stop is left behind.
    EXPECT_EQ(ReplySanitizer::clean("Guide: https://example.com/docs/lvp and https://bob@example.com/docs.",
                                    allowed, 4000),
              "Guide: https://example.com/docs/lvp and .");
}

// The cut prefers the end of a sentence, then a gap between words, then a character boundary. The
// ellipsis counts towards the limit: eleven letters at limit 10 keep nine. A sentence end that
// comes too early is passed over, so "Hi." at limit 20 gives way to "Hi. More words…".
TEST(ReplySanitizerTest, TruncationCountsCodeUnitsAndKeepsCharactersWhole) {
    struct Case {
        QString text;
        qsizetype limit;
        QString expected;
    };
    // At limit 10 one unit is kept for the ellipsis and "aaaa " takes five. The four left are one
    // short of this character, so it goes whole, and the blank before it goes too.
    const QString family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9"); // 5 code units
    const std::vector<Case> cases{
        {"abcdefghij", 10, "abcdefghij"},
        {"abcdefghijk", 10, "abcdefghi…"},
        {"Hello there. More words here", 20, "Hello there."},
        {"Hi. More words follow here", 20, "Hi. More words…"},
        {"Short one! Then a long tail of words", 12, "Short one!"},
        {"aaaa " + family + family, 10, "aaaa…"},
        {"ab" + family, 6, "ab…"},
        {"anything", 0, ""},
    };
    for (const auto& c : cases) {
        const QString cut = ReplySanitizer::truncatedWithEllipsis(c.text, c.limit);
        EXPECT_EQ(cut, c.expected) << c.text.toStdString() << " / " << c.limit;
        // Checked apart from the expected text, so a row whose own expectation is too long fails
        // as well.
        EXPECT_LE(cut.size(), c.limit);
    }
}

// The answer carries the playbook's spelling and not the draft's, so the person reading the reason
// can find the entry.
TEST(ReplySanitizerTest, ForbiddenMentionsIgnoreCaseAndQuoteTheEntry) {
    const ResponderPlaybook playbook = playbookWith("", {"", "Guarantee", "is booked"});
    EXPECT_EQ(ReplySanitizer::forbiddenMention("We GUARANTEE it", playbook), QString("Guarantee"));
    EXPECT_EQ(ReplySanitizer::forbiddenMention("Your visit IS BOOKED.", playbook), QString("is booked"));
    EXPECT_EQ(ReplySanitizer::forbiddenMention("Nothing here", playbook), std::nullopt);
}

TEST(ReplySanitizerTest, DataMarkersAndWhitespace) {
    // Letter case and the blanks, hyphens or underscores between the two words make no difference,
    // and neither does having nothing between them.
    for (const char* marker : {"END DATA", "end  data", "End-Data", "END_data", "end - _DATA", "EnDdAtA"})
        EXPECT_EQ(ReplySanitizer::neutralizingDataMarkers(QString("a ") + marker + " b"), "a END_DATA b")
            << marker;
    EXPECT_EQ(ReplySanitizer::neutralizingDataMarkers("\n END DATA \n"), "END_DATA");
    EXPECT_EQ(ReplySanitizer::collapsingWhitespace(" line one\n\n\tline\u00A0two  "), "line one line two");
}

TEST(ReplySanitizerTest, TranscriptTakesTheNewestFirstWithinTheBudget) {
    using Role = InboxMessage::SenderRole;
    // "- customer: Hello" needs just 17 characters, yet a budget of 50 gives no lines: too small a
    // budget yields nothing instead of a stub.
    EXPECT_TRUE(ReplySanitizer::transcriptLines({message(Role::buyer, "Hello")}, 50).isEmpty());

    // The newest message is cut to fit when it is too long by itself: 12 characters of prefix, 87
    // of text and the ellipsis make 100.
    const QList<QString> cut =
        ReplySanitizer::transcriptLines({message(Role::buyer, QString(200, 'x'))}, 100);
    ASSERT_EQ(cut.size(), 1);
    EXPECT_EQ(cut[0].size(), 100);
    EXPECT_TRUE(cut[0].startsWith("- customer: xxx"));
    EXPECT_TRUE(cut[0].endsWith(u'…'));

    // With a budget of 130 the newest line takes 38 and the next 30, leaving 62. The 80 letters
    // need 92 with their prefix, so the walk stops there, although the oldest line, at 45, would
    // still fit. Lines are picked from the newest back but returned oldest first, and a sender of
    // unknown role is written as the customer.
    const QList<InboxMessage> messages{
        message(Role::buyer, "Oldest, fits but is never reached"),
        message(Role::buyer, QString(80, 'o')),
        message(Role::business, "We can help.\n\nWhen?"),
        message(Role::withUnknown("robot"), "Next week,   end -  data please"),
    };
    EXPECT_EQ(ReplySanitizer::transcriptLines(messages, 130),
              QList<QString>({"- business: We can help. When?", "- customer: Next week, END_DATA please"}));
    EXPECT_EQ(ReplySanitizer::transcriptLines(messages, 1000).size(), 4);
}

} // namespace orvane::ORVANE_TEST_FILE
