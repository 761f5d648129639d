#pragma once

#include <functional>
#include <optional>
#include <QLabel>

#include "design/tokens/OrvaneTokens.h"

namespace orvane {

// A label whose text colour is a token: it follows the appearance when it changes.
class TokenLabel : public QLabel {
    Q_OBJECT
public:
    TokenLabel(const QString& text, const QFont& font, std::function<QColor()> color,
               QWidget* parent = nullptr);
    void setColorSource(std::function<QColor()> color);
    // One line, cut with an ellipsis at the end when too narrow; hovering a cut line shows it
    // whole, unless the label has a help text of its own.
    void setElided(bool elided);
    // Whether the elided line is too wide for the label as laid out now.
    bool isCut() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColor();
    // The size of a label of plain text on one line placed from its left, measured once.
    std::optional<QSize> oneLineSize() const;

    std::function<QColor()> color_;
    bool elided_ = false;
    // What the line's size was measured from, and the size.
    struct Measured {
        QString text;
        QFont font;
        Qt::Alignment alignment;
        int margin = 0;
        int indent = 0;
        QMargins contents;
        QSize minimum;
        QSize size;
    };
    mutable std::optional<Measured> measured_;
};

} // namespace orvane
