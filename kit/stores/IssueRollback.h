#pragma once

// Undoing one failed optimistic issue write without undoing anything else: a field goes back
// to its earlier value only while it still shows what that write put there.

#include "api/issues/IssueRecords.h"

namespace orvane {

// `current` with every field that `optimistic` changed from `original`, and that still holds
// the optimistic value, set back to the original value.
Issue revertingIssue(Issue current, const Issue& optimistic, const Issue& original);

template <class T>
void revertField(T& current, const T& optimistic, const T& original) {
    if (current == optimistic && !(optimistic == original))
        current = original;
}

} // namespace orvane
