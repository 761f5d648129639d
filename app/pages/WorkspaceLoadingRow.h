#pragma once

#include <QString>

class QWidget;

namespace orvane {

// The row a section root or an item page shows while no workspace is open.
QWidget* makeWorkspaceLoadingRow(QWidget* parent);
// The label of a loading row made above; empty for any other widget.
QString workspaceLoadingText(const QWidget* row);

} // namespace orvane
