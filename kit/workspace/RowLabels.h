#pragma once

// Service records turned into the display models of list rows and re-entry briefs, so that
// every page words a priority, a status or a date the same way.

#include "api/core/ServiceEnums.h"
#include "api/issues/IssueRecords.h"
#include "api/issues/ResumeContext.h"
#include "design/tokens/OrvaneEnums.h"
#include "design/views/Chips.h"
#include "design/views/IssueRowView.h"
#include "design/views/ReentryViews.h"
#include "kit/workspace/WorkspaceLookup.h"

#include <optional>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace orvane {

// Which date an issue row shows: when it was created, or when it is due (falling back to
// its last update when it has no due day).
enum class RowDateStyle { created, due };

// `attention` is shown as given. The locale and zone form the month texts of older dates.
IssueRowModel describeIssue(const IssueListItem& item, const WorkspaceLookup& lookup, RowDateStyle dateStyle,
                            const std::optional<QString>& attention, const QDateTime& now,
                            const QLocale& locale = QLocale(),
                            const QTimeZone& zone = QTimeZone::systemTimeZone());

OrvanePriority priorityRank(const IssuePriority& priority);
OrvaneStatusType statusTypeRank(const std::optional<WorkflowStatusType>& type);
OrvaneHealth healthRank(const Health& health);

// Characters that end a line of text: LF, VT, FF, CR, NEL and the Unicode line and
// paragraph separators.
bool isLineBreak(QChar c);

// The first line of a description that holds text, trimmed of blanks.
std::optional<QString> contextLine(const std::optional<QString>& markdown);

LabelChipModel labelChip(const Label& label);
StaleState staleState(qint64 days);

ReentryBriefModel briefLine(const IssueResumeContext& context);
// `kind` names the record: "Project", "Initiative".
ReentryBriefModel briefLine(const GenericResumeContext& context, const QString& kind);
ReentryCardModel reentryCard(const IssueResumeContext& context, const WorkspaceLookup& lookup);

} // namespace orvane
