/*
 * Turns stored record values into the text, tones and icons that pages show. Money in minor units
 * is first shifted to major units as plain text, then parsed again, rounded to the currency's
 * decimals and set into the locale's currency pattern; a missing or unreadable amount ends as a
 * dash. Due dates become a day count with an optional tone, and team settings fall back to
 * defaults when a stored name is unknown. The functions share no changing state, but money text
 * depends on the default locale.
 */
#include "design/helpers/PageHelpers.h"

#include <QHash>
#include <QLocale>

#include "design/helpers/DecimalAmount.h"
#include "design/tokens/OrvaneColor.h"

using namespace Qt::StringLiterals;

namespace orvane {

// Case does not matter, and a code outside the list, even an empty one, gets two decimals. Both
// the shift from minor units and the final rounding use this count, so they must keep agreeing.
int currencyFractionDigits(QStringView currency) {
    static const QStringList zeroDigit = {u"JPY"_s, u"KRW"_s, u"VND"_s, u"CLP"_s, u"ISK"_s, u"HUF"_s};
    return zeroDigit.contains(currency.toString().toUpper()) ? 0 : 2;
}

namespace {

QString currencySymbol(const QString& code) {
    static const QHash<QString, QString> symbols = {
        {u"USD"_s, u"$"_s},  {u"EUR"_s, u"€"_s},   {u"GBP"_s, u"£"_s},   {u"JPY"_s, u"¥"_s},
        {u"INR"_s, u"₹"_s},  {u"KRW"_s, u"₩"_s},   {u"CNY"_s, u"CN¥"_s}, {u"CAD"_s, u"CA$"_s},
        {u"AUD"_s, u"A$"_s}, {u"CHF"_s, u"CHF"_s},
    };
    const QString upper = code.toUpper();
    // The person's own currency is written with their locale's symbol.
    if (QLocale().currencySymbol(QLocale::CurrencyIsoCode) == upper) {
        return QLocale().currencySymbol(QLocale::CurrencySymbol);
    }
    // A code without an entry stands for itself, so "sek" is shown as SEK.
    return symbols.value(upper, upper);
}

// Whole digits with the locale's grouping, the locale's decimal point, exact decimals.
QString localeNumber(const DecimalAmount& amount, const QLocale& locale) {
    const QString plain = amount.plainText();
    const bool negative = plain.startsWith(u'-');
    const QString body = negative ? plain.mid(1) : plain;
    const qsizetype point = body.indexOf(u'.');
    const QString whole = point < 0 ? body : body.left(point);
    // Only the whole part goes through the locale, which adds the grouping; the decimals are
    // copied as text, so no floating point is involved. The sign is dropped here, and the caller
    // puts it back.
    QString text = locale.toString(whole.toLongLong());
    if (point >= 0) {
        text += locale.decimalPoint() + body.mid(point + 1);
    }
    return text;
}

} // namespace

QString moneyDisplayText(const std::optional<QString>& amount, const std::optional<QString>& currency) {
    const QString dash = u"—"_s;
    if (!amount) {
        return dash;
    }
    const auto parsed = DecimalAmount::parse(*amount);
    if (!parsed) {
        return dash;
    }
    const QString code = currency.value_or(u"USD"_s).isEmpty() ? u"USD"_s : currency.value_or(u"USD"_s);
    // The C locale writes the symbol last; read it as the English it otherwise stands for.
    const QLocale locale =
        QLocale().language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : QLocale();
    // Rounding comes before the sign is looked at, so -0.004 in USD becomes zero and is shown
    // without a minus.
    const DecimalAmount shown = parsed->rounded(currencyFractionDigits(code));
    const QString symbol = currencySymbol(code);
    DecimalAmount magnitude = shown;
    magnitude.units = magnitude.units < 0 ? -magnitude.units : magnitude.units;
    // The locale's pattern (symbol before or after, spacing) taken from a whole amount.
    QString pattern = locale.toCurrencyString(qlonglong(7), symbol);
    const QString number = localeNumber(magnitude, locale);
    QString text = pattern.replace(locale.toString(7), number);
    if (shown.isNegative()) {
        // The sign goes before the whole text, symbol included: -$1,200.50 in US English.
        text = locale.negativeSign() + text;
    }
    return text;
}

std::optional<QString> majorUnitsText(QStringView minorUnits, QStringView currency) {
    auto amount = DecimalAmount::parse(minorUnits);
    if (!amount)
        return std::nullopt;
    // Raising the scale divides by a power of ten without touching the digits: 120050 in USD
    // becomes 1200.50 and 5 becomes 0.05, while 1200 in JPY stays as it is. The parser's limit of
    // 14 whole digits applies here to the minor units.
    amount->scale += currencyFractionDigits(currency.isEmpty() ? u"USD" : currency);
    return amount->plainText();
}

QString minorUnitsDisplayText(const std::optional<QString>& minorUnits,
                              const std::optional<QString>& currency) {
    if (!minorUnits)
        return u"—"_s;
    // An absent currency is passed on as empty, which the shift reads as USD, just as the display
    // step does.
    return moneyDisplayText(majorUnitsText(*minorUnits, currency.value_or(QString())), currency);
}

std::pair<QString, std::optional<OrvaneTone>> dueLabel(const std::optional<CalendarDay>& due, QDate today) {
    if (!due) {
        return {u"Add due date"_s, std::nullopt};
    }
    const QDate day(int(due->year), int(due->month), int(due->day));
    // The wire accepts days such as 31 February; counted from an invalid date they would read
    // "Due today". Such a day is treated like a day that did not parse: no due date.
    if (!day.isValid()) {
        return {u"Add due date"_s, std::nullopt};
    }
    // Positive when the due day lies ahead: from 10 March, 12 March gives "2d remaining" and 7
    // March gives "3d overdue". The date passed as today must be valid, because daysTo answers 0
    // for an invalid one.
    const qint64 n = today.daysTo(day);
    if (n == 0) {
        return {u"Due today"_s, OrvaneTone::warn};
    }
    if (n < 0) {
        return {u"%1d overdue"_s.arg(-n), OrvaneTone::bad};
    }
    return {u"%1d remaining"_s.arg(n), std::nullopt};
}

std::pair<QString, std::optional<OrvaneTone>> dueLabel(const std::optional<CalendarDay>& due) {
    return dueLabel(due, QDate::currentDate());
}

QString metaLineText(const QStringList& parts) {
    QStringList kept;
    for (const QString& part : parts) {
        // Empty parts are skipped before joining, so no separator is left dangling or doubled; if
        // nothing remains, the result is empty.
        if (!part.isEmpty()) {
            kept.append(part);
        }
    }
    return kept.join(u" · "_s);
}

TeamIconAndColor teamIconAndColor(const QString& key, const std::optional<QString>& icon,
                                  const std::optional<QString>& color) {
    static const QHash<QString, QString> symbols = {
        {u"users"_s, u"person.2"_s},
        {u"box"_s, u"shippingbox"_s},
        {u"database"_s, u"cylinder.split.1x2"_s},
        {u"code"_s, u"chevron.left.forwardslash.chevron.right"_s},
        {u"globe"_s, u"globe"_s},
        {u"zap"_s, u"bolt"_s},
        {u"target"_s, u"target"_s},
        {u"compass"_s, u"safari"_s},
        {u"leaf"_s, u"leaf"_s},
        {u"layers"_s, u"square.3.layers.3d"_s},
        {u"rocket"_s, u"paperplane"_s},
        {u"briefcase"_s, u"briefcase"_s},
    };
    QString defaultIcon = u"users"_s;
    QString defaultColor = u"teal"_s;
    if (key == u"TULVE"_s) {
        defaultIcon = u"box"_s;
        defaultColor = u"yellow"_s;
    } else if (key == u"NUV"_s) {
        defaultIcon = u"database"_s;
        defaultColor = u"green"_s;
    }
    // Icon and colour fall back separately, so an unknown icon does not discard a valid colour.
    // Each default icon must be a key of the table above, or the symbol lookup below would return
    // an empty name.
    const QString iconInForce = icon && symbols.contains(*icon) ? *icon : defaultIcon;
    const QString colorInForce = color && OrvaneColor::teamFromName(*color) ? *color : defaultColor;
    return {iconInForce, symbols.value(iconInForce), colorInForce};
}

} // namespace orvane
