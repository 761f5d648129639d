/*
 * Keeps notes in the in-memory list `notes` that these methods share. Listing filters, sorts and
 * pages a copy of it on a worker, while the other methods work on the list directly, with no
 * suspension between finding a note and using its position. Edits change a copy of the note and
 * store it back at that position, and what callers receive is a copy too.
 */
#include "api/core/WorkspacePin.h"
#include "kit/demo/DemoBackend.h"
#include "kit/demo/DemoData.h"
#include "kit/demo/DemoRecordRules.h"
#include "kit/demo/DemoScan.h"

// CRM notes: listed with their link and favourite filters, read, written and edited. Note
// writes record no activity.

namespace orvane {

using namespace DemoRules;

QCoro::Task<QList<Note>> DemoBackend::listNotes(std::optional<QString> search,
                                                std::optional<QString> companyId,
                                                std::optional<QString> contactId,
                                                std::optional<QString> dealId,
                                                std::optional<QString> projectId, bool favoritesOnly,
                                                OffsetPage page, CancellationToken) {
    // The scan captures nothing, so whatever it reads must travel in here. `notes` is an
    // implicitly shared QList: copying it is cheap, and a write to the member while the worker
    // runs detaches instead of changing the list being scanned.
    struct Held {
        std::optional<QString> query;
        std::optional<QString> companyId;
        std::optional<QString> contactId;
        std::optional<QString> dealId;
        std::optional<QString> projectId;
        bool favoritesOnly;
        OffsetPage page;
        QList<Note> notes;
    };
    // Initialisers follow the field order of `Held`. The four link filters have the same type, so
    // swapping two would still compile and filter on the wrong link.
    Held held{activeQuery(search),
              std::move(companyId),
              std::move(contactId),
              std::move(dealId),
              std::move(projectId),
              favoritesOnly,
              page,
              notes};
    const auto scan = [](const Held& held) {
        QList<Note> kept;
        for (const Note& note : held.notes) {
            // A hit in either the title or the body is enough; the note is dropped only when both
            // miss.
            if (held.query && !matches(note.title, *held.query) && !matches(note.bodyMd, *held.query))
                continue;
            if (!linkMatches(note.companyId, held.companyId) ||
                !linkMatches(note.contactId, held.contactId) || !linkMatches(note.dealId, held.dealId) ||
                !linkMatches(note.projectId, held.projectId))
                continue;
            if (held.favoritesOnly && !note.isFavorite)
                continue;
            kept.append(note);
        }
        // Sorting has to come before the cut, so that the offset counts filtered notes in their
        // final order.
        sortNewestFirst(kept, [](const Note& note) { return note.updatedAt; });
        return offsetPage(kept, held.page.offset, held.page.limit);
    };
    QList<Note> listed = co_await scanOnWorker(std::move(held), scan);
    co_return listed;
}

QCoro::Task<Note> DemoBackend::getNote(QString id, CancellationToken) {
    const qsizetype position = indexOfId(notes, id);
    if (position < 0)
        throw notFound(QStringLiteral("Note"));
    Note note = notes.at(position);
    co_return note;
}

QCoro::Task<Note> DemoBackend::createNote(CreateNoteInput input, CancellationToken) {
    namesWrite(WriteKind::createNote);
    const QDateTime at = now();
    Note note;
    note.id = newIdentifier(QStringLiteral("note"));
    note.workspaceId = DemoData::workspaceID;
    note.companyId = input.companyId;
    note.contactId = input.contactId;
    note.dealId = input.dealId;
    note.projectId = input.projectId;
    note.userId = input.userId;
    note.authorId = DemoData::currentUserID;
    note.title = input.title;
    note.bodyMd = input.bodyMd.value_or(QString());
    note.isFavorite = false;
    note.createdAt = at;
    note.updatedAt = at;
    // Prepending shifts the existing notes: the one at position 0 moves to 1. A position found
    // before a create must therefore not be used after it.
    notes.prepend(note);
    co_return note;
}

// An input with every field absent is accepted and only moves `updatedAt`.
QCoro::Task<Note> DemoBackend::updateNote(QString id, UpdateNoteInput input, CancellationToken) {
    namesWrite(WriteKind::updateNote);
    const qsizetype position = indexOfId(notes, id);
    if (position < 0)
        throw notFound(QStringLiteral("Note"));
    const QDateTime at = now();
    Note note = notes.at(position);
    // The new archive time is worked out from the stored one, the requested flag and the same `at`
    // that `updatedAt` gets, so one edit carries one time.
    note.archivedAt = archivedAt(note.archivedAt, input.archived, at);
    applyChange(note.title, input.title);
    applyChange(note.bodyMd, input.bodyMd);
    applyChange(note.companyId, input.companyId);
    applyChange(note.contactId, input.contactId);
    applyChange(note.dealId, input.dealId);
    applyChange(note.projectId, input.projectId);
    applyChange(note.userId, input.userId);
    note.updatedAt = at;
    // Stored only once all the changes are in, so an exception on the way leaves the listed note
    // as it was.
    notes[position] = note;
    co_return note;
}

// `updatedAt` stays, so marking a favourite does not move the note in the list.
QCoro::Task<Note> DemoBackend::setNoteFavorite(QString id, bool favorite, CancellationToken) {
    namesWrite(WriteKind::setNoteFavorite);
    const qsizetype position = indexOfId(notes, id);
    if (position < 0)
        throw notFound(QStringLiteral("Note"));
    Note note = notes.at(position);
    note.isFavorite = favorite;
    notes[position] = note;
    co_return note;
}

} // namespace orvane
