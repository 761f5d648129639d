#include "design/page/HiddenLayout.h"

#include <QCoreApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QWidget>

namespace orvane {

namespace {

void layOut(QWidget* widget) {
    // The resize first, while the widget's layout is not yet active, so the layout lays the
    // children out once, below, and not a second time for the event.
    if (widget->testAttribute(Qt::WA_PendingResizeEvent)) {
        widget->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent resized(widget->size(), QSize());
        QCoreApplication::sendEvent(widget, &resized);
    }
    if (QLayout* layout = widget->layout())
        layout->activate();
    for (QObject* child : widget->children()) {
        if (!child->isWidgetType())
            continue;
        auto* inner = static_cast<QWidget*>(child);
        if (!inner->isWindow() && !inner->isHidden())
            layOut(inner);
    }
}

// Whether `layout`, or a layout inside it, places `widget`.
bool holds(QLayout* layout, const QWidget* widget) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget || (item->layout() && holds(item->layout(), widget)))
            return true;
    }
    return false;
}

} // namespace

void layOutBeforeShowing(QWidget* window) {
    if (!window || !window->isWindow() || window->isVisible() || !window->testAttribute(Qt::WA_Resized))
        return;
    // Sizes follow the style, which showing would give the window first.
    window->ensurePolished();
    layOut(window);
}

bool showWithItsWindow(QWidget* widget) {
    if (!widget || widget->isWindow() || widget->isVisible() || !widget->window()->isVisible())
        return false;
    // The outermost of the widget and its ancestors that is not yet shown; none of them hidden
    // on purpose, as a layout's own show would leave those hidden.
    QWidget* outermost = widget;
    for (QWidget* at = widget; at && !at->isVisible(); at = at->parentWidget()) {
        if (at->isWindow() || at->testAttribute(Qt::WA_WState_ExplicitShowHide))
            return false;
        outermost = at;
    }
    // Only one its parent's layout places (and shows a turn later): one not yet in the layout
    // would be shown at a size of nothing's choosing.
    QLayout* placing = outermost->parentWidget() ? outermost->parentWidget()->layout() : nullptr;
    if (!placing || !holds(placing, outermost))
        return false;
    outermost->show();
    // Placed by the layout, which sends the resize at once now that it is shown.
    placing->activate();
    layOut(outermost);
    return true;
}

} // namespace orvane
