/*
 * Writes a push device registration as JSON and describes the same fields with their types.
 */
#include "api/account/AccountRecords.h"

namespace orvane {

QString PushDeviceInput::rawValue(Environment environment) {
    switch (environment) {
    case Environment::sandbox:
        return QStringLiteral("sandbox");
    case Environment::production:
        return QStringLiteral("production");
    }
    // Only a value outside the enumerators gets here, giving a null string.
    return {};
}

// Token, platform and environment are written even when empty; only the app version can be left
// out.
QJsonValue JsonCodec<PushDeviceInput>::encode(const PushDeviceInput& input) {
    QJsonObject object;
    object.insert(QLatin1StringView("token"), input.token);
    object.insert(QLatin1StringView("platform"), input.platform);
    object.insert(QLatin1StringView("environment"), PushDeviceInput::rawValue(input.environment));
    if (input.appVersion)
        object.insert(QLatin1StringView("appVersion"), *input.appVersion);
    return object;
}

// Keys and optionality mirror encode above, so a field added to one belongs in the other.
QList<FieldDescription> JsonCodec<PushDeviceInput>::describedFields() {
    return {fieldOfType<QString>(QLatin1StringView("token")),
            fieldOfType<QString>(QLatin1StringView("platform")),
            fieldOfType<PushDeviceInput::Environment>(QLatin1StringView("environment")),
            fieldOfType<std::optional<QString>>(QLatin1StringView("appVersion"))};
}

} // namespace orvane
