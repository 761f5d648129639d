/*
 * Draws a re-entry card as a button and leaves key handling and focus reactions to its owner
 * through optional callbacks. Page focus and hover are two separate flags, and either one raises
 * the card. Changing a flag only repaints: the size methods already include the lift, so raising a
 * card never moves its neighbours.
 */
#include "app/pages/ContinueCardButton.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "design/tokens/OrvaneColor.h"
#include "design/views/KeptPicture.h"

namespace orvane {

namespace {

constexpr int lift = 1;

} // namespace

ContinueCardButton::ContinueCardButton(ReentryCardModel model, QWidget* parent)
    : QAbstractButton(parent)
    , m_drawing(std::move(model)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // The constructor argument has been moved from by now, so the texts are read from the
    // drawing's copy.
    const ReentryCardModel& card = m_drawing.model();
    setText(card.title);
    setAccessibleName(card.identifier + QLatin1Char(' ') + card.title);
    setAccessibleDescription(card.nextAction ? card.summary + QStringLiteral(" Next: ") + *card.nextAction
                                             : card.summary);
    // Qt layouts consult heightForWidth only when the size policy carries this flag.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ContinueCardButton::setFocused(bool focused) {
    if (m_focused == focused)
        return;
    m_focused = focused;
    update();
}

QSize ContinueCardButton::sizeHint() const {
    return m_drawing.sizeHint() + QSize(0, lift);
}

// Zero width lets a layout squeeze the card.
QSize ContinueCardButton::minimumSizeHint() const {
    return QSize(0, m_drawing.sizeHint().height() + lift);
}

int ContinueCardButton::heightForWidth(int width) const {
    return m_drawing.heightForWidth(width) + lift;
}

void ContinueCardButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The card sits one point low and moves up, outlined, while raised.
    const QRect area(0, raised() ? 0 : lift, width(), std::max(0, height() - lift));
    const QColor under = backdrop ? backdrop() : QColor();
    setKeptBackdrop(painter, under);
    m_drawing.paint(painter, area);
    if (!raised())
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-point inset keeps the one-point pen stroke inside the area.
    path.addRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.setPen(QPen(OrvaneColor::tealBorder(), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

void ContinueCardButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    m_hovering = true;
    update();
}

void ContinueCardButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    m_hovering = false;
    update();
}

void ContinueCardButton::keyPressEvent(QKeyEvent* event) {
    // A key the callback handles skips the button's own handling and, being accepted, does not
    // propagate to the parent.
    if (keys && keys(event))
        return event->accept();
    QAbstractButton::keyPressEvent(event);
}

void ContinueCardButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    if (focusEntered)
        focusEntered(event->reason());
}

} // namespace orvane
