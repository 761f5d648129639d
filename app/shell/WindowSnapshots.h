#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace orvane {

// Writes a PNG picture and a text outline of every visible window into a folder, for checks
// made without a person. Failures are silent: a window that cannot be drawn is skipped.
void exportWindowSnapshots(const QString& folder, const QString& suffix);
// The file base name of a window: from its identifier (object name), else its title.
QString snapshotName(const QWidget* window);
// One line per table (with its rows) and per widget of at least 100 × 100, depth first.
void viewTreeLines(const QWidget* view, int depth, QStringList& lines);

} // namespace orvane
