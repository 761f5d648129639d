#include "design/page/WrapLayout.h"

#include <QWidget>

namespace orvane {

WrapLayout::WrapLayout(int spacing, QWidget* parent)
    : QLayout(parent)
    , spacing_(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

WrapLayout::~WrapLayout() {
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void WrapLayout::setSpacing(int spacing) {
    spacing_ = spacing;
    invalidate();
}

void WrapLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

QLayoutItem* WrapLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* WrapLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) {
        return nullptr;
    }
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

int WrapLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize WrapLayout::minimumSize() const {
    // As narrow as the widest item; never narrower than one item needs.
    QSize size;
    for (const QLayoutItem* item : items_) {
        if (!item->isEmpty()) {
            size = size.expandedTo(item->minimumSize());
        }
    }
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize WrapLayout::sizeHint() const {
    // Everything on one line.
    int width = 0;
    int height = 0;
    int shown = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) {
            continue;
        }
        const QSize hint = item->sizeHint();
        width += hint.width() + (shown++ > 0 ? spacing_ : 0);
        height = std::max(height, hint.height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void WrapLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

QList<int> WrapLayout::lines(int width) const {
    QList<int> result;
    const QMargins margins = contentsMargins();
    const int available = std::max(0, width - margins.left() - margins.right());
    int line = 0;
    int x = 0;
    bool lineEmpty = true;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) {
            result.append(-1);
            continue;
        }
        const int itemWidth = std::min(item->sizeHint().width(), available);
        if (!lineEmpty && x + spacing_ + itemWidth > available) {
            ++line;
            x = 0;
            lineEmpty = true;
        }
        x += (lineEmpty ? 0 : spacing_) + itemWidth;
        lineEmpty = false;
        result.append(line);
    }
    return result;
}

int WrapLayout::arrange(const QRect& rect, bool apply) const {
    const QMargins margins = contentsMargins();
    const QRect area = rect.adjusted(margins.left(), margins.top(), -margins.right(), -margins.bottom());
    const QList<int> lineOf = lines(rect.width());
    int y = area.top();
    int x = area.left();
    int lineHeight = 0;
    int currentLine = 0;
    bool any = false;
    for (qsizetype i = 0; i < items_.size(); ++i) {
        if (lineOf[i] < 0) {
            continue;
        }
        QLayoutItem* item = items_[i];
        const QSize hint = item->sizeHint();
        if (lineOf[i] != currentLine) {
            y += lineHeight + spacing_;
            x = area.left();
            lineHeight = 0;
            currentLine = lineOf[i];
        }
        const int itemWidth = std::min(hint.width(), std::max(0, area.width()));
        if (apply) {
            item->setGeometry(QRect(x, y, itemWidth, hint.height()));
        }
        x += itemWidth + spacing_;
        lineHeight = std::max(lineHeight, hint.height());
        any = true;
    }
    const int used = any ? y + lineHeight - area.top() : 0;
    return used + margins.top() + margins.bottom();
}

} // namespace orvane
