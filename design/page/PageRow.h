#pragma once

#include <functional>
#include <QWidget>

namespace orvane {

// One row used on its own, outside a row list (the client detail pages): its contents
// inside the page inset, a hover tint and the rule along the bottom. A click runs the row's
// action when it has one and does nothing otherwise.
class PageRow : public QWidget {
    Q_OBJECT
public:
    PageRow(QWidget* content, int minHeight = 40, std::function<void()> action = {},
            QWidget* parent = nullptr);
    bool isHovered() const { return hovered_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> action_;
    bool hovered_ = false;
};

} // namespace orvane
