/*
 * Defines plain records and binds their members to JSON keys, so that reading and writing go
 * through the shared coding layer rather than through code in each struct. The records nest: a
 * session holds a user, and both workspace lists hold the same AccessibleWorkspace. The platform
 * is the one type here with a hand-written codec, since its text is checked against a fixed set of
 * values.
 */
#pragma once

// The session token that every completed sign-in yields, and the session and workspace
// reads of the signed-in person.

#include "api/core/ClientInfo.h"
#include "api/core/Coding.h"
#include "api/core/WorkspaceEnums.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

namespace orvane {

// The client's platform on the wire: "macos" or "ios", nothing else.
template <>
struct JsonCodec<ClientInfo::Platform> {
    // Names the type in the error thrown when the value is not a string.
    static constexpr const char* name = "Platform";
    static ClientInfo::Platform decode(JsonRef value, const CodingPath& path);
    static QJsonValue encode(ClientInfo::Platform value) { return ClientInfo::rawValue(value); }
};

struct HandoffExchangeResponse {
    QString token;
    QDateTime expiresAt;

    friend bool operator==(const HandoffExchangeResponse&, const HandoffExchangeResponse&) = default;
};
// The quoted keys are the wire names, so a member can be renamed here without changing the JSON. A
// new member has to be added to this list as well; the defaulted equality picks it up by itself,
// the coding does not.
ORVANE_CODING(HandoffExchangeResponse, field("token", &HandoffExchangeResponse::token),
              field("expiresAt", &HandoffExchangeResponse::expiresAt))

struct SessionUser {
    QString id;
    QString email;
    std::optional<QString> name;
    WorkspaceRole role;
    std::optional<InvoicingAccess> invoicingAccess;

    friend bool operator==(const SessionUser&, const SessionUser&) = default;
};
ORVANE_CODING(SessionUser, field("id", &SessionUser::id), field("email", &SessionUser::email),
              field("name", &SessionUser::name), field("role", &SessionUser::role),
              field("invoicingAccess", &SessionUser::invoicingAccess))

struct SessionResponse {
    SessionUser user;
    QString workspaceId;

    friend bool operator==(const SessionResponse&, const SessionResponse&) = default;
};
ORVANE_CODING(SessionResponse, field("user", &SessionResponse::user),
              field("workspaceId", &SessionResponse::workspaceId))

struct AccessibleWorkspace {
    QString id;
    QString name;
    QString slug;
    WorkspaceRole role;

    friend bool operator==(const AccessibleWorkspace&, const AccessibleWorkspace&) = default;
};
// Both WorkspacesResponse and AccountWorkspacesResponse list this record, so a changed key here
// affects both reads.
ORVANE_CODING(AccessibleWorkspace, field("id", &AccessibleWorkspace::id),
              field("name", &AccessibleWorkspace::name), field("slug", &AccessibleWorkspace::slug),
              field("role", &AccessibleWorkspace::role))

struct WorkspacesResponse {
    // Just an identifier: the entry with its name and role has to be looked up in workspaces by
    // id, and nothing here ensures that there is one.
    QString currentWorkspaceId;
    QList<AccessibleWorkspace> workspaces;

    friend bool operator==(const WorkspacesResponse&, const WorkspacesResponse&) = default;
};
ORVANE_CODING(WorkspacesResponse, field("currentWorkspaceId", &WorkspacesResponse::currentWorkspaceId),
              field("workspaces", &WorkspacesResponse::workspaces))

struct AccountSummary {
    // No role stands here, because a role belongs to one workspace and is held by each
    // AccessibleWorkspace.
    QString email;
    std::optional<QString> name;

    friend bool operator==(const AccountSummary&, const AccountSummary&) = default;
};
ORVANE_CODING(AccountSummary, field("email", &AccountSummary::email), field("name", &AccountSummary::name))

struct DeploymentProfile {
    QString profile;
    std::optional<QString> supportEmail;

    friend bool operator==(const DeploymentProfile&, const DeploymentProfile&) = default;
};
ORVANE_CODING(DeploymentProfile, field("profile", &DeploymentProfile::profile),
              field("supportEmail", &DeploymentProfile::supportEmail))

struct AccountWorkspacesResponse {
    AccountSummary account;
    QList<AccessibleWorkspace> workspaces;
    std::optional<DeploymentProfile> deployment;

    friend bool operator==(const AccountWorkspacesResponse&, const AccountWorkspacesResponse&) = default;
};
ORVANE_CODING(AccountWorkspacesResponse, field("account", &AccountWorkspacesResponse::account),
              field("workspaces", &AccountWorkspacesResponse::workspaces),
              field("deployment", &AccountWorkspacesResponse::deployment))

} // namespace orvane
