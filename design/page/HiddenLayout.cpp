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

} // namespace

void layOutBeforeShowing(QWidget* window) {
    if (!window || !window->isWindow() || window->isVisible() || !window->testAttribute(Qt::WA_Resized))
        return;
    // Sizes follow the style, which showing would give the window first.
    window->ensurePolished();
    layOut(window);
}

} // namespace orvane
