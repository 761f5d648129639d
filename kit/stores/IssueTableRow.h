#pragma once

#include <memory>
#include <optional>
#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <vector>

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
// Many new rows are made on the worker threads, the caller waiting for them.
//
// What is kept are the lists themselves, as shown: each call's items as they came (shared with
// the caller, not copied or reordered) and the rows it returned (shared with the caller), with
// an index by id. A row taken from a list kept shares its strings with it. A list every row of
// which the new one holds as it was (a list grown by a later page) is let go, the new one
// standing for it; the others are kept while their bytes stay within the newest list's.
class IssueTableRowCache {
    struct Shown;

public:
    // Rows that a list brings before they are made on several threads.
    static constexpr qsizetype parallelFrom = 2'000;

    // The same rows, in the same order, as IssueTableRow::rows.
    QList<IssueTableRow> rows(const QList<IssueListItem>& items, const WorkspaceLookup& lookup,
                              const QTimeZone& zone = QTimeZone::systemTimeZone());
    // Rows made (not taken from the cache) by the last call, or the last build kept.
    qsizetype madeLast() const { return m_madeLast; }
    // The lists kept, the newest among them, and the bytes they hold of their own (their
    // strings, shared with the items, are not counted).
    qsizetype keptLists() const { return m_shown.size(); }
    qsizetype keptBytes() const;
    // The lists before the newest are kept while their bytes stay within the newest list's,
    // or within this much when the newest is smaller.
    static constexpr qsizetype keptFloorBytes = 4 * 1024 * 1024;

    // The rows of a list made on a worker thread, from what the cache held when it began.
    class Build {
    public:
        const QList<IssueTableRow>& rows() const { return m_rows; }

    private:
        friend class IssueTableRowCache;
        QList<IssueTableRow> m_rows;
        std::shared_ptr<const Shown> m_shown;
        std::vector<std::weak_ptr<const Shown>> m_covered; // lists kept whose every row this one holds
        qsizetype m_made = 0;
        quint64 m_generation = 0;
    };
    // Starts building the rows of `items` on the worker threads; nothing of the cache is
    // touched until `keep` takes the build back on this thread.
    QFuture<Build> rowsLater(const QList<IssueListItem>& items, const WorkspaceLookup& lookup,
                             const QTimeZone& zone = QTimeZone::systemTimeZone());
    // Keeps what a build made for the lists to come; a build begun before the directory or
    // time zone changed is not kept.
    void keep(const Build& build);

private:
    struct Shown {
        QList<IssueListItem> items; // as the list came
        QList<IssueTableRow> rows;  // in the table's base order
        QList<int> itemOf;          // row position -> position in `items`
        QHash<QString, int> index;  // issue id -> row position
        qsizetype bytes = 0;
        const IssueListItem& itemAtRow(qsizetype row) const { return items.at(itemOf.at(row)); }
    };
    using History = QList<std::shared_ptr<const Shown>>; // newest first
    static Build build(const History& history, const QList<IssueListItem>& items,
                       const WorkspaceLookup& lookup, const QTimeZone& zone);
    void prepare(const WorkspaceLookup& lookup, const QTimeZone& zone);

    History m_shown;
    std::optional<WorkspaceLookup> m_lookup;
    QTimeZone m_zone;
    quint64 m_generation = 0; // raised when the directory or time zone changes
    qsizetype m_madeLast = 0;
};

} // namespace orvane
