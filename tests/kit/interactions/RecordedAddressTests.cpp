/*
 * Checks how RecordedAddress validates, splits and rewrites mail addresses, and how
 * InteractionScanAggregate adds up the results of several batches. The address tests are mostly
 * tables of input and expected output. The aggregate tests pair a result with the items it
 * answers, and both go into the same absorb call because an outcome names its item by position.
 * Totals, contacts and unmatched participants build up over the calls, so the order of the calls
 * shapes the expected lists.
 */
#include "kit/interactions/InteractionScanAggregate.h"
#include "kit/interactions/RecordedAddress.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using Parts = RecordedAddress::Parts;

TEST(RecordedAddress, Validity) {
    // The length limit is 320 characters: 318 letters plus "@b" just fit, one more letter does
    // not. Exactly one @ with text on both sides is needed, and blanks, tabs and angle brackets
    // are refused, but letters outside ASCII are accepted.
    const struct {
        QString text;
        bool valid;
    } cases[] = {
        {"ab", false},
        {"a@b", true},
        {QString(318, u'a') + "@b", true},
        {QString(319, u'a') + "@b", false},
        {"a b@c", false},
        {"a\t@c", false},
        {"a<b@c", false},
        {"a@b>", false},
        {"a@b@c", false},
        {"@bc", false},
        {"ab@", false},
        {"ü@ö", true},
        {"ä\u0308@x.y", true}, // a letter with a combining mark counts once
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordedAddress::isValid(c.text), c.valid) << c.text.toStdString();
}

TEST(RecordedAddress, Parse) {
    // The last bracket pair holds the address, and earlier brackets are stripped from the name. A
    // name that is blank or equals the address in any case counts as none. An invalid bracketed
    // part fails the whole text, even if a valid address stands before it. Tabs and line breaks in
    // a name become single blanks.
    const struct {
        QString text;
        std::optional<Parts> expected;
    } cases[] = {
        {"  Ann@Example.COM ", Parts{std::nullopt, "ann@example.com"}},
        {"Ann Lee <ann@x.io>", Parts{"Ann Lee", "ann@x.io"}},
        {"\"Lee, Ann\" <Ann@X.io>", Parts{"Lee, Ann", "ann@x.io"}},
        {"ANN@x.io <ann@x.io>", Parts{std::nullopt, "ann@x.io"}},
        {"\" \" <ann@x.io>", Parts{std::nullopt, "ann@x.io"}},
        {"A <b> Ann <ann@x.io>", Parts{"A b Ann", "ann@x.io"}},
        {"Ann <ann@x.io", std::nullopt},
        {"ann@x.io <not valid>", std::nullopt},
        {"Ann\tO'Neil\nJr <ann@x.io>", Parts{"Ann O'Neil Jr", "ann@x.io"}},
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordedAddress::parse(c.text), c.expected) << c.text.toStdString();
}

TEST(RecordedAddress, WrittenAndMailtoAddresses) {
    // The first argument is the name. When it is null, empty or the address itself, the bare
    // address is written, without brackets.
    EXPECT_EQ(RecordedAddress::written(std::nullopt, " Ann@X.io"), "ann@x.io");
    EXPECT_EQ(RecordedAddress::written(QString(), "ann@x.io"), "ann@x.io");
    EXPECT_EQ(RecordedAddress::written(QString("ANN@X.IO"), "ann@x.io"), "ann@x.io");
    EXPECT_EQ(RecordedAddress::written(QString(" Ann  Lee "), "Ann@X.io"), "Ann Lee <ann@x.io>");

    // The scheme is matched in any case, the query after ? is cut off and %40 is decoded to @
    // before the address is checked. Another scheme, an invalid address or no value gives nullopt.
    EXPECT_EQ(RecordedAddress::address(QString("MAILTO:Ann@X.io?subject=Hi")), "ann@x.io");
    EXPECT_EQ(RecordedAddress::address(QString("mailto:ann%40x.io")), "ann@x.io");
    EXPECT_EQ(RecordedAddress::address(QString("https://x.io")), std::nullopt);
    EXPECT_EQ(RecordedAddress::address(QString("mailto:nobody")), std::nullopt);
    EXPECT_EQ(RecordedAddress::address(std::nullopt), std::nullopt);
}

namespace {

// The index is a position in the item list handed to the same absorb call, not a running number
// over all calls.
RecordedItemOutcome outcome(qint64 index, RecordedInteractionOutcome::Case which) {
    return RecordedItemOutcome{index, which, std::nullopt, {}};
}

// The time of the item has no influence on latestOccurredAt: the next test uses items dated now
// and still expects a moment in 1970, which comes from the sources of the result.
RecordedInteractionItem sent(QList<QString> to) {
    return RecordedInteractionItem::emailSent(RecordedInteractionSource::appleMail,
                                              QDateTime::currentDateTimeUtc(), std::move(to));
}

RecordedInteractionItem received(QString from) {
    return RecordedInteractionItem::emailReceived(RecordedInteractionSource::appleMail,
                                                  QDateTime::currentDateTimeUtc(), std::move(from));
}

} // namespace

TEST(InteractionScanAggregate, CountsContactsAndLatestOccurrence) {
    InteractionScanAggregate aggregate(RecordedInteractionSource::appleMail, {});
    const QDateTime early = QDateTime::fromSecsSinceEpoch(1'000, QTimeZone::utc());
    const QDateTime late = QDateTime::fromSecsSinceEpoch(2'000, QTimeZone::utc());

    RecordedInteractionsResult withCounts;
    withCounts.counts = {{RecordedInteractionOutcome::recorded, 2},
                         {RecordedInteractionOutcome::fromWire("odd"), 1}};
    withCounts.items = {outcome(0, RecordedInteractionOutcome::duplicate)}; // counts win
    withCounts.contacts = {{"c1", "Ann"}, {"c2", "Bo"}};
    // The Gmail entry is nine days later but must be ignored, since the aggregate was made for
    // Apple Mail.
    withCounts.sources = {{RecordedInteractionSource::appleMail, late},
                          {RecordedInteractionSource::gmail, late.addDays(9)}};
    aggregate.absorb(withCounts, {sent({"a@x.io"})});

    // Without counts, the outcomes themselves are tallied: recorded goes from 2 to 3 and duplicate
    // from 0 to 1. Duplicate would reach 2 if the item outcome of the first result had been
    // counted as well.
    RecordedInteractionsResult itemsOnly;
    itemsOnly.items = {outcome(0, RecordedInteractionOutcome::recorded),
                       outcome(1, RecordedInteractionOutcome::duplicate)};
    // A known contact id keeps its first name, and a new one goes to the end.
    itemsOnly.contacts = {{"c1", "Ann renamed"}, {"c3", "Cy"}};
    // An earlier time must not pull the latest one back.
    itemsOnly.sources = {{RecordedInteractionSource::appleMail, early}};
    aggregate.absorb(itemsOnly, {sent({"a@x.io"}), sent({"b@x.io"})});

    EXPECT_EQ(aggregate.counts.value(RecordedInteractionOutcome::recorded), 3);
    EXPECT_EQ(aggregate.counts.value(RecordedInteractionOutcome::duplicate), 1);
    EXPECT_EQ(aggregate.counts.value(RecordedInteractionOutcome::fromWire("odd")), 1);
    EXPECT_EQ(aggregate.contacts, (QList<RecordedContact>{{"c1", "Ann"}, {"c2", "Bo"}, {"c3", "Cy"}}));
    EXPECT_EQ(aggregate.latestOccurredAt, late);
}

TEST(InteractionScanAggregate, UnmatchedParticipants) {
    InteractionScanAggregate aggregate(RecordedInteractionSource::appleMail,
                                       {"Me <ME@x.io>", "not an address"});
    RecordedInteractionsResult result;
    // Indexes -1 and 9 point outside the four items and must be skipped without reading the list.
    // Item 3 was recorded, so its recipient is not unmatched.
    result.items = {outcome(0, RecordedInteractionOutcome::unmatched),
                    outcome(1, RecordedInteractionOutcome::unmatched),
                    outcome(2, RecordedInteractionOutcome::unmatched),
                    outcome(3, RecordedInteractionOutcome::recorded),
                    outcome(-1, RecordedInteractionOutcome::unmatched),
                    outcome(9, RecordedInteractionOutcome::unmatched)};
    // Item 0 gives b and a, item 1 gives b again with a name, item 2 gives a with a name and c.
    // That makes two, two and one. The declined attendee is left out.
    const QList<RecordedInteractionItem> items{
        sent({"me@x.io", "b@x.io", "a@x.io"}),
        received("Bea <b@x.io>"),
        RecordedInteractionItem::meeting(RecordedInteractionSource::appleMail,
                                         QDateTime::currentDateTimeUtc(), {"Ann <a@x.io>", "c@x.io"},
                                         {"declined@x.io"}, "uid"),
        sent({"recorded@x.io"}),
    };
    aggregate.absorb(result, items);
    // b and a twice each, b first seen; a's first name is kept once it has one.
    EXPECT_EQ(aggregate.unmatchedParticipants(), (QList<QString>{"Bea <b@x.io>", "Ann <a@x.io>", "c@x.io"}));

    // A third hit moves a ahead of b, while the different name that comes with it is ignored.
    RecordedInteractionsResult again;
    again.items = {outcome(0, RecordedInteractionOutcome::unmatched)};
    aggregate.absorb(again, {received("Other Name <a@x.io>")});
    EXPECT_EQ(aggregate.unmatchedParticipants().first(), "Ann <a@x.io>");
}

TEST(InteractionScanAggregate, KeepsAThousandAndListsFiveHundred) {
    InteractionScanAggregate aggregate(RecordedInteractionSource::appleMail, {});
    QList<QString> many;
    // One address more than the aggregate holds. The last, p1000, finds it full and is not stored.
    for (int i = 0; i < 1001; ++i)
        many.append(QString("p%1@x.io").arg(i));
    QList<RecordedInteractionItem> items;
    RecordedInteractionsResult result;
    for (qsizetype i = 0; i < many.size(); ++i) {
        items.append(received(many[i]));
        // The outcome's index has to equal the item's position, so both lists grow together.
        result.items.append(outcome(i, RecordedInteractionOutcome::unmatched));
    }
    aggregate.absorb(result, items);
    EXPECT_EQ(aggregate.participants.size(), 1000);
    EXPECT_FALSE(aggregate.participants.contains("p1000@x.io"));

    RecordedInteractionsResult more;
    // A full aggregate still counts addresses it knows, so p999 rises to 2, but p1000 is refused
    // again.
    more.items = {outcome(0, RecordedInteractionOutcome::unmatched),
                  outcome(1, RecordedInteractionOutcome::unmatched)};
    aggregate.absorb(more, {received("p999@x.io"), received("p1000@x.io")});
    const QList<QString> listed = aggregate.unmatchedParticipants();
    EXPECT_EQ(listed.size(), 500);
    // p999 was stored last, so it can lead only if sorting by count comes before the cut to 500.
    // Those with equal counts keep the order in which they were first seen, which puts p0 next.
    EXPECT_EQ(listed[0], "p999@x.io");
    EXPECT_EQ(listed[1], "p0@x.io");
    EXPECT_FALSE(aggregate.participants.contains("p1000@x.io"));
}

} // namespace orvane::ORVANE_TEST_FILE
