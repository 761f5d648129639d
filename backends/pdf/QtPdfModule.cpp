// The PDF module: PDF attachments drawn by Qt PDF. Loaded the first time the preview window
// shows a PDF document.
#include "platform/PdfPreviewModule.h"

#include <QPdfDocument>
#include <QPdfView>
#include <QtPlugin>
#include <QVBoxLayout>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace orvane {

namespace {

class QtPdfPreview final : public PdfPreview {
public:
    explicit QtPdfPreview(QWidget* parent)
        : PdfPreview(parent)
        , m_document(new QPdfDocument(this)) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
#if defined(__SANITIZE_ADDRESS__)
        // Qt's PDF view never frees its page renderer's thread and scroller gesture; the leak
        // checker of sanitized builds is told so here rather than for all of Qt.
        const __lsan::ScopedDisabler qtPdfKeepsItsRenderer;
#endif
        m_view = new QPdfView(this);
        m_view->setDocument(m_document);
        m_view->setPageMode(QPdfView::PageMode::MultiPage);
        m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        layout->addWidget(m_view);
    }

    // The view lets go of the document before the document goes.
    ~QtPdfPreview() override {
        delete m_view;
    }

    bool load(const QString& path) override {
        m_document->load(path);
        return m_document->status() == QPdfDocument::Status::Ready;
    }
    int pageCount() const override {
        return m_document->pageCount();
    }

private:
    QPdfDocument* m_document;
    QPdfView* m_view = nullptr;
};

} // namespace

class QtPdfModule final : public QObject, public PdfPreviewModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ORVANE_PDF_PREVIEW_MODULE_IID)
    Q_INTERFACES(orvane::PdfPreviewModule)

public:
    PdfPreview* createPreview(QWidget* parent) override { return new QtPdfPreview(parent); }
};

} // namespace orvane

#include "QtPdfModule.moc"
