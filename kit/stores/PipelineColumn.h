#pragma once

#include "api/crm/DealRecords.h"
#include "api/crm/DealStage.h"
#include "design/helpers/DecimalAmount.h"

#include <optional>
#include <QList>
#include <QString>

namespace orvane {

// The summed value of a column's deals in one currency. Deals that name no currency count in
// US dollars, the currency they are shown in and new deals start with.
struct CurrencyTotal {
    std::optional<QString> currency; // upper-cased code
    DecimalAmount amount;
    friend bool operator==(const CurrencyTotal&, const CurrencyTotal&) = default;
};

// One column of the pipeline board: a stage and the deals that sit in it, in list order.
struct PipelineColumn {
    DealStage stage;
    QList<Deal> deals;

    const QString& id() const { return stage.id; }

    // Exact sums per currency, in the order the currencies first appear among the deals.
    // A deal without an amount, or whose amount is not a plain decimal number, adds nothing.
    QList<CurrencyTotal> totals() const;
    // The column's one total: 0 for a column without amounts, the sum when every amount is
    // in the same currency, and none when the amounts mix currencies (they cannot be added).
    std::optional<DecimalAmount> totalValue() const;

    friend bool operator==(const PipelineColumn&, const PipelineColumn&) = default;
};

size_t qHash(const PipelineColumn& column, size_t seed = 0);

} // namespace orvane
