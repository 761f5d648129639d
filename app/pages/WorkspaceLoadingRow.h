#pragma once

#include <QString>

class QWidget;

namespace orvane {

// The row a page shows while no workspace is open. Kept apart from the pages because the
// design system's load state and the stores' share a name.
QWidget* makeWorkspaceLoadingRow(QWidget* parent);
// The label of a loading row made above; empty for any other widget.
QString workspaceLoadingText(const QWidget* row);

} // namespace orvane
