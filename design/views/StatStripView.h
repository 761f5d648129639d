#pragma once

#include <optional>
#include <QList>
#include <QString>
#include <QWidget>

namespace orvane {

// Statistics side by side: each a small key over a large value and an optional detail.
struct StatItem {
    QString key;
    QString value;
    std::optional<QString> detail;
    friend bool operator==(const StatItem&, const StatItem&) = default;
};
class StatStripView : public QWidget {
    Q_OBJECT
public:
    explicit StatStripView(QList<StatItem> items, QWidget* parent = nullptr);
    void setItems(QList<StatItem> items);
    const QList<StatItem>& items() const { return m_items; }

private:
    QList<StatItem> m_items;
};

} // namespace orvane
