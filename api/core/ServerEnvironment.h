#pragma once

#include "api/core/Coding.h"

#include <optional>
#include <QString>
#include <QUrl>

namespace orvane {

struct CustomAddress;

// One deployment of the service. Per-server state elsewhere (the stored session, the
// cache folder, the agent's credentials) is keyed by `id`.
struct ServerEnvironment {
    QString id;
    QUrl baseURL;

    static ServerEnvironment production();
    static ServerEnvironment staging();
    static ServerEnvironment local();
    // The environment of an address the person typed: id "custom:" + host + ":" + port.
    static ServerEnvironment custom(const QUrl& baseURL);

    // Whether the session token may be sent to this address: https, or plain http on a
    // loopback host. Anything else would carry the token in clear or off the network.
    static bool isAcceptableBaseURL(const QUrl& url);
    // "localhost", or an address of this computer's loopback network (127.0.0.0/8, ::1, and
    // 127.0.0.0/8 written as an IPv6 address), as a URL's host gives it.
    static bool isLoopbackHost(const QString& host);
    // Reads a custom address typed by the person; the error says why it was refused.
    static CustomAddress parseCustomAddress(const QString& text);

    QUrl apiBaseURL() const;

    friend bool operator==(const ServerEnvironment&, const ServerEnvironment&) = default;
};

struct CustomAddress {
    std::optional<ServerEnvironment> environment;
    QString error; // set when the address was refused
};

size_t qHash(const ServerEnvironment& environment, size_t seed = 0);

ORVANE_CODING(ServerEnvironment, field("id", &ServerEnvironment::id),
              field("baseURL", &ServerEnvironment::baseURL))

} // namespace orvane
