// Links between two issues, always told from the first issue's side.

#include "ai/tools/ToolDefinitions.h"
#include "ai/tools/work/WorkToolSupport.h"

namespace orvane {

using namespace Qt::StringLiterals;
using namespace worktools;

namespace {

// Uses the enumerator's value as an index into the table of wire words, so the table must keep the
// same order and length as the enum. The result is used for the card's type, for comparing
// relations and in the answer.
QString relationWord(RelationArgument relation) {
    return QString::fromLatin1(ArgumentEnumInfo<RelationArgument>::rawValues[static_cast<size_t>(relation)]);
}

// `sourceId` is the issue the link is stored on; `issue` (`issueId`) the one it is told from.
QCoro::Task<ToolResult> link(std::shared_ptr<AssistantAPI> api, QString sourceId, QString issue,
                             QString issueId, QString target, QString word, LinkRelationInput input) {
    (void)co_await api->linkRelation(sourceId, input);
    // Issue, relation and target are reported as the person asked for them, even when `sourceId`
    // was the other issue. The chip likewise opens the issue the link is told from.
    ToolResult result = withChip(
        ToolJSON::status(u"linked"_s, {{u"id"_s, issue}, {u"relation"_s, word}, {u"target"_s, target}}),
        SuggestionChip::openIssue(issue, issueId));
    co_return result;
}

// `issueId` is the first issue's id whichever end the relation is stored on; `relationId` says
// which link goes. The words for the answer are passed in, since the relation can't be read from
// the issue once it is removed.
QCoro::Task<ToolResult> unlink(std::shared_ptr<AssistantAPI> api, QString issueId, QString relationId,
                               QString identifier, QString word, QString target) {
    co_await api->removeRelation(issueId, relationId);
    ToolResult result =
        withChip(ToolJSON::status(u"unlinked"_s,
                                  {{u"id"_s, identifier}, {u"relation"_s, word}, {u"target"_s, target}}),
                 SuggestionChip::openIssue(identifier, issueId));
    co_return result;
}

} // namespace

// Both issues must be found before anything else is decided. They are looked up one after the
// other, so if neither exists the question is about the first.
QCoro::Task<ToolPlan> LinkIssuesTool::plan(const Arguments& arguments, const AssistantToolContext& context) {
    const auto source = co_await context.resolveIssue(arguments.issue);
    if (!source.isFound()) {
        ToolPlan ask = question(issueNotFoundQuestion(arguments.issue));
        co_return ask;
    }
    const auto target = co_await context.resolveIssue(arguments.target);
    if (!target.isFound()) {
        ToolPlan ask = question(issueNotFoundQuestion(arguments.target));
        co_return ask;
    }
    // The card names the issues the write goes to, not the references as the model typed them.
    const Issue from = source.record().issue;
    const Issue to = target.record().issue;
    // "duplicated_by" is stored as the other issue's "duplicates": the link is made from there,
    // and still told from the first issue's side.
    const bool fromTarget = arguments.relation == RelationArgument::duplicated_by;
    const IssueRelationType type = fromTarget ? IssueRelationType::fromWire(u"duplicates"_s)
                                              : IssueRelationType::fromWire(relationWord(arguments.relation));
    // The flag given to `titleFrom` says whether the issue on the first line is the stored source.
    // It is false for "duplicated_by", which makes the wording fit the first issue although the
    // link is stored on the other.
    const QList<ConfirmLine> lines{
        {u"Issue"_s, issueLine(from), std::nullopt},
        {u"Link"_s, type.titleFrom(!fromTarget).toLower() + u" "_s + issueLine(to), std::nullopt}};
    auto api = context.api;
    // The ends are swapped together here and in `input`. For "A duplicated_by B" the call goes to
    // B's id with A's id as the target and the type "duplicates"; for other relations it goes to
    // A's id with B's id as the target. Swapping just one of them would link an issue to itself.
    const QString id = fromTarget ? to.id : from.id;
    const QString issue = from.identifier;
    const QString issueId = from.id;
    const QString targetIdentifier = to.identifier;
    // Keeps the word that was asked for, so the answer says "duplicated_by" and not the stored
    // "duplicates".
    const QString word = relationWord(arguments.relation);
    const LinkRelationInput input{fromTarget ? from.id : to.id, type};
    ToolPlan::Execute execute = [api, id, issue, issueId, targetIdentifier, word, input]() {
        return link(api, id, issue, issueId, targetIdentifier, word, input);
    };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

QCoro::Task<ToolPlan> UnlinkIssuesTool::plan(const Arguments& arguments,
                                             const AssistantToolContext& context) {
    const auto match = co_await context.resolveIssue(arguments.issue);
    if (!match.isFound()) {
        ToolPlan ask = question(issueNotFoundQuestion(arguments.issue));
        co_return ask;
    }
    const auto targetMatch = co_await context.resolveIssue(arguments.target);
    if (!targetMatch.isFound()) {
        ToolPlan ask = question(issueNotFoundQuestion(arguments.target));
        co_return ask;
    }
    const IssueDetail detail = match.record();
    const QString issueId = detail.issue.id;
    const QString identifier = detail.issue.identifier;
    const Issue targetIssue = targetMatch.record().issue;
    const QString targetId = targetIssue.id;
    const QString target = targetIssue.identifier;
    // Gathers the links in both directions, since a relation listed on the first issue may have
    // either one as its source. A link stored as B to A is found when the person names A first.
    QList<IssueRelation> between;
    for (const IssueRelation& relation : detail.relations) {
        if ((relation.sourceIssueId == issueId && relation.targetIssueId == targetId) ||
            (relation.sourceIssueId == targetId && relation.targetIssueId == issueId))
            between.append(relation);
    }
    if (between.isEmpty()) {
        ToolPlan ask = question(identifier + u" and "_s + target + u" aren\u2019t linked."_s);
        co_return ask;
    }
    // Works on a copy so that `between` keeps the full list; the question below needs it to say
    // how the issues are in fact linked.
    QList<IssueRelation> candidates = between;
    if (arguments.relation) {
        const QString wanted = relationWord(*arguments.relation);
        // The model has no word for the target's side of a duplicate ("duplicated_by"): from
        // that end "duplicates" names the relation as stored.
        candidates.removeIf([&](const IssueRelation& relation) {
            const QString read = relationWordFrom(relation, issueId);
            // Drops a relation unless its word matches or it is the duplicate exception. If B is
            // stored as duplicating A, it reads "duplicated_by" from A; asking for "duplicates"
            // keeps it, asking for another word removes it.
            return read != wanted && !(read == u"duplicated_by"_s && wanted == u"duplicates"_s);
        });
        if (candidates.isEmpty()) {
            QStringList words;
            for (const IssueRelation& relation : between)
                words.append(relationWordFrom(relation, issueId));
            ToolPlan ask = question(identifier + u" and "_s + target +
                                    u" aren\u2019t linked that way. They\u2019re "_s
                                    u"linked as: "_s +
                                    words.join(u", "_s) + u"."_s);
            co_return ask;
        }
    }
    // Reached with several links when no relation was given, or when the given word fits more than
    // one. The person is offered a chip per link, carrying the relation's word, instead of one
    // being picked for them.
    if (candidates.size() > 1) {
        QStringList words;
        QList<SuggestionChip> chips;
        for (const IssueRelation& relation : candidates) {
            const QString word = relationWordFrom(relation, issueId);
            words.append(word);
            chips.append(SuggestionChip{word, word, std::nullopt, std::nullopt});
        }
        ToolPlan ask = ToolPlan::clarify(ToolResult::clarification(
            identifier + u" and "_s + target + u" are linked more than one way: "_s + words.join(u" and "_s) +
                u". Which link?"_s,
            chips));
        co_return ask;
    }
    // Exactly one candidate is left at this point, because the empty and the multiple cases have
    // returned above.
    const IssueRelation chosen = candidates.first();
    // Read from the chosen link rather than from the arguments, where the relation may be absent
    // or may be "duplicates" for a link that reads "duplicated_by" from this side.
    const QString word = relationWordFrom(chosen, issueId);
    // The card uses the readable title for the side the first issue is on, found by checking
    // whether it is the stored source.
    const QList<ConfirmLine> lines{{u"Issue"_s, issueLine(detail.issue), std::nullopt},
                                   {u"Unlink"_s,
                                    chosen.relation.titleFrom(chosen.sourceIssueId == issueId).toLower() +
                                        u" "_s + issueLine(targetIssue),
                                    std::nullopt}};
    auto api = context.api;
    const QString relationId = chosen.id;
    ToolPlan::Execute execute = [api, issueId, relationId, identifier, word, target]() {
        return unlink(api, issueId, relationId, identifier, word, target);
    };
    ToolPlan plan = ToolPlan::confirm(lines, execute);
    co_return plan;
}

} // namespace orvane
