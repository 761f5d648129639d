#include "design/views/WrappedText.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <QCache>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>
#include <utility>

namespace orvane {

struct WrappedText::Shared {
    QTextLayout layout;
    // The width the lines are laid out at now, and their height.
    int width = -1;
    int height = 0;
    // The heights at the last widths measured: a layout pass asks for a handful of widths
    // in turn, more than once each, and each of them would otherwise break the lines again;
    // a page built again asks for the same ones.
    std::array<std::pair<int, int>, 16> heights = [] {
        std::array<std::pair<int, int>, 16> none;
        none.fill({-1, 0});
        return none;
    }();
    std::size_t next = 0;
    // The text's width on one line and the font's average character, measured once.
    std::optional<std::pair<int, int>> lineMetrics;
    // The narrowest width laid out so far that held the text on one line, and that line's
    // height. A wider line never breaks where a narrower one did not, so every wider width is
    // one line of that height too, and the line, placed from the left, draws the same there.
    int oneLineFrom = std::numeric_limits<int>::max();
    int oneLineHeight = 0;
};

namespace {

// Enough for every wrapped text of a few pages; each holds the shaped glyphs of one text.
constexpr int sharedLayouts = 256;

std::shared_ptr<WrappedText::Shared> sharedLayout(const QString& text, const QFont& font) {
    static QCache<QString, std::shared_ptr<WrappedText::Shared>> cache(sharedLayouts);
    const QString key = font.key() + u'\n' + text;
    if (const auto* held = cache.object(key))
        return *held;
    auto shared = std::make_shared<WrappedText::Shared>();
    shared->layout.setText(text);
    shared->layout.setFont(font);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    shared->layout.setTextOption(option);
    shared->layout.setCacheEnabled(true);
    cache.insert(key, new std::shared_ptr<WrappedText::Shared>(shared));
    return shared;
}

} // namespace

WrappedText::WrappedText(const QString& text, const QFont& font)
    : m_shared(sharedLayout(text, font)) {}

int WrappedText::height(int width) {
    Shared& shared = *m_shared;
    if (width == shared.width)
        return shared.height;
    if (width >= shared.oneLineFrom)
        return shared.oneLineHeight;
    for (const auto& [measured, height] : shared.heights) {
        if (measured == width)
            return height;
    }
    const int height = layOut(width);
    shared.heights[shared.next] = {width, height};
    shared.next = (shared.next + 1) % shared.heights.size();
    return height;
}

int WrappedText::layOut(int width) {
    Shared& shared = *m_shared;
    shared.width = width;
    const qreal leading = QFontMetricsF(shared.layout.font()).leading();
    shared.layout.beginLayout();
    qreal height = -leading;
    for (QTextLine line = shared.layout.createLine(); line.isValid(); line = shared.layout.createLine()) {
        line.setLineWidth(std::max(1, width));
        height += leading;
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    shared.layout.endLayout();
    shared.height = qCeil(std::max<qreal>(0, height));
    if (shared.layout.lineCount() == 1 && width < shared.oneLineFrom) {
        shared.oneLineFrom = width;
        shared.oneLineHeight = shared.height;
    }
    return shared.height;
}

int WrappedText::lineWidth(int characters) const {
    Shared& shared = *m_shared;
    if (!shared.lineMetrics) {
        const QFontMetrics metrics(shared.layout.font());
        shared.lineMetrics =
            std::pair(metrics.horizontalAdvance(shared.layout.text()), metrics.averageCharWidth());
    }
    return std::min(shared.lineMetrics->first, shared.lineMetrics->second * characters);
}

void WrappedText::draw(QPainter& painter, QPointF at, int width) {
    const Shared& shared = *m_shared;
    // The lines laid out now are that one line whenever their width holds it.
    const bool sameLine = shared.width >= shared.oneLineFrom && width >= shared.oneLineFrom;
    if (width != shared.width && !sameLine)
        layOut(width);
    shared.layout.draw(&painter, at);
}

} // namespace orvane
