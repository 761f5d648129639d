/*
 * Derives edit-field formats from the locale's short date and time formats.
 */
#include "kit/workspace/DateFieldFormat.h"

#include <QRegularExpression>

namespace orvane {

QString dateFieldFormat(const QLocale& locale) {
    // The lookarounds match exactly two y's, so "dd.MM.yy" becomes "dd.MM.yyyy" and a four-digit
    // year stays as it is.
    static const QRegularExpression shortYear(QStringLiteral("(?<!y)yy(?!y)"));
    QString date = locale.dateFormat(QLocale::ShortFormat);
    date.replace(shortYear, QStringLiteral("yyyy"));
    return date.trimmed();
}

QString dateTimeFieldFormat(const QLocale& locale) {
    // Takes the separator along: "HH:mm:ss" becomes "HH:mm".
    static const QRegularExpression seconds(QStringLiteral("[.:]?s+"));
    const QString date = dateFieldFormat(locale);
    QString time = locale.timeFormat(QLocale::ShortFormat);
    time.remove(seconds);
    return date + QLatin1Char(' ') + time.trimmed();
}

} // namespace orvane
