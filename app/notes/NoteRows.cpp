/*
 * Turns notes and the records around them into the rows that the page shows, and moments into
 * headings and relative texts. makeNoteRows calls makeNoteRow for each note and then sorts;
 * makeNoteRow finds the author in the lookup, the record through linkedRecord and the excerpt
 * through noteExcerpt. The functions keep no state between calls, so equal sources give equal
 * rows.
 */
#include "app/notes/NoteRows.h"

#include "kit/workspace/DateText.h"
#include "kit/workspace/RowLabels.h"

#include <algorithm>
#include <cmath>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// The pointer aims into the given list, so it holds only as long as that list does. linkIn copies
// the name out at once.
template <class T>
const T* findById(const QList<T>& records, const QString& id) {
    for (const T& record : records) {
        if (record.id == id)
            return &record;
    }
    return nullptr;
}

template <class T>
std::optional<LinkedRecord> linkIn(const std::optional<QString>& id, const QList<T>& records,
                                   const QString& symbol) {
    if (!id)
        return std::nullopt;
    if (const T* record = findById(records, *id))
        return LinkedRecord{record->name, symbol};
    return std::nullopt;
}

// The space is among the markers so that stacked ones go in one pass: "> - Call" becomes "Call".
// Digits are not, so "1. Call" stays whole.
bool isMarker(QChar c) {
    return c == u'#' || c == u'>' || c == u'-' || c == u'*' || c == QChar(0x2022) || c == u' ';
}

template <class Predicate>
QStringView trimmedBy(QStringView text, Predicate drop) {
    qsizetype start = 0;
    qsizetype end = text.size();
    // Both loops stop where start and end meet, so a text made up of dropped characters gives an
    // empty view. The result points into the given text and copies nothing.
    while (start < end && drop(text[start]))
        ++start;
    while (end > start && drop(text[end - 1]))
        --end;
    return text.sliced(start, end - start);
}

// 1 with "minute" gives "1 minute ago", 3 gives "3 minutes ago", and a moment ahead gives "in 3
// minutes".
QString counted(qint64 count, const QString& unit, bool past) {
    const QString amount = QString::number(count) + u' ' + unit + (count == 1 ? QString() : u"s"_s);
    return past ? amount + u" ago"_s : u"in "_s + amount;
}

} // namespace

QList<NoteTableRow> makeNoteRows(const NoteTableRow::Source& source) {
    QList<NoteTableRow> rows;
    rows.reserve(source.notes.size());
    for (const Note& note : source.notes)
        rows.append(makeNoteRow(note, source));
    std::stable_sort(rows.begin(), rows.end(),
                     [](const NoteTableRow& a, const NoteTableRow& b) { return a.createdAt > b.createdAt; });
    return rows;
}

NoteTableRow makeNoteRow(const Note& note, const NoteTableRow::Source& source) {
    NoteTableRow row;
    row.id = note.id;
    row.title = note.title;
    row.createdAt = note.createdAt;
    row.isFavorite = note.isFavorite;
    // The note's userId stands in when it has no authorId. If the lookup finds neither name nor
    // user, the author fields stay empty; a user without a name is shown by email.
    const std::optional<QString> authorId = note.authorId ? note.authorId : note.userId;
    if (const auto user = source.lookup.user(authorId)) {
        row.authorName = user->name.value_or(user->email);
        row.authorEmail = user->email;
    }
    if (const auto record = linkedRecord(note, source)) {
        row.recordName = record->name;
        row.recordSymbol = record->symbol;
    } else {
        row.recordSymbol = u"minus"_s;
    }
    row.excerpt = noteExcerpt(note.bodyMd);
    return row;
}

std::optional<LinkedRecord> linkedRecord(const Note& note, const NoteTableRow::Source& source) {
    if (auto found = linkIn(note.companyId, source.companies, u"building.2"_s))
        return found;
    if (auto found = linkIn(note.contactId, source.contacts, u"person"_s))
        return found;
    if (auto found = linkIn(note.projectId, source.projects, u"folder"_s))
        return found;
    return linkIn(note.dealId, source.deals, u"chart.bar.xaxis"_s);
}

QString noteExcerpt(const QString& markdown) {
    QStringList kept;
    qsizetype start = 0;
    const auto take = [&](qsizetype end) {
        const QStringView line = QStringView(markdown).sliced(start, end - start);
        const QStringView spaced = trimmedBy(line, [](QChar c) { return c.isSpace(); });
        // Markers are cut at both ends, so "**Plan**" becomes "Plan", while those inside the line
        // stay. A line of markers alone, such as "---", becomes empty and is left out.
        const QStringView bare = trimmedBy(spaced, isMarker);
        if (!bare.isEmpty())
            kept.append(bare.toString());
    };
    for (qsizetype i = 0; i < markdown.size(); ++i) {
        if (isLineBreak(markdown[i])) {
            take(i);
            start = i + 1;
        }
    }
    // The last line has no break after it, so the loop has not taken it.
    take(markdown.size());
    return kept.join(u' ');
}

QString createdHeading(const NoteTableRow& row, const QLocale& locale, const QTimeZone& zone) {
    // The zone is applied before the date is read: 23:30 UTC on March 5 is March 6 two hours
    // further east.
    const QDate day = row.createdAt.toTimeZone(zone).date();
    return u"Created on "_s + DateText::text(day, DateText::Shape::monthDay, locale);
}

QString namedRelativeText(const QDateTime& date, const QDateTime& now) {
    const qint64 seconds = date.secsTo(now);
    const bool past = seconds >= 0;
    const qint64 span = std::abs(seconds);
    if (span < 1)
        return u"now"_s;
    if (span < 60)
        return counted(span, u"second"_s, past);
    if (span < 3600)
        return counted(span / 60, u"minute"_s, past);
    if (span < 86400)
        return counted(span / 3600, u"hour"_s, past);
    // Days are spans of 24 hours, not calendar days: 20 hours back is "20 hours ago" even across
    // midnight, and 47 hours back is still "yesterday".
    const qint64 days = span / 86400;
    if (days == 1)
        return past ? u"yesterday"_s : u"tomorrow"_s;
    if (days < 7)
        return counted(days, u"day"_s, past);
    if (days < 30) {
        const qint64 weeks = days / 7;
        if (weeks == 1)
            return past ? u"last week"_s : u"next week"_s;
        return counted(weeks, u"week"_s, past);
    }
    // Months count as 30 days and years as 365, rounded down: 59 days back is "last month", 364 is
    // "12 months ago" and 365 is "last year".
    if (days < 365) {
        const qint64 months = days / 30;
        if (months == 1)
            return past ? u"last month"_s : u"next month"_s;
        return counted(months, u"month"_s, past);
    }
    const qint64 years = days / 365;
    if (years == 1)
        return past ? u"last year"_s : u"next year"_s;
    return counted(years, u"year"_s, past);
}

} // namespace orvane
