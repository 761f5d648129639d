#pragma once

#include <functional>
#include <qcoro/qcorotask.h>
#include <QList>
#include <QString>

namespace orvane {

// The loads a store can start, by name: its refresh, and each later page of a list it shows
// (which follows the list's first page). Every rule a load keeps (its answer belongs to the turn
// it was asked in, and is cached and shown in that turn only) holds for each of them alike, so a
// store names them all here, and a load it adds is held to those rules with the others.
class StoreLoads {
public:
    struct Load {
        QString name;
        bool laterPage = false;
        std::function<QCoro::Task<void>()> start;
    };

    virtual ~StoreLoads() = default;
    // Every load the store can start, its refresh first.
    virtual QList<Load> loads() = 0;
};

} // namespace orvane
