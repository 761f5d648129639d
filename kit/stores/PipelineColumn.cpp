/*
 * Adds up the deal values of a pipeline column exactly, as 64-bit integer units with a decimal
 * scale. Each deal's amount is parsed and cut to a bounded scale, its currency code normalised,
 * and the two are gathered into one sum per currency. The single column total is then read off
 * those sums.
 */
#include "kit/stores/PipelineColumn.h"

#include <algorithm>
#include <limits>
#include <QHashFunctions>

namespace orvane {

namespace {

// Amounts keep at most three decimals, like every amount the forms accept.
constexpr int maxScale = 3;

qint64 saturated(bool negative) {
    return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

// Rewrites the units at a finer scale: 12.5 is 125 at scale 1 and becomes 12500 at scale 3. The
// target must not be below the amount's own scale, as the loop then does nothing. On overflow the
// sign is taken from the amount, because the builtin has already stored a wrapped product in
// units.
qint64 scaledUnits(const DecimalAmount& amount, int scale) {
    qint64 units = amount.units;
    for (int i = amount.scale; i < scale; ++i) {
        if (__builtin_mul_overflow(units, qint64(10), &units))
            return saturated(amount.units < 0);
    }
    return units;
}

// Exact addition; a sum beyond the 64-bit range stops at its end instead of wrapping.
DecimalAmount add(const DecimalAmount& a, const DecimalAmount& b) {
    // The finer scale wins, so no digit is lost: 12.5 + 0.25 is 1250 + 25 at scale 2, giving 1275.
    const int scale = std::max(a.scale, b.scale);
    const qint64 left = scaledUnits(a, scale);
    const qint64 right = scaledUnits(b, scale);
    qint64 sum = 0;
    // A sum can overflow only when both sides have the same sign, so the left one decides which
    // end to stop at.
    if (__builtin_add_overflow(left, right, &sum))
        sum = saturated(left < 0);
    return {sum, scale};
}

std::optional<DecimalAmount> amountOf(const Deal& deal) {
    if (!deal.valueAmount)
        return std::nullopt;
    auto amount = DecimalAmount::parse(*deal.valueAmount);
    // Rounding each deal before the sum keeps one long fraction from raising the scale of the
    // whole total and using up its integer range.
    if (amount && amount->scale > maxScale)
        amount = amount->rounded(maxScale);
    return amount;
}

// A deal without a currency is shown, and was made, in US dollars: it is summed with them.
std::optional<QString> currencyOf(const Deal& deal) {
    const QString code = deal.valueCurrency.value_or(QString()).trimmed().toUpper();
    return code.isEmpty() ? QStringLiteral("USD") : code;
}

} // namespace

QList<CurrencyTotal> PipelineColumn::totals() const {
    QList<CurrencyTotal> result;
    for (const Deal& deal : deals) {
        const auto amount = amountOf(deal);
        if (!amount)
            continue;
        const auto currency = currencyOf(deal);
        // A linear search over a list keeps the currencies in order of first appearance: EUR 10,
        // USD 5, EUR 2.5 gives EUR 12.5, then USD 5.
        auto it = std::find_if(result.begin(), result.end(),
                               [&](const CurrencyTotal& total) { return total.currency == currency; });
        if (it == result.end())
            result.append(CurrencyTotal{currency, *amount});
        else
            it->amount = add(it->amount, *amount);
    }
    return result;
}

std::optional<DecimalAmount> PipelineColumn::totalValue() const {
    const QList<CurrencyTotal> sums = totals();
    if (sums.isEmpty())
        return DecimalAmount{};
    if (sums.size() > 1)
        return std::nullopt;
    return sums.first().amount;
}

// Only ids are hashed, in list order, while equality compares whole records. Equal columns still
// hash alike, but an edited deal leaves the hash unchanged, so it cannot serve to detect changes.
size_t qHash(const PipelineColumn& column, size_t seed) {
    QtPrivate::QHashCombine combine;
    seed = combine(seed, column.stage.id);
    for (const Deal& deal : column.deals)
        seed = combine(seed, deal.id);
    return seed;
}

} // namespace orvane
