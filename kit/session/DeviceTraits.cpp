/*
 * Answers what the running build and computer are called and can do. Overloads without a reader
 * use the host one, while the others accept a substitute.
 */
#include "kit/session/DeviceTraits.h"

#include <QSysInfo>

namespace orvane {

bool EntitlementCheck::has(const QString& entitlement) {
    return has(entitlement, HostEntitlementReader());
}

bool EntitlementCheck::has(const QString& entitlement, const EntitlementReader& reader) {
    return reader.has(entitlement);
}

QString DeviceName::current() {
    return fromHostName(QSysInfo::machineHostName());
}

QString DeviceName::fromHostName(const QString& hostName) {
    const QString trimmed = hostName.trimmed();
    // Blank counts as missing: "  " gives "Computer", while " atlas " gives "atlas".
    return trimmed.isEmpty() ? fallback : trimmed;
}

DeviceTraits DeviceTraits::current() {
    return current(HostBiometryReader());
}

DeviceTraits DeviceTraits::current(const BiometryReader& reader) {
    return DeviceTraits{computerKind, biometricNameFor(reader.biometryType())};
}

QString DeviceTraits::biometricNameFor(int biometryType) {
    // Switches on the raw number because a reader may return one the enum lacks: 4 gives "Optic
    // ID", while 0 and 3 give the fallback.
    switch (biometryType) {
    case static_cast<int>(BiometryType::touchID):
        return QStringLiteral("Touch ID");
    case static_cast<int>(BiometryType::faceID):
        return QStringLiteral("Face ID");
    case static_cast<int>(BiometryType::opticID):
        return QStringLiteral("Optic ID");
    default:
        return fallbackBiometricName;
    }
}

} // namespace orvane
