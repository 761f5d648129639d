#pragma once

#include <optional>
#include <QFuture>
#include <QImage>
#include <QList>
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
    ~FirstPaintWatch() override;

    // Whether painting `painted` shows such a screen of `window`.
    static bool showsUsableScreen(const MainWindowView& window, const QWidget* painted);

    // Whether painting `painted` shows such a screen with its content: for the Focus page, what
    // its store loaded rather than the empty page before it.
    static bool showsContent(const MainWindowView& window, const QWidget* painted);

    // The start-up measures: the process ends right after the first paint of a usable screen,
    // before the deferred work and without tearing anything down; or right after the first
    // paint of that screen's content.
    void exitAfterUsablePaint() { m_exit = Exit::afterUsablePaint; }
    void exitAfterContentPaint() { m_exit = Exit::afterContentPaint; }

    // Whether `window`'s screen can be painted whole now: a usable screen, for the Focus page
    // with what its store loaded, and the sidebar with its counts. It need not be shown.
    static bool readyToShow(const MainWindowView& window);

    // Shows the window now, while its page loads, and holds its exposure until its screen is
    // ready (readyToShow), or `patienceMs` after this call at the latest, so that its first
    // picture is the page with its content rather than a loading row replaced a moment later;
    // the window manager maps it meanwhile. A window already shown is left as it is.
    void showWhenReady(int patienceMs = 200);

    // When the page is ready before the window manager has mapped the window, this thread has
    // a few milliseconds with nothing to do. The Focus page's cards and rows keep pictures of
    // what they draw; they are drawn meanwhile, one per turn of the event loop, until the window
    // is exposed, so that its paint finds them drawn. These are the pieces, in the order the
    // paint draws them, and the drawing of one on a picture of the window's `format`.
    static QList<QPointer<QWidget>> piecesToDrawAhead(const MainWindowView& window);
    static void drawAhead(QWidget& piece, QImage::Format format);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    // Ends the hold on the window's exposure: paints it if it was exposed meanwhile.
    void releaseExposure();
    void drawAheadWhileMapped();
    void drawNextAhead();

    QPointer<MainWindowView> m_window;
    enum class Exit { never, afterUsablePaint, afterContentPaint };

    QTimer* m_patience;
    QTimer* m_showing = nullptr;
    Exit m_exit = Exit::never;
    bool m_released = false;
    QFuture<void> m_imageAhead;
    // The kind of picture the window is painted on, once its picture memory is made.
    std::optional<QImage::Format> m_imageFormat;
    QList<QPointer<QWidget>> m_ahead;
    bool m_drawingAhead = false;
    // While the window is shown and its page not yet ready, its exposure waits.
    bool m_holdingExpose = false;
    bool m_exposeHeld = false;
};

} // namespace orvane
