/*
 * Pins down how a waiting list is arranged into sections: which items count as overdue at a given
 * moment, how each section is ordered, and when a section is left out. The current time is passed
 * in as an argument, so the tests use one fixed instant and place dates around it in seconds.
 * Items, upcoming items and deals without a next step come from separate fields of the list and
 * end in separate sections.
 */
#include "kit/stores/ActionArranger.h"

#include "tests/kit/stores/ActionsStoreFixture.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using test::instant;
using test::waitingItem;

namespace {

// Every date below is relative to this instant, so boundaries can be tested to the second whatever
// the real clock says.
const QDateTime kNow = instant("2026-03-10T12:00:00Z");

// Negative values lie in the past.
QDateTime fromNow(qint64 seconds) {
    return kNow.addSecs(seconds);
}

QList<QString> keys(const ActionSection& section) {
    QList<QString> result;
    for (const WaitingItem& item : section.items)
        result.append(item.key);
    return result;
}

// Returns a copy of the first section of that kind, or nothing when the arrangement left it out.
std::optional<ActionSection> sectionOf(const QList<ActionSection>& sections, ActionSection::Kind kind) {
    for (const ActionSection& section : sections) {
        if (section.kind == kind)
            return section;
    }
    return std::nullopt;
}

} // namespace

// Replies and inquiries become overdue after more than 86,400 seconds of waiting: exactly a day is
// still in time, one second longer is not. A follow-up goes by its due date alone, must be
// strictly past it, and is never overdue without one, however long it has waited.
TEST(ActionArrangerTest, OverdueBoundariesByType) {
    struct Case {
        const char* name;
        WaitingItem item;
        bool overdue;
    };
    const qint64 day = 86'400;
    // Payments depend on the subject kind, compared with case: "invoice" is overdue even when due
    // in thirty days, while "Invoice" is not even when due yesterday. Quotes, kickoffs and unknown
    // types stay out of overdue at any age tested here.
    const std::vector<Case> cases = {
        {"reply waiting exactly a day",
         waitingItem("a", WaitingItemType::reply, "conversation", fromNow(-day)), false},
        {"reply a second longer", waitingItem("a", WaitingItemType::reply, "conversation", fromNow(-day - 1)),
         true},
        {"inquiry a second longer", waitingItem("a", WaitingItemType::inquiry, "x", fromNow(-day - 1)), true},
        {"follow-up due now",
         waitingItem("a", WaitingItemType::followUp, "follow_up", fromNow(-9 * day), kNow), false},
        {"follow-up due a second ago",
         waitingItem("a", WaitingItemType::followUp, "follow_up", fromNow(-9 * day), fromNow(-1)), true},
        {"follow-up without a due date",
         waitingItem("a", WaitingItemType::followUp, "follow_up", fromNow(-9 * day)), false},
        {"invoice payment due next month",
         waitingItem("a", WaitingItemType::payment, "invoice", kNow, fromNow(30 * day)), true},
        {"payment on an Invoice (other case)",
         waitingItem("a", WaitingItemType::payment, "Invoice", fromNow(-9 * day), fromNow(-day)), false},
        {"payment on a quote", waitingItem("a", WaitingItemType::payment, "quote", fromNow(-9 * day)), false},
        {"old quote", waitingItem("a", WaitingItemType::quote, "quote", fromNow(-90 * day)), false},
        {"old kickoff", waitingItem("a", WaitingItemType::kickoff, "deal", fromNow(-90 * day)), false},
        {"unknown type",
         waitingItem("a", WaitingItemType::fromWire("fax"), "x", fromNow(-90 * day), fromNow(-day)), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ActionArranger::isOverdue(c.item, kNow), c.overdue) << c.name;
        WaitingList list;
        list.items = {c.item};
        // A list with one item must give exactly one section, so an item is neither lost nor shown
        // twice; whatever is not overdue falls to today.
        const auto sections = ActionArranger::arrange(list, kNow);
        ASSERT_EQ(sections.size(), 1) << c.name;
        EXPECT_EQ(sections[0].kind, c.overdue ? ActionSection::Kind::overdue : ActionSection::Kind::today)
            << c.name;
    }
}

// The items are listed roughly in reverse, so an arranger that kept the input order would fail.
// Rank puts replies first, then follow-ups, kickoffs, payments, quotes and unknown types.
TEST(ActionArrangerTest, TodayOrdersByRankThenDateThenKey) {
    WaitingList list;
    list.items = {
        waitingItem("unknown", WaitingItemType::fromWire("fax"), "x", fromNow(-7200)),
        waitingItem("quote", WaitingItemType::quote, "quote", fromNow(-7200)),
        waitingItem("payment", WaitingItemType::payment, "deal", fromNow(-7200)),
        waitingItem("kickoff", WaitingItemType::kickoff, "deal", fromNow(-7200)),
        waitingItem("fu-late", WaitingItemType::followUp, "follow_up", fromNow(-99'000), fromNow(7200)),
        waitingItem("fu-soon", WaitingItemType::followUp, "follow_up", fromNow(-60), fromNow(3600)),
        // No due date: ordered among the follow-ups by when it began waiting.
        waitingItem("fu-undated", WaitingItemType::followUp, "follow_up", fromNow(-600)),
        waitingItem("reply-b", WaitingItemType::reply, "conversation", fromNow(-7200)),
        waitingItem("reply-a", WaitingItemType::reply, "conversation", fromNow(-7200)),
    };
    const auto sections = ActionArranger::arrange(list, kNow);
    ASSERT_EQ(sections.size(), 1);
    // Both replies began waiting at the same moment, so the key decides. Among the follow-ups the
    // dates are 600 s ago for the undated one, then 3600 s and 7200 s ahead; the long wait of
    // "fu-late" does not count, because a due date takes precedence.
    EXPECT_EQ(keys(sections[0]), (QList<QString>{"reply-a", "reply-b", "fu-undated", "fu-soon", "fu-late",
                                                 "kickoff", "payment", "quote", "unknown"}));
}

// Rank plays no part among overdue items. The reply sorts by its start three days ago, and the
// payments by due dates one and thirty days ahead. By waiting time the payments would come out the
// other way round, since "pay-later" began five seconds earlier.
TEST(ActionArrangerTest, OverdueSortsByDueDateOfInvoicePayments) {
    WaitingList list;
    list.items = {
        waitingItem("pay-later", WaitingItemType::payment, "invoice", fromNow(-10), fromNow(86'400 * 30)),
        waitingItem("pay-sooner", WaitingItemType::payment, "invoice", fromNow(-5), fromNow(86'400)),
        waitingItem("old-reply", WaitingItemType::reply, "conversation", fromNow(-86'400 * 3)),
    };
    const auto sections = ActionArranger::arrange(list, kNow);
    ASSERT_EQ(sections.size(), 1);
    EXPECT_EQ(keys(sections[0]), (QList<QString>{"old-reply", "pay-sooner", "pay-later"}));
}

TEST(ActionArrangerTest, SectionsAppearOnlyWhenTheyHoldSomething) {
    WaitingList list;
    list.upcoming = QList<WaitingItem>{};
    // A count of 4 without any deals gives no section: the deals themselves decide, not the
    // number. An upcoming list that is present but empty is treated the same way.
    list.noNextStep = NoNextStepSummary{4, {}};
    EXPECT_TRUE(ActionArranger::arrange(list, kNow).isEmpty());

    // Upcoming items are taken whole, sorted by date, never tested for being overdue.
    list.upcoming = QList<WaitingItem>{
        waitingItem("b", WaitingItemType::followUp, "follow_up", fromNow(-5), fromNow(86'400 * 2)),
        waitingItem("a", WaitingItemType::followUp, "follow_up", fromNow(-5), fromNow(-86'400)),
    };
    // Item "a" was due yesterday and would be overdue among the ordinary items, yet here it stays
    // in comingUp and merely sorts first.
    auto sections = ActionArranger::arrange(list, kNow);
    ASSERT_EQ(sections.size(), 1);
    EXPECT_EQ(sections[0].kind, ActionSection::Kind::comingUp);
    EXPECT_EQ(keys(sections[0]), (QList<QString>{"a", "b"}));

    list.items = {waitingItem("r", WaitingItemType::reply, "conversation", kNow)};
    list.noNextStep = NoNextStepSummary{2, {test::quietDeal("d2"), test::quietDeal("d1")}};
    sections = ActionArranger::arrange(list, kNow);
    // The order of sections is fixed: today, comingUp, noNextStep. With nothing overdue that
    // section is absent rather than empty.
    ASSERT_EQ(sections.size(), 3);
    EXPECT_EQ(sections[0].kind, ActionSection::Kind::today);
    EXPECT_EQ(sections[1].kind, ActionSection::Kind::comingUp);
    ASSERT_EQ(sections[2].kind, ActionSection::Kind::noNextStep);
    // This kind carries its content in deals and leaves items empty, so code that walks the
    // sections has to look at both.
    EXPECT_TRUE(sections[2].items.isEmpty());
    EXPECT_EQ(sections[2].deals[0].id, "d2"); // the service's order
    EXPECT_EQ(sectionOf(sections, ActionSection::Kind::overdue), std::nullopt);
}

// Going through allKinds checks the round trip for every kind listed and fixes their order too.
// Parsing is case-sensitive, so "Today" gives no kind.
TEST(ActionArrangerTest, KindsKeepTheirRawValuesAndTexts) {
    QList<QString> raws;
    for (ActionSection::Kind kind : ActionSection::allKinds()) {
        raws.append(ActionSection::rawValue(kind));
        EXPECT_EQ(ActionSection::kindFromRaw(ActionSection::rawValue(kind)), kind);
    }
    EXPECT_EQ(raws, (QList<QString>{"overdue", "today", "comingUp", "noNextStep"}));
    EXPECT_EQ(ActionSection::kindFromRaw("Today"), std::nullopt);
    EXPECT_EQ(ActionSection::title(ActionSection::Kind::comingUp), "Coming up");
    EXPECT_EQ(ActionSection::description(ActionSection::Kind::overdue),
              "Past due, or waiting longer than a day");
}

} // namespace orvane::ORVANE_TEST_FILE
