#include "design/theme/ButtonKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QRadioButton>

namespace orvane {

ButtonKeys& ButtonKeys::install() {
    static ButtonKeys* keys = new ButtonKeys(QCoreApplication::instance());
    return *keys;
}

ButtonKeys::ButtonKeys(QObject* parent)
    : QObject(parent) {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

QAbstractButton* ButtonKeys::pressedBy(const QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return nullptr;
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return nullptr;
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    if (!button || !button->isEnabled() || !button->isVisible() || qobject_cast<QCheckBox*>(button) ||
        qobject_cast<QRadioButton*>(button))
        return nullptr;
    return button;
}

bool ButtonKeys::eventFilter(QObject* watched, QEvent* event) {
    // Taken as the key leaves the button unread, on its way up: a button that answers Return
    // itself (a row that opens, a dialog's auto-default button) keeps doing so, and a dialog
    // around it, which would press its default button instead, does not see the key.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    QAbstractButton* button = pressedBy(key);
    if (!button || watched == button || !static_cast<QWidget*>(watched)->isAncestorOf(button))
        return QObject::eventFilter(watched, event);
    if (!key->isAutoRepeat())
        button->click();
    return true;
}

} // namespace orvane
