/*
 * Checks two things that work with or without a team: the scope that decides which team ids are
 * let in, and the estimates offered and labelled for a team. Without a team the scope lets in any
 * id, and estimates fall back to a default scale counted in points.
 */
#include "kit/workspace/Estimates.h"
#include "kit/workspace/TeamScope.h"

#include "tests/kit/workspace/WorkspaceFixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace orvane::ORVANE_TEST_FILE {

using namespace test;

TEST(TeamScope, AllAndTeam) {
    const TeamScope all;
    EXPECT_TRUE(all.isAll());
    EXPECT_EQ(all, TeamScope(std::nullopt));
    EXPECT_EQ(all.teamId(), std::nullopt);
    EXPECT_EQ(all.teamKey(), std::nullopt);
    EXPECT_EQ(all.label(), "All teams");
    EXPECT_EQ(all.shortLabel(), "All teams");
    EXPECT_TRUE(all.includes("anything"));

    const Team eng = team("t1", "Engineering", "ENG");
    const TeamScope scope(eng);
    EXPECT_EQ(scope.team(), eng);
    EXPECT_EQ(scope.teamId(), "t1");
    EXPECT_EQ(scope.label(), QString::fromUtf8("Engineering \xC2\xB7 ENG"));
    EXPECT_EQ(scope.shortLabel(), "ENG");
    EXPECT_TRUE(scope.includes("t1"));
    // Ids are compared with their case, so T1 is not t1.
    EXPECT_FALSE(scope.includes("T1"));
    EXPECT_FALSE(scope.includes("t2"));

    // Equality covers more than the id: the same team under a new name makes a different scope, so
    // one built before a rename no longer equals one built after it.
    Team renamed = eng;
    renamed.name = "Eng";
    EXPECT_NE(scope, TeamScope(renamed));
    EXPECT_NE(scope, all);
}

TEST(Estimates, Choices) {
    Team custom = team("t1", "Eng", "ENG");
    // Out of order and with 3 twice. The choices come out sorted and keep both.
    custom.estimateValues = {8, 1, 3, 3};
    const QList<double> defaults{0, 1, 2, 3, 5, 8, 13};
    struct Case {
        const char* name;
        std::optional<Team> team;
        std::optional<double> current;
        QList<double> expected;
    };
    // A current value that the scale lacks is put in at its place, 4 between 3 and 5 or 0.5 before
    // 1. One that is already there, like 3, is not added again.
    const QList<Case> cases{
        {"no team", std::nullopt, std::nullopt, defaults},
        {"empty team scale", team("t2", "Ops", "OPS"), std::nullopt, defaults},
        {"current added", std::nullopt, 4.0, {0, 1, 2, 3, 4, 5, 8, 13}},
        {"current present", std::nullopt, 3.0, defaults},
        {"team scale sorted, repeats kept", custom, 0.5, {0.5, 1, 3, 3, 8}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Estimates::choices(c.team, c.current), c.expected) << c.name;
}

TEST(Estimates, Labels) {
    const EstimateUnit points = EstimateUnit::points;
    const EstimateUnit hours = EstimateUnit::hours;
    const EstimateUnit days = EstimateUnit::days;
    // Only exactly 1 takes the singular; 0, 0.5 and -3 don't. A unit known just by its text loses
    // a final s at 1, shirts to shirt, and one without it stays the same at 2. Numbers drop
    // needless decimals, 2.0 to 2, and very large ones use an exponent.
    const QList<std::tuple<double, EstimateUnit, QString>> cases{
        {1, points, "1 point"},
        {2, points, "2 points"},
        {0.5, points, "0.5 points"},
        {0, points, "0 points"},
        {1, hours, "1 hour"},
        {1.5, hours, "1.5 hours"},
        {1.25, days, "1.25 days"},
        {1, days, "1 day"},
        {2.0, days, "2 days"},
        {-3, points, "-3 points"},
        {0.1, points, "0.1 points"},
        {1, EstimateUnit::withUnknown("shirts"), "1 shirt"},
        {1, EstimateUnit::withUnknown("effort"), "1 effort"},
        {2, EstimateUnit::withUnknown("effort"), "2 effort"},
        {std::numeric_limits<double>::infinity(), points, "inf points"},
        {1e300, points, "1e+300 points"},
    };
    for (const auto& [value, unit, expected] : cases)
        EXPECT_EQ(unitLabel(value, unit), expected) << value;

    // The label takes its unit from the team, hours here, and uses points when there is no team.
    Team hourly = team("t1", "Eng", "ENG");
    hourly.estimateUnit = hours;
    EXPECT_EQ(Estimates::label(13, std::nullopt), "13 points");
    EXPECT_EQ(Estimates::label(1, hourly), "1 hour");
}

} // namespace orvane::ORVANE_TEST_FILE
