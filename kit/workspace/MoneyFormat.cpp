/*
 * Formats decimal amounts through ICU, falling back to the bare number with the code behind it
 * when the code has the wrong shape or ICU reports an error. The text overload of `format` parses
 * and hands on to the amount overload. That one checks just the shape of a code; whether the
 * currency exists is answered separately by `isKnownCurrency`.
 */
#include "kit/workspace/MoneyFormat.h"

#include <unicode/currunit.h>
#include <unicode/numberformatter.h>
#include <unicode/ucurr.h>

namespace orvane::MoneyFormat {

namespace {

bool isCurrencyCode(const QString& code) {
    if (code.size() != 3)
        return false;
    for (const QChar c : code) {
        // `isLetter` alone would also accept letters outside ASCII, such as "é".
        if (c.unicode() > 0x7f || !c.isLetter())
            return false;
    }
    return true;
}

QString plain(const DecimalAmount& amount, const QString& code) {
    const QString text = amount.plainText();
    return code.trimmed().isEmpty() ? text : text + QLatin1Char(' ') + code.trimmed();
}

// 120000 units at scale 2 give a `unit` of 100 and no remainder, so 1200.00 is whole; 120050
// leaves 50.
bool isWhole(const DecimalAmount& amount) {
    qint64 unit = 1;
    for (int i = 0; i < amount.scale; ++i)
        unit *= 10;
    return amount.units % unit == 0;
}

} // namespace

bool isKnownCurrency(const QString& code) {
    if (!isCurrencyCode(code))
        return false;
    const QString upper = code.toUpper();
    UErrorCode status = U_ZERO_ERROR;
    // The span from the earliest to the latest date is what lets withdrawn currencies count.
    const UBool known =
        ucurr_isAvailable(reinterpret_cast<const UChar*>(upper.utf16()), U_DATE_MIN, U_DATE_MAX, &status);
    return U_SUCCESS(status) && known;
}

QString format(const DecimalAmount& amount, const QString& currencyCode, const QLocale& locale,
               Decimals decimals) {
    if (!isCurrencyCode(currencyCode))
        return plain(amount, currencyCode);
    UErrorCode status = U_ZERO_ERROR;
    const QString upper = currencyCode.toUpper();
    const icu::CurrencyUnit unit(reinterpret_cast<const char16_t*>(upper.utf16()), status);
    if (U_FAILURE(status))
        return plain(amount, currencyCode);
    // The C locale has no currency pattern of its own (ICU's root puts the symbol last);
    // read it as the English one it stands for everywhere else in Qt.
    const QByteArray localeName =
        locale.language() == QLocale::C ? QByteArrayLiteral("en_US") : locale.name().toLatin1();
    const QByteArray digits = amount.plainText().toLatin1();
    auto formatter = icu::number::NumberFormatter::withLocale(icu::Locale(localeName.constData()))
                         .unit(unit)
                         .roundingMode(UNUM_ROUND_HALFUP);
    // This replaces the decimals that come with the currency; only a whole amount gets here, so
    // rounding to an integer loses nothing.
    if (decimals == Decimals::wholeWithoutDecimals && isWhole(amount))
        formatter = formatter.precision(icu::number::Precision::integer());
    const icu::UnicodeString formatted =
        formatter.formatDecimal(icu::StringPiece(digits.constData(), digits.size()), status).toString(status);
    // One `status` runs through both calls above, and ICU functions do nothing once it holds a
    // failure, so a single check covers them.
    if (U_FAILURE(status))
        return plain(amount, currencyCode);
    return QString(reinterpret_cast<const QChar*>(formatted.getBuffer()), formatted.length());
}

std::optional<QString> format(QStringView decimalText, const QString& currencyCode, const QLocale& locale,
                              Decimals decimals) {
    const auto amount = DecimalAmount::parse(decimalText);
    if (!amount)
        return std::nullopt;
    return format(*amount, currencyCode, locale, decimals);
}

} // namespace orvane::MoneyFormat
