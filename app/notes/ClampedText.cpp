/*
 * Wraps a text to a limited number of lines at a given width and paints it. Sizing and painting
 * both go through lines(), which looks in a small store of the widget's own and then calls
 * breakLines(), which keeps a second cache shared by all these widgets. Whatever changes the text
 * or the font must empty the first store, because it is searched by width alone. The second needs
 * no emptying, as its key carries the text, font, width and line limit.
 */
#include "app/notes/ClampedText.h"

#include <algorithm>
#include <cmath>
#include <QCache>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include "design/views/TextFit.h"

namespace orvane {

namespace {

// A text broken in a font at a width into so many lines at most. Compared field by field: a
// font's name as a string is built anew each time it is asked for, which cost more than the
// lookup it named.
struct BrokenKey {
    QFont font;
    int maxLines = 0;
    int width = 0;
    QString text;
    friend bool operator==(const BrokenKey&, const BrokenKey&) = default;
};

size_t qHash(const BrokenKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.font, key.maxLines, key.width, key.text);
}

} // namespace

ClampedText::ClampedText(const QString& text, const QFont& font, std::function<QColor()> color, int maxLines,
                         QWidget* parent)
    : QWidget(parent)
    , text_(text)
    , color_(std::move(color))
    , maxLines_(std::max(1, maxLines)) {
    setFont(font);
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ClampedText::setText(const QString& text) {
    if (text == text_)
        return;
    text_ = text;
    forgetLines();
    setAccessibleName(text);
    updateGeometry();
    update();
}

void ClampedText::setColorSource(std::function<QColor()> color) {
    color_ = std::move(color);
    update();
}

QStringList ClampedText::lines(int width) const {
    for (const auto& [measured, cached] : lines_) {
        if (measured == width)
            return cached;
    }
    const QStringList result = breakLines(text_, font(), maxLines_, width);
    // Empty results cost next to nothing to make again, so they take no slot; this also keeps -1
    // free as the mark of an unused one.
    if (text_.isEmpty() || width <= 0)
        return result;
    lines_[nextLines_] = {width, result};
    // Slots are overwritten in turn: after widths 100, 200, 300 and 400, a fifth width replaces
    // the lines held for 100.
    nextLines_ = (nextLines_ + 1) % lines_.size();
    return result;
}

QStringList ClampedText::breakLines(const QString& text, const QFont& font, int maxLines, int width) {
    QStringList result;
    if (text.isEmpty() || width <= 0)
        return result;
    maxLines = std::max(1, maxLines);
    // Texts recently broken, whichever view broke them: a page built again (a section visited
    // again) finds its cards' lines here.
    static QCache<BrokenKey, QStringList> broken(50'000);
    const BrokenKey key{font, maxLines, width, text};
    if (const QStringList* held = broken.object(key))
        return *held;
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (result.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        const qsizetype start = line.textStart();
        // With maxLines at 3 this is reached on the third line, when two are stored; with 1, on
        // the first.
        if (result.size() == maxLines - 1) {
            // The last line allowed: whatever is left, cut to the width.
            const QString rest = text.mid(start).simplified();
            result.append(fittedText(metrics, rest, width));
            break;
        }
        result.append(text.mid(start, line.textLength()).trimmed());
    }
    layout.endLayout();
    // The cache owns the new list and is charged by characters, so a text of 99 costs 100 of the
    // 50,000. A text of 50,000 characters or more is over the limit and its list is deleted at
    // once, which is why the local copy is returned.
    broken.insert(key, new QStringList(result), int(text.size()) + 1);
    return result;
}

int ClampedText::heightForWidth(int width) const {
    const QFontMetricsF metrics(font());
    // An empty text still takes one line's height. Three lines at a spacing of 17.3 make 51.9,
    // rounded up to 52 so the last is not clipped.
    const qsizetype count = std::max<qsizetype>(1, lines(width).size());
    return int(std::ceil(metrics.lineSpacing() * count));
}

QSize ClampedText::sizeHint() const {
    const QFontMetricsF metrics(font());
    const int width = std::min(textWidth(metrics, text_), 320);
    return {width, heightForWidth(width)};
}

QSize ClampedText::minimumSizeHint() const {
    const QFontMetricsF metrics(font());
    return {0, int(std::ceil(metrics.lineSpacing()))};
}

void ClampedText::forgetLines() {
    for (auto& entry : lines_)
        entry = {-1, {}};
}

void ClampedText::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange)
        forgetLines();
    QWidget::changeEvent(event);
}

void ClampedText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    // The colour is asked for at each paint, so a changed theme shows at the next repaint; without
    // a source the palette's text colour serves.
    painter.setPen(color_ ? color_() : palette().color(QPalette::WindowText));
    const QFontMetricsF metrics(font());
    qreal y = 0;
    for (const QString& line : lines(width())) {
        painter.drawText(QRectF(0, y, width(), metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter,
                         line);
        y += metrics.lineSpacing();
    }
}

} // namespace orvane
