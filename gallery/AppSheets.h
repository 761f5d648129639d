#pragma once

#include <QDir>

namespace orvane {

// Writes a picture of each of the application's sheets over its main window in the demo
// workspace, light and dark, into `out`; the number written, or -1 on a failure.
int writeAppSheets(const QDir& out);

} // namespace orvane
