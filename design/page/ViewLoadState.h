#pragma once

#include <optional>
#include <QDateTime>
#include <QString>

namespace orvane {

// The smallest form of a store's loading status that the views need. The stores' own type
// lives with them; they hand the views this value.
struct LoadStateError {
    QString title;
    QString message;
    std::optional<QString> requestId;
    friend bool operator==(const LoadStateError&, const LoadStateError&) = default;
};

struct ViewLoadState {
    bool isRefreshing = false;
    std::optional<LoadStateError> error;
    std::optional<QDateTime> lastLoadedAt;
    bool hasData = false;
    friend bool operator==(const ViewLoadState&, const ViewLoadState&) = default;
};

} // namespace orvane
