#include "kit/cache/DiskCache.h"

#include <cstdio>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace orvane {

namespace {

constexpr QFile::Permissions kPrivateFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Makes every missing folder from `base` down to `folder`, each readable by its owner only.
void makePrivateFolders(const QString& base, const QString& folder) {
    QString current = QDir::cleanPath(base);
    const QString target = QDir::cleanPath(folder);
    if (!QFileInfo::exists(current)) {
        QDir().mkpath(current);
        QFile::setPermissions(current, kPrivateFolder);
    }
    if (!target.startsWith(current + QLatin1Char('/')))
        return;
    const QStringList parts = target.mid(current.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        current += QLatin1Char('/') + part;
        if (!QFileInfo::exists(current) && QDir().mkdir(current))
            QFile::setPermissions(current, kPrivateFolder);
    }
}

} // namespace

DiskCache::DiskCache(QString environmentId, std::optional<QString> root)
    : m_root(root ? *root : defaultRoot())
    , m_environmentId(std::move(environmentId))
    , m_pool(std::make_unique<QThreadPool>()) {
    m_pool->setMaxThreadCount(1); // one operation at a time, in order
}

DiskCache::~DiskCache() {
    m_pool->waitForDone();
}

void DiskCache::close() {
    m_closed = true;
    m_pool->waitForDone();
}

bool DiskCache::writable(const QString& path) const {
    if (m_closed)
        return false;
    const QString clean = QDir::cleanPath(path);
    for (const QString& removed : *m_removals) {
        if (clean == removed || clean.startsWith(removed + QLatin1Char('/')))
            return false;
    }
    return true;
}

bool DiskCache::keeps(const CacheKey& key) const {
    if (!m_scope)
        return true;
    const std::optional<QString> account = key.accountId();
    if (!account)
        return true;
    const std::optional<WorkspaceScope> current = m_scope();
    if (!current || current->accountId != *account)
        return false;
    const auto* workspace = std::get_if<CacheKey::Workspace>(&key.scope());
    return !workspace || workspace->id == current->workspaceId;
}

QString DiskCache::defaultRoot() {
    QString caches = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (caches.isEmpty()) // never a shared temporary folder: the person's own data folder instead
        caches = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return QDir(caches).filePath(QStringLiteral("OrvaneCache"));
}

QString DiskCache::environmentFolder() const {
    return environmentFolder(m_environmentId);
}

QString DiskCache::environmentFolder(const QString& environmentId) const {
    return QDir(m_root).filePath(CacheKey::sanitize(environmentId));
}

QString DiskCache::fileURL(const CacheKey& key) const {
    return fileURL(key, m_environmentId);
}

QString DiskCache::fileURL(const CacheKey& key, const QString& environmentId) const {
    return environmentFolder(environmentId) + QLatin1Char('/') + key.relativePath();
}

std::optional<QByteArray> DiskCache::readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void DiskCache::writeFile(const QString& base, const QString& path, const QByteArray& bytes) {
    makePrivateFolders(base, QFileInfo(path).path());
    // Written beside the document and renamed over it, so a reader never sees half of it. Not
    // synchronised to the disk: a copy the next refresh rewrites is not worth the wait, and a
    // document cut short by a crash of the system reads as absent.
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open())
        return;
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    const QString temporary = file.fileName();
    file.close();
    if (!written ||
        std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0)
        QFile::remove(temporary);
}

QCoro::Task<void> DiskCache::removePath(QString path) {
    path = QDir::cleanPath(path);
    // Held by this coroutine, which may resume after the cache is gone.
    std::shared_ptr<Removals> removals = m_removals;
    removals->append(path);
    auto future = QtConcurrent::run(m_pool.get(), [path]() {
        const QFileInfo info(path);
        if (info.isDir() && !info.isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    });
    co_await future;
    // Resumed on the asking thread: whoever waits for the removal says the data is gone before
    // it takes another turn, so later writes come from after the removal.
    removals->removeOne(path);
}

QCoro::Task<void> DiskCache::remove(CacheKey key) {
    return removePath(fileURL(key));
}

QCoro::Task<void> DiskCache::remove(CacheKey key, const QString& environmentId) {
    return removePath(fileURL(key, environmentId));
}

QCoro::Task<void> DiskCache::removeWorkspace(QString workspaceId, QString accountId) {
    return removePath(environmentFolder() + QLatin1Char('/') + CacheKey::sanitize(accountId) +
                      QLatin1Char('/') + CacheKey::sanitize(workspaceId));
}

QCoro::Task<void> DiskCache::removeScope(QString accountId) {
    return removeScope(std::move(accountId), m_environmentId);
}

QCoro::Task<void> DiskCache::removeScope(QString accountId, const QString& environmentId) {
    return removePath(environmentFolder(environmentId) + QLatin1Char('/') + CacheKey::sanitize(accountId));
}

QCoro::Task<void> DiskCache::removeAll() {
    return removePath(environmentFolder());
}

QCoro::Task<void> DiskCache::removeAllEnvironments() {
    return removePath(m_root);
}

} // namespace orvane
