#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "api/core/Cancellation.h"
#include "kit/app/ServiceAPI.h"
#include "kit/errors/PresentableError.h"
#include "kit/stores/AttachmentItem.h"

#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QHash>
#include <QSet>
#include <QUrl>

namespace orvane {

// One preview of attachment files: the files browsed, the one shown, and the local copy of
// each. A file is downloaded only when asked for, into a folder of this preview's own inside a
// private (0700) per-user folder; a failed download can be shown as a short text note instead.
// Closing the preview deletes its folder.
class AttachmentPreviewStore : public QObject {
    Q_OBJECT
public:
    struct FileState {
        enum class Kind { loading, ready, failed };
        Kind kind = Kind::loading;
        QUrl url;                              // ready: the local copy
        std::optional<PresentableError> error; // failed: why

        static FileState loading() { return {}; }
        static FileState ready(QUrl url) { return {Kind::ready, std::move(url), std::nullopt}; }
        static FileState failed(PresentableError error) { return {Kind::failed, {}, std::move(error)}; }
        friend bool operator==(const FileState&, const FileState&) = default;
    };

    struct FetchedContent {
        QByteArray data;
        std::optional<QString> filename; // the name the service gave, if any
    };
    using Fetcher = std::function<QCoro::Task<FetchedContent>(AttachmentFile, CancellationToken)>;

    // None when no file has the opening identifier; then nothing on disk is touched.
    static std::unique_ptr<AttachmentPreviewStore> create(QList<AttachmentFile> files, const QString& opening,
                                                          const QString& baseDirectory, Fetcher fetch,
                                                          QObject* parent = nullptr);
    // Downloads through the record attachments service.
    static std::unique_ptr<AttachmentPreviewStore> create(QList<AttachmentFile> files, const QString& opening,
                                                          ServiceAPI api,
                                                          const QString& baseDirectory = defaultDirectory(),
                                                          QObject* parent = nullptr);

    // "attachment-previews" in the person's own cache folder.
    static QString defaultDirectory();
    // The folders of the previews open in this run (cleaned absolute paths).
    static const QSet<QString>& activeDirectories();
    // One safe file or folder name made from any text; at most 240 bytes of UTF-8, never empty.
    static QString safePathComponent(const QString& text);
    // The file every preview folder carries, so that only folders this application made are
    // ever swept.
    static inline const QString markerName = QStringLiteral(".orvane-preview");

    const QList<AttachmentFile>& files() const { return m_files; }
    int index() const { return m_index; }
    const QHash<QString, FileState>& states() const { return m_states; }
    const QString& directory() const { return m_directory; }

    const AttachmentFile& current() const { return m_files[m_index]; }
    std::optional<int> previous() const;
    std::optional<int> next() const;
    // Clamped to the list.
    void show(int position);
    FileState state(const AttachmentFile& file) const;
    FileState currentState() const { return state(current()); }
    // "2 of 5 · 1.2 MB" for a subtitle; either part only when it applies.
    QString details() const;

    // Never throws. One download per file at a time; a ready file is not fetched again.
    QCoro::Task<void> load(int position);
    QCoro::Task<void> loadCurrent() { return load(m_index); }
    // A text note telling why the file's download failed, written on each call; none when the
    // file has not failed, the preview is closed or the note cannot be written.
    std::optional<QUrl> failureNote(const AttachmentFile& file);
    // Stops the downloads and deletes this preview's folder.
    void close();

Q_SIGNALS:
    void indexChanged();
    void statesChanged();
    void loadFinished(const QString& attachmentId);

private:
    AttachmentPreviewStore(QList<AttachmentFile> files, int index, QString directory, Fetcher fetch,
                           QObject* parent);
    QCoro::Task<void> download(AttachmentFile file);
    void setState(const QString& id, FileState state);
    // This preview's folder and the file's folder inside it, made private; none on failure.
    std::optional<QString> fileFolder(const AttachmentFile& file);

    QList<AttachmentFile> m_files;
    int m_index = 0;
    QHash<QString, FileState> m_states;
    Fetcher m_fetch;
    QString m_directory;
    QSet<QString> m_loads;
    bool m_closed = false;
    CancellationSource m_cancel;
};

} // namespace orvane
