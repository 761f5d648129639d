/*
 * Turns a row model into a clickable, focusable button that paints itself. Hover follows the enter
 * and leave events, while the selected look is set from outside through `setFocused`; gaining Qt's
 * keyboard focus only reports the reason through `focusEntered`.
 */
#include "app/pages/IssueRowButton.h"

#include <QKeyEvent>
#include <QPainter>

#include "design/tokens/OrvaneColor.h"
#include "design/views/KeptPicture.h"

namespace orvane {

IssueRowButton::IssueRowButton(IssueRowModel model, QWidget* parent)
    : QAbstractButton(parent)
    , m_model(std::move(model)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // `paintEvent` draws from the model, so this text is not painted by the button itself.
    setText(m_model.title);
    setAccessibleName(IssueRowView::accessibleName(m_model));
    setAccessibleDescription(IssueRowView::accessibleDescription(m_model));
    // A button's default policy never shrinks below its hint; a row gives way in a narrow column.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void IssueRowButton::setFocused(bool focused) {
    if (m_focused == focused)
        return;
    m_focused = focused;
    update();
}

QSize IssueRowButton::sizeHint() const {
    return IssueRowView::preferredSize;
}

QSize IssueRowButton::minimumSizeHint() const {
    // Zero width lets a layout squeeze the row as far as it needs, while the height stays that of
    // the preferred size.
    return QSize(0, IssueRowView::preferredSize.height());
}

void IssueRowButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool highlighted = m_focused || m_hovering;
    // Selection wins when the row is both selected and hovered.
    if (highlighted)
        painter.fillRect(rect(), m_focused ? OrvaneColor::selected() : OrvaneColor::hover());
    // Under a highlight the colour is a blend: the pieces are drawn directly there.
    const QColor under = backdrop && !highlighted ? backdrop() : QColor();
    // With no `backdrop` set, or under a highlight, this passes an invalid colour.
    setKeptBackdrop(painter, under);
    IssueRowView::paint(painter, rect(), m_model, IssueRowLayout::wide);
}

void IssueRowButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    m_hovering = true;
    update();
}

void IssueRowButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    m_hovering = false;
    update();
}

void IssueRowButton::keyPressEvent(QKeyEvent* event) {
    // The page's handler goes first; a key it takes never reaches the base class, which would
    // otherwise act on keys such as Space.
    if (keys && keys(event))
        return event->accept();
    QAbstractButton::keyPressEvent(event);
}

void IssueRowButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    if (focusEntered)
        focusEntered(event->reason());
}

} // namespace orvane
