#include "app/shell/MenuBarKeys.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

namespace orvane::MenuBarKeys {

namespace {

class KeyWatch : public QObject {
public:
    explicit KeyWatch(QMenuBar* bar)
        : QObject(bar)
        , m_bar(bar) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Shortcut:
            if (watched == m_bar)
                keepSelection();
            break;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt && watched != m_bar)
                keepSelection();
            else if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && qobject_cast<QMenu*>(watched))
                escaped(watched);
            break;
        case QEvent::FocusIn:
            if (watched == m_bar && static_cast<QFocusEvent*>(event)->reason() == Qt::MenuBarFocusReason)
                restoreSelection();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Taking the keyboard, the bar takes the focus, and a line field drops its selection as it
    // loses the focus: the Edit menu would find nothing to copy or cut.
    void keepSelection() {
        if (QWidget* focused = QApplication::focusWidget(); focused && focused != m_bar)
            m_before = focused;
        m_field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        m_start = m_field ? m_field->selectionStart() : -1;
        m_length = m_field ? m_field->selectionLength() : 0;
    }
    void restoreSelection() {
        if (m_field && m_start >= 0 && m_length > 0 && !m_field->hasSelectedText())
            m_field->setSelection(m_start, m_length);
        m_field = nullptr;
    }
    void escaped(QObject* menu) {
        // Only the menu that has the keyboard: Esc in an open submenu closes just the submenu.
        if (menu != QApplication::activePopupWidget())
            return;
        // The menu hands the keyboard to the bar as it closes: the focus goes back to where it
        // was, and the bar, losing it, ends its keyboard mode.
        QPointer<QMenuBar> bar(m_bar);
        QPointer<QWidget> before(m_before);
        QTimer::singleShot(0, m_bar, [bar, before] {
            // The window's own focus, which it has again once it is active again.
            if (!bar || QApplication::activePopupWidget() || bar->window()->focusWidget() != bar)
                return;
            if (before && before->isVisible() && before->window() == bar->window())
                before->setFocus(Qt::MenuBarFocusReason);
            else
                bar->clearFocus();
        });
    }

    QMenuBar* m_bar;
    QPointer<QWidget> m_before;
    QPointer<QLineEdit> m_field;
    int m_start = -1;
    int m_length = 0;
};

} // namespace

void install(QMenuBar* bar) {
    auto* watch = new KeyWatch(bar);
    bar->installEventFilter(watch);
    if (QWidget* window = bar->window(); window && window != bar)
        window->installEventFilter(watch);
    for (QAction* action : bar->actions()) {
        if (QMenu* menu = action->menu())
            menu->installEventFilter(watch);
    }
}

} // namespace orvane::MenuBarKeys
