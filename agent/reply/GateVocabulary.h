#pragma once

// Words the gate reads beside figures, kept as data rather than code: the kinds of money per
// language (data/money-kinds.tsv), the phrases that make a passage private
// (data/private-leads.tsv), and the physical units, taken from ICU's unit names in the
// languages the business's customers write. Each is loaded once, on first use, thread-safely.

#include <QString>

namespace orvane::gate::vocabulary {

// The kind of money the words of `clause` make a figure at `at` of it: "discount", "deposit",
// "fee", "minimum", "total", or empty; the word nearest the figure decides.
QString moneyKindIn(const QString& lowerClause, qsizetype at);

// Whether the lower-case text holds a phrase that marks a passage as private.
bool hasPrivateLead(const QString& lowerText);

// Whether the lower-case word names a unit of length, area, volume, mass or temperature, in
// any of the languages: "ft", "sq", "metros", "квадратных", "平方米".
bool isPhysicalUnit(const QString& lowerWord);

} // namespace orvane::gate::vocabulary
