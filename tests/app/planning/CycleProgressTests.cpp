/*
 * Checks the arithmetic behind a cycle's progress chart and its breakdown. Issues, the present
 * moment and the time zone are passed in, so the results do not depend on the machine's clock.
 * CycleProgress::make() turns them into headline counts and points per series and day, which
 * series() and days() pull apart for comparison. Status ids such as s-done get their meaning from
 * the shared lookup(). The last test covers CycleBreakdown::groups() and the view that prints its
 * rows.
 */
#include "app/planning/CycleProgress.h"
#include "tests/kit/stores/IssueStoresFixture.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

namespace {

using test::makeItem;

const QTimeZone berlin("Europe/Berlin");

// A wall-clock time in `zone`.
QDateTime at(const QString& text, const QTimeZone& zone = berlin) {
    return QDateTime(QDate::fromString(text.left(10), Qt::ISODate),
                     QTime::fromString(text.mid(11), Qt::ISODate), zone);
}

Cycle cycle(const QDateTime& starts, const QDateTime& ends) {
    Cycle c;
    c.id = "c1";
    c.startsAt = starts;
    c.endsAt = ends;
    return c;
}

IssueListItem issue(const QString& id, const QString& status, const QDateTime& created,
                    std::optional<QDateTime> started = {}, std::optional<QDateTime> completed = {},
                    std::optional<QDateTime> canceled = {}) {
    IssueListItem item = makeItem(id, status);
    item.issue.createdAt = created;
    item.issue.startedAt = started;
    item.issue.completedAt = completed;
    item.issue.canceledAt = canceled;
    return item;
}

// The values of one series, day by day.
QList<qint64> series(const CycleProgress& progress, CycleProgress::Series which) {
    QList<qint64> values;
    for (const auto& point : progress.points)
        if (point.series == which)
            values.append(point.value);
    return values;
}

QList<QDate> days(const CycleProgress& progress, const QTimeZone& zone) {
    QList<QDate> result;
    // Looks at one series alone, since a day has a point in several series and would otherwise be
    // repeated.
    for (const auto& point : progress.points)
        if (point.series == CycleProgress::Series::scope)
            result.append(point.day.toTimeZone(zone).date());
    return result;
}

const WorkspaceLookup& lookup() {
    static const WorkspaceLookup value(test::issueDirectory());
    return value;
}

} // namespace

TEST(CycleProgressTest, HeadlineCountsFollowStatusTypesAndDailyCountsFollowTimestamps) {
    const QDateTime created = at("2025-03-01T09:00:00");
    const QList<IssueListItem> items{
        issue("i1", "s-done", created, at("2025-03-03T10:00:00"), at("2025-03-04T10:00:00")),
        issue("i2", "s-doing", created, at("2025-03-04T10:00:00")),
        // Completed without a start: started from its completion on.
        issue("i3", "s-done", created, std::nullopt, at("2025-03-05T10:00:00")),
        // Started once, moved back: in the started line, not in the headline.
        issue("i4", "s-todo", created, at("2025-03-03T12:00:00")),
        issue("i5", "s-canceled", created, std::nullopt, std::nullopt, at("2025-03-04T08:00:00")),
        issue("i6", "s-unknown", at("2025-03-04T09:00:00")),
    };
    const auto progress = CycleProgress::make(cycle(at("2025-03-02T09:00:00"), at("2025-03-09T18:00:00")),
                                              items, at("2025-03-05T15:00:00"), lookup(), berlin);
    // The canceled i5 takes the scope from six to five; i6 counts although its status is unknown.
    // i2 is under way, i1 and i3 are done. These follow the present status, not the timestamps.
    EXPECT_EQ(progress.scope, 5);
    EXPECT_EQ(progress.started, 1);
    EXPECT_EQ(progress.completed, 2);
    EXPECT_EQ(days(progress, berlin),
              (QList<QDate>{QDate(2025, 3, 2), QDate(2025, 3, 3), QDate(2025, 3, 4), QDate(2025, 3, 5)}))
        << "the lines stop at today";
    EXPECT_EQ(series(progress, CycleProgress::Series::scope), (QList<qint64>{5, 5, 5, 5}))
        << "i5 leaves on the day it was canceled, i6 joins on the day it was made";
    // i1 and i4 start on the 3rd, i2 on the 4th, and i3 joins on the 5th through its completion:
    // 0, 2, 3, 4, while the headline says 1.
    EXPECT_EQ(series(progress, CycleProgress::Series::started), (QList<qint64>{0, 2, 3, 4}));
    EXPECT_EQ(series(progress, CycleProgress::Series::completed), (QList<qint64>{0, 0, 1, 2}));
    EXPECT_EQ(progress.end.toTimeZone(berlin).date(), QDate(2025, 3, 9));
    EXPECT_EQ(progress.chartTop(), 5);
    EXPECT_EQ(progress.points.first().id(),
              "Scope-" + QString::number(progress.start.toSecsSinceEpoch()) + ".0");
}

TEST(CycleProgressTest, DaysAreCutAtLocalMidnightAcrossAClockChange) {
    // Berlin moves its clocks forward in the night to 30 March 2025: that day has 23 hours.
    const QDateTime created = at("2025-03-20T09:00:00");
    // One minute before midnight and exactly at it. Stepping 24 hours from the start of 30 March
    // would land at 01:00 on the 31st, so early would be counted a day too soon and the series
    // would read 0, 2, 2, 2.
    const QList<IssueListItem> items{
        issue("late", "s-done", created, std::nullopt, at("2025-03-30T23:59:00")),
        issue("early", "s-done", created, std::nullopt, at("2025-03-31T00:00:00")),
    };
    const auto progress = CycleProgress::make(cycle(at("2025-03-29T10:00:00"), at("2025-04-01T10:00:00")),
                                              items, at("2025-04-10T12:00:00"), lookup(), berlin);
    EXPECT_EQ(days(progress, berlin),
              (QList<QDate>{QDate(2025, 3, 29), QDate(2025, 3, 30), QDate(2025, 3, 31), QDate(2025, 4, 1)}));
    for (const auto& point : progress.points)
        EXPECT_EQ(point.day.toTimeZone(berlin).time(), QTime(0, 0));
    EXPECT_EQ(series(progress, CycleProgress::Series::completed), (QList<qint64>{0, 1, 2, 2}));
}

TEST(CycleProgressTest, TheSameInstantsFallOnOtherDaysInAnotherZone) {
    const QTimeZone utc = QTimeZone::utc();
    const QTimeZone tokyo("Asia/Tokyo");
    const QList<IssueListItem> items{
        issue("i1", "s-done", at("2025-03-01T00:00:00", utc), std::nullopt, at("2025-03-10T20:00:00", utc))};
    // Noon UTC is 21:00 in Tokyo, so both bounds keep their dates in either zone and the
    // completion alone changes its day.
    const Cycle c = cycle(at("2025-03-09T12:00:00", utc), at("2025-03-12T12:00:00", utc));
    const QDateTime now = at("2025-03-20T00:00:00", utc);
    EXPECT_EQ(series(CycleProgress::make(c, items, now, lookup(), utc), CycleProgress::Series::completed),
              (QList<qint64>{0, 1, 1, 1}));
    // 20:00 UTC on the 10th is 05:00 on the 11th in Tokyo.
    EXPECT_EQ(series(CycleProgress::make(c, items, now, lookup(), tokyo), CycleProgress::Series::completed),
              (QList<qint64>{0, 0, 1, 1}));
}

TEST(CycleProgressTest, ACycleNotBegunShowsTodaysCountsAtItsBounds) {
    const QDateTime now = at("2025-03-05T15:00:00");
    const QList<IssueListItem> items{
        issue("i1", "s-doing", at("2025-03-01T09:00:00"), at("2025-03-04T09:00:00")),
        issue("i2", "s-todo", at("2025-03-05T16:00:00"))};
    const auto later = CycleProgress::make(cycle(at("2025-03-06T09:00:00"), at("2025-03-07T09:00:00")), items,
                                           now, lookup(), berlin);
    // A cycle that starts on a later day has points at its first and last day, both with the
    // present counts. i2 is made an hour after now, so the scope is 1.
    EXPECT_EQ(days(later, berlin), (QList<QDate>{QDate(2025, 3, 6), QDate(2025, 3, 7)}));
    EXPECT_EQ(series(later, CycleProgress::Series::scope), (QList<qint64>{1, 1})) << "counted as of now";
    EXPECT_EQ(series(later, CycleProgress::Series::started), (QList<qint64>{1, 1}));

    // Starting later today counts as begun, because days are compared and not times. The day is
    // counted to its end, so i2 at 16:00 is included and the scope is 2.
    const auto laterToday = CycleProgress::make(cycle(at("2025-03-05T20:00:00"), at("2025-03-05T21:00:00")),
                                                items, now, lookup(), berlin);
    EXPECT_EQ(days(laterToday, berlin), (QList<QDate>{QDate(2025, 3, 5)})) << "begun by the day";
    EXPECT_EQ(series(laterToday, CycleProgress::Series::scope), (QList<qint64>{2}));

    // An end before the start is pulled up to the start, which leaves one day. With no issues the
    // chart's top is still 1.
    const auto empty = CycleProgress::make(cycle(at("2025-03-01T09:00:00"), at("2025-02-20T09:00:00")), {},
                                           now, lookup(), berlin);
    EXPECT_EQ(empty.end, empty.start);
    EXPECT_EQ(series(empty, CycleProgress::Series::scope), (QList<qint64>{0}));
    EXPECT_EQ(empty.chartTop(), 1);
    EXPECT_EQ(empty.percent(0), 0);
}

TEST(CycleProgressTest, PercentRoundsHalvesAwayFromZero) {
    struct Case {
        qint64 count;
        qint64 scope;
        qint64 percent;
    };
    // 1 of 8 is 12.5 and goes to 13, where rounding halves to even would give 12; 3 of 8 is 37.5
    // and goes to 38. A scope of 0 gives 0 instead of a division by zero.
    for (const Case& c : {Case{1, 3, 33}, Case{2, 3, 67}, Case{1, 8, 13}, Case{3, 8, 38}, Case{0, 0, 0}}) {
        CycleProgress progress;
        progress.scope = c.scope;
        EXPECT_EQ(progress.percent(c.count), c.percent) << c.count << " of " << c.scope;
    }
}

TEST(CycleBreakdownTest, GroupsByKindInTheirOrder) {
    const Label site = test::makeLabel("l1", "Site");
    const Label materials = test::makeLabel("l2", "Materials");
    auto make = [&](const QString& id, const QString& status, std::optional<QString> assignee,
                    const char* priority, std::optional<QString> project, QList<Label> labels) {
        IssueListItem item = makeItem(id, status, test::kNow, labels);
        item.issue.assigneeId = assignee;
        item.issue.priority = IssuePriority::fromWire(QString::fromLatin1(priority));
        item.issue.projectId = project;
        return item;
    };
    const QList<IssueListItem> items{
        make("i1", "s-done", QString("ghost"), "low", QString("p1"), {site, materials}),
        make("i2", "s-todo", std::nullopt, "urgent", QString("gone"), {site}),
        make("i3", "s-done", std::nullopt, "whenever", std::nullopt, {}),
        make("i4", "s-canceled", std::nullopt, "high", std::nullopt, {materials}),
    };
    Project p1;
    p1.id = "p1";
    p1.name = "Kitchen";
    using Group = CycleBreakdown::Group;
    using Kind = CycleBreakdown::Kind;
    // A group holds its key, title, number of issues and how many are done. The canceled i4 counts
    // in no kind. i2 and i3 have no assignee and i3 is done, hence 2 and 1; ghost is an id the
    // lookup does not know.
    EXPECT_EQ(CycleBreakdown::groups(Kind::assignees, items, lookup(), {p1}),
              (QList<Group>{{"none", "Unassigned", 2, 1}, {"ghost", "Unknown", 1, 1}}));
    // An issue counts once for each of its labels, so i1 is in both groups, and i3 without labels
    // is in neither.
    EXPECT_EQ(CycleBreakdown::groups(Kind::labels, items, lookup(), {p1}),
              (QList<Group>{{"l1", "Site", 2, 1}, {"l2", "Materials", 1, 1}}));
    EXPECT_EQ(
        CycleBreakdown::groups(Kind::priority, items, lookup(), {p1}),
        (QList<Group>{{"none", "No priority", 1, 1}, {"urgent", "Urgent", 1, 0}, {"low", "Low", 1, 1}}));
    // i2 points to a project that is not in the list given. Its group has the same title as that
    // of i3, which has no project, but the keys keep them apart.
    EXPECT_EQ(
        CycleBreakdown::groups(Kind::projects, items, lookup(), {p1}),
        (QList<Group>{{"p1", "Kitchen", 1, 1}, {"gone", "No project", 1, 0}, {"none", "No project", 1, 1}}));

    CycleBreakdownView view(items, lookup(), {p1});
    EXPECT_EQ(view.rowTexts(), (QStringList{"Unassigned 1/2", "Unknown 1/1"}));
    // The canceled issue does carry a label, but with it left out nothing remains to group, and
    // the view prints its placeholder line.
    CycleBreakdownView none({items[3]}, lookup(), {});
    none.setKind(Kind::labels);
    EXPECT_EQ(none.rowTexts(), QStringList{"No labels to show."});
}

} // namespace orvane::ORVANE_TEST_FILE
