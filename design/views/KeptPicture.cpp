#include "design/views/KeptPicture.h"

#include <cmath>
#include <QCache>
#include <QHashFunctions>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>

namespace orvane {

namespace {

struct PlacedKey {
    KeptPictureKey what;
    QRgb under = 0;
    int format = 0;
    int scale = 1;
    int dpiX = 0;
    int dpiY = 0;
    // The picture's size in device pixels and where `rect` starts in it, in 1/256 of a pixel.
    int width = 0;
    int height = 0;
    int offsetX = 0;
    int offsetY = 0;
    int renderHints = 0;
    int direction = 0;
    friend bool operator==(const PlacedKey&, const PlacedKey&) = default;
};

size_t qHash(const PlacedKey& key, size_t seed = 0) {
    QtPrivate::QHashCombine combine;
    seed = combine(seed, key.what.text);
    seed = combine(seed, key.what.font);
    for (quint64 value : key.what.values)
        seed = combine(seed, value);
    for (int value : {int(key.under), key.format, key.scale, key.dpiX, key.dpiY, key.width, key.height,
                      key.offsetX, key.offsetY, key.renderHints, key.direction})
        seed = combine(seed, value);
    return seed;
}

// In bytes: the chips, avatars and glyphs of several pages, and the cells of a screenful of
// rows of a handful of tables (a wide window's table is about 2 MiB of them).
constexpr int heldBytes = 12 << 20;
// In bytes: the rows far down a list, two wide screenfuls, so that the rows on screen are painted
// from their pictures again while the person stays among them.
constexpr int passingBytes = 4 << 20;
// A larger picture is drawn directly, as it would be anyway.
constexpr int largestBytes = 512 << 10;

QCache<PlacedKey, QImage>& keptPictures(KeptPool pool) {
    static QCache<PlacedKey, QImage> shared(heldBytes);
    static QCache<PlacedKey, QImage> passing(passingBytes);
    return pool == KeptPool::shared ? shared : passing;
}

const QImage* keptPicture(const PlacedKey& key) {
    const QImage* picture = keptPictures(KeptPool::shared).object(key);
    return picture ? picture : keptPictures(KeptPool::passing).object(key);
}

int drawnCount = 0;

// The window's and pictures' own formats, which an opaque colour fills exactly.
bool isPlainFormat(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

bool isWhole(qreal value) {
    return value == std::floor(value);
}

} // namespace

void setKeptBackdrop(QPainter& painter, const QColor& under) {
    painter.setBackground(under.isValid() && under.alpha() == 255 ? QBrush(under) : QBrush());
}

void paintKept(QPainter& painter, const QRectF& rect, const KeptPictureKey& key,
               const std::function<void(QPainter&, const QRectF&)>& draw, KeptPool pool) {
    const QBrush background = painter.background();
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* target = engine ? engine->paintDevice() : nullptr;
    const QTransform transform = painter.deviceTransform();
    const qreal scale = transform.m11();
    const bool keepable =
        background.style() == Qt::SolidPattern && background.color().alpha() == 255 && target &&
        engine->type() == QPaintEngine::Raster && target->devType() == QInternal::Image &&
        isPlainFormat(static_cast<const QImage*>(target)->format()) && painter.opacity() == 1.0 &&
        painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
        transform.type() <= QTransform::TxScale && transform.m22() == scale && scale >= 1 && isWhole(scale) &&
        isWhole(transform.dx()) && isWhole(transform.dy()) && !rect.isEmpty();
    if (!keepable) {
        draw(painter, rect);
        return;
    }
    const QRectF device = transform.mapRect(rect);
    const QPoint origin(int(std::floor(device.left())), int(std::floor(device.top())));
    const QPoint end(int(std::ceil(device.right())), int(std::ceil(device.bottom())));
    const QPointF offset = device.topLeft() - QPointF(origin);
    const QPaintDevice* logical = painter.device();
    PlacedKey placed{key,
                     background.color().rgba(),
                     int(static_cast<const QImage*>(target)->format()),
                     int(scale),
                     logical->logicalDpiX(),
                     logical->logicalDpiY(),
                     end.x() - origin.x(),
                     end.y() - origin.y(),
                     int(std::lround(offset.x() * 256)),
                     int(std::lround(offset.y() * 256)),
                     int(painter.renderHints()),
                     int(painter.layoutDirection())};
    // Too large to keep among the others: drawn directly, as it would be anyway.
    if (qint64(placed.width) * placed.height * 4 > largestBytes) {
        draw(painter, rect);
        return;
    }
    const QImage* picture = keptPicture(placed);
    if (!picture) {
        auto* made = new QImage(placed.width, placed.height, QImage::Format(placed.format));
        // Fonts are sized for the resolution of the device they are drawn on.
        made->setDotsPerMeterX(int(std::lround(placed.dpiX / 0.0254)));
        made->setDotsPerMeterY(int(std::lround(placed.dpiY / 0.0254)));
        made->setDevicePixelRatio(scale);
        made->fill(background.color());
        {
            QPainter inner(made);
            inner.setRenderHints(painter.renderHints());
            inner.setLayoutDirection(painter.layoutDirection());
            inner.setFont(painter.font());
            inner.setPen(painter.pen());
            inner.setBrush(painter.brush());
            inner.setBackground(background);
            draw(inner, QRectF(offset / scale, rect.size()));
        }
        ++drawnCount;
        keptPictures(pool).insert(placed, made, int(made->sizeInBytes()));
        picture = keptPictures(pool).object(placed);
        if (!picture) {
            draw(painter, rect);
            return;
        }
    }
    // From logical to device pixels is a whole move and a whole scale, so the picture's
    // corner falls on the device pixel it was drawn for.
    const QTransform inverse = transform.inverted();
    painter.drawImage(inverse.map(QPointF(origin)), *picture);
}

int keptPicturesDrawn() {
    return drawnCount;
}

void forgetKeptPictures() {
    keptPictures(KeptPool::shared).clear();
    keptPictures(KeptPool::passing).clear();
}

} // namespace orvane
