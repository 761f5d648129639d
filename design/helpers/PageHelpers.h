#pragma once

#include <optional>
#include <QDate>
#include <QString>
#include <QStringList>
#include <utility>

#include "api/core/CalendarDay.h"
#include "design/tokens/OrvaneEnums.h"

namespace orvane {

// An amount (a "."-decimal text) for display in the person's locale; "—" when absent or
// not a number. No currency code means US dollars.
QString moneyDisplayText(const std::optional<QString>& amount, const std::optional<QString>& currency);

// Invoice amounts travel in the currency's minor units ("920000" is $9,200.00): the amount in
// whole units as a plain "."-decimal text, none when the text is not a number.
std::optional<QString> majorUnitsText(QStringView minorUnits, QStringView currency);
// moneyDisplayText of such an amount.
QString minorUnitsDisplayText(const std::optional<QString>& minorUnits,
                              const std::optional<QString>& currency);

// Decimals of a currency: 0 for JPY, KRW, VND, CLP, ISK and HUF, 2 for every other code.
int currencyFractionDigits(QStringView currency);

// The due-date label of an issue and its tone, counted from `today` (the person's day). A day
// the calendar does not have (31 February) is labelled as no due date.
std::pair<QString, std::optional<OrvaneTone>> dueLabel(const std::optional<CalendarDay>& due, QDate today);
std::pair<QString, std::optional<OrvaneTone>> dueLabel(const std::optional<CalendarDay>& due);

// The non-empty parts joined with " · ".
QString metaLineText(const QStringList& parts);

struct TeamIconAndColor {
    QString icon;   // the icon name in force
    QString symbol; // the symbol to draw
    QString color;  // the palette colour name in force
    friend bool operator==(const TeamIconAndColor&, const TeamIconAndColor&) = default;
};

// A team's icon and palette colour, with the team's defaults where the service's names are
// absent or unknown.
TeamIconAndColor teamIconAndColor(const QString& key, const std::optional<QString>& icon,
                                  const std::optional<QString>& color);

} // namespace orvane
