#pragma once

// Whose items the person is looking at: one team of the workspace, or all teams.

#include "api/workspace/DirectoryRecords.h"

#include <optional>
#include <QString>

namespace orvane {

class TeamScope {
public:
    // All teams without a team.
    TeamScope(std::optional<Team> team = std::nullopt)
        : m_team(std::move(team)) {}
    static TeamScope all() { return TeamScope(); }

    bool isAll() const { return !m_team.has_value(); }
    const std::optional<Team>& team() const { return m_team; }
    std::optional<QString> teamId() const;
    std::optional<QString> teamKey() const;

    // "Name · KEY" for a team, "All teams" otherwise.
    QString label() const;
    QString shortLabel() const;

    // Identifiers are compared exactly, letter case included.
    bool includes(const QString& teamId) const;

    friend bool operator==(const TeamScope&, const TeamScope&) = default;

private:
    std::optional<Team> m_team;
};

} // namespace orvane
