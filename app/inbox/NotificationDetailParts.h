#pragma once

// The design-system pieces of the notification detail, built apart from the page because the
// design system's load state and the stores' share a name.

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace orvane {

QWidget* makeNotificationReadingColumn(QList<QWidget*> content);
QWidget* makeNotificationLoadingRow(const QString& label);
QWidget* makeNotificationMetaLine(const QStringList& parts);
// The shown text of a loading row or meta line made above, found inside `root`; empty when
// there is none.
QString notificationLoadingText(const QWidget* root);
QString notificationMetaText(const QWidget* root);

} // namespace orvane
