// Creating an issue, changing one and commenting on one.

#include "ai/tools/ToolDefinitions.h"
#include "ai/tools/work/WorkToolSupport.h"
#include "api/core/OrvaneCoding.h"

namespace orvane {

using namespace Qt::StringLiterals;
using namespace worktools;

namespace {

// Looks the word up by the enumerator's value, so the table of raw values must stay in the enum's
// order.
QString priorityWord(IssueDraftPriority priority) {
    return QString::fromLatin1(
        ArgumentEnumInfo<IssueDraftPriority>::rawValues[static_cast<size_t>(priority)]);
}

// The issue goes out under the key planned for it; while an earlier send of the same issue has
// an unknown outcome that key is the earlier one, so the service makes it once.
QCoro::Task<ToolResult> createIssue(std::shared_ptr<AssistantAPI> api, std::shared_ptr<IdentifierIndex> index,
                                    std::shared_ptr<UnsettledWrites> unsettled, CreateIssueInput input,
                                    QString write, QUuid proposed) {
    const QUuid key = unsettled->keyFor(write, proposed);
    // Empty exactly when the call threw, in which case `failure` is set. Testing `made` below is
    // therefore enough to tell the two outcomes apart.
    std::optional<Issue> made;
    std::exception_ptr failure;
    try {
        made = co_await api->createIssue(input, key);
    } catch (...) {
        failure = std::current_exception();
    }
    // A lost answer leaves the write unsettled, so that sending the same issue again picks up the
    // earlier key. Any other failure is a definite answer: the write is settled and a later
    // attempt starts with its own key. The caller gets the original exception either way.
    if (!made) {
        if (!isLostAnswer(failure))
            unsettled->settle(write);
        std::rethrow_exception(failure);
    }
    unsettled->settle(write);
    const Issue created = *made;
    // Enters the new identifier with its id in the shared index, so the issue can be referred to
    // by its identifier from here on.
    index->registerHandle(created.identifier, created.id);
    ToolResult result;
    result.json =
        ToolJSON::status(u"created"_s, {{u"id"_s, created.identifier}, {u"title"_s, created.title}});
    result.chips.append(SuggestionChip::openIssue(created.identifier, created.id));
    // The chip's second text ends in a colon and a space, leaving the person to finish it with the
    // comment itself.
    result.chips.append(SuggestionChip{u"Add a comment"_s,
                                       u"Add a comment to "_s + created.identifier + u": "_s, std::nullopt,
                                       std::nullopt});
    co_return result;
}

// The labels are a whole list on the wire: they are read from the issue as the service holds it
// when the change goes out (after any change of the issue still on its way), so a label someone
// added meanwhile stays, and only the planned ones are added.
QCoro::Task<ToolResult> updateIssue(std::shared_ptr<AssistantAPI> api, QString issueId, QString identifier,
                                    UpdateIssueInput input, QStringList labelsToAdd, QStringList changed) {
    // Without labels to add there is no list to merge, so the planned input can go out as it is.
    if (labelsToAdd.isEmpty()) {
        (void)co_await api->updateIssue(issueId, input);
    } else {
        // Called by `changeIssue` with the issue as held at that time, hence the captured copies.
        // Say the plan saw "bug" and adds "ui", and someone adds "api" meanwhile: the held list
        // gives "bug, api" and the result is "bug, api, ui". The list in `input`, "bug, ui", would
        // have dropped "api".
        AssistantAPI::IssueChange withLabels = [input, labelsToAdd](const IssueDetail& held) {
            UpdateIssueInput change = input;
            QList<QString> names;
            for (const Label& label : held.labels)
                names.append(label.name);
            for (const QString& name : labelsToAdd) {
                // A planned label may have been added by someone else since the plan was made;
                // this check keeps it from appearing twice.
                if (!names.contains(name))
                    names.append(name);
            }
            change.labels = names;
            return change;
        };
        (void)co_await api->changeIssue(issueId, std::move(withLabels));
    }
    ToolResult result =
        withChip(ToolJSON::status(u"updated"_s, {{u"id"_s, identifier}, {u"changed"_s, textArray(changed)}}),
                 SuggestionChip::openIssue(identifier, issueId));
    co_return result;
}

// Whether the issue shows a comment of the person's with this text.
QCoro::Task<bool> showsComment(std::shared_ptr<AssistantAPI> api, QString issueId, QString text,
                               std::optional<QString> authorId) {
    const IssueDetail detail = co_await api->fetchIssue(issueId);
    bool shown = false;
    for (const IssueComment& comment : detail.comments) {
        // Expects `text` to be trimmed already, as `addComment` does. Authors rule a comment out
        // only when both ids are known and differ; if either is missing, the same text is enough.
        if (comment.bodyMd.trimmed() == text &&
            (!authorId || !comment.authorId || comment.authorId == authorId))
            shown = true;
    }
    co_return shown;
}

// A comment has no key: after a lost answer the issue is read again, and a retry of the same
// comment while its outcome is unknown looks for it first, so it is never posted twice.
QCoro::Task<ToolResult> addComment(std::shared_ptr<AssistantAPI> api,
                                   std::shared_ptr<UnsettledWrites> unsettled, QString issueId,
                                   QString reference, QString bodyMd, std::optional<QString> authorId) {
    const QString text = bodyMd.trimmed();
    // Issue id and trimmed text together identify the comment, so a retry with the same words is
    // recognized, while other words or another issue count as a separate write.
    const QString write = u"add_issue_comment "_s + issueId + u' ' + text;
    // Built up front because three paths return it: the comment found before posting, found after
    // a lost answer, or posted normally.
    ToolResult result = withChip(ToolJSON::status(u"commented"_s, {{u"id"_s, reference}}),
                                 SuggestionChip::openIssue(reference, issueId));
    // An earlier attempt at this comment may have arrived. If it shows, the write is settled and
    // nothing is posted. If this read throws, the exception leaves from here, before posting, and
    // the write stays unsettled for the next try.
    if (unsettled->isUnsettled(write)) {
        const bool shown = co_await showsComment(api, issueId, text, authorId);
        if (shown) {
            unsettled->settle(write);
            co_return result;
        }
    }
    // The exception is stored and handled after the block because C++ does not allow `co_await`
    // inside a catch handler, and the check below has to await.
    std::exception_ptr failure;
    try {
        co_await api->addComment(issueId, text);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && isLostAnswer(failure)) {
        // Has three states: found, not found, and empty when the read itself failed. Only the
        // first is taken as success.
        std::optional<bool> shown;
        try {
            shown = co_await showsComment(api, issueId, text, authorId);
        } catch (...) {
            shown.reset();
        }
        if (shown && *shown) {
            unsettled->settle(write);
            co_return result;
        }
        // The outcome is still unknown, so the write is marked for the next attempt to check
        // first. The exception passed on is the one from posting, not one from the failed read.
        unsettled->markUnsettled(write);
        std::rethrow_exception(failure);
    }
    // Reached after a success or a definite refusal. Both outcomes are known, so the mark is
    // cleared before a refusal is thrown; otherwise the next attempt would needlessly search for
    // the comment.
    unsettled->settle(write);
    if (failure)
        std::rethrow_exception(failure);
    co_return result;
}

} // namespace

// Fills three things side by side: the card's lines, the input to send, and a draft for the
// composer. The order matters in places: the team must be known before the status is looked up,
// and the input must be complete before it is encoded to identify the write.
QCoro::Task<ToolPlan> CreateIssueTool::plan(const Arguments& arguments, const AssistantToolContext& context) {
    const AssistantWorkspaceContext& meta = context.meta;
    QList<ConfirmLine> lines{{u"Title"_s, arguments.title, std::nullopt}};
    CreateIssueInput input;
    input.title = arguments.title.trimmed();

    // Kept outside the block because the composer draft at the end needs it again, as it does the
    // project.
    std::optional<ResolvedField> assignee;
    if (arguments.assignee) {
        const auto member = context.resolveMember(*arguments.assignee, u"No member here is called "_s +
                                                                           quoted(*arguments.assignee) +
                                                                           u". Who should it be?"_s);
        if (auto ask = unlessFound(member))
            co_return std::move(*ask);
        assignee = member.record();
        input.assigneeId = assignee->id;
        lines.append(
            {u"Assignee"_s, meta.userName(assignee->id).value_or(*arguments.assignee), std::nullopt});
    }

    std::optional<Project> project;
    if (arguments.project) {
        const auto match = co_await context.resolveProject(*arguments.project);
        if (auto ask = unlessFound(match))
            co_return std::move(*ask);
        project = match.record();
        input.projectId = project->id;
        // The issue takes over the initiative of its project; no argument sets it separately.
        input.initiativeId = project->initiativeId;
        lines.append({u"Project"_s, project->name, std::nullopt});
    }

    // Starts from the workspace context's team, which a named team replaces. The "Team" line
    // appears on the card just when one was named.
    std::optional<QString> teamKey = meta.teamKey;
    if (arguments.team) {
        const auto team = context.resolveTeam(*arguments.team);
        if (!team.isFound()) {
            ToolPlan ask = question(u"There is no team named "_s + quoted(*arguments.team) + u"."_s);
            co_return ask;
        }
        teamKey = team.record().key;
        lines.append({u"Team"_s, team.record().name, std::nullopt});
    }
    input.teamKey = teamKey;
    // The input carries the team's key, but the status lookup and the draft work with its id, so
    // the id is looked up among the known teams.
    std::optional<QString> teamId = meta.teamId;
    for (const Team& team : meta.teams) {
        if (teamKey && team.key == *teamKey) {
            teamId = team.id;
            break;
        }
    }

    if (arguments.status) {
        const auto status = context.resolveStatus(*arguments.status, teamId);
        if (auto ask = unlessFound(status))
            co_return std::move(*ask);
        input.statusId = status.record().id;
        lines.append({u"Status"_s, status.record().name, std::nullopt});
    }
    if (arguments.priority) {
        input.priority = IssuePriority::fromWire(priorityWord(*arguments.priority));
        lines.append({u"Priority"_s, input.priority->title(), std::nullopt});
    }
    if (arguments.descriptionMd && !arguments.descriptionMd->isEmpty()) {
        input.descriptionMd = nonBlank(arguments.descriptionMd);
        lines.append({u"Description"_s, truncateWithEllipsis(*arguments.descriptionMd, 120), std::nullopt});
    }
    if (const auto phrase = nonBlank(arguments.dueDate)) {
        // An unreadable due date never asks: the issue is made without one.
        if (const auto day = context.resolveDay(*phrase)) {
            input.dueDate = day;
            lines.append({u"Due"_s, shownDay(*day), std::nullopt});
        } else {
            // The card shows a dash with a note, so the person learns before confirming that the
            // date is not part of the issue.
            lines.append({u"Due"_s, dash(),
                          u"Couldn\u2019t read "_s + quoted(*phrase) + u" \u2014 set it after creating."_s});
        }
    }
    // Only matched labels are sent. The others are listed as skipped on the card and passed to the
    // draft, and no label is created for them.
    const LabelMatch labels = resolveLabels(arguments.labels.value_or(QList<QString>()), meta.labels);
    if (!labels.matched.isEmpty())
        lines.append({u"Labels"_s, labels.matched.join(u", "_s), std::nullopt});
    if (!labels.unmatched.isEmpty()) {
        lines.append({u"Skipped labels"_s, labels.unmatched.join(u", "_s),
                      u"Not existing labels \u2014 add them from the composer if wanted."_s});
    }
    input.labels = labels.matched;

    auto api = context.api;
    auto index = context.identifiers;
    auto unsettled = context.unsettled;
    // Must come after the last change to `input`, since the encoded input is what identifies the
    // write. Planning the same issue again gives the same text and can meet an unsettled send;
    // changing any encoded field makes it a different write.
    const QString write = u"create_issue "_s + QString::fromUtf8(OrvaneCoding::encode(input));
    // Made once here and copied into the lambda, so running the same plan again proposes the same
    // key instead of a new one.
    const QUuid key = QUuid::createUuid();
    ToolPlan::Execute execute = [api, index, unsettled, input, write, key]() {
        return createIssue(api, index, unsettled, input, write, key);
    };

    // Carries what was understood over to the composer, so the person can go on editing there
    // instead of confirming the card.
    PendingIssueDraft draft;
    draft.transcript = arguments.title;
    draft.teamId = teamId;
    draft.title = input.title;
    draft.descriptionMd = input.descriptionMd;
    draft.priority = input.priority;
    if (assignee) {
        draft.assignee = ResolvedField{
            assignee->id, meta.userName(assignee->id).value_or(arguments.assignee.value_or(QString()))};
    }
    if (project)
        draft.project = ResolvedField{project->id, arguments.project.value_or(QString())};
    draft.initiativeId = input.initiativeId;
    draft.labelNames = labels.matched;
    draft.unmatchedLabels = labels.unmatched;
    // A date that was read goes in as a day; otherwise the original words are handed over as
    // unresolved, so they are not lost.
    if (input.dueDate)
        draft.dueDate = DraftDueDate::resolved(*input.dueDate);
    else if (arguments.dueDate)
        draft.dueDate = DraftDueDate::unresolved(*arguments.dueDate);
    ToolPlan::ComposerDraft composer = [draft]() { return draft; };

    ToolPlan plan = ToolPlan::confirm(lines, execute, composer);
    co_return plan;
}

// Compares each requested field with the issue as it is now. A real difference goes into `input`,
// `changed` and `lines` together; a value that already holds is left out of all three. A field
// added here must keep to that, or card, write and answer would disagree.
QCoro::Task<ToolPlan> UpdateIssueTool::plan(const Arguments& arguments, const AssistantToolContext& context) {
    const AssistantWorkspaceContext& meta = context.meta;
    const auto match = co_await context.resolveIssue(arguments.issue);
    if (!match.isFound()) {
        ToolPlan ask =
            question(u"I couldn\u2019t find "_s + arguments.issue + u". Search for the issue first."_s);
        co_return ask;
    }
    const IssueDetail detail = match.record();
    const Issue& issue = detail.issue;
    QList<ConfirmLine> lines{{u"Issue"_s, issueLine(issue), std::nullopt}};
    UpdateIssueInput input;
    QStringList changed;

    if (const auto title = nonBlank(arguments.title); title && *title != issue.title) {
        input.title = *title;
        changed.append(u"title"_s);
        lines.append({u"Title"_s, arrow(truncateWithEllipsis(issue.title, 40), *title), std::nullopt});
    }
    if (arguments.status) {
        // Looks among the statuses of the issue's own team, not the team in the workspace context.
        const auto status = context.resolveStatus(*arguments.status, issue.teamId);
        if (auto ask = unlessFound(status))
            co_return std::move(*ask);
        if (status.record().id != issue.statusId) {
            input.statusId = status.record().id;
            changed.append(u"status"_s);
            lines.append(
                {u"Status"_s, arrow(meta.statusName(issue.statusId), status.record().name), std::nullopt});
        }
    }
    if (arguments.priority) {
        const QString word = wireWord(*arguments.priority);
        if (word != issue.priority.wireValue()) {
            input.priority = IssuePriority::fromWire(word);
            changed.append(u"priority"_s);
            lines.append(
                {u"Priority"_s, arrow(issue.priority.title(), input.priority->title()), std::nullopt});
        }
    }
    if (arguments.assignee) {
        // A clearing word sets an explicit null, which differs from leaving the field untouched.
        // If nobody is assigned there is nothing to clear, and no change is recorded.
        if (AssistantToolContext::isClearingWord(*arguments.assignee)) {
            if (issue.assigneeId) {
                input.assigneeId = Patch<QString>::null();
                changed.append(u"assignee"_s);
                lines.append({u"Assignee"_s,
                              arrow(meta.userName(issue.assigneeId).value_or(dash()), u"Unassigned"_s),
                              std::nullopt});
            }
        } else {
            const auto member = context.resolveMember(*arguments.assignee);
            if (auto ask = unlessFound(member))
                co_return std::move(*ask);
            const ResolvedField& person = member.record();
            // An issue without an assignee compares unequal to any id, so a first assignment
            // counts as a change and the card shows it starting from "Unassigned".
            if (issue.assigneeId != person.id) {
                input.assigneeId = person.id;
                changed.append(u"assignee"_s);
                lines.append({u"Assignee"_s,
                              arrow(meta.userName(issue.assigneeId).value_or(u"Unassigned"_s),
                                    meta.userName(person.id).value_or(person.label)),
                              std::nullopt});
            }
        }
    }
    if (arguments.project) {
        const auto project = co_await context.resolveProject(*arguments.project);
        if (auto ask = unlessFound(project))
            co_return std::move(*ask);
        if (issue.projectId != project.record().id) {
            input.projectId = project.record().id;
            changed.append(u"project"_s);
            lines.append({u"Project"_s, project.record().name, std::nullopt});
        }
    }
    if (const auto phrase = nonBlank(arguments.dueDate)) {
        const auto day = context.resolveDay(*phrase);
        // Unlike creating an issue, a date that can't be read stops the plan with a question, and
        // none of the other changes are offered either.
        if (!day) {
            ToolPlan ask = question(unreadableDate(*phrase));
            co_return ask;
        }
        if (issue.dueDate != day) {
            input.dueDate = *day;
            changed.append(u"due date"_s);
            lines.append({u"Due"_s, arrow(shownDay(issue.dueDate), shownDay(*day)), std::nullopt});
        }
    }
    // Kept apart from `input.labels` because `updateIssue` merges these names into the labels held
    // at the time of writing. The full list set in `input` below reflects the issue as planned and
    // is replaced there.
    QStringList labelsToAdd;
    if (arguments.labels && !arguments.labels->isEmpty()) {
        QStringList current;
        for (const Label& label : detail.labels)
            current.append(label.name);
        const LabelMatch labels = resolveLabels(*arguments.labels, meta.labels);
        for (const QString& name : labels.matched) {
            if (!current.contains(name))
                labelsToAdd.append(name);
        }
        if (!labelsToAdd.isEmpty()) {
            input.labels = current + labelsToAdd;
            changed.append(u"labels"_s);
            lines.append({u"Add labels"_s, labelsToAdd.join(u", "_s), std::nullopt});
        }
        // Skipped labels add a line but no change. If they were the whole request, `changed` stays
        // empty and the person is told there is nothing to change.
        if (!labels.unmatched.isEmpty()) {
            lines.append({u"Skipped labels"_s, labels.unmatched.join(u", "_s), u"Not existing labels."_s});
        }
    }
    // An absent argument leaves the state alone, and so does asking for the state the issue
    // already has. The same field serves both ways: true archives, false restores.
    if (arguments.archived && *arguments.archived != issue.isArchived()) {
        input.archived = *arguments.archived;
        changed.append(*arguments.archived ? u"archived"_s : u"restored"_s);
        lines.append({*arguments.archived ? u"Archive"_s : u"Restore"_s, issue.identifier, std::nullopt});
    }
    // Tests `changed` and not `lines`, which holds at least the line naming the issue.
    if (changed.isEmpty()) {
        ToolPlan ask = question(nothingToChange(issue.identifier));
        co_return ask;
    }
    auto api = context.api;
    const QString issueId = issue.id;
    const QString identifier = issue.identifier;
    ToolPlan::Execute execute = [api, issueId, identifier, input, labelsToAdd, changed]() {
        return updateIssue(api, issueId, identifier, input, labelsToAdd, changed);
    };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

QCoro::Task<ToolPlan> AddIssueCommentTool::plan(const Arguments& arguments,
                                                const AssistantToolContext& context) {
    const auto match = co_await context.resolveIssue(arguments.issue);
    if (!match.isFound()) {
        // Passes on the clarification that came with the failed lookup, instead of wording a
        // question here.
        ToolPlan ask = ToolPlan::clarify(*match.clarification());
        co_return ask;
    }
    // The card and the answer name the issue the reference resolved to, not the words the
    // model passed.
    const Issue& issue = match.record().issue;
    const QString reference = issue.identifier;
    const QList<ConfirmLine> lines{{u"Issue"_s, issueLine(issue), std::nullopt},
                                   {u"Comment"_s, truncateWithEllipsis(arguments.bodyMd, 200), std::nullopt}};
    auto api = context.api;
    const QString id = issue.id;
    // The full text is kept for posting; the 200-character cut is just for the card. `addComment`
    // trims it before sending.
    const QString body = arguments.bodyMd;
    auto unsettled = context.unsettled;
    // May be empty when the current user is unknown. The search after a lost answer then goes by
    // the comment's text alone.
    const std::optional<QString> author = context.meta.currentUserId;
    ToolPlan::Execute execute = [api, unsettled, id, reference, body, author]() {
        return addComment(api, unsettled, id, reference, body, author);
    };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

} // namespace orvane
