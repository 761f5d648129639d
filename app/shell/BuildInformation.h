#pragma once

#include <QVariantMap>

namespace orvane {

// What this build says about itself, under the keys a packaged application's information list
// uses. "OrvaneDefaultServer" is there when the build was configured with a default server
// (the CMake cache variable ORVANE_DEFAULT_SERVER).
QVariantMap buildInformation();

} // namespace orvane
