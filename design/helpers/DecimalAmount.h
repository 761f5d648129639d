#pragma once

#include <optional>
#include <QString>
#include <QStringView>

namespace orvane {

// An exact decimal amount: an integer count of 10^-scale units. Money is never held in
// binary floating point, so 1.005 rounds to 1.01 as written.
struct DecimalAmount {
    qint64 units = 0; // value × 10^scale
    int scale = 0;    // digits after the decimal point

    // A plain decimal text: optional sign, digits, optional "." and digits. Surrounding
    // spaces are allowed; nothing else. No value beyond 14 whole digits. Decimals past
    // the third count only for rounding to at most three decimals.
    static std::optional<DecimalAmount> parse(QStringView text);

    bool isNegative() const { return units < 0; }
    // Rounded to `digits` decimals, halves away from zero.
    DecimalAmount rounded(int digits) const;
    // "1200.50": "." as decimal point, no grouping, exactly `scale` decimals.
    QString plainText() const;
    friend bool operator==(const DecimalAmount&, const DecimalAmount&) = default;
};

} // namespace orvane
