#pragma once

#include "api/core/Endpoint.h"

#include <functional>
#include <optional>
#include <QLoggingCategory>

namespace orvane {

Q_DECLARE_LOGGING_CATEGORY(requestLogger) // "orvane.app.api"

// One line per transfer the client attempted. Never holds the address, the query, a
// body or a header value.
struct RequestLogEntry {
    HTTPMethod method = HTTPMethod::get;
    Endpoint::Scope scope = Endpoint::Scope::api;
    QString path;
    std::optional<qint64> status;
    std::optional<QString> requestId;
    double duration = 0; // seconds
    std::optional<QString> failure;

    // "GET /api/issues 200 143ms rid=r1"
    QString description() const;

    enum class Level { debug, info, error };
    // error for failures and 5xx, info (the default level) for 4xx, debug otherwise.
    Level level() const;

    friend bool operator==(const RequestLogEntry&, const RequestLogEntry&) = default;
};

using RequestLogSink = std::function<void(const RequestLogEntry&)>;

void defaultRequestLogSink(const RequestLogEntry& entry);

} // namespace orvane
