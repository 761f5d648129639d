/*
 * Breaks a run of items into lines for a given width and stacks those lines from top to bottom.
 * One pass decides the line and width of each item, and a second turns that into line heights and,
 * on request, geometry. Measuring and placing share both passes, so the height reported for a
 * width matches what is later laid out at it. Changes to the items or spacing invalidate the
 * layout so that Qt asks for its sizes again.
 */
#include "design/page/WrapLayout.h"

#include <QWidget>

namespace orvane {

WrapLayout::WrapLayout(int spacing, QWidget* parent)
    : QLayout(parent)
    , spacing_(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items but not the widgets they wrap, which stay with their parent. The loop
// ends when takeAt() finds the list empty and returns null.
WrapLayout::~WrapLayout() {
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void WrapLayout::setSpacing(int spacing) {
    spacing_ = spacing;
    invalidate();
}

void WrapLayout::setNarrowsToFit(bool narrows) {
    narrowsToFit_ = narrows;
    invalidate();
}

void WrapLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

QLayoutItem* WrapLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

// Hands ownership of the item to the caller, who has to delete it.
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
        // The gap is counted only between shown items: widths 40, 40 and 30 with spacing 8 give
        // 126.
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
    for (const auto& [line, itemWidth] : placements(width))
        result.append(line);
    return result;
}

// Returns one entry per item, hidden ones included, so that arrange() can use the same index here
// and in items_.
QList<std::pair<int, int>> WrapLayout::placements(int width) const {
    QList<std::pair<int, int>> result;
    const QMargins margins = contentsMargins();
    const int available = std::max(0, width - margins.left() - margins.right());
    int line = 0;
    int x = 0;
    bool lineEmpty = true;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) {
            result.append({-1, 0});
            continue;
        }
        // Capping at the available width means an item always fits on an empty line, so no line is
        // left without an item.
        int itemWidth = std::min(item->sizeHint().width(), available);
        if (!lineEmpty && x + spacing_ + itemWidth > available) {
            // With 100 available and spacing 8, a 50 wide item after a 60 wide one would need 118.
            // The rest is 32: an item that can shrink to 32 or less stays and takes exactly 32,
            // otherwise it starts the next line at 50.
            const int rest = available - x - spacing_;
            if (narrowsToFit_ && item->minimumSize().width() <= rest) {
                itemWidth = rest;
            } else {
                ++line;
                x = 0;
                lineEmpty = true;
            }
        }
        x += (lineEmpty ? 0 : spacing_) + itemWidth;
        lineEmpty = false;
        result.append({line, itemWidth});
    }
    return result;
}

int WrapLayout::arrange(const QRect& rect, bool apply) const {
    const QMargins margins = contentsMargins();
    const QRect area = rect.adjusted(margins.left(), margins.top(), -margins.right(), -margins.bottom());
    // Takes the full width, not the area's, because placements() subtracts the margins itself.
    const QList<std::pair<int, int>> placed = placements(rect.width());
    QList<int> lineOf;
    for (const auto& [line, itemWidth] : placed)
        lineOf.append(line);
    // Each line is as tall as its tallest item; the others are centred in it.
    QList<int> lineHeights;
    for (qsizetype i = 0; i < items_.size(); ++i) {
        if (lineOf[i] < 0) {
            continue;
        }
        if (lineOf[i] >= lineHeights.size()) {
            lineHeights.resize(lineOf[i] + 1, 0);
        }
        lineHeights[lineOf[i]] = std::max(lineHeights[lineOf[i]], items_[i]->sizeHint().height());
    }
    if (apply) {
        int y = area.top();
        int x = area.left();
        int currentLine = 0;
        for (qsizetype i = 0; i < items_.size(); ++i) {
            if (lineOf[i] < 0) {
                continue;
            }
            while (currentLine < lineOf[i]) {
                y += lineHeights[currentLine++] + spacing_;
                x = area.left();
            }
            const QSize hint = items_[i]->sizeHint();
            const int itemWidth = placed[i].second;
            // A 20 high item in a 30 high line starts 5 below the line's top.
            const int top = y + (lineHeights[currentLine] - hint.height()) / 2;
            items_[i]->setGeometry(QRect(x, top, itemWidth, hint.height()));
            x += itemWidth + spacing_;
        }
    }
    int used = 0;
    for (qsizetype l = 0; l < lineHeights.size(); ++l) {
        used += lineHeights[l] + (l > 0 ? spacing_ : 0);
    }
    return used + margins.top() + margins.bottom();
}

} // namespace orvane
