#pragma once

// The workspace's connection to the file-storage app. Whatever the service leaves out or
// sends malformed reads as not connected, never as a failed call.

#include "api/core/Coding.h"

#include <optional>
#include <QString>

namespace orvane {

struct PlyvenConnection {
    QString status;

    bool isConnected() const {
        return status == QLatin1StringView("active") || status == QLatin1StringView("connected");
    }
    friend bool operator==(const PlyvenConnection&, const PlyvenConnection&) = default;
};
ORVANE_CODING(PlyvenConnection, field("status", &PlyvenConnection::status))

struct PlyvenAppView {
    std::optional<QString> availability;
    std::optional<PlyvenConnection> connection;

    bool isConnected() const {
        return availability == QLatin1StringView("available") && connection && connection->isConnected();
    }
    friend bool operator==(const PlyvenAppView&, const PlyvenAppView&) = default;
};
ORVANE_CODING(PlyvenAppView, tolerant("availability", &PlyvenAppView::availability),
              tolerant("connection", &PlyvenAppView::connection))

struct AppsResponse {
    PlyvenAppView plyven;

    friend bool operator==(const AppsResponse&, const AppsResponse&) = default;
};
ORVANE_CODING(AppsResponse, tolerant("plyven", &AppsResponse::plyven, PlyvenAppView{}))

} // namespace orvane
