#pragma once

#include "api/core/OrvaneCoding.h"
#include "kit/cache/CacheKey.h"

#include <functional>
#include <memory>
#include <optional>
#include <QByteArray>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <QString>
#include <QtConcurrent/QtConcurrentRun>
#include <QThreadPool>

namespace orvane {

// The last known copy of the service's data: one JSON file per key (exactly the shared
// encoder's bytes), one folder per server environment, account and workspace. Missing or
// unreadable documents read as absent; failed writes and removals are dropped. Operations run
// one at a time on the cache's own thread, in the order they were asked for. Used from one
// thread, the one that made it.
//
// A write never lands where a removal took the data away: a write asked while a removal of its
// document or a folder above it is still running is dropped, since what it holds was read before
// the removal's owner could say the data is gone (a store's answer arriving while signing out
// clears the person's folder). Writes asked before the removal run before it and go with it.
class DiskCache {
public:
    // No root: "OrvaneCache" in the person's cache folder. Folders are made private (0700)
    // when the first document below them is written.
    explicit DiskCache(QString environmentId, std::optional<QString> root = std::nullopt);
    ~DiskCache();

    static QString defaultRoot();

    // For whoever made the cache and owns its folder, before letting the folder go: waits for
    // the operations in flight, and drops every write asked later. Coroutines still holding the
    // cache may outlive its owner; their writes must not put the folder back.
    void close();

    const QString& root() const { return m_root; }
    const QString& environmentId() const { return m_environmentId; }
    void setEnvironmentId(QString environmentId) { m_environmentId = std::move(environmentId); }

    QString environmentFolder() const;
    QString fileURL(const CacheKey& key) const;
    // The same places in another server's folder. A session's files are addressed through its
    // own server, so they stay put while the cache is pointed at another one.
    QString environmentFolder(const QString& environmentId) const;
    QString fileURL(const CacheKey& key, const QString& environmentId) const;

    template <class T>
    QCoro::Task<std::optional<T>> read(CacheKey key) {
        return readDocument<T>(fileURL(key));
    }
    template <class T>
    QCoro::Task<std::optional<T>> read(CacheKey key, const QString& environmentId) {
        return readDocument<T>(fileURL(key, environmentId));
    }

    // Whose documents the cache keeps: a write of a document that belongs to an account (its key
    // names one) other than the one `scope` gives, or to a workspace other than the one it gives,
    // is dropped. A store's answer that comes after its person signed out, after someone else
    // signed in or after a switch to another workspace must not put the old data back or place
    // it as another's, and this holds for every write, whichever store or road asks for it. A
    // scope with no workspace keeps the account's own documents only. Unset, every write is kept.
    void keepOnlyFor(std::function<std::optional<WorkspaceScope>()> scope) { m_scope = std::move(scope); }

    template <class T>
    QCoro::Task<void> write(T value, CacheKey key) {
        return writeDocument<T>(std::move(value), fileURL(key), keeps(key));
    }
    template <class T>
    QCoro::Task<void> write(T value, CacheKey key, const QString& environmentId) {
        return writeDocument<T>(std::move(value), fileURL(key, environmentId), keeps(key));
    }

    // Writes `value` without anyone waiting for it: for a copy nothing reads back at once. It
    // still runs in order with the cache's other operations.
    template <class T>
    void writeBehind(T value, CacheKey key) {
        QString path = fileURL(key);
        if (!keeps(key) || !writable(path))
            return;
        (void)QtConcurrent::run(m_pool.get(),
                                [path = std::move(path), base = m_root, value = std::move(value)] {
                                    encodeAndWrite(base, path, value);
                                });
    }

    QCoro::Task<void> remove(CacheKey key);
    QCoro::Task<void> remove(CacheKey key, const QString& environmentId);
    QCoro::Task<void> removeWorkspace(QString workspaceId, QString accountId);
    QCoro::Task<void> removeScope(QString accountId);
    QCoro::Task<void> removeScope(QString accountId, const QString& environmentId);
    QCoro::Task<void> removeAll();
    QCoro::Task<void> removeAllEnvironments();

    // Blocking helpers, run on the cache's thread.
    static std::optional<QByteArray> readFile(const QString& path);
    static void writeFile(const QString& base, const QString& path, const QByteArray& bytes);

private:
    template <class T>
    QCoro::Task<std::optional<T>> readDocument(QString path) {
        auto future = QtConcurrent::run(m_pool.get(), [path]() -> std::optional<T> {
            const auto bytes = readFile(path);
            if (!bytes)
                return std::nullopt;
            try {
                return OrvaneCoding::decode<T>(*bytes);
            } catch (const DecodingError&) {
                return std::nullopt; // left in place; the next write replaces it
            }
        });
        std::optional<T> value = co_await future;
        co_return value;
    }

    template <class T>
    QCoro::Task<void> writeDocument(T value, QString path, bool kept) {
        if (!kept || !writable(path))
            co_return;
        const QString base = m_root;
        auto future = QtConcurrent::run(
            m_pool.get(), [path, base, value = std::move(value)]() { encodeAndWrite(base, path, value); });
        co_await future;
    }

    template <class T>
    static void encodeAndWrite(const QString& base, const QString& path, const T& value) {
        QByteArray bytes;
        try {
            bytes = OrvaneCoding::encode(value);
        } catch (const EncodingError&) {
            return; // the old document stays
        }
        writeFile(base, path, bytes);
    }

    QCoro::Task<void> removePath(QString path);
    // False once closed, or while a removal of `path` or a folder above it runs.
    bool writable(const QString& path) const;
    // Whether the document `key` names belongs to no account, or to the account and workspace
    // `keepOnlyFor` gives.
    bool keeps(const CacheKey& key) const;

    // The paths being removed, one entry per removal; shared with the removals' coroutines,
    // which may end after the cache.
    using Removals = QList<QString>;

    QString m_root;
    QString m_environmentId;
    std::unique_ptr<QThreadPool> m_pool;
    std::shared_ptr<Removals> m_removals = std::make_shared<Removals>();
    bool m_closed = false;
    std::function<std::optional<WorkspaceScope>()> m_scope;
};

} // namespace orvane
