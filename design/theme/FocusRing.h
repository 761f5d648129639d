#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace orvane {

// The keyboard focus ring of every control: an outline in the accent token around the
// widget that took focus from the keyboard (Tab, Shift+Tab, a mnemonic). A click hides it,
// as the platform's own rings do, and the next keyboard move brings it back. One object on
// the application does this for every window, custom-drawn controls included.
class FocusRing : public QObject {
    Q_OBJECT
public:
    // Watches the application; safe to call more than once.
    static FocusRing& install();

    // The control that shows the ring now, if any.
    QWidget* target() const;
    // The drawn ring, a child of the target that covers it; null while no ring shows.
    QWidget* ringWidget() const;

    static constexpr int width = 2;

    // A ring drawn on `target` for as long as it lives, whatever has the focus: for pictures of
    // the focused state of several controls at once (the gallery).
    static QWidget* drawOn(QWidget* target);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FocusRing(QObject* parent);
    void show(QWidget* target);
    void hide();

    QPointer<QWidget> m_target;
    QPointer<QWidget> m_ring;
};

} // namespace orvane
