#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QPixmapCache>
#include <QString>

namespace orvane {

// The platform symbol names the views use, drawn from the bundled icon set.
class OrvaneSymbols {
public:
    // The bundled picture for a symbol name; empty when the table has no row for it.
    static QString resourcePath(const QString& symbol);
    static bool has(const QString& symbol) { return !resourcePath(symbol).isEmpty(); }
    // Why no symbol can be drawn in this installation (its pictures module is missing or cannot
    // be loaded), naming the module's file; empty while they can. Known without loading the
    // module, so the views that draw symbols can say it where the symbols would be.
    static QString unavailableReason();
    // The symbol in one colour, `size` points square, for the given device pixel ratio.
    static QPixmap pixmap(const QString& symbol, int size, const QColor& color, qreal devicePixelRatio = 1.0);
    static QIcon icon(const QString& symbol, const QColor& color, int size = 16);
    // The picture kept under `key` in the application's pixmap cache, drawn by `draw` the first
    // time. On another thread than the application's, where that cache may not be used, it is
    // drawn each time; `draw` is told which thread it is on.
    template <class Draw>
    static QPixmap kept(const QString& key, const Draw& draw) {
        const bool mainThread = onMainThread();
        QPixmap pixmap;
        if (mainThread && QPixmapCache::find(key, &pixmap))
            return pixmap;
        pixmap = draw(mainThread);
        if (mainThread)
            QPixmapCache::insert(key, pixmap);
        return pixmap;
    }
    static bool onMainThread();
    // Parses every bundled picture on a worker thread, so the first window's rows and buttons
    // draw their symbols without parsing them on the main thread. A picture asked for before
    // its turn is parsed where it is asked for, as without this.
    static void parseAhead();
};

} // namespace orvane
