#pragma once

#include <optional>
#include <QString>

namespace orvane {

// Who sends the requests: the application's platform, version, build and host.
struct ClientInfo {
    // The service knows two platforms; this desktop client always reports `macos`.
    enum class Platform { ios, macos };

    Platform platform = Platform::macos;
    QString version;
    QString build;
    QString deviceDescription;

    static QString rawValue(Platform platform);
    static std::optional<Platform> platformFromRaw(const QString& raw);

    // The running application: the version and build this binary was made with, and the
    // truth about the host ("Linux; Debian GNU/Linux 12").
    static ClientInfo current();
    static QString describeDevice(bool isPad, bool isMac, const QString& systemVersion);

    QString userAgent() const;    // Orvane/1.0.0 (Linux; Debian GNU/Linux 12)
    QString clientHeader() const; // macos/1.0.0 (1), sent as "X-Orvane-Client"

    friend bool operator==(const ClientInfo&, const ClientInfo&) = default;
};

struct OrvaneAPIModule {
    static inline const QString name = QStringLiteral("OrvaneAPI");
};

} // namespace orvane
