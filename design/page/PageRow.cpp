/*
 * Draws one standalone row around a content widget and runs an optional callback on a left click.
 * The pointer entering or leaving flips a flag and asks for a repaint, and the paint lays the tint
 * first so that the bottom rule stays visible over it.
 */
#include "design/page/PageRow.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include "design/page/PageChrome.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"

namespace orvane {

PageRow::PageRow(QWidget* content, int minHeight, std::function<void()> action, QWidget* parent)
    : QWidget(parent)
    , action_(std::move(action)) {
    setMinimumHeight(minHeight);
    setAttribute(Qt::WA_Hover);
    setAccessibleDescription(QStringLiteral("button"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(OrvaneLayout::pageInset, 6, OrvaneLayout::pageInset, 6);
    layout->addWidget(content, 1, Qt::AlignVCenter);
}

void PageRow::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void PageRow::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

void PageRow::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged off the row and released outside it runs nothing, and an empty action is
    // never called.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && action_) {
        action_();
    }
}

void PageRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (hovered_) {
        painter.fillRect(rect(), OrvaneColor::fillQuiet());
    }
    const qreal pixel = PageRule::thickness(devicePixelRatioF());
    // At scale 2, a row 40 high gets a rule 0.5 thick, from 39.5 to 40.
    painter.fillRect(QRectF(0, height() - pixel, width(), pixel), OrvaneColor::hairline());
}

} // namespace orvane
