/*
 * Maps gates to their wire strings and back. The reverse lookup walks allAPIGates() and compares
 * rawValue() results, so a new gate needs an entry in both the switch and the list to be found.
 */
#include "api/core/AuthEvent.h"

namespace orvane {

QString rawValue(APIGate gate) {
    switch (gate) {
    case APIGate::onboardingRequired:
        return QStringLiteral("ONBOARDING_REQUIRED");
    case APIGate::mfaRequired:
        return QStringLiteral("MFA_REQUIRED");
    case APIGate::accountSuspended:
        return QStringLiteral("ACCOUNT_SUSPENDED");
    case APIGate::stagingAccessDenied:
        return QStringLiteral("STAGING_ACCESS_DENIED");
    case APIGate::emailUnverified:
        return QStringLiteral("EMAIL_UNVERIFIED");
    }
    return {};
}

const QList<APIGate>& allAPIGates() {
    // Built once on first use and then shared, so the returned reference stays valid between
    // calls.
    static const QList<APIGate> gates{APIGate::onboardingRequired, APIGate::mfaRequired,
                                      APIGate::accountSuspended, APIGate::stagingAccessDenied,
                                      APIGate::emailUnverified};
    return gates;
}

std::optional<APIGate> apiGateFromRaw(const QString& raw) {
    for (APIGate gate : allAPIGates()) {
        // The comparison is exact and case-sensitive: "mfa_required" gives none.
        if (rawValue(gate) == raw)
            return gate;
    }
    return std::nullopt;
}

} // namespace orvane
