/*
 * Provides the widgets that make up a chat: the user's bubble, the assistant's prose, notices, the
 * thinking line, suggestion chips and the clarify row. Most take their content in the constructor,
 * and those with a setter update in place as the text changes. The bubble has no layout, so one
 * function computes its rectangle and the painting, the label's position and the size hints all
 * follow from it. The clarify row is put together from the chips row and a step header.
 */
#include "app/assistant/chat/ChatMessageViews.h"

#include "app/assistant/chat/ChatStepViews.h"
#include "app/assistant/chat/ChatStyle.h"
#include "design/page/PageChrome.h"
#include "design/page/Spinner.h"
#include "design/page/WrapLayout.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/MarkdownTextView.h"
#include "design/views/TokenLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orvane {

namespace {

// bubbleRect adds these paddings around the text, and the code that places the label takes them
// off again, so both must use the same values.
constexpr int bubblePaddingX = 14;
constexpr int bubblePaddingY = 10;

QPainterPath bubblePath(const QRectF& rect) {
    // Rounded 18 everywhere but the bottom-right corner, which is 4: the tail side.
    constexpr double big = 18;
    constexpr double small = 4;
    QPainterPath path;
    path.moveTo(rect.left() + big, rect.top());
    path.lineTo(rect.right() - big, rect.top());
    // The rectangle's own corner is the control point of each curve, so the corners are quadratic
    // curves and not true circular arcs.
    path.quadTo(rect.topRight(), QPointF(rect.right(), rect.top() + big));
    path.lineTo(rect.right(), rect.bottom() - small);
    path.quadTo(rect.bottomRight(), QPointF(rect.right() - small, rect.bottom()));
    path.lineTo(rect.left() + big, rect.bottom());
    path.quadTo(rect.bottomLeft(), QPointF(rect.left(), rect.bottom() - big));
    path.lineTo(rect.left(), rect.top() + big);
    path.quadTo(rect.topLeft(), QPointF(rect.left() + big, rect.top()));
    path.closeSubpath();
    return path;
}

} // namespace

// --- user bubble ---

ChatUserBubble::ChatUserBubble(const QString& text, QWidget* parent)
    : QWidget(parent) {
    m_label = new TokenLabel(
        text, OrvaneFont::body(), [] { return OrvaneColor::onPrimary(); }, this);
    m_label->setWordWrap(true);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a parent layout would not ask heightForWidth, and wrapped text would not
    // get the height it needs.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setText(text);
}

void ChatUserBubble::setText(const QString& text) {
    if (m_label->text() != text)
        m_label->setText(text);
    setAccessibleName(QStringLiteral("You: ") + text);
    updateGeometry();
    // The label is placed by hand here as well as in resizeEvent, because a new text of the same
    // overall size brings no resize event.
    m_label->setGeometry(
        bubbleRect(width()).adjusted(bubblePaddingX, bubblePaddingY, -bubblePaddingX, -bubblePaddingY));
    update();
}

QString ChatUserBubble::text() const {
    return m_label->text();
}

// The bubble for a widget of the given width, pushed to the right edge and never wider than width
// less leadingSpace, unless the widget is too narrow for any text. For a width of 400 and text
// that measures 120, the text gets 122, the bubble is 122 + 28 = 150 wide and it starts at x =
// 250.
QRect ChatUserBubble::bubbleRect(int width) const {
    // The floor of 1 keeps the measuring width positive when the widget is narrower than the space
    // and padding together.
    const int available = std::max(1, width - leadingSpace - 2 * bubblePaddingX);
    const QFontMetrics metrics(m_label->font());
    const QRect natural =
        metrics.boundingRect(QRect(0, 0, available, 1 << 20), Qt::TextWordWrap, m_label->text());
    // A pixel of slack so the label's own wrapping never breaks a line the measure kept.
    const int textWidth = std::min(available, natural.width() + 2);
    // At least one line high, so an empty text still gives a full bubble.
    const int textHeight = std::max(m_label->heightForWidth(textWidth), metrics.height());
    const int bubbleWidth = textWidth + 2 * bubblePaddingX;
    return {width - bubbleWidth, 0, bubbleWidth, textHeight + 2 * bubblePaddingY};
}

int ChatUserBubble::heightForWidth(int width) const {
    return bubbleRect(width).height();
}

// Before the first layout the widget's width says little, so the height is worked out for at least
// 200.
QSize ChatUserBubble::sizeHint() const {
    const int width = std::max(this->width(), 200);
    return {width, heightForWidth(width)};
}

QSize ChatUserBubble::minimumSizeHint() const {
    // At this width exactly 20 pixels are left for text: leadingSpace and the 28 of padding are
    // what bubbleRect takes off again.
    return {leadingSpace + 2 * bubblePaddingX + 20, heightForWidth(leadingSpace + 2 * bubblePaddingX + 20)};
}

void ChatUserBubble::resizeEvent(QResizeEvent*) {
    m_label->setGeometry(
        bubbleRect(width()).adjusted(bubblePaddingX, bubblePaddingY, -bubblePaddingX, -bubblePaddingY));
}

void ChatUserBubble::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(OrvaneColor::primary());
    painter.drawPath(bubblePath(QRectF(bubbleRect(width()))));
}

// --- assistant prose ---

ChatAssistantProse::ChatAssistantProse(const QString& text, bool streaming,
                                       std::function<void(const QUrl&)> openURL, QWidget* parent)
    : QWidget(parent)
    , m_openURL(std::move(openURL)) {
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_placeholder = new TokenLabel(
        QStringLiteral("…"), OrvaneFont::body(), [] { return OrvaneColor::textFaint(); }, this);
    m_stack->addWidget(m_placeholder);
    set(text, streaming);
}

// The placeholder shows only while streaming has brought no text yet; an empty text that is no
// longer streaming gets an empty markdown view. That view is created on first need and then kept,
// so later pieces of a stream update it and do not replace it.
void ChatAssistantProse::set(const QString& text, bool streaming) {
    if (text.isEmpty() && streaming) {
        m_stack->setCurrentWidget(m_placeholder);
        return;
    }
    if (!m_markdown) {
        m_markdown = new MarkdownTextView(text, m_openURL, OrvaneColor::Token::textStrong, this);
        m_stack->addWidget(m_markdown);
    } else if (m_markdown->markdownText() != text) {
        m_markdown->setMarkdownText(text);
    }
    m_stack->setCurrentWidget(m_markdown);
}

bool ChatAssistantProse::showsPlaceholder() const {
    return m_stack->currentWidget() == m_placeholder;
}

// --- notice ---

ChatNoticeLine::ChatNoticeLine(OrvaneTone tone, const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_tone(tone) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_symbol = new QLabel(this);
    m_symbol->setAccessibleName(QString());
    layout->addWidget(m_symbol, 0, Qt::AlignTop);
    m_text = new TokenLabel(
        text, OrvaneFont::callout(), [] { return OrvaneColor::textMuted(); }, this);
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(m_text, 1, Qt::AlignTop);
    set(tone, text);
}

void ChatNoticeLine::set(OrvaneTone tone, const QString& text) {
    m_tone = tone;
    if (m_text->text() != text)
        m_text->setText(text);
    // The symbol at the subheadline size, its middle on the first line of the text.
    const QFontMetrics symbolMetrics(OrvaneFont::subheadline());
    const int symbolSize = symbolMetrics.ascent();
    // The pixmap is fixed to the colour and pixel ratio of this moment; another call to set is
    // what redraws it.
    m_symbol->setPixmap(
        OrvaneSymbols::pixmap(toneSymbol(tone), symbolSize, toneColor(tone), devicePixelRatioF()));
    const int lineHeight = QFontMetrics(m_text->font()).height();
    // Half the difference goes above the symbol: a line of 20 and a symbol of 12 give 4. A symbol
    // taller than the line gets no margin, not a negative one.
    m_symbol->setContentsMargins(0, std::max(0, (lineHeight - symbolSize) / 2), 0, 0);
    setAccessibleName(text);
}

// --- thinking ---

ChatThinkingLine::ChatThinkingLine(const QString& text, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(makeSpinner(this), 0, Qt::AlignVCenter);
    m_text = new ChatShimmerLabel(text, this);
    m_text->setFont(OrvaneFont::callout());
    paletteWithToken(m_text, QPalette::WindowText, OrvaneColor::textFaint);
    m_text->setActive(true);
    // The stretch of 1 gives the text all spare width, so the spinner keeps its own size.
    layout->addWidget(m_text, 1, Qt::AlignVCenter);
    setAccessibleName(text);
}

// --- chips ---

ChatChipButton::ChatChipButton(const QString& label, std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent) {
    setText(label);
    setFont(OrvaneFont::callout());
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The button keeps its own copy of the action, and an empty one makes a click do nothing.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

int ChatChipButton::minimumChipHeight() {
    return chatScaled(28);
}

QSize ChatChipButton::sizeHint() const {
    const QFontMetrics metrics(font());
    // The 24 is the 12 pixels that paintEvent leaves at each side, and the 2 is slack. Text 60
    // wide gives a chip of 86, which leaves 62 for drawing, so nothing is cut at the preferred
    // size.
    return {metrics.horizontalAdvance(text()) + 24 + 2, std::max(minimumChipHeight(), metrics.height() + 8)};
}

// A chip may shrink until only the ellipsis fits, since paintEvent shortens the label; its height
// does not shrink.
QSize ChatChipButton::minimumSizeHint() const {
    const QFontMetrics metrics(font());
    return {24 + metrics.horizontalAdvance(QStringLiteral("…")), sizeHint().height()};
}

void ChatChipButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, so the 1-pixel border is not clipped at the widget's edge; a radius of half
    // the height makes the ends round.
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = capsule.height() / 2.0;
    QColor fill = OrvaneColor::surfaceRaised();
    // Pressed is tested first because the pointer is normally over the chip then too, and hover
    // would hide it.
    if (isDown())
        fill = OrvaneColor::fillSelected();
    else if (underMouse())
        fill = OrvaneColor::fillHover();
    painter.setBrush(fill);
    painter.setPen(QPen(OrvaneColor::borderStrong(), 1));
    painter.drawRoundedRect(capsule, radius, radius);
    painter.setPen(OrvaneColor::textStrong());
    painter.setFont(font());
    const QRect textRect = rect().adjusted(12, 0, -12, 0);
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}

ChatChipsRow::ChatChipsRow(const QList<ChatChip>& chips, std::function<void(const ChatChip&)> onTap,
                           QWidget* parent)
    : QWidget(parent) {
    auto* layout = new WrapLayout(8, this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const ChatChip& chip : chips) {
        // The lambda holds copies of the chip and the callback, so the caller's list may go away.
        // The button has no parent yet; addWidget gives it this row as parent, and m_buttons only
        // points to it.
        auto* button = new ChatChipButton(chip.label, [onTap, chip] {
            if (onTap)
                onTap(chip);
        });
        button->setObjectName(chip.id());
        layout->addWidget(button);
        m_buttons.append(button);
    }
}

// --- clarify ---

ChatClarifyRow::ChatClarifyRow(const ChatToolStep& step, std::function<void(const ChatChip&)> onChip,
                               QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new ChatStepHeader(ChatToolStep::Status::clarify, step.label, false, this));
    // An unset message leaves the row out, while one that is set but empty still adds a label.
    if (step.message) {
        auto* message = new TokenLabel(
            *step.message, OrvaneFont::callout(), [] { return OrvaneColor::text(); }, this);
        message->setObjectName(QStringLiteral("message"));
        message->setWordWrap(true);
        message->setContentsMargins(24, 0, 0, 0);
        layout->addWidget(message);
    }
    if (!step.chips.isEmpty()) {
        auto* chips = new ChatChipsRow(step.chips, std::move(onChip), this);
        // Replaces the zero margins that the chips row gives itself, so the chips line up with the
        // message, which is also indented by 24.
        chips->layout()->setContentsMargins(24, 0, 0, 0);
        layout->addWidget(chips);
    }
}

} // namespace orvane
