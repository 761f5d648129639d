#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace orvane {

// A store that shows records, and which: its reads of them are fenced by their writes on the road
// (`RecordWrites::read`), so that an answer asked before a write lands never shows over it.
struct ShownRecords {
    QStringView store;          // the store's class
    QList<QStringView> records; // as the road names them; "%1" stands for the store's own record
};

// Every store that shows records a write can change.
const QList<ShownRecords>& recordShowingStores();

// What `store` shows, with `id` for "%1": what its reads are fenced by.
QStringList shownBy(QStringView store, const QString& id = {});

} // namespace orvane
