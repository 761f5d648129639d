#include "app/shell/ToastCenter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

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

void ToastHost::place() {
    if (!parentWidget())
        return;
    adjustSize();
    const int margin = 20;
    move(parentWidget()->width() - width() - margin, margin);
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
