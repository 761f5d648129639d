#pragma once

#include "design/helpers/DecimalAmount.h"

#include <optional>
#include <QLocale>
#include <QString>
#include <QStringView>

namespace orvane {

// Money as the person's locale writes it in the record's own currency ("$1,200.50",
// "1.200,50 €", "¥1,200"): the currency's usual decimals, halves rounded away from zero. The
// amount stays decimal all the way; no binary floating point touches it.
namespace MoneyFormat {

// `wholeWithoutDecimals` drops the decimals of a whole amount ("$12,000" but "$1,200.50").
enum class Decimals { currency, wholeWithoutDecimals };

// Three ASCII letters that name a currency ICU knows, in use now or once.
bool isKnownCurrency(const QString& code);

// A code that is not three ASCII letters is not a currency: the amount is shown plain with the
// code after it ("1200.50 points").
QString format(const DecimalAmount& amount, const QString& currencyCode, const QLocale& locale = QLocale(),
               Decimals decimals = Decimals::currency);

// The same for the service's decimal text; none when the text is not a plain decimal.
std::optional<QString> format(QStringView decimalText, const QString& currencyCode,
                              const QLocale& locale = QLocale(), Decimals decimals = Decimals::currency);

} // namespace MoneyFormat

} // namespace orvane
