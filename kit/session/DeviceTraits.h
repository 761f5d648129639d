#pragma once

// Facts about the running build and computer that decide which sign-in methods are offered.

#include <QString>

namespace orvane {

// Reads the entitlements of the running application's code signature. Linux has no such
// signature, so the host reader reports every entitlement missing.
class EntitlementReader {
public:
    virtual ~EntitlementReader() = default;
    virtual bool has(const QString& entitlement) const = 0;
};

class HostEntitlementReader : public EntitlementReader {
public:
    bool has(const QString&) const override { return false; }
};

namespace EntitlementCheck {
inline const QString appleSignIn = QStringLiteral("com.apple.developer.applesignin");
inline const QString associatedDomains = QStringLiteral("com.apple.developer.associated-domains");
// Whether the running build carries the entitlement; a missing one counts as not entitled.
bool has(const QString& entitlement);
bool has(const QString& entitlement, const EntitlementReader& reader);
} // namespace EntitlementCheck

namespace DeviceName {
// The host name, trimmed; the fallback when it is missing or blank.
QString current();
QString fromHostName(const QString& hostName);
inline const QString fallback = QStringLiteral("Computer");
} // namespace DeviceName

// The computer's biometric sign-in method, as the platform numbers it.
enum class BiometryType { none = 0, touchID = 1, faceID = 2, opticID = 4 };

class BiometryReader {
public:
    virtual ~BiometryReader() = default;
    virtual int biometryType() const = 0;
};

// Linux offers no biometric method that passkeys can use.
class HostBiometryReader : public BiometryReader {
public:
    int biometryType() const override { return static_cast<int>(BiometryType::none); }
};

struct DeviceTraits {
    QString kind;
    QString biometricName;

    static inline const QString fallbackBiometricName = QStringLiteral("a passkey");
    static inline const QString computerKind = QStringLiteral("Computer");

    static DeviceTraits current();
    static DeviceTraits current(const BiometryReader& reader);
    static QString biometricNameFor(int biometryType);

    friend bool operator==(const DeviceTraits&, const DeviceTraits&) = default;
};

} // namespace orvane
