/*
 * Builds the notification detail's design-system widgets behind plain QWidget pointers, and reads
 * their text back by searching a widget tree for the concrete type.
 */
#include "app/inbox/NotificationDetailParts.h"

#include "design/page/LoadStateView.h"

namespace orvane {

QWidget* makeNotificationReadingColumn(QList<QWidget*> content) {
    return new ReadingColumn(std::move(content));
}

QWidget* makeNotificationLoadingRow(const QString& label) {
    return new LoadingRow(label);
}

QWidget* makeNotificationMetaLine(const QStringList& parts) {
    return new MetaLine(parts);
}

QString notificationLoadingText(const QWidget* root) {
    if (!root)
        return {};
    // findChild looks at descendants only, so a root that is itself the loading row is tested
    // first.
    if (const auto* row = qobject_cast<const LoadingRow*>(root))
        return row->label();
    const auto* row = root->findChild<LoadingRow*>();
    return row ? row->label() : QString();
}

QString notificationMetaText(const QWidget* root) {
    if (!root)
        return {};
    const auto* line = root->findChild<MetaLine*>();
    return line ? line->text() : QString();
}

} // namespace orvane
