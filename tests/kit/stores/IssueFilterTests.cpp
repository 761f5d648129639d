/*
 * Checks the rules behind the issue list that need no service: how a filter becomes a cache key
 * and a query, which issues count as stale, and how rows fall into status groups that can be
 * collapsed. Most cases build a value, call one function and compare the result. The grouping
 * cases take their statuses from the shared test directory or from an empty lookup. The last case
 * goes through IssueStore's static helpers and a Settings object, where collapse marks are stored
 * and a change signal is expected.
 */
#include "kit/stores/IssueFilter.h"
#include "kit/stores/IssueGrouping.h"
#include "kit/stores/IssueStore.h"

#include "kit/app/Settings.h"
#include "tests/kit/stores/IssueStoresFixture.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QUuid>

namespace orvane::ORVANE_TEST_FILE {

using test::kNow;
using test::makeItem;
using test::makeStatus;

namespace {

QString itemsText(const QList<QueryItem>& items) {
    QStringList parts;
    for (const QueryItem& item : items)
        parts.append(item.name + "=" + item.value.value_or("<none>"));
    return parts.join("&");
}

} // namespace

TEST(IssueFilterTest, CacheKeysNameViewTeamPriorityAndStaleness) {
    struct Case {
        IssueFilter filter;
        QString key;
    };
    IssueFilter teamStale;
    teamStale.teamKey = "ORVN";
    teamStale.staleOnly = true;
    // Asking for issues without a priority is a choice of its own and adds "-none". An unset
    // priority adds nothing, so the two lists never share a cache entry.
    IssueFilter noPriority;
    noPriority.priority = IssuePriority(IssuePriority::noPriority);
    // Every field but the team is set, and the key is "all-all-urgent-stale": the view, then "all"
    // for no team, then the priority and the stale mark. The query text leaves no trace in it.
    IssueFilter everything{IssueFilter::View::all, "query is never part of it", IssuePriority::urgent, true,
                           std::nullopt};
    IssueFilter backlog{IssueFilter::View::backlog, {}, std::nullopt, false, QString("ORVN")};
    IssueFilter strange;
    strange.priority = IssuePriority::withUnknown("p9");
    const std::vector<Case> cases = {
        {IssueFilter{}, "active-all"},   {teamStale, "active-ORVN-stale"},
        {noPriority, "active-all-none"}, {everything, "all-all-urgent-stale"},
        {backlog, "backlog-ORVN"},       {strange, "active-all-p9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.filter.cacheKey(), c.key);
}

TEST(IssueFilterTest, ServiceQueryCarriesOnlyWhatIsSetAndNeverTheStaleFlag) {
    // The stale flag is on, yet only the limit is sent: staleness is judged locally by includes().
    // The "all" view adds no status types either.
    IssueFilter all{IssueFilter::View::all, {}, std::nullopt, true, std::nullopt};
    EXPECT_EQ(itemsText(all.listQuery(50).queryItems()), "limit=50");

    IssueFilter backlog{IssueFilter::View::backlog, " Roof ", IssuePriority::high, false, QString("ORVN")};
    const IssueListQuery query = backlog.listQuery(50);
    EXPECT_EQ(query.q, " Roof "); // as typed
    EXPECT_FALSE(query.before);
    const QString text = itemsText(query.queryItems());
    EXPECT_TRUE(text.contains("statusTypes=backlog")) << text.toStdString();
    EXPECT_TRUE(text.contains("priority=high")) << text.toStdString();
    EXPECT_TRUE(text.contains("teamKey=ORVN")) << text.toStdString();

    // A default filter has the active view, which stands for two status types sent together in one
    // item.
    EXPECT_TRUE(
        itemsText(IssueFilter{}.listQuery(50).queryItems()).contains("statusTypes=unstarted,started"));
}

TEST(IssueFilterTest, StaleMeansThirtyWholeDaysWithoutChange) {
    IssueFilter filter;
    EXPECT_TRUE(filter.includes(makeItem("i1", "s-todo", kNow), kNow)); // flag off: everything
    filter.staleOnly = true;
    // 30 days × 86,400 seconds is 2,592,000, so an issue exactly thirty days old is stale and one
    // a second younger is not.
    EXPECT_TRUE(filter.includes(makeItem("i1", "s-todo", kNow.addSecs(-2'592'000)), kNow));
    EXPECT_FALSE(filter.includes(makeItem("i1", "s-todo", kNow.addSecs(-2'591'999)), kNow));
    EXPECT_FALSE(filter.includes(makeItem("i1", "s-todo", kNow.addDays(40)), kNow)); // in the future
}

TEST(IssueFilterTest, RefinementsIgnoreViewAndTeamAndClearKeepsThem) {
    IssueFilter filter{IssueFilter::View::backlog, {}, std::nullopt, false, QString("ORVN")};
    EXPECT_FALSE(filter.hasRefinements());
    // Query, priority and stale flag are the refinements. Clearing resets these three and leaves
    // the view and team alone.
    filter.query = "x";
    filter.priority = IssuePriority::low;
    filter.staleOnly = true;
    EXPECT_TRUE(filter.hasRefinements());
    filter.clearRefinements();
    EXPECT_EQ(filter, (IssueFilter{IssueFilter::View::backlog, {}, std::nullopt, false, QString("ORVN")}));
    EXPECT_EQ(IssueFilter::viewFromRaw("backlog"), IssueFilter::View::backlog);
    // Raw view names match by exact case; anything else gives an empty optional instead of a
    // default view.
    EXPECT_FALSE(IssueFilter::viewFromRaw("Backlog"));
    EXPECT_EQ(IssueFilter::title(IssueFilter::View::all), "All issues");
}

TEST(IssueGroupingTest, GroupsFollowTheDirectoryOrderWithUnknownLast) {
    WorkspaceLookup lookup(test::issueDirectory());
    EXPECT_TRUE(IssueGrouping::group({}, lookup).isEmpty());

    const QList<IssueListItem> items = {makeItem("i1", "s-done"), makeItem("i2", "gone"),
                                        makeItem("i3", "s-todo"), makeItem("i4", "s-done")};
    const QList<IssueGroup> groups = IssueGrouping::group(items, lookup);
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(groups[0].id(), "s-todo");
    EXPECT_EQ(groups[1].id(), "s-done");
    EXPECT_EQ(groups[1].items, (QList<IssueListItem>{items[0], items[3]}));
    EXPECT_EQ(groups[2].id(), "unknown");
    EXPECT_EQ(groups[2].title(), "Unknown");
    EXPECT_FALSE(groups[2].statusType());

    const QList<IssueGroup> unknownOnly = IssueGrouping::group({makeItem("i9", "x")}, WorkspaceLookup());
    ASSERT_EQ(unknownOnly.size(), 1);
    EXPECT_EQ(unknownOnly[0].id(), "unknown");
}

TEST(IssueGroupingTest, CollapseMarksDepartOnlyFromTheDefault) {
    const std::optional<WorkflowStatus> done = makeStatus("s-done", "Done", "completed", 3);
    const std::optional<WorkflowStatus> todo = makeStatus("s-todo", "Todo", "unstarted", 1);
    const std::optional<WorkflowStatus> none;

    EXPECT_TRUE(IssueGrouping::isCollapsed(done, {}));
    EXPECT_FALSE(IssueGrouping::isCollapsed(todo, {}));
    EXPECT_FALSE(IssueGrouping::isCollapsed(none, {}));

    const QSet<QString> expanded = IssueGrouping::toggled(done, {});
    EXPECT_EQ(expanded, QSet<QString>{"!s-done"});
    EXPECT_FALSE(IssueGrouping::isCollapsed(done, expanded));
    EXPECT_TRUE(IssueGrouping::toggled(done, expanded).isEmpty());

    // A mark of another group has to survive both toggles untouched.
    const QSet<QString> start{"other"};
    const QSet<QString> collapsed = IssueGrouping::toggled(todo, start);
    EXPECT_EQ(collapsed, (QSet<QString>{"other", "s-todo"}));
    EXPECT_EQ(IssueGrouping::toggled(todo, collapsed), start);
    EXPECT_EQ(IssueGrouping::toggled(none, {}), QSet<QString>{"unknown"});

    // Both marks: the expanded mark wins, and a toggle leaves a single mark.
    const QSet<QString> both{"s-todo", "!s-todo"};
    EXPECT_FALSE(IssueGrouping::isCollapsed(todo, both));
    EXPECT_EQ(IssueGrouping::toggled(todo, both), QSet<QString>{"s-todo"});
}

TEST(IssueGroupingTest, ToggleGroupPersistsInTheSettingsAndNotifiesOnChange) {
    // The random suite name keeps marks stored by an earlier run from changing the starting state.
    Settings settings(
        std::make_shared<DefaultsSuite>("orvane.test.g" + QUuid::createUuid().toString(QUuid::Id128)));
    const std::optional<WorkflowStatus> done = makeStatus("s-done", "Done", "completed", 3);
    QSignalSpy spy(&settings, &Settings::changed);
    EXPECT_TRUE(IssueStore::isGroupCollapsed(done, settings));
    IssueStore::toggleGroup(done, settings);
    EXPECT_FALSE(IssueStore::isGroupCollapsed(done, settings));
    EXPECT_EQ(settings.collapsedIssueGroups(), QSet<QString>{"!s-done"});
    EXPECT_EQ(spy.count(), 1);
}

} // namespace orvane::ORVANE_TEST_FILE
