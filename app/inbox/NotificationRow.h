#pragma once

#include <functional>
#include <QDateTime>
#include <QFont>
#include <QWidget>

#include "api/inbox/NotificationRecords.h"

namespace orvane {

enum class UpdateKind;

// One update of the notification inbox on one line: unread dot, kind symbol, title, summary
// with actor and channel, kind tag and age. The drawing is shared with the inbox list's
// delegate, so long lists need no widget per row.
class NotificationRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int minimumHeight = 40;

    explicit NotificationRow(NotificationInboxEntry entry, QWidget* parent = nullptr);

    // Draws the row's contents into `rect` (the row's inset content area).
    static void paint(QPainter& painter, const QRect& rect, const NotificationInboxEntry& entry,
                      const QDateTime& now);
    static QString kindSymbol(const NotificationInboxEntry& entry);
    static QString symbol(UpdateKind kind);
    // The summary line: summary, then "· " and the actor, then "via " and the channel.
    static QStringList summaryParts(const NotificationInboxEntry& entry);
    // Whether the summary already begins with the actor's name, which is then not added again.
    static bool summaryNamesActor(const NotificationInboxEntry& entry);
    // The unread state as drawn: the dot's fill (clear when read) and the title's weight.
    static QColor dotColor(const NotificationInboxEntry& entry);
    static QFont titleFont(const NotificationInboxEntry& entry);
    // What assistive technologies read for the row: its texts as one element.
    static QString accessibleText(const NotificationInboxEntry& entry, const QDateTime& now);
    // The height of the contents: the title line, 2 points, the summary line.
    static int contentHeight();

    const NotificationInboxEntry& entry() const { return m_entry; }
    void setEntry(NotificationInboxEntry entry);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The clock the age is measured against; replaced in tests.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTimeUtc(); };

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NotificationInboxEntry m_entry;
};

} // namespace orvane
