#include "ai/drafting/DraftResolver.h"

#include "ai/drafting/NaturalDate.h"

#include <QStringList>

namespace orvane {

using namespace Qt::StringLiterals;

QString emailLocalPart(const QString& text) {
    return firstWord(text);
}

namespace DraftGrounding {

IssueDraft ground(IssueDraft draft, const QString& transcript) {
    static const QStringList priorityWords{u"low"_s, u"medium"_s, u"high"_s, u"urgent"_s};
    const QString said = u" "_s + normalizeForMatching(transcript) + u" "_s;
    if (draft.labelNames) {
        ArgumentList<QString> kept;
        for (const QString& label : *draft.labelNames) {
            const QString word = normalizeForMatching(label);
            if (!priorityWords.contains(word)) {
                kept.append(label);
                continue;
            }
            // A priority said as a label: never a label, the priority only when it was said.
            if (!draft.priority && said.contains(u" "_s + word + u" "_s))
                draft.priority = fromRawValue<IssueDraftPriority>(word);
        }
        if (kept.isEmpty())
            draft.labelNames.reset();
        else
            draft.labelNames = kept;
    }
    if (draft.projectName && !said.contains(u" project"_s))
        draft.projectName.reset();
    if (draft.commentBody && !said.contains(u" comment"_s))
        draft.commentBody.reset();
    return draft;
}

} // namespace DraftGrounding

namespace DraftResolver {

int matchScore(const QString& spoken, const QString& name) {
    return nameScore(normalizeForMatching(spoken), name);
}

std::pair<QList<QString>, QList<QString>> matchLabels(const QList<QString>& spoken,
                                                      const QList<Label>& labels) {
    QList<QString> matched;
    QList<QString> unmatched;
    for (const QString& name : spoken) {
        const QString wanted = normalizeForMatching(name);
        const Label* found = nullptr;
        for (const Label& label : labels) {
            if (normalizeForMatching(label.name) == wanted) {
                found = &label;
                break;
            }
        }
        if (!found)
            unmatched.append(name);
        else if (!matched.contains(found->name))
            matched.append(found->name);
    }
    return {matched, unmatched};
}

namespace {

std::optional<QString> trimmedOrNone(const std::optional<QString>& text) {
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

std::optional<ResolvedField> resolvedField(const std::optional<NameResolution>& resolution) {
    if (!resolution)
        return std::nullopt;
    if (const auto* one = std::get_if<NameResolution::Resolved>(&resolution->value))
        return one->field;
    return std::nullopt;
}

} // namespace

DraftResolution resolve(const IssueDraft& draft, const QString& transcript, const ResolveContext& context) {
    DraftResolution result;
    if (draft.assigneeName)
        result.assignee = resolveAssignee(*draft.assigneeName, context.users, context.currentUserId);
    std::optional<QString> initiativeId;
    if (draft.projectName) {
        result.project = resolveByName<Project>(
            *draft.projectName, context.projects, [](const Project& p) { return p.name; },
            [](const Project& p) { return p.id; });
        if (const auto id = result.project->resolvedId()) {
            for (const Project& project : context.projects) {
                if (project.id == *id) {
                    initiativeId = project.initiativeId;
                    break;
                }
            }
        }
    }
    const auto [labels, unmatchedLabels] =
        matchLabels(draft.labelNames ? QList<QString>(*draft.labelNames) : QList<QString>(), context.labels);

    std::optional<DraftDueDate> due;
    if (draft.dueDatePhrase && !draft.dueDatePhrase->isEmpty()) {
        const auto dayText = NaturalDate::parse(*draft.dueDatePhrase, context.now, context.timeZone);
        const auto day = dayText ? CalendarDay::fromString(*dayText) : std::nullopt;
        due = day ? DraftDueDate::resolved(*day) : DraftDueDate::unresolved(*draft.dueDatePhrase);
    }

    PendingIssueDraft& pending = result.draft;
    pending.transcript = transcript;
    pending.teamId = context.teamId;
    pending.title = draft.title.trimmed();
    pending.descriptionMd = trimmedOrNone(draft.descriptionMd);
    if (draft.priority)
        pending.priority = IssuePriority::fromWire(rawValue(*draft.priority));
    pending.assignee = resolvedField(result.assignee);
    pending.project = resolvedField(result.project);
    pending.initiativeId = initiativeId;
    pending.labelNames = labels;
    pending.unmatchedLabels = unmatchedLabels;
    pending.dueDate = due;
    pending.comment = trimmedOrNone(draft.commentBody);
    return result;
}

} // namespace DraftResolver

} // namespace orvane
