#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QPointer>
#include <QWidget>

#include "kit/stores/AttachmentItem.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace orvane {

class AppModel;
class AttachmentsHolder;
class WorkspaceStores;

// The attachments of one record (an issue, a project or an initiative): links and stored
// files, with add, remove, download and preview. In a column it carries a counted header; in
// a form a plain "Attachments" title. It never loads the list itself. Without file storage it
// attaches links only and says so.
class AttachmentsSection : public QWidget {
    Q_OBJECT
public:
    AttachmentsSection(AttachmentsHolder* store, bool inColumn, std::shared_ptr<WorkspaceStores> stores,
                       AppModel* app, QWidget* parent = nullptr);
    ~AttachmentsSection() override;

    // A file's bytes and name, as the open dialog or a drop gives them.
    struct ChosenFile {
        QByteArray data;
        QString name;
    };

    bool isAdding() const { return m_adding; }
    bool isUploading() const { return m_uploading; }
    QPushButton* addLinkButton() const { return m_addLink; }
    QPushButton* addFileButton() const { return m_addFile; }
    QWidget* popover() const { return m_popover; }
    QLineEdit* titleField() const { return m_titleField; }
    QLineEdit* urlField() const { return m_urlField; }
    QPushButton* attachButton() const { return m_attach; }
    // The rows as shown, one widget per item, in the holder's order.
    QList<QWidget*> rows() const { return m_rows; }
    QString statusText() const;
    bool showsLinksOnlyNote() const;

    void openAddLink();
    // The popover's "Attach": sends the link; the typed texts are cleared once it is attached.
    void attach();
    void chooseAndUpload();
    void drop(const QList<QUrl>& urls);
    void remove(const QString& id);
    void preview(const AttachmentFile& file);
    void download(const AttachmentFile& file);
    void openLink(const QUrl& url);

    // Whether "Attach" takes the address: it parses and names a scheme.
    static bool canAttach(const QString& url);
    // The whole file, read away from the window's thread; a file over the upload limit is
    // refused from its size, unread, with the service's own 413 error. Throws on failure.
    static QCoro::Task<QByteArray> readFile(QString path);

    // The path the open dialog chose, or none; tests replace it.
    std::function<std::optional<QString>()> chooseFile;
    // Hands an address to the desktop; tests replace it.
    std::function<void(const QUrl&)> openURL;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private Q_SLOTS:
    void rebuild();

private:
    static QCoro::Task<void> sendLink(QPointer<AttachmentsSection> self, QPointer<QObject> holder,
                                      AttachmentsHolder* store, QPointer<AppModel> app, QString title,
                                      QString url);
    static QCoro::Task<void> uploadChosen(QPointer<AttachmentsSection> self, QPointer<QObject> holder,
                                          AttachmentsHolder* store, QPointer<AppModel> app, QString path);
    static QCoro::Task<void> uploadDropped(QPointer<QObject> holder, AttachmentsHolder* store,
                                           QPointer<AppModel> app, QString path);
    static QCoro::Task<void> removeItem(QPointer<QObject> holder, AttachmentsHolder* store,
                                        QPointer<AppModel> app, QString id);
    static QCoro::Task<void> openDownload(std::shared_ptr<WorkspaceStores> stores, QPointer<AppModel> app,
                                          std::function<void(const QUrl&)> open, AttachmentFile file);
    AttachmentsHolder* holder() const;
    void setUploading(bool uploading);
    QWidget* makeRow(const AttachmentItem& item);

    AttachmentsHolder* m_store;
    QPointer<QObject> m_holderObject;
    bool m_inColumn;
    std::shared_ptr<WorkspaceStores> m_stores;
    QPointer<AppModel> m_app;
    bool m_adding = false;
    bool m_uploading = false;

    QWidget* m_header = nullptr;
    QVBoxLayout* m_headerSlot = nullptr;
    QVBoxLayout* m_body = nullptr;
    QLabel* m_status = nullptr;
    bool m_statusFailed = false;
    QPushButton* m_retry = nullptr;
    QWidget* m_statusRow = nullptr;
    QList<QWidget*> m_rows;
    QVBoxLayout* m_rowsLayout = nullptr;
    QPushButton* m_addLink = nullptr;
    QPushButton* m_addFile = nullptr;
    QLabel* m_note = nullptr;
    QWidget* m_popover = nullptr;
    QLineEdit* m_titleField = nullptr;
    QLineEdit* m_urlField = nullptr;
    QPushButton* m_attach = nullptr;
};

} // namespace orvane
