#include "api/account/AccountRecords.h"

namespace orvane {

QString PushDeviceInput::rawValue(Environment environment) {
    switch (environment) {
    case Environment::sandbox:
        return QStringLiteral("sandbox");
    case Environment::production:
        return QStringLiteral("production");
    }
    return {};
}

QJsonValue JsonCodec<PushDeviceInput>::encode(const PushDeviceInput& input) {
    QJsonObject object;
    object.insert(QLatin1StringView("token"), input.token);
    object.insert(QLatin1StringView("platform"), input.platform);
    object.insert(QLatin1StringView("environment"), PushDeviceInput::rawValue(input.environment));
    if (input.appVersion)
        object.insert(QLatin1StringView("appVersion"), *input.appVersion);
    return object;
}

} // namespace orvane
