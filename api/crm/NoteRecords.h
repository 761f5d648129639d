/*
 * Models notes as the service answers them and the bodies that create or change one. A note can
 * point to a company, contact, deal, project or user through separate optional ids, and nothing
 * here limits it to one of them. Creating uses plain optionals for these links, while changing
 * uses Patch, whose absent state leaves the key out of the body.
 */
#pragma once

#include "api/core/Coding.h"
#include "api/core/Patch.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

namespace orvane {

// A titled Markdown note attached to CRM and planning records.
struct Note {
    QString id;
    QString workspaceId;
    std::optional<QString> companyId;
    std::optional<QString> contactId;
    std::optional<QString> dealId;
    std::optional<QString> projectId;
    std::optional<QString> userId;
    std::optional<QString> authorId;
    QString title;
    QString bodyMd;
    std::optional<QDateTime> archivedAt;
    // Neither input struct has this member, so a favourite mark cannot be changed through them.
    bool isFavorite = false;
    QDateTime createdAt;
    QDateTime updatedAt;
    friend bool operator==(const Note&, const Note&) = default;
};
// A missing body reads as empty text and a missing favourite mark as false. Unlike CrmActivity,
// Note keeps no record of this, so an empty bodyMd may be one the service did not send.
ORVANE_CODING(Note, field("id", &Note::id), field("workspaceId", &Note::workspaceId),
              tolerant("companyId", &Note::companyId), tolerant("contactId", &Note::contactId),
              tolerant("dealId", &Note::dealId), tolerant("projectId", &Note::projectId),
              tolerant("userId", &Note::userId), tolerant("authorId", &Note::authorId),
              field("title", &Note::title), tolerant("bodyMd", &Note::bodyMd, QString()),
              tolerant("archivedAt", &Note::archivedAt), tolerant("isFavorite", &Note::isFavorite, false),
              field("createdAt", &Note::createdAt), field("updatedAt", &Note::updatedAt))

struct NotesEnvelope {
    QList<Note> notes;
};
ORVANE_CODING(NotesEnvelope, field("notes", &NotesEnvelope::notes))

struct NoteEnvelope {
    Note note;
};
ORVANE_CODING(NoteEnvelope, field("note", &NoteEnvelope::note))

struct CreateNoteInput {
    // The one value without an unset state; the others are left unset when not known.
    QString title;
    std::optional<QString> bodyMd;
    std::optional<QString> companyId;
    std::optional<QString> contactId;
    std::optional<QString> dealId;
    std::optional<QString> projectId;
    std::optional<QString> userId;
    friend bool operator==(const CreateNoteInput&, const CreateNoteInput&) = default;
};
ORVANE_CODING(CreateNoteInput, field("title", &CreateNoteInput::title),
              field("bodyMd", &CreateNoteInput::bodyMd), field("companyId", &CreateNoteInput::companyId),
              field("contactId", &CreateNoteInput::contactId), field("dealId", &CreateNoteInput::dealId),
              field("projectId", &CreateNoteInput::projectId), field("userId", &CreateNoteInput::userId))

struct UpdateNoteInput {
    std::optional<QString> title;
    std::optional<QString> bodyMd;
    Patch<QString> companyId;
    Patch<QString> contactId;
    Patch<QString> dealId;
    Patch<QString> projectId;
    Patch<QString> userId;
    // A flag on the way out, while Note reads a time in archivedAt. Unset says nothing about
    // archiving, which differs from false.
    std::optional<bool> archived;
    friend bool operator==(const UpdateNoteInput&, const UpdateNoteInput&) = default;
};
ORVANE_CODING(UpdateNoteInput, field("title", &UpdateNoteInput::title),
              field("bodyMd", &UpdateNoteInput::bodyMd), field("companyId", &UpdateNoteInput::companyId),
              field("contactId", &UpdateNoteInput::contactId), field("dealId", &UpdateNoteInput::dealId),
              field("projectId", &UpdateNoteInput::projectId), field("userId", &UpdateNoteInput::userId),
              field("archived", &UpdateNoteInput::archived))

} // namespace orvane
