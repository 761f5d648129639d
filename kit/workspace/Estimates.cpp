#include "kit/workspace/Estimates.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <QLocale>

namespace orvane {

namespace {

// Whole values without a decimal point, others in the shortest text that reads back the
// same. Values no 64-bit integer holds (and infinities) keep the shortest form too.
QString numberText(double value) {
    constexpr double int64Bound = 9223372036854775808.0; // 2^63
    if (std::isfinite(value) && std::trunc(value) == value && value >= -int64Bound && value < int64Bound)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

const QList<double>& Estimates::defaultValues() {
    static const QList<double> values{0, 1, 2, 3, 5, 8, 13};
    return values;
}

QList<double> Estimates::choices(const std::optional<Team>& team, std::optional<double> current) {
    QList<double> values = team && !team->estimateValues.isEmpty() ? team->estimateValues : defaultValues();
    if (current && !values.contains(*current))
        values.append(*current);
    std::stable_sort(values.begin(), values.end());
    return values;
}

QString Estimates::label(double value, const std::optional<Team>& team) {
    return unitLabel(value, team ? team->estimateUnit : EstimateUnit(EstimateUnit::points));
}

QString unitLabel(double value, const EstimateUnit& unit) {
    const QString word = unit.wireValue();
    QString shown = word;
    if (value == 1.0 && word.endsWith(u's'))
        shown.chop(1);
    return numberText(value) + u' ' + shown;
}

} // namespace orvane
