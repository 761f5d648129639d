#pragma once

// The estimate rules every picker and chip shares: which values to offer for an issue, and
// how a value reads with its team's unit.

#include "api/core/ServiceEnums.h"
#include "api/workspace/DirectoryRecords.h"

#include <optional>
#include <QList>
#include <QString>

namespace orvane {

namespace Estimates {

// The scale of a team that has none of its own.
const QList<double>& defaultValues();

// The team's scale (or the default one), plus the current estimate when the scale lacks it,
// ascending.
QList<double> choices(const std::optional<Team>& team, std::optional<double> current);

// The value in the team's unit; points without a team.
QString label(double value, const std::optional<Team>& team);

} // namespace Estimates

// "1 point", "2 points", "0.5 points", "1 hour", "1.5 hours".
QString unitLabel(double value, const EstimateUnit& unit);

} // namespace orvane
