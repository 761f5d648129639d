/*
 * Downloads attachment files into a private folder on disk and tracks the state of each by its id.
 * create() sweeps old folders and reserves a new path, but the folder itself is made only when a
 * first copy or note is written. load() runs one download() per id, which fetches, writes the copy
 * and publishes the state; later callers wait for loadFinished. The store may be deleted or closed
 * during any wait, so the coroutines check for that before touching members. close() ends it all
 * and frees the reserved path.
 */
#include "kit/stores/AttachmentPreviewStore.h"

#include "api/core/SignalOrGone.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextBoundaryFinder>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace orvane {

namespace {

// Counted in UTF-8 bytes, not characters. failureNote() adds ".txt" after the cut, so a note's
// name can reach 244.
constexpr qsizetype maxComponentBytes = 240;

enum class EntryKind { missing, directory, link, file, other };

// What is at `path`, without following a link.
EntryKind entryKind(const QString& path, uid_t* owner = nullptr) {
    struct stat info {};
    // Any failure of lstat counts as missing, and `owner` then keeps its old value, so callers
    // must test the kind before they trust the owner.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return EntryKind::missing;
    if (owner)
        *owner = info.st_uid;
    if (S_ISLNK(info.st_mode))
        return EntryKind::link;
    if (S_ISDIR(info.st_mode))
        return EntryKind::directory;
    if (S_ISREG(info.st_mode))
        return EntryKind::file;
    return EntryKind::other;
}

// Makes `path` (and any missing parents) a folder that only this user can enter. A link, a
// file, or a folder of someone else in its place is refused, never used.
bool makePrivateFolder(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (entryKind(path) == EntryKind::missing) {
        QDir().mkpath(QFileInfo(path).path());
        // EEXIST is no failure: something else may have made the entry since the check above, and
        // the test below decides whether it is acceptable.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    uid_t owner = 0;
    if (entryKind(path, &owner) != EntryKind::directory || owner != ::geteuid())
        return false;
    // The mode is set again because the folder may have existed with wider permissions, and
    // mkdir's own mode is subject to the umask.
    return ::chmod(native.constData(), 0700) == 0;
}

// Deletes a folder with what is in it. A link is removed itself; what it points at is never
// entered or touched.
void removeTree(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    switch (entryKind(path)) {
    case EntryKind::missing:
        return;
    case EntryKind::directory: {
        // Hidden and System bring in dot files, such as the marker, and broken links. Leaving one
        // out would keep the folder non-empty, and rmdir would then fail.
        const QStringList names =
            QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        for (const QString& name : names)
            removeTree(path + QLatin1Char('/') + name);
        ::rmdir(native.constData());
        return;
    }
    case EntryKind::link:
    case EntryKind::file:
    case EntryKind::other:
        ::unlink(native.constData());
        return;
    }
}

// Shared by all previews of the process, without a lock. sweep() compares plain strings, so paths
// must enter and leave in the spelling cleanAbsolute() gives.
QSet<QString>& activeSet() {
    static QSet<QString> folders;
    return folders;
}

QString cleanAbsolute(const QString& path) {
    // Works on the text alone and resolves no links: "/tmp/a/../b/" becomes "/tmp/b".
    return QDir::cleanPath(QDir(path).absolutePath());
}

// A folder a preview of this application made: a real folder of this user, named by a UUID,
// holding the preview marker as a plain file.
bool isPreviewFolder(const QString& path, const QString& name) {
    uid_t owner = 0;
    if (entryKind(path, &owner) != EntryKind::directory || owner != ::geteuid())
        return false;
    const QUuid uuid = QUuid::fromString(name);
    // Only the exact spelling create() uses passes. A UUID in braces still parses, but its text
    // differs from the name, so that folder is left alone.
    if (uuid.isNull() || uuid.toString(QUuid::WithoutBraces) != name)
        return false;
    return entryKind(path + QLatin1Char('/') + AttachmentPreviewStore::markerName) == EntryKind::file;
}

// Removes the leftovers of earlier previews; the folders of open previews, and anything this
// application did not make, stay.
void sweep(const QString& base) {
    // A base that is a link or belongs to another user ends the sweep before anything is listed or
    // deleted.
    if (!makePrivateFolder(base))
        return;
    const QStringList names =
        QDir(base).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QString path = cleanAbsolute(base + QLatin1Char('/') + name);
        if (activeSet().contains(path) || !isPreviewFolder(path, name))
            continue;
        removeTree(path);
    }
}

// Writes `bytes` to `path` atomically, replacing a file or a link there (never writing through
// the link).
bool writeReplacing(const QString& path, const QByteArray& bytes) {
    const EntryKind kind = entryKind(path);
    if (kind == EntryKind::link)
        ::unlink(QFile::encodeName(path).constData());
    else if (kind == EntryKind::directory || kind == EntryKind::other)
        return false;
    // The bytes go to a temporary file that replaces `path` only in commit(), so an early return
    // below leaves an earlier copy whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

PresentableError writeFailure() {
    return PresentableError::from(std::runtime_error("The file could not be saved for the preview."));
}

// Parameters are taken by value so that they live in the coroutine's frame for as long as the
// request is suspended.
QCoro::Task<AttachmentPreviewStore::FetchedContent> fetchFromService(ServiceAPI api, AttachmentFile file,
                                                                     CancellationToken cancel) {
    AttachmentContent content =
        co_await api.recordAttachments().downloadRecordAttachment(file.record, file.id, std::move(cancel));
    AttachmentPreviewStore::FetchedContent fetched;
    fetched.data = std::move(content.data);
    fetched.filename = std::move(content.filename);
    co_return fetched;
}

} // namespace

std::unique_ptr<AttachmentPreviewStore> AttachmentPreviewStore::create(QList<AttachmentFile> files,
                                                                       const QString& opening,
                                                                       const QString& baseDirectory,
                                                                       Fetcher fetch, QObject* parent) {
    int index = -1;
    // If an id occurs twice, the first position is opened.
    for (int i = 0; i < files.size(); ++i) {
        if (files[i].id == opening) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return nullptr;
    const QString base = cleanAbsolute(baseDirectory);
    QString folder = base + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::WithoutBraces);
    sweep(base);
    // Reserved before the folder exists, so that the sweep of a preview opened later skips it once
    // it does.
    activeSet().insert(folder);
    return std::unique_ptr<AttachmentPreviewStore>(
        new AttachmentPreviewStore(std::move(files), index, std::move(folder), std::move(fetch), parent));
}

std::unique_ptr<AttachmentPreviewStore> AttachmentPreviewStore::create(QList<AttachmentFile> files,
                                                                       const QString& opening, ServiceAPI api,
                                                                       const QString& baseDirectory,
                                                                       QObject* parent) {
    // The lambda is no coroutine itself: it passes a copy of `api` into the frame of
    // fetchFromService(), so the running task does not depend on the lambda.
    Fetcher fetch = [api](AttachmentFile file, CancellationToken cancel) {
        return fetchFromService(api, std::move(file), std::move(cancel));
    };
    return create(std::move(files), opening, baseDirectory, std::move(fetch), parent);
}

AttachmentPreviewStore::AttachmentPreviewStore(QList<AttachmentFile> files, int index, QString directory,
                                               Fetcher fetch, QObject* parent)
    : QObject(parent)
    , m_files(std::move(files))
    , m_index(index)
    , m_fetch(std::move(fetch))
    , m_directory(std::move(directory)) {}

QString AttachmentPreviewStore::defaultDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/attachment-previews");
}

const QSet<QString>& AttachmentPreviewStore::activeDirectories() {
    return activeSet();
}

QString AttachmentPreviewStore::safePathComponent(const QString& text) {
    QString name = text;
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    name.replace(QLatin1Char(':'), QLatin1Char('-'));
    name = name.trimmed();
    // Leading dots go, so no result can be "." or "..", hidden, or equal to the marker's name. For
    // example, "../a:b.txt" becomes "..-a-b.txt" and then "-a-b.txt".
    qsizetype dots = 0;
    while (dots < name.size() && name[dots] == QLatin1Char('.'))
        ++dots;
    name.remove(0, dots);
    if (name.isEmpty())
        return QStringLiteral("file");
    if (name.toUtf8().size() <= maxComponentBytes)
        return name;

    QString stem = name;
    QString extension;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at the very end starts no extension, so "name." is cut as a whole.
    if (dot > 0 && dot < name.size() - 1) {
        stem = name.left(dot);
        extension = name.mid(dot + 1);
    }
    qsizetype budget = maxComponentBytes;
    if (!extension.isEmpty()) {
        const qsizetype extensionBytes = extension.toUtf8().size();
        if (extensionBytes + 1 >= maxComponentBytes) {
            // No room for a stem: the whole name is cut like a name without extension.
            stem = name;
            extension.clear();
        } else {
            // The extension and its dot are paid for first: "pdf" leaves 240 - 3 - 1 = 236 bytes
            // for the stem.
            budget = maxComponentBytes - extensionBytes - 1;
        }
    }
    // Cut whole characters (grapheme clusters) off the end until the stem fits.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, stem);
    finder.toEnd();
    qsizetype end = stem.size();
    // The size is measured again at each boundary, since one character may take several bytes.
    // With 236 bytes to spend, a stem of 100 four-byte emoji is cut to 59.
    while (end > 0 && QStringView(stem).left(end).toUtf8().size() > budget) {
        end = finder.toPreviousBoundary();
        if (end < 0)
            end = 0;
    }
    stem.truncate(end);
    if (stem.isEmpty())
        stem = QStringLiteral("file");
    return extension.isEmpty() ? stem : stem + QLatin1Char('.') + extension;
}

std::optional<int> AttachmentPreviewStore::previous() const {
    if (m_index >= 1)
        return m_index - 1;
    return std::nullopt;
}

std::optional<int> AttachmentPreviewStore::next() const {
    if (m_index + 1 < m_files.size())
        return m_index + 1;
    return std::nullopt;
}

void AttachmentPreviewStore::show(int position) {
    // The upper bound is never negative, because create() makes no store without a matching file.
    // With five files, show(9) selects index 4.
    const int clamped = std::clamp(position, 0, static_cast<int>(m_files.size()) - 1);
    if (clamped == m_index)
        return;
    m_index = clamped;
    Q_EMIT indexChanged();
}

AttachmentPreviewStore::FileState AttachmentPreviewStore::state(const AttachmentFile& file) const {
    // A file that was never asked for reads as loading too, just like one whose download is
    // running.
    return m_states.value(file.id, FileState::loading());
}

QString AttachmentPreviewStore::details() const {
    QStringList parts;
    if (m_files.size() >= 2)
        parts.append(QStringLiteral("%1 of %2").arg(m_index + 1).arg(m_files.size()));
    // This is the size in the attachment's record, not that of the local copy. SI units count in
    // thousands, so 1200000 bytes show as 1.2 MB.
    if (const auto size = current().byteSize)
        parts.append(QLocale().formattedDataSize(*size, 1, QLocale::DataSizeSIFormat));
    return parts.join(QStringLiteral(" \u00b7 "));
}

void AttachmentPreviewStore::setState(const QString& id, FileState state) {
    m_states.insert(id, std::move(state));
    Q_EMIT statesChanged();
}

QCoro::Task<void> AttachmentPreviewStore::load(int position) {
    QPointer<AttachmentPreviewStore> self(this);
    if (m_closed || position < 0 || position >= m_files.size())
        co_return;
    const AttachmentFile file = m_files[position];
    // Only a ready file stops here; a failed one is downloaded again.
    if (state(file).kind == FileState::Kind::ready)
        co_return;
    // loadFinished is emitted for other files as well, so each wake-up checks this id again, and
    // first whether the store still exists.
    if (m_loads.contains(file.id)) {
        // Join the running download: wait until it is no longer running.
        while (self && m_loads.contains(file.id))
            co_await signalOrGone(this, &AttachmentPreviewStore::loadFinished);
        co_return;
    }
    // Inserted before the first wait, so that a second load() of the same file joins this one
    // instead of fetching again.
    m_loads.insert(file.id);
    co_await download(file);
    if (!self)
        co_return;
    // Removed before the signal, or a waiter woken by it would still find the id and go on
    // waiting.
    m_loads.remove(file.id);
    Q_EMIT loadFinished(file.id);
}

QCoro::Task<void> AttachmentPreviewStore::download(AttachmentFile file) {
    QPointer<AttachmentPreviewStore> self(this);
    setState(file.id, FileState::loading());
    // Kept in this frame: the fetch must outlive the store if it is released meanwhile.
    Fetcher fetch = m_fetch;
    CancellationToken cancel = m_cancel.token();
    std::optional<FetchedContent> content;
    std::exception_ptr failure;
    try {
        content = co_await fetch(file, cancel);
    } catch (...) {
        // Only remembered here: reporting it touches members, which must wait until the store is
        // known to be alive and open.
        failure = std::current_exception();
    }
    // After close() the folder is deleted, and writing now would create it again. A fetch that
    // ends by cancellation also stops here and is not shown as a failure.
    if (!self || m_closed)
        co_return;
    if (failure) {
        setState(file.id, FileState::failed(PresentableError::from(failure)));
        co_return;
    }
    const std::optional<QString> folder = fileFolder(file);
    // The name sent with the content wins, then the record's file name, then the title.
    const QString name = safePathComponent(content->filename.value_or(file.name()));
    if (!folder || !writeReplacing(*folder + QLatin1Char('/') + name, content->data)) {
        setState(file.id, FileState::failed(writeFailure()));
        co_return;
    }
    setState(file.id, FileState::ready(QUrl::fromLocalFile(*folder + QLatin1Char('/') + name)));
}

std::optional<QString> AttachmentPreviewStore::fileFolder(const AttachmentFile& file) {
    // The base is secured first, because parents made by mkpath do not get the 0700 mode.
    if (!makePrivateFolder(QFileInfo(m_directory).path()) || !makePrivateFolder(m_directory))
        return std::nullopt;
    const QString marker = m_directory + QLatin1Char('/') + markerName;
    // Written before any content, so that a folder left behind by a crash can be recognised and
    // swept. NewOnly refuses to open anything already in that place.
    if (entryKind(marker) != EntryKind::file) {
        QFile mark(marker);
        if (!mark.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return std::nullopt;
    }
    // Each file has a folder named after its id, so two attachments both called "report.pdf" do
    // not overwrite each other.
    QString name = safePathComponent(file.id);
    if (name == QLatin1StringView("file"))
        name = QStringLiteral("attachment");
    const QString folder = m_directory + QLatin1Char('/') + name;
    if (!makePrivateFolder(folder))
        return std::nullopt;
    return folder;
}

std::optional<QUrl> AttachmentPreviewStore::failureNote(const AttachmentFile& file) {
    const FileState current = state(file);
    if (current.kind != FileState::Kind::failed || !current.error || m_closed)
        return std::nullopt;
    QString text = current.error->message();
    if (const auto& requestId = current.error->requestId())
        text += QStringLiteral("\n\nRequest ") + *requestId;
    const std::optional<QString> folder = fileFolder(file);
    if (!folder)
        return std::nullopt;
    // The suffix is added to the whole name, so "report.pdf" gives "report.pdf.txt", which opens
    // as text.
    const QString path = *folder + QLatin1Char('/') + safePathComponent(file.name()) + QStringLiteral(".txt");
    if (!writeReplacing(path, text.toUtf8()))
        return std::nullopt;
    return QUrl::fromLocalFile(path);
}

void AttachmentPreviewStore::close() {
    // Set before cancelling, so that a download resumed by the cancellation already finds the
    // preview closed and writes nothing.
    m_closed = true;
    m_cancel.cancel();
    // Emptied before the signals below, so that waiting load() calls find their id gone and
    // return. The loop runs over this separate copy.
    const QSet<QString> running = std::exchange(m_loads, {});
    removeTree(m_directory);
    activeSet().remove(m_directory);
    for (const QString& id : running)
        Q_EMIT loadFinished(id);
}

} // namespace orvane
