/*
 * Feeds conversations to ConversationGuards::decide and compares each decision with the expected
 * one, then checks the wire names of the skip reasons and two text helpers. Each table row changes
 * a new buyer conversation and pairs it with a record, a set of watched forms and an hourly limit.
 * Some rows break two rules at once, so the expected reason also fixes which rule is asked first.
 */
#include "agent/responder/ConversationGuards.h"
#include "tests/agent/responder/ResponderTestSupport.h"

#include <gtest/gtest.h>

namespace orvane::test::ORVANE_TEST_FILE {

using namespace Qt::Literals::StringLiterals;
using ConversationGuards::Decision;
using ConversationGuards::SkipReason;

// Both times are the same moment, so an attempt has one age whichever of the two a rule measures
// by.
ReplyAttempt delivered(ReplyAttempt::Outcome outcome, const QDateTime& at) {
    ReplyAttempt a;
    a.id = u"a"_s;
    a.outcome = outcome;
    a.startedAt = at;
    a.finishedAt = at;
    return a;
}

// Rows that break several rules pin the order. The unknown state has no watched form either, yet
// gives notOpen. The business speaking last wins over a used-up limit, and an unwatched form with
// limit 0 gives unmonitored, not rateLimited.
TEST(ConversationGuardsTest, RulesApplyInTheirOrder) {
    const QDateTime now = testNow();
    const QSet<QString> watched{u"form-1"_s};
    ConversationRecord replied;
    replied.state = ReplyState::replied;
    // The rows stand on both sides of 7: sequence 7 is a duplicate, sequence 8 goes on.
    replied.lastSeenSequence = 7;
    ConversationRecord fresh; // idle: a first run never counts as a duplicate
    fresh.lastSeenSequence = 99;
    ConversationRecord busy;
    busy.state = ReplyState::replied;
    // Two of these count towards the hour: the reply 59 minutes old and the draft 10 seconds old.
    // The one from 61 minutes ago has left the window. With a limit of 2 that is just enough to be
    // rate limited.
    busy.attempts = {delivered(ReplyAttempt::Outcome::replied, now.addSecs(-59 * 60)),
                     delivered(ReplyAttempt::Outcome::draftAwaitingApproval, now.addSecs(-10)),
                     delivered(ReplyAttempt::Outcome::replied, now.addSecs(-61 * 60))};
    ConversationRecord oneReplyAndPending;
    oneReplyAndPending.state = ReplyState::replied;
    oneReplyAndPending.attempts = {delivered(ReplyAttempt::Outcome::replied, now.addSecs(-59 * 60)),
                                   delivered(ReplyAttempt::Outcome::replied, now.addSecs(-61 * 60)),
                                   delivered(ReplyAttempt::Outcome::pending, now.addSecs(-60))};
    // The helper filled in an end time, which an attempt still pending does not have.
    oneReplyAndPending.attempts[2].finishedAt.reset();

    // An empty change leaves the conversation as built, and a null record stands for a
    // conversation not handled before. The pointers refer to the locals above, which outlive the
    // loop.
    struct Case {
        const char* name;
        std::function<void(InboxConversation&)> change;
        const ConversationRecord* record;
        QSet<QString> monitored;
        qint64 limit;
        Decision expected;
    };
    const Case cases[] = {
        {"plain", {}, nullptr, watched, 2, Decision::proceed()},
        {"canceled", [](auto& c) { c.state = InboxConversation::State(InboxConversation::State::canceled); },
         nullptr, watched, 2, Decision::skip(SkipReason::notOpen)},
        {"unknown state",
         [](auto& c) { c.state = InboxConversation::State::fromWire(u"frozen"_s); },
         nullptr,
         {},
         2,
         Decision::skip(SkipReason::notOpen)},
        {"archived", [](auto& c) { c.archived = true; }, nullptr, watched, 2,
         Decision::skip(SkipReason::notOpen)},
        {"no messages", [](auto& c) { c.messages.clear(); }, nullptr, watched, 2,
         Decision::skip(SkipReason::lastVisibleFromBusiness)},
        {"business spoke last",
         [](auto& c) { c.messages.append(businessMessage(u"x"_s, InboxMessage::State::visible, 2)); }, &busy,
         watched, 0, Decision::skip(SkipReason::lastVisibleFromBusiness)},
        {"only drafts",
         [](auto& c) { c.messages[0].state = InboxMessage::State(InboxMessage::State::draft); }, nullptr,
         watched, 2, Decision::skip(SkipReason::lastVisibleFromBusiness)},
        {"business draft after buyer",
         [](auto& c) { c.messages.append(businessMessage(u"x"_s, InboxMessage::State::draft, 2)); }, nullptr,
         watched, 2, Decision::skip(SkipReason::businessDraftPending)},
        {"seen sequence", [](auto& c) { c.sequence = 7; }, &replied, watched, 2,
         Decision::skip(SkipReason::duplicateSequence)},
        {"newer sequence", [](auto& c) { c.sequence = 8; }, &replied, watched, 2, Decision::proceed()},
        {"fresh record", {}, &fresh, watched, 2, Decision::proceed()},
        {"hour limit", [](auto& c) { c.sequence = 100; }, &busy, watched, 2,
         Decision::skip(SkipReason::rateLimited)},
        {"61 minutes and pending do not count", [](auto& c) { c.sequence = 100; }, &oneReplyAndPending,
         watched, 2, Decision::proceed()},
        {"limit zero", {}, &fresh, watched, 0, Decision::skip(SkipReason::rateLimited)},
        {"limit zero without record", {}, nullptr, {}, 0, Decision::skip(SkipReason::unmonitored)},
        {"unwatched", {}, nullptr, {u"form-2"_s}, 2, Decision::skip(SkipReason::unmonitored)},
    };
    // The conversation is built anew for each row, so no change reaches the next one. The test for
    // an empty function is needed because calling one throws.
    for (const Case& c : cases) {
        InboxConversation conversation = buyerConversation();
        if (c.change)
            c.change(conversation);
        EXPECT_EQ(ConversationGuards::decide(conversation, c.record, c.monitored, now, c.limit), c.expected)
            << c.name;
    }
}

TEST(ConversationGuardsTest, SkipReasonsReadOnlyTheirRawValues) {
    for (SkipReason reason : ConversationGuards::allSkipReasons)
        EXPECT_EQ(ConversationGuards::skipReasonFromWire(ConversationGuards::toWire(reason)), reason);
    // The round trip above would still pass if both directions were renamed together; the literal
    // holds the stored spelling in place.
    EXPECT_EQ(ConversationGuards::toWire(SkipReason::lastVisibleFromBusiness),
              u"last_visible_from_business"_s);
    EXPECT_FALSE(ConversationGuards::skipReasonFromWire(u"Not_Open"_s));
    EXPECT_FALSE(ConversationGuards::skipReasonFromWire(u""_s));
    // A rate-limited message has to stay unseen. Taken as seen, it would be skipped as a duplicate
    // once the limit allows a reply again.
    EXPECT_TRUE(ConversationGuards::advancesLastSeenSequence(SkipReason::duplicateSequence));
    EXPECT_FALSE(ConversationGuards::advancesLastSeenSequence(SkipReason::rateLimited));
    EXPECT_FALSE(ConversationGuards::advancesLastSeenSequence(SkipReason::notAvailable));
}

TEST(ConversationGuardsTest, ExcerptsAndQuotes) {
    // The marks go and the words stay; the bracket pair holding just a star leaves nothing behind,
    // not even a second space.
    EXPECT_EQ(plainExcerpt(u"**oak floor** (* ) _please_"_s, 100), u"oak floor please"_s);
    // Text made of marks alone gives no excerpt at all, which callers can tell from an empty
    // string.
    EXPECT_EQ(plainExcerpt(u"## ** # *"_s, 100), std::nullopt);
    EXPECT_EQ(plainExcerpt(u"  12345 "_s, 100), u"12345"_s);
    EXPECT_EQ(plainExcerpt(u"Hello there\n\n  world"_s, 100), u"Hello there world"_s);
    // The blank line is quoted too, because in Markdown an unmarked one would end the quote and
    // split it in two.
    EXPECT_EQ(quotedBlock(u"one\n\ntwo"_s), u"> one\n> \n> two"_s);
    EXPECT_EQ(quotedBlock(u""_s), u"> "_s);
    // A closing line break starts one more line, so the block ends with an empty quoted line.
    EXPECT_EQ(quotedBlock(u"end\n"_s), u"> end\n> "_s);
    EXPECT_EQ(quotedBlock(u"a\r\nb"_s), u"> a\r\nb"_s);
}

} // namespace orvane::test::ORVANE_TEST_FILE
