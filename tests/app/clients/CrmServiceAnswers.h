#pragma once

// What a loopback CRM service answers in the road tests of the client pages: the records as JSON,
// and the signed-in person's session, workspaces and directory.

#include "api/auth/SessionRecords.h"
#include "api/core/OrvaneCoding.h"
#include "api/crm/CompanyRecords.h"
#include "api/crm/ContactRecords.h"
#include "api/crm/DealRecords.h"
#include "api/crm/NoteRecords.h"
#include "api/workspace/WorkspaceAPI.h"
#include "tests/kit/workspace/FakeDirectory.h"
#include "tests/support/TestHttpServer.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace orvane::test::crm {

inline const QDateTime kThen = QDateTime::fromSecsSinceEpoch(1'700'000'000, QTimeZone::utc());

inline QJsonObject object(const QByteArray& bytes) {
    return QJsonDocument::fromJson(bytes).object();
}

inline ScriptedResponse ok(const QJsonObject& body) {
    return ScriptedResponse::json(200, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// The service's answer for a record or a path it does not have.
inline ScriptedResponse notFound() {
    return ScriptedResponse::json(404, R"({"error":{"code":"not_found","message":"Not found"}})");
}

inline QJsonObject contactRecord(const QString& id, const QString& name) {
    Contact contact;
    contact.id = id;
    contact.workspaceId = "ws1";
    contact.name = name;
    contact.createdAt = contact.updatedAt = kThen;
    return encodeValue(contact).toObject();
}

inline QJsonObject companyRecord(const QString& id, const QString& name) {
    Company company;
    company.id = id;
    company.workspaceId = "ws1";
    company.name = name;
    company.createdAt = company.updatedAt = kThen;
    return encodeValue(company).toObject();
}

inline QJsonObject dealRecord(const QString& id, const QString& name) {
    Deal deal;
    deal.id = id;
    deal.workspaceId = "ws1";
    deal.stageId = "st1";
    deal.name = name;
    deal.createdAt = deal.updatedAt = kThen;
    return encodeValue(deal).toObject();
}

inline QJsonObject noteRecord(const QString& id, const QString& title) {
    Note note;
    note.id = id;
    note.workspaceId = "ws1";
    note.title = title;
    note.createdAt = note.updatedAt = kThen;
    return encodeValue(note).toObject();
}

// Ada's session in the workspace "ws1", its list and its directory; none for another path.
inline std::optional<ScriptedResponse> signedInAnswer(const QString& path) {
    if (path == "/api/session")
        return ok(object(OrvaneCoding::encode(SessionResponse{
            SessionUser{"u1", "ada@example.com", QString("Ada"), WorkspaceRole::owner, std::nullopt},
            "ws1"})));
    if (path == "/api/workspaces")
        return ok(object(
            OrvaneCoding::encode(WorkspacesResponse{"ws1", {{"ws1", "One", "one", WorkspaceRole::owner}}})));
    if (path == "/api/meta")
        return ok(object(OrvaneCoding::encode(test::directory("ws1"))));
    return std::nullopt;
}

} // namespace orvane::test::crm
