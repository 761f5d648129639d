#pragma once

#include <QObject>
#include <QPointer>

class QTimer;
class QWidget;

namespace orvane {

class MainWindowView;

// Ends start-up's hold on deferred work (AfterFirstPaint) once the main window has painted a
// screen the person can use: a section's page or an item page, or the sign-in, account or
// settings screen; not the launch surface or a loading row. A window that paints nothing of
// the kind within `patienceMs` of its first paint (a slow workspace, say) ends the hold then,
// and one never painted ends it five seconds after the watch began.
class FirstPaintWatch : public QObject {
public:
    explicit FirstPaintWatch(MainWindowView* window, int patienceMs = 1000, QObject* parent = nullptr);

    // Whether painting `painted` shows such a screen of `window`.
    static bool showsUsableScreen(const MainWindowView& window, const QWidget* painted);

    // The start-up measure: the process ends right after the first paint of a usable screen,
    // before the deferred work and without tearing anything down.
    void exitAfterUsablePaint() { m_exit = true; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    QPointer<MainWindowView> m_window;
    QTimer* m_patience;
    bool m_exit = false;
};

} // namespace orvane
