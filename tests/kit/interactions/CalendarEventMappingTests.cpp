/*
 * Checks how a calendar event snapshot becomes a recorded meeting, and how a calendar scan keys,
 * splits and ranks what it reads. The first test runs a table of participant lists through
 * CalendarEventMapping, the second varies the identifiers and occurrence dates of one event. The
 * last covers the CalendarScan helpers for long intervals and for the user's own addresses.
 */
#include "kit/interactions/CalendarEventMapping.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

namespace {

const QDateTime kStart(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc());

// The values are given by position, and the last three are all bool. Reordering those fields in
// CalendarParticipant would change their meaning here without a compile error.
CalendarParticipant me(const char* url = "mailto:me@home.io", bool declined = false) {
    return {std::nullopt, QString(url), true, declined, false};
}
// A null name has to become an empty optional. Passing it straight to QString would give a name
// that is present but blank.
CalendarParticipant person(const char* name, const char* url, bool declined = false, bool room = false) {
    return {name ? std::optional<QString>(name) : std::nullopt, QString(url), false, declined, room};
}
// The spaces around the uid are deliberate: the table test expects "uid-1" without them.
CalendarEventSnapshot event(std::optional<CalendarParticipant> organizer, QList<CalendarParticipant> people,
                            bool cancelled = false) {
    return {kStart, kStart, QString(" uid-1 "), QString("cal:uid-1"), cancelled, organizer, people};
}

} // namespace

TEST(CalendarEventMapping, PeopleBecomeAttendeesDeclinedAndOwnAddresses) {
    // An empty attendee list differs from none. The event called off with all guests declined
    // still gives an item, with no attendees, while the same event still on gives no item at all.
    const struct {
        const char* name;
        CalendarEventSnapshot snapshot;
        std::optional<QList<QString>> attendees; // none: no item
        std::optional<QList<QString>> declined;
        std::optional<bool> cancelled;
        QList<QString> own;
    } cases[] = {
        {"organiser is me, one guest",
         event(me(), {person("Ann", "MAILTO:Ann@X.io?subject=hi")}),
         QList<QString>{"Ann <ann@x.io>"},
         std::nullopt,
         std::nullopt,
         {"me@home.io"}},
        {"rooms, bad addresses and repeats are left out",
         event(person("Bo", "mailto:bo@x.io"),
               {me(), person("Room", "mailto:room@x.io", false, true), person(nullptr, "https://x.io"),
                person("Bo again", "mailto:BO@x.io")}),
         QList<QString>{"Bo <bo@x.io>"},
         std::nullopt,
         std::nullopt,
         {"me@home.io"}},
        {"not among the people",
         event(person("Bo", "mailto:bo@x.io"), {person("Cy", "mailto:cy@x.io")}),
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {}},
        {"me without an address",
         event(std::nullopt, {me("https://me"), person("Cy", "mailto:cy@x.io")}),
         QList<QString>{"Cy <cy@x.io>"},
         std::nullopt,
         std::nullopt,
         {}},
        {"called off, everyone else declined",
         event(me(), {person("Cy", "mailto:cy@x.io", true)}, true),
         QList<QString>{},
         QList<QString>{"Cy <cy@x.io>"},
         true,
         {"me@home.io"}},
        {"everyone else declined, still on",
         event(me(), {person("Cy", "mailto:cy@x.io", true)}),
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {"me@home.io"}},
        {"I declined",
         event(me("mailto:me@home.io", true), {person("Cy", "mailto:cy@x.io")}),
         QList<QString>{"Cy <cy@x.io>"},
         std::nullopt,
         true,
         {"me@home.io"}},
        {"no people", event(std::nullopt, {}), std::nullopt, std::nullopt, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CalendarEventMapping mapping(c.snapshot);
        // Checked before the item, because own addresses are reported even when there is no item,
        // as in the row "everyone else declined, still on".
        EXPECT_EQ(mapping.ownAddresses, c.own);
        // A mismatch ends the whole test, including the rows after it. Without the stop, a row
        // that expects an item could go on to read fields of an item that should not exist.
        ASSERT_EQ(mapping.item.has_value(), c.attendees.has_value());
        if (!mapping.item)
            continue;
        EXPECT_EQ(mapping.item->kind, RecordedInteractionKind::meeting);
        EXPECT_EQ(mapping.item->source, RecordedInteractionSource::appleCalendar);
        EXPECT_EQ(mapping.item->attendees, c.attendees);
        EXPECT_EQ(mapping.item->declined, c.declined);
        // True when the event was called off or when the user declined it. In the other rows the
        // value is absent, not false.
        EXPECT_EQ(mapping.item->cancelled, c.cancelled);
        EXPECT_EQ(mapping.item->eventUid, "uid-1");
        EXPECT_EQ(mapping.item->providerId, "cal:uid-1");
    }
}

TEST(CalendarEventMapping, IdentifiersAndOccurrences) {
    auto snapshot = event(me(), {person("Ann", "mailto:ann@x.io")});
    // A blank external identifier counts as missing. With no event identifier either, nothing
    // identifies the event, so no item is made.
    snapshot.externalIdentifier = "  ";
    snapshot.eventIdentifier = std::nullopt;
    EXPECT_FALSE(CalendarEventMapping(snapshot).item);

    snapshot.eventIdentifier = "e1";
    // An occurrence date 400 ms from the start counts as the start itself, so no separate
    // occurrence is recorded. One a full day away is kept.
    snapshot.occurrenceDate = kStart.addMSecs(400);
    EXPECT_EQ(CalendarEventMapping(snapshot).item->occurrenceStart, std::nullopt);
    snapshot.occurrenceDate = kStart.addDays(1);
    // Copies the item out, because the temporary mapping that owns it is gone at the end of this
    // statement.
    const auto item = *CalendarEventMapping(snapshot).item;
    EXPECT_EQ(item.occurrenceStart, kStart.addDays(1));
    EXPECT_EQ(item.eventUid, std::nullopt);

    // Two occurrences of one weekly event stay apart; the same one read twice does not.
    auto other = snapshot;
    // Day 8 is one week after the occurrence on day 1 held in item.
    other.occurrenceDate = kStart.addDays(8);
    EXPECT_NE(CalendarScan::itemKey(item), CalendarScan::itemKey(*CalendarEventMapping(other).item));
    EXPECT_EQ(CalendarScan::itemKey(item), CalendarScan::itemKey(*CalendarEventMapping(snapshot).item));
}

TEST(CalendarEventMapping, PiecesAndOwnAddressRanking) {
    const qint64 day = 86'400;
    // An interval of exactly 1095 days stays in one piece.
    EXPECT_EQ(CalendarScan::splitInterval({kStart, kStart.addSecs(1095 * day)}).size(), 1);
    // 3650 days need four pieces: the third ends at 3 × 1095 = 3285 days, and the last covers the
    // remaining 365.
    const auto pieces = CalendarScan::splitInterval({kStart, kStart.addSecs(3650 * day)});
    ASSERT_EQ(pieces.size(), 4);
    EXPECT_EQ(pieces[2].end, kStart.addSecs(3285 * day));
    EXPECT_EQ(pieces[3].end, kStart.addSecs(3650 * day));

    // Higher counts come first and ties go by address: a and b both have 7, so a leads, and c with
    // 3 is last.
    EXPECT_EQ(CalendarScan::rankOwnAddresses({{"b@x.io", 7}, {"c@x.io", 3}, {"a@x.io", 7}}),
              (QList<QString>{"a@x.io", "b@x.io", "c@x.io"}));
}

} // namespace orvane::ORVANE_TEST_FILE
