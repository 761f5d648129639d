#pragma once

#include "design/views/BorderedButtonLook.h"

#include <QToolButton>

namespace orvane {

// A button with an action of its own and a menu of variants (`setMenu`): the text, then a
// divider and a chevron pointing down that opens the menu, framed in the look of the other
// bordered buttons. A press on the text runs the button's own action.
class SplitMenuButton : public QToolButton {
    Q_OBJECT
public:
    static constexpr int padding = 12;
    static constexpr int chevronSize = BorderedButtonLook::chevronSize;
    static constexpr int menuWidth = 24;

    explicit SplitMenuButton(const QString& text = {}, QWidget* parent = nullptr);

    // Where the parts are, in the button's coordinates.
    QRect textRect() const;
    QRect menuRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // 0: not hovered, 1: over the text, 2: over the chevron.
    int hovered_ = 0;
};

} // namespace orvane
