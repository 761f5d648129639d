#include "design/views/ElidedLine.h"

#include <algorithm>

#include <QCache>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <QScreen>
#include <QStaticText>
#include <QString>

namespace orvane {

namespace {

// In characters: a few thousand cells' texts, the rows of several pages.
constexpr int heldCharacters = 200'000;

// A line as drawn or measured: its font, the resolution, the width it is cut to (-1 for none),
// the side cut and the text. Compared field by field: a font's name as a string is
// built anew each time it is asked for, which cost more than the lookup it named.
struct LineKey {
    QFont font;
    int dpi = 0;
    int width = 0;
    int elide = 0;
    QString text;
    friend bool operator==(const LineKey&, const LineKey&) = default;
};

size_t qHash(const LineKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.font, key.dpi, key.width, key.elide, key.text);
}

QCache<LineKey, QStaticText>& keptLines() {
    static QCache<LineKey, QStaticText> cache(heldCharacters);
    return cache;
}

// The resolution a font measured for no device is measured at, as Qt takes it.
int defaultDpi() {
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        return qRound(screen->logicalDotsPerInchY());
    return 100;
}

QCache<LineKey, qreal>& keptAdvances() {
    static QCache<LineKey, qreal> cache(heldCharacters);
    return cache;
}

QCache<LineKey, int>& keptWrappedHeights() {
    static QCache<LineKey, int> cache(heldCharacters);
    return cache;
}

QCache<LineKey, QSize>& keptLineBoxes() {
    static QCache<LineKey, QSize> cache(heldCharacters);
    return cache;
}

LineKey lineKey(const QFont& font, int dpi, int width, Qt::TextElideMode elide, const QString& text) {
    return {font, dpi, width, int(elide), text};
}

// The painter draws a static text from the layout it was prepared with while the two
// transforms differ by no more than a translation; prepared for the painter's own transform,
// with its translation, it would be laid out a second time as it is first drawn.
QTransform withoutTranslation(const QTransform& transform) {
    return QTransform(transform.m11(), transform.m12(), transform.m13(), transform.m21(), transform.m22(),
                      transform.m23(), 0, 0, transform.m33());
}

// The line as drawn, cut to `width` at the `elide` side (whole for a width below 0). A text
// measured already (lineAdvance) whose width fits is not measured again to be cut: it is left
// whole, as QFontMetrics::elidedText leaves a text whose width is within the width.
const QStaticText& preparedLine(QPainter& painter, const QString& text, int width, Qt::TextElideMode elide) {
    const QFont& font = painter.font();
    const int dpi = painter.device()->logicalDpiY();
    const LineKey key = lineKey(font, dpi, width, elide, text);
    if (const QStaticText* held = keptLines().object(key))
        return *held;
    QString shown = text;
    if (width >= 0) {
        const qreal* advance = text.contains(QChar(0x9c))
                                   ? nullptr
                                   : keptAdvances().object(lineKey(font, dpi, -1, Qt::ElideNone, text));
        if (!advance || *advance > width)
            shown = QFontMetrics(font, painter.device()).elidedText(text, elide, width);
    }
    auto* line = new QStaticText(shown);
    line->setTextFormat(Qt::PlainText);
    line->prepare(withoutTranslation(painter.transform()), font);
    keptLines().insert(key, line, int(text.size()) + 1);
    return *keptLines().object(key);
}

// Places the line in `rect` as QPainter::drawText places one line: by the horizontal and
// vertical alignment, clipped to the rectangle only when it does not fit.
template <typename Box>
void drawPrepared(QPainter& painter, const Box& rect, const QStaticText& line, int alignment) {
    const QSizeF size = line.size();
    qreal x = rect.x();
    if (alignment & Qt::AlignRight)
        x = rect.x() + rect.width() - size.width();
    else if (alignment & Qt::AlignHCenter)
        x = rect.x() + (rect.width() - size.width()) / 2;
    qreal y = rect.y();
    if (alignment & Qt::AlignBottom)
        y = rect.y() + rect.height() - size.height();
    else if (alignment & Qt::AlignVCenter)
        y = rect.y() + (rect.height() - size.height()) / 2;
    if ((alignment & Qt::TextDontClip) || (size.width() <= rect.width() && size.height() <= rect.height())) {
        painter.drawStaticText(QPointF(x, y), line);
        return;
    }
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.drawStaticText(QPointF(x, y), line);
    painter.restore();
}

// What drawText does beyond placing one line of plain text: wrapping, tabs, mnemonics,
// several lines, justification, a text or painter running right to left.
bool isPlainLine(const QPainter& painter, int flags, const QString& text) {
    constexpr int lineFlags = Qt::AlignHorizontal_Mask & ~Qt::AlignJustify;
    constexpr int placing = lineFlags | Qt::AlignTop | Qt::AlignBottom | Qt::AlignVCenter |
                            Qt::TextSingleLine | Qt::TextDontClip | Qt::TextShowMnemonic |
                            Qt::TextHideMnemonic;
    if ((flags & ~placing) != 0 || painter.layoutDirection() == Qt::RightToLeft)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'&' || u == u'\n' || u == u'\r' || u == u'\t' || u == QChar::LineSeparator ||
            u == QChar::ParagraphSeparator || c.isHighSurrogate() || c.direction() == QChar::DirR ||
            c.direction() == QChar::DirAL)
            return false;
    }
    return true;
}

} // namespace

void drawElidedLine(QPainter& painter, const QRect& rect, const QString& text, Qt::Alignment alignment,
                    Qt::TextElideMode elide) {
    if (text.isEmpty() || rect.width() <= 0)
        return;
    drawPrepared(painter, rect, preparedLine(painter, text, rect.width(), elide),
                 int(alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
}

bool drawTextLine(QPainter& painter, const QRect& rect, int flags, const QString& text) {
    if (!isPlainLine(painter, flags, text))
        return false;
    if (!text.isEmpty())
        drawPrepared(painter, rect, preparedLine(painter, text, -1, Qt::ElideNone), flags);
    return true;
}

void drawTextKept(QPainter& painter, const QRect& rect, int flags, const QString& text) {
    if (!drawTextLine(painter, rect, flags, text))
        painter.drawText(rect, flags, text);
}

bool drawTextLine(QPainter& painter, const QRectF& rect, int flags, const QString& text) {
    if (!isPlainLine(painter, flags, text))
        return false;
    if (!text.isEmpty())
        drawPrepared(painter, rect, preparedLine(painter, text, -1, Qt::ElideNone), flags);
    return true;
}

qreal lineAdvance(const QFont& font, const QString& text, const QPaintDevice* device) {
    const LineKey key = lineKey(font, device ? device->logicalDpiY() : defaultDpi(), -1, Qt::ElideNone, text);
    if (const qreal* held = keptAdvances().object(key))
        return *held;
    const qreal advance = device ? QFontMetricsF(font, device).horizontalAdvance(text)
                                 : QFontMetricsF(font).horizontalAdvance(text);
    keptAdvances().insert(key, new qreal(advance), int(text.size()) + 1);
    return advance;
}

QString elidedLine(const QFont& font, const QString& text, int width, const QPaintDevice* device,
                   Qt::TextElideMode elide) {
    // What elidedText leaves whole at any width, a single character, and a text holding
    // variants, which it reads otherwise, are left to it.
    if (text.size() <= 1)
        return text;
    if (!text.contains(QChar(0x9c)) && lineAdvance(font, text, device) <= width)
        return text;
    return device ? QFontMetrics(font, device).elidedText(text, elide, width)
                  : QFontMetrics(font).elidedText(text, elide, width);
}

int wrappedTextHeight(const QFont& font, const QString& text, int width) {
    if (text.isEmpty())
        return 0;
    width = std::max(width, 40);
    const LineKey key = lineKey(font, defaultDpi(), width, Qt::ElideNone, text);
    if (const int* held = keptWrappedHeights().object(key))
        return *held;
    const int height =
        QFontMetrics(font).boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).height();
    keptWrappedHeights().insert(key, new int(height), int(text.size()) + 1);
    return height;
}

QSize lineBox(const QFont& font, const QString& text) {
    const LineKey key = lineKey(font, defaultDpi(), -1, Qt::ElideNone, text);
    if (const QSize* held = keptLineBoxes().object(key))
        return *held;
    const QSize size = QFontMetrics(font)
                           .boundingRect(0, 0, 2000, 2000, int(Qt::AlignLeft | Qt::TextExpandTabs), text)
                           .size();
    keptLineBoxes().insert(key, new QSize(size), int(text.size()) + 1);
    return size;
}

void drawElidedLine(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                    const QColor& color) {
    painter.setFont(font);
    painter.setPen(color);
    drawElidedLine(painter, rect, text);
}

} // namespace orvane
