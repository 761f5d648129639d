/*
 * Maps symbol names to bundled SVG pictures and paints them in one wanted colour, as pixmaps or as
 * icons that draw when asked. A name goes through the table to a resource path, the pictures
 * module parses that file, and `pixmap` renders it, tints it and hands the work to `kept` under a
 * key describing the result. Parsed documents stay with the main thread, and a background job can
 * parse them early and pass them over through a map guarded by a mutex. Other threads parse a
 * document of their own for each drawing. Icons hold just name, colour and size, and come back to
 * `pixmap` when shown.
 */
#include "design/theme/OrvaneSymbols.h"

#include "api/core/ThreadPlacement.h"
#include "api/core/WorkerPool.h"
#include "platform/BackendModule.h"
#include "platform/VectorPictureModule.h"

#include <algorithm>
#include <memory>
#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QIconEngine>
#include <QMutex>
#include <QPainter>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>
#include <QtConcurrent/QtConcurrentRun>
#include <QThread>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// The one table from the symbol names that the views use to the bundled pictures.
const QHash<QString, QString>& symbolTable() {
    // Built on the first call and only read afterwards, so worker threads may look names up
    // without a lock. Several names may share one picture: both `paperplane` and `paperplane.fill`
    // give `mail-send`.
    static const QHash<QString, QString> table = {
        {u"person.2"_s, u"system-users"_s},
        {u"person"_s, u"avatar-default"_s},
        {u"person.crop.circle"_s, u"avatar-default"_s},
        {u"shippingbox"_s, u"package-x-generic"_s},
        {u"cylinder.split.1x2"_s, u"drive-harddisk"_s},
        {u"chevron.left.forwardslash.chevron.right"_s, u"applications-engineering"_s},
        {u"globe"_s, u"web-browser"_s},
        {u"bolt"_s, u"thunderbolt"_s},
        {u"target"_s, u"find-location"_s},
        {u"safari"_s, u"emoji-travel"_s},
        {u"leaf"_s, u"emoji-nature"_s},
        {u"square.3.layers.3d"_s, u"view-paged"_s},
        {u"paperplane"_s, u"mail-send"_s},
        {u"paperplane.fill"_s, u"mail-send"_s},
        {u"briefcase"_s, u"applications-utilities"_s},
        {u"chevron.up"_s, u"pan-up"_s},
        {u"chevron.down"_s, u"pan-down"_s},
        {u"chevron.right"_s, u"pan-end"_s},
        {u"chevron.left"_s, u"pan-start"_s},
        {u"chevron.backward"_s, u"pan-start"_s},
        {u"pencil.line"_s, u"document-edit"_s},
        {u"sidebar.trailing"_s, u"sidebar-show-right"_s},
        {u"sparkles"_s, u"orvane-sparkles"_s},
        {u"xmark"_s, u"window-close"_s},
        {u"arrow.up"_s, u"orvane-arrow-up"_s},
        {u"trash"_s, u"orvane-trash"_s},
        {u"square.and.pencil"_s, u"document-edit"_s},
        {u"checkmark.shield.fill"_s, u"emblem-ok"_s},
        {u"exclamationmark.shield.fill"_s, u"dialog-warning"_s},
        {u"checkmark"_s, u"object-select"_s},
        {u"mappin"_s, u"mark-location"_s},
        {u"checkmark.circle"_s, u"emblem-ok"_s},
        {u"checkmark.circle.fill"_s, u"emblem-ok"_s},
        {u"exclamationmark.triangle"_s, u"dialog-warning"_s},
        {u"exclamationmark.triangle.fill"_s, u"dialog-warning"_s},
        {u"exclamationmark.circle.fill"_s, u"dialog-warning"_s},
        {u"xmark.octagon"_s, u"dialog-error"_s},
        {u"xmark.circle"_s, u"dialog-error"_s},
        {u"info.circle"_s, u"dialog-information"_s},
        {u"info.circle.fill"_s, u"dialog-information"_s},
        {u"tray"_s, u"mail-unread"_s},
        {u"magnifyingglass"_s, u"system-search"_s},
        {u"star"_s, u"non-starred"_s},
        {u"star.fill"_s, u"starred"_s},
        {u"calendar"_s, u"x-office-calendar"_s},
        {u"clock"_s, u"alarm"_s},
        {u"flag"_s, u"emoji-flags"_s},
        {u"plus"_s, u"list-add"_s},
        {u"ellipsis"_s, u"view-more-horizontal"_s},
        {u"doc"_s, u"text-x-generic"_s},
        {u"eye"_s, u"view-reveal"_s},
        {u"square.and.arrow.down"_s, u"document-save"_s},
        {u"link"_s, u"insert-link"_s},
        {u"arrow.up.right.square"_s, u"orvane-external-link"_s},
        {u"arrowshape.turn.up.left"_s, u"mail-reply-sender"_s},
        {u"creditcard"_s, u"auth-smartcard"_s},
        {u"calendar.badge.plus"_s, u"x-office-calendar"_s},
        {u"zzz"_s, u"weather-clear-night"_s},
        {u"arrow.clockwise"_s, u"view-refresh"_s},
        {u"nosign"_s, u"action-unavailable"_s},
        {u"gearshape"_s, u"emblem-system"_s},
        {u"doc.text"_s, u"text-x-generic"_s},
        {u"circle"_s, u"radio"_s},
        {u"circle.fill"_s, u"radio-checked"_s},
        {u"circle.dashed"_s, u"radio-mixed"_s},
        {u"circle.inset.filled"_s, u"radio-checked"_s},
        {u"scope"_s, u"find-location"_s},
        {u"arrow.triangle.2.circlepath"_s, u"emblem-synchronizing"_s},
        {u"folder"_s, u"folder"_s},
        {u"note.text"_s, u"accessories-text-editor"_s},
        {u"clock.arrow.circlepath"_s, u"document-open-recent"_s},
        {u"building.2"_s, u"network-workgroup"_s},
        {u"chart.bar.xaxis"_s, u"x-office-spreadsheet"_s},
        {u"arrow.left"_s, u"go-previous"_s},
        {u"arrow.down"_s, u"pan-down"_s},
        {u"slider.horizontal.3"_s, u"preferences-system"_s},
        {u"line.3.horizontal.decrease"_s, u"filter-lines"_s},
        {u"desktopcomputer"_s, u"computer"_s},
        {u"gearshape.2"_s, u"applications-system"_s},
        {u"envelope"_s, u"mail-unread"_s},
        {u"at"_s, u"mail-send"_s},
        {u"bell"_s, u"bell-outline"_s},
        {u"bell.fill"_s, u"bell-filled"_s},
        {u"archivebox"_s, u"package-x-generic"_s},
        {u"person.badge.plus"_s, u"avatar-default"_s},
        {u"bubble.left"_s, u"document-edit"_s},
        {u"play.circle"_s, u"pan-end"_s},
        {u"checkmark.shield"_s, u"emblem-ok"_s},
        {u"gear"_s, u"emblem-system"_s},
        {u"questionmark.circle"_s, u"question-circle"_s},
        {u"key"_s, u"key"_s},
        {u"lock.circle"_s, u"lock-circle"_s},
        {u"phone"_s, u"call-start"_s},
        {u"number"_s, u"view-list-ordered"_s},
        {u"chart.bar"_s, u"network-cellular-signal-good"_s},
        {u"banknote"_s, u"auth-smartcard"_s},
        {u"mappin.and.ellipse"_s, u"mark-location"_s},
        {u"pencil"_s, u"document-edit"_s},
        {u"pencil.circle"_s, u"document-edit"_s},
        {u"person.3"_s, u"system-users"_s},
        {u"arrow.uturn.backward"_s, u"edit-undo"_s},
        {u"tag"_s, u"user-bookmarks"_s},
        {u"flag.checkered"_s, u"emoji-flags"_s},
        {u"mic"_s, u"audio-input-microphone"_s},
        {u"mic.slash"_s, u"orvane-mic-slash"_s},
        {u"waveform.badge.mic"_s, u"microphone-sensitivity-medium"_s},
        // The local agent's states and activity kinds.
        {u"bolt.horizontal.circle"_s, u"network-offline"_s},
        {u"person.badge.key"_s, u"key"_s},
        {u"pause.circle"_s, u"media-playback-pause"_s},
        {u"antenna.radiowaves.left.and.right"_s, u"network-wireless-signal-excellent"_s},
        {u"ellipsis.bubble"_s, u"chat-message-new"_s},
        {u"moon.zzz"_s, u"weather-clear-night"_s},
        {u"wifi.slash"_s, u"network-wireless-offline"_s},
        {u"person.crop.circle.badge.xmark"_s, u"avatar-default"_s},
        {u"tray.circle"_s, u"mail-unread"_s},
        {u"tray.and.arrow.down"_s, u"mail-unread"_s},
        {u"checkmark.seal"_s, u"emblem-ok"_s},
        {u"person.crop.circle.badge.exclamationmark"_s, u"avatar-default"_s},
        {u"arrow.uturn.right"_s, u"edit-redo"_s},
        {u"cpu"_s, u"computer"_s},
        {u"person.crop.circle.badge.plus"_s, u"avatar-default"_s},
        {u"checklist"_s, u"view-list-ordered"_s},
        {u"text.book.closed"_s, u"user-bookmarks"_s},
        {u"hand.raised"_s, u"action-unavailable"_s},
    };
    return table;
}

// Takes the picture's name, not the symbol's: `person` is first looked up as `avatar-default`,
// which gives `:/orvane/icons/avatar-default-symbolic.svg`. The leading colon makes it a path into
// the Qt resources.
QString picturePath(const QString& picture) {
    return u":/orvane/icons/%1-symbolic.svg"_s.arg(picture);
}

} // namespace

// Asks under the same module name that `readPicture` loads, so the two must change together.
QString OrvaneSymbols::unavailableReason() {
    return BackendModule::problem(QStringLiteral("pictures"));
}

QString OrvaneSymbols::resourcePath(const QString& symbol) {
    const auto it = symbolTable().constFind(symbol);
    // An unknown name gives an empty path, which `pixmap` takes as nothing to draw.
    if (it == symbolTable().constEnd()) {
        return {};
    }
    return picturePath(*it);
}

namespace {

// The picture of the file at `path`, or none (drawing nothing) without the pictures module,
// which says why in the log once.
std::unique_ptr<VectorPicture> readPicture(const QString& path) {
    VectorPictureModule* pictures =
        BackendModule::load<VectorPictureModule>(QStringLiteral("pictures"), nullptr);
    if (!pictures)
        return nullptr;
    // The caller owns the document. It may be null, so each caller tests it before use.
    return pictures->read(path);
}

// Documents parsed off the main thread by `parseAhead`, waiting to be taken by it.
struct ParsedAhead {
    // Guards `documents`, which the worker fills while the main thread takes from it.
    QMutex mutex;
    QHash<QString, std::shared_ptr<VectorPicture>> documents;
};
ParsedAhead& parsedAhead() {
    // One instance for both threads; C++ makes its first construction safe whichever thread gets
    // here first.
    static ParsedAhead parsed;
    return parsed;
}

// A picture's parsed document, kept for its next size or colour; used on the main thread only.
VectorPicture* pictureFor(const QString& path) {
    // Has no lock, which is why drawing off the main thread must not come through here.
    static QHash<QString, std::shared_ptr<VectorPicture>> pictures;
    // A reference into the hash, so filling `picture` below also stores it. A path not seen before
    // gets a null entry, and if reading fails it stays null and the next call tries again.
    std::shared_ptr<VectorPicture>& picture = pictures[path];
    if (!picture) {
        ParsedAhead& ahead = parsedAhead();
        {
            const QMutexLocker lock(&ahead.mutex);
            // Taking removes the document from the waiting ones, or gives null if the worker has
            // not reached it. The lock ends with this block, so the worker is not held up while
            // the main thread parses a file itself.
            picture = ahead.documents.take(path);
        }
        if (!picture)
            picture = readPicture(path);
    }
    // The hash keeps ownership and its entries are not removed, so the pointer outlives the call.
    return picture.get();
}

} // namespace

// Needs the application object to exist already, as its thread is read here. It returns without
// waiting for the parsing; a picture wanted sooner is read by `pictureFor`.
void OrvaneSymbols::parseAhead() {
    QStringList paths;
    for (const QString& picture : symbolTable())
        paths.append(picturePath(picture));
    // Names that share a picture would otherwise have it parsed once for each name.
    paths.removeDuplicates();
    QThread* mainThread = QCoreApplication::instance()->thread();
    (void)QtConcurrent::run(WorkerPool::instance(), [paths, mainThread] {
        ThreadPlacement::leaveMainThreadCpu();
        ParsedAhead& ahead = parsedAhead();
        for (const QString& path : paths) {
            std::shared_ptr<VectorPicture> picture = readPicture(path);
            // One failure ends the whole job. The paths left over are read when they are first
            // drawn.
            if (!picture)
                return;
            // Has to happen here, before the document is handed over: Qt lets the thread an object
            // lives in push it to another, but the other cannot pull it.
            picture->moveToThread(mainThread);
            // Taken only after the parsing and released on each turn, so the main thread waits for
            // an insertion at most, never for a file.
            const QMutexLocker lock(&ahead.mutex);
            ahead.documents.insert(path, std::move(picture));
        }
    });
}

// False as well when there is no application object.
bool OrvaneSymbols::onMainThread() {
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

QPixmap OrvaneSymbols::pixmap(const QString& symbol, int size, const QColor& color, qreal devicePixelRatio) {
    // Size 16 at ratio 1.5 gives 24 device pixels. At least 1 is kept, since a painter cannot open
    // on an empty pixmap.
    const int pixels = qMax(1, qRound(size * devicePixelRatio));
    const QString path = resourcePath(symbol);
    // Rows and buttons draw the same few symbols on every paint: each picture is drawn once.
    const QString key =
        u"orvane.symbol:%1:%2:%3:%4"_s.arg(path).arg(pixels).arg(color.rgba(), 0, 16).arg(devicePixelRatio);
    // The key holds the path, so names sharing a picture share the drawing, and also the ratio: 16
    // at ratio 2 and 32 at ratio 1 are both 32 pixels wide but carry different ratios. The
    // function passed captures locals by reference, so it must not be run after this method
    // returns.
    return kept(key, [&](bool mainThread) {
        QPixmap pixmap(pixels, pixels);
        pixmap.fill(Qt::transparent);
        // Without a path the pixmap stays fully transparent but keeps its size, so layouts do not
        // shift.
        if (!path.isEmpty()) {
            QPainter painter(&pixmap);
            painter.setRenderHint(QPainter::Antialiasing);
            if (mainThread) {
                if (VectorPicture* picture = pictureFor(path))
                    picture->render(&painter, QRectF(0, 0, pixels, pixels));
            } else if (const std::unique_ptr<VectorPicture> picture = readPicture(path)) {
                // Off the main thread the document is read anew and dropped after this drawing,
                // because the documents in `pictureFor` belong to the main thread.
                picture->render(&painter, QRectF(0, 0, pixels, pixels));
            }
            // The pictures are one-colour shapes: keep their coverage, take the wanted colour.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            // Source-in multiplies the colour by the alpha already there: a pixel half covered by
            // the shape becomes the wanted colour at half its alpha, and an empty one stays empty.
            painter.fillRect(pixmap.rect(), color);
            painter.end();
        }
        // Set only after drawing, as the rectangles above count device pixels; a painter opened at
        // ratio 2 would have scaled them again.
        pixmap.setDevicePixelRatio(devicePixelRatio);
        return pixmap;
    });
}

namespace {

// Draws the symbol when a size is asked for, so making an icon (a toolbar's, a menu bar's)
// draws nothing until it is shown, and then only at the pixel ratio it is shown at. Its sizes
// are those of an icon holding the symbol at its size for ratio 1 and at twice that for
// higher ratios: never larger, smaller when less room is asked for.
class SymbolIconEngine : public QIconEngine {
public:
    SymbolIconEngine(QString symbol, QColor color, int size)
        : m_symbol(std::move(symbol))
        , m_color(color)
        , m_size(size) {}

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return fitted(size, m_size); }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // `size` is in device pixels.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale) override {
        // For an icon of size 16, a request for 64x64 gives 16 at scale 1 and 32 at any scale
        // above 1, while 40x24 at scale 2 gives 24.
        const QSize side = fitted(size, scale > 1.0 ? 2 * m_size : m_size);
        if (side.isEmpty())
            return {};
        // Ratio 1.0 because `side` already counts device pixels; passing `scale` would multiply it
        // a second time.
        return styled(OrvaneSymbols::pixmap(m_symbol, side.width(), m_color, 1.0), mode);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        // Here the room is in logical units, unlike in `scaledPixmap`, so the ratio goes on to
        // `pixmap`. Size 16 in a 20x30 rectangle at ratio 2 is drawn with 32 pixels a side and
        // placed 2 from the left and 7 from the top.
        const QSize side = fitted(rect.size(), m_size);
        if (side.isEmpty())
            return;
        const QPixmap drawn = styled(OrvaneSymbols::pixmap(m_symbol, side.width(), m_color, ratio), mode);
        painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - side.width()) / 2,
                                                          (rect.height() - side.height()) / 2),
                                  side),
                            drawn);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        // These must match the two limits in `scaledPixmap`.
        return {QSize(m_size, m_size), QSize(2 * m_size, 2 * m_size)};
    }
    QString key() const override { return QStringLiteral("orvane.symbol"); }
    QIconEngine* clone() const override { return new SymbolIconEngine(m_symbol, m_color, m_size); }

private:
    static QSize fitted(const QSize& room, int largest) {
        // The largest square that fits: room of 24x10 with a limit of 16 gives 10x10. No room in
        // either direction gives an empty size, which callers test before drawing.
        const int side = std::min({room.width(), room.height(), largest});
        return side > 0 ? QSize(side, side) : QSize();
    }
    // Disabled and selected looks come from the style, as for any other icon.
    static QPixmap styled(const QPixmap& drawn, QIcon::Mode mode) {
        // Active looks the same as normal.
        if (mode == QIcon::Normal || mode == QIcon::Active || !QApplication::style())
            return drawn;
        QStyleOption option;
        // No widget is known here, so the style works from the application's palette.
        option.palette = QGuiApplication::palette();
        // Done on each call: the key in `OrvaneSymbols::pixmap` has no mode, so what is kept there
        // is the plain drawing.
        return QApplication::style()->generatedIconPixmap(mode, drawn, &option);
    }

    QString m_symbol;
    QColor m_color;
    int m_size;
};

} // namespace

QIcon OrvaneSymbols::icon(const QString& symbol, const QColor& color, int size) {
    // The icon takes ownership of the engine. Each call makes a new icon with its own cache key,
    // so `OrvaneStyle::spaceIconFromText` sees it as one not yet spaced.
    return QIcon(new SymbolIconEngine(symbol, color, size));
}

} // namespace orvane
