/*
 * Checks what a lookup answers once it is built from an optional WorkspaceMeta: sort orders,
 * indexes, fallback names, and the filters for statuses, triage and labels. The tests list records
 * out of order, build a lookup and mostly compare ids, so one check covers both membership and
 * order. The fixture sets the default locale to en_US for the length of each test, so results that
 * depend on it do not vary with the machine.
 */
#include "kit/workspace/WorkspaceLookup.h"

#include "tests/kit/workspace/WorkspaceFixtures.h"

#include <gtest/gtest.h>
#include <QLocale>

namespace orvane::ORVANE_TEST_FILE {

using namespace test;

namespace {

// Keeps the order and any duplicates of the records, which the sort checks depend on.
QList<QString> ids(const auto& records) {
    QList<QString> result;
    for (const auto& record : records)
        result.append(record.id);
    return result;
}

class WorkspaceLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // QLocale() copies the current default, so it has to be read before setDefault replaces
        // it. Without the restore in TearDown, later tests in the process would run in en_US too.
        m_savedLocale = QLocale();
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }
    void TearDown() override { QLocale::setDefault(m_savedLocale); }

private:
    QLocale m_savedLocale;
};

} // namespace

TEST_F(WorkspaceLookupTest, AbsentDirectoryIsEmpty) {
    const WorkspaceLookup& lookup = WorkspaceLookup::empty();
    EXPECT_EQ(lookup, WorkspaceLookup(std::nullopt));
    EXPECT_TRUE(lookup.teams().isEmpty());
    EXPECT_TRUE(lookup.statusesById().isEmpty());
    EXPECT_EQ(lookup.team("t1"), std::nullopt);
    EXPECT_EQ(lookup.statusType("s1"), std::nullopt);
    // A missing id and an id that matches nobody are told apart: the first reads "Unassigned", the
    // second "Unknown".
    EXPECT_EQ(lookup.userName(std::nullopt), "Unassigned");
    EXPECT_EQ(lookup.userName("u1"), "Unknown");
    EXPECT_EQ(lookup.triageTargets("t1"), WorkspaceLookup::TriageTargets{});
    EXPECT_TRUE(lookup.teamsWithoutTriage().isEmpty());
    EXPECT_TRUE(lookup.labelsNamed({"Bug"}).isEmpty());
}

TEST_F(WorkspaceLookupTest, SortsStablyAndIndexesTheFirstOfEachKey) {
    WorkspaceMeta meta;
    // Two teams share the key "ENG"; "alpha" sorts before "Beta" only when case is ignored.
    meta.teams = {team("t3", "Beta", "ENG"), team("t1", "alpha", "ENG"), team("t2", "Beta", "OPS")};
    // Both "s-dup" records have position 1, so the name decides: "alpha" comes before "Zeta"
    // although it is given later. Both stay in the list, but the index holds the first in sorted
    // order, which is why status("s-dup") below is "alpha" and its type is completed.
    meta.statuses = {status("s-dup", "Zeta", "started", 1), status("s2", "Todo", "unstarted", 0),
                     status("s-dup", "alpha", "completed", 1)};
    meta.users = {user("u1", "zed@example.com", std::nullopt), user("u2", "x@example.com", "Mia"),
                  user("u3", "y@example.com", "adam")};
    meta.labels = {label("l1", "bug"), label("l2", "Alpha")};
    // d3 has the lowest position but is archived, so it is missing from both the list and the
    // index. d2 and d4 tie at 1 and come out as "Lead", "Qualified", ahead of "Won" at 3.
    meta.dealStages = {stage("d1", "Won", 3), stage("d2", "Lead", 1), stage("d3", "Old", 0, true),
                       stage("d4", "Qualified", 1)};
    const WorkspaceLookup lookup(meta);

    EXPECT_EQ(ids(lookup.teams()), (QList<QString>{"t1", "t3", "t2"}));
    EXPECT_EQ(ids(lookup.statuses()), (QList<QString>{"s2", "s-dup", "s-dup"}));
    EXPECT_EQ(lookup.statuses()[1].name, "alpha");
    EXPECT_EQ(ids(lookup.users()), (QList<QString>{"u3", "u2", "u1"}));
    EXPECT_EQ(ids(lookup.labels()), (QList<QString>{"l2", "l1"}));
    EXPECT_EQ(ids(lookup.dealStages()), (QList<QString>{"d2", "d4", "d1"}));

    // t1 and t3 both have the key "ENG"; t1 wins because it sorts first. Keys match by exact case,
    // so "eng" finds nothing, and three teams leave two entries in teamsByKey().
    EXPECT_EQ(lookup.teamByKey("ENG")->id, "t1");
    EXPECT_EQ(lookup.teamByKey("eng"), std::nullopt);
    EXPECT_EQ(lookup.teamsByKey().size(), 2);
    EXPECT_EQ(lookup.status("s-dup")->name, "alpha");
    EXPECT_EQ(lookup.statusType("s-dup"), WorkflowStatusType(WorkflowStatusType::completed));
    EXPECT_EQ(lookup.stage("d3"), std::nullopt);
    EXPECT_EQ(lookup.stage("d4")->name, "Qualified");
    EXPECT_EQ(lookup.label("l1")->name, "bug");
    EXPECT_EQ(lookup.user(std::nullopt), std::nullopt);

    EXPECT_EQ(lookup.userName("u1"), "zed@example.com");
    EXPECT_EQ(lookup.userName("u2"), "Mia");
    EXPECT_EQ(lookup.userName("nobody"), "Unknown");
}

TEST_F(WorkspaceLookupTest, UnknownStatusTypeKeepsItsText) {
    WorkspaceMeta meta;
    meta.statuses = {status("s1", "Review", "in_review", 0)};
    const WorkspaceLookup lookup(meta);
    // An unknown type is still a value that carries its text. A nullopt result is for a status
    // that is not given or not found.
    EXPECT_EQ(lookup.statusType("s1"), WorkflowStatusType::withUnknown("in_review"));
    EXPECT_EQ(lookup.statusType(std::nullopt), std::nullopt);
}

TEST_F(WorkspaceLookupTest, StatusesForUseSkipArchivedOnes) {
    WorkspaceMeta meta;
    meta.teams = {team("t1", "Eng", "ENG"), team("t2", "Ops", "OPS")};
    meta.statuses = {status("wide", "Todo", "unstarted", 0), status("eng", "Doing", "started", 1, "t1"),
                     status("ops", "Doing", "started", 1, "t2"),
                     status("old", "Old", "started", 2, std::nullopt, true)};
    const WorkspaceLookup lookup(meta);
    // A team gets the workspace-wide statuses as well as its own; without a team only the wide
    // ones are left. The archived "old" is in neither list, yet the lookups by id still find it,
    // so a record that refers to it can show its name.
    EXPECT_EQ(ids(lookup.statuses(QString("t1"))), (QList<QString>{"wide", "eng"}));
    EXPECT_EQ(ids(lookup.statuses(std::nullopt)), (QList<QString>{"wide"}));
    EXPECT_EQ(lookup.status("old")->name, "Old");
    EXPECT_EQ(lookup.statusType("old"), WorkflowStatusType(WorkflowStatusType::started));
}

TEST_F(WorkspaceLookupTest, TriageTargetsTakeTheLowestCandidateOfEachType) {
    WorkspaceMeta meta;
    meta.teams = {team("t1", "Eng", "ENG")};
    meta.statuses = {status("todo1", "Todo later", "unstarted", 1, "t1"),
                     status("todo0", "Todo", "unstarted", 0, "t1"),
                     status("back", "Backlog", "backlog", 3, "t1"),
                     status("cancel-old", "Dropped", "canceled", 0, "t1", true),
                     status("done", "Done", "completed", 4, "t1"),
                     status("other", "Other team", "canceled", 0, "t9")};
    const auto targets = WorkspaceLookup(meta).triageTargets("t1");
    EXPECT_EQ(targets.todo->id, "todo0");
    EXPECT_EQ(targets.backlog->id, "back");
    EXPECT_EQ(targets.cancel, std::nullopt);

    WorkspaceMeta wide;
    wide.statuses = {status("team", "Todo", "unstarted", 2, "t1"), status("ws", "Todo", "unstarted", 0)};
    // Position counts before ownership: the workspace-wide status at 0 is chosen over the team's
    // own at 2.
    EXPECT_EQ(WorkspaceLookup(wide).triageTargets("t1").todo->id, "ws");
}

TEST_F(WorkspaceLookupTest, TeamsWithoutTriage) {
    WorkspaceMeta meta;
    meta.teams = {team("t1", "A", "A"), team("t2", "B", "B"), team("t3", "C", "C")};
    meta.statuses = {status("tri1", "Triage", "triage", 0, "t1"),
                     status("tri2", "Triage", "triage", 0, "t2", /*archived*/ true)};
    // t2 has a triage status, but an archived one does not count, so t2 is listed along with t3,
    // which has none.
    EXPECT_EQ(ids(WorkspaceLookup(meta).teamsWithoutTriage()), (QList<QString>{"t2", "t3"}));

    // This status has no team, so it serves all three teams and the list becomes empty.
    meta.statuses.append(status("wide", "Triage", "triage", 1));
    EXPECT_TRUE(WorkspaceLookup(meta).teamsWithoutTriage().isEmpty());
}

TEST_F(WorkspaceLookupTest, LabelsNamedIgnoresCaseAndKeepsLabelOrder) {
    WorkspaceMeta meta;
    meta.labels = {label("l1", "bug"), label("l2", "Bug"), label("l3", "Feature"),
                   label("l4", QString::fromUtf8("Ärger"))};
    const WorkspaceLookup lookup(meta);
    EXPECT_EQ(ids(lookup.labelsNamed({"BUG"})), (QList<QString>{"l1", "l2"}));
    // The result follows the order of the labels, not of the names asked for: "feature" comes
    // first in the request but l3 last in the result. Asking for "bug" twice does not repeat l1
    // and l2, and "missing" is passed over.
    EXPECT_EQ(ids(lookup.lowercasedUnique({"feature", "bug", "Bug", "missing"})),
              (QList<QString>{"l1", "l2", "l3"}));
    // Ignoring case has to cover letters outside ASCII; folding only A to Z would leave "Ä" and
    // "ä" different.
    EXPECT_EQ(ids(lookup.labelsNamed({QString::fromUtf8("äRGER")})), (QList<QString>{"l4"}));
    EXPECT_TRUE(lookup.labelsNamed({}).isEmpty());
    EXPECT_TRUE(lookup.labelsNamed({"nothing"}).isEmpty());
}

} // namespace orvane::ORVANE_TEST_FILE
