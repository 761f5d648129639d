/*
 * Shows the files of an AttachmentPreviewStore one at a time and keeps a single such window for
 * the application. Paging only tells the store which position to show; the store's signals bring
 * render(), which picks a page of the stack from the current file's state. A file still loading
 * goes through loadCurrent(), and a finished one goes to showFile(), which chooses between PDF,
 * image, text and a plain message. Closing or destroying the window closes the store.
 */
#include "app/work/AttachmentPreviewWindow.h"

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "kit/stores/AttachmentPreviewStore.h"
#include "platform/BackendModule.h"
#include "platform/PdfPreviewModule.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orvane {

namespace {

QLabel* centredLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Selectable, so that an error message and its request number can be copied.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

// Returns a reference to one function shared by all windows. The button looks it up at each click,
// so assigning to it also changes windows that are already open.
std::function<void(const QUrl&)>& AttachmentPreviewWindow::openWithDefaultApplication() {
    static std::function<void(const QUrl&)> opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return opener;
}

AttachmentPreviewWindow::AttachmentPreviewWindow(std::unique_ptr<AttachmentPreviewStore> store,
                                                 QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_store(std::move(store)) {
    // After close() the window is deleted later, from the event loop, so a pointer kept elsewhere
    // has to be a QPointer, as in the coordinator.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("AttachmentPreviewWindow"));
    resize(880, 680);
    setMinimumSize(420, 320);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->setSpacing(8);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(8);
    m_previous = new QPushButton(tr("Previous"), this);
    m_previous->setToolTip(tr("Previous file (Left)"));
    m_next = new QPushButton(tr("Next"), this);
    m_next->setToolTip(tr("Next file (Right)"));
    connect(m_previous, &QPushButton::clicked, this, &AttachmentPreviewWindow::showPrevious);
    connect(m_next, &QPushButton::clicked, this, &AttachmentPreviewWindow::showNext);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(1);
    m_title = new QLabel(this);
    m_title->setFont(OrvaneFont::headline());
    // With the automatic format, a file name holding HTML tags would be drawn as rich text.
    m_title->setTextFormat(Qt::PlainText);
    // An explicit minimum replaces the label's own, which is the width of its text; a long name is
    // cut off instead of keeping the window wide.
    m_title->setMinimumWidth(80);
    m_details = new QLabel(this);
    m_details->setFont(OrvaneFont::subheadline());
    m_details->setTextFormat(Qt::PlainText);
    titles->addWidget(m_title);
    titles->addWidget(m_details);
    bar->addWidget(m_previous);
    bar->addLayout(titles, 1);
    bar->addWidget(m_next);
    layout->addLayout(bar);

    m_stack = new QStackedWidget(this);
    m_loading = centredLabel(m_stack);
    m_stack->addWidget(m_loading);

    m_imageArea = new QScrollArea(m_stack);
    m_imageArea->setAlignment(Qt::AlignCenter);
    m_imageArea->setFrameShape(QFrame::NoFrame);
    m_image = new QLabel;
    m_image->setAlignment(Qt::AlignCenter);
    // The scroll area takes ownership of the label, which is why it was made without a parent.
    m_imageArea->setWidget(m_image);
    m_imageArea->setWidgetResizable(true);
    m_stack->addWidget(m_imageArea);

    m_text = new QPlainTextEdit(m_stack);
    m_text->setReadOnly(true);
    m_text->setFont(OrvaneFont::monospaced(OrvaneFont::Style::callout));
    m_stack->addWidget(m_text);

    // This page serves both failed downloads and files without a preview; render() and showFile()
    // decide whether the button is there.
    m_other = new QWidget(m_stack);
    auto* otherLayout = new QVBoxLayout(m_other);
    otherLayout->addStretch(1);
    m_message = centredLabel(m_other);
    otherLayout->addWidget(m_message);
    m_open = new QPushButton(tr("Open with default application"), m_other);
    connect(m_open, &QPushButton::clicked, this, [this] {
        // The path is read at the click, so the button follows the paging. It is empty while a
        // file loads and after a failure.
        if (!m_shownPath.isEmpty())
            openWithDefaultApplication()(QUrl::fromLocalFile(m_shownPath));
    });
    otherLayout->addWidget(m_open, 0, Qt::AlignHCenter);
    otherLayout->addStretch(1);
    m_stack->addWidget(m_other);
    layout->addWidget(m_stack, 1);

    connect(m_store.get(), &AttachmentPreviewStore::indexChanged, this, &AttachmentPreviewWindow::render);
    connect(m_store.get(), &AttachmentPreviewStore::statesChanged, this, &AttachmentPreviewWindow::render);
    // Comes last because render() uses the widgets made above; it also starts the first download.
    render();
}

// Covers a window destroyed without a close event. After an ordinary close this is the second
// close() on the store, which has to accept that.
AttachmentPreviewWindow::~AttachmentPreviewWindow() {
    if (m_store)
        m_store->close();
}

QString AttachmentPreviewWindow::titleText() const {
    return m_title->text();
}

// Does nothing at the first file. There is no call to render() here: the redraw comes from the
// store's signals.
void AttachmentPreviewWindow::showPrevious() {
    if (const auto position = m_store->previous())
        m_store->show(*position);
}

void AttachmentPreviewWindow::showNext() {
    if (const auto position = m_store->next())
        m_store->show(*position);
}

// Static, with guarded pointers, because the window and its store can be destroyed while the
// download is awaited. The parameters live in the coroutine's frame, so nothing here reaches
// through `this`.
QCoro::Task<void> AttachmentPreviewWindow::loadCurrent(QPointer<AttachmentPreviewWindow> self,
                                                       QPointer<AttachmentPreviewStore> store, int position) {
    if (!store)
        co_return;
    // Copied before the wait: afterwards the store may be gone, and the id is still needed to
    // clear m_fetching.
    const QString id = store->files().at(position).id;
    co_await store->load(position);
    if (self)
        self->m_fetching.remove(id);
}

// Runs for either signal of the store and may run several times for one file, so each branch has
// to be repeatable: m_fetching holds back a second download and showFile() a second drawing.
void AttachmentPreviewWindow::render() {
    const AttachmentFile& file = m_store->current();
    m_title->setText(file.name());
    setWindowTitle(file.name());
    m_details->setText(m_store->details());
    m_previous->setEnabled(m_store->previous().has_value());
    m_next->setEnabled(m_store->next().has_value());

    const AttachmentPreviewStore::FileState state = m_store->currentState();
    switch (state.kind) {
    case AttachmentPreviewStore::FileState::Kind::loading:
        m_shown = Shown::loading;
        // Forgets the drawn file so that returning to it draws it again. Going from A over a
        // loading B back to A, showFile() compares A's path with an empty one and does not stop
        // early.
        m_shownPath.clear();
        m_loading->setText(tr("Downloading %1…").arg(file.name()));
        m_stack->setCurrentWidget(m_loading);
        // One download per file; paging back and forth meanwhile starts no other.
        if (!m_fetching.contains(file.id)) {
            // Marked before the call because a QCoro task runs at once up to its first suspension;
            // a signal the store sends in that time would come back here and start the download
            // again.
            m_fetching.insert(file.id);
            loadCurrent(this, m_store.get(), m_store->index());
        }
        return;
    case AttachmentPreviewStore::FileState::Kind::failed: {
        m_shown = Shown::failed;
        m_shownPath.clear();
        QString text = state.error ? state.error->message() : tr("The file could not be downloaded.");
        if (state.error && state.error->requestId())
            text += QStringLiteral("\n\n") + tr("Request %1").arg(*state.error->requestId());
        m_message->setText(text);
        // There is no local copy to open. showFile() shows the button again when it uses this
        // page.
        m_open->hide();
        m_stack->setCurrentWidget(m_other);
        return;
    }
    case AttachmentPreviewStore::FileState::Kind::ready:
        showFile(state.url.toLocalFile());
        return;
    }
}

// Tries PDF, then image, then text; a kind that matches but cannot be read ends at the general
// message below, not at the next kind.
void AttachmentPreviewWindow::showFile(const QString& path) {
    if (path == m_shownPath && m_shown != Shown::loading)
        return;
    // Set for every kind, since the button that opens the file and the early return above both
    // depend on it.
    m_shownPath = path;
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(path);
    QImageReader reader(path);
    if (mime.name() == QStringLiteral("application/pdf")) {
        QString unavailable;
        if (PdfPreview* pdf = pdfPreview(&unavailable)) {
            // A document that does not load leaves this branch and gets the general message at the
            // end.
            if (pdf->load(path)) {
                m_shown = Shown::pdf;
                m_stack->setCurrentWidget(pdf);
                return;
            }
        } else {
            // Named like any file without a preview, with the reason this one has none.
            m_shown = Shown::other;
            m_message->setText(tr("%1\n\nPDF documents cannot be shown here: %2.")
                                   .arg(QFileInfo(path).fileName(), unavailable));
            m_open->show();
            m_stack->setCurrentWidget(m_other);
            return;
        }
    } else if (reader.canRead()) {
        // Applies the orientation stored in the picture, such as a photo taken sideways; it has to
        // be set before read().
        reader.setAutoTransform(true);
        m_picture = reader.read();
        if (!m_picture.isNull()) {
            // Set before scaleImage(), which returns at once for any other kind.
            m_shown = Shown::image;
            m_stack->setCurrentWidget(m_imageArea);
            scaleImage();
            return;
        }
    } else if (mime.inherits(QStringLiteral("text/plain"))) {
        QFile text(path);
        if (text.open(QIODevice::ReadOnly)) {
            // The limit counts bytes: of a 3 MiB log the first 1 MiB is read and shown.
            m_text->setPlainText(QString::fromUtf8(text.read(textLimit)));
            m_shown = Shown::text;
            m_stack->setCurrentWidget(m_text);
            return;
        }
    }
    m_shown = Shown::other;
    m_message->setText(tr("%1\n\nThis kind of file has no preview here.").arg(QFileInfo(path).fileName()));
    m_open->show();
    m_stack->setCurrentWidget(m_other);
}

int AttachmentPreviewWindow::pdfPageCount() const {
    return m_pdf ? m_pdf->pageCount() : 0;
}

// The view is kept for later documents. When the module cannot be loaded m_pdf stays null, so the
// next PDF document tries again.
PdfPreview* AttachmentPreviewWindow::pdfPreview(QString* unavailable) {
    if (m_pdf)
        return m_pdf;
    // Qt PDF comes with its module, loaded the first time a PDF document is shown.
    if (PdfPreviewModule* module =
            BackendModule::load<PdfPreviewModule>(QStringLiteral("pdf"), unavailable)) {
        m_pdf = module->createPreview(m_stack);
        m_stack->addWidget(m_pdf);
    }
    return m_pdf;
}

// Always scales from m_picture, never from the pixmap on screen, so repeated resizing does not
// blur the image. Smaller pictures keep their size. With room for 848 x 552, a picture of 1696 x
// 1000 is halved to 848 x 500.
void AttachmentPreviewWindow::scaleImage() {
    if (m_shown != Shown::image || m_picture.isNull())
        return;
    const QSize room = m_imageArea->viewport()->size() - QSize(8, 8);
    QPixmap pixmap = QPixmap::fromImage(m_picture);
    if (pixmap.width() > room.width() || pixmap.height() > room.height())
        pixmap = pixmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_image->setPixmap(pixmap);
}

void AttachmentPreviewWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    scaleImage();
}

// Gets only the keys that the focused child widget left unhandled.
void AttachmentPreviewWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        showPrevious();
        return;
    case Qt::Key_Right:
        showNext();
        return;
    case Qt::Key_Escape:
        close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void AttachmentPreviewWindow::closeEvent(QCloseEvent* event) {
    // Stops the downloads and deletes the copies at once, not when the window is destroyed.
    m_store->close();
    QWidget::closeEvent(event);
}

AttachmentPreviewCoordinator& AttachmentPreviewCoordinator::shared() {
    static AttachmentPreviewCoordinator coordinator;
    return coordinator;
}

AttachmentPreviewCoordinator::AttachmentPreviewCoordinator()
    : directory(AttachmentPreviewStore::defaultDirectory()) {}

// The store is created first, so a file that is not in the list leaves the window already open
// untouched.
void AttachmentPreviewCoordinator::show(const AttachmentFile& file, const QList<AttachmentFile>& files,
                                        ServiceAPI api) {
    std::unique_ptr<AttachmentPreviewStore> store =
        AttachmentPreviewStore::create(files, file.id, std::move(api), directory);
    if (!store)
        return;
    reset();
    m_window = new AttachmentPreviewWindow(std::move(store));
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void AttachmentPreviewCoordinator::reset() {
    if (m_window) {
        m_window->close();
        // close() only schedules the deletion. Deleting here makes the old window go before the
        // next one is made, and Qt drops the scheduled deletion with it.
        delete m_window.data();
    }
}

} // namespace orvane
