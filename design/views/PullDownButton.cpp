/*
 * Draws a push button with an optional symbol, a text and a chevron, entirely by its own painting.
 * The size hints and the three part rectangles are built from the same paddings and gaps, so a
 * change to one has to be made in the others. Hover, press, menu, focus and enabled state are read
 * at paint time. paintEvent either calls paintParts directly or, on an opaque backdrop, goes
 * through a kept picture whose key lists what paintParts depends on.
 */
#include "design/views/PullDownButton.h"

#include <cmath>
#include <QMenu>
#include <QPainter>

#include "design/theme/ControlSheets.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/BorderedButtonLook.h"
#include "design/views/ElidedLine.h"
#include "design/views/KeptPicture.h"
#include "design/views/TextFit.h"

using namespace Qt::StringLiterals;

namespace orvane {

PullDownButton::PullDownButton(const QString& text, QWidget* parent)
    : QPushButton(text, parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    // It paints and measures every part from the tokens: a push button's sheet would change
    // nothing here and cost its parse and polish on each page that makes one.
    ControlSheets::markDrawsItself(this);
}

void PullDownButton::setSymbol(const QString& symbol) {
    symbol_ = symbol;
    // The symbol adds to sizeHint, and with a Fixed policy the layout goes by that hint, so it has
    // to be told.
    updateGeometry();
    update();
}

namespace {

// textWidth's measure, kept: a layout asks for both size hints several times as a page is made.
int keptTextWidth(const QFont& font, const QString& text) {
    // Rounded up: an advance of 60.2 reserves 61, as 60 would leave the text area narrower than
    // the text.
    return int(std::ceil(lineAdvance(font, text)));
}

} // namespace

QSize PullDownButton::sizeHint() const {
    // Exactly what textRect takes away again: at this width the text area comes out as wide as the
    // measured text, with or without a symbol.
    int width = padding + keptTextWidth(font(), text()) + gap + chevronSize + padding;
    if (!symbol_.isEmpty()) {
        width += symbolSize + gap;
    }
    return {width, BorderedButtonLook::height(fontMetrics())};
}

QSize PullDownButton::minimumSizeHint() const {
    // Swaps the text's width for that of an ellipsis: a full width of 120 with a text of 61 and an
    // ellipsis of 12 gives 71.
    const QSize full = sizeHint();
    return {full.width() - keptTextWidth(font(), text()) + fontMetrics().horizontalAdvance(u"…"_s),
            full.height()};
}

QRect PullDownButton::symbolRect() const {
    if (symbol_.isEmpty()) {
        return {};
    }
    // Integer division puts an odd pixel below: a height of 29 and a symbol of 16 leave 6 above
    // and 7 below.
    return QRect(padding, (height() - symbolSize) / 2, symbolSize, symbolSize);
}

QRect PullDownButton::chevronRect() const {
    // Measured from the right edge, so extra or missing width falls to the text alone.
    return QRect(width() - padding - chevronSize, (height() - chevronSize) / 2, chevronSize, chevronSize);
}

QRect PullDownButton::textRect() const {
    const int left = symbol_.isEmpty() ? padding : padding + symbolSize + gap;
    const int right = chevronRect().left() - gap;
    // A button too narrow for its fixed parts gets an empty text area, never a negative width.
    return QRect(left, 0, std::max(0, right - left), height());
}

void PullDownButton::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QPushButton::enterEvent(event);
}

void PullDownButton::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QPushButton::leaveEvent(event);
}

// Held as a function and called at each paint, so the colour may change without another call here.
// Without one, the button is painted directly.
void PullDownButton::setBackdrop(std::function<QColor()> backdrop) {
    backdrop_ = std::move(backdrop);
    update();
}

QColor PullDownButton::fill() const {
    // A visible menu counts as open even when the button is no longer down, and open wins over
    // hover.
    const bool open = isDown() || (menu() && menu()->isVisible());
    return open       ? OrvaneColor::fillSelected()
           : hovered_ ? OrvaneColor::fillHover()
                      : OrvaneColor::background();
}

// Draws in the button's own coordinates and serves both paths of paintEvent. Whatever new state is
// read here must also enter the key there, or a stale picture could be shown.
void PullDownButton::paintParts(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline = BorderedButtonLook::outline(rect());
    painter.fillPath(outline, fill());
    BorderedButtonLook::drawOutline(painter, outline, hasFocus());

    const QColor ink = BorderedButtonLook::ink(isEnabled());
    const qreal ratio = devicePixelRatioF();
    if (!symbol_.isEmpty()) {
        painter.drawPixmap(symbolRect().topLeft(), OrvaneSymbols::pixmap(symbol_, symbolSize, ink, ratio));
    }
    painter.setFont(font());
    painter.setPen(ink);
    const QRect textArea = textRect();
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
                     fittedText(QFontMetricsF(font(), this), text(), textArea.width()));
    BorderedButtonLook::drawChevron(painter, chevronRect().topLeft(), OrvaneColor::textSecondary(), this);
}

void PullDownButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor under = backdrop_ ? backdrop_() : QColor();
    // Through a translucent backdrop the pixels beneath would show, and a colour alone could not
    // describe them, so nothing is kept then.
    if (!under.isValid() || under.alpha() != 255) {
        paintParts(painter);
        return;
    }
    // A page made anew on each visit paints the same button again: from a picture kept on the
    // colour the button lies on, described by everything its parts are drawn from.
    painter.setBackground(QBrush(under));
    // One bit each: focused and enabled in the light appearance is 1 + 2 = 3, and 7 in the dark
    // one. Hover and open need no bit, since they reach the key through fill().
    const quint64 state =
        quint64(hasFocus()) | quint64(isEnabled()) << 1 | quint64(OrvaneColor::isDark()) << 2;
    // Width in the upper 32 bits and height in the lower, so 120 by 28 and 28 by 120 stay
    // different.
    const quint64 size = quint64(quint32(width())) << 32 | quint32(height());
    // The line feed keeps text "ab" with symbol "c" apart from text "a" with symbol "bc".
    const KeptPictureKey key{text() + u'\n' + symbol_,
                             font(),
                             {size, state, quint64(fill().rgba64()), quint64(under.rgba64()),
                              quint64(BorderedButtonLook::ink(isEnabled()).rgba64()),
                              quint64(OrvaneColor::textSecondary().rgba64())}};
    paintKept(painter, QRectF(rect()), key, [this](QPainter& on, const QRectF& at) {
        on.save();
        // paintParts starts at 0, 0, so the painter is moved to where the picture wants the
        // button, and restored afterwards.
        on.translate(at.topLeft());
        paintParts(on);
        on.restore();
    });
}

} // namespace orvane
