#include "app/inbox/NotificationRow.h"

#include <QPainter>

namespace orvane {

// Placeholder drawing until the notification views are built.
NotificationRow::NotificationRow(NotificationInboxEntry entry, QWidget* parent)
    : QWidget(parent)
    , m_entry(std::move(entry)) {}

void NotificationRow::paint(QPainter& painter, const QRect& rect, const NotificationInboxEntry& entry,
                            const QDateTime&) {
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, entry.payload.title);
}

QString NotificationRow::kindSymbol(const NotificationInboxEntry&) {
    return {};
}

QStringList NotificationRow::summaryParts(const NotificationInboxEntry&) {
    return {};
}

QSize NotificationRow::sizeHint() const {
    return {480, 40};
}

void NotificationRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), m_entry, QDateTime::currentDateTimeUtc());
}

} // namespace orvane
