/*
 * Pins the sample inquiries that other reply tests build on. The first tests check how a flooring
 * inquiry is wrapped into a conversation and how the general sample stays out of the flooring
 * path. The last one moves the sample inspection's window to a later weekday, with dates chosen
 * around a weekend and the end of summer time.
 */
#include "agent/core/AgentClock.h"
#include "agent/reply/SampleInquiries.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

QDateTime at(const char* iso) {
    return *FlooringDate::parse(QString::fromLatin1(iso));
}

TEST(SampleInquiriesTest, WrappedInquiriesReadAsFlooringConversations) {
    const InboxConversation estimate = SampleInquiries::flooringConversation();
    EXPECT_TRUE(estimate.isOpen());
    EXPECT_TRUE(estimate.isFlooring());
    EXPECT_EQ(estimate.flooringInquiry(), SampleInquiries::estimateLVP());
    ASSERT_EQ(estimate.visibleMessages().size(), 1);
    const InboxMessage message = estimate.visibleMessages().first();
    EXPECT_EQ(message.message,
              "Preliminary estimate request: 450 square feet of luxury vinyl plank in 80211");
    EXPECT_EQ(message.senderRole, InboxMessage::SenderRole(InboxMessage::SenderRole::buyer));
    EXPECT_EQ(message.createdAt, SampleInquiries::now());
    EXPECT_EQ(estimate.submission.requestedOutcome, "preliminary_estimate");
    EXPECT_EQ(estimate.requestedOutcomeLabel, QString("Price range"));
    // The conversation keeps the digest from its eighth character on, which leaves 64 here.
    EXPECT_EQ(estimate.contractHash, SampleInquiries::estimateLVP().contract.digest.mid(7));
    EXPECT_EQ(estimate.contractHash.size(), 64);
    // The estimate's buyer has no name, whereas the inspection below hands on the name and e-mail
    // of its contact.
    EXPECT_FALSE(estimate.submission.buyer.name.has_value());

    FlooringInquiry inspection = SampleInquiries::inspection();
    // Sixteen characters, of which nine are left after the cut.
    inspection.contract.digest = "0123456789abcdef";
    const InboxConversation wrapped =
        SampleInquiries::flooringConversation(inspection, "c-2", false, at("2026-10-16T10:00:00Z"));
    EXPECT_EQ(wrapped.messages.first().message, "Inspection times request for 80211");
    EXPECT_EQ(wrapped.submission.requestedOutcome, "inspection_options");
    EXPECT_EQ(wrapped.requestedOutcomeLabel, QString("Inspection times"));
    EXPECT_EQ(wrapped.submission.buyer.name, inspection.contact->name);
    EXPECT_EQ(wrapped.submission.buyer.email, inspection.contact->email);
    // The first seven characters go whatever they are.
    EXPECT_EQ(wrapped.contractHash, "789abcdef");
    EXPECT_FALSE(wrapped.requiresHumanApproval);
    EXPECT_EQ(wrapped.id, "c-2");
}

TEST(SampleInquiriesTest, TheGeneralConversationIsForTheModel) {
    const InboxConversation conversation = SampleInquiries::genericConversation();
    EXPECT_FALSE(conversation.isFlooring());
    EXPECT_FALSE(conversation.submission.hasCapabilityRequest);
    // Compared as a list, so the order counts: alphabetical.
    EXPECT_EQ(conversation.submission.answers.keys(), QList<QString>({"city", "project", "timeline"}));
}

TEST(SampleInquiriesTest, TheInspectionWindowMovesPastTheWeekend) {
    const AgentCalendar& denver = AgentClock::calendar();
    struct Case {
        const char* after;
        const char* start;
        const char* end;
    };
    // The window runs from 09:00 to 12:00 whatever the hour of `after`. In the last row the
    // wall-clock time must hold across the change: counting 96 hours from 09:00 on the Thursday
    // would land on 08:00 on Monday.
    const Case cases[] = {
        // A Wednesday: three days on is a Saturday, so the window is on Monday.
        {"2026-10-14T23:30:00-06:00", "2026-10-19T09:00:00-06:00", "2026-10-19T12:00:00-06:00"},
        // A Monday: Thursday.
        {"2026-10-12T08:00:00-06:00", "2026-10-15T09:00:00-06:00", "2026-10-15T12:00:00-06:00"},
        // Three days after a Thursday in October is the Sunday summer time ends; the window is
        // on Monday, in winter time.
        {"2026-10-29T12:00:00-06:00", "2026-11-02T09:00:00-07:00", "2026-11-02T12:00:00-07:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        const FlooringInquiry moved = SampleInquiries::inspection(at(c.after), denver);
        // Guards the first() below, which needs a list with an entry.
        ASSERT_TRUE(moved.preferredWindows && moved.preferredWindows->size() == 1);
        const auto& window = moved.preferredWindows->first();
        // QDateTime compares moments, not offsets or zones, so the zone label needs its own check.
        EXPECT_EQ(window.start, at(c.start));
        EXPECT_EQ(window.end, at(c.end));
        EXPECT_EQ(window.timeZone, "America/Denver");
        EXPECT_EQ(moved.requestId, SampleInquiries::inspection().requestId);
    }
    // The window follows the calendar's zone; its label does not.
    AgentCalendar utc = denver;
    // Changes a copy, because `denver` refers to the calendar the other code shares.
    utc.timeZone = QTimeZone::utc();
    // Copied by value: the inquiry is a temporary that is gone after this statement, so a
    // reference into it would dangle.
    const auto window =
        SampleInquiries::inspection(at("2026-10-14T12:00:00Z"), utc).preferredWindows->first();
    EXPECT_EQ(window.start, at("2026-10-19T09:00:00Z"));
    EXPECT_EQ(window.timeZone, "America/Denver");
}

} // namespace orvane::ORVANE_TEST_FILE
