#include "app/shell/FirstPaintWatch.h"

#include "api/core/WorkerPool.h"
#include "app/pages/FocusView.h"
#include "app/pages/ItemPageView.h"
#include "app/pages/SectionRootView.h"
#include "app/shell/MainWindowView.h"
#include "app/shell/SidebarView.h"
#include "kit/platform/AfterFirstPaint.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <QAbstractEventDispatcher>
#include <QBackingStore>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QExposeEvent>
#include <QImage>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>
#include <QTimer>
#include <QWindow>
#include <utility>

namespace orvane {

namespace {

constexpr int neverPaintedMs = 5000;

// Whether the window's screen is one the person can use, where the screen alone decides: not
// the launch surface; the sign-in, account and settings screens. Nothing for the main screen,
// where it depends on the page.
std::optional<bool> screenIsUsable(const MainWindowView& window) {
    switch (window.currentScreen()) {
    case MainWindowView::Screen::launch:
        return false;
    case MainWindowView::Screen::signIn:
    case MainWindowView::Screen::gate:
    case MainWindowView::Screen::settings:
        return true;
    case MainWindowView::Screen::main:
        break;
    }
    return std::nullopt;
}

// The window's picture memory, made while the window is built and its stores load: the first
// paint would otherwise make it, then wait for the system to hand it over page by page as it
// fills the window. A worker asks for every page of it meanwhile; nothing it writes is shown, as
// the whole window is painted over before its first flush. The memory is made anew only when a
// paint finds the window's size changed, so it stays until then; the worker is waited for before
// the window is shown or made again.
QFuture<void> prepareWindowImage(QWidget& window, std::optional<QImage::Format>& format) {
    (void)window.winId();
    QBackingStore* store = window.backingStore();
    if (!store)
        return {};
    if (store->size() != window.size())
        store->resize(window.size());
    store->beginPaint(QRect(QPoint(), window.size()));
    QPaintDevice* device = store->paintDevice();
    const auto* image =
        device && device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
    // Not bits(): that would copy a picture shared with anyone else.
    auto* bits = image ? const_cast<uchar*>(image->constBits()) : nullptr;
    const qsizetype bytes = image ? image->sizeInBytes() : 0;
    if (image)
        format = image->format();
    store->endPaint();
    if (!bits || bytes <= 0)
        return {};
    return QtConcurrent::run(WorkerPool::instance(), [bits, bytes] {
        constexpr qsizetype page = 4096;
        for (qsizetype at = 0; at < bytes; at += page)
            bits[at] = 0;
        bits[bytes - 1] = 0;
    });
}

} // namespace

FirstPaintWatch::FirstPaintWatch(MainWindowView* window, int patienceMs, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_patience(new QTimer(this)) {
    m_patience->setSingleShot(true);
    m_patience->setInterval(patienceMs);
    connect(m_patience, &QTimer::timeout, this, [] { AfterFirstPaint::release(); });
    // A window that is never painted (kept off screen by the desktop, say) holds nothing for long.
    QTimer::singleShot(neverPaintedMs, this, [] { AfterFirstPaint::release(); });
    QCoreApplication::instance()->installEventFilter(this);
}

bool FirstPaintWatch::showsUsableScreen(const MainWindowView& window, const QWidget* painted) {
    if (!painted || painted->window() != &window)
        return false;
    if (const std::optional<bool> screen = screenIsUsable(window))
        return *screen;
    for (const QWidget* widget = painted; widget; widget = widget->parentWidget()) {
        if (qobject_cast<const ItemPageView*>(widget))
            return true;
        if (const auto* root = qobject_cast<const SectionRootView*>(widget->parentWidget()))
            return root->content() == widget && root->shown() != SectionRootView::Shown::loading;
    }
    return false;
}

bool FirstPaintWatch::showsContent(const MainWindowView& window, const QWidget* painted) {
    if (!showsUsableScreen(window, painted))
        return false;
    for (const QWidget* widget = painted; widget; widget = widget->parentWidget()) {
        if (const auto* focus = qobject_cast<const FocusView*>(widget))
            return focus->showsContent();
    }
    return true;
}

bool FirstPaintWatch::readyToShow(const MainWindowView& window) {
    if (const std::optional<bool> screen = screenIsUsable(window))
        return *screen;
    // The sidebar's counts are part of the picture: none of them arrives a frame later.
    for (const SidebarView* sidebar : window.findChildren<SidebarView*>()) {
        if (sidebar->isVisibleTo(&window) && !sidebar->badgesSettled())
            return false;
    }
    // The page in front: the one section page or item page that showing the window shows.
    for (const ItemPageView* page : window.findChildren<ItemPageView*>()) {
        if (page->isVisibleTo(&window))
            return true;
    }
    for (const SectionRootView* root : window.findChildren<SectionRootView*>()) {
        if (root->content() && root->isVisibleTo(&window) && showsContent(window, root->content()))
            return true;
    }
    return false;
}

void FirstPaintWatch::showWhenReady(int patienceMs) {
    if (!m_window)
        return;
    delete m_showing;
    m_showing = nullptr;
    if (m_window->isVisible())
        return;
    m_imageAhead = prepareWindowImage(*m_window, m_imageFormat);
    // The window manager takes a few milliseconds to map a window, in which this thread would
    // have nothing to do: the window is shown now, while its page loads, and its exposure is
    // held until the page is ready, so that its first picture is still the page with its content.
    m_holdingExpose = true;
    m_window->show();
    m_showing = new QTimer(this);
    // Looked at whenever the event loop has nothing left to do (the stores answer through it,
    // and the window's own signals do not say when its page has what it loaded), and every
    // couple of milliseconds while it stays busy.
    m_showing->setInterval(2);
    m_showing->setTimerType(Qt::PreciseTimer);
    auto since = std::make_shared<QElapsedTimer>();
    since->start();
    const auto look = [this, since, patienceMs] {
        if (!m_showing || !m_showing->isActive())
            return;
        if (!m_window || !m_window->isVisible() || readyToShow(*m_window) || since->elapsed() >= patienceMs) {
            m_showing->stop();
            releaseExposure();
        }
    };
    connect(m_showing, &QTimer::timeout, this, look);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, m_showing, look);
    m_showing->start();
}

void FirstPaintWatch::releaseExposure() {
    if (!m_holdingExpose)
        return;
    m_holdingExpose = false;
    const bool held = std::exchange(m_exposeHeld, false);
    // The picture memory is painted on from here on.
    m_imageAhead.waitForFinished();
    QWindow* handle = m_window && m_window->isVisible() ? m_window->windowHandle() : nullptr;
    if (!handle)
        return;
    if (held && handle->isExposed()) {
        // The whole window: everything in it is painted anew for its first picture.
        QExposeEvent exposed(QRegion(QRect(QPoint(), handle->size())));
        QCoreApplication::sendEvent(handle, &exposed);
        return;
    }
    drawAheadWhileMapped();
}

FirstPaintWatch::~FirstPaintWatch() {
    m_imageAhead.waitForFinished();
}

QList<QPointer<QWidget>> FirstPaintWatch::piecesToDrawAhead(const MainWindowView& window) {
    QList<QPointer<QWidget>> pieces;
    for (const FocusView* focus : window.findChildren<FocusView*>()) {
        if (!focus->isVisibleTo(&window))
            continue;
        for (const FocusView::Item& item : focus->focusOrder()) {
            // Only what the window shows: a row scrolled out of view is not painted.
            if (QWidget* piece = focus->cardOrRow(item);
                piece && piece->isVisibleTo(&window) && !piece->visibleRegion().isEmpty())
                pieces.append(piece);
        }
    }
    return pieces;
}

void FirstPaintWatch::drawAhead(QWidget& piece, QImage::Format format) {
    if (piece.size().isEmpty())
        return;
    // On the window's own kind of picture, at its ratio, on a whole pixel: the pictures the piece
    // keeps are then the ones the window's paint takes.
    const qreal ratio = piece.devicePixelRatioF();
    QImage scratch(piece.size() * ratio, format);
    scratch.setDevicePixelRatio(ratio);
    // Its own painter, begun as the window's is for a widget: in the widget's text direction.
    QPainter painter(&scratch);
    painter.setLayoutDirection(piece.layoutDirection());
    piece.render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
}

void FirstPaintWatch::drawAheadWhileMapped() {
    m_ahead = m_window && m_imageFormat ? piecesToDrawAhead(*m_window) : QList<QPointer<QWidget>>();
    if (!m_ahead.isEmpty())
        QTimer::singleShot(0, this, &FirstPaintWatch::drawNextAhead);
}

void FirstPaintWatch::drawNextAhead() {
    // Once the window is exposed its paint comes next, and draws what is left itself.
    const QWindow* handle = m_window ? m_window->windowHandle() : nullptr;
    if (m_released || !handle || handle->isExposed() || m_ahead.isEmpty() || !m_imageFormat) {
        m_ahead.clear();
        return;
    }
    const QPointer<QWidget> piece = m_ahead.takeFirst();
    if (piece && piece->isVisibleTo(m_window)) {
        m_drawingAhead = true;
        drawAhead(*piece, *m_imageFormat);
        m_drawingAhead = false;
    }
    QTimer::singleShot(0, this, &FirstPaintWatch::drawNextAhead);
}

bool FirstPaintWatch::eventFilter(QObject* watched, QEvent* event) {
    // A piece drawn ahead is not the window's paint.
    if (m_drawingAhead)
        return false;
    if (m_holdingExpose && event->type() == QEvent::Expose && m_window &&
        watched == m_window->windowHandle()) {
        m_exposeHeld = true;
        return true;
    }
    // Shown or made again (a new parent, new window flags), the window's picture may be painted
    // or taken down; shown while its exposure is held, it is not painted before the release.
    if (watched == m_window && m_imageAhead.isValid() &&
        ((event->type() == QEvent::Show && !m_holdingExpose) || event->type() == QEvent::ParentAboutToChange))
        m_imageAhead.waitForFinished();
    if (event->type() != QEvent::Paint || !watched->isWidgetType() || !m_window)
        return false;
    const auto* widget = static_cast<const QWidget*>(watched);
    if (widget->window() != m_window)
        return false;
    if (!m_released) {
        if (!showsUsableScreen(*m_window, widget)) {
            if (AfterFirstPaint::holding() && !m_patience->isActive())
                m_patience->start();
            return false;
        }
        m_released = true;
        m_patience->stop();
        // The rest of the window is painted in the same pass; the exit comes right after it,
        // ahead of the deferred work (posted first, so it runs first).
        if (m_exit == Exit::afterUsablePaint ||
            (m_exit == Exit::afterContentPaint && showsContent(*m_window, widget))) {
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
            m_exit = Exit::never;
        }
        AfterFirstPaint::release();
    }
    if (m_exit == Exit::afterContentPaint) {
        if (!showsContent(*m_window, widget))
            return false;
        QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
    }
    QCoreApplication::instance()->removeEventFilter(this);
    return false;
}

void FirstPaintWatch::customEvent(QEvent*) {
    std::fflush(nullptr);
    std::_Exit(0);
}

} // namespace orvane
