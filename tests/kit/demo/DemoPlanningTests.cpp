/*
 * Runs the planning calls of the demo backend and checks both what they return and what they leave
 * in its stored lists. Calls go through run, which hands back the finished result, while
 * expectNotFound takes the call itself plus the kind of record that should be reported missing.
 * The tests also read and edit the lists in backend directly, and later calls are expected to see
 * those edits. Time moves by advance and is read by now, so stamps can be compared exactly. Steps
 * within a test build on each other: many counts include records that earlier lines created,
 * archived or moved.
 */
#include "tests/kit/demo/DemoRecordsFixture.h"

namespace orvane::test::ORVANE_TEST_FILE {
namespace {

using DemoPlanning = DemoRecordsTest;

// The limit comes first and the offset second. A hundred rows from the start covers every list
// built here, so a size check on this page counts the whole list.
OffsetPage all() {
    return OffsetPage{100, 0};
}

// Keeps the order of the listing, so comparing the result with a list of names checks the sorting
// as well as the filtering.
QStringList projectNames(const QList<Project>& projects) {
    QStringList names;
    for (const Project& project : projects)
        names.append(project.name);
    return names;
}

// Sets no name, so a cycle made from this input is shown by its number, such as "Cycle 9".
CreateCycleInput cycleInput(const QDateTime& startsAt, const QDateTime& endsAt) {
    CreateCycleInput input;
    input.teamKey = QStringLiteral("AB");
    input.startsAt = startsAt;
    input.endsAt = endsAt;
    return input;
}

TEST_F(DemoPlanning, ListProjectsFiltersByNameTeamAndArchive) {
    // Fixes the fourth filter at nullopt and asks for the full page, leaving the three flags in
    // the order unassigned, include archived, archived only.
    auto list = [this](std::optional<QString> q, std::optional<QString> teamKey, bool unassigned,
                       bool include, bool archivedOnly) {
        return projectNames(
            run(planning().listProjects(q, teamKey, unassigned, std::nullopt, include, archivedOnly, all())));
    };
    // The search ignores case and matches part of a name.
    EXPECT_EQ(list(QStringLiteral("REMODEL"), std::nullopt, false, false, false),
              QStringList{QStringLiteral("Kitchen remodel")});
    EXPECT_TRUE(list(QStringLiteral("cafe"), std::nullopt, false, false, false).isEmpty());
    EXPECT_EQ(list(std::nullopt, QStringLiteral("AB"), false, false, false).size(), 2);
    // Team keys, unlike names, must match in case. The next check shows that a null string is
    // still a filter and matches no project, whereas nullopt switches the filter off.
    EXPECT_TRUE(list(std::nullopt, QStringLiteral("ab"), false, false, false).isEmpty());
    EXPECT_TRUE(list(std::nullopt, QString(), false, false, false).isEmpty());
    // Filters combine: a project that belongs to team AB cannot also be unassigned, so asking for
    // both gives nothing.
    EXPECT_TRUE(list(std::nullopt, QStringLiteral("AB"), true, false, false).isEmpty());

    // Only the name is set. Without a team the project is the sole match for the unassigned
    // filter.
    CreateProjectInput loose;
    loose.name = QStringLiteral("Loose ends");
    const Project created = run(planning().createProject(loose));
    EXPECT_EQ(list(std::nullopt, std::nullopt, true, false, false),
              QStringList{QStringLiteral("Loose ends")});
    EXPECT_EQ(list(std::nullopt, std::nullopt, false, false, false).first(), created.name);

    // From here the list holds two seeded projects and one archived one, so the default listing
    // has 2 rows, including archived ones gives 3, and archived only gives 1.
    UpdateProjectInput archive;
    archive.archived = true;
    run(planning().updateProject(created.id, archive));
    EXPECT_EQ(list(std::nullopt, std::nullopt, false, false, false).size(), 2);
    EXPECT_EQ(list(std::nullopt, std::nullopt, false, true, false).size(), 3);
    EXPECT_EQ(list(std::nullopt, std::nullopt, false, true, true), QStringList{QStringLiteral("Loose ends")});
    // Archived only works on its own; the include flag need not be set with it.
    EXPECT_EQ(list(std::nullopt, std::nullopt, false, false, true),
              QStringList{QStringLiteral("Loose ends")});
    // A limit of 0 gives an empty page even though three projects match.
    EXPECT_TRUE(run(planning().listProjects(std::nullopt, std::nullopt, false, std::nullopt, true, false,
                                            OffsetPage{0, 0}))
                    .isEmpty());
    // Offset 3 is just past the last of three rows, which yields an empty page and no error.
    EXPECT_TRUE(run(planning().listProjects(std::nullopt, std::nullopt, false, std::nullopt, true, false,
                                            OffsetPage{10, 3}))
                    .isEmpty());
}

// The listing keeps its order between calls: pages walked by offset add up to the whole list,
// equal times keep the list's order, and a change to the list, even in place, orders it anew.
TEST_F(DemoPlanning, ProjectPagesFollowTheListAsItChanges) {
    const auto listed = [this](OffsetPage page) {
        return run(
            planning().listProjects(std::nullopt, std::nullopt, false, std::nullopt, true, false, page));
    };
    // Walks the list two rows at a time and stops at the first short page. With the two seeded
    // projects the page at offset 0 is full, so a second, empty page at offset 2 ends the loop.
    const auto paged = [&] {
        QList<Project> pages;
        for (qint64 offset = 0;; offset += 2) {
            const QList<Project> page = listed(OffsetPage{2, offset});
            pages.append(page);
            if (page.size() < 2)
                return pages;
        }
    };
    // Giving every project the same time leaves the stored order as the only thing that can decide
    // the listing.
    const QDateTime at = backend->projects.first().updatedAt;
    for (Project& project : backend->projects)
        project.updatedAt = at;
    // An invalid time must sort after all real ones. As this is already the last project, the
    // expected order is still the stored order.
    backend->projects.last().updatedAt = QDateTime();
    QList<Project> expected = backend->projects;
    EXPECT_EQ(listed(all()), expected);
    EXPECT_EQ(paged(), expected);

    // Changes a time in place, without adding or removing a row. An order kept from the calls
    // above would now be stale, so the listing has to notice the edit itself.
    backend->projects[1].updatedAt = at.addSecs(1);
    // The project at index 1 now has the latest time and moves to the front; the expected copy
    // needs the same new time, since whole projects are compared.
    expected.move(1, 0);
    expected.first().updatedAt = at.addSecs(1);
    EXPECT_EQ(paged(), expected);
    // An offset of size minus one leaves exactly one row, the last, even when the limit would
    // allow no more than that anyway.
    EXPECT_EQ(listed(OffsetPage{1, qint64(expected.size()) - 1}), QList<Project>{expected.last()});
}

TEST_F(DemoPlanning, ProjectsCreatedTogetherListLatestFirst) {
    CreateProjectInput input;
    input.name = QStringLiteral("Kitchen remodel");
    // Creating a project as completed does not stamp completedAt; the stamp comes from an update
    // that sets the status.
    input.status = ProjectStatus::completed;
    const Project first = run(planning().createProject(input));
    EXPECT_TRUE(isShortIdentifier(first.id, QStringLiteral("project")));
    // The slug is the name in lower case with a hyphen for the space. The seeded kitchen project
    // already has this slug, so slugs are not made unique.
    EXPECT_EQ(first.slug, QStringLiteral("kitchen-remodel"));
    EXPECT_FALSE(first.completedAt.has_value());
    EXPECT_EQ(first.health, Health(Health::unknownHealth));
    EXPECT_EQ(first.priority, IssuePriority(IssuePriority::noPriority));
    input.name = QStringLiteral("Second");
    // The clock has not moved, so both projects carry the same time and the later one must still
    // come first. Since ties keep the stored order, this relies on new projects going in ahead of
    // older ones.
    const Project second = run(planning().createProject(input));
    const QList<Project> listed = run(planning().listProjects(std::nullopt, std::nullopt, false, std::nullopt,
                                                              false, false, OffsetPage{2, 0}));
    EXPECT_EQ(listed, (QList<Project>{second, first}));
}

TEST_F(DemoPlanning, UpdateProjectPatchesAndAccumulatesStatusDates) {
    const QString id = DemoData::kitchenProjectID;
    advance(60);
    UpdateProjectInput input;
    input.name = QStringLiteral("Kitchen rebuild");
    // A null patch clears the summary, while a field left out of the input, such as the lead
    // checked below, keeps its value.
    input.summary = Patch<QString>::null();
    input.status = ProjectStatus::completed;
    const Project completed = run(planning().updateProject(id, input));
    // The slug is fixed at creation and does not follow the new name.
    EXPECT_EQ(completed.slug, QStringLiteral("kitchen-remodel"));
    EXPECT_FALSE(completed.summary.has_value());
    EXPECT_EQ(completed.completedAt, now());
    EXPECT_EQ(completed.leadId, DemoData::currentUserID);

    advance(60);
    UpdateProjectInput reopen;
    reopen.status = ProjectStatus::active;
    const Project active = run(planning().updateProject(id, reopen));
    // Reopening does not erase the earlier completion time; status dates are kept once they are
    // set.
    EXPECT_EQ(active.completedAt, completed.completedAt);
    EXPECT_EQ(active.updatedAt, now());

    UpdateProjectInput archive;
    archive.archived = true;
    const QDateTime first = *run(planning().updateProject(id, archive)).archivedAt;
    advance(60);
    // Archiving again a minute later keeps the first stamp, so archivedAt tells when the project
    // was first put away.
    EXPECT_EQ(run(planning().updateProject(id, archive)).archivedAt, first);
    expectNotFound(planning().updateProject(QStringLiteral("project-none"), archive),
                   QStringLiteral("Project"));
}

TEST_F(DemoPlanning, MilestonesAreFoundWithinTheirProject) {
    const QString kitchen = DemoData::kitchenProjectID;
    MilestoneInput input;
    input.name = QStringLiteral("Tiles laid");
    input.sortRank = QStringLiteral("c");
    const ProjectMilestone milestone = run(planning().createMilestone(kitchen, input));
    EXPECT_TRUE(isShortIdentifier(milestone.id, QStringLiteral("ms")));
    EXPECT_FALSE(milestone.workspaceId.has_value());
    // New milestones go to the end of the stored list, unlike project updates, which go to the
    // front.
    EXPECT_EQ(backend->milestones.last(), milestone);
    expectNotFound(planning().createMilestone(QStringLiteral("project-none"), input),
                   QStringLiteral("Project"));

    const ProjectDetail detail = run(planning().fetchProject(kitchen));
    // Two seeded milestones plus the new one. The assertion stops the test here, because last() on
    // an empty list is not allowed.
    ASSERT_EQ(detail.milestones.size(), 3);
    EXPECT_EQ(detail.milestones.last(), milestone);

    UpdateMilestoneInput complete;
    complete.completed = true;
    complete.sortRank = Patch<QString>::null();
    // Completing stamps the time, and repeating the same patch 30 seconds later must leave that
    // stamp alone.
    const QDateTime stamped = *run(planning().updateMilestone(kitchen, milestone.id, complete)).completedAt;
    advance(30);
    const ProjectMilestone again = run(planning().updateMilestone(kitchen, milestone.id, complete));
    EXPECT_EQ(again.completedAt, stamped);
    EXPECT_FALSE(again.sortRank.has_value());
    // Setting completed to false removes the stamp, unlike a project, whose completion time
    // survives reopening.
    complete.completed = false;
    EXPECT_FALSE(run(planning().updateMilestone(kitchen, milestone.id, complete)).completedAt.has_value());

    // The milestone exists, but under the kitchen project. Lookup needs both ids to match, and a
    // mismatch is reported as a missing milestone, not a missing project.
    expectNotFound(planning().updateMilestone(DemoData::repaintProjectID, milestone.id, complete),
                   QStringLiteral("Milestone"));
    // This refused delete must leave the milestone in place, since the delete under the right
    // project further down returns it.
    expectNotFound(planning().deleteMilestone(DemoData::repaintProjectID, QStringLiteral("ms-rough-in")),
                   QStringLiteral("Milestone"));
    // Points an issue at the milestone before it is deleted. The delete hands back the removed
    // milestone and does not touch issues, so the issue still holds the old id afterwards.
    backend->issues[0].issue.projectMilestoneId = QStringLiteral("ms-rough-in");
    EXPECT_EQ(run(planning().deleteMilestone(kitchen, QStringLiteral("ms-rough-in"))).name,
              QStringLiteral("Rough-in complete"));
    EXPECT_EQ(backend->issues[0].issue.projectMilestoneId, QStringLiteral("ms-rough-in"));
}

TEST_F(DemoPlanning, PostingAnUpdateCarriesItsHealthButEditingDoesNot) {
    const QString repaint = DemoData::repaintProjectID;
    advance(60);
    const ProjectUpdate posted =
        run(planning().postProjectUpdate(repaint, PostStatusUpdateInput{Health::offTrack, QString()}));
    EXPECT_TRUE(isShortIdentifier(posted.id, QStringLiteral("pu")));
    EXPECT_EQ(posted.authorId, DemoData::currentUserID);
    // Posted updates are stored at the front, ahead of the seeded ones.
    EXPECT_EQ(backend->projectUpdates.first(), posted);
    const QList<Project> listed =
        run(planning().listProjects(std::nullopt, std::nullopt, false, std::nullopt, false, false, all()));
    // Posting also counts as a change to the project, which brings it to the top of the listing
    // along with its new health.
    EXPECT_EQ(listed.first().id, repaint);
    EXPECT_EQ(listed.first().health, Health(Health::offTrack));

    run(planning().editProjectUpdate(
        repaint, posted.id, EditStatusUpdateInput::content(Health::onTrack, QStringLiteral("Better"))));
    // The edit changed the health of the update to onTrack, yet the project keeps offTrack from
    // the time of posting.
    EXPECT_EQ(run(planning().fetchProject(repaint)).project.health, Health(Health::offTrack));
    // An update is looked up within its project, so the right update id under the wrong project is
    // not found.
    expectNotFound(planning().editProjectUpdate(DemoData::kitchenProjectID, posted.id,
                                                EditStatusUpdateInput::archived(true)),
                   QStringLiteral("Update"));
    expectNotFound(planning().postProjectUpdate(QStringLiteral("project-none"),
                                                PostStatusUpdateInput{Health::onTrack, QString()}),
                   QStringLiteral("Project"));

    // Archived updates leave the detail's list for its deleted ones but stay in the pages.
    advance(10);
    const ProjectUpdate archived =
        run(planning().editProjectUpdate(repaint, posted.id, EditStatusUpdateInput::archived(true)));
    EXPECT_EQ(archived.archivedAt, now());
    advance(10);
    // Archiving an archived update stamps it anew, unlike a project, which keeps its first stamp.
    EXPECT_EQ(run(planning().editProjectUpdate(repaint, posted.id, EditStatusUpdateInput::archived(true)))
                  .archivedAt,
              now());
    const ProjectDetail detail = run(planning().fetchProject(repaint));
    EXPECT_EQ(detail.updates.size(), 1);
    ASSERT_EQ(detail.deletedUpdates.size(), 1);
    EXPECT_EQ(detail.deletedUpdates.first().id, posted.id);
    EXPECT_FALSE(detail.updatesHasMore);
    // The page counts the one live update and the archived one, giving 2, while the detail above
    // splits them into 1 and 1.
    EXPECT_EQ(run(planning().listProjectUpdates(repaint, std::nullopt, 10)).updates.size(), 2);
}

TEST_F(DemoPlanning, ProjectUpdatePagesFollowTheirCursor) {
    const QString kitchen = DemoData::kitchenProjectID;
    // Three updates share one time, and their ids are stored out of alphabetical order, so stored
    // order and id order can be told apart.
    for (const QString& id : {QStringLiteral("pu-b"), QStringLiteral("pu-a"), QStringLiteral("pu-c")}) {
        ProjectUpdate update;
        update.id = id;
        update.projectId = kitchen;
        update.createdAt = now();
        update.updatedAt = now();
        backend->projectUpdates.append(update);
    }
    const UpdatesPage<ProjectUpdate> first = run(planning().listProjectUpdates(kitchen, std::nullopt, 1));
    ASSERT_EQ(first.updates.size(), 1);
    EXPECT_EQ(first.updates.first().id, QStringLiteral("pu-b")); // equal times keep stored order
    EXPECT_TRUE(first.hasMore);
    // The cursor continues below the pair of time and id. At the same time pu-a sorts below pu-b
    // and is included, pu-c sorts above it and is not, and the older seeded update follows.
    const UpdatesPage<ProjectUpdate> next =
        run(planning().listProjectUpdates(kitchen, HistoryCursor{now(), QStringLiteral("pu-b")}, 10));
    QStringList ids;
    for (const ProjectUpdate& update : next.updates)
        ids.append(update.id);
    EXPECT_EQ(ids, (QStringList{QStringLiteral("pu-a"), QStringLiteral("pu-kitchen-1")}));
    EXPECT_FALSE(next.hasMore);

    // Listing updates for an unknown project gives an empty page, whereas fetching or changing an
    // unknown project fails.
    const UpdatesPage<ProjectUpdate> none =
        run(planning().listProjectUpdates(QStringLiteral("nope"), std::nullopt, 5));
    EXPECT_TRUE(none.updates.isEmpty());
    EXPECT_FALSE(none.hasMore);
    // A limit of 0 returns no updates but still reports that there are more.
    EXPECT_TRUE(run(planning().listProjectUpdates(kitchen, std::nullopt, 0)).hasMore);
}

TEST_F(DemoPlanning, CyclesListByStartAndMatchDisplayNames) {
    EXPECT_EQ(run(planning().listCycles(std::nullopt, QStringLiteral("AB"), all())).size(), 3);
    EXPECT_TRUE(run(planning().listCycles(std::nullopt, QStringLiteral("ab"), all())).isEmpty());
    // A null search string matches every cycle, unlike a null team key in the project filter,
    // which matches none.
    const QList<Cycle> listed = run(planning().listCycles(QString(), std::nullopt, all()));
    ASSERT_EQ(listed.size(), 3);
    // Cycles run from the latest start to the earliest.
    EXPECT_EQ(listed.first().id, QStringLiteral("cycle-8"));
    EXPECT_EQ(listed.last().id, QStringLiteral("cycle-6"));
    EXPECT_EQ(run(planning().listCycles(QStringLiteral("CYCLE 6"), std::nullopt, all())).size(), 1);
    EXPECT_EQ(run(planning().listCycles(QStringLiteral(" "), std::nullopt, all())).size(), 3);
    EXPECT_TRUE(run(planning().listCycles(std::nullopt, std::nullopt, OffsetPage{10, 3})).isEmpty());
    // "Cycle 7" is named, so its display name does not contain the number.
    EXPECT_TRUE(run(planning().listCycles(QStringLiteral("cycle 7"), std::nullopt, all())).isEmpty());

    // Starts at the same time as cycle-8, to set up the tie checked below.
    CreateCycleInput same = cycleInput(DemoData::date(10), DemoData::date(20));
    same.teamKey = QStringLiteral("ZZ");
    const Cycle created = run(planning().createCycle(same));
    // The team key ZZ does not decide the team: the new cycle still lands in the demo team.
    EXPECT_EQ(created.teamId, DemoData::teamID);
    // Numbering continues after cycle 8 and does not come from the count, which would give 4 for
    // three existing cycles.
    EXPECT_EQ(created.number, 9);
    EXPECT_TRUE(isShortIdentifier(created.id, QStringLiteral("cycle")));
    const QList<Cycle> ties = run(planning().listCycles(std::nullopt, std::nullopt, OffsetPage{2, 0}));
    EXPECT_EQ(ties.at(0).id, QStringLiteral("cycle-8")); // equal starts keep stored order
    EXPECT_EQ(ties.at(1).id, created.id);
    expectNotFound(planning().fetchCycle(QStringLiteral("cycle-none")), QStringLiteral("Cycle"));
}

TEST_F(DemoPlanning, CreatedCycleStatusComesFromItsDates) {
    const QDateTime t = now();
    // A new cycle is active when its start is at or before now and its end is after now. The
    // second row shows the start is inclusive, the third that the end is exclusive; the rows whose
    // end has been reached come out as upcoming, not completed.
    const QList<std::tuple<QDateTime, QDateTime, CycleStatus>> cases{
        {t.addSecs(-3600), t.addDays(7), CycleStatus::active},
        {t, t.addDays(7), CycleStatus::active},
        {t.addDays(-7), t, CycleStatus::upcoming},
        {t.addDays(-40), t.addDays(-30), CycleStatus::upcoming},
    };
    for (const auto& [startsAt, endsAt, status] : cases)
        EXPECT_EQ(run(planning().createCycle(cycleInput(startsAt, endsAt))).status, status)
            << startsAt.toString(Qt::ISODate).toStdString();
    // With no cycles left, numbering begins at 1. The same input also shows that a cycle may start
    // and end at one instant.
    backend->cycles.clear();
    EXPECT_EQ(run(planning().createCycle(cycleInput(t, t))).number, 1);
}

TEST_F(DemoPlanning, UpdateCycleKeepsWhatIsAbsent) {
    UpdateCycleInput input;
    // A null name that is present in the input replaces the old one, and the display name falls
    // back to the cycle's number.
    input.name = QString();
    const Cycle renamed = run(planning().updateCycle(QStringLiteral("cycle-7"), input));
    EXPECT_EQ(renamed.displayName(), QStringLiteral("Cycle 7"));
    // The description was not in the input and survives; the null patch below is what clears it.
    EXPECT_TRUE(renamed.descriptionMd.has_value());
    input.descriptionMd = Patch<QString>::null();
    EXPECT_FALSE(run(planning().updateCycle(QStringLiteral("cycle-7"), input)).descriptionMd.has_value());
    expectNotFound(planning().updateCycle(QStringLiteral("cycle-none"), input), QStringLiteral("Cycle"));
}

TEST_F(DemoPlanning, CloseCycleCountsAndCarriesUnfinishedIssues) {
    // cycle-6 holds no seeded issue: give it one started, one completed, one canceled and one
    // in a status the directory does not know.
    const QString cycle = QStringLiteral("cycle-6");
    const QList<std::pair<qsizetype, QString>> placed{{0, DemoData::StatusID::inProgress},
                                                      {1, DemoData::StatusID::done},
                                                      {2, DemoData::StatusID::canceled},
                                                      {3, QStringLiteral("status-gone")}};
    for (const auto& [index, status] : placed) {
        backend->issues[index].issue.cycleId = cycle;
        backend->issues[index].issue.statusId = status;
    }
    // A copy taken before closing, used to show which issues changed and by how much.
    const QList<IssueListItem> before = backend->issues;

    // Without a target cycle, closing only counts and sets the status. Of the four issues, the
    // started one and the one with an unknown status are incomplete, giving 2; done and canceled
    // ones are not counted.
    const CloseCycleResult counted = run(planning().closeCycle(cycle, CloseCycleInput{}));
    EXPECT_EQ(counted.incompleteCount, 2);
    EXPECT_EQ(counted.movedCount, 0);
    EXPECT_EQ(counted.cycle.status, CycleStatus(CycleStatus::completed));
    EXPECT_EQ(backend->issues, before);

    advance(60);
    // A cycle that is already completed can be closed again, this time with a target that receives
    // the two incomplete issues.
    const CloseCycleResult moved =
        run(planning().closeCycle(cycle, CloseCycleInput{QStringLiteral("cycle-8")}));
    EXPECT_EQ(moved.incompleteCount, 2);
    EXPECT_EQ(moved.movedCount, 2);
    // Refers into the stored list, so it is read before the next close, which may change that
    // list.
    const Issue& started = backend->issues.at(0).issue;
    EXPECT_EQ(started.cycleId, QStringLiteral("cycle-8"));
    // A carried issue counts as edited: its revision goes up by one and its time is renewed, while
    // its status stays as it was.
    EXPECT_EQ(started.revision, before.at(0).issue.revision + 1);
    EXPECT_EQ(started.statusId, DemoData::StatusID::inProgress);
    EXPECT_EQ(started.updatedAt, now());
    // The finished issue stays in the closed cycle, unchanged in every field.
    EXPECT_EQ(backend->issues.at(1), before.at(1));
    EXPECT_EQ(backend->issues.at(3).issue.cycleId, QStringLiteral("cycle-8"));

    const CloseCycleResult again =
        run(planning().closeCycle(cycle, CloseCycleInput{QStringLiteral("cycle-8")}));
    // Both incomplete issues have left, so a further close finds nothing to count or move.
    EXPECT_EQ(again.incompleteCount, 0);
    EXPECT_EQ(again.movedCount, 0);

    // Into itself: the issues stay but still count as moved.
    const CloseCycleResult self =
        run(planning().closeCycle(QStringLiteral("cycle-7"), CloseCycleInput{QStringLiteral("cycle-7")}));
    EXPECT_EQ(self.incompleteCount, 6); // 5, 6, 9, 12, 13 and 14
    EXPECT_EQ(self.movedCount, 6);
    EXPECT_EQ(backend->issues.at(4).issue.cycleId, QStringLiteral("cycle-7"));
    EXPECT_EQ(backend->issues.at(4).issue.revision, 2);

    // Closing an unknown cycle must fail before any issue is written, even though the target does
    // exist.
    const QList<IssueListItem> untouched = backend->issues;
    expectNotFound(
        planning().closeCycle(QStringLiteral("cycle-none"), CloseCycleInput{QStringLiteral("cycle-8")}),
        QStringLiteral("Cycle"));
    EXPECT_EQ(backend->issues, untouched);
}

TEST_F(DemoPlanning, InitiativesCreateListAndUpdate) {
    CreateInitiativeInput input;
    // Upper case here shows that the slug is lowered while the name is free to differ.
    input.name = QStringLiteral("SPRING WORK");
    input.companyIds = QList<QString>{DemoData::quillhavenCompanyID};
    const Initiative created = run(planning().createInitiative(input));
    EXPECT_TRUE(isShortIdentifier(created.id, QStringLiteral("initiative")));
    EXPECT_EQ(created.slug, QStringLiteral("spring-work"));
    EXPECT_EQ(created.status, InitiativeStatus(InitiativeStatus::proposed));
    EXPECT_EQ(created.health, Health(Health::unknownHealth));
    EXPECT_EQ(created.priority, IssuePriority(IssuePriority::noPriority));
    EXPECT_EQ(run(planning().listInitiatives(std::nullopt, false, false, all())).first(), created);

    UpdateInitiativeInput update;
    update.name = QStringLiteral("Spring");
    // Unlike a project, an initiative set to completed by an update gets no completion time.
    update.status = InitiativeStatus::completed;
    update.archived = true;
    advance(30);
    const Initiative archived = run(planning().updateInitiative(created.id, update));
    EXPECT_EQ(archived.slug, QStringLiteral("spring-work"));
    EXPECT_FALSE(archived.completedAt.has_value());
    EXPECT_EQ(archived.archivedAt, now());
    advance(30);
    UpdateInitiativeInput again;
    again.archived = true;
    EXPECT_EQ(run(planning().updateInitiative(created.id, again)).archivedAt, archived.archivedAt);

    EXPECT_EQ(run(planning().listInitiatives(std::nullopt, false, false, all())).size(), 1);
    // Setting both flags narrows the result to archived initiatives. It is compared with a fresh
    // fetch, as the update above changed the record.
    EXPECT_EQ(run(planning().listInitiatives(std::nullopt, true, true, all())),
              QList<Initiative>{run(planning().fetchInitiative(created.id)).initiative});
    EXPECT_EQ(run(planning().listInitiatives(QStringLiteral("fall"), true, false, all())).size(), 1);
    // Passing false clears the archive time, while leaving the field out would keep it.
    again.archived = false;
    EXPECT_FALSE(run(planning().updateInitiative(created.id, again)).archivedAt.has_value());
    expectNotFound(planning().updateInitiative(QStringLiteral("initiative-none"), again),
                   QStringLiteral("Initiative"));
}

TEST_F(DemoPlanning, InitiativeDetailAndUpdates) {
    const QString fall = DemoData::fallInitiativeID;
    // Two deals of one company in the initiative: the company is derived once.
    for (Deal& deal : backend->deals) {
        if (deal.companyId == DemoData::pennickCompanyID)
            deal.initiativeId = fall;
    }
    InitiativeDetail detail = run(planning().fetchInitiative(fall));
    QStringList derived;
    for (const Company& company : detail.derivedCompanies)
        derived.append(company.id);
    // Both deals point to the same company, but it is listed once. Derived companies also stay out
    // of the target companies, which are empty here.
    EXPECT_EQ(derived.count(DemoData::pennickCompanyID), 1);
    EXPECT_TRUE(detail.targetCompanies.isEmpty());
    EXPECT_FALSE(detail.updatesHasMore);

    // Moving the clock gives the post a later time than the start of the test, so it can be
    // checked as the newest update.
    advance(60);
    const InitiativeUpdate posted = run(planning().postInitiativeUpdate(
        fall, PostStatusUpdateInput{Health::atRisk, QStringLiteral("Rain.")}));
    EXPECT_TRUE(isShortIdentifier(posted.id, QStringLiteral("iu")));
    EXPECT_EQ(run(planning().fetchInitiative(fall)).initiative.health, Health(Health::atRisk));
    const UpdatesPage<InitiativeUpdate> newest = run(planning().listInitiativeUpdates(fall, std::nullopt, 1));
    EXPECT_EQ(newest.updates, QList<InitiativeUpdate>{posted});
    EXPECT_TRUE(newest.hasMore);
    // The cursor names the posted update, which is itself left out of the next page. One older
    // update remains, fewer than the limit of 2, so there are no more.
    const HistoryCursor cursor{posted.createdAt, posted.id};
    const UpdatesPage<InitiativeUpdate> older = run(planning().listInitiativeUpdates(fall, cursor, 2));
    EXPECT_EQ(older.updates.size(), 1);
    EXPECT_FALSE(older.hasMore);
    // The summary in the resume context is the body of the newest update.
    EXPECT_EQ(run(planning().fetchPlanningResume(EntityType::initiative, fall)).currentStateSummary,
              QStringLiteral("Rain."));

    // A post to an unknown initiative must not leave an orphaned update behind, so the stored
    // count is compared too.
    const qsizetype updateCount = backend->initiativeUpdates.size();
    expectNotFound(planning().postInitiativeUpdate(QStringLiteral("initiative-none"),
                                                   PostStatusUpdateInput{Health::onTrack, QString()}),
                   QStringLiteral("Initiative"));
    EXPECT_EQ(backend->initiativeUpdates.size(), updateCount);

    run(planning().editInitiativeUpdate(fall, posted.id, EditStatusUpdateInput::archived(true)));
    detail = run(planning().fetchInitiative(fall));
    ASSERT_EQ(detail.deletedUpdates.size(), 1);
    EXPECT_EQ(detail.deletedUpdates.first().id, posted.id);
    EXPECT_EQ(detail.updates.size(), 1);
    EXPECT_TRUE(
        run(planning().listInitiativeUpdates(fall, std::nullopt, 5)).updates.first().archivedAt.has_value());
    // The error names the update, not the initiative, because the pair of ids is looked up
    // together.
    expectNotFound(planning().editInitiativeUpdate(QStringLiteral("initiative-other"), posted.id,
                                                   EditStatusUpdateInput::archived(false)),
                   QStringLiteral("Update"));
    // Content can still be edited while the update is archived, and the initiative keeps the
    // health it had from the post.
    run(planning().editInitiativeUpdate(fall, posted.id,
                                        EditStatusUpdateInput::content(Health::offTrack, QString())));
    EXPECT_EQ(run(planning().fetchInitiative(fall)).initiative.health, Health(Health::atRisk));
}

TEST_F(DemoPlanning, PlanningResumeContexts) {
    const QList<QString> actions{QStringLiteral("Post an update on where it stands."),
                                 QStringLiteral("Check the open issues for anything stuck.")};
    const GenericResumeContext project =
        run(planning().fetchPlanningResume(EntityType::project, DemoData::kitchenProjectID));
    EXPECT_EQ(project.entity.name, QStringLiteral("Kitchen remodel"));
    EXPECT_EQ(project.entity.status, QStringLiteral("active"));
    // No test step has posted an update yet, so the summary is the body from the seeded data.
    EXPECT_EQ(project.currentStateSummary, DemoData::projectUpdates().first().bodyMd);
    EXPECT_EQ(project.suggestedNextActions, actions);
    EXPECT_TRUE(project.recentActivity.isEmpty());
    EXPECT_TRUE(project.entity.extra.isEmpty());

    CreateCycleInput bare = cycleInput(now(), now().addDays(14));
    const Cycle cycle = run(planning().createCycle(bare));
    GenericResumeContext context = run(planning().fetchPlanningResume(EntityType::cycle, cycle.id));
    EXPECT_EQ(context.currentStateSummary, QStringLiteral("0 issues in this cycle."));
    EXPECT_EQ(context.entity.name, QStringLiteral("Cycle 9"));
    EXPECT_EQ(context.entity.status, QStringLiteral("active"));
    backend->issues[0].issue.cycleId = cycle.id;
    // The wording is the same for every count, so a single issue also reads "1 issues".
    EXPECT_EQ(run(planning().fetchPlanningResume(EntityType::cycle, cycle.id)).currentStateSummary,
              QStringLiteral("1 issues in this cycle."));

    CreateInitiativeInput blank;
    blank.name = QStringLiteral("Blank");
    const Initiative initiative = run(planning().createInitiative(blank));
    context = run(planning().fetchPlanningResume(EntityType::initiative, initiative.id));
    // With no update to quote, the summary falls back to a fixed sentence.
    EXPECT_EQ(context.currentStateSummary, QStringLiteral("No updates posted yet."));
    EXPECT_EQ(context.entity.status, QStringLiteral("proposed"));

    // The newly created initiative sits at index 0. A change 36 hours ago is a day and a half and
    // counts as 1 stale day.
    backend->initiatives[0].updatedAt = now().addSecs(-36 * 3600);
    EXPECT_EQ(run(planning().fetchPlanningResume(EntityType::initiative, initiative.id)).staleForDays, 1);
    // A change time one hour ahead of the clock gives 0 days, never a negative number.
    backend->initiatives[0].updatedAt = now().addSecs(3600);
    EXPECT_EQ(run(planning().fetchPlanningResume(EntityType::initiative, initiative.id)).staleForDays, 0);

    // Only projects, cycles and initiatives have a resume context. Other types, including unknown
    // ones, are refused by type, while a supported type with a bad id reports its own kind as
    // missing.
    expectNotFound(planning().fetchPlanningResume(EntityType::issue, QStringLiteral("issue-ab-1")),
                   QStringLiteral("Resume context"));
    expectNotFound(
        planning().fetchPlanningResume(EntityType::withUnknown(QStringLiteral("deal")), QStringLiteral("x")),
        QStringLiteral("Resume context"));
    expectNotFound(planning().fetchPlanningResume(EntityType::project, QStringLiteral("x")),
                   QStringLiteral("Project"));
    expectNotFound(planning().fetchPlanningResume(EntityType::cycle, QStringLiteral("x")),
                   QStringLiteral("Cycle"));
    expectNotFound(planning().fetchPlanningResume(EntityType::initiative, QStringLiteral("x")),
                   QStringLiteral("Initiative"));
}

} // namespace
} // namespace orvane::test::ORVANE_TEST_FILE
