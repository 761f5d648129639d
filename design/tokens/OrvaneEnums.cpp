/*
 * Translates the design enums to and from their wire text, and gives them display labels, symbols
 * and colours. Status, health and priority use name tables indexed by the enum value, so table
 * order and enum order must change together. Unrecognised text yields no value for a theme but a
 * fixed fallback for the other three. Colours come from OrvaneColor at the moment of the call and
 * therefore follow the appearance then in force.
 */
#include "design/tokens/OrvaneEnums.h"

#include "design/tokens/OrvaneColor.h"

using namespace Qt::StringLiterals;

namespace orvane {

QString toWire(OrvaneTheme theme) {
    switch (theme) {
    case OrvaneTheme::system:
        return u"system"_s;
    case OrvaneTheme::light:
        return u"light"_s;
    case OrvaneTheme::dark:
        return u"dark"_s;
    }
    return u"system"_s;
}

// Compares against toWire(), so each spelling is written once. A new theme must also join this
// list, or its own text would not be read back. The match is case-sensitive: "Dark" gives no
// value, leaving the default to the caller.
std::optional<OrvaneTheme> orvaneThemeFromWire(QStringView text) {
    for (auto theme : {OrvaneTheme::system, OrvaneTheme::light, OrvaneTheme::dark}) {
        if (text == toWire(theme)) {
            return theme;
        }
    }
    return std::nullopt;
}

// Faint and neutral share one symbol; only toneColor() tells them apart.
QString toneSymbol(OrvaneTone tone) {
    switch (tone) {
    case OrvaneTone::ok:
        return u"checkmark.circle.fill"_s;
    case OrvaneTone::warn:
        return u"exclamationmark.circle.fill"_s;
    case OrvaneTone::bad:
        return u"exclamationmark.triangle.fill"_s;
    case OrvaneTone::info:
        return u"info.circle.fill"_s;
    case OrvaneTone::faint:
    case OrvaneTone::neutral:
        return u"circle.fill"_s;
    }
    return u"circle.fill"_s;
}

QColor toneColor(OrvaneTone tone) {
    switch (tone) {
    case OrvaneTone::ok:
        return OrvaneColor::success();
    case OrvaneTone::warn:
        return OrvaneColor::warning();
    case OrvaneTone::bad:
        return OrvaneColor::danger();
    case OrvaneTone::info:
        return OrvaneColor::info();
    case OrvaneTone::faint:
        return OrvaneColor::textFaint();
    case OrvaneTone::neutral:
        return OrvaneColor::textMuted();
    }
    return OrvaneColor::textMuted();
}

namespace {
// Position is the enum value in these three tables: u"started" at index 3 is
// OrvaneStatusType::started. Reordering either side alone would silently change the meaning of
// text already exchanged.
constexpr std::array<const char16_t*, 6> statusWire = {u"triage",  u"backlog",   u"unstarted",
                                                       u"started", u"completed", u"canceled"};
constexpr std::array<const char16_t*, 4> healthWire = {u"on_track", u"at_risk", u"off_track", u"unknown"};
// The first entry is "none", although its enumerator is noPriority.
constexpr std::array<const char16_t*, 5> priorityWire = {u"none", u"low", u"medium", u"high", u"urgent"};
} // namespace

// The value indexes the table without a range check, so it must be one of the declared
// enumerators.
QString toWire(OrvaneStatusType type) {
    return QString::fromUtf16(statusWire[size_t(type)]);
}

// The fallback does not keep the original text: "paused" is read as unstarted, and toWire() then
// gives "unstarted".
OrvaneStatusType orvaneStatusTypeFromWire(QStringView text) {
    for (size_t i = 0; i < statusWire.size(); ++i) {
        if (text == QStringView(statusWire[i])) {
            return OrvaneStatusType(i);
        }
    }
    return OrvaneStatusType::unstarted;
}

// Backlog, unstarted and canceled get the same tertiary text colour, so a view that must
// distinguish them needs more than colour.
QColor statusTypeColor(OrvaneStatusType type) {
    switch (type) {
    case OrvaneStatusType::triage:
        return OrvaneColor::warn();
    case OrvaneStatusType::backlog:
    case OrvaneStatusType::unstarted:
        return OrvaneColor::textTertiary();
    case OrvaneStatusType::started:
        return OrvaneColor::info();
    case OrvaneStatusType::completed:
        return OrvaneColor::ok();
    case OrvaneStatusType::canceled:
        return OrvaneColor::textTertiary();
    }
    return OrvaneColor::textTertiary();
}

QString toWire(OrvaneHealth health) {
    return QString::fromUtf16(healthWire[size_t(health)]);
}

// The text "unknown" matches at index 3, and unrecognised or empty text ends at the same value, so
// callers cannot tell the two apart.
OrvaneHealth orvaneHealthFromWire(QStringView text) {
    for (size_t i = 0; i < healthWire.size(); ++i) {
        if (text == QStringView(healthWire[i])) {
            return OrvaneHealth(i);
        }
    }
    return OrvaneHealth::unknown;
}

// Display text, separate from the wire names: unknown reads "No update" here but travels as
// "unknown".
QString healthLabel(OrvaneHealth health) {
    switch (health) {
    case OrvaneHealth::on_track:
        return u"On track"_s;
    case OrvaneHealth::at_risk:
        return u"At risk"_s;
    case OrvaneHealth::off_track:
        return u"Off track"_s;
    case OrvaneHealth::unknown:
        return u"No update"_s;
    }
    return {};
}

QColor healthColor(OrvaneHealth health) {
    switch (health) {
    case OrvaneHealth::on_track:
        return OrvaneColor::ok();
    case OrvaneHealth::at_risk:
        return OrvaneColor::warn();
    case OrvaneHealth::off_track:
        return OrvaneColor::bad();
    case OrvaneHealth::unknown:
        return OrvaneColor::textTertiary();
    }
    return OrvaneColor::textTertiary();
}

QString toWire(OrvanePriority priority) {
    return QString::fromUtf16(priorityWire[size_t(priority)]);
}

// The matching index is also the rank: "high" is found at 3, above "medium" at 2. Unrecognised
// text ranks lowest, at 0.
OrvanePriority orvanePriorityFromWire(QStringView text) {
    for (size_t i = 0; i < priorityWire.size(); ++i) {
        if (text == QStringView(priorityWire[i])) {
            return OrvanePriority(i);
        }
    }
    return OrvanePriority::noPriority;
}

// Labels are for display and are not accepted by orvanePriorityFromWire(), which expects the
// lower-case wire names. A value outside the enum gives an empty label.
QString priorityLabel(OrvanePriority priority) {
    switch (priority) {
    case OrvanePriority::noPriority:
        return u"No priority"_s;
    case OrvanePriority::low:
        return u"Low"_s;
    case OrvanePriority::medium:
        return u"Medium"_s;
    case OrvanePriority::high:
        return u"High"_s;
    case OrvanePriority::urgent:
        return u"Urgent"_s;
    }
    return {};
}

} // namespace orvane
