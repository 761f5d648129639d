#pragma once

#include "api/inbox/WaitingRecords.h"

#include <optional>
#include <QHashFunctions>
#include <QList>
#include <QString>

namespace orvane {

// One group of the Actions page: overdue items, items owed today, follow-ups coming up, or
// open deals with nothing planned next. A section is identified by its kind.
struct ActionSection {
    // Listed in display order.
    enum class Kind { overdue, today, comingUp, noNextStep };

    static QString rawValue(Kind kind);
    static std::optional<Kind> kindFromRaw(const QString& raw);
    static const QList<Kind>& allKinds();
    static QString title(Kind kind);
    static QString description(Kind kind);

    Kind kind = Kind::today;
    QList<WaitingItem> items;    // empty for noNextStep
    QList<NoNextStepDeal> deals; // only for noNextStep

    friend bool operator==(const ActionSection&, const ActionSection&) = default;
};

// Consistent with equality: equal sections hash alike (items and deals by their identities).
size_t qHash(const ActionSection& section, size_t seed = 0);

} // namespace orvane
