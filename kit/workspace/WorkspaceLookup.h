#pragma once

// The read-only index of one workspace directory: every list in display order, and maps
// that find a record by identifier (a team also by its key) in one probe.

#include "api/workspace/WorkspaceMeta.h"

#include <optional>
#include <QHash>
#include <QList>
#include <QString>

namespace orvane {

class WorkspaceLookup {
public:
    // The statuses a triage decision moves an issue into, for one team.
    struct TriageTargets {
        std::optional<WorkflowStatus> todo;
        std::optional<WorkflowStatus> backlog;
        std::optional<WorkflowStatus> cancel;

        friend bool operator==(const TriageTargets&, const TriageTargets&) = default;
    };

    WorkspaceLookup() = default;
    explicit WorkspaceLookup(const std::optional<WorkspaceMeta>& meta);

    // The lookup of no directory, made once and shared.
    static const WorkspaceLookup& empty();

    const QList<Team>& teams() const { return m_teams; }
    const QList<WorkflowStatus>& statuses() const { return m_statuses; } // archived ones included
    const QList<User>& users() const { return m_users; }
    const QList<Label>& labels() const { return m_labels; }
    const QList<DealStage>& dealStages() const { return m_dealStages; } // archived ones left out
    const QHash<QString, WorkflowStatus>& statusesById() const { return m_statusesById; }
    const QHash<QString, User>& usersById() const { return m_usersById; }
    const QHash<QString, Team>& teamsById() const { return m_teamsById; }
    const QHash<QString, Team>& teamsByKey() const { return m_teamsByKey; }
    const QHash<QString, Label>& labelsById() const { return m_labelsById; }
    const QHash<QString, DealStage>& stagesById() const { return m_stagesById; }

    std::optional<Team> team(const std::optional<QString>& id) const;
    std::optional<Team> teamByKey(const std::optional<QString>& key) const; // case-sensitive
    std::optional<User> user(const std::optional<QString>& id) const;
    std::optional<WorkflowStatus> status(const std::optional<QString>& id) const;
    std::optional<WorkflowStatusType> statusType(const std::optional<QString>& statusId) const;
    std::optional<Label> label(const std::optional<QString>& id) const;
    std::optional<DealStage> stage(const std::optional<QString>& id) const;

    // "Unassigned" without an identifier, "Unknown" for someone not in the directory.
    QString userName(const std::optional<QString>& userId) const;

    // The active statuses a team may use: its own and the workspace-wide ones. Without a
    // team, only the workspace-wide ones.
    QList<WorkflowStatus> statuses(const std::optional<QString>& teamId) const;

    // The labels whose names match, ignoring letter case; each once, in `labels()` order.
    QList<Label> labelsNamed(const QList<QString>& names) const;
    QList<Label> lowercasedUnique(const QList<QString>& names) const { return labelsNamed(names); }
    // A record's labels (`held`, as the service gave them) edited to carry `names`: each held label
    // whose name is among them stays as it came, whether the directory knows it or not; a name
    // none of them carries is the directory's label of that name, or, when the directory has
    // none, a label holding only the name, shown as such. Nothing the record held and still
    // wants is ever dropped, so what is sent back from it is what the service holds. In the
    // directory's order, those it does not know last.
    QList<Label> labelsEdited(const QList<Label>& held, const QList<QString>& names) const;

    TriageTargets triageTargets(const std::optional<QString>& teamId) const;
    // Teams whose new captures cannot reach the inbox: no active triage status applies to them.
    QList<Team> teamsWithoutTriage() const;

    friend bool operator==(const WorkspaceLookup&, const WorkspaceLookup&) = default;

private:
    QList<Team> m_teams;
    QList<WorkflowStatus> m_statuses;
    QList<User> m_users;
    QList<Label> m_labels;
    QList<DealStage> m_dealStages;
    QHash<QString, WorkflowStatus> m_statusesById;
    QHash<QString, User> m_usersById;
    QHash<QString, Team> m_teamsById;
    QHash<QString, Team> m_teamsByKey;
    QHash<QString, Label> m_labelsById;
    QHash<QString, DealStage> m_stagesById;
};

} // namespace orvane
