/*
 * Reads decimal text into a whole count of units plus a scale, rounds that count and writes it
 * back as text, using integers throughout. A value enters through parse, which may leave a fourth
 * decimal, so code wanting a fixed number of decimals calls rounded before plainText. Each step
 * returns a new value and changes no shared state.
 */
#include "design/helpers/DecimalAmount.h"

namespace orvane {

namespace {
// Up to 14 whole digits and 3 kept decimals plus one rounding digit fit in qint64.
constexpr int maxWholeDigits = 14;
constexpr int keptFractionDigits = 3;

qint64 pow10(int exponent) {
    qint64 value = 1;
    for (int i = 0; i < exponent; ++i) {
        value *= 10;
    }
    return value;
}
} // namespace

std::optional<DecimalAmount> DecimalAmount::parse(QStringView text) {
    QStringView rest = text.trimmed();
    bool negative = false;
    if (rest.startsWith(u'-') || rest.startsWith(u'+')) {
        negative = rest.front() == u'-';
        rest = rest.mid(1);
    }
    const qsizetype point = rest.indexOf(u'.');
    QStringView whole = point < 0 ? rest : rest.left(point);
    QStringView fraction = point < 0 ? QStringView() : rest.mid(point + 1);
    if (whole.isEmpty() && fraction.isEmpty()) {
        return std::nullopt;
    }
    auto allDigits = [](QStringView digits) {
        for (QChar c : digits) {
            // Only ASCII digits pass, so a grouping comma, an inner space, a second sign or a
            // second point refuses the whole text.
            if (c < u'0' || c > u'9') {
                return false;
            }
        }
        return true;
    };
    if (!allDigits(whole) || !allDigits(fraction)) {
        return std::nullopt;
    }
    // Leading zeros go before the length check so they do not count towards the 14 digits; one
    // stays, so "000" still reads as 0.
    while (whole.size() > 1 && whole.front() == u'0') {
        whole = whole.mid(1);
    }
    if (whole.size() > maxWholeDigits) {
        return std::nullopt;
    }
    // Decimals past the third only decide which way a half-way value rounds, so they are
    // folded into one last digit.
    const int keepFraction = int(std::min<qsizetype>(fraction.size(), keptFractionDigits));
    QString digits = whole.toString() + fraction.left(keepFraction).toString();
    bool ok = false;
    qint64 units = digits.isEmpty() ? 0 : digits.toLongLong(&ok);
    if (!digits.isEmpty() && !ok) {
        return std::nullopt;
    }
    DecimalAmount amount{negative ? -units : units, keepFraction};
    if (fraction.size() > keepFraction) {
        // Any dropped non-zero digit only nudges the half-way case upwards.
        bool droppedNonZero = false;
        for (QChar c : fraction.mid(keepFraction)) {
            droppedNonZero |= c != u'0';
        }
        if (droppedNonZero) {
            // The extra digit takes the typed sign, so it moves the value away from zero: -1.0051
            // is first -1005 at scale 3, then -10051 at scale 4.
            amount.units = amount.units * 10 + (negative ? -1 : 1);
            amount.scale += 1;
        }
    }
    return amount;
}

DecimalAmount DecimalAmount::rounded(int digits) const {
    if (digits >= scale) {
        return {units * pow10(digits - scale), digits};
    }
    const qint64 divisor = pow10(scale - digits);
    qint64 quotient = units / divisor;
    const qint64 remainder = units % divisor;
    // Division truncates towards zero and the remainder has the sign of units, hence the
    // comparison by size: -1005 at scale 3, rounded to two decimals, gives -100 remainder -5, then
    // -101.
    if (2 * (remainder < 0 ? -remainder : remainder) >= divisor) {
        quotient += units < 0 ? -1 : 1;
    }
    return {quotient, digits};
}

QString DecimalAmount::plainText() const {
    const bool negative = units < 0;
    QString digits = QString::number(negative ? -units : units);
    if (scale > 0) {
        // Pads until a digit stands before the point: 5 at scale 3 becomes 0005, then 0.005.
        if (digits.size() <= scale) {
            digits = QString(scale - digits.size() + 1, u'0') + digits;
        }
        digits.insert(digits.size() - scale, u'.');
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

} // namespace orvane
