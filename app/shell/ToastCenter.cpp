#include "app/shell/ToastCenter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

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
    // The page beneath can change while a toast shows (another page pushed, a composer opened,
    // a section grown), so the place is looked at again now and then while toasts are up.
    m_replace = new QTimer(this);
    m_replace->setInterval(replaceIntervalMs);
    connect(m_replace, &QTimer::timeout, this, &ToastHost::place);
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
    if (m_views.isEmpty())
        m_replace->stop();
    else if (!m_replace->isActive())
        m_replace->start();
    place();
    raise();
}

QPoint ToastHost::position(const QRect& area, const QSize& size, const QList<QRect>& keptClear, int margin) {
    const QPoint corner(area.right() + 1 - margin - size.width(), area.bottom() + 1 - margin - size.height());
    // Always the right edge; up from the bottom only as far as what is kept clear needs.
    QRect rect(corner, size);
    for (bool moved = true; moved;) {
        moved = false;
        for (const QRect& clear : keptClear) {
            if (rect.intersects(clear)) {
                rect.moveBottom(clear.top() - margin - 1);
                moved = true;
            }
        }
        if (rect.top() < area.top() + margin)
            return corner;
    }
    return rect.topLeft();
}

void ToastHost::place() {
    QWidget* area = parentWidget();
    if (!area)
        return;
    const QRect before = geometry();
    adjustSize();
    // Text being written and whatever marks itself as kept clear (a comment box with its hint);
    // buttons and fields are not dodged: a toast that hopped between corners to miss them came up
    // in a different place on every page.
    QList<QRect> keptClear;
    for (QWidget* widget : area->findChildren<QWidget*>()) {
        if (widget == this || isAncestorOf(widget) || !widget->isVisible())
            continue;
        const auto* text = qobject_cast<QTextEdit*>(widget);
        const auto* plain = qobject_cast<QPlainTextEdit*>(widget);
        if ((text && !text->isReadOnly()) || (plain && !plain->isReadOnly()) ||
            widget->property(keepClearProperty).toBool())
            keptClear.append(QRect(widget->mapTo(area, QPoint(0, 0)), widget->size()));
    }
    const QPoint wanted = position(area->rect(), size(), keptClear, 20);
    if (m_placed && before.size() == size() && before.topLeft() == wanted)
        return;
    move(wanted);
    m_placed = true;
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
