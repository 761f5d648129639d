#pragma once

#include "api/crm/CompanyRecords.h"
#include "api/crm/ContactRecords.h"
#include "api/crm/DealRecords.h"
#include "api/crm/NoteRecords.h"
#include "api/planning/ProjectRecords.h"
#include "kit/workspace/WorkspaceLookup.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace orvane {

// The records a note is linked to: at most one of each kind.
struct NoteLinks {
    std::optional<QString> company;
    std::optional<QString> contact;
    std::optional<QString> deal;
    std::optional<QString> project;

    static NoteLinks of(const Note& note) {
        return {note.companyId, note.contactId, note.dealId, note.projectId};
    }
    friend bool operator==(const NoteLinks&, const NoteLinks&) = default;
};

// What the notes page shows of one note, in its table and on its card.
struct NoteTableRow {
    QString id;
    QString title;
    QString excerpt; // plain text of the body, lines joined with one space
    std::optional<QString> authorName;
    std::optional<QString> authorEmail;
    std::optional<QString> recordName;
    QString recordSymbol; // "minus" when no linked record is found
    QDateTime createdAt;
    bool isFavorite = false;

    // What the rows are built from: the notes to show, the records they may link to and the
    // directory that names their authors.
    struct Source {
        QList<Note> notes;
        QList<Company> companies;
        QList<Contact> contacts;
        QList<Deal> deals;
        QList<Project> projects;
        WorkspaceLookup lookup;
        friend bool operator==(const Source&, const Source&) = default;
    };

    friend bool operator==(const NoteTableRow&, const NoteTableRow&) = default;
};

struct LinkedRecord {
    QString name;
    QString symbol;
    friend bool operator==(const LinkedRecord&, const LinkedRecord&) = default;
};

// One row per note, newest first; notes created at the same moment keep their order.
QList<NoteTableRow> makeNoteRows(const NoteTableRow::Source& source);
NoteTableRow makeNoteRow(const Note& note, const NoteTableRow::Source& source);
// The first link, in the order company, contact, project, deal, whose record is loaded.
std::optional<LinkedRecord> linkedRecord(const Note& note, const NoteTableRow::Source& source);
// The body's non-empty lines without heading, quote and list markers, joined with one space.
QString noteExcerpt(const QString& markdown);
// "Created on Mar 5": the month and day of the row's creation, without the year.
QString createdHeading(const NoteTableRow& row, const QLocale& locale = QLocale(),
                       const QTimeZone& zone = QTimeZone::systemTimeZone());
// A moment against `now` with named days and whole unit words: "now", "5 minutes ago",
// "yesterday", "3 days ago", "last week", "2 months ago", "tomorrow", "in 3 days".
QString namedRelativeText(const QDateTime& date, const QDateTime& now);

} // namespace orvane
