#pragma once

// Rules the demo back end's record operations share: the name check, text and link
// filters, offset paging, partial updates, the archive flag, slugs and newest-first orders.

#include "api/core/ListQueries.h"
#include "api/core/Patch.h"
#include "api/core/RecordIds.h"

#include <algorithm>
#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>
#include <utility>

namespace orvane::DemoRules {

using orvane::indexOfId;

// True when nothing is left after trimming horizontal white space (spaces, tabs and the
// other space separators) at both ends; a line break counts as content.
inline bool isBlankName(const QString& name) {
    for (const QChar c : name) {
        if (c != u'\t' && c.category() != QChar::Separator_Space)
            return false;
    }
    return true;
}

// The lower-cased query when it filters at all: present and not empty once lower-cased.
// It is never trimmed, so a single space is a query.
inline std::optional<QString> activeQuery(const std::optional<QString>& q) {
    if (!q)
        return std::nullopt;
    QString lowered = q->toLower();
    if (lowered.isEmpty())
        return std::nullopt;
    return lowered;
}

// Whether `value` holds the query, whatever the case of either, as the palette compares: the
// value is folded as it is compared, never lowered into a copy (a scan of every title did
// that tens of thousands of times).
inline bool matches(QStringView value, QStringView query) {
    return value.contains(query, Qt::CaseInsensitive);
}

// A link filter passes every record when absent, otherwise only records that carry exactly
// that identifier.
inline bool linkMatches(const std::optional<QString>& field, const std::optional<QString>& filter) {
    return !filter || (field && *field == *filter);
}

// Skips `offset` rows and keeps at most `limit`; negative values count as zero.
template <class T>
QList<T> offsetPage(const QList<T>& rows, qint64 offset, qint64 limit) {
    const qint64 start = std::max<qint64>(0, offset);
    const qint64 count = std::max<qint64>(0, limit);
    if (start >= rows.size())
        return {};
    return rows.mid(start, std::min<qint64>(count, rows.size() - start));
}

// The first `limit` rows (none for a negative limit) and whether more remained.
template <class T>
std::pair<QList<T>, bool> firstRows(const QList<T>& rows, qint64 limit) {
    const qint64 count = std::max<qint64>(0, limit);
    return {rows.mid(0, std::min<qint64>(count, rows.size())), count < rows.size()};
}

// A Patch field: absent keeps, null clears, a value replaces.
template <class T>
void applyChange(std::optional<T>& stored, const Patch<T>& change) {
    if (change.isNull())
        stored.reset();
    else if (change.hasValue())
        stored = change.value();
}

// A plain optional input field: a present value replaces, absent keeps.
template <class T>
void applyChange(T& stored, const std::optional<T>& value) {
    if (value)
        stored = *value;
}

template <class T>
void applyChange(std::optional<T>& stored, const std::optional<T>& value) {
    if (value)
        stored = value;
}

// The archive flag: true keeps an earlier archive time or stamps now, false clears, absent
// keeps.
inline std::optional<QDateTime> archivedAt(const std::optional<QDateTime>& stored,
                                           std::optional<bool> archived, const QDateTime& now) {
    if (!archived)
        return stored;
    if (!*archived)
        return std::nullopt;
    return stored ? stored : std::optional<QDateTime>(now);
}

// The name in lower case with every space (U+0020) turned into "-"; nothing else changes.
inline QString slug(const QString& name) {
    QString text = name.toLower();
    text.replace(QChar(u' '), QChar(u'-'));
    return text;
}

// Newest first by `at`; records with equal times keep their order.
template <class T, class At>
void sortNewestFirst(QList<T>& rows, At at) {
    std::stable_sort(rows.begin(), rows.end(), [&at](const T& a, const T& b) { return at(a) > at(b); });
}

// True when an entry lies strictly after the cursor in a newest-first history: older, or
// as old with a smaller identifier.
inline bool isAfterCursor(const QDateTime& createdAt, const QString& id, const HistoryCursor& cursor) {
    return createdAt < cursor.beforeCreatedAt ||
           (createdAt == cursor.beforeCreatedAt && id < cursor.beforeId);
}

// Whole days from `since` to `now`, never negative.
inline qint64 staleDays(const QDateTime& since, const QDateTime& now) {
    const qint64 elapsed = since.msecsTo(now);
    return elapsed <= 0 ? 0 : elapsed / 86'400'000;
}

} // namespace orvane::DemoRules
