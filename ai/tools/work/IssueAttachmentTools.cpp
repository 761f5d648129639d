// What hangs off an issue: the person's own latest comment, link attachments, removing an
// attachment.

#include "ai/dispatch/NameMatching.h"
#include "ai/tools/ToolDefinitions.h"
#include "ai/tools/work/WorkToolSupport.h"
#include "api/core/TextTrim.h"

#include <QUrl>

namespace orvane {

using namespace Qt::StringLiterals;
using namespace worktools;

namespace {

// Editing and removing go through the same API call; which one it was is read from the alternative
// held in `input.change`. An archived change is reported as "removed", a new body as "edited".
QCoro::Task<ToolResult> editComment(std::shared_ptr<AssistantAPI> api, QString issueId, QString commentId,
                                    QString identifier, EditCommentInput input) {
    co_await api->editComment(issueId, commentId, input);
    const bool removal = std::holds_alternative<EditCommentInput::Archived>(input.change);
    ToolResult result =
        withChip(ToolJSON::status(removal ? u"removed"_s : u"edited"_s, {{u"id"_s, identifier}}),
                 SuggestionChip::openIssue(identifier, issueId));
    co_return result;
}

QCoro::Task<ToolResult> attachLink(std::shared_ptr<AssistantAPI> api, QString issueId, QString reference,
                                   AddAttachmentLinkInput input) {
    // The title reported is the one on the attachment the service returns, while the issue is
    // named by the identifier found during planning.
    const IssueAttachment attached = co_await api->addAttachmentLink(issueId, input);
    ToolResult result =
        withChip(ToolJSON::status(u"attached"_s, {{u"id"_s, reference}, {u"title"_s, attached.title}}),
                 SuggestionChip::openIssue(reference, issueId));
    co_return result;
}

// Takes the whole attachment by value, not just its id, because the title is still needed for the
// answer after the attachment has been removed.
QCoro::Task<ToolResult> removeAttachment(std::shared_ptr<AssistantAPI> api, QString issueId,
                                         QString identifier, IssueAttachment attachment) {
    co_await api->removeAttachment(issueId, attachment.id);
    ToolResult result =
        withChip(ToolJSON::status(u"removed"_s, {{u"id"_s, identifier}, {u"title"_s, attachment.title}}),
                 SuggestionChip::openIssue(identifier, issueId));
    co_return result;
}

} // namespace

QCoro::Task<ToolPlan> EditIssueCommentTool::plan(const Arguments& arguments,
                                                 const AssistantToolContext& context) {
    const auto match = co_await context.resolveIssue(arguments.issue);
    if (!match.isFound()) {
        ToolPlan ask = question(issueNotFoundQuestion(arguments.issue));
        co_return ask;
    }
    const IssueDetail detail = match.record();
    const QString identifier = detail.issue.identifier;
    // Points into `detail.comments`. That is sound as long as `detail` stays a local that is not
    // changed; what the later write needs is copied out before planning ends.
    const IssueComment* comment = nullptr;
    // Without a known user there is no "own" comment. Skipping this test would let an empty user
    // id equal the empty author id of a comment that has no author.
    if (context.meta.currentUserId) {
        // Searches from the back, so the last match in list order is taken as the latest. Archived
        // comments are passed over: with own comments A and B, where B is archived, A is the one
        // chosen.
        for (auto it = detail.comments.crbegin(); it != detail.comments.crend(); ++it) {
            if (it->authorId == context.meta.currentUserId && !it->archivedAt) {
                comment = &*it;
                break;
            }
        }
    }
    if (!comment) {
        ToolPlan ask = question(u"You have no comment on "_s + identifier + u" to change."_s);
        co_return ask;
    }
    const auto text = nonBlank(arguments.bodyMd);
    const bool remove = arguments.removed == true;
    // Both sides are booleans, so equality catches the two bad cases at once: text together with
    // removal (true, true) and neither of them (false, false). Past this point `*text` is read
    // only when `remove` is false, which means the text is there.
    if (text.has_value() == remove) {
        ToolPlan ask = question(u"Give the new text to edit the comment, or removed true, not both."_s);
        co_return ask;
    }
    const EditCommentInput input = remove ? EditCommentInput::archived(true) : EditCommentInput::body(*text);
    // A removal shows the old text, so the person sees what will go; an edit shows the new text.
    // The cut at 200 applies to the card alone, and `input` keeps the full text.
    const QList<ConfirmLine> lines{{u"Issue"_s, identifier, std::nullopt},
                                   {remove ? u"Remove comment"_s : u"Comment"_s,
                                    truncateWithEllipsis(remove ? comment->bodyMd : *text, 200),
                                    std::nullopt}};
    auto api = context.api;
    const QString issueId = detail.issue.id;
    const QString commentId = comment->id;
    ToolPlan::Execute execute = [api, issueId, commentId, identifier, input]() {
        return editComment(api, issueId, commentId, identifier, input);
    };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

QCoro::Task<ToolPlan> AttachLinkTool::plan(const Arguments& arguments, const AssistantToolContext& context) {
    const auto match = co_await context.resolveIssue(arguments.issue);
    if (!match.isFound()) {
        ToolPlan ask = question(issueNotFoundQuestion(arguments.issue));
        co_return ask;
    }
    const Issue& issue = match.record().issue;
    // Spaces and tabs around the link are trimmed first, because strict mode makes QUrl reject
    // malformed text where the tolerant mode would try to repair it.
    const QUrl url(trimSpacesAndTabs(arguments.url), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Beyond the scheme, a host is required and a user name or password in the link is refused, so
    // credentials don't end up stored on the issue where others could read them.
    if (!url.isValid() || (scheme != u"http"_s && scheme != u"https"_s) || url.host().isEmpty() ||
        !url.userName().isEmpty() || !url.password().isEmpty()) {
        ToolPlan ask = question(u"That isn\u2019t an http or https link I can attach."_s);
        co_return ask;
    }
    // A missing or blank title falls back to the host. The encoded form writes an international
    // domain name in its ASCII spelling.
    const QString title = nonBlank(arguments.title).value_or(url.host(QUrl::FullyEncoded));
    const QString reference = issue.identifier;
    const QList<ConfirmLine> lines{{u"Issue"_s, issueLine(issue), std::nullopt},
                                   {u"Link"_s, title, truncateWithEllipsis(arguments.url, 80)}};
    auto api = context.api;
    const QString id = issue.id;
    // Sends the parsed URL in encoded form instead of the text as typed, so a space in the path
    // goes out as %20.
    const AddAttachmentLinkInput input{title, url.toString(QUrl::FullyEncoded)};
    ToolPlan::Execute execute = [api, id, reference, input]() {
        return attachLink(api, id, reference, input);
    };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

QCoro::Task<ToolPlan> RemoveAttachmentTool::plan(const Arguments& arguments,
                                                 const AssistantToolContext& context) {
    const auto match = co_await context.resolveIssue(arguments.issue);
    if (!match.isFound()) {
        ToolPlan ask = question(issueNotFoundQuestion(arguments.issue));
        co_return ask;
    }
    const IssueDetail detail = match.record();
    const QString identifier = detail.issue.identifier;
    // Passed twice to the resolver, as both the id and the label of an attachment. The "id" that
    // comes back below is therefore a title, and has to be compared with titles.
    const std::function<QString(const IssueAttachment&)> byTitle = [](const IssueAttachment& a) {
        return a.title;
    };
    const NameResolution resolution = DraftResolver::resolveByName<IssueAttachment>(
        arguments.attachment, detail.attachments, byTitle, byTitle);
    // Stays empty when the resolver finds nothing, which leads to the "no attachment" question
    // further down. Several candidates go to `describeMatches`, which either settles on one or
    // supplies the question to ask.
    std::optional<QString> title;
    if (const auto* resolved = std::get_if<NameResolution::Resolved>(&resolution.value)) {
        title = resolved->field.id;
    } else if (const auto* ambiguous = std::get_if<NameResolution::Ambiguous>(&resolution.value)) {
        const auto picked =
            context.describeMatches(u"attachment"_s, arguments.attachment, ambiguous->candidates);
        if (auto ask = unlessFound(picked))
            co_return std::move(*ask);
        title = picked.record().id;
    }
    // Turns the title back into the full record, because the removal needs the attachment's id and
    // the card its kind.
    const IssueAttachment* attachment = nullptr;
    for (const IssueAttachment& candidate : detail.attachments) {
        if (title && candidate.title == *title) {
            attachment = &candidate;
            break;
        }
    }
    if (!attachment) {
        ToolPlan ask = question(u"There is no attachment named "_s + quoted(arguments.attachment) + u"."_s);
        co_return ask;
    }
    const bool isLink = attachment->kind.kind() == AttachmentKind::link;
    // For anything but a link, the card adds that the file itself stays in storage: confirming
    // takes the attachment off the issue and does not free the file.
    const QList<ConfirmLine> lines{
        {u"Issue"_s, identifier, std::nullopt},
        {u"Remove"_s, attachment->title,
         isLink ? std::nullopt : std::optional(u"The file stays in the workspace's storage."_s)}};
    auto api = context.api;
    const QString issueId = detail.issue.id;
    // Copied, because `attachment` points into `detail`, which is destroyed when planning ends.
    const IssueAttachment removed = *attachment;
    ToolPlan::Execute execute = [api, issueId, identifier, removed]() {
        return removeAttachment(api, issueId, identifier, removed);
    };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

} // namespace orvane
