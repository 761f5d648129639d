/*
 * Builds the display models of issue rows, re-entry briefs and cards from service records.
 * Statuses and assignees are resolved through `lookup`, and one that is not found leaves a
 * fallback in the model instead of failing the call. Wire values pass through the rank functions
 * and row dates through `RelativeDate`, while the two `briefLine` overloads fill the same model
 * from different contexts. Nothing is kept between calls.
 */
#include "kit/workspace/RowLabels.h"

#include "kit/workspace/RelativeDate.h"

#include <limits>

namespace orvane {

bool isLineBreak(QChar c) {
    switch (c.unicode()) {
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

namespace {

// `isSpace` is also true for line breaks, so they are taken out and trimming stops at one. A line
// of blanks alone gives an empty view, which `contextLine` takes as no text. The result points
// into the caller's text.
QStringView trimmedOfBlanks(QStringView line) {
    const auto isBlank = [](QChar c) { return c.isSpace() && !isLineBreak(c); };
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && isBlank(line[start]))
        ++start;
    while (end > start && isBlank(line[end - 1]))
        --end;
    return line.mid(start, end - start);
}

// A status type that `lookup` does not find ranks as unstarted, which `toneOf` then shows in the
// info tone.
OrvaneStatusType statusTypeOf(const Issue& issue, const WorkspaceLookup& lookup) {
    return statusTypeRank(lookup.statusType(issue.statusId));
}

OrvaneTone toneOf(OrvaneStatusType type) {
    switch (type) {
    case OrvaneStatusType::started:
        return OrvaneTone::warn;
    case OrvaneStatusType::completed:
        return OrvaneTone::ok;
    case OrvaneStatusType::backlog:
    case OrvaneStatusType::canceled:
        return OrvaneTone::faint;
    case OrvaneStatusType::triage:
    case OrvaneStatusType::unstarted:
        // Leaves for the info tone below, which also catches a value outside the list. With no
        // `default`, a compiler can warn when a new type is not handled.
        break;
    }
    return OrvaneTone::info;
}

QStringList nextSteps(const QList<QString>& actions) {
    return QStringList(actions.cbegin(), actions.cend());
}

} // namespace

OrvanePriority priorityRank(const IssuePriority& priority) {
    return orvanePriorityFromWire(priority.wireValue());
}

OrvaneStatusType statusTypeRank(const std::optional<WorkflowStatusType>& type) {
    return type ? orvaneStatusTypeFromWire(type->wireValue()) : OrvaneStatusType::unstarted;
}

OrvaneHealth healthRank(const Health& health) {
    return orvaneHealthFromWire(health.wireValue());
}

// In "\r\n  Fix login \nMore" the first two breaks each close an empty line, then "Fix login" is
// returned and the rest is not read. Text without a visible character gives none.
std::optional<QString> contextLine(const std::optional<QString>& markdown) {
    if (!markdown)
        return std::nullopt;
    const QStringView text(*markdown);
    qsizetype lineStart = 0;
    // Runs one step past the last character so that a final line without a break is handled too;
    // the size test below comes first so that `text[i]` is not read there.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text[i]))
            continue;
        const QStringView line = trimmedOfBlanks(text.mid(lineStart, i - lineStart));
        if (!line.isEmpty())
            return line.toString();
        lineStart = i + 1;
    }
    return std::nullopt;
}

LabelChipModel labelChip(const Label& label) {
    return LabelChipModel{label.id, label.name, label.slug, label.color};
}

StaleState staleState(qint64 days) {
    if (days <= 0)
        return StaleState::touchedToday();
    // Limited before the cast, since a count above the `int` range would come out as a different
    // number.
    return StaleState::quietFor(int(std::min<qint64>(days, std::numeric_limits<int>::max())));
}

IssueRowModel describeIssue(const IssueListItem& item, const WorkspaceLookup& lookup, RowDateStyle dateStyle,
                            const std::optional<QString>& attention, const QDateTime& now,
                            const QLocale& locale, const QTimeZone& zone) {
    const Issue& issue = item.issue;
    IssueRowModel row;
    row.id = issue.id;
    row.identifier = issue.identifier;
    row.title = issue.title;
    row.context = contextLine(issue.descriptionMd);
    row.priority = priorityRank(issue.priority);

    const auto status = lookup.status(issue.statusId);
    // One lookup serves type, name and color, so the three agree; without a status the row shows
    // unstarted, "Unknown" and no color.
    row.statusType = statusTypeRank(status ? std::optional(status->type) : std::nullopt);
    row.statusName = status ? status->name : QStringLiteral("Unknown");
    row.statusColorHex = status ? status->color : std::nullopt;

    for (const Label& label : item.labels)
        row.labels.append(labelChip(label));
    row.attention = attention;

    // Without a known assignee both fields keep the model's defaults.
    if (const auto assignee = lookup.user(issue.assigneeId)) {
        row.assigneeName = assignee->name;
        row.assigneeEmail = assignee->email;
    }

    // The due day must be tested first: the next branch relies on it being absent. A due day reads
    // as a date such as "Mar 20", the two fallbacks as an age such as "2d".
    if (dateStyle == RowDateStyle::due && issue.dueDate)
        row.dateText = RelativeDate::dueDay(*issue.dueDate, locale, zone);
    else if (dateStyle == RowDateStyle::due)
        row.dateText = RelativeDate::shortText(issue.updatedAt, now, locale, zone);
    else
        row.dateText = RelativeDate::shortText(issue.createdAt, now, locale, zone);
    return row;
}

ReentryBriefModel briefLine(const IssueResumeContext& context) {
    ReentryBriefModel brief;
    brief.title = QStringLiteral("Re-entry brief");
    // Only exactly 1 takes the singular, so an empty list reads "0 relations".
    const auto counted = [](qsizetype count, const char* one, const char* many) {
        return QString::number(count) + u' ' + QLatin1String(count == 1 ? one : many);
    };
    brief.meta = QStringLiteral("Deterministic \u00B7 built from %1, %2")
                     .arg(counted(context.relations.size(), "relation", "relations"),
                          counted(context.latestComments.size(), "comment", "comments"));
    brief.stale = staleState(context.staleForDays);
    brief.whereItStands = context.currentStateSummary;
    brief.nextSteps = nextSteps(context.suggestedNextActions);
    return brief;
}

// Has no relations or comments to count, so the meta line gives the number of recent events
// instead; `kind` is put in front as given, "Project" making "Project re-entry brief".
ReentryBriefModel briefLine(const GenericResumeContext& context, const QString& kind) {
    ReentryBriefModel brief;
    brief.title = kind + QStringLiteral(" re-entry brief");
    brief.meta = QStringLiteral("Deterministic \u00B7 %1 recent events").arg(context.recentActivity.size());
    brief.stale = staleState(context.staleForDays);
    brief.whereItStands = context.currentStateSummary;
    brief.nextSteps = nextSteps(context.suggestedNextActions);
    return brief;
}

ReentryCardModel reentryCard(const IssueResumeContext& context, const WorkspaceLookup& lookup) {
    ReentryCardModel card;
    card.id = context.issue.id;
    card.identifier = context.issue.identifier;
    card.title = context.issue.title;
    card.summary = context.currentStateSummary;
    // Uses the same limit as `staleState`, so card and brief agree: 0 or less is "Today", 4 is "4d
    // quiet".
    card.staleText = context.staleForDays <= 0
                         ? QStringLiteral("Today")
                         : QString::number(context.staleForDays) + QStringLiteral("d quiet");
    // `first()` needs a list with an element; without one the card keeps its default next action.
    if (!context.suggestedNextActions.isEmpty())
        card.nextAction = context.suggestedNextActions.first();
    card.statusTone = toneOf(statusTypeOf(context.issue, lookup));
    return card;
}

} // namespace orvane
