/*
 * Supplies what an issue composer shows around its draft: which chips appear, their titles,
 * symbols and current values, and the menu behind each. Nothing here changes the draft while
 * building; each selectable entry carries a function that edits the draft handed to it when the
 * entry is picked. The menus and values are worked out from the draft, the workspace lookup and
 * the loaded records as they stand at the call, so they need building again after a pick. An
 * entry's function holds its own copies of ids and names, and may outlive the lists it was built
 * from.
 */
#include "kit/composer/ComposerChoices.h"

#include "kit/workspace/Estimates.h"
#include "kit/workspace/RelativeDate.h"

namespace orvane {

using namespace Qt::StringLiterals;

namespace ComposerChoices {

namespace {

// Gives null both for an unset id and for one not in the list, which lets chipValue treat the two
// alike. The pointer leads into the caller's list and holds only while that list is alive and
// unchanged.
template <class T>
const T* firstWithId(const QList<T>& list, const std::optional<QString>& id) {
    if (!id)
        return nullptr;
    for (const T& item : list) {
        if (item.id == *id)
            return &item;
    }
    return nullptr;
}

// Shared by the assignee menu and chip, so a person without a name shows the same email address in
// both.
QString userTitle(const User& user) {
    return user.name.value_or(user.email);
}

// Makes the rows that clear a field. They stand for no record, so their id is empty.
ComposerMenuEntry fixed(QString title, std::function<void(ComposerDraft&)> apply) {
    return ComposerMenuEntry{QString(), std::move(title), false, true, std::move(apply)};
}

// There is no row for clearing the team: the menu can only set one.
QList<ComposerMenuEntry> teamMenu(const WorkspaceLookup& lookup) {
    QList<ComposerMenuEntry> entries;
    for (const Team& team : lookup.teams()) {
        entries.append({team.id, team.name, false, true, [id = team.id](ComposerDraft& draft) {
                            draft.teamId = id;
                            // A status may belong to a single team, so the old one is dropped and
                            // the draft returns to the default status. Picking the current team
                            // again does this too.
                            draft.statusId.reset();
                        }});
    }
    return entries;
}

// Offers statuses shared by all teams and those of the draft's team, leaving out archived ones.
QList<ComposerMenuEntry> statusMenu(const ComposerDraft& draft, const WorkspaceLookup& lookup) {
    QList<ComposerMenuEntry> entries{
        fixed(u"Default status"_s, [](ComposerDraft& d) { d.statusId.reset(); })};
    for (const WorkflowStatus& status : lookup.statuses()) {
        if (status.archivedAt)
            continue;
        // With no team on the draft, an unset value differs from every set one, so only shared
        // statuses pass. For team "t1", a status of "t2" is skipped and one without a team stays.
        if (status.teamId && status.teamId != draft.teamId)
            continue;
        entries.append(
            {status.id, status.name, false, true, [id = status.id](ComposerDraft& d) { d.statusId = id; }});
    }
    return entries;
}

QList<ComposerMenuEntry> priorityMenu() {
    QList<ComposerMenuEntry> entries;
    // The list order is the menu order: the clearing row first, then from most to least pressing.
    const QList<std::pair<QString, std::optional<IssuePriority>>> order{
        {u"No priority"_s, std::nullopt},
        {u"Urgent"_s, IssuePriority(IssuePriority::urgent)},
        {u"High"_s, IssuePriority(IssuePriority::high)},
        {u"Medium"_s, IssuePriority(IssuePriority::medium)},
        {u"Low"_s, IssuePriority(IssuePriority::low)}};
    for (const auto& [title, priority] : order) {
        // "No priority" leaves the draft without a value, not with the service's "none".
        entries.append({priority ? priority->wireValue() : u"none"_s, title, false, true,
                        [value = priority](ComposerDraft& d) { d.priority = value; }});
    }
    return entries;
}

QList<ComposerMenuEntry> assigneeMenu(const WorkspaceLookup& lookup) {
    QList<ComposerMenuEntry> entries{fixed(u"Unassigned"_s, [](ComposerDraft& d) { d.assigneeId.reset(); })};
    for (const User& user : lookup.users())
        entries.append(
            {user.id, userTitle(user), false, true, [id = user.id](ComposerDraft& d) { d.assigneeId = id; }});
    return entries;
}

QList<ComposerMenuEntry> projectMenu(const ComposerDraft& draft, const ComposerRecords& records) {
    // The milestone goes with its project. chips shows no milestone chip without a project, so one
    // left behind would stay on the draft unseen.
    QList<ComposerMenuEntry> entries{fixed(u"No project"_s, [](ComposerDraft& d) {
        d.projectId.reset();
        d.projectMilestoneId.reset();
    })};
    for (const Project& project : records.projects) {
        // Same rule as for statuses: a project without a team suits every draft, and a draft
        // without a team gets only such projects.
        if (project.teamId && project.teamId != draft.teamId)
            continue;
        entries.append({project.id, project.name, false, true, [id = project.id](ComposerDraft& d) {
                            // The milestone belongs to the project it was chosen in.
                            if (d.projectId != id)
                                d.projectMilestoneId.reset();
                            // Set after the comparison above; set before it, the ids would always
                            // match and the old project's milestone would survive.
                            d.projectId = id;
                        }});
    }
    return entries;
}

// The one menu that marks its current choices and lets several stand together. The draft stores
// labels by name, so the tick and the edit both go by name, not id.
QList<ComposerMenuEntry> labelsMenu(const ComposerDraft& draft, const WorkspaceLookup& lookup) {
    QList<ComposerMenuEntry> entries;
    for (const Label& label : lookup.labels()) {
        const bool chosen = draft.labelNames.contains(label.name);
        // The direction of the toggle is fixed when the menu is built. An entry built while "bug"
        // was absent always appends it, so the menu must be rebuilt before the same label is
        // picked again.
        entries.append({label.id, label.name, chosen, true, [name = label.name, chosen](ComposerDraft& d) {
                            if (chosen)
                                d.labelNames.removeAll(name);
                            else
                                d.labelNames.append(name);
                        }});
    }
    return entries;
}

QList<ComposerMenuEntry> estimateMenu(const ComposerDraft& draft, const WorkspaceLookup& lookup) {
    QList<ComposerMenuEntry> entries{fixed(u"No estimate"_s, [](ComposerDraft& d) { d.estimate.reset(); })};
    const std::optional<Team> team = lookup.team(draft.teamId);
    for (double value : Estimates::choices(team, draft.estimate)) {
        // The id is the plain number, such as "3" or "0.5", while the title depends on how the
        // team labels its estimates.
        entries.append({QString::number(value), Estimates::label(value, team), false, true,
                        [value](ComposerDraft& d) { d.estimate = value; }});
    }
    return entries;
}

QList<ComposerMenuEntry> cycleMenu(const ComposerDraft& draft, const ComposerRecords& records) {
    QList<ComposerMenuEntry> entries{fixed(u"No cycle"_s, [](ComposerDraft& d) { d.cycleId.reset(); })};
    for (const Cycle& cycle : records.cycles) {
        // Only the offer is filtered. A cycle already on the draft that no longer fits is missing
        // here, but chipValue still finds and names it.
        if (!cycleFits(cycle, draft))
            continue;
        entries.append({cycle.id, cycle.displayName(), false, true,
                        [id = cycle.id](ComposerDraft& d) { d.cycleId = id; }});
    }
    return entries;
}

QList<ComposerMenuEntry> initiativeMenu(const ComposerRecords& records) {
    QList<ComposerMenuEntry> entries{
        fixed(u"No initiative"_s, [](ComposerDraft& d) { d.initiativeId.reset(); })};
    for (const Initiative& initiative : records.initiatives) {
        entries.append({initiative.id, initiative.name, false, true,
                        [id = initiative.id](ComposerDraft& d) { d.initiativeId = id; }});
    }
    return entries;
}

// Lists the milestones as given, without checking them against the draft's project, so the records
// must already be the right project's.
QList<ComposerMenuEntry> milestoneMenu(const ComposerRecords& records) {
    QList<ComposerMenuEntry> entries{
        fixed(u"No milestone"_s, [](ComposerDraft& d) { d.projectMilestoneId.reset(); })};
    for (const ProjectMilestone& milestone : records.milestones) {
        entries.append({milestone.id, milestone.name, false, true,
                        [id = milestone.id](ComposerDraft& d) { d.projectMilestoneId = id; }});
    }
    // A notice, not a choice: it is disabled and its function is empty, and calling an empty
    // std::function throws. Its id is empty like that of "No milestone", so the id can't tell
    // these two rows apart.
    if (records.milestones.isEmpty())
        entries.append({QString(), u"No milestones on this project yet."_s, false, false, {}});
    return entries;
}

// Uses the same words as priorityMenu; a title changed in one must be changed in the other.
QString priorityTitle(const IssuePriority& priority) {
    switch (priority.kind()) {
    case IssuePriority::low:
        return u"Low"_s;
    case IssuePriority::medium:
        return u"Medium"_s;
    case IssuePriority::high:
        return u"High"_s;
    case IssuePriority::urgent:
        return u"Urgent"_s;
    default:
        return u"No priority"_s; // none, and a priority this client does not know
    }
}

} // namespace

// The order is the display order. Initiative comes before milestone when both appear, and with
// initiatives hidden and a project set there are ten chips, ending in milestone.
QList<Chip> chips(const ComposerDraft& draft, bool showInitiatives) {
    QList<Chip> result{Chip::team,   Chip::status,  Chip::priority, Chip::assignee, Chip::project,
                       Chip::labels, Chip::dueDate, Chip::estimate, Chip::cycle};
    if (showInitiatives)
        result.append(Chip::initiative);
    // Asks only whether an id is set, not whether the project is among the loaded records.
    if (draft.projectId)
        result.append(Chip::milestone);
    return result;
}

QString chipTitle(Chip chip) {
    switch (chip) {
    case Chip::team:
        return u"Team"_s;
    case Chip::status:
        return u"Status"_s;
    case Chip::priority:
        return u"Priority"_s;
    case Chip::assignee:
        return u"Assignee"_s;
    case Chip::project:
        return u"Project"_s;
    case Chip::labels:
        return u"Labels"_s;
    case Chip::dueDate:
        return u"Due date"_s;
    case Chip::estimate:
        return u"Estimate"_s;
    case Chip::cycle:
        return u"Cycle"_s;
    case Chip::initiative:
        return u"Initiative"_s;
    case Chip::milestone:
        return u"Milestone"_s;
    }
    // The switch has no default, so a compiler can warn when a new chip lacks a title; this line
    // serves values outside the enum.
    return QString();
}

QString chipSymbol(Chip chip) {
    switch (chip) {
    case Chip::team:
        return u"person.2"_s;
    case Chip::status:
        return u"circle.dashed"_s;
    case Chip::priority:
        return u"chart.bar"_s;
    case Chip::assignee:
        return u"person"_s;
    case Chip::project:
        return u"folder"_s;
    case Chip::labels:
        return u"tag"_s;
    // Two chips share this symbol, so a symbol alone does not identify a chip.
    case Chip::dueDate:
    case Chip::cycle:
        return u"calendar"_s;
    case Chip::estimate:
        return u"number"_s;
    case Chip::initiative:
        return u"flag"_s;
    case Chip::milestone:
        return u"flag.checkered"_s;
    }
    return QString();
}

// No value means that nothing is chosen or that the chosen id is not found in the lookup or
// records, for example before they are loaded. The locale and time zone matter only for the due
// date.
std::optional<QString> chipValue(Chip chip, const ComposerDraft& draft, const WorkspaceLookup& lookup,
                                 const ComposerRecords& records, const QLocale& locale,
                                 const QTimeZone& zone) {
    switch (chip) {
    case Chip::team:
        if (const auto team = lookup.team(draft.teamId))
            return team->name + u" · "_s + team->key;
        return std::nullopt;
    case Chip::status:
        if (const auto status = lookup.status(draft.statusId))
            return status->name;
        return std::nullopt;
    // An unset priority gives no value, whereas a stored "none" gives the text "No priority".
    case Chip::priority:
        if (draft.priority)
            return priorityTitle(*draft.priority);
        return std::nullopt;
    case Chip::assignee:
        if (const auto user = lookup.user(draft.assigneeId))
            return userTitle(*user);
        return std::nullopt;
    case Chip::project:
        if (const Project* project = firstWithId(records.projects, draft.projectId))
            return project->name;
        return std::nullopt;
    case Chip::labels:
        // Counted as stored, and plural even for one.
        if (draft.labelNames.isEmpty())
            return std::nullopt;
        return QString::number(draft.labelNames.size()) + u" labels"_s;
    case Chip::dueDate:
        if (draft.dueDate)
            return RelativeDate::dueDay(*draft.dueDate, locale, zone);
        return std::nullopt;
    case Chip::estimate:
        // The team is passed along because the wording of an estimate depends on it, as in
        // estimateMenu.
        if (draft.estimate)
            return Estimates::label(*draft.estimate, lookup.team(draft.teamId));
        return std::nullopt;
    case Chip::cycle:
        if (const Cycle* cycle = firstWithId(records.cycles, draft.cycleId))
            return cycle->displayName();
        return std::nullopt;
    case Chip::initiative:
        if (const Initiative* initiative = firstWithId(records.initiatives, draft.initiativeId))
            return initiative->name;
        return std::nullopt;
    case Chip::milestone:
        if (const ProjectMilestone* milestone = firstWithId(records.milestones, draft.projectMilestoneId))
            return milestone->name;
        return std::nullopt;
    }
    return std::nullopt;
}

// An empty list is not proof of a chip without a menu: the team and labels menus are empty too
// when the workspace has none.
QList<ComposerMenuEntry> menu(Chip chip, const ComposerDraft& draft, const WorkspaceLookup& lookup,
                              const ComposerRecords& records) {
    switch (chip) {
    case Chip::team:
        return teamMenu(lookup);
    case Chip::status:
        return statusMenu(draft, lookup);
    case Chip::priority:
        return priorityMenu();
    case Chip::assignee:
        return assigneeMenu(lookup);
    case Chip::project:
        return projectMenu(draft, records);
    case Chip::labels:
        return labelsMenu(draft, lookup);
    case Chip::estimate:
        return estimateMenu(draft, lookup);
    case Chip::cycle:
        return cycleMenu(draft, records);
    case Chip::initiative:
        return initiativeMenu(records);
    case Chip::milestone:
        return milestoneMenu(records);
    // A date is not picked from a list, so this chip has no entries.
    case Chip::dueDate:
        break;
    }
    return {};
}

// A completed cycle never fits, whatever its team. Without a team on the draft every other cycle
// fits, unlike statuses and projects, where team-bound ones are then hidden. For team "t1", an
// unfinished cycle of "t1" fits and one of "t2" does not.
bool cycleFits(const Cycle& cycle, const ComposerDraft& draft) {
    if (cycle.status.kind() == CycleStatus::completed)
        return false;
    return !draft.teamId || cycle.teamId == *draft.teamId;
}

} // namespace ComposerChoices

} // namespace orvane
