#include "agent/store/AgentStoreFiles.h"

#include "agent/core/AgentLog.h"
#include "agent/store/ActionPlan.h"
#include "api/core/OrvaneCoding.h"

#include <cmath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace orvane {

using namespace Qt::Literals::StringLiterals;

AgentStoreError::AgentStoreError(QString message)
    : m_message(std::move(message))
    , m_what(m_message.toUtf8()) {}

namespace agentfile {

namespace {

constexpr QFile::Permissions kPrivateFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
// 2001-01-01T00:00:00Z in milliseconds since the Unix epoch.
constexpr qint64 kReferenceEpochMs = 978307200000LL;

} // namespace

double referenceSeconds(const QDateTime& instant) {
    return journaldate::encode(instant).toDouble();
}

QDateTime fromReferenceSeconds(double seconds) {
    return QDateTime::fromMSecsSinceEpoch(kReferenceEpochMs + std::llround(seconds * 1000.0), Qt::UTC);
}

namespace {

QString tooLarge(qint64 maxBytes) {
    return u"It is larger than "_s + QString::number(maxBytes / 1024) + u" KB."_s;
}

QDateTime dateFrom(JsonRef value, const CodingPath& path) {
    return journaldate::decode(value, path);
}

} // namespace

QDateTime requiredDate(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    return dateFrom(requireMember(object, key, path, "Double"), path.key(key));
}

std::optional<QDateTime> optionalDate(JsonRef object, QLatin1StringView key, const CodingPath& path) {
    const std::optional<JsonRef> found = object.member(key);
    if (!found || found->isNull())
        return std::nullopt;
    return dateFrom(*found, path.key(key));
}

void putDate(QJsonObject& object, QLatin1StringView key, const QDateTime& instant) {
    if (!instant.isValid())
        throw EncodingError(u"An invalid date cannot be written as JSON."_s);
    object.insert(key, journaldate::encode(instant));
}

void putDate(QJsonObject& object, QLatin1StringView key, const std::optional<QDateTime>& instant) {
    if (instant)
        putDate(object, key, *instant);
}

ReadResult readFile(const QString& path, qint64 maxBytes) {
    QFile file(path);
    if (!file.exists())
        return {};
    // A FIFO or a device (or a link to one) would block the read or never end: only a regular
    // file, seen through any links, is read.
    if (!QFileInfo(path).isFile())
        return {ReadResult::Status::unreadable, {}, u"It is not a regular file."_s};
    if (maxBytes > 0 && QFileInfo(path).size() > maxBytes)
        return {ReadResult::Status::unreadable, {}, tooLarge(maxBytes)};
    if (!file.open(QIODevice::ReadOnly))
        return {ReadResult::Status::unreadable, {}, file.errorString()};
    // The file may grow between the look and the read: never more than the cap is read.
    QByteArray bytes = maxBytes > 0 ? file.read(maxBytes + 1) : file.readAll();
    if (maxBytes > 0 && bytes.size() > maxBytes)
        return {ReadResult::Status::unreadable, {}, tooLarge(maxBytes)};
    if (file.error() != QFileDevice::NoError)
        return {ReadResult::Status::unreadable, {}, file.errorString()};
    return {ReadResult::Status::read, std::move(bytes), {}};
}

void makePrivateFolder(const QString& folder) {
    const QString target = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(target).isDir())
        return;
    // Make the missing folders from the top down, so that each one is private as it appears.
    QStringList missing;
    QString current = target;
    while (!current.isEmpty() && !QFileInfo::exists(current)) {
        missing.prepend(current);
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            break;
        current = parent;
    }
    for (const QString& path : std::as_const(missing)) {
        if (!QDir().mkdir(path) && !QFileInfo(path).isDir())
            throw AgentStoreError(u"The folder “%1” could not be created."_s.arg(path));
        QFile::setPermissions(path, kPrivateFolder);
    }
    if (!QFileInfo(target).isDir())
        throw AgentStoreError(u"“%1” is not a folder."_s.arg(target));
}

void writeAtomically(const QString& path, const QByteArray& bytes) {
    makePrivateFolder(QFileInfo(path).path());
    QSaveFile file(path);
    // Unbuffered, so a short write (a full disk, a file size limit) is seen here: a buffered
    // QSaveFile flushes at commit, which then renames a cut-off file over the previous one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw AgentStoreError(u"“%1” could not be written: %2"_s.arg(path, file.errorString()));
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        throw AgentStoreError(u"“%1” could not be written: %2"_s.arg(path, error));
    }
    if (!file.commit())
        throw AgentStoreError(u"“%1” could not be written: %2"_s.arg(path, file.errorString()));
    syncFolder(QFileInfo(path).path());
}

void syncFolder(const QString& folder) {
#ifdef Q_OS_UNIX
    // The rename lives in the folder's entries: until they reach the disk, a power cut can
    // bring the previous file back after a write was taken as saved.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced) {
        qCWarning(AgentLog::storage()).noquote() << u"The folder %1 could not be synced: %2"_s.arg(
            folder, QString::fromLocal8Bit(std::strerror(error)));
    }
#else
    Q_UNUSED(folder);
#endif
}

std::optional<QString> setAside(const QString& path, const QDateTime& now) {
    const QString stem = path + ".unreadable-"_L1 + now.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s);
    QString target = stem;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = stem + u'-' + QString::number(n);
    // A copy serves where the folder lets the file be read but not renamed.
    if (!QFile::rename(path, target) && !QFile::copy(path, target))
        return std::nullopt;
    return QFileInfo(target).fileName();
}

AgentAttention setAsideUnusable(const QString& path, const QString& reason) {
    const QString fileName = QFileInfo(path).fileName();
    const std::optional<QString> movedTo = setAside(path, QDateTime::currentDateTimeUtc());
    qCWarning(AgentLog::storage()).noquote() << u"%1 could not be read in full; kept aside as %2: %3"_s.arg(
        fileName, movedTo.value_or(u"(not moved)"_s), reason);
    return AgentAttention::fileSetAside(fileName, movedTo);
}

QString describe(const DecodingError& error) {
    return error.path().isEmpty() ? error.description() : error.path() + u": "_s + error.description();
}

QByteArray compactJSON(const QJsonObject& object) {
    return OrvaneCoding::serialize(object);
}

} // namespace agentfile

} // namespace orvane
