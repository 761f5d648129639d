/*
 * Checks which entries the composer's menus offer, what choosing one does to a draft, and what the
 * chips show. The helpers build one small workspace of two teams, where each kind of record has an
 * entry that fits team t1 next to one that is shared, archived, finished or of team t2. The menu
 * tests turn entries into titles or apply one to a copy of the draft, so a choice travels from the
 * menu through the entry's own function into the draft. The fixture is built afresh for each call,
 * so no state passes between calls except the draft itself.
 */
#include "kit/composer/ComposerChoices.h"

#include "design/theme/OrvaneSymbols.h"
#include "tests/kit/workspace/FakeDirectory.h"

#include <gtest/gtest.h>

namespace orvane::ORVANE_TEST_FILE {

using ComposerChoices::Chip;

namespace {

// A status without a team is shared and is offered to drafts of either team. For an archived one,
// having an archive time at all is what counts; the epoch merely fills the field.
WorkflowStatus status(QString id, QString name, std::optional<QString> team, bool archived = false) {
    WorkflowStatus s;
    s.id = std::move(id);
    s.name = std::move(name);
    s.teamId = std::move(team);
    if (archived)
        s.archivedAt = QDateTime::fromSecsSinceEpoch(0, QTimeZone::utc());
    return s;
}

// Team t1 gets an estimate unit and scale of its own, so its menus differ from the default points.
// The second user has no name and has to be shown by email.
WorkspaceLookup lookup() {
    Team t1 = test::team("t1");
    t1.name = "Mobile";
    t1.key = "MOB";
    t1.estimateUnit = EstimateUnit::hours;
    t1.estimateValues = {1, 2, 3, 5};
    WorkspaceMeta meta = test::directory("w1", {t1, test::team("t2")});
    meta.statuses = {status("s-shared", "Shared", std::nullopt), status("s1", "Todo", QString("t1")),
                     status("s-old", "Old", QString("t1"), true), status("s2", "Other", QString("t2"))};
    User named;
    named.id = "u1";
    named.name = "Ada";
    named.email = "ada@example.com";
    User unnamed;
    unnamed.id = "u2";
    unnamed.email = "abel@example.com";
    meta.users = {named, unnamed};
    Label bug;
    bug.id = "l1";
    bug.name = "Bug";
    Label ops;
    ops.id = "l2";
    ops.name = "Ops";
    meta.labels = {bug, ops};
    return WorkspaceLookup(meta);
}

// The later cycles are copies of the active one, so they differ just in the fields set after the
// copy: c3 is still active and still number 4, but its name is a single space.
ComposerRecords records() {
    ComposerRecords r;
    Project mine;
    mine.id = "p1";
    mine.name = "App";
    mine.teamId = "t1";
    Project shared;
    shared.id = "p2";
    shared.name = "Shared";
    Project theirs;
    theirs.id = "p3";
    theirs.name = "Theirs";
    theirs.teamId = "t2";
    r.projects = {mine, shared, theirs};
    Cycle active;
    active.id = "c1";
    active.teamId = "t1";
    active.number = 4;
    active.status = CycleStatus(CycleStatus::active);
    Cycle done = active;
    done.id = "c2";
    done.status = CycleStatus(CycleStatus::completed);
    Cycle other = active;
    other.id = "c3";
    other.teamId = "t2";
    other.name = " ";
    r.cycles = {active, done, other};
    return r;
}

// The tick is added to the title so that one list comparison covers the order, the wording and the
// checked state.
QStringList titles(const QList<ComposerMenuEntry>& entries) {
    QStringList out;
    for (const ComposerMenuEntry& entry : entries)
        out.append(entry.checked ? entry.title + u" \u2713"_qs : entry.title);
    return out;
}

// Works on a copy of the draft and matches the bare title, so "Bug" is found whether or not it is
// ticked. Entries that carry no action are skipped. A missing title marks the test as failed and
// hands the draft back unchanged, and the test runs on.
ComposerDraft choose(ComposerDraft draft, Chip chip, const QString& title) {
    for (const ComposerMenuEntry& entry : ComposerChoices::menu(chip, draft, lookup(), records())) {
        if (entry.title == title && entry.apply) {
            entry.apply(draft);
            return draft;
        }
    }
    ADD_FAILURE() << "no entry " << title.toStdString();
    return draft;
}

} // namespace

TEST(ComposerChoicesTest, MenusListWhatFitsTheDraftsTeam) {
    ComposerDraft draft;
    draft.teamId = "t1";
    // Not in the team's scale of 1, 2, 3 and 5, so the menu has to slot the draft's own value in:
    // "4 hours" appears between 3 and 5.
    draft.estimate = 4;
    // Two spellings of one label must give a single ticked "Bug" entry, and a name the workspace
    // doesn't know adds no entry.
    draft.labelNames = {"Bug", "bug", "Gone"};
    const auto menu = [&](Chip chip) {
        return titles(ComposerChoices::menu(chip, draft, lookup(), records()));
    };
    EXPECT_EQ(menu(Chip::team), (QStringList{"Mobile", "t2"}));
    EXPECT_EQ(menu(Chip::status), (QStringList{"Default status", "Shared", "Todo"}));
    EXPECT_EQ(menu(Chip::priority), (QStringList{"No priority", "Urgent", "High", "Medium", "Low"}));
    // The order ignores case: "abel" comes before "Ada", while a plain character comparison would
    // put the capital first.
    EXPECT_EQ(menu(Chip::assignee),
              (QStringList{"Unassigned", "abel@example.com", "Ada"})); // the lookup's order
    EXPECT_EQ(menu(Chip::project), (QStringList{"No project", "App", "Shared"}));
    EXPECT_EQ(menu(Chip::labels), (QStringList{u"Bug \u2713"_qs, "Ops"}));
    EXPECT_EQ(menu(Chip::estimate),
              (QStringList{"No estimate", "1 hour", "2 hours", "3 hours", "4 hours", "5 hours"}));
    EXPECT_EQ(menu(Chip::cycle), (QStringList{"No cycle", "Cycle 4"}));
    EXPECT_EQ(menu(Chip::milestone), (QStringList{"No milestone", "No milestones on this project yet."}));

    // Without a team: shared statuses and projects only, every open cycle, the default scale.
    draft.teamId.reset();
    // Left at 4, the estimate would join the default scale too and upset the points list expected
    // below.
    draft.estimate.reset();
    EXPECT_EQ(menu(Chip::status), (QStringList{"Default status", "Shared"}));
    EXPECT_EQ(menu(Chip::project), (QStringList{"No project", "Shared"}));
    // The cycle whose name is a space is listed under that name; the number stands in just for a
    // cycle with no name set.
    EXPECT_EQ(menu(Chip::cycle), (QStringList{"No cycle", "Cycle 4", " "}));
    EXPECT_EQ(menu(Chip::estimate), (QStringList{"No estimate", "0 points", "1 point", "2 points", "3 points",
                                                 "5 points", "8 points", "13 points"}));
}

TEST(ComposerChoicesTest, ChoicesWriteTheDraftAndClearWhatDependsOnThem) {
    ComposerDraft draft;
    draft.teamId = "t2";
    draft.statusId = "s2";
    draft.projectId = "p1";
    draft.projectMilestoneId = "m1";
    draft.cycleId = "c3";
    draft.labelNames = {"Bug", "Gone", "Bug"};

    ComposerDraft next = choose(draft, Chip::team, "Mobile");
    EXPECT_EQ(next.teamId, "t1");
    // Status s2 belongs to t2, so it can't stay on a draft that moves to t1.
    EXPECT_FALSE(next.statusId);
    EXPECT_EQ(next.cycleId, "c3"); // kept, though of another team
    EXPECT_EQ(next.projectId, "p1");

    next = choose(next, Chip::project, "App"); // the same project keeps its milestone
    EXPECT_EQ(next.projectMilestoneId, "m1");
    next = choose(next, Chip::project, "Shared");
    EXPECT_EQ(next.projectId, "p2");
    EXPECT_FALSE(next.projectMilestoneId);
    next.projectMilestoneId = "m2";
    next = choose(next, Chip::project, "No project");
    EXPECT_FALSE(next.projectId);
    EXPECT_FALSE(next.projectMilestoneId);

    // The label menu toggles. Choosing a ticked label takes out both copies of "Bug" and leaves
    // "Gone", which the menu can't show, untouched.
    next = choose(next, Chip::labels, u"Bug"_qs);
    EXPECT_EQ(next.labelNames, (QList<QString>{"Gone"}));
    next = choose(next, Chip::labels, "Ops");
    EXPECT_EQ(next.labelNames, (QList<QString>{"Gone", "Ops"}));

    next = choose(next, Chip::priority, "Urgent");
    EXPECT_EQ(next.priority, IssuePriority(IssuePriority::urgent));
    next = choose(next, Chip::priority, "No priority");
    // Choosing "No priority" empties the field instead of storing the noPriority value. A stored
    // noPriority is a different state, and its chip reads "No priority".
    EXPECT_FALSE(next.priority);
}

TEST(ComposerChoicesTest, ChipsShowValuesOrTheirTitles) {
    ComposerDraft draft;
    // Puts the chip's title in angle brackets when there is no value, so a fallback can't be
    // mistaken for a real value. The draft is captured by reference, so later edits show in the
    // next call.
    const auto value = [&](Chip chip) {
        return ComposerChoices::chipValue(chip, draft, lookup(), records(), QLocale(QLocale::English),
                                          QTimeZone::utc())
            .value_or(u"<"_qs + ComposerChoices::chipTitle(chip) + u">"_qs);
    };
    EXPECT_EQ(ComposerChoices::chips(draft, false).size(), 9);
    EXPECT_EQ(value(Chip::team), "<Team>");
    EXPECT_EQ(value(Chip::labels), "<Labels>");
    draft.estimate = 1;
    EXPECT_EQ(value(Chip::estimate), "1 point");

    draft.teamId = "t1";
    draft.statusId = "s2"; // another team's status still reads
    draft.priority = IssuePriority(IssuePriority::noPriority);
    draft.assigneeId = "u2";
    draft.projectId = "p9"; // not listed yet
    draft.labelNames = {"Gone"};
    draft.dueDate = CalendarDay{2026, 3, 20};
    draft.cycleId = "c1";
    EXPECT_EQ(value(Chip::team), u"Mobile \u00B7 MOB"_qs);
    EXPECT_EQ(value(Chip::status), "Other");
    EXPECT_EQ(value(Chip::priority), "No priority");
    EXPECT_EQ(value(Chip::assignee), "abel@example.com");
    // An id with no matching project falls back to the chip's title; the raw id is not shown.
    EXPECT_EQ(value(Chip::project), "<Project>");
    EXPECT_EQ(value(Chip::labels), "1 labels");
    EXPECT_EQ(value(Chip::dueDate), "Mar 20");
    // The same estimate of 1 read "1 point" before the draft had a team; the unit comes from the
    // team.
    EXPECT_EQ(value(Chip::estimate), "1 hour");
    EXPECT_EQ(value(Chip::cycle), "Cycle 4");
    EXPECT_EQ(ComposerChoices::chips(draft, true).size(), 11); // initiative and milestone
}

TEST(ComposerChoicesTest, EveryChipHasABundledPicture) {
    ComposerDraft draft;
    // A project together with the true flag gives the longer chip list, so the pictures of the
    // extra chips are checked as well.
    draft.projectId = "p1";
    for (const Chip chip : ComposerChoices::chips(draft, true)) {
        const QString symbol = ComposerChoices::chipSymbol(chip);
        EXPECT_TRUE(OrvaneSymbols::has(symbol)) << symbol.toStdString();
    }
}

} // namespace orvane::ORVANE_TEST_FILE
