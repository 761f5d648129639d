/*
 * Gets the module named "network" through BackendModule, typed as a NetworkModule.
 */
#include "platform/NetworkModule.h"

#include "platform/BackendModule.h"

namespace orvane {

NetworkModule* networkModule(QString* error) {
    return BackendModule::load<NetworkModule>(QStringLiteral("network"), error);
}

} // namespace orvane
