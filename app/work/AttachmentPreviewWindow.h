#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QPointer>
#include <QWidget>

#include "kit/app/ServiceAPI.h"
#include "kit/stores/AttachmentItem.h"

#include <functional>
#include <memory>
#include <QImage>
#include <QSet>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;

namespace orvane {

class AttachmentPreviewStore;
class PdfPreview;

// A window over the stored files of one record, one at a time, with previous and next. Each
// file is downloaded when it comes on screen: images are drawn, PDF documents paged, text
// shown as plain text, and anything else named with a button that opens it with the
// desktop's default application. Closing the window deletes the downloaded copies.
class AttachmentPreviewWindow : public QWidget {
    Q_OBJECT
public:
    enum class Shown { loading, image, pdf, text, other, failed };

    explicit AttachmentPreviewWindow(std::unique_ptr<AttachmentPreviewStore> store,
                                     QWidget* parent = nullptr);
    ~AttachmentPreviewWindow() override;

    AttachmentPreviewStore* store() const { return m_store.get(); }
    Shown shown() const { return m_shown; }
    QString titleText() const;
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* nextButton() const { return m_next; }
    QPushButton* openButton() const { return m_open; }
    QLabel* imageLabel() const { return m_image; }
    QPlainTextEdit* textView() const { return m_text; }
    // The pages of the PDF document shown; 0 before one is.
    int pdfPageCount() const;
    QLabel* messageLabel() const { return m_message; }

    void showPrevious();
    void showNext();

    // Hands a local file to the desktop; replaced in tests.
    static std::function<void(const QUrl&)>& openWithDefaultApplication();
    // Text files longer than this are shown up to it.
    static constexpr qint64 textLimit = 1'048'576;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static QCoro::Task<void> loadCurrent(QPointer<AttachmentPreviewWindow> self,
                                         QPointer<AttachmentPreviewStore> store, int position);
    void render();
    void showFile(const QString& path);
    void scaleImage();
    // Made when the first PDF document is shown; none, with `unavailable` set, without Qt PDF.
    PdfPreview* pdfPreview(QString* unavailable);

    std::unique_ptr<AttachmentPreviewStore> m_store;
    Shown m_shown = Shown::loading;
    QLabel* m_title = nullptr;
    QLabel* m_details = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_loading = nullptr;
    QScrollArea* m_imageArea = nullptr;
    QLabel* m_image = nullptr;
    QImage m_picture;
    PdfPreview* m_pdf = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QWidget* m_other = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_open = nullptr;
    QString m_shownPath;
    QSet<QString> m_fetching;
};

// The one preview of the application: a new one replaces the window open before.
class AttachmentPreviewCoordinator {
public:
    static AttachmentPreviewCoordinator& shared();

    // Opens the preview on `file`, paging through `files`; nothing when `file` is not among them.
    void show(const AttachmentFile& file, const QList<AttachmentFile>& files, ServiceAPI api);
    AttachmentPreviewWindow* window() const { return m_window; }
    // Closes the open preview, if any.
    void reset();
    // Where previews download to; tests point it at a folder of their own.
    QString directory;

private:
    AttachmentPreviewCoordinator();
    QPointer<AttachmentPreviewWindow> m_window;
};

} // namespace orvane
