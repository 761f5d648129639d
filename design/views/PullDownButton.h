#pragma once

#include "design/views/BorderedButtonLook.h"

#include <functional>
#include <QPushButton>

namespace orvane {

// A button that opens its menu (`setMenu`): an optional symbol, the text on one line and a
// chevron pointing down at the trailing edge, each with room of its own, in the look of the
// other bordered buttons. The text is cut with "…" only when the button gets less room than it
// asks for.
class PullDownButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int padding = 10;
    static constexpr int symbolSize = 14;
    static constexpr int chevronSize = BorderedButtonLook::chevronSize;
    static constexpr int gap = 6;

    explicit PullDownButton(const QString& text = {}, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    // The opaque colour the button lies on, where its page knows it: the button is then drawn
    // from a picture kept from an earlier paint of the same look. None: drawn directly.
    void setBackdrop(std::function<QColor()> backdrop);
    QString symbol() const { return symbol_; }
    // Where the parts are drawn, in the button's coordinates.
    QRect symbolRect() const;
    QRect textRect() const;
    QRect chevronRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor fill() const;
    void paintParts(QPainter& painter) const;

    std::function<QColor()> backdrop_;
    QString symbol_;
    bool hovered_ = false;
};

} // namespace orvane
