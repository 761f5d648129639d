/*
 * Answers how a view narrowed to one team, or to none, is titled and which records it lets
 * through, each answer turning on whether a team is held.
 */
#include "kit/workspace/TeamScope.h"

namespace orvane {

namespace {
const QString allTeams = QStringLiteral("All teams");
}

std::optional<QString> TeamScope::teamId() const {
    if (!m_team)
        return std::nullopt;
    return m_team->id;
}

std::optional<QString> TeamScope::teamKey() const {
    if (!m_team)
        return std::nullopt;
    return m_team->key;
}

QString TeamScope::label() const {
    if (!m_team)
        return allTeams;
    return m_team->name + QStringLiteral(" \u00B7 ") + m_team->key;
}

QString TeamScope::shortLabel() const {
    return m_team ? m_team->key : allTeams;
}

bool TeamScope::includes(const QString& teamId) const {
    // Without a team every identifier passes, even an empty one.
    return !m_team || m_team->id == teamId;
}

} // namespace orvane
