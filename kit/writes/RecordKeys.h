#pragma once

#include <QString>

// The name of each record as the write road orders its writes: "<kind>/<id>[/<part>]" for a
// record and its parts, "<kind>s" for a creation in its list (see WorkspaceStores::reread). One
// function per kind, used by every store and by the assistant alike, so that two writers of one
// record always meet in one line.
namespace orvane::RecordKey {

inline QString of(const char* kind, const QString& id) {
    return QLatin1String(kind) + QLatin1Char('/') + id;
}

inline QString issue(const QString& id) {
    return of("issue", id);
}
// Its comments, relations and links: the page's thread, which the issue's own fields do not carry.
inline QString issueThread(const QString& id) {
    return issue(id) + QStringLiteral("/thread");
}
inline QString following(const QString& id) {
    return of("following", id);
}
inline QString project(const QString& id) {
    return of("project", id);
}
inline QString projectMilestones(const QString& id) {
    return project(id) + QStringLiteral("/milestones");
}
inline QString projectUpdates(const QString& id) {
    return project(id) + QStringLiteral("/updates");
}
inline QString projectNotes(const QString& id) {
    return project(id) + QStringLiteral("/notes");
}
inline QString milestone(const QString& id) {
    return of("milestone", id);
}
inline QString projectUpdate(const QString& id) {
    return of("project-update", id);
}
inline QString initiative(const QString& id) {
    return of("initiative", id);
}
inline QString initiativeUpdates(const QString& id) {
    return initiative(id) + QStringLiteral("/updates");
}
inline QString initiativeUpdate(const QString& id) {
    return of("initiative-update", id);
}
inline QString cycle(const QString& id) {
    return of("cycle", id);
}
inline QString contact(const QString& id) {
    return of("contact", id);
}
inline QString company(const QString& id) {
    return of("company", id);
}
inline QString deal(const QString& id) {
    return of("deal", id);
}
inline QString note(const QString& id) {
    return of("note", id);
}
inline QString waiting(const QString& key) {
    return of("waiting", key);
}
inline QString followUp(const QString& id) {
    return of("follow-up", id);
}
inline QString notification(const QString& id) {
    return of("notification", id);
}

} // namespace orvane::RecordKey
