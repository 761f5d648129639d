// The workspace's directory for the model: members, teams, statuses, labels and projects.

#include "ai/dispatch/NameMatching.h"
#include "ai/tools/ToolDefinitions.h"
#include "ai/tools/work/WorkToolSupport.h"

#include <algorithm>

namespace orvane {

using namespace Qt::StringLiterals;
using namespace worktools;

namespace {

// The team a lookup is narrowed to: the named one, else the current one (maybe none).
struct TeamChoice {
    // Empty together with an empty question means no narrowing at all, since the person may have
    // no current team.
    std::optional<QString> teamId;
    // Set when the name matched no single team. The caller has to return it as its own result
    // before reading teamId, which is empty in that case.
    std::optional<ToolResult> question;
};
// Turns an optional team name into one of three outcomes: the found team's id, the current team's
// id when no name was given, or a clarification for the model to pass on. resolveTeam is called
// only when there is a name.
TeamChoice chooseTeam(const AssistantToolContext& context, const std::optional<QString>& name) {
    if (!name)
        return {context.meta.teamId, std::nullopt};
    const auto team = context.resolveTeam(*name);
    if (!team.isFound())
        return {std::nullopt, *team.clarification()};
    return {team.record().id, std::nullopt};
}

} // namespace

// Built from the workspace facts already in context.meta, so nothing is awaited. The names stop at
// 12 while count carries the full size: with 15 users the model gets 12 names, count 15 and more
// set to true.
QCoro::Task<ToolResult> ListMembersTool::run(const Arguments&, const AssistantToolContext& context) {
    const QList<User>& users = context.meta.users;
    QStringList names;
    for (qsizetype i = 0; i < users.size() && i < 12; ++i) {
        // The email's first word stands in only when the name is absent; a name that is present
        // but empty is kept as it is.
        QString name = users[i].name.value_or(firstWord(users[i].email));
        if (context.meta.currentUserId == users[i].id)
            name += u" (you)"_s;
        names.append(name);
    }
    ToolJSON json;
    json.setValue(u"count"_s, static_cast<qint64>(users.size()));
    json.setStringList(u"members"_s, names);
    if (users.size() > 12)
        json.setValue(u"more"_s, true);
    ToolResult result{json.render(), {}, std::nullopt};
    co_return result;
}

QCoro::Task<ToolResult> ListTeamsTool::run(const Arguments&, const AssistantToolContext& context) {
    const QList<Team>& teams = context.meta.teams;
    QStringList names;
    // The key goes beside the name, as in "Design (DES)", so that the model sees both forms.
    for (qsizetype i = 0; i < teams.size() && i < 8; ++i)
        names.append(teams[i].name + u" ("_s + teams[i].key + u")"_s);
    ToolJSON json;
    json.setStringList(u"teams"_s, names);
    // Written apart from the list, so the current team is still named when it comes after the
    // eighth.
    if (const auto current = context.meta.teamName(context.meta.teamId))
        json.setString(u"current"_s, *current);
    ToolResult result{json.render(), {}, std::nullopt};
    co_return result;
}

QCoro::Task<ToolResult> ListWorkflowStatusesTool::run(const Arguments& arguments,
                                                      const AssistantToolContext& context) {
    const TeamChoice team = chooseTeam(context, arguments.team);
    if (team.question) {
        ToolResult ask = *team.question;
        co_return ask;
    }
    // Filtering and sorting come before the cut at 12, so archived statuses and those of other
    // teams take up no places.
    QList<WorkflowStatus> kept;
    for (const WorkflowStatus& status : context.meta.statuses) {
        if (status.archivedAt)
            continue;
        // A status without a team passes for whichever team was chosen, and without a chosen team
        // the statuses of all teams stay.
        if (!team.teamId || !status.teamId || *status.teamId == *team.teamId)
            kept.append(status);
    }
    // Stable, so statuses that share a position, as those of different teams may, keep their order
    // from context.meta.
    std::stable_sort(kept.begin(), kept.end(), [](const WorkflowStatus& a, const WorkflowStatus& b) {
        return a.position < b.position;
    });
    QStringList names;
    for (qsizetype i = 0; i < kept.size() && i < 12; ++i)
        names.append(kept[i].name + u" ("_s + kept[i].type.wireValue() + u")"_s);
    ToolJSON json;
    json.setStringList(u"statuses"_s, names);
    if (kept.size() > 12)
        json.setValue(u"more"_s, true);
    ToolResult result{json.render(), {}, std::nullopt};
    co_return result;
}

QCoro::Task<ToolResult> ListLabelsTool::run(const Arguments&, const AssistantToolContext& context) {
    const QList<Label>& labels = context.meta.labels;
    QStringList names;
    for (qsizetype i = 0; i < labels.size() && i < 20; ++i)
        names.append(labels[i].name);
    ToolJSON json;
    json.setStringList(u"labels"_s, names);
    if (labels.size() > 20)
        json.setValue(u"more"_s, true);
    ToolResult result{json.render(), {}, std::nullopt};
    co_return result;
}

// Awaits the project list, narrows that local copy by team, name and status in turn, then sorts
// and cuts it. The filters add up: a project has to pass each one that was given.
QCoro::Task<ToolResult> ListProjectsTool::run(const Arguments& arguments,
                                              const AssistantToolContext& context) {
    QList<Project> projects = co_await context.projects();
    // Unlike the status listing, a missing team name does not fall back to the current team here:
    // projects of all teams stay.
    if (arguments.team) {
        const TeamChoice team = chooseTeam(context, arguments.team);
        if (team.question) {
            ToolResult ask = *team.question;
            co_return ask;
        }
        projects.removeIf([&team](const Project& project) { return project.teamId != team.teamId; });
    }
    if (const auto query = nonBlank(arguments.query)) {
        // The query and the project names go through the same normalization, and a match anywhere
        // in the name counts. A blank query filters nothing.
        const QString folded = normalizeForMatching(*query);
        projects.removeIf([&folded](const Project& project) {
            return !normalizeForMatching(project.name).contains(folded);
        });
    }
    if (arguments.status) {
        const QString word = wireWord(*arguments.status);
        projects.removeIf([&word](const Project& project) { return project.status.wireValue() != word; });
    }
    // Most recently updated first, and before the cut, so the five rows are the five latest of the
    // projects that matched.
    std::stable_sort(projects.begin(), projects.end(),
                     [](const Project& a, const Project& b) { return a.updatedAt > b.updatedAt; });
    QList<ToolJSON> rows;
    for (qsizetype i = 0; i < projects.size() && i < 5; ++i) {
        const Project& project = projects[i];
        ToolJSON row;
        row.setString(u"name"_s, project.name, 60);
        row.setString(u"status"_s, project.status.wireValue());
        row.setOptionalString(u"lead"_s, context.meta.userName(project.leadId));
        if (project.targetDate)
            row.setString(u"target"_s, project.targetDate->isoString());
        rows.append(row);
    }
    // Passes the size after filtering and not the number of rows: with 9 matches the listing gets
    // 5 rows and a size of 9.
    ToolResult result{ToolJSON::listing(u"projects"_s, rows, projects.size()), {}, std::nullopt};
    co_return result;
}

} // namespace orvane
