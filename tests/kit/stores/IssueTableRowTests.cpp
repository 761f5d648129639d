/*
 * Checks how a table row is resolved from an issue and the workspace directory, how rows are
 * ordered, and how the row cache reuses them. The cache tests compare its answer with an uncached
 * build of the same list, then read counters for rows made, lists kept and bytes held. Those
 * counters describe the state left by earlier calls on the same cache, so the order of calls is
 * part of what each test states. The last test covers the plain string comparison on its own.
 */
#include "kit/stores/IssueTableRow.h"
#include "tests/kit/stores/IssueStoresFixture.h"

#include <gtest/gtest.h>
#include <limits>

namespace orvane::ORVANE_TEST_FILE {

namespace {

// Gives the shared directory the values the row tests look for: a colour on the second status and
// the first label, and two people, one of them without a name. Other tests replace the users again
// to get a directory that differs in a person's name alone.
WorkspaceLookup tableLookup() {
    WorkspaceMeta meta = test::issueDirectory();
    meta.statuses[1].color = QStringLiteral("#3366ff");
    meta.users = {User{"u-ada", "ada@example.com", QStringLiteral("Ada"), {}, {}},
                  User{"u-nameless", "zed@example.com", std::nullopt, {}, {}}};
    meta.labels[0].color = QStringLiteral("#ff0000");
    return WorkspaceLookup(meta);
}

// Takes the priority as its wire string, so a test can also pass one that no known priority
// matches, such as "someday".
IssueListItem withPriority(const QString& id, const QString& statusId, const QString& priority) {
    IssueListItem item = test::makeItem(id, statusId);
    item.issue.priority = IssuePriority::fromWire(priority);
    return item;
}

QStringList idsOf(const QList<IssueTableRow>& rows) {
    QStringList ids;
    for (const IssueTableRow& row : rows)
        ids.append(row.id);
    return ids;
}

} // namespace

TEST(IssueTableRowMake, ResolvesStatusAssigneeLabelsAndDueDayFromTheDirectory) {
    const WorkspaceLookup lookup = tableLookup();
    IssueListItem item = withPriority("i1", "s-todo", "high");
    item.issue.assigneeId = QStringLiteral("u-ada");
    item.issue.dueDate = CalendarDay{2026, 3, 10};
    item.labels = {lookup.labels()[0], lookup.labels()[1]};

    // The zone is passed explicitly because the due day has no time of its own: the row turns it
    // into noon of that day in the given zone, here 12:00 UTC on 10 March.
    const IssueTableRow row = IssueTableRow::make(item, lookup, QTimeZone::utc());
    EXPECT_EQ(row.identifier, "ORVN-i1");
    EXPECT_EQ(row.statusName, "Todo");
    EXPECT_EQ(row.statusType, OrvaneStatusType::unstarted);
    EXPECT_EQ(row.statusColorHex, QStringLiteral("#3366ff"));
    EXPECT_EQ(row.statusPosition, 1);
    EXPECT_EQ(row.priority, OrvanePriority::high);
    // Ranks grow as urgency falls: high gives 1 here and no priority gives 4 in the next test, so
    // an ascending sort puts pressing issues first.
    EXPECT_EQ(row.priorityRank, 1);
    EXPECT_EQ(row.assigneeName, QStringLiteral("Ada"));
    EXPECT_EQ(row.assigneeEmail, QStringLiteral("ada@example.com"));
    EXPECT_EQ(row.assigneeSort, "Ada");
    ASSERT_EQ(row.labels.size(), 2);
    EXPECT_EQ(row.labels[0].name, "Bug");
    EXPECT_EQ(row.labels[0].colorHex, QStringLiteral("#ff0000"));
    // The joined text follows the order of the item's own labels.
    EXPECT_EQ(row.labelsText, "Bug, Feature");
    EXPECT_EQ(row.dueSort, QDateTime(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc()));
}

TEST(IssueTableRowMake, RecordsMissingFromTheDirectoryStillGiveARow) {
    const WorkspaceLookup lookup = tableLookup();
    // Neither this status, this priority nor the assignee set below can be resolved, so each
    // fallback of make() is reached in one row.
    IssueListItem item = withPriority("i1", "s-gone", "someday");
    item.issue.assigneeId = QStringLiteral("u-gone");
    const IssueTableRow row = IssueTableRow::make(item, lookup);
    EXPECT_EQ(row.statusName, "Unknown");
    EXPECT_EQ(row.statusType, OrvaneStatusType::unstarted);
    EXPECT_FALSE(row.statusColorHex);
    // The largest int places an unknown status after the known ones in an ascending sort.
    EXPECT_EQ(row.statusPosition, std::numeric_limits<int>::max());
    EXPECT_EQ(row.priority, OrvanePriority::noPriority); // an unknown wire priority
    EXPECT_EQ(row.priorityRank, 4);
    // The id is kept although nobody was found for it; just the name and e-mail stay empty.
    EXPECT_EQ(row.assigneeId, QStringLiteral("u-gone"));
    EXPECT_FALSE(row.assigneeName);
    EXPECT_FALSE(row.assigneeEmail);
    // "~" has a higher code point than the ASCII letters and digits, so under plainLess a row
    // without a resolved person comes after names and addresses written in them.
    EXPECT_EQ(row.assigneeSort, "~");
    EXPECT_TRUE(row.labelsText.isEmpty());
    // An issue without a due day gets a far date instead of an empty one, which sorts it after
    // dated issues.
    EXPECT_EQ(row.dueSort, IssueTableRow::distantFuture());

    // Someone without a name sorts by e-mail and shows no name.
    item.issue.assigneeId = QStringLiteral("u-nameless");
    const IssueTableRow nameless = IssueTableRow::make(item, lookup);
    EXPECT_FALSE(nameless.assigneeName);
    EXPECT_EQ(nameless.assigneeEmail, QStringLiteral("zed@example.com"));
    EXPECT_EQ(nameless.assigneeSort, "zed@example.com");
}

TEST(IssueTableRowRows, BaseOrderIsWorkflowPositionThenPriorityWithTiesInListOrder) {
    const WorkspaceLookup lookup = tableLookup();
    const QList<IssueListItem> items = {
        withPriority("i1", "s-gone", "urgent"),    withPriority("i2", "s-doing", "low"),
        withPriority("i3", "s-todo", "none"),      withPriority("i4", "s-todo", "urgent"),
        withPriority("i5", "s-backlog", "medium"), withPriority("i6", "s-todo", "urgent"),
        withPriority("i7", "s-todo", "high"),      withPriority("i8", "s-doing", "low"),
    };
    EXPECT_EQ(idsOf(IssueTableRow::rows(items, lookup)),
              QStringList({"i5", "i4", "i6", "i7", "i3", "i2", "i8", "i1"}));
}

TEST(IssueTableRowCache, GivesTheRowsOfAFreshBuildAndMakesOnlyWhatChanged) {
    WorkspaceLookup lookup = tableLookup();
    const QStringList statuses{"s-todo", "s-doing", "s-done", "s-backlog"};
    const QStringList priorities{"none", "low", "medium", "high", "urgent"};
    QList<IssueListItem> all;
    // Over the size at which the rows are made on several threads.
    for (int i = 0; i < IssueTableRowCache::parallelFrom + 500; ++i) {
        // Statuses repeat every 4 issues and priorities every 5, so any 20 issues in a row cover
        // all pairs. Issue 1, for example, gets s-doing and, as 7 % 5 is 2, medium.
        IssueListItem item = withPriority(QString("i%1").arg(i), statuses[i % 4], priorities[(i * 7) % 5]);
        // Issues whose number divides by 3 have no assignee. The narrowed list below takes exactly
        // those, so none of its rows names Ada.
        item.issue.assigneeId = i % 3 ? std::optional<QString>("u-ada") : std::nullopt;
        all.append(item);
    }
    QList<IssueListItem> narrowed;
    for (int i = 0; i < all.size(); i += 3)
        narrowed.append(all[i]);
    // A copy, so the two edits leave the narrowed list as the cache saw it. Issue 27 at index 9
    // starts in s-backlog, so the new status is a real change.
    QList<IssueListItem> edited = narrowed;
    edited[5].issue.title = "Renamed";
    edited[9].issue.statusId = "s-done";
    QList<IssueListItem> retitled = all;
    for (IssueListItem& item : retitled)
        item.issue.title += " (moved)";

    IssueTableRowCache cache;
    struct Step {
        const char* what;
        const QList<IssueListItem>* items;
        qsizetype made;
    };
    // Each step runs on the cache the steps before it left behind, so they can't be reordered
    // without working out the expected counts again. The last step makes nothing only if the first
    // list outlived the retitled one, whose rows all differ from it.
    const QList<Step> steps{{"first list", &all, all.size()},
                            {"narrowed", &narrowed, 0},
                            {"two issues changed", &edited, 2},
                            // The first list is still kept, its two issues as they were.
                            {"widened again", &all, 0},
                            {"every title changed", &retitled, retitled.size()},
                            {"back to the first list", &all, 0}};
    for (const Step& step : steps) {
        EXPECT_EQ(cache.rows(*step.items, lookup, QTimeZone::utc()),
                  IssueTableRow::rows(*step.items, lookup, QTimeZone::utc()))
            << step.what;
        // madeLast() speaks of the latest rows() call, so it is read before the next step asks for
        // rows.
        EXPECT_EQ(cache.madeLast(), step.made) << step.what;
    }
    // A renamed person is a new directory: every row is made again.
    WorkspaceMeta meta = test::issueDirectory();
    meta.users = {User{"u-ada", "ada@example.com", QStringLiteral("Ada L."), {}, {}}};
    lookup = WorkspaceLookup(meta);
    EXPECT_EQ(cache.rows(narrowed, lookup, QTimeZone::utc()),
              IssueTableRow::rows(narrowed, lookup, QTimeZone::utc()));
    // No row of this list shows the renamed person, yet all are made again: reuse depends on the
    // directory as a whole, not on whether a row's own values changed.
    EXPECT_EQ(cache.madeLast(), narrowed.size());
}

// A list grown by a later page holds every row of the list it grew from: that one is let go,
// and returning to it takes every row from the grown one. A list whose issues changed on the
// way stays kept beside it.
TEST(IssueTableRowCache, AListGrownByAPageStandsForTheListItGrewFrom) {
    const WorkspaceLookup lookup = tableLookup();
    const QList<IssueListItem> first = test::makeItems(0, 120);
    struct Case {
        const char* what;
        bool editEarlier;
        qsizetype kept;
    };
    // The page adds 50 issues, so 50 rows are made and one list stays kept. Renaming issue 7 as
    // well makes 51, and the grown list no longer holds the old row, so the first list has to stay
    // kept too.
    for (const Case& c : {Case{"grown by a page", false, 1}, Case{"an earlier issue changed too", true, 2}}) {
        QList<IssueListItem> grown = first + test::makeItems(120, 50);
        if (c.editEarlier)
            grown[7].issue.title = "Renamed";
        IssueTableRowCache cache;
        // The result is ignored: this call just fills the cache with the list that the next one
        // grows from.
        cache.rows(first, lookup, QTimeZone::utc());
        EXPECT_EQ(cache.rows(grown, lookup, QTimeZone::utc()),
                  IssueTableRow::rows(grown, lookup, QTimeZone::utc()))
            << c.what;
        EXPECT_EQ(cache.madeLast(), c.editEarlier ? 51 : 50) << c.what;
        EXPECT_EQ(cache.keptLists(), c.kept) << c.what;
        EXPECT_EQ(cache.rows(first, lookup, QTimeZone::utc()),
                  IssueTableRow::rows(first, lookup, QTimeZone::utc()))
            << c.what;
        // Both cases make nothing on the way back, but from different sources: the grown list's
        // rows in the first case, the separately kept first list in the second.
        EXPECT_EQ(cache.madeLast(), 0) << c.what;
    }
}

// The lists before the newest are kept while their bytes stay within the newest list's: with
// three lists of as many distinct issues, the oldest is let go and the one before kept.
TEST(IssueTableRowCache, ListsShownBeforeAreBoundedByBytesOldestFirst) {
    const WorkspaceLookup lookup = tableLookup();
    constexpr int size = 6'000;
    const QList<QList<IssueListItem>> lists{test::makeItems(0, size), test::makeItems(size, size),
                                            test::makeItems(2 * size, size)};
    IssueTableRowCache cache;
    cache.rows(lists[0], lookup, QTimeZone::utc());
    // Measured while a single list is kept, so it serves as the unit for the bounds below.
    const qsizetype one = cache.keptBytes();
    // Under the floor the byte bound would not decide what is let go and the counts below would
    // prove nothing, so the test stops here if the lists are too small.
    ASSERT_GT(one, IssueTableRowCache::keptFloorBytes) << "the lists must outgrow the floor";
    cache.rows(lists[1], lookup, QTimeZone::utc());
    cache.rows(lists[2], lookup, QTimeZone::utc());
    EXPECT_EQ(cache.keptLists(), 2);
    EXPECT_LE(cache.keptBytes(), 2 * one);
    struct Step {
        qsizetype list;
        qsizetype made;
    };
    // The second list is kept; the first was let go; the third is kept behind the second.
    for (const Step& step : {Step{1, 0}, Step{0, size}, Step{1, 0}}) {
        EXPECT_EQ(cache.rows(lists[step.list], lookup, QTimeZone::utc()),
                  IssueTableRow::rows(lists[step.list], lookup, QTimeZone::utc()))
            << "list " << step.list;
        EXPECT_EQ(cache.madeLast(), step.made) << "list " << step.list;
        EXPECT_LE(cache.keptBytes(), 2 * one);
    }
}

// A build on the worker threads gives the same rows and is kept for the next list, unless the
// directory changed while it ran.
TEST(IssueTableRowCache, ABuildOffThisThreadIsKeptOnlyForTheDirectoryItBeganWith) {
    const WorkspaceLookup lookup = tableLookup();
    QList<IssueListItem> items;
    for (int i = 0; i < 40; ++i) {
        items.append(withPriority(QString("i%1").arg(i), i % 2 ? "s-todo" : "s-done", "high"));
        // With Ada on every issue, a rename changes every row, so rows of the old directory could
        // not pass for rows of the new one.
        items.back().issue.assigneeId = "u-ada";
    }
    const QList<IssueTableRow> expected = IssueTableRow::rows(items, lookup, QTimeZone::utc());

    IssueTableRowCache cache;
    QFuture<IssueTableRowCache::Build> built = cache.rowsLater(items, lookup, QTimeZone::utc());
    built.waitForFinished();
    EXPECT_EQ(built.result().rows(), expected);
    // The finished build is handed to the cache here, on the test's own thread; the next rows()
    // call for the same list then makes nothing.
    cache.keep(built.result());
    EXPECT_EQ(cache.rows(items, lookup, QTimeZone::utc()), expected);
    EXPECT_EQ(cache.madeLast(), 0);

    WorkspaceMeta meta = test::issueDirectory();
    meta.users = {User{"u-ada", "ada@example.com", QStringLiteral("Ada L."), {}, {}}};
    const WorkspaceLookup renamed(meta);
    QFuture<IssueTableRowCache::Build> stale = cache.rowsLater(items, lookup, QTimeZone::utc());
    stale.waitForFinished();
    // Asking with the renamed directory between the start of the build and keep() is what makes
    // that build stale.
    EXPECT_EQ(cache.rows(items, renamed, QTimeZone::utc()),
              IssueTableRow::rows(items, renamed, QTimeZone::utc()));
    cache.keep(stale.result()); // begun with the old directory: dropped
    EXPECT_EQ(cache.rows(items, renamed, QTimeZone::utc()),
              IssueTableRow::rows(items, renamed, QTimeZone::utc()));
    // Zero also shows that the dropped build did not displace the rows already kept for the
    // renamed directory.
    EXPECT_EQ(cache.madeLast(), 0);
}

TEST(IssueTableRowPlainLess, ComparesByCodePointWithoutCollation) {
    struct Case {
        QString a;
        QString b;
        bool less;
    };
    // The last two cases tell code points from UTF-16 units. U+1F600 is stored as the surrogates
    // D83D DE00, which are lower than both FFFD and E000, so a unit by unit comparison would turn
    // both results round.
    const QList<Case> cases = {
        {"ORVN-10", "ORVN-9", true}, // no numeric ordering
        {"Zeta", "alpha", true},     // capitals first
        {"same", "same", false},     // equal: neither first
        {"abc", "abcd", true},       // a prefix comes first
        {"~", "ada@example.com", false},
        {QString::fromUtf8("\xef\xbf\xbd"), QString::fromUtf8("\xf0\x9f\x98\x80"), true},  // U+FFFD < U+1F600
        {QString::fromUtf8("\xf0\x9f\x98\x80"), QString::fromUtf8("\xee\x80\x80"), false}, // U+1F600 > U+E000
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IssueTableRow::plainLess(c.a, c.b), c.less)
            << c.a.toStdString() << " < " << c.b.toStdString();
    }
}

} // namespace orvane::ORVANE_TEST_FILE
