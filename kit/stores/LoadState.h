#pragma once

#include "kit/workspace/PresentableError.h"

#include <exception>
#include <optional>
#include <QDateTime>

namespace orvane {

// How far a store's content has come: a request running, the last failure, when it was last
// loaded from the service, and whether anything (cached or fresh) is shown. A failure never
// clears content.
struct LoadState {
    bool isRefreshing = false;
    std::optional<PresentableError> error;
    std::optional<QDateTime> lastLoadedAt;
    bool hasData = false;

    static LoadState idle() { return {}; }
    bool isInitialLoading() const { return isRefreshing && !hasData; }

    void beginRefresh() { isRefreshing = true; }
    void markRestored() { hasData = true; }
    void succeed(const QDateTime& at) {
        isRefreshing = false;
        error.reset();
        lastLoadedAt = at;
        hasData = true;
    }
    void fail(const PresentableError& failure) {
        isRefreshing = false;
        error = failure;
    }
    void fail(std::exception_ptr failure) { fail(PresentableError::from(failure)); }
    void endRefresh() { isRefreshing = false; }
    void reset() { *this = idle(); }

    friend bool operator==(const LoadState&, const LoadState&) = default;
};

} // namespace orvane
