#pragma once

// Undoing one failed optimistic issue write without undoing anything else: a field goes back
// to its earlier value only while it still shows what that write put there.

#include "api/issues/IssueRecords.h"

namespace orvane {

// `current` with every field that the write changed (`optimistic` differs from `before`), and
// that still holds the optimistic value, set to `target`: what the field shows without that
// write.
Issue revertingIssue(Issue current, const Issue& optimistic, const Issue& before, const Issue& target);

// As above, with the field going back to its value before the write.
inline Issue revertingIssue(Issue current, const Issue& optimistic, const Issue& original) {
    return revertingIssue(std::move(current), optimistic, original, original);
}

template <class T>
void revertField(T& current, const T& optimistic, const T& before, const T& target) {
    if (current == optimistic && !(optimistic == before))
        current = target;
}

template <class T>
void revertField(T& current, const T& optimistic, const T& original) {
    revertField(current, optimistic, original, original);
}

} // namespace orvane
