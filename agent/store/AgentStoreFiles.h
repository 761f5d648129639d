#pragma once

#include "agent/store/AgentAttention.h"
#include "api/core/Coding.h"

#include <functional>
#include <optional>
#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

namespace orvane {

// A save of an agent file that failed: the folder could not be made, or the file not written.
class AgentStoreError : public std::exception {
public:
    explicit AgentStoreError(QString message);
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

// The agent's own files write an instant as a JSON number: seconds, with fraction, since
// 2001-01-01T00:00:00Z.
namespace agentfile {

double referenceSeconds(const QDateTime& instant);
QDateTime fromReferenceSeconds(double seconds);

QDateTime requiredDate(JsonRef object, QLatin1StringView key, const CodingPath& path);
std::optional<QDateTime> optionalDate(JsonRef object, QLatin1StringView key, const CodingPath& path);
void putDate(QJsonObject& object, QLatin1StringView key, const QDateTime& instant);
void putDate(QJsonObject& object, QLatin1StringView key, const std::optional<QDateTime>& instant);

// What reading a file gave.
struct ReadResult {
    enum class Status { absent, read, unreadable };
    Status status = Status::absent;
    QByteArray bytes;
    QString error; // why an existing file could not be read
};
// Only a regular file is read; `maxBytes` above 0 caps what is read, a larger file is unreadable.
ReadResult readFile(const QString& path, qint64 maxBytes = 0);

// Makes the folder and its missing parents; those made here are readable by their owner only.
// Throws AgentStoreError.
void makePrivateFolder(const QString& folder);

// Writes the bytes whole through a temporary file renamed over `path`, after making its folder,
// then syncs the folder so that the rename itself is on the disk. Throws AgentStoreError.
void writeAtomically(const QString& path, const QByteArray& bytes);
// Flushes the folder's entries to the disk; a failure is logged, the file being in place.
void syncFolder(const QString& folder);

// Moves a file that cannot be used out of the way, to "<name>.unreadable-<UTC time>" beside it
// (with "-2", "-3" … when that name is taken), so that no later save replaces it. Gives the new
// file name, or none when it could not be moved.
std::optional<QString> setAside(const QString& path, const QDateTime& now);

// A decoding error as one line: where, then what.
QString describe(const DecodingError& error);

// The compact, sorted form of the agent's files.
QByteArray compactJSON(const QJsonObject& object);

// What loading one of the agent's files gave: the value, and when the file could not be used
// whole, the attention that tells the person where it was kept.
template <class T>
struct Loaded {
    T value;
    std::optional<AgentAttention> attention;
    bool salvaged = false; // parts were read from a file that was set aside: write them back
};

// Moves the file aside after logging why, and gives the attention that tells of it.
AgentAttention setAsideUnusable(const QString& path, const QString& reason);

// Loads the file at `path`. An absent file gives `empty` silently. `decode(bytes, dropped)`
// gives the value, noting in `dropped` what it had to leave out, or throws DecodingError when
// nothing of the document can be used. A file that cannot be read, or is read only in part, is
// set aside so that no save replaces it.
template <class T, class Decode>
Loaded<T> load(const QString& path, T empty, Decode&& decode) {
    const ReadResult read = readFile(path);
    if (read.status == ReadResult::Status::absent)
        return {std::move(empty), std::nullopt, false};
    if (read.status == ReadResult::Status::unreadable)
        return {std::move(empty), setAsideUnusable(path, read.error), false};
    QStringList dropped;
    try {
        T value = decode(read.bytes, dropped);
        if (dropped.isEmpty())
            return {std::move(value), std::nullopt, false};
        return {std::move(value), setAsideUnusable(path, dropped.join(QStringLiteral("; "))), true};
    } catch (const DecodingError& error) {
        return {std::move(empty), setAsideUnusable(path, describe(error)), false};
    }
}

} // namespace agentfile

} // namespace orvane
