#pragma once

#include "api/core/Patch.h"

#include <optional>
#include <QList>
#include <QSet>

namespace orvane {

// Comparing a draft's input with the stored record, field by field.
namespace CrmDraftDiff {

// The new value as a change when it differs from the stored one: set, or cleared when none.
template <class T>
Patch<T> patch(const std::optional<T>& next, const std::optional<T>& stored) {
    if (next == stored)
        return Patch<T>::absent();
    return Patch<T>::fromOptional(next);
}

// Lists of linked records: order and repeats carry no meaning.
template <class T>
bool sameMembers(const QList<T>& a, const QList<T>& b) {
    return QSet<T>(a.cbegin(), a.cend()) == QSet<T>(b.cbegin(), b.cend());
}

} // namespace CrmDraftDiff

} // namespace orvane
