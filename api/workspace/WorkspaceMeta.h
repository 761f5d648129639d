/*
 * Bundles the workspace, its directory lists and the deployment's settings into the single record
 * that one metadata request decodes to. The deployment part answers simple questions about its
 * profile and file storage, and leaves missing switches empty for the reader to interpret.
 */
#pragma once

// The workspace directory in one answer, and the facts of the deployment that serves it.

#include "api/crm/DealStage.h"
#include "api/workspace/DirectoryRecords.h"

#include <optional>
#include <QList>
#include <QString>

namespace orvane {

// Each switch keeps absent apart from false: every reader decides what absence means.
struct DeploymentInfo {
    QString profile;
    std::optional<QString> supportEmail;
    // Test these switches with care: using the optional itself as a condition asks whether the
    // value was sent, not whether it is true. A switch sent as false would pass such a test.
    std::optional<bool> supportIntakeEnabled;
    std::optional<QString> fileStorage;
    std::optional<bool> invoicingAvailable;
    std::optional<bool> invoicingForNewWorkspaces;
    std::optional<bool> paymentsMaintenance;
    std::optional<bool> conversationsAvailable;
    std::optional<bool> metaAvailable;

    // An exact, case-sensitive comparison: "Cloud" does not count.
    bool isCloud() const { return profile == QLatin1StringView("cloud"); }
    // An empty optional never equals a string, so an absent storage name gives false without a
    // separate check.
    bool usesPlyven() const { return fileStorage == QLatin1StringView("plyven"); }
    friend bool operator==(const DeploymentInfo&, const DeploymentInfo&) = default;
};
ORVANE_CODING(DeploymentInfo, field("profile", &DeploymentInfo::profile),
              field("supportEmail", &DeploymentInfo::supportEmail),
              field("supportIntakeEnabled", &DeploymentInfo::supportIntakeEnabled),
              field("fileStorage", &DeploymentInfo::fileStorage),
              field("invoicingAvailable", &DeploymentInfo::invoicingAvailable),
              field("invoicingForNewWorkspaces", &DeploymentInfo::invoicingForNewWorkspaces),
              field("paymentsMaintenance", &DeploymentInfo::paymentsMaintenance),
              field("conversationsAvailable", &DeploymentInfo::conversationsAvailable),
              field("metaAvailable", &DeploymentInfo::metaAvailable))

struct WorkspaceMeta {
    std::optional<Workspace> workspace; // a malformed workspace reads as none
    QList<Team> teams;
    QList<WorkflowStatus> statuses;
    QList<User> users;
    QList<Label> labels;
    QList<DealStage> dealStages;
    DeploymentInfo deployment;

    friend bool operator==(const WorkspaceMeta&, const WorkspaceMeta&) = default;
};
// Only the workspace may fall back, to none. The lists and the deployment are required, so a
// reader can have a full directory and still find no workspace, and must check for that before
// using it.
ORVANE_CODING(WorkspaceMeta, tolerant("workspace", &WorkspaceMeta::workspace),
              field("teams", &WorkspaceMeta::teams), field("statuses", &WorkspaceMeta::statuses),
              field("users", &WorkspaceMeta::users), field("labels", &WorkspaceMeta::labels),
              field("dealStages", &WorkspaceMeta::dealStages),
              field("deployment", &WorkspaceMeta::deployment))

} // namespace orvane
