/*
 * Builds the map from a string fixed at compile time; an empty one leaves its key out altogether.
 */
#include "app/shell/BuildInformation.h"

namespace orvane {

QVariantMap buildInformation() {
    QVariantMap information;
    const QString defaultServer = QStringLiteral(ORVANE_DEFAULT_SERVER);
    if (!defaultServer.isEmpty())
        information.insert(QStringLiteral("OrvaneDefaultServer"), defaultServer);
    return information;
}

} // namespace orvane
