#include "app/pages/IssueRowButton.h"

#include <QKeyEvent>
#include <QPainter>

#include "design/tokens/OrvaneColor.h"

namespace orvane {

IssueRowButton::IssueRowButton(IssueRowModel model, QWidget* parent)
    : QAbstractButton(parent)
    , m_model(std::move(model))
    , m_row(new IssueRowView(m_model, IssueRowLayout::wide, this)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setText(m_model.title);
    setAccessibleName(IssueRowView::accessibleName(m_model));
    setAccessibleDescription(IssueRowView::accessibleDescription(m_model));
    m_row->setAttribute(Qt::WA_TransparentForMouseEvents);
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
    return m_row->sizeHint();
}

QSize IssueRowButton::minimumSizeHint() const {
    return QSize(0, m_row->sizeHint().height());
}

void IssueRowButton::paintEvent(QPaintEvent*) {
    if (!m_focused && !m_hovering)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_focused ? OrvaneColor::selected() : OrvaneColor::hover());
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
    if (keys && keys(event))
        return event->accept();
    QAbstractButton::keyPressEvent(event);
}

void IssueRowButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    if (focusEntered)
        focusEntered();
}

void IssueRowButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    m_row->setGeometry(rect());
}

} // namespace orvane
