#pragma once

#include "api/core/JSONValue.h"

#include <optional>
#include <QList>
#include <QLocale>
#include <QString>
#include <QTimeZone>

namespace orvane {

// The structured reply of a flooring draft (estimate, visit times, missing information or a
// decline) as short labelled lines for the person to read before approving. Never fails:
// what cannot be read is skipped, and an unknown outcome sends the person to the web.
namespace FlooringDraftLines {

struct Line {
    QString label;
    QString value;
    friend bool operator==(const Line&, const Line&) = default;
};

const QList<Line>& unavailableLines();
// "America/Denver", or the system's zone when that is unknown.
const QTimeZone& fallbackTimeZone();

QList<Line> lines(const JSONValue& response, const QLocale& locale);
QList<Line> estimateLines(const std::optional<JSONValue>& estimate, const QLocale& locale);
QList<Line> appointmentLines(const std::optional<JSONValue>& appointments, const QLocale& locale);
QList<Line> missingInformationLines(const std::optional<JSONValue>& missing);
// One line of the non-empty texts of an array, joined by "; "; nothing when there are none.
void appendList(QList<Line>& lines, const QString& label, const std::optional<JSONValue>& value);
// An instant or a "YYYY-MM-DD" day (at noon UTC) as weekday and date, with the time when
// asked; any other text unchanged.
QString formatWhen(const QString& text, const QTimeZone& timeZone, const QLocale& locale, bool includeTime);
// Cents as US dollars in the locale's currency style.
QString dollarsText(qint64 cents, const QLocale& locale);

} // namespace FlooringDraftLines

} // namespace orvane
