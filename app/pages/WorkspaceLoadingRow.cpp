/*
 * Builds the loading row and reads its label back; the reader checks the widget's type, so null or
 * another widget gives an empty string.
 */
#include "app/pages/WorkspaceLoadingRow.h"

#include "design/page/LoadStateView.h"

namespace orvane {

QWidget* makeWorkspaceLoadingRow(QWidget* parent) {
    auto* row = new LoadingRow(QStringLiteral("Loading your workspace…"), parent);
    row->setObjectName(QStringLiteral("WorkspaceLoadingRow"));
    return row;
}

QString workspaceLoadingText(const QWidget* row) {
    auto* loading = qobject_cast<const LoadingRow*>(row);
    return loading ? loading->label() : QString();
}

} // namespace orvane
