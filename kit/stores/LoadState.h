#pragma once

#include "design/page/ViewLoadState.h"
#include "kit/errors/PresentableError.h"

#include <exception>
#include <optional>
#include <QDateTime>
#include <QHashFunctions>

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

    // What the load state view shows of it.
    ViewLoadState forView() const {
        ViewLoadState view{isRefreshing, std::nullopt, lastLoadedAt, hasData};
        if (error)
            view.error = LoadStateError{error->title(), error->message(), error->requestId()};
        return view;
    }

    friend bool operator==(const LoadState&, const LoadState&) = default;
};

inline size_t qHash(const LoadState& state, size_t seed = 0) {
    seed = qHashMulti(seed, state.isRefreshing, state.hasData, state.lastLoadedAt.has_value(),
                      state.lastLoadedAt.value_or(QDateTime()), state.error.has_value());
    if (const auto& error = state.error) {
        seed = qHashMulti(seed, error->title(), error->message(), error->requestId().value_or(QString()),
                          error->isRetryable(), error->code().has_value());
        if (error->code())
            seed = qHash(*error->code(), seed);
    }
    return seed;
}

} // namespace orvane
