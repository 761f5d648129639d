#pragma once

#include <QList>
#include <QString>

namespace orvane {

// The position of the first record with that identifier (exact comparison), or -1.
template <class T>
qsizetype indexOfId(const QList<T>& rows, const QString& id) {
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).id == id)
            return i;
    }
    return -1;
}

} // namespace orvane
