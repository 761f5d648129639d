/*
 * Keeps chats as JSON payloads in one SQLite table keyed by scope and id. The coroutines queue the
 * blocking forms on a one-thread pool, and those hand their SQL to withDatabase, which opens a
 * connection, runs the work, closes it and, if the error code it reads back reports damage, sets
 * the file aside and tries once more on a fresh one. SQLite is reached through function pointers
 * fetched at run time, so open() has to find the library before anything else calls sqlite().
 * Between calls only the folder, the limits and the mutex-guarded recovery note are kept.
 */
#include "ai/history/ChatHistoryStore.h"

#include <dlfcn.h>
#include <qcoro/qcorofuture.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>
#include <QTextBoundaryFinder>
#include <QThreadPool>
#include <sqlite3.h>
#include <sys/stat.h>

namespace orvane {

namespace {

// SQLite, opened the first time a chat is read or written rather than linked: mapping it and
// binding its symbols cost every start of the application about a millisecond, for a file the
// first picture never needs.
struct SqliteLibrary {
    // Taking decltype of a header declaration uses its type alone and makes no link-time
    // reference, so the signatures follow sqlite3.h while the library stays unlinked.
    decltype(&::sqlite3_open_v2) open_v2 = nullptr;
    decltype(&::sqlite3_close) close = nullptr;
    decltype(&::sqlite3_busy_timeout) busy_timeout = nullptr;
    decltype(&::sqlite3_exec) exec = nullptr;
    decltype(&::sqlite3_extended_errcode) extended_errcode = nullptr;
    decltype(&::sqlite3_changes) changes = nullptr;
    decltype(&::sqlite3_prepare_v2) prepare_v2 = nullptr;
    decltype(&::sqlite3_finalize) finalize = nullptr;
    decltype(&::sqlite3_step) step = nullptr;
    decltype(&::sqlite3_bind_text) bind_text = nullptr;
    decltype(&::sqlite3_bind_blob) bind_blob = nullptr;
    decltype(&::sqlite3_bind_double) bind_double = nullptr;
    decltype(&::sqlite3_column_blob) column_blob = nullptr;
    decltype(&::sqlite3_column_bytes) column_bytes = nullptr;
    decltype(&::sqlite3_column_int64) column_int64 = nullptr;

    // The library, opened once by whichever thread asks first; null when it could not be
    // opened, which is logged once with the loader's reason.
    static const SqliteLibrary* get();
};

Q_LOGGING_CATEGORY(chatHistoryLog, "orvane.app.history")

constexpr const char* libraryName = "libsqlite3.so.0";

// Function is deduced from the field passed in, so the cast takes that field's type. The compiler
// cannot check that the name belongs to the same function; each name and field pair has to be kept
// matching by hand.
template <typename Function>
bool bindFunction(void* library, const char* name, Function* function) {
    *function = reinterpret_cast<Function>(dlsym(library, name));
    return *function != nullptr;
}

std::optional<SqliteLibrary> openSqlite() {
    // RTLD_LOCAL keeps the library's symbols out of later lookups by other libraries, so the
    // pointers in the table are the way to reach it.
    void* library = dlopen(libraryName, RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) {
        qCWarning(chatHistoryLog, "%s could not be loaded (%s): the assistant's chats are not kept.",
                  libraryName, dlerror());
        return std::nullopt;
    }
    SqliteLibrary sqlite;
    // The chain stops at the first symbol that is missing, so the dlerror() text logged below is
    // about that symbol. A field added to the struct needs its own link here, or it stays null and
    // crashes when called.
    const bool bound = bindFunction(library, "sqlite3_open_v2", &sqlite.open_v2) &&
                       bindFunction(library, "sqlite3_close", &sqlite.close) &&
                       bindFunction(library, "sqlite3_busy_timeout", &sqlite.busy_timeout) &&
                       bindFunction(library, "sqlite3_exec", &sqlite.exec) &&
                       bindFunction(library, "sqlite3_extended_errcode", &sqlite.extended_errcode) &&
                       bindFunction(library, "sqlite3_changes", &sqlite.changes) &&
                       bindFunction(library, "sqlite3_prepare_v2", &sqlite.prepare_v2) &&
                       bindFunction(library, "sqlite3_finalize", &sqlite.finalize) &&
                       bindFunction(library, "sqlite3_step", &sqlite.step) &&
                       bindFunction(library, "sqlite3_bind_text", &sqlite.bind_text) &&
                       bindFunction(library, "sqlite3_bind_blob", &sqlite.bind_blob) &&
                       bindFunction(library, "sqlite3_bind_double", &sqlite.bind_double) &&
                       bindFunction(library, "sqlite3_column_blob", &sqlite.column_blob) &&
                       bindFunction(library, "sqlite3_column_bytes", &sqlite.column_bytes) &&
                       bindFunction(library, "sqlite3_column_int64", &sqlite.column_int64);
    if (!bound) {
        qCWarning(chatHistoryLog, "%s lacks a function the assistant's chats need (%s): they are not kept.",
                  libraryName, dlerror());
        return std::nullopt;
    }
    // Kept open for the life of the process.
    return sqlite;
}

const SqliteLibrary* SqliteLibrary::get() {
    // A function-local static is initialised once even when several threads arrive together. A
    // failed load is remembered too: later calls return null without another attempt or another
    // log line.
    static const std::optional<SqliteLibrary> library = openSqlite();
    return library ? &*library : nullptr;
}

// Seconds between 1970-01-01 and 2001-01-01, the epoch of the payload's date.
constexpr double referenceDateOffset = 978'307'200.0;

const char* const fileName = "chats.sqlite3";

// Only once a database is open, so only once the library is loaded.
const SqliteLibrary& sqlite() {
    // Dereferences without a test. open() checks get() for null before its first use, and the
    // other callers hold a connection that open() gave them.
    return *SqliteLibrary::get();
}

// Extended result codes carry the primary code in their low byte, so the mask lets every variant
// match. For example 267 & 0xff is 11, which is SQLITE_CORRUPT. Busy, permission and disk-full
// codes are not damage and must not cause the file to be moved.
bool isDamaged(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A prepared statement that is finalized on every path.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        // The length -1 makes SQLite read the text up to its terminator. Text that holds no
        // statement prepares with SQLITE_OK but leaves stmt_ null, hence the second test.
        ok_ = sqlite().prepare_v2(db, sql, -1, &stmt_, nullptr) == SQLITE_OK && stmt_;
    }
    // Finalizing null does nothing, so a statement that failed to prepare needs no special case.
    ~Statement() { sqlite().finalize(stmt_); }
    // The object is the sole owner of stmt_; a copy would finalize the same statement twice.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return ok_; }
    sqlite3_stmt* get() const { return stmt_; }
    // Indexes count from 1, in the order of the question marks. SQLITE_TRANSIENT makes SQLite copy
    // the bytes during the call, which is needed because utf8 is gone when this returns.
    void bind(int index, const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        sqlite().bind_text(stmt_, index, utf8.constData(), -1, SQLITE_TRANSIENT);
    }
    void bind(int index, const QByteArray& blob) {
        sqlite().bind_blob(stmt_, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT);
    }
    void bind(int index, double value) { sqlite().bind_double(stmt_, index, value); }
    int step() { return sqlite().step(stmt_); }

private:
    sqlite3_stmt* stmt_ = nullptr;
    bool ok_ = false;
};

bool exec(sqlite3* db, const char* sql) {
    return sqlite().exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The two overloads let withDatabase ask the same question of a load result and of a plain
// optional failure.
bool failed(const ChatHistoryStore::LoadResult& result) {
    return result.failure.has_value();
}
bool failed(const std::optional<ChatHistoryStore::Failure>& result) {
    return result.has_value();
}
// The pointer is only a tag: withDatabase passes a null of its result type to select the overload,
// and the value is never read.
ChatHistoryStore::LoadResult storageFailure(ChatHistoryStore::LoadResult*) {
    return {{}, ChatHistoryStore::Failure::storage};
}
std::optional<ChatHistoryStore::Failure> storageFailure(std::optional<ChatHistoryStore::Failure>*) {
    return ChatHistoryStore::Failure::storage;
}

} // namespace

// Counts what a reader sees as characters, not UTF-16 units, so a cut never splits an emoji or an
// accented letter. With 79 plain letters and then an emoji of two units, the 80th boundary lies at
// position 81 and the emoji stays whole. A message that is present but empty gives an empty title;
// only a missing one gives "New chat".
QString SavedChat::titleFor(const std::optional<QString>& firstUserMessage) {
    if (!firstUserMessage)
        return QStringLiteral("New chat");
    QString text = *firstUserMessage;
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1) {
        if (++count == titleLength)
            return text.left(finder.position());
    }
    return text;
}

SavedChat SavedChat::make(QString id, QJsonObject snapshot, QDateTime updatedAt,
                          const std::optional<QString>& firstUserMessage) {
    return {currentVersion, std::move(id), titleFor(firstUserMessage), std::move(updatedAt),
            std::move(snapshot)};
}

QByteArray SavedChat::encode() const {
    QJsonObject object;
    object.insert(QStringLiteral("version"), version);
    object.insert(QStringLiteral("id"), id);
    object.insert(QStringLiteral("title"), title);
    // Milliseconds become seconds, then move to the 2001 epoch: one second past midnight on its
    // first day is 978307201000 ms, then 978307201.0 s, and is written as 1.0. decode() has to
    // undo exactly these steps.
    object.insert(QStringLiteral("updatedAt"),
                  double(updatedAt.toMSecsSinceEpoch()) / 1000.0 - referenceDateOffset);
    object.insert(QStringLiteral("snapshot"), snapshot);
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Checks the shape of the record but not which version it is; a record of another version decodes,
// and loadNow() leaves it out.
std::optional<SavedChat> SavedChat::decode(const QByteArray& payload) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(payload, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue version = object.value(QStringLiteral("version"));
    const QJsonValue id = object.value(QStringLiteral("id"));
    const QJsonValue title = object.value(QStringLiteral("title"));
    const QJsonValue updated = object.value(QStringLiteral("updatedAt"));
    const QJsonValue snapshot = object.value(QStringLiteral("snapshot"));
    // toInteger() gives 0 for a number with a fraction, so a version of 1.5 compares unequal and
    // the record is refused.
    if (!version.isDouble() || version.toDouble() != double(version.toInteger()) || !id.isString() ||
        !title.isString() || !updated.isDouble() || !snapshot.isObject())
        return std::nullopt;
    SavedChat chat;
    chat.version = int(version.toInteger());
    chat.id = id.toString();
    chat.title = title.toString();
    // Rounds instead of truncating, because a fraction such as .123 has no exact double and could
    // otherwise come back a millisecond short.
    chat.updatedAt = QDateTime::fromMSecsSinceEpoch(
        qRound64((updated.toDouble() + referenceDateOffset) * 1000.0), Qt::UTC);
    chat.snapshot = snapshot.toObject();
    return chat;
}

ChatHistoryStore::ChatHistoryStore(QString directory)
    : ChatHistoryStore(std::move(directory), Limits{}) {}

// An empty folder text selects the default folder. Nothing is created on disk here; that waits for
// the first open().
ChatHistoryStore::ChatHistoryStore(QString directory, Limits limits)
    : directory_(directory.isEmpty() ? defaultDirectory() : std::move(directory))
    , limits_(limits)
    , worker_(std::make_unique<QThreadPool>()) {
    // One thread: the operations of a store run one after another, in call order.
    worker_->setMaxThreadCount(1);
}

ChatHistoryStore::~ChatHistoryStore() {
    // Queued work holds a raw pointer to this store, so destruction blocks until the last of it
    // has run.
    worker_->waitForDone();
}

QString ChatHistoryStore::defaultDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Orvane/AssistantHistory");
}

QString ChatHistoryStore::filePath() const {
    return QDir(directory_).filePath(QString::fromLatin1(fileName));
}

// The line feeds keep neighbouring parts apart: "ab" with "c" and "a" with "bc" would be the same
// text if simply joined. Changing the order, the separator or the hash would leave chats already
// saved under keys nobody asks for any more.
QString ChatHistoryStore::scopeKey(const QString& environment, const QString& user,
                                   const QString& workspace) {
    const QString joined = environment + QLatin1Char('\n') + user + QLatin1Char('\n') + workspace;
    return QString::fromLatin1(QCryptographicHash::hash(joined.toUtf8(), QCryptographicHash::Sha256).toHex());
}

std::optional<ChatHistoryStore::Recovery> ChatHistoryStore::recovery() const {
    // setAside() may be writing the note on the worker thread at this moment, so a copy is taken
    // under the lock.
    const std::lock_guard lock(mutex_);
    return recovery_;
}

// Returns a connection the caller must close, or null with the reason in code. The failure paths
// close whatever handle they have first. withDatabase() uses the code to tell a damaged file from
// one that merely cannot be reached.
sqlite3* ChatHistoryStore::open(int* code) {
    *code = SQLITE_OK;
    if (SqliteLibrary::get() == nullptr) {
        *code = SQLITE_CANTOPEN;
        return nullptr;
    }
    const QDir dir(directory_);
    // The folder's mode is set only when it is created here; a folder that already exists keeps
    // the mode it has.
    if (!dir.exists()) {
        if (!QDir().mkpath(directory_)) {
            *code = SQLITE_CANTOPEN;
            return nullptr;
        }
        ::chmod(QFile::encodeName(directory_).constData(), 0700);
    }
    const QByteArray path = QFile::encodeName(filePath());
    sqlite3* db = nullptr;
    const int opened =
        sqlite().open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite can hand back a handle even when opening fails, and that handle still has to be
    // closed. Closing null does nothing, so one path serves both cases.
    if (opened != SQLITE_OK || !db) {
        *code = opened == SQLITE_OK ? SQLITE_CANTOPEN : opened;
        sqlite().close(db);
        return nullptr;
    }
    if (::chmod(path.constData(), 0600) != 0) {
        *code = SQLITE_PERM;
        sqlite().close(db);
        return nullptr;
    }
    // Waits up to two seconds for a lock held by another connection before a call gives up with
    // SQLITE_BUSY.
    sqlite().busy_timeout(db, 2000);
    // auto_vacuum only takes effect on a file without tables, so it comes before the schema.
    // WAL keeps readers and the one writer apart and survives a writer killed mid-save.
    const char* const setup[] = {
        "PRAGMA secure_delete = ON",
        "PRAGMA auto_vacuum = FULL",
        "PRAGMA journal_mode = WAL",
        ("CREATE TABLE IF NOT EXISTS chats(scope TEXT NOT NULL, id TEXT NOT NULL, updated REAL NOT NULL, "
         "payload BLOB NOT NULL, PRIMARY KEY(scope, id))"),
    };
    // Opening does not read the file's content, so a file that is no database shows itself first
    // in one of these statements. The error code is fetched before the close, as it belongs to the
    // connection.
    for (const char* sql : setup) {
        if (!exec(db, sql)) {
            *code = sqlite().extended_errcode(db);
            sqlite().close(db);
            return nullptr;
        }
    }
    return db;
}

// Needs the connection closed beforehand, since it renames the files underneath it. The kept name
// is the path, ".damaged-" and a UTC stamp; a second file within the same second gets "-2" at the
// end, the next "-3".
void ChatHistoryStore::setAside() {
    const QString path = filePath();
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString kept = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFile::exists(kept); ++n)
        kept = path + QStringLiteral(".damaged-") + stamp + QLatin1Char('-') + QString::number(n);
    QFile::rename(path, kept);
    // The journal files belong to the damaged file; they travel with it.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (QFile::exists(path + QLatin1String(suffix)))
            QFile::rename(path + QLatin1String(suffix), kept + QLatin1String(suffix));
    }
    // Held only for the note, not for the renames. A later recovery replaces the earlier one, so
    // recovery() reports the latest.
    const std::lock_guard lock(mutex_);
    recovery_ = Recovery{kept};
}

// The body may run twice, the second time on a new empty database, so it must not change anything
// outside the connection. Its statements must be finalized by the time it returns, because
// sqlite3_close refuses a connection with live ones; Statement objects local to the body see to
// that.
template <typename Body>
auto ChatHistoryStore::withDatabase(Body&& body) -> decltype(body(static_cast<sqlite3*>(nullptr))) {
    using Result = decltype(body(static_cast<sqlite3*>(nullptr)));
    for (int attempt = 0; attempt < 2; ++attempt) {
        int code = SQLITE_OK;
        sqlite3* db = open(&code);
        if (!db) {
            // The file must exist for there to be something to move. On the second pass the
            // failure is returned instead, which keeps a disk that damages each new file from
            // causing an endless loop.
            if (attempt == 0 && isDamaged(code) && QFile::exists(filePath())) {
                setAside();
                continue;
            }
            return storageFailure(static_cast<Result*>(nullptr));
        }
        Result result = body(db);
        // Has to come before the close, after which the connection can no longer be asked.
        const int last = sqlite().extended_errcode(db);
        sqlite().close(db);
        // Damage deep in the file may surface only while the body runs. A failure without a damage
        // code, such as tooLarge or a busy database, leaves the file where it is.
        if (failed(result) && attempt == 0 && isDamaged(last)) {
            setAside();
            continue;
        }
        return result;
    }
    return storageFailure(static_cast<Result*>(nullptr));
}

// A scope without rows gives an empty list and no failure. An error partway through drops the
// chats read so far, so a caller never takes a partial list for the whole.
ChatHistoryStore::LoadResult ChatHistoryStore::loadNow(const QString& scope) {
    return withDatabase([&](sqlite3* db) -> LoadResult {
        Statement select(db, "SELECT payload FROM chats WHERE scope = ? ORDER BY updated DESC");
        if (!select.ok())
            return {{}, Failure::storage};
        select.bind(1, scope);
        LoadResult result;
        for (;;) {
            const int stepped = select.step();
            if (stepped == SQLITE_DONE)
                return result;
            if (stepped != SQLITE_ROW)
                return {{}, Failure::storage};
            // The blob belongs to the statement and is valid until its next step. It is wrapped
            // without a copy below, which works because decode() is done with it before the loop
            // steps again.
            const void* bytes = sqlite().column_blob(select.get(), 0);
            const int size = sqlite().column_bytes(select.get(), 0);
            if (!bytes || size <= 0)
                continue;
            // Rows that do not read as a current record stay in the file but are not shown.
            const std::optional<SavedChat> chat =
                SavedChat::decode(QByteArray::fromRawData(static_cast<const char*>(bytes), size));
            if (chat && chat->version == SavedChat::currentVersion)
                result.chats.append(*chat);
        }
    });
}

// Insert, trim and eviction share one transaction, so a failure in any of them leaves the earlier
// chats as they were.
std::optional<ChatHistoryStore::Failure> ChatHistoryStore::saveNow(const SavedChat& chat,
                                                                   const QString& scope) {
    // Tested before the file is touched. A payload of exactly totalBytes passes, and this check is
    // also what lets the eviction loop end with this chat alone in the table.
    const QByteArray payload = chat.encode();
    if (payload.size() > limits_.totalBytes)
        return Failure::tooLarge;
    // Statement has no integer bind, so the limit goes into the text as digits. With a limit of
    // 100 and 101 rows in the scope, the subquery names the 100 newest and the remaining one is
    // deleted.
    const QByteArray perScope = QByteArray::number(limits_.chatsPerScope);
    const QByteArray trimSql =
        "DELETE FROM chats WHERE scope = ? AND id NOT IN (SELECT id FROM chats WHERE scope = ? "
        "ORDER BY updated DESC LIMIT " +
        perScope + ")";
    return withDatabase([&](sqlite3* db) -> std::optional<Failure> {
        // IMMEDIATE takes the write lock at the start, so waiting for another writer happens here
        // and not halfway through the changes.
        if (!exec(db, "BEGIN IMMEDIATE"))
            return Failure::storage;
        const auto rollback = [db](Failure failure) {
            exec(db, "ROLLBACK");
            return failure;
        };
        {
            // The primary key is scope and id, so saving a chat again replaces its row.
            Statement insert(db,
                             "INSERT OR REPLACE INTO chats(scope, id, updated, payload) VALUES (?, ?, ?, ?)");
            if (!insert.ok())
                return rollback(Failure::storage);
            insert.bind(1, scope);
            insert.bind(2, chat.id);
            // The column counts from 1970 while the payload counts from 2001. It serves to order
            // rows, and all rows must use the same epoch for that.
            insert.bind(3, double(chat.updatedAt.toMSecsSinceEpoch()) / 1000.0);
            insert.bind(4, payload);
            if (insert.step() != SQLITE_DONE)
                return rollback(Failure::storage);
        }
        {
            Statement trim(db, trimSql.constData());
            if (!trim.ok())
                return rollback(Failure::storage);
            trim.bind(1, scope);
            trim.bind(2, scope);
            if (trim.step() != SQLITE_DONE)
                return rollback(Failure::storage);
        }
        // Evict the least recently updated chat of any scope, never this one, until all fits.
        for (;;) {
            qint64 total = 0;
            {
                // SUM over no rows is NULL, which COALESCE turns into 0. The length of a blob is
                // its bytes, so the total covers payloads and not the size of the file.
                Statement sum(db, "SELECT COALESCE(SUM(length(payload)), 0) FROM chats");
                if (!sum.ok() || sum.step() != SQLITE_ROW)
                    return rollback(Failure::storage);
                total = sqlite().column_int64(sum.get(), 0);
            }
            if (total <= limits_.totalBytes)
                break;
            // One row goes per pass and the total is then taken again. With a limit of 100, this
            // chat at 50 and older ones at 40 and 30, the sum is 120; deleting the oldest, of 40,
            // leaves 80 and the loop ends.
            Statement evict(
                db, "DELETE FROM chats WHERE rowid = (SELECT rowid FROM chats WHERE NOT(scope = ? AND "
                    "id = ?) ORDER BY updated ASC LIMIT 1)");
            if (!evict.ok())
                return rollback(Failure::storage);
            evict.bind(1, scope);
            evict.bind(2, chat.id);
            // No row changed means only this chat is left, so another pass could not free
            // anything; without this test the loop would spin forever.
            if (evict.step() != SQLITE_DONE || sqlite().changes(db) < 1)
                return rollback(Failure::tooLarge);
        }
        // A commit that fails can leave the transaction open, so it is rolled back explicitly.
        if (!exec(db, "COMMIT"))
            return rollback(Failure::storage);
        return std::nullopt;
    });
}

// A single DELETE is its own transaction in SQLite. An id that matches no row still counts as
// success.
std::optional<ChatHistoryStore::Failure> ChatHistoryStore::deleteNow(const std::optional<QString>& id,
                                                                     const QString& scope) {
    return withDatabase([&](sqlite3* db) -> std::optional<Failure> {
        // The same test of id picks the text here and the second bind below; the two must agree,
        // as the shorter text has only one parameter.
        Statement remove(db, id ? "DELETE FROM chats WHERE scope = ? AND id = ?"
                                : "DELETE FROM chats WHERE scope = ?");
        if (!remove.ok())
            return Failure::storage;
        remove.bind(1, scope);
        if (id)
            remove.bind(2, *id);
        if (remove.step() != SQLITE_DONE)
            return Failure::storage;
        return std::nullopt;
    });
}

// The task is queued as soon as load() is called, since a QCoro task starts at once; that is what
// keeps call order. The lambda holds its own copy of the scope, so it does not depend on the
// coroutine's frame while it runs.
QCoro::Task<ChatHistoryStore::LoadResult> ChatHistoryStore::load(QString scope) {
    // The future is held in a local: awaiting a temporary future is not safe with this QCoro.
    auto future = QtConcurrent::run(worker_.get(), [this, scope] { return loadNow(scope); });
    co_return co_await future;
}

QCoro::Task<std::optional<ChatHistoryStore::Failure>> ChatHistoryStore::save(SavedChat chat, QString scope) {
    // Chat and scope are copied into the lambda, so changes the caller makes afterwards do not
    // reach the save already queued.
    auto future = QtConcurrent::run(worker_.get(), [this, chat, scope] { return saveNow(chat, scope); });
    co_return co_await future;
}

QCoro::Task<std::optional<ChatHistoryStore::Failure>> ChatHistoryStore::remove(std::optional<QString> id,
                                                                               QString scope) {
    auto future = QtConcurrent::run(worker_.get(), [this, id, scope] { return deleteNow(id, scope); });
    co_return co_await future;
}

} // namespace orvane
