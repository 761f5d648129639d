#pragma once

#include <QLatin1StringView>
#include <QString>

// The name of each record as the write road orders its writes: "<kind>/<id>[/<part>]" for a
// record and its parts, "<kind>s" for a creation in its list (see WorkspaceStores::reread). One
// typed value per kind, used by every store and by the assistant alike, so that two writers of
// one record always meet in one line.
namespace orvane::RecordKey {

// A kind of record: `kind(id)` names one of them ("contact/c1"), `kind.list()` the line its
// creations take ("contacts"), and `kind.name` the kind itself, as a store's shown records do.
struct Kind {
    QLatin1StringView name;

    QString operator()(const QString& id) const { return QString(name) + QLatin1Char('/') + id; }
    QString list() const { return QString(name) + QLatin1Char('s'); }
};

// A part of a record that the record's own fields do not carry, written in a line of its own.
struct Part {
    Kind of;
    QLatin1StringView part;

    QString operator()(const QString& id) const { return of(id) + QLatin1Char('/') + part; }
};

// A record of which the person has one (their account, their preferences): named without an id.
struct Single {
    QLatin1StringView name;

    QString operator()() const { return QString(name); }
};

// A part of such a record, written in a line of its own.
struct SinglePart {
    Single of;
    QLatin1StringView part;

    QString operator()() const { return of() + QLatin1Char('/') + part; }
};

inline constexpr Kind issue{QLatin1StringView("issue")};
// Its comments, relations and links: the page's thread, which the issue's own fields do not carry.
inline constexpr Part issueThread{issue, QLatin1StringView("thread")};
inline constexpr Kind following{QLatin1StringView("following")};
inline constexpr Kind project{QLatin1StringView("project")};
inline constexpr Part projectMilestones{project, QLatin1StringView("milestones")};
inline constexpr Part projectUpdates{project, QLatin1StringView("updates")};
inline constexpr Part projectNotes{project, QLatin1StringView("notes")};
inline constexpr Kind milestone{QLatin1StringView("milestone")};
inline constexpr Kind projectUpdate{QLatin1StringView("project-update")};
inline constexpr Kind initiative{QLatin1StringView("initiative")};
inline constexpr Part initiativeUpdates{initiative, QLatin1StringView("updates")};
inline constexpr Kind initiativeUpdate{QLatin1StringView("initiative-update")};
inline constexpr Kind cycle{QLatin1StringView("cycle")};
inline constexpr Kind contact{QLatin1StringView("contact")};
inline constexpr Kind company{QLatin1StringView("company")};
inline constexpr Kind deal{QLatin1StringView("deal")};
inline constexpr Kind note{QLatin1StringView("note")};
inline constexpr Kind waiting{QLatin1StringView("waiting")}; // by the item's key
inline constexpr Kind followUp{QLatin1StringView("follow-up")};
inline constexpr Kind notification{QLatin1StringView("notification")};
// The links and files of a project or initiative, by its `AttachmentTarget::storeKey`.
inline constexpr Kind attachments{QLatin1StringView("attachments")};
inline constexpr Single preferences{QLatin1StringView("preferences")};
inline constexpr Single account{QLatin1StringView("account")};
inline constexpr SinglePart accountProfile{account, QLatin1StringView("profile")};
inline constexpr SinglePart accountSessions{account, QLatin1StringView("sessions")};
inline constexpr SinglePart accountPushDevice{account, QLatin1StringView("push-device")};
// The interaction scanner's batches and forgetting of one source, by the source's wire name.
inline constexpr Kind interactions{QLatin1StringView("interactions")};
// The local agent's conversations, whose drafts are approved or rejected, and its lead forms.
inline constexpr Kind agentConversation{QLatin1StringView("agent-conversation")};
inline constexpr Kind leadForm{QLatin1StringView("lead-form")};
// A file's download ticket, by its record's `AttachmentTarget::storeKey` and the file's id.
inline constexpr Kind download{QLatin1StringView("download")};
// One sign-out, by its count: each is a line of its own.
inline constexpr Kind signOut{QLatin1StringView("sign-out")};

} // namespace orvane::RecordKey
