#pragma once

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace orvane {

// Shows a sheet inside its window rather than as a window of its own: the sheet floats over a
// dimmed backdrop that covers the whole window. While the sheet is up the rest of the window
// takes neither clicks, nor keys, nor its menu shortcuts, so Tab stays within the sheet; when the
// sheet hides, the window is usable again and the keyboard goes back to the control that had it.
// A click on the backdrop rejects the sheet, as Esc does.
class SheetOverlay : public QWidget {
    Q_OBJECT
public:
    enum class Placement { top, centre };

    // Turns `sheet` into a child of `host`'s window and shows it there. The backdrop follows the
    // sheet: it shows with it, hides with it and is deleted with it.
    static SheetOverlay* present(QDialog* sheet, QWidget* host, Placement placement = Placement::centre);
    // The backdrop of a sheet shown by present(), or null.
    static SheetOverlay* of(const QWidget* sheet);
    // Gives the keyboard to the window's main control (its page's list, say) when the control
    // that had it before the sheet is gone; false when there is none, and the window keeps it.
    using FocusFallback = std::function<bool(QWidget* window)>;
    static void setFocusFallback(FocusFallback fallback);

    QDialog* sheet() const { return m_sheet; }
    // Where the sheet goes in a window of `area`: centred across, near the top or in the middle,
    // and never larger than the window less a margin; near the top, no lower than it is high.
    static QRect placement(const QRect& area, QSize sheet, QSize minimum, Placement placement);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    SheetOverlay(QDialog* sheet, QWidget* window, Placement placement);
    void cover();
    void block();
    void lift();
    static FocusFallback& focusFallback();

    QPointer<QDialog> m_sheet;
    const QObject* m_sheetObject; // for telling its events apart only; never used to reach it
    QPointer<QWidget> m_window;
    Placement m_placement;
    // A sheet given no size of its own takes its layout's, now and as that changes.
    bool m_followsHint;
    QSize m_wanted;
    QPointer<QWidget> m_returnFocus;
    QList<QPointer<QWidget>> m_disabled;
    bool m_blocking = false;
};

// A question asked in its window, in the same style: a title that wraps rather than being cut,
// the message, and two buttons. Returns true for the accepting button. Runs its own event loop
// until answered, like a modal dialog. The prompt is the window's child named "SheetPrompt".
// The same question without waiting for it: shown at once, it answers through the dialog's
// `finished` (accepted for the accepting button, "SheetPromptAccept") and is the caller's to
// delete once answered.
QDialog* promptInWindow(QWidget* host, const QString& title, const QString& message,
                        const QString& acceptLabel, const QString& rejectLabel, bool destructive);
bool askInWindow(QWidget* host, const QString& title, const QString& message, const QString& acceptLabel,
                 const QString& rejectLabel, bool destructive);

} // namespace orvane
