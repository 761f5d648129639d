#pragma once

#include <memory>
#include <optional>
#include <QDateTime>
#include <QFuture>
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
// Many new rows are made on the worker threads, the caller waiting for them.
//
// What is kept are the lists themselves, as shown: each call's items and the rows it returned,
// shared with the caller rather than copied, with an index by id. A list whose every issue is
// new so costs no copying at all; the lists shown before are kept within bounds.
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

    // The rows of a list made on a worker thread, from what the cache held when it began.
    class Build {
    public:
        const QList<IssueTableRow>& rows() const { return m_rows; }

    private:
        friend class IssueTableRowCache;
        QList<IssueTableRow> m_rows;
        std::shared_ptr<const Shown> m_shown;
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
        QList<IssueListItem> items; // in the rows' order
        QList<IssueTableRow> rows;
        QHash<QString, qsizetype> index; // issue id -> position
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
