/*
 * Value records for the workspace and its directory, each with the coding table that maps it to
 * and from JSON. Workspace, Team and Label let secondary members fall back to defaults, while the
 * remaining records use required entries throughout. MembersResponse combines the member list with
 * a separate record for the current member. The records hold no links to each other beyond id
 * strings, and nothing here checks that an id leads to an existing record.
 */
#pragma once

// The workspace and its directory: teams, statuses, labels and people.

#include "api/core/Coding.h"
#include "api/core/ServiceEnums.h"
#include "api/core/WorkspaceEnums.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

namespace orvane {

struct Workspace {
    QString id;
    QString name;
    QString slug;
    std::optional<QString> industry;
    std::optional<QString> useCase;
    std::optional<QString> companySize;
    // Starts as true, and the table falls back to true as well: a workspace sent without this key
    // has companies switched on. The pipeline noun below follows the same pattern with deals, so
    // keep each initializer and its fallback equal.
    bool crmCompanies = true;
    PipelineNoun crmPipelineNoun = PipelineNoun::deals;
    std::optional<WorkspaceClientType> crmClientType;
    QDateTime createdAt;
    QDateTime updatedAt;

    friend bool operator==(const Workspace&, const Workspace&) = default;
};
// Identity, name, slug and the two instants must be readable. The slug is required here, whereas
// Label accepts a missing one.
ORVANE_CODING(Workspace, field("id", &Workspace::id), field("name", &Workspace::name),
              field("slug", &Workspace::slug), tolerant("industry", &Workspace::industry),
              tolerant("useCase", &Workspace::useCase), tolerant("companySize", &Workspace::companySize),
              tolerant("crmCompanies", &Workspace::crmCompanies, true),
              tolerant("crmPipelineNoun", &Workspace::crmPipelineNoun, PipelineNoun::deals),
              tolerant("crmClientType", &Workspace::crmClientType), field("createdAt", &Workspace::createdAt),
              field("updatedAt", &Workspace::updatedAt))

struct Team {
    QString id;
    QString workspaceId;
    QString name;
    QString key;
    // Matches the fallback in the table, so a team with an unknown unit is still read, and counts
    // in points.
    EstimateUnit estimateUnit = EstimateUnit::points;
    QList<double> estimateValues;
    std::optional<QString> icon;
    std::optional<QString> color;
    QDateTime createdAt;
    QDateTime updatedAt;

    friend bool operator==(const Team&, const Team&) = default;
};
ORVANE_CODING(Team, field("id", &Team::id), field("workspaceId", &Team::workspaceId),
              field("name", &Team::name), field("key", &Team::key),
              tolerant("estimateUnit", &Team::estimateUnit, EstimateUnit::points),
              tolerantWhole("estimateValues", &Team::estimateValues), tolerant("icon", &Team::icon),
              tolerant("color", &Team::color), field("createdAt", &Team::createdAt),
              field("updatedAt", &Team::updatedAt))

struct WorkflowStatus {
    QString id;
    QString workspaceId;
    std::optional<QString> teamId;
    QString name;
    // Has neither an initializer nor a fallback, so a status whose type cannot be read is not
    // given a made-up one.
    WorkflowStatusType type;
    qint64 position = 0;
    std::optional<QString> color;
    std::optional<QDateTime> archivedAt;

    // Tests only whether an archive instant is present. The instant is not compared with the
    // clock, so one that lies in the future makes the status inactive too.
    bool isActive() const { return !archivedAt.has_value(); }
    friend bool operator==(const WorkflowStatus&, const WorkflowStatus&) = default;
};
ORVANE_CODING(WorkflowStatus, field("id", &WorkflowStatus::id),
              field("workspaceId", &WorkflowStatus::workspaceId), field("teamId", &WorkflowStatus::teamId),
              field("name", &WorkflowStatus::name), field("type", &WorkflowStatus::type),
              field("position", &WorkflowStatus::position), field("color", &WorkflowStatus::color),
              field("archivedAt", &WorkflowStatus::archivedAt))

struct Label {
    QString id;
    QString name;
    // May be empty after decoding, so check it before building a link from it.
    QString slug;
    std::optional<QString> color;

    friend bool operator==(const Label&, const Label&) = default;
};
// The slug is only a label's address in links and the color only how it is drawn: a label sent
// without either, or with one the app cannot read, is still the label, and an issue's list keeps
// it, so that a change sent from that list does not take it off.
ORVANE_CODING(Label, field("id", &Label::id), field("name", &Label::name),
              tolerant("slug", &Label::slug, QString()), tolerant("color", &Label::color))

struct User {
    QString id;
    QString email;
    std::optional<QString> name;
    QDateTime createdAt;
    QDateTime updatedAt;

    friend bool operator==(const User&, const User&) = default;
};
// Nothing is tolerant here. The name is optional and may be empty, so code that shows a user needs
// something else to fall back on, such as the required email.
ORVANE_CODING(User, field("id", &User::id), field("email", &User::email), field("name", &User::name),
              field("createdAt", &User::createdAt), field("updatedAt", &User::updatedAt))

struct WorkspaceMember {
    QString id;
    QString email;
    std::optional<QString> name;
    QDateTime createdAt;
    QDateTime updatedAt;
    WorkspaceRole role;
    std::optional<InvoicingAccess> invoicingAccess;
    // The initializer serves records built in code. In decoding the key is required, so a missing
    // flag is not read as a member without an account.
    bool hasAccount = false;
    std::optional<QDateTime> joinedAt;

    friend bool operator==(const WorkspaceMember&, const WorkspaceMember&) = default;
};
ORVANE_CODING(WorkspaceMember, field("id", &WorkspaceMember::id), field("email", &WorkspaceMember::email),
              field("name", &WorkspaceMember::name), field("createdAt", &WorkspaceMember::createdAt),
              field("updatedAt", &WorkspaceMember::updatedAt), field("role", &WorkspaceMember::role),
              field("invoicingAccess", &WorkspaceMember::invoicingAccess),
              field("hasAccount", &WorkspaceMember::hasAccount),
              field("joinedAt", &WorkspaceMember::joinedAt))

struct MemberMe {
    // The key is userId here, in the struct and in JSON, where WorkspaceMember uses id.
    QString userId;
    QString email;
    std::optional<QString> name;
    WorkspaceRole role;
    QString workspaceId;

    friend bool operator==(const MemberMe&, const MemberMe&) = default;
};
ORVANE_CODING(MemberMe, field("userId", &MemberMe::userId), field("email", &MemberMe::email),
              field("name", &MemberMe::name), field("role", &MemberMe::role),
              field("workspaceId", &MemberMe::workspaceId))

struct MembersResponse {
    QList<WorkspaceMember> members;
    // Sent beside the list, not as a mark on one of its entries. Decoding does not check that the
    // list contains this person, so a lookup of me among the members has to allow for no match.
    MemberMe me;

    friend bool operator==(const MembersResponse&, const MembersResponse&) = default;
};
ORVANE_CODING(MembersResponse, field("members", &MembersResponse::members), field("me", &MembersResponse::me))

} // namespace orvane
