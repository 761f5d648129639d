/*
 * Feeds assistant replies to followUpNudge and checks which nudge, if any, should be sent back to
 * the model. The outcome rests on three inputs together: the reply text, whether a tool has
 * already run, and the user's request. A table covers blank replies, promises to look something up
 * and needless requests for permission, with near misses beside them that must pass. The second
 * test calls FollowUpNudge::isWriteRequest directly, since the permission rows depend on that
 * distinction.
 */
#include "ai/drafting/FollowUpNudge.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

TEST(FollowUpNudgeTest, RepliesThatStopShortAreSentBack) {
    const QString write = "please create an issue for the login page";
    struct Case {
        const char* name;
        QString reply;
        bool toolCalled;
        std::optional<QString> request;
        std::optional<QString> expected;
    };
    using N = std::optional<QString>;
    // Fills both optional columns: no request in the fourth, no nudge expected in the fifth.
    const N none;
    const Case cases[] = {
        {"empty", "", false, none, FollowUpNudge::emptyReply},
        {"blank", " \n\t", false, none, FollowUpNudge::emptyReply},
        {"empty after a tool", "", true, write, none},
        {"promise", "Let me check your open issues.", false, none, FollowUpNudge::promisedLookUp},
        {"sure first", "Sure, let me check.", false, none, none},
        {"first comma", "First, I'll check the cycle.", false, none, FollowUpNudge::promisedLookUp},
        {"gerund", "Checking now.", false, none, FollowUpNudge::promisedLookUp},
        {"question", "Which project do you mean?", false, none, none},
        {"too long", "Let me check " + QString(288, u'x') + ".", false, none, none},
        {"curly", u"I\u2019ll look that up."_qs, false, none, FollowUpNudge::promisedLookUp},
        {"announce and ask", "I'll create the issue in Mobile. Shall I proceed?", true, write,
         FollowUpNudge::askedPermission},
        {"not a write", "I'll create the issue in Mobile. Shall I proceed?", true,
         QString("what is due this week"), none},
        {"announce only", "I'll create the issue now.", true, write, FollowUpNudge::askedPermission},
        {"only asks", "Would you like me to add the label?", true, QString("Go ahead and add a label"),
         FollowUpNudge::askedPermission},
        {"real question", "I'll create it. Which team should own it?", true, write, none},
        {"bare permission", "Shall I go ahead?", true, write, none},
        {"ok to go ahead", "I'm going to update the status. OK to go ahead?", true, write,
         FollowUpNudge::askedPermission},
        {"ask before a tool", "Shall I create it?", false, write, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(followUpNudge(c.reply, c.toolCalled, c.request), c.expected);
    }
}

TEST(FollowUpNudgeTest, OnlyTheWordsAfterTheLastMarkerMakeAWriteRequest) {
    // The request is "please move it to done": the polite word is passed over and "move" decides.
    EXPECT_TRUE(
        FollowUpNudge::isWriteRequest("[Context]\ncreate things\n[User request]\nplease move it to done"));
    EXPECT_FALSE(
        FollowUpNudge::isWriteRequest("[User request]\ncreate\n[User request]\nI'd like to move it"));
    // Here [Now] is the last marker, so "move it" before it is ignored.
    EXPECT_FALSE(FollowUpNudge::isWriteRequest("[User request]\nmove it\n[Now]\nwhat changed?"));
    // Without a marker the whole text is judged, and neither the greeting nor the stray digit
    // hides "close".
    EXPECT_TRUE(FollowUpNudge::isWriteRequest(u"Hey, can you 3 close it"_qs));
    EXPECT_FALSE(FollowUpNudge::isWriteRequest("please"));
}

} // namespace orvane::ORVANE_TEST_FILE
