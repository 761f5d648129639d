#include "app/shell/ToastCenter.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace orvane {

QUuid ToastCenter::show(OrvaneTone tone, const QString& title, const std::optional<QString>& body,
                        const std::optional<ViewAction>& action) {
    ToastModel toast;
    toast.tone = tone;
    toast.title = title;
    toast.body = body;
    toast.action = action;
    const QUuid id = toast.id;
    m_toasts.append(std::move(toast));
    Q_EMIT toastsChanged();

    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this, id] { dismiss(id); });
    timer->start(tone == OrvaneTone::ok ? okDelayMs : otherDelayMs);
    m_timers.insert(id, timer);
    return id;
}

void ToastCenter::dismiss(const QUuid& id) {
    if (const auto timer = m_timers.take(id)) {
        timer->stop();
        timer->deleteLater();
    }
    m_toasts.removeIf([&](const ToastModel& toast) { return toast.id == id; });
    Q_EMIT toastsChanged();
}

ToastHost::ToastHost(ToastCenter* center, QWidget* parent)
    : QWidget(parent)
    , m_center(center) {
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    if (parent)
        parent->installEventFilter(this);
    if (center)
        connect(center, &ToastCenter::toastsChanged, this, &ToastHost::rebuild);
    rebuild();
}

QList<ToastView*> ToastHost::views() const {
    return m_views;
}

void ToastHost::rebuild() {
    for (ToastView* view : std::as_const(m_views))
        view->deleteLater();
    m_views.clear();
    if (m_center) {
        for (const ToastModel& toast : m_center->toasts()) {
            auto* view = new ToastView(toast, this);
            view->setFixedWidth(360);
            view->setProperty("toastId", toast.id);
            view->installEventFilter(this);
            layout()->addWidget(view);
            m_views.append(view);
        }
    }
    setVisible(!m_views.isEmpty());
    place();
    raise();
}

QPoint ToastHost::position(const QRect& area, const QSize& size, const QList<QRect>& controls, int margin) {
    const QList<QPoint> candidates{
        {area.right() + 1 - margin - size.width(), area.bottom() + 1 - margin - size.height()},
        {area.right() + 1 - margin - size.width(), area.top() + margin},
        {area.left() + (area.width() - size.width()) / 2, area.bottom() + 1 - margin - size.height()},
    };
    QPoint best = candidates.first();
    qsizetype fewest = std::numeric_limits<qsizetype>::max();
    for (const QPoint& corner : candidates) {
        const QRect rect(corner, size);
        const qsizetype covered =
            std::count_if(controls.cbegin(), controls.cend(),
                          [&](const QRect& control) { return rect.intersects(control); });
        if (covered < fewest) {
            fewest = covered;
            best = corner;
        }
        if (covered == 0)
            break;
    }
    return best;
}

void ToastHost::place() {
    QWidget* area = parentWidget();
    if (!area)
        return;
    adjustSize();
    // The controls a person may be reaching for: buttons (the toolbar's among them) and fields.
    QList<QRect> controls;
    for (QWidget* widget : area->findChildren<QWidget*>()) {
        if (widget == this || isAncestorOf(widget) || !widget->isVisible())
            continue;
        if (qobject_cast<QAbstractButton*>(widget) || qobject_cast<QLineEdit*>(widget) ||
            qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QComboBox*>(widget))
            controls.append(QRect(widget->mapTo(area, QPoint(0, 0)), widget->size()));
    }
    move(position(area->rect(), size(), controls, 20));
}

bool ToastHost::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    if (event->type() == QEvent::MouseButtonRelease && m_center) {
        if (auto* view = qobject_cast<ToastView*>(watched)) {
            m_center->dismiss(view->property("toastId").toUuid());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace orvane
