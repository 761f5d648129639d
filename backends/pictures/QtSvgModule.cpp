// The pictures module: the symbols' SVG files read and drawn by Qt SVG. Loaded the first time a
// symbol is read, which the symbols' reading ahead does on a worker as the application starts.
#include "platform/VectorPictureModule.h"

#include <QSvgRenderer>
#include <QtPlugin>

namespace orvane {

namespace {

class SvgPicture final : public VectorPicture {
public:
    explicit SvgPicture(const QString& path)
        : m_renderer(path) {}

    void render(QPainter* painter, const QRectF& bounds) override { m_renderer.render(painter, bounds); }
    void moveToThread(QThread* thread) override { m_renderer.moveToThread(thread); }

private:
    QSvgRenderer m_renderer;
};

} // namespace

class QtSvgModule final : public QObject, public VectorPictureModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ORVANE_VECTOR_PICTURE_MODULE_IID)
    Q_INTERFACES(orvane::VectorPictureModule)

public:
    std::unique_ptr<VectorPicture> read(const QString& path) override {
        return std::make_unique<SvgPicture>(path);
    }
};

} // namespace orvane

#include "QtSvgModule.moc"
