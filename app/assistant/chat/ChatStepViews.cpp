/*
 * Shows one tool step as a header, with a status glyph beside a title, and as a block of details.
 * A new state enters through `ChatStepHeader::set`, which hands the status to the glyph, the
 * running flag to the title's shimmer and both texts to the accessible name. The glyph switches
 * between a child spinner and a painted symbol, while the title paints a moving band of light over
 * its own letters. The detail widgets are filled in their constructors and have no setters here,
 * so a changed step needs new ones.
 */
#include "app/assistant/chat/ChatStepViews.h"

#include "app/assistant/chat/ChatMessageViews.h"
#include "app/assistant/chat/ChatStyle.h"
#include "design/page/PageChrome.h"
#include "design/page/Spinner.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace orvane {

// --- glyph ---

ChatStepGlyph::ChatStepGlyph(ChatToolStep::Status status, QWidget* parent)
    : QWidget(parent)
    , m_status(status) {
    setAccessibleName(QString());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // `m_status` is already set, but this call is still needed: it creates the spinner for a glyph
    // that starts out running.
    setStatus(status);
}

// Keeps one rule: a spinner exists exactly while the status is running. `paintEvent` and
// `placeSpinner` test the pointer rather than the status. Setting running twice keeps the same
// spinner, so its motion does not start over.
void ChatStepGlyph::setStatus(ChatToolStep::Status status) {
    const bool running = status == ChatToolStep::Status::running;
    if (running && !m_spinner) {
        m_spinner = makeSpinner(this);
        placeSpinner();
        // Qt leaves a child hidden when it is added to a parent that is already on screen, so a
        // step that starts running later needs this explicit call.
        m_spinner->setVisible(true);
    } else if (!running && m_spinner) {
        delete m_spinner;
        m_spinner = nullptr;
    }
    m_status = status;
    update();
}

// Running has no symbol because the spinner takes its place; `paintEvent` returns before it would
// ask for one.
QString ChatStepGlyph::symbol(ChatToolStep::Status status) {
    switch (status) {
    case ChatToolStep::Status::running:
        return {};
    case ChatToolStep::Status::done:
        return QStringLiteral("checkmark");
    case ChatToolStep::Status::proposed:
        return QStringLiteral("pencil.circle");
    case ChatToolStep::Status::cancelled:
        return QStringLiteral("xmark");
    case ChatToolStep::Status::failed:
        return QStringLiteral("exclamationmark.triangle");
    case ChatToolStep::Status::clarify:
        return QStringLiteral("questionmark.circle");
    }
    return {};
}

// Done and cancelled share the faint colour and differ by symbol alone. Failed and clarify get
// colours of their own so that they stand out in a list of finished steps.
QColor ChatStepGlyph::color(ChatToolStep::Status status) {
    switch (status) {
    case ChatToolStep::Status::running:
    case ChatToolStep::Status::done:
    case ChatToolStep::Status::cancelled:
        return OrvaneColor::textFaint();
    case ChatToolStep::Status::proposed:
        return OrvaneColor::textMuted();
    case ChatToolStep::Status::failed:
        return OrvaneColor::warning();
    case ChatToolStep::Status::clarify:
        return OrvaneColor::info();
    }
    return OrvaneColor::textFaint();
}

void ChatStepGlyph::resizeEvent(QResizeEvent*) {
    placeSpinner();
}

void ChatStepGlyph::placeSpinner() {
    if (!m_spinner)
        return;
    // The qualified `QWidget::size()` is needed because the static `size()` of this class hides
    // it. A spinner hint of 12 by 12 in a 16 by 16 glyph is placed at (2, 2); a hint of 20 by 20
    // is cut to 16 by 16 and placed at (0, 0).
    const QSize spin = m_spinner->sizeHint().boundedTo(QWidget::size());
    m_spinner->setGeometry(QRect(QPoint((width() - spin.width()) / 2, (height() - spin.height()) / 2), spin));
}

int ChatStepGlyph::size() {
    return chatScaled(16);
}

QSize ChatStepGlyph::sizeHint() const {
    return {size(), size()};
}

void ChatStepGlyph::paintEvent(QPaintEvent*) {
    if (m_spinner)
        return;
    // The symbol at the subheadline size, centred in the square.
    const int symbolSize =
        std::min(std::min(width(), height()), QFontMetrics(OrvaneFont::subheadline()).height());
    const QPixmap pixmap =
        OrvaneSymbols::pixmap(symbol(m_status), symbolSize, color(m_status), devicePixelRatioF());
    QPainter painter(this);
    // A pixmap's size counts device pixels, while the painter works in logical units. A 26-pixel
    // pixmap with ratio 2 is 13 units wide, so in a glyph 16 wide it starts at 1.5.
    const QSizeF shown = QSizeF(pixmap.size()) / pixmap.devicePixelRatio();
    painter.drawPixmap(QPointF((width() - shown.width()) / 2.0, (height() - shown.height()) / 2.0), pixmap);
}

// --- shimmer ---

ChatShimmerLabel::ChatShimmerLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent) {
    // The shimmer measures and redraws the text as plain text. If the label interpreted markup,
    // the band would no longer match the letters, and a title containing tags would lose them.
    setTextFormat(Qt::PlainText);
}

// A wrapping `QLabel` tends to suggest a narrow block of several lines. This asks for the full
// one-line width instead, so the text wraps only when the layout has less room. With text 300
// wide, no margins and a base hint of 180, the result is 301 wide, with the height for that width.
QSize ChatShimmerLabel::sizeHint() const {
    const QSize hint = QLabel::sizeHint();
    if (!wordWrap())
        return hint;
    const QMargins margins = contentsMargins();
    const int oneLine =
        fontMetrics().horizontalAdvance(text()) + margins.left() + margins.right() + 2 * margin() + 1;
    if (oneLine <= hint.width())
        return hint;
    return QSize(oneLine, heightForWidth(oneLine));
}

bool ChatShimmerLabel::isShimmering() const {
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

// An unchanged value returns early, so repeated updates of a running step do not disturb the
// sweep.
void ChatShimmerLabel::setActive(bool active) {
    if (m_active == active)
        return;
    m_active = active;
    sync();
}

void ChatShimmerLabel::showEvent(QShowEvent* event) {
    QLabel::showEvent(event);
    // Qt has already updated `isVisible()` when it delivers this event, so `sync` sees the new
    // state. A label made active before it was shown starts its sweep here.
    sync();
}

void ChatShimmerLabel::hideEvent(QHideEvent* event) {
    QLabel::hideEvent(event);
    // The animation loops without end, so it is stopped here rather than left ticking for a hidden
    // label.
    sync();
}

// The one place that starts or stops the animation. It needs three things at once: the label is
// active, motion is not reduced and the label is visible. If the wanted state already holds,
// nothing happens, so extra calls cost little and do not restart the sweep.
void ChatShimmerLabel::sync() {
    const bool wanted = m_active && !ChatMotion::isReduced() && isVisible();
    if (wanted == isShimmering())
        return;
    if (!wanted) {
        delete m_animation;
        m_phase = -1.0;
        // Repaints once more without the band, which would otherwise stay on screen where it last
        // stood.
        update();
        return;
    }
    // Each appearance starts the sweep again from the leading edge.
    m_phase = -1.0;
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(-1.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(periodMs);
    m_animation->setLoopCount(-1);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_phase = value.toDouble();
        update();
    });
    m_animation->start();
}

// The base class paints the normal text first; the band is then laid over it as a second, stronger
// copy of the letters. Without a running animation the label looks like any other.
void ChatShimmerLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!isShimmering() || width() <= 0 || height() <= 0)
        return;
    // The label drawn alone, then the band kept only where its glyphs are.
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels to stay sharp: a label of 120 by 20 at ratio 2 gets an image of 240
    // by 40. A new `QImage` has undefined contents, so it must be cleared before the letters are
    // drawn.
    QImage glyphs(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    glyphs.setDevicePixelRatio(ratio);
    glyphs.fill(Qt::transparent);
    {
        // The inner block ends this painter before the image is drawn onto the widget.
        QPainter painter(&glyphs);
        style()->drawItemText(&painter, contentsRect(),
                              int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0), palette(), isEnabled(),
                              text(), QPalette::WindowText);
        // From here on, painting keeps the new colour only where the image already has opacity.
        // The gradient therefore replaces the colour of the letters and leaves the space between
        // them transparent.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // For a label 200 wide, phase -1 puts the band from -200 to 0, just outside the left edge.
        // Phase 0 centres its peak at 100, and phase 1 moves it to 200 to 400, past the right
        // edge. The band is out of sight at both ends, so the jump back when the loop repeats does
        // not show.
        const double offset = width() * m_phase;
        QLinearGradient band(QPointF(offset, 0), QPointF(offset + width(), 0));
        QColor clear = OrvaneColor::textStrong();
        // The same colour with no opacity, so the band fades in and out without changing hue.
        clear.setAlpha(0);
        band.setColorAt(0, clear);
        band.setColorAt(0.5, OrvaneColor::textStrong());
        band.setColorAt(1, clear);
        painter.fillRect(rect(), band);
    }
    QPainter painter(this);
    painter.drawImage(0, 0, glyphs);
}

// --- header ---

ChatStepHeader::ChatStepHeader(ChatToolStep::Status status, QString title, bool isRunning, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_glyph = new ChatStepGlyph(status, this);
    layout->addWidget(m_glyph, 0, Qt::AlignVCenter);
    m_title = new ChatShimmerLabel(title, this);
    m_title->setFont(OrvaneFont::callout());
    m_title->setWordWrap(true);
    m_title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Two lines at most; a longer title is cut off below the second.
    m_title->setMaximumHeight(2 * QFontMetrics(m_title->font()).lineSpacing());
    paletteWithToken(m_title, QPalette::WindowText, OrvaneColor::textMuted);
    m_title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout->addWidget(m_title, 1, Qt::AlignVCenter);
    set(status, title, isRunning);
}

// The glyph and the accessible name follow `status`, while the shimmer follows `isRunning` alone.
// The two are not checked against each other, so the caller has to pass values that agree.
void ChatStepHeader::set(ChatToolStep::Status status, const QString& title, bool isRunning) {
    m_glyph->setStatus(status);
    if (m_title->text() != title)
        m_title->setText(title);
    m_title->setActive(isRunning);
    setAccessibleName(accessibleLabel(status, title));
}

// The glyph shows the state by picture and colour only, so the spoken name puts it into words, as
// in "Failed: " before the title. Done and proposed steps are read as the bare title.
QString ChatStepHeader::accessibleLabel(ChatToolStep::Status status, const QString& title) {
    switch (status) {
    case ChatToolStep::Status::running:
        return QStringLiteral("In progress: ") + title;
    case ChatToolStep::Status::cancelled:
        return QStringLiteral("Cancelled: ") + title;
    case ChatToolStep::Status::failed:
        return QStringLiteral("Failed: ") + title;
    case ChatToolStep::Status::clarify:
        return QStringLiteral("Question: ") + title;
    case ChatToolStep::Status::done:
    case ChatToolStep::Status::proposed:
        return title;
    }
    return title;
}

// --- details ---

namespace {

// Shared by the message, the grid's names, values and notes, so all of these can be selected and
// copied. Wrapping is on by default; the grid turns it off again for its names.
QLabel* selectableLabel(const QString& text, const QFont& font, std::function<QColor()> color,
                        QWidget* parent) {
    auto* label = new TokenLabel(text, font, std::move(color), parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

ChatDetailGrid::ChatDetailGrid(const QList<ChatDetailLine>& lines, QWidget* parent)
    : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    // Spare width goes to the value column, so the names stay next to their values.
    grid->setColumnStretch(1, 1);
    // The label's first baseline on the value's: push the smaller text down by the difference.
    const int baselineShift = std::max(0, QFontMetrics(OrvaneFont::callout()).ascent() -
                                              QFontMetrics(OrvaneFont::subheadline()).ascent());
    int row = 0;
    for (const ChatDetailLine& line : lines) {
        QLabel* label = selectableLabel(
            line.label, OrvaneFont::subheadline(), [] { return OrvaneColor::textFaint(); }, this);
        // Names stay on one line, which makes the first column as wide as the longest name and
        // lets the values do the wrapping.
        label->setWordWrap(false);
        // With ascents of 15 for the value and 13 for the name, the name moves down by 2 and both
        // sit on one baseline.
        label->setContentsMargins(0, baselineShift, 0, 0);
        grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignTop);
        auto* values = new QWidget(this);
        auto* stack = new QVBoxLayout(values);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(2);
        stack->addWidget(selectableLabel(
            line.value, OrvaneFont::callout(), [] { return OrvaneColor::text(); }, values));
        // The note shares the value's cell, so it lines up under the value and each detail line
        // still takes exactly one grid row.
        if (line.note)
            stack->addWidget(selectableLabel(
                *line.note, OrvaneFont::subheadline(), [] { return OrvaneColor::textFaint(); }, values));
        grid->addWidget(values, row, 1, Qt::AlignTop);
        ++row;
    }
}

// Stacks up to three parts in a fixed order: message, details, chips. A part with no data adds no
// widget, so it leaves no gap either.
ChatStepDetails::ChatStepDetails(const ChatToolStep& step, std::function<void(const ChatChip&)> onChip,
                                 QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    if (step.message) {
        // The explanation of a failure is shown in the normal text colour; for any other status
        // the message is muted.
        const bool failed = step.status == ChatToolStep::Status::failed;
        QLabel* message = selectableLabel(
            *step.message, OrvaneFont::subheadline(),
            failed ? std::function<QColor()>([] { return OrvaneColor::text(); })
                   : [] { return OrvaneColor::textMuted(); },
            this);
        message->setObjectName(QStringLiteral("message"));
        layout->addWidget(message);
    }
    if (!step.details.isEmpty())
        layout->addWidget(new ChatDetailGrid(step.details, this));
    // The handler is moved into the chips row, so it is empty from here on; anything added later
    // that needs it must copy it first.
    if (!step.chips.isEmpty())
        layout->addWidget(new ChatChipsRow(step.chips, std::move(onChip), this));
}

} // namespace orvane
