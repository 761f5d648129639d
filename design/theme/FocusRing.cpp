/*
 * Draws an accent outline around the widget that last took focus from the keyboard. An event
 * filter on the application sees focus and mouse events for all widgets, so controls need no code
 * of their own. It places a transparent overlay as a child of the focused widget, and the overlay
 * follows that widget's size through a filter of its own. One ring at most is tracked this way;
 * rings from drawOn() stand apart.
 */
#include "design/theme/FocusRing.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"

namespace orvane {

namespace {

class RingOverlay : public QWidget {
public:
    explicit RingOverlay(QWidget* target)
        : QWidget(target) {
        setObjectName(QStringLiteral("OrvaneFocusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(target->rect());
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget()) {
            if (event->type() == QEvent::Resize)
                setGeometry(parentWidget()->rect());
            else if (event->type() == QEvent::ChildAdded)
                // A child added later (a row's editor, say) would hide the ring under it.
                raise();
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The pen is centred on its path, so the path is inset by half its width: at width 2 the
        // inset is 1 and the stroke covers pixels 0 to 2, where an uninset one would lose its
        // outer half to clipping.
        const qreal half = FocusRing::width / 2.0;
        // Small controls (chips, icons) get a tighter corner so the ring keeps their shape.
        const qreal radius = std::min<qreal>(OrvaneRadius::sm, std::min(width(), height()) / 2.0);
        painter.setPen(QPen(OrvaneColor::accent(), FocusRing::width));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), radius, radius);
    }
};

bool keyboardReason(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

} // namespace

// The ring is not stored in m_ring, so hide() never removes it; it dies with its parent, the
// target.
QWidget* FocusRing::drawOn(QWidget* target) {
    auto* ring = new RingOverlay(target);
    ring->raise();
    ring->show();
    return ring;
}

FocusRing& FocusRing::install() {
    // The constructor runs once, so the filter is not added twice. The application must exist by
    // the first call, or no filter is installed.
    static FocusRing* ring = new FocusRing(QCoreApplication::instance());
    return *ring;
}

FocusRing::FocusRing(QObject* parent)
    : QObject(parent) {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

QWidget* FocusRing::target() const {
    return m_ring ? m_target.data() : nullptr;
}

QWidget* FocusRing::ringWidget() const {
    return m_ring;
}

void FocusRing::show(QWidget* target) {
    hide();
    if (!target || target->isWindow())
        return;
    m_target = target;
    m_ring = new RingOverlay(target);
    m_ring->raise();
    m_ring->show();
}

void FocusRing::hide() {
    // As a child of the target the ring may already have been destroyed with it; the QPointer is
    // then null and nothing is deleted twice.
    if (m_ring)
        delete m_ring.data();
    m_ring = nullptr;
    m_target = nullptr;
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::FocusIn:
        // The application filter also sees events for objects that are not widgets, which the cast
        // drops.
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget == QApplication::focusWidget()) {
            if (keyboardReason(static_cast<QFocusEvent*>(event)->reason()))
                show(widget);
            else if (widget != m_target)
                hide();
        }
        break;
    case QEvent::FocusOut:
        if (watched == m_target)
            hide();
        break;
    case QEvent::MouseButtonPress:
        if (m_ring)
            hide();
        break;
    default:
        break;
    }
    // Events are only observed: the base returns false, so they still reach their receiver.
    return QObject::eventFilter(watched, event);
}

} // namespace orvane
