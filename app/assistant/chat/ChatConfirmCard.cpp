/*
 * Draws a rounded card that holds a step's header, an optional grid of its details and the
 * caller's controls. The constructor places header and controls, then calls setStep, which also
 * serves later updates and builds the grid afresh each time.
 */
#include "app/assistant/chat/ChatConfirmCard.h"

#include "app/assistant/chat/ChatStepViews.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orvane {

namespace {

// A heading that is set but empty still wins over the label.
QString cardTitle(const ChatToolStep& step) {
    return step.heading.value_or(step.label);
}

} // namespace

ChatConfirmCard::ChatConfirmCard(const ChatToolStep& step, QWidget* actions, QWidget* parent)
    : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(14, 14, 14, 14);
    m_layout->setSpacing(12);
    m_header = new ChatStepHeader(ChatToolStep::Status::proposed, cardTitle(step), false, this);
    m_layout->addWidget(m_header);
    if (actions) {
        // The card becomes the owner of the controls and deletes them with itself.
        actions->setParent(this);
        actions->setFont(OrvaneFont::body(QFont::Medium));
        m_layout->addWidget(actions);
    }
    setStep(step);
}

void ChatConfirmCard::setStep(const ChatToolStep& step) {
    m_header->set(ChatToolStep::Status::proposed, cardTitle(step), false);
    // Deleting the grid also takes it out of the layout; the pointer is cleared before the early
    // return so detailGrid never dangles.
    delete m_grid;
    m_grid = nullptr;
    if (step.details.isEmpty())
        return;
    auto* grid = new ChatDetailGrid(step.details, this);
    grid->layout()->setContentsMargins(24, 0, 0, 0);
    m_grid = grid;
    // Index 1 is between header and controls.
    m_layout->insertWidget(1, grid);
}

void ChatConfirmCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setBrush(OrvaneColor::toolCard());
    painter.setPen(QPen(OrvaneColor::border(), 1));
    painter.drawRoundedRect(bounds, 12, 12);
    if (m_outline) {
        // Inset by half the 1.5 pen, so the whole stroke stays inside.
        const QRectF inner = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(*m_outline, 1.5));
        painter.drawRoundedRect(inner, 12, 12);
    }
}

void ChatConfirmCard::setOutline(std::optional<QColor> color) {
    m_outline = color;
    update();
}

} // namespace orvane
