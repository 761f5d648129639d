#include "design/theme/OrvaneStyle.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include "design/theme/ControlSheets.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/ElidedLine.h"
#include "design/views/PaintBands.h"

#include <algorithm>
#include <vector>

namespace orvane {

namespace {

constexpr int indicatorSize = 16;

// What a scroll bar's picture shows: its size, range, position, state and every colour it may
// be drawn with.
QByteArray scrollBarKey(const QStyleOptionSlider& option) {
    QList<qint64> fields{option.rect.width(),
                         option.rect.height(),
                         qint64(option.orientation),
                         option.minimum,
                         option.maximum,
                         option.sliderPosition,
                         option.sliderValue,
                         option.singleStep,
                         option.pageStep,
                         qint64(option.upsideDown),
                         qint64(option.state.toInt()),
                         qint64(option.subControls.toInt()),
                         qint64(option.activeSubControls.toInt()),
                         qint64(option.direction)};
    for (int group = 0; group < int(QPalette::NColorGroups); ++group) {
        for (int role = 0; role < int(QPalette::NColorRoles); ++role)
            fields.append(qint64(
                option.palette.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)).rgba64()));
    }
    return QByteArray(reinterpret_cast<const char*>(fields.constData()),
                      fields.size() * qsizetype(sizeof(qint64)));
}

// The last few scroll bars drawn, newest last; main thread only.
struct KeptScrollBar {
    QByteArray key;
    QImage picture;
};
std::vector<KeptScrollBar>& keptScrollBars() {
    static std::vector<KeptScrollBar> kept;
    return kept;
}

const QImage* keptScrollBar(const QByteArray& key) {
    auto& kept = keptScrollBars();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->key == key) {
            std::rotate(it, it + 1, kept.end());
            return &kept.back().picture;
        }
    }
    return nullptr;
}

const QImage* keepScrollBar(const QByteArray& key, QImage picture) {
    constexpr std::size_t most = 8;
    auto& kept = keptScrollBars();
    if (kept.size() >= most)
        kept.erase(kept.begin());
    kept.push_back({key, std::move(picture)});
    return &kept.back().picture;
}

// The box's outline: strong enough to be seen on every background of both appearances.
QColor outlineColor(bool enabled) {
    return enabled ? OrvaneColor::inkMuted() : OrvaneColor::borderStrong();
}

void drawCheckBox(const QStyleOption* option, QPainter* painter) {
    const bool enabled = option->state & QStyle::State_Enabled;
    const bool on = option->state & QStyle::State_On;
    const bool partial = option->state & QStyle::State_NoChange;
    const QRectF box = QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (on || partial) {
        QColor fill = OrvaneColor::accent();
        if (!enabled)
            fill = OrvaneColor::inkMuted();
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(box.adjusted(-0.5, -0.5, 0.5, 0.5), 3.5, 3.5);
        // The mark in the background colour, which contrasts with the accent in both themes.
        QPen mark(OrvaneColor::background(), 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->setPen(mark);
        painter->setBrush(Qt::NoBrush);
        if (partial) {
            painter->drawLine(QPointF(box.left() + 3, box.center().y()),
                              QPointF(box.right() - 3, box.center().y()));
        } else {
            QPainterPath path;
            path.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
            path.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
            path.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.30);
            painter->drawPath(path);
        }
    } else {
        painter->setPen(QPen(outlineColor(enabled), 1));
        painter->setBrush(enabled ? OrvaneColor::background() : OrvaneColor::fillQuiet());
        painter->drawRoundedRect(box, 3.5, 3.5);
    }
    painter->restore();
}

void drawRadio(const QStyleOption* option, QPainter* painter) {
    const bool enabled = option->state & QStyle::State_Enabled;
    const bool on = option->state & QStyle::State_On;
    const QRectF circle = QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (on) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(enabled ? OrvaneColor::accent() : OrvaneColor::inkMuted());
        painter->drawEllipse(circle.adjusted(-0.5, -0.5, 0.5, 0.5));
        painter->setBrush(OrvaneColor::background());
        const qreal dot = circle.width() * 0.36;
        painter->drawEllipse(QRectF(circle.center().x() - dot / 2, circle.center().y() - dot / 2, dot, dot));
    } else {
        painter->setPen(QPen(outlineColor(enabled), 1));
        painter->setBrush(enabled ? OrvaneColor::background() : OrvaneColor::fillQuiet());
        painter->drawEllipse(circle);
    }
    painter->restore();
}

// A stepper's frame in the text fields' colours: the platform draws it a shade darker than the
// window, which in the dark appearance cannot be told from the window.
// A stepper, date field or picker in the look of the text fields: the field's tint under what
// the platform draws, and its frame over it (the accent while it has focus).
void drawFieldFill(const QStyleOptionComplex* option, QPainter* painter) {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(OrvaneColor::fieldFill());
    painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), OrvaneRadius::sm,
                             OrvaneRadius::sm);
    painter->restore();
}

void drawFieldFrame(const QStyleOptionComplex* option, QPainter* painter) {
    const bool focused = (option->state & QStyle::State_HasFocus) && (option->state & QStyle::State_Enabled);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(focused ? OrvaneColor::accent() : OrvaneColor::borderStrong(), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), OrvaneRadius::sm,
                             OrvaneRadius::sm);
    painter->restore();
}

// Clear pixels the platform leaves between a button's icon and its text: a push button's
// label 3 (2 when the icon follows the text), a tool button's 2 (its icon is centred in 4
// more than its width). Under a style sheet neither can be changed, so the icon carries the
// rest as transparent margin on the side of the text.
int platformIconGap(const QAbstractButton* button) {
    if (qobject_cast<const QPushButton*>(button))
        return button->layoutDirection() == Qt::RightToLeft ? 2 : 3;
    if (const auto* tool = qobject_cast<const QToolButton*>(button))
        return tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon ? 2 : -1;
    return -1;
}

} // namespace

void OrvaneStyle::spaceIconFromText(QAbstractButton* button) {
    static const char* const spacedKey = "orvaneSpacedIcon";
    const QIcon icon = button->icon();
    if (icon.isNull() || button->text().isEmpty())
        return;
    const int gap = platformIconGap(button);
    const int pad = OrvaneSpacing::sm - gap;
    if (gap < 0 || pad <= 0 || button->property(spacedKey).toLongLong() == icon.cacheKey())
        return;
    const QSize size = icon.actualSize(button->iconSize());
    if (size.isEmpty())
        return;
    // The margin goes between icon and text: after the icon, or before it when the icon
    // follows the text (a right-to-left button, as the external-link mark is).
    const int offset = button->layoutDirection() == Qt::RightToLeft ? pad : 0;
    QIcon spaced;
    for (const qreal ratio : {1.0, 2.0}) {
        const QPixmap source = icon.pixmap(size, ratio);
        QPixmap padded(QSize(size.width() + pad, size.height()) * ratio);
        padded.setDevicePixelRatio(ratio);
        padded.fill(Qt::transparent);
        QPainter painter(&padded);
        painter.drawPixmap(QPointF(offset, 0), source);
        painter.end();
        spaced.addPixmap(padded);
    }
    button->setIcon(spaced);
    button->setIconSize(QSize(size.width() + pad, size.height()));
    button->setProperty(spacedKey, button->icon().cacheKey());
}

OrvaneStyle::OrvaneStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void OrvaneStyle::drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                               bool enabled, const QString& text, QPalette::ColorRole textRole) const {
    if (text.isEmpty())
        return;
    // As the base style sets the pen: the role's brush, the pen's width kept.
    const QPen saved = painter->pen();
    if (textRole != QPalette::NoRole)
        painter->setPen(QPen(palette.brush(textRole), saved.widthF()));
    const bool drawn = drawTextLine(*painter, rect, flags, text);
    painter->setPen(saved);
    if (!drawn)
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
}

void OrvaneStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    if (const QWidget* kept = ControlSheets::sharedRulesOf(widget)) {
        kept->style()->drawControl(element, option, painter, kept);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QSize OrvaneStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                    const QWidget* widget) const {
    if (const QWidget* kept = ControlSheets::sharedRulesOf(widget))
        return kept->style()->sizeFromContents(type, option, size, kept);
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

QRect OrvaneStyle::subElementRect(SubElement element, const QStyleOption* option,
                                  const QWidget* widget) const {
    if (const QWidget* kept = ControlSheets::sharedRulesOf(widget))
        return kept->style()->subElementRect(element, option, kept);
    return QProxyStyle::subElementRect(element, option, widget);
}

int OrvaneStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const {
    if (const QWidget* kept = ControlSheets::sharedRulesOf(widget))
        return kept->style()->styleHint(hint, option, kept, returnData);
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void OrvaneStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
    if (const QWidget* kept = ControlSheets::sharedRulesOf(widget)) {
        kept->style()->drawPrimitive(element, option, painter, kept);
        return;
    }
    switch (element) {
    case PE_PanelLineEdit:
        // The editor inside a stepper, date field or picker is clear: the box around it draws
        // the field's fill, which the platform's base would cover.
        if (widget && widget->parentWidget() &&
            (qobject_cast<const QAbstractSpinBox*>(widget->parentWidget()) ||
             qobject_cast<const QComboBox*>(widget->parentWidget())))
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    case PE_IndicatorCheckBox:
    case PE_IndicatorItemViewItemCheck:
        drawCheckBox(option, painter);
        return;
    case PE_IndicatorRadioButton:
        drawRadio(option, painter);
        return;
    case PE_FrameFocusRect:
        // Keyboard focus shows as the focus ring, drawn once for every control.
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void OrvaneStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
    if (control == CC_SpinBox || control == CC_ComboBox) {
        // The platform draws the buttons and the arrow on a clear ground and no frame of its
        // own (its base is the window's, the same as a sheet's in the dark); the field's tint
        // and frame go on the surface beneath, as a text field's do.
        const bool framed = [option] {
            if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option))
                return spin->frame;
            if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option))
                return combo->frame;
            return false;
        }();
        if (!framed) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const auto clear = [](QStyleOptionComplex& copy) {
            for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
                copy.palette.setColor(role, Qt::transparent);
            // The platform makes its button colour opaque (a clear one turns black): it gets the
            // field's tint as it looks over the window.
            const QColor under = OrvaneColor::windowBackground();
            const QColor tint = OrvaneColor::fieldFill();
            const qreal a = tint.alphaF();
            copy.palette.setColor(QPalette::Button,
                                  QColor::fromRgbF(under.redF() * (1 - a) + tint.redF() * a,
                                                   under.greenF() * (1 - a) + tint.greenF() * a,
                                                   under.blueF() * (1 - a) + tint.blueF() * a));
        };
        drawFieldFill(option, painter);
        if (const auto* spin = qstyleoption_cast<const QStyleOptionSpinBox*>(option)) {
            QStyleOptionSpinBox copy(*spin);
            clear(copy);
            QProxyStyle::drawComplexControl(control, &copy, painter, widget);
        } else if (const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option)) {
            QStyleOptionComboBox copy(*combo);
            clear(copy);
            QProxyStyle::drawComplexControl(control, &copy, painter, widget);
        }
        drawFieldFrame(option, painter);
        return;
    }
    const QRect bounds = option->rect;
    const int rows = PaintBands::rectangles;
    if (control != CC_ScrollBar || bounds.height() <= rows ||
        painter->transform().type() > QTransform::TxTranslate) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // A tall scroll bar, drawn a band at a time into a picture of a few rows, so the painter
    // never hands its fills to other threads (PaintBands). The groove covers the bar with opaque
    // colour, so the bands show exactly what one drawing would. Clips cannot make the bands:
    // the platform style sets clips of its own. The bands are kept as one picture for what the
    // bar shows: a page made anew on every switch paints the same bar again.
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    const bool keep = slider && qApp && QThread::currentThread() == qApp->thread();
    const QByteArray key = keep ? scrollBarKey(*slider) : QByteArray();
    const QImage* picture = keep ? keptScrollBar(key) : nullptr;
    QImage drawn;
    if (!picture) {
        drawn = QImage(bounds.width(), bounds.height(), QImage::Format_ARGB32_Premultiplied);
        QImage band(bounds.width(), rows, QImage::Format_ARGB32_Premultiplied);
        for (int top = bounds.top(); top <= bounds.bottom(); top += rows) {
            band.fill(Qt::transparent);
            {
                QPainter bandPainter(&band);
                bandPainter.translate(-bounds.left(), -top);
                QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
            }
            QPainter copy(&drawn);
            copy.setCompositionMode(QPainter::CompositionMode_Source);
            copy.drawImage(QPoint(0, top - bounds.top()), band);
        }
        picture = keep ? keepScrollBar(key, std::move(drawn)) : &drawn;
    }
    for (int top = bounds.top(); top <= bounds.bottom(); top += rows)
        painter->drawImage(
            QPoint(bounds.left(), top), *picture,
            QRect(0, top - bounds.top(), bounds.width(), std::min(rows, bounds.bottom() + 1 - top)));
}

namespace {

// A pop-up menu takes the pointer while it is open, so the button that opened it never hears
// that the pointer left: after a choice made below the button, it kept its hover frame, which
// reads as still pressed. Once a menu has closed, a tool button that believes the pointer is
// over it when it is not is told otherwise.
void forgetStaleHover() {
    const QPoint pointer = QCursor::pos();
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* button = qobject_cast<QToolButton*>(widget);
        if (!button || !button->testAttribute(Qt::WA_UnderMouse) || !button->isVisible())
            continue;
        if (button->rect().contains(button->mapFromGlobal(pointer)))
            continue;
        button->setAttribute(Qt::WA_UnderMouse, false);
        button->update();
    }
}

} // namespace

void OrvaneStyle::polish(QWidget* widget) {
    // A control takes the look's rules as its own sheet, which polishes it again under them;
    // the rest below does the same each time.
    ControlSheets::apply(widget);
    QProxyStyle::polish(widget);
    // Not from inside the sheet's polish: the icon size asked there is worked out from the
    // sheet's rules and thrown away as that polish ends; the polish around it asks again.
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !ControlSheets::isGiving(widget))
        spaceIconFromText(button);
    // Installing the same filter again replaces it, so polishing twice watches once.
    if (qobject_cast<QMenu*>(widget))
        widget->installEventFilter(this);
    // A stepper or picker passed by the wheel on a scrolling page must not change under it:
    // the wheel steps it only once it has focus (which the wheel itself no longer gives).
    if (takesWheelOnlyWithFocus(widget)) {
        if (widget->focusPolicy() == Qt::WheelFocus)
            widget->setFocusPolicy(Qt::StrongFocus);
        widget->installEventFilter(this);
    }
}

bool OrvaneStyle::takesWheelOnlyWithFocus(const QWidget* widget) {
    return qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget);
}

void OrvaneStyle::unpolish(QWidget* widget) {
    if (qobject_cast<QMenu*>(widget) || takesWheelOnlyWithFocus(widget))
        widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool OrvaneStyle::eventFilter(QObject* watched, QEvent* event) {
    // After the menu's own hiding is done, and the pointer's grab with it.
    if (event->type() == QEvent::Hide && qobject_cast<QMenu*>(watched))
        QTimer::singleShot(0, this, &forgetStaleHover);
    // Ignored, the turn goes on to the scroll area behind the control.
    if (event->type() == QEvent::Wheel && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (takesWheelOnlyWithFocus(widget) && !widget->hasFocus()) {
            event->ignore();
            return true;
        }
    }
    return QProxyStyle::eventFilter(watched, event);
}

QIcon OrvaneStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                const QWidget* widget) const {
    switch (standardIcon) {
    case SP_ToolBarHorizontalExtensionButton:
        return OrvaneSymbols::icon(QStringLiteral("chevron.right"),
                                   QApplication::palette().color(QPalette::ButtonText));
    case SP_ToolBarVerticalExtensionButton:
        return OrvaneSymbols::icon(QStringLiteral("chevron.down"),
                                   QApplication::palette().color(QPalette::ButtonText));
    case SP_LineEditClearButton: {
        // The theme's icon differs by direction, which the option gives, else the application.
        const Qt::LayoutDirection direction = option ? option->direction : QGuiApplication::layoutDirection();
        const QString key = QIcon::themeName() + (direction == Qt::RightToLeft ? u'<' : u'>');
        auto kept = m_clearButtons.constFind(key);
        if (kept == m_clearButtons.constEnd())
            kept = m_clearButtons.insert(key, QProxyStyle::standardIcon(standardIcon, option, widget));
        return *kept;
    }
    default:
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    }
}

int OrvaneStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    if (const QWidget* kept = ControlSheets::sharedRulesOf(widget))
        return kept->style()->pixelMetric(metric, option, kept);
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return indicatorSize;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

} // namespace orvane
