#pragma once

#include <QObject>

class QAbstractButton;
class QKeyEvent;

namespace orvane {

// Return and the keypad's Enter press the focused button, as Space does, in every window: a
// GNOME or KDE user presses Return on a button. Check boxes and radio buttons keep Space alone,
// so Return in a form still reaches the form; keys in text fields are not touched, so a sheet's
// default button still answers Return there. One object on the application does this.
class ButtonKeys : public QObject {
    Q_OBJECT
public:
    // Watches the application; safe to call more than once.
    static ButtonKeys& install();

    // The button `event` presses: the focused push or tool button, enabled, for an unmodified
    // Return or Enter. Null for any other key or control.
    static QAbstractButton* pressedBy(const QKeyEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ButtonKeys(QObject* parent);
};

} // namespace orvane
