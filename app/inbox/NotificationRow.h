#pragma once

#include <QDateTime>
#include <QWidget>

#include "api/inbox/NotificationRecords.h"

namespace orvane {

// One update of the notification inbox on one line: unread dot, kind symbol, title, summary
// with actor and channel, kind tag and age. The drawing is shared with the inbox list's
// delegate, so long lists need no widget per row.
class NotificationRow : public QWidget {
    Q_OBJECT
public:
    explicit NotificationRow(NotificationInboxEntry entry, QWidget* parent = nullptr);

    static void paint(QPainter& painter, const QRect& rect, const NotificationInboxEntry& entry,
                      const QDateTime& now);
    static QString kindSymbol(const NotificationInboxEntry& entry);
    // The summary line: summary, then "· " and the actor, then "via " and the channel.
    static QStringList summaryParts(const NotificationInboxEntry& entry);

    const NotificationInboxEntry& entry() const { return m_entry; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NotificationInboxEntry m_entry;
};

} // namespace orvane
