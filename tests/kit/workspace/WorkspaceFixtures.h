/*
 * Builds directory records from a few arguments and fills in the rest with constants, such as
 * workspace "w1" and UTC times, so a test names just what it checks. Each helper keeps no state
 * and returns its record by value, ready to go into a directory's lists.
 */
#pragma once

// Small directory records for the workspace helper tests.

#include "api/workspace/WorkspaceMeta.h"

#include <optional>
#include <QDateTime>
#include <QString>

namespace orvane::test {

inline QDateTime at(const char* iso) {
    // The trailing Z in the texts used here makes the time UTC. Text that is not ISO gives an
    // invalid QDateTime, not an error.
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

inline Team team(QString id, QString name, QString key) {
    Team t;
    t.id = std::move(id);
    t.workspaceId = "w1";
    t.name = std::move(name);
    t.key = std::move(key);
    t.createdAt = t.updatedAt = at("2026-01-01T00:00:00Z");
    return t;
}

inline WorkflowStatus status(QString id, QString name, const char* type, qint64 position,
                             std::optional<QString> teamId = std::nullopt, bool archived = false) {
    WorkflowStatus s;
    s.id = std::move(id);
    s.workspaceId = "w1";
    s.teamId = std::move(teamId);
    s.name = std::move(name);
    // Parsed from the wire text, so a test can also pass a type the app does not know, such as
    // "in_review".
    s.type = WorkflowStatusType::fromWire(QString::fromLatin1(type));
    s.position = position;
    if (archived)
        s.archivedAt = at("2026-02-01T00:00:00Z");
    return s;
}

inline User user(QString id, QString email, std::optional<QString> name) {
    User u;
    u.id = std::move(id);
    u.email = std::move(email);
    u.name = std::move(name);
    u.createdAt = u.updatedAt = at("2026-01-01T00:00:00Z");
    return u;
}

inline Label label(QString id, QString name) {
    Label l;
    l.id = std::move(id);
    // Taken before name is moved from on the next line: "Bug" gives the slug "bug".
    l.slug = name.toLower();
    l.name = std::move(name);
    return l;
}

inline DealStage stage(QString id, QString name, qint64 position, bool archived = false) {
    DealStage s;
    s.id = std::move(id);
    s.workspaceId = "w1";
    s.name = std::move(name);
    // Reads s.name, because the parameter has already been moved from.
    s.slug = s.name.toLower();
    s.position = position;
    if (archived)
        s.archivedAt = at("2026-02-01T00:00:00Z");
    s.createdAt = s.updatedAt = at("2026-01-01T00:00:00Z");
    return s;
}

} // namespace orvane::test
