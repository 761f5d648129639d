#include "kit/workspace/MoneyFormat.h"

#include <unicode/currunit.h>
#include <unicode/numberformatter.h>

namespace orvane::MoneyFormat {

namespace {

bool isCurrencyCode(const QString& code) {
    if (code.size() != 3)
        return false;
    for (const QChar c : code) {
        if (c.unicode() > 0x7f || !c.isLetter())
            return false;
    }
    return true;
}

QString plain(const DecimalAmount& amount, const QString& code) {
    const QString text = amount.plainText();
    return code.trimmed().isEmpty() ? text : text + QLatin1Char(' ') + code.trimmed();
}

} // namespace

QString format(const DecimalAmount& amount, const QString& currencyCode, const QLocale& locale) {
    if (!isCurrencyCode(currencyCode))
        return plain(amount, currencyCode);
    UErrorCode status = U_ZERO_ERROR;
    const QString upper = currencyCode.toUpper();
    const icu::CurrencyUnit unit(reinterpret_cast<const char16_t*>(upper.utf16()), status);
    if (U_FAILURE(status))
        return plain(amount, currencyCode);
    const QByteArray localeName = locale.name().toLatin1();
    const QByteArray digits = amount.plainText().toLatin1();
    const icu::UnicodeString formatted =
        icu::number::NumberFormatter::withLocale(icu::Locale(localeName.constData()))
            .unit(unit)
            .roundingMode(UNUM_ROUND_HALFUP)
            .formatDecimal(icu::StringPiece(digits.constData(), digits.size()), status)
            .toString(status);
    if (U_FAILURE(status))
        return plain(amount, currencyCode);
    return QString(reinterpret_cast<const QChar*>(formatted.getBuffer()), formatted.length());
}

std::optional<QString> format(QStringView decimalText, const QString& currencyCode, const QLocale& locale) {
    const auto amount = DecimalAmount::parse(decimalText);
    if (!amount)
        return std::nullopt;
    return format(*amount, currencyCode, locale);
}

} // namespace orvane::MoneyFormat
