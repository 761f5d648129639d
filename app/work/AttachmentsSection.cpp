/*
 * Shows and edits the attachments of one record: rows for links and files, a popover for adding a
 * link, a file dialog, drops, previews and downloads. Rows and status are read from the
 * AttachmentsHolder in rebuild(), which runs again on the holder's change signal; actions ask the
 * holder and leave the rows alone. The slow work runs in static coroutines with guarded pointers,
 * so it can go on after the section is gone. The holder is kept both as an interface and as a
 * guarded QObject, and the second tells whether the first may still be used.
 */
#include "app/work/AttachmentsSection.h"

#include "api/core/OrvaneClient.h"
#include "api/core/WorkerPool.h"
#include "api/issues/AttachmentTransfer.h"
#include "app/shell/AppModel.h"
#include "app/shell/ToastCenter.h"
#include "app/work/AttachmentPreviewWindow.h"
#include "design/page/PageChrome.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/StateViews.h"
#include "kit/app/AppServices.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/AttachmentsHolder.h"
#include "kit/stores/RecordAttachmentsStore.h"
#include "kit/workspace/WorkspaceStore.h"

#include <qcoro/qcorofuture.h>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QtConcurrent/QtConcurrentRun>
#include <QToolButton>
#include <QVBoxLayout>

namespace orvane {

namespace {

QString colored(const QColor& color) {
    return QStringLiteral("color: %1;").arg(color.name());
}

// Takes the state as an argument, so that rebuild() and the status label's colour function get the
// same colour.
QColor statusColor(bool failed) {
    return failed ? OrvaneColor::color(OrvaneColor::Token::bad) : OrvaneColor::textTertiary();
}

QToolButton* symbolButton(const QString& symbol, const QString& tip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIcon(OrvaneSymbols::icon(symbol, OrvaneColor::textTertiary()));
    button->setToolTip(tip);
    // Without a tip the symbol's name is what a screen reader gets, for example "xmark"; callers
    // that pass no tip set a better name themselves.
    button->setAccessibleName(tip.isEmpty() ? symbol : tip);
    return button;
}

// The name of a stored file: a flat button that underlines itself under the pointer.
class AttachmentNameButton : public QPushButton {
public:
    AttachmentNameButton(const QString& title, QWidget* parent)
        : QPushButton(title, parent) {
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setFont(OrvaneFont::callout());
        // Borrows the section's translation context, as this class has no Q_OBJECT and so none of
        // its own.
        setToolTip(AttachmentsSection::tr("Quick Look %1").arg(title));
        styleWithTokens(this, [] {
            return QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; "
                                  "text-align: left; %1 }")
                .arg(colored(OrvaneColor::textPrimary()));
        });
    }

protected:
    // Changes only the underline on a copy of the current font; leaveEvent() takes it off the same
    // way, so size and family stay as they are.
    void enterEvent(QEnterEvent* event) override {
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
        QPushButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        QFont plain = font();
        plain.setUnderline(false);
        setFont(plain);
        QPushButton::leaveEvent(event);
    }
};

// A row whose double click previews its file.
class AttachmentRow : public QWidget {
public:
    using QWidget::QWidget;
    // Left empty for an attachment without a stored file, and then a double click does nothing
    // special.
    std::function<void()> onDoubleClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (onDoubleClick)
            onDoubleClick();
        QWidget::mouseDoubleClickEvent(event);
    }
};

// Decides what openLink() hands on. canAttach() asks only for some scheme, so an ftp address
// passes there and is still not opened here. The comparison is in lower case.
bool isOpenableScheme(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == QStringLiteral("http") || scheme == QStringLiteral("https") ||
           scheme == QStringLiteral("mailto");
}

} // namespace

// Builds the fixed frame once: status row, row list, add bar, note and popover. What depends on
// the holder is left to rebuild(). A null store is allowed and gives an empty section.
AttachmentsSection::AttachmentsSection(AttachmentsHolder* store, bool inColumn,
                                       std::shared_ptr<WorkspaceStores> stores, AppModel* app,
                                       QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_holderObject(store ? store->holderObject() : nullptr)
    , m_inColumn(inColumn)
    , m_stores(std::move(stores))
    , m_app(app) {
    setObjectName(QStringLiteral("AttachmentsSection"));
    // Without this Qt delivers neither dragEnterEvent() nor dropEvent().
    setAcceptDrops(true);
    // A replaceable function: chooseAndUpload() needs only a path, or nothing when the dialog is
    // cancelled.
    chooseFile = [this]() -> std::optional<QString> {
        const QString path = QFileDialog::getOpenFileName(
            this,
            tr("Choose a file to attach. It is stored in this workspace's Plyven; Orvane keeps a link to "
               "it."),
            QString(),
            tr("Documents and images (*.pdf *.png *.jpg *.jpeg *.gif *.webp *.heic *.svg *.txt *.md *.csv "
               "*.xlsx "
               "*.xls *.ods *.numbers *.pptx *.ppt *.odp *.key);;All files (*)"));
        if (path.isEmpty())
            return std::nullopt;
        return path;
    };
    // Captures the app and not the section, because openDownload() takes a copy of this function
    // and may call it after the section is gone.
    openURL = [app = m_app](const QUrl& url) {
        if (app && app->openExternalURL)
            app->openExternalURL(url);
    };

    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(8);

    m_statusRow = new QWidget(this);
    auto* statusLayout = new QHBoxLayout(m_statusRow);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->setSpacing(8);
    // The colour function reads m_statusFailed when it is called, so it gives the colour of the
    // state at that time.
    m_status = plainTextLabel(
        QString(), OrvaneFont::callout(), [this] { return statusColor(m_statusFailed); }, m_statusRow);
    m_status->setWordWrap(true);
    statusLayout->addWidget(m_status, 1);
    m_retry = new QPushButton(tr("Try again"), m_statusRow);
    connect(m_retry, &QPushButton::clicked, this, [this] {
        // The inner lambda is a coroutine and captures nothing: captures would die with the
        // temporary lambda at the first suspension, whereas parameters are kept in the coroutine's
        // frame.
        if (AttachmentsHolder* holder = this->holder())
            [](QPointer<QObject> object, AttachmentsHolder* target) -> QCoro::Task<void> {
                if (object)
                    co_await target->reloadAttachments();
            }(m_holderObject, holder);
    });
    statusLayout->addWidget(m_retry);

    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(4);

    m_addLink = new QPushButton(tr("Add link…"), this);
    connect(m_addLink, &QPushButton::clicked, this, &AttachmentsSection::openAddLink);
    m_addFile = new QPushButton(tr("Add file…"), this);
    connect(m_addFile, &QPushButton::clicked, this, &AttachmentsSection::chooseAndUpload);

    m_note = plainTextLabel(
        tr("Files live in Plyven. Links are attached here; connect Plyven on the web to store files."),
        OrvaneFont::subheadline(), OrvaneColor::textTertiary, this);
    m_note->setWordWrap(true);

    // Header, status, rows, the add bar and the note, top to bottom; only their contents change.
    m_headerSlot = new QVBoxLayout;
    m_headerSlot->setContentsMargins(0, 0, 0, 0);
    m_body->addLayout(m_headerSlot);
    m_body->addWidget(m_statusRow);
    m_body->addLayout(m_rowsLayout);
    auto* addBar = new QHBoxLayout;
    addBar->setSpacing(8);
    addBar->addWidget(m_addLink);
    addBar->addWidget(m_addFile);
    addBar->addStretch(1);
    m_body->addLayout(addBar);
    m_body->addWidget(m_note);

    // The add-link popover.
    m_popover = new QWidget(this, Qt::Popup);
    m_popover->setFixedWidth(320);
    auto* popoverLayout = new QVBoxLayout(m_popover);
    popoverLayout->setContentsMargins(12, 12, 12, 12);
    popoverLayout->setSpacing(10);
    m_titleField = new QLineEdit(m_popover);
    m_titleField->setPlaceholderText(tr("Title"));
    m_urlField = new QLineEdit(m_popover);
    m_urlField->setPlaceholderText(QStringLiteral("https://"));
    m_attach = new QPushButton(tr("Attach"), m_popover);
    // The address field starts empty, and textChanged fires only on an edit, so the button has to
    // start disabled.
    m_attach->setEnabled(false);
    connect(m_urlField, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_attach->setEnabled(canAttach(text)); });
    connect(m_attach, &QPushButton::clicked, this, &AttachmentsSection::attach);
    popoverLayout->addWidget(m_titleField);
    popoverLayout->addWidget(m_urlField);
    auto* attachRow = new QHBoxLayout;
    attachRow->addStretch(1);
    attachRow->addWidget(m_attach);
    popoverLayout->addLayout(attachRow);
    m_popover->installEventFilter(this);

    // Every holder announces its changes with this signal, whatever its class.
    if (m_holderObject)
        connect(m_holderObject, SIGNAL(attachmentItemsChanged()), this, SLOT(rebuild()));
    // The first filling; it uses the widgets made above, so it has to stay last.
    rebuild();
}

AttachmentsSection::~AttachmentsSection() = default;

// m_store is a plain pointer and is not cleared when its object dies; m_holderObject is. Code in
// the section asks here before it calls the holder, and gets null once the holder is gone.
AttachmentsHolder* AttachmentsSection::holder() const {
    return m_holderObject ? m_store : nullptr;
}

// Asks isHidden() and not isVisible(), which would also be false while the section's window is not
// shown.
QString AttachmentsSection::statusText() const {
    return m_statusRow->isHidden() ? QString() : m_status->text();
}

bool AttachmentsSection::showsLinksOnlyNote() const {
    return !m_note->isHidden();
}

// Reads the holder anew and replaces the header and all rows. Without a holder there are no items
// and no upload, which gives "No attachments" and the links-only note. The constructor connects
// this slot by name at run time, so renaming it means changing that connect too.
void AttachmentsSection::rebuild() {
    AttachmentsHolder* store = holder();
    const QList<AttachmentItem> items = store ? store->attachmentItems() : QList<AttachmentItem>();
    const bool canUpload = store && store->canUploadFiles();
    const std::optional<PresentableError> error = store ? store->attachmentsError() : std::nullopt;

    // Deleted at once, unlike the rows below, since no signal handler of this section starts in
    // the header.
    delete m_header;
    // In a column the header carries a count, left out when it would be 0; elsewhere it is a plain
    // headline.
    if (m_inColumn) {
        m_header = new SectionHeaderView(
            tr("Attachments"), items.isEmpty() ? std::nullopt : std::optional<int>(int(items.size())),
            std::nullopt, std::nullopt, this);
    } else {
        m_header = plainTextLabel(tr("Attachments"), OrvaneFont::headline(), OrvaneColor::textPrimary, this);
    }
    m_headerSlot->addWidget(m_header);

    // An error comes before the empty text, so a failed load is not shown as "No attachments".
    // Items the holder still has keep their rows under the message.
    if (error) {
        m_status->setText(error->message());
        // Set before the style sheet, as the next line and the label's colour function both read
        // it.
        m_statusFailed = true;
        m_status->setStyleSheet(colored(statusColor(m_statusFailed)));
        m_retry->show();
        m_statusRow->show();
    } else if (items.isEmpty()) {
        m_status->setText(tr("No attachments"));
        m_statusFailed = false;
        m_status->setStyleSheet(colored(statusColor(m_statusFailed)));
        m_retry->hide();
        m_statusRow->show();
    } else {
        m_statusRow->hide();
    }

    for (QWidget* row : std::as_const(m_rows)) {
        // rebuild() can run inside a click on one of these rows: the remove button asks the
        // holder, whose signal leads back here. Deleting at once would destroy the button during
        // its own signal, so the row is hidden and taken out of the layout now and deleted later.
        row->hide();
        m_rowsLayout->removeWidget(row);
        row->deleteLater();
    }
    m_rows.clear();
    for (const AttachmentItem& item : items) {
        QWidget* row = makeRow(item);
        m_rows.append(row);
        m_rowsLayout->addWidget(row);
    }
    // Either the file button or the note is shown, never both.
    m_addFile->setVisible(canUpload);
    m_note->setVisible(!canUpload);
}

// What a row offers depends on item.file, not on the kind: with a stored file the name previews it
// and there are look and download buttons. An item of kind file without one keeps the document
// icon and its size, but has a plain name.
QWidget* AttachmentsSection::makeRow(const AttachmentItem& item) {
    auto* row = new AttachmentRow(this);
    row->setObjectName(QStringLiteral("attachment:") + item.id);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 2, 0, 2);
    layout->setSpacing(8);
    const bool isFile = item.kind == AttachmentKind::file;
    auto* icon = new QLabel(row);
    icon->setPixmap(OrvaneSymbols::pixmap(isFile ? QStringLiteral("doc") : QStringLiteral("link"), 16,
                                          OrvaneColor::textSecondary(), devicePixelRatioF()));
    layout->addWidget(icon, 0, Qt::AlignVCenter);

    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    if (item.file) {
        // The handlers keep their own copy, because `item` belongs to a list that lives only as
        // long as rebuild().
        const AttachmentFile file = *item.file;
        auto* name = new AttachmentNameButton(item.title, row);
        connect(name, &QPushButton::clicked, this, [this, file] { preview(file); });
        names->addWidget(name);
        row->onDoubleClick = [this, file] { preview(file); };
    } else {
        auto* name = plainTextLabel(item.title, OrvaneFont::callout(), OrvaneColor::textPrimary, row);
        name->setToolTip(item.title);
        names->addWidget(name);
    }
    // Sizes use steps of 1000 and one decimal: 1500000 bytes read "1.5 MB". A size of zero is
    // still shown; only an unknown one is left out.
    if (isFile && item.byteSize) {
        names->addWidget(
            plainTextLabel(QLocale().formattedDataSize(*item.byteSize, 1, QLocale::DataSizeSIFormat),
                           OrvaneFont::subheadline(), OrvaneColor::textTertiary, row));
    }
    layout->addLayout(names, 1);

    if (item.file) {
        const AttachmentFile file = *item.file;
        QToolButton* look = symbolButton(QStringLiteral("eye"), tr("Quick Look"), row);
        connect(look, &QToolButton::clicked, this, [this, file] { preview(file); });
        layout->addWidget(look);
        QToolButton* save = symbolButton(QStringLiteral("square.and.arrow.down"), tr("Download"), row);
        connect(save, &QToolButton::clicked, this, [this, file] { download(file); });
        layout->addWidget(save);
    } else if (const std::optional<QUrl> link = item.linkURL()) {
        QToolButton* open = symbolButton(QStringLiteral("arrow.up.right.square"), QString(), row);
        // Replaces the name symbolButton() took from the symbol.
        open->setAccessibleName(tr("Open link"));
        connect(open, &QToolButton::clicked, this, [this, url = *link] { openLink(url); });
        layout->addWidget(open);
    }
    QToolButton* remove = symbolButton(QStringLiteral("xmark"), QString(), row);
    remove->setAccessibleName(tr("Remove %1").arg(item.title));
    // `this->` is needed because the local button hides the method of the same name. The id is
    // captured by value, as the item does not outlive rebuild().
    connect(remove, &QToolButton::clicked, this, [this, id = item.id] { this->remove(id); });
    layout->addWidget(remove);
    return row;
}

// Asks only for a parseable address with a scheme. "notes.txt" parses as a relative path and is
// refused for its missing scheme; a mailto address passes. Used both to enable the button and
// again in attach().
bool AttachmentsSection::canAttach(const QString& url) {
    const QUrl parsed(url, QUrl::TolerantMode);
    return parsed.isValid() && !parsed.scheme().isEmpty();
}

void AttachmentsSection::openAddLink() {
    m_adding = true;
    // Sized first, then moved. A popup is a window of its own and takes screen coordinates: under
    // a button 24 pixels high it opens at y = 28 from the button's top.
    m_popover->adjustSize();
    m_popover->move(m_addLink->mapToGlobal(QPoint(0, m_addLink->height() + 4)));
    m_popover->show();
    m_titleField->setFocus();
}

void AttachmentsSection::attach() {
    const QString url = m_urlField->text();
    if (!canAttach(url))
        return;
    // The address stands in for a missing title.
    const QString title = m_titleField->text().isEmpty() ? url : m_titleField->text();
    m_adding = false;
    // Only hidden: the fields keep their texts until sendLink() reports success, so a failed
    // attempt can be repeated without typing again.
    m_popover->hide();
    sendLink(this, m_holderObject, m_store, m_app, title, url);
}

// Serves the popover and drops alike. A drop passes no section, so the popover's fields are
// neither read nor cleared.
QCoro::Task<void> AttachmentsSection::sendLink(QPointer<AttachmentsSection> self, QPointer<QObject> holder,
                                               AttachmentsHolder* store, QPointer<AppModel> app,
                                               QString title, QString url) {
    if (!holder)
        co_return;
    // The field's text and not `title`, which holds the address when the field was empty;
    // comparing with `title` later would then never match. It is read before the first wait, so it
    // is still the text that is being attached.
    const QString typedTitle = self ? self->m_titleField->text() : QString();
    std::exception_ptr failure;
    try {
        co_await store->attachLink(title, url);
    } catch (...) {
        // Only kept here and shown after the handler, so that the success path and the failure
        // path part in one place.
        failure = std::current_exception();
    }
    if (failure) {
        // The typed title and address stay for another try.
        if (app)
            app->showError(failure);
        co_return;
    }
    // Cleared only when the texts are still the ones attached.
    if (self && self->m_urlField->text() == url && self->m_titleField->text() == typedTitle) {
        self->m_titleField->clear();
        self->m_urlField->clear();
    }
}

// Reads the file on the worker pool to keep the window responsive, and throws when it is too large
// or unreadable. The size is checked first to avoid reading a file that will be refused; a missing
// file passes that check and fails at open(), which supplies the reason.
QCoro::Task<QByteArray> AttachmentsSection::readFile(QString path) {
    const QFileInfo info(path);
    if (info.exists() && info.size() > OrvaneClient::maxAttachmentBytes)
        throw attachments::tooLargeError();
    // The bytes, or why they could not be read.
    QFuture<std::pair<QByteArray, QString>> future =
        QtConcurrent::run(WorkerPool::instance(), [path]() -> std::pair<QByteArray, QString> {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return {QByteArray(), file.errorString()};
            // A file that grew since its size was read is refused all the same.
            QByteArray data = file.read(OrvaneClient::maxAttachmentBytes + 1);
            if (file.error() != QFileDevice::NoError)
                return {QByteArray(), file.errorString()};
            return {data, QString()};
        });
    co_await future;
    const std::pair<QByteArray, QString> read = future.result();
    // The text decides, not the bytes: an empty file gives no bytes and no error, and is returned
    // as it is.
    if (!read.second.isEmpty())
        throw PresentableError(tr("Could not read the file"), read.second, std::nullopt, false, std::nullopt);
    // The one extra byte asked for above tells a file of exactly the maximum, which passes, from a
    // longer one.
    if (read.first.size() > OrvaneClient::maxAttachmentBytes)
        throw attachments::tooLargeError();
    co_return read.first;
}

// m_uploading keeps a second upload from starting here while one runs; a cancelled dialog leaves
// everything as it was.
void AttachmentsSection::chooseAndUpload() {
    if (m_uploading || !chooseFile)
        return;
    const std::optional<QString> path = chooseFile();
    if (!path)
        return;
    uploadChosen(this, m_holderObject, m_store, m_app, *path);
}

QCoro::Task<void> AttachmentsSection::uploadChosen(QPointer<AttachmentsSection> self,
                                                   QPointer<QObject> holder, AttachmentsHolder* store,
                                                   QPointer<AppModel> app, QString path) {
    // Runs before the first wait, so the button is disabled by the time chooseAndUpload() returns.
    if (self)
        self->setUploading(true);
    std::exception_ptr failure;
    std::optional<AttachmentUploadResult> result;
    try {
        const QByteArray data = co_await readFile(path);
        // Checked after the read, because the holder may have gone in the meantime and `store`
        // would then point to nothing.
        if (holder)
            result = co_await store->storeFile(data, QFileInfo(path).fileName());
    } catch (const PresentableError&) {
        // A file that cannot be read from the open dialog is dropped silently.
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && app)
        app->showError(failure);
    // An empty result, after a failure or without a holder, equals no value, so the message
    // appears only for a file that was stored.
    if (result == AttachmentUploadResult::processing && app)
        app->toasts()->show(OrvaneTone::info, tr("Plyven is still processing it."));
    // Reached after success and after every exception, since the handlers above catch them all;
    // otherwise the button would stay at "Uploading…".
    if (self)
        self->setUploading(false);
}

// Takes no section and leaves m_uploading alone, so dropped files do not change the file button,
// and several can be sent at the same time.
QCoro::Task<void> AttachmentsSection::uploadDropped(QPointer<QObject> holder, AttachmentsHolder* store,
                                                    QPointer<AppModel> app, QString path) {
    std::exception_ptr failure;
    try {
        const QByteArray data = co_await readFile(path);
        if (holder)
            co_await store->storeFile(data, QFileInfo(path).fileName());
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && app)
        app->showError(failure);
}

void AttachmentsSection::setUploading(bool uploading) {
    m_uploading = uploading;
    m_addFile->setText(uploading ? tr("Uploading…") : tr("Add file…"));
    m_addFile->setEnabled(!uploading);
}

// Treats each address on its own: local files are uploaded, or answered with a message when the
// workspace takes links only, and the rest are attached as links. `continue` keeps one refused
// file from stopping the others.
void AttachmentsSection::drop(const QList<QUrl>& urls) {
    AttachmentsHolder* store = holder();
    if (!store)
        return;
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            if (!store->canUploadFiles()) {
                if (m_app)
                    m_app->toasts()->show(
                        OrvaneTone::info, tr("Files stay in Plyven"),
                        tr("This workspace attaches links only. Connect Plyven on the web to upload "
                           "files."));
                continue;
            }
            uploadDropped(m_holderObject, m_store, m_app, url.toLocalFile());
            continue;
        }
        // The title is the host, so a long web address on docs.example reads "docs.example". A
        // mailto address has no host and is titled with the whole address.
        const QString address = url.toString(QUrl::FullyEncoded);
        const QString host = url.host(QUrl::FullyEncoded);
        sendLink(nullptr, m_holderObject, m_store, m_app, host.isEmpty() ? address : host, address);
    }
}

void AttachmentsSection::dragEnterEvent(QDragEnterEvent* event) {
    // Accepting here is what makes Qt send the drop later; drags without addresses stay refused.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void AttachmentsSection::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty())
        return;
    event->acceptProposedAction();
    drop(urls);
}

// Changes no row itself: the row goes when the holder announces its new items and rebuild() runs.
// On failure the row stays and the error is shown.
QCoro::Task<void> AttachmentsSection::removeItem(QPointer<QObject> holder, AttachmentsHolder* store,
                                                 QPointer<AppModel> app, QString id) {
    if (!holder)
        co_return;
    try {
        co_await store->removeAttachment(id);
    } catch (...) {
        if (app)
            app->showError(std::current_exception());
    }
}

void AttachmentsSection::remove(const QString& id) {
    removeItem(m_holderObject, m_store, m_app, id);
}

// Collects the stored files as they are now, in row order, so that the preview can page through
// them; links are left out. If the file has since been removed, or the holder is gone, it is not
// in the list and no preview opens.
void AttachmentsSection::preview(const AttachmentFile& file) {
    if (!m_stores)
        return;
    QList<AttachmentFile> files;
    if (AttachmentsHolder* store = holder()) {
        for (const AttachmentItem& item : store->attachmentItems()) {
            if (item.file)
                files.append(*item.file);
        }
    }
    AttachmentPreviewCoordinator::shared().show(file, files, m_stores->api());
}

// Gets a ticket for the file and hands the address made from it to `open`; the file's bytes do not
// pass through here. The shared pointer keeps the workspace's stores alive during the wait.
QCoro::Task<void> AttachmentsSection::openDownload(std::shared_ptr<WorkspaceStores> stores,
                                                   QPointer<AppModel> app,
                                                   std::function<void(const QUrl&)> open,
                                                   AttachmentFile file) {
    if (!stores || !app || !app->services())
        co_return;
    // Copied before the wait, after which the app may no longer be there to ask.
    const ServerEnvironment environment = app->services()->environment();
    try {
        const DownloadTicket ticket =
            co_await downloadTicket(stores->api(), stores->workspace(), stores.get(), file.record, file.id);
        QUrl address = environment.baseURL;
        QString path = address.path(QUrl::FullyEncoded);
        // Keeps a base address with a path of its own working: "/team/" becomes "/team" and then
        // "/team/api/attachment-downloads/" plus the ticket, without a double slash. A bare "/"
        // becomes empty.
        while (path.endsWith(u'/'))
            path.chop(1);
        // The token is encoded by itself so that a slash in it stays part of the last segment:
        // "a/b" becomes "a%2Fb".
        path += QStringLiteral("/api/attachment-downloads/") +
                QString::fromLatin1(QUrl::toPercentEncoding(ticket.token));
        // The path is already encoded. Tolerant mode keeps "%2F" as it is, while decoded mode
        // would turn its percent sign into "%25".
        address.setPath(path, QUrl::TolerantMode);
        // Drops a query or fragment that the base address may carry.
        address.setQuery(QString());
        address.setFragment(QString());
        if (open)
            open(address);
    } catch (...) {
        if (app)
            app->showError(std::current_exception());
    }
}

void AttachmentsSection::download(const AttachmentFile& file) {
    openDownload(m_stores, m_app, openURL, file);
}

// Ignores other schemes without a message. Downloads do not come through here; they call openURL
// with an address built from the server's own.
void AttachmentsSection::openLink(const QUrl& url) {
    if (isOpenableScheme(url) && openURL)
        openURL(url);
}

} // namespace orvane
