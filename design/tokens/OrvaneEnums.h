#pragma once

#include <array>
#include <optional>
#include <QColor>
#include <QString>
#include <QStringView>

namespace orvane {

// The appearance setting; stored as "system", "light" or "dark".
enum class OrvaneTheme { system, light, dark };
QString toWire(OrvaneTheme theme);
// Exact match; no value for any other text.
std::optional<OrvaneTheme> orvaneThemeFromWire(QStringView text);

// Message tones, in this order.
enum class OrvaneTone { ok, warn, bad, info, faint, neutral };
QString toneSymbol(OrvaneTone tone);
QColor toneColor(OrvaneTone tone);

enum class OrvaneStatusType { triage, backlog, unstarted, started, completed, canceled };
QString toWire(OrvaneStatusType type);
// Any other text (or none) is unstarted.
OrvaneStatusType orvaneStatusTypeFromWire(QStringView text);
QColor statusTypeColor(OrvaneStatusType type);

enum class OrvaneHealth { on_track, at_risk, off_track, unknown };
QString toWire(OrvaneHealth health);
// Any other text is unknown.
OrvaneHealth orvaneHealthFromWire(QStringView text);
QString healthLabel(OrvaneHealth health);
QColor healthColor(OrvaneHealth health);

// Declared in rank order: the position is the priority's rank.
enum class OrvanePriority { noPriority, low, medium, high, urgent };
// "none", "low", "medium", "high", "urgent".
QString toWire(OrvanePriority priority);
// Any other text is noPriority.
OrvanePriority orvanePriorityFromWire(QStringView text);
QString priorityLabel(OrvanePriority priority);
// The order of priority menus: none first, then most urgent to least.
constexpr std::array<OrvanePriority, 5> priorityMenuOrder = {OrvanePriority::noPriority,
                                                             OrvanePriority::urgent, OrvanePriority::high,
                                                             OrvanePriority::medium, OrvanePriority::low};

} // namespace orvane
