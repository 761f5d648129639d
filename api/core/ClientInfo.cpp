/*
 * Describes the client to the service as header text. current() gathers compile-time version
 * macros and QSysInfo's host details, and userAgent() and clientHeader() format the stored fields.
 */
#include "api/core/ClientInfo.h"

#include <QSysInfo>

namespace orvane {

QString ClientInfo::rawValue(Platform platform) {
    return platform == Platform::ios ? QStringLiteral("ios") : QStringLiteral("macos");
}

// Matching is exact and case-sensitive: "iOS" gives none.
std::optional<ClientInfo::Platform> ClientInfo::platformFromRaw(const QString& raw) {
    if (raw == QLatin1StringView("ios"))
        return Platform::ios;
    if (raw == QLatin1StringView("macos"))
        return Platform::macos;
    return std::nullopt;
}

ClientInfo ClientInfo::current() {
    QString system = QSysInfo::prettyProductName();
    if (system.isEmpty())
        system = QSysInfo::productType();
    const QString kernel = QSysInfo::kernelType();
    // Kernel "linux" with system "Debian GNU/Linux 12" ends as "Linux; Debian GNU/Linux 12".
    const QString family = kernel.isEmpty() ? QStringLiteral("Unknown")
                                            : kernel.left(1).toUpper() + kernel.mid(1); // "linux" → "Linux"
    return ClientInfo{Platform::macos, QStringLiteral(ORVANE_VERSION), QStringLiteral(ORVANE_BUILD_NUMBER),
                      family + QStringLiteral("; ") + system};
}

QString ClientInfo::describeDevice(bool isPad, bool isMac, const QString& systemVersion) {
    // Tested first, so isMac wins when both flags are set.
    if (isMac)
        return QStringLiteral("Mac; macOS ") + systemVersion;
    if (isPad)
        return QStringLiteral("iPad; iPadOS ") + systemVersion;
    return QStringLiteral("iPhone; iOS ") + systemVersion;
}

QString ClientInfo::userAgent() const {
    // This arg() overload substitutes in one pass, so a "%2" inside the version stays literal.
    return QStringLiteral("Orvane/%1 (%2)").arg(version, deviceDescription);
}

QString ClientInfo::clientHeader() const {
    return QStringLiteral("%1/%2 (%3)").arg(rawValue(platform), version, build);
}

} // namespace orvane
