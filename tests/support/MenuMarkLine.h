#pragma once

// How far a pull-down button's menu mark sits from its text line, read from the button's
// picture: the mark is the rightmost run of ink, the text's last letter the run before it.

#include <QImage>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace orvane::test {

// The distance, in device-independent pixels, between the vertical middles of the mark and of
// the letter before it; a large number when either is missing.
inline double menuMarkOffset(QWidget* button) {
    const QImage image = button->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const QColor fill = image.pixelColor(image.width() / 2, int(2 * ratio));
    const auto ink = [&](int x, int y) {
        return std::abs(image.pixelColor(x, y).lightness() - fill.lightness()) > 60;
    };
    const int inset = int(3 * ratio);
    const auto inked = [&](int column) {
        for (int y = inset; y < image.height() - inset; ++y)
            if (ink(column, y))
                return true;
        return false;
    };
    // The rows of the first run of inked columns leftwards from `x`, and where the run ends.
    const auto run = [&](int x) {
        while (x > 0 && !inked(x))
            --x;
        int top = image.height();
        int bottom = -1;
        for (; x > 0 && inked(x); --x)
            for (int y = inset; y < image.height() - inset; ++y)
                if (ink(x, y)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return std::tuple{top, bottom, x};
    };
    const auto [markTop, markBottom, markEnd] = run(image.width() - inset);
    const auto [textTop, textBottom, textEnd] = run(markEnd);
    if (markBottom < 0 || textBottom < 0)
        return 1e9;
    return std::abs((markTop + markBottom) - (textTop + textBottom)) / (2 * ratio);
}

} // namespace orvane::test
