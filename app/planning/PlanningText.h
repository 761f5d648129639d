#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QString>
#include <QUrl>

#include "api/planning/InitiativeRecords.h"
#include "app/clients/ListEmptyTexts.h"
#include "kit/stores/InitiativeStore.h"
#include "kit/stores/ProjectStore.h"

#include <utility>

namespace orvane {

// The explanation shown before a project or an initiative is archived.
QString projectArchiveMessage(qint64 activeIssueCount);
QString initiativeArchiveMessage(qint64 projectCount);

// "1 project", "0 projects": a count and its noun, plural unless the count is exactly one.
QString countedNoun(qint64 count, const QString& singular, const QString& plural);

// "%lld removed update%@": the line under a record's updates.
QString removedUpdatesText(qint64 count);

// The initiatives a parent picker offers for `edited` (none when creating): every listed
// initiative except the edited one and those below it, so no initiative becomes its own
// ancestor. Store order is kept.
QList<Initiative> parentChoices(const QList<Initiative>& initiatives, const std::optional<QString>& edited);

// Opens http, https and mailto links with the desktop's handler; any other link does nothing.
void openPlanningLink(const QUrl& url);

} // namespace orvane
