#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <qcoro/qcorotask.h>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

class QThreadPool;
struct sqlite3;

namespace orvane {

// One saved conversation. The snapshot is the session's own JSON form, kept as it came.
struct SavedChat {
    static constexpr int currentVersion = 1;
    static constexpr int titleLength = 80;

    int version = currentVersion;
    QString id;
    QString title;
    QDateTime updatedAt;
    QJsonObject snapshot;

    // A record of the current version; the title comes from the first message the person
    // wrote, or "New chat" when there is none.
    static SavedChat make(QString id, QJsonObject snapshot, QDateTime updatedAt,
                          const std::optional<QString>& firstUserMessage);
    static QString titleFor(const std::optional<QString>& firstUserMessage);

    // Compact JSON; the date counts seconds from 2001-01-01 UTC.
    QByteArray encode() const;
    // None for anything that is not a complete record.
    static std::optional<SavedChat> decode(const QByteArray& payload);

    friend bool operator==(const SavedChat&, const SavedChat&) = default;
};

// The saved chats of every scope in one SQLite file. Each call opens the file, works in a
// transaction where it writes, and closes it again. A file that SQLite cannot read as a
// database is moved aside (kept for the person) and a fresh one started.
class ChatHistoryStore {
public:
    enum class Failure { storage, tooLarge };

    struct Limits {
        int chatsPerScope = 100;
        qint64 totalBytes = 52'428'800; // also the limit of one chat
    };

    // A file that could not be used and was set aside this session.
    struct Recovery {
        QString keptAt; // where the old file now lies
    };

    struct LoadResult {
        QList<SavedChat> chats; // newest first
        std::optional<Failure> failure;
    };

    // Without a folder, "Orvane/AssistantHistory" under the user's data folder.
    explicit ChatHistoryStore(QString directory = {});
    ChatHistoryStore(QString directory, Limits limits);
    ~ChatHistoryStore();
    ChatHistoryStore(const ChatHistoryStore&) = delete;
    ChatHistoryStore& operator=(const ChatHistoryStore&) = delete;

    static QString defaultDirectory();
    QString filePath() const;
    // 64 lowercase hex digits: SHA-256 of environment, user and workspace, joined by line feeds.
    static QString scopeKey(const QString& environment, const QString& user, const QString& workspace);

    // Blocking forms; safe from any thread, one at a time per store.
    LoadResult loadNow(const QString& scope);
    std::optional<Failure> saveNow(const SavedChat& chat, const QString& scope);
    // Without an id, every chat of the scope.
    std::optional<Failure> deleteNow(const std::optional<QString>& id, const QString& scope);

    // The same on the store's own worker thread, in call order.
    QCoro::Task<LoadResult> load(QString scope);
    QCoro::Task<std::optional<Failure>> save(SavedChat chat, QString scope);
    QCoro::Task<std::optional<Failure>> remove(std::optional<QString> id, QString scope);

    // Set once a damaged file has been moved aside; stays set for the life of the store.
    std::optional<Recovery> recovery() const;

private:
    template <typename Body>
    auto withDatabase(Body&& body) -> decltype(body(static_cast<sqlite3*>(nullptr)));
    sqlite3* open(int* code);
    void setAside();

    QString directory_;
    Limits limits_;
    mutable std::mutex mutex_;
    std::optional<Recovery> recovery_;
    std::unique_ptr<QThreadPool> worker_;
};

} // namespace orvane
