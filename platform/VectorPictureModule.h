#pragma once

// What the pictures module (backends/pictures) does with Qt SVG, so that only the module links
// it: starting the application maps Qt SVG only once the first symbol is read, on a worker.

#include <memory>
#include <QObject>
#include <QRectF>
#include <QString>

class QPainter;
class QThread;

namespace orvane {

// One parsed picture, kept for its next size or colour. Used by one thread at a time.
class VectorPicture {
public:
    virtual ~VectorPicture() = default;
    virtual void render(QPainter* painter, const QRectF& bounds) = 0;
    // Hands the picture over to `thread`, which uses it from then on.
    virtual void moveToThread(QThread* thread) = 0;
};

class VectorPictureModule {
public:
    virtual ~VectorPictureModule() = default;
    // The picture of the SVG file at `path`; one that draws nothing when the file cannot be read.
    virtual std::unique_ptr<VectorPicture> read(const QString& path) = 0;
};

} // namespace orvane

#define ORVANE_VECTOR_PICTURE_MODULE_IID "app.orvane.VectorPictureModule/1"
Q_DECLARE_INTERFACE(orvane::VectorPictureModule, ORVANE_VECTOR_PICTURE_MODULE_IID)
