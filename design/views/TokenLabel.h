#pragma once

#include <functional>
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
    // One line, cut with an ellipsis at the end when too narrow.
    void setElided(bool elided);
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColor();
    std::function<QColor()> color_;
    bool elided_ = false;
};

} // namespace orvane
