#pragma once

#include <optional>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QTimeZone>

#include "api/core/CalendarDay.h"
#include "api/issues/IssueRecords.h"
#include "design/page/PageTableLogic.h"
#include "design/tokens/OrvaneEnums.h"
#include "design/views/Chips.h"
#include "kit/workspace/WorkspaceLookup.h"

namespace orvane {

// One issue as the issues table shows and sorts it, resolved against the workspace
// directory once so that sorting and drawing never look anything up.
struct IssueTableRow {
    QString id;
    QString teamId;
    QString identifier;
    QString title;
    QString statusId;
    QString statusName;
    OrvaneStatusType statusType = OrvaneStatusType::unstarted;
    std::optional<QString> statusColorHex;
    int statusPosition = 0;
    OrvanePriority priority = OrvanePriority::noPriority;
    int priorityRank = 4; // urgent 0 … no priority 4
    std::optional<QString> assigneeId;
    std::optional<QString> assigneeName;
    std::optional<QString> assigneeEmail;
    QString assigneeSort;
    QList<LabelChipModel> labels;
    QString labelsText;
    std::optional<CalendarDay> dueDate;
    QDateTime dueSort;
    QDateTime updatedAt;
    // The text columns' sort keys, made with the row.
    PageSortKey identifierKey;
    PageSortKey titleKey;
    PageSortKey labelsKey;
    PageSortKey assigneeKey;

    static IssueTableRow make(const IssueListItem& item, const WorkspaceLookup& lookup,
                              const QTimeZone& zone = QTimeZone::systemTimeZone());
    // The table's base order: workflow position, then priority; ties keep the list's order.
    static QList<IssueTableRow> rows(const QList<IssueListItem>& items, const WorkspaceLookup& lookup,
                                     const QTimeZone& zone = QTimeZone::systemTimeZone());
    // Plain text order: by Unicode code point, case-sensitive, no locale and no numbers.
    static bool plainLess(QStringView a, QStringView b);
    // Later than any due day, so issues without one sort last.
    static QDateTime distantFuture();

    friend bool operator==(const IssueTableRow&, const IssueTableRow&) = default;
};

// The rows of the issues table across changes of its list. A row is kept with the item it was
// made from, by issue id, and made again only when its item or the directory changed, so a
// filter that narrows or widens the list builds only the rows of issues it has not shown yet.
// Many new rows are made on the application's thread pool, the caller waiting for them.
class IssueTableRowCache {
public:
    // Rows that a list brings before they are made on several threads.
    static constexpr qsizetype parallelFrom = 2'000;

    // The same rows, in the same order, as IssueTableRow::rows.
    QList<IssueTableRow> rows(const QList<IssueListItem>& items, const WorkspaceLookup& lookup,
                              const QTimeZone& zone = QTimeZone::systemTimeZone());
    // Rows made (not taken from the cache) by the last call.
    qsizetype madeLast() const { return m_madeLast; }

private:
    struct Entry {
        IssueListItem item;
        IssueTableRow row;
    };
    QHash<QString, Entry> m_entries;
    std::optional<WorkspaceLookup> m_lookup;
    QTimeZone m_zone;
    qsizetype m_madeLast = 0;
};

} // namespace orvane
