#pragma once

// What the PDF module (backends/pdf) offers: a paged view of a PDF document through Qt PDF, so
// that only the module links it.

#include <QObject>
#include <QString>
#include <QWidget>

namespace orvane {

// A PDF document shown page after page, fitted to the width.
class PdfPreview : public QWidget {
public:
    using QWidget::QWidget;
    // Opens the document at `path`; false when it cannot be read.
    virtual bool load(const QString& path) = 0;
    virtual int pageCount() const = 0;
};

class PdfPreviewModule {
public:
    virtual ~PdfPreviewModule() = default;
    virtual PdfPreview* createPreview(QWidget* parent) = 0;
};

} // namespace orvane

#define ORVANE_PDF_PREVIEW_MODULE_IID "app.orvane.PdfPreviewModule/1"
Q_DECLARE_INTERFACE(orvane::PdfPreviewModule, ORVANE_PDF_PREVIEW_MODULE_IID)
