/*
 * Reads the playbook from disk and writes it back, moving aside a file it cannot use. Loading goes
 * through read, decode and tidy: a failure in the first two steps ends in a held playbook, while
 * values outside the limits end in a tidied one that is saved at once. Saving encodes first, then
 * looks at the file already there, then writes. Loading and saving share only the path, which is
 * set at construction.
 */
#include "agent/playbook/PlaybookStore.h"

#include "agent/core/AgentLog.h"
#include "agent/store/AgentStoreFiles.h"
#include "api/core/OrvaneCoding.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// Editors that save "UTF-8 with BOM" put these bytes first; JSON has no place for them.
QByteArray withoutByteOrderMark(const QByteArray& bytes) {
    static const QByteArray mark("\xEF\xBB\xBF");
    return bytes.startsWith(mark) ? bytes.mid(mark.size()) : bytes;
}

// Decodes only to learn whether it works and drops the result. Limits are not checked, so a file
// with out-of-range values counts as readable here.
std::optional<QString> decodingFailure(const QByteArray& bytes) {
    try {
        OrvaneCoding::decode<ResponderPlaybook>(withoutByteOrderMark(bytes));
        return std::nullopt;
    } catch (const DecodingError& error) {
        return agentfile::describe(error);
    }
}

} // namespace

ResponderPlaybookStore::ResponderPlaybookStore(const QString& directory)
    : m_fileURL(QDir(directory).filePath(fileName)) {}

agentfile::Loaded<ResponderPlaybook> ResponderPlaybookStore::load(const ResponderPlaybook& fallback) const {
    const agentfile::ReadResult read = agentfile::readFile(m_fileURL, maxFileBytes);
    if (read.status == agentfile::ReadResult::Status::absent)
        return {fallback, std::nullopt, false};
    // The file is set aside before the result is built, because the attention needs the text and
    // the destination which that step returns.
    const auto held = [&](const QString& reason) -> agentfile::Loaded<ResponderPlaybook> {
        const AgentAttention aside = agentfile::setAsideUnusable(m_fileURL, reason);
        return {ResponderPlaybook::heldInPlaceOf(fallback),
                AgentAttention::fileSetAside(aside.text(), aside.movedTo(), true), false};
    };
    if (read.status == agentfile::ReadResult::Status::unreadable)
        return held(read.error);
    ResponderPlaybook decoded;
    try {
        decoded = OrvaneCoding::decode<ResponderPlaybook>(withoutByteOrderMark(read.bytes));
    } catch (const DecodingError& error) {
        return held(agentfile::describe(error));
    }
    QStringList notices;
    ResponderPlaybook tidy = decoded.withinLimits(notices);
    // Tidied all the same (reasons trimmed, entries made unique): what an earlier version saved
    // is used as this one would have saved it.
    if (notices.isEmpty())
        return {std::move(tidy), std::nullopt, false};
    // This must come before save(): the file decodes by now, so save() would find no reason to
    // keep it and would write over the person's original values.
    const AgentAttention aside = agentfile::setAsideUnusable(m_fileURL, notices.join(u" "_s));
    try {
        save(tidy);
    } catch (const AgentStoreError& error) {
        qCWarning(AgentLog::storage()).noquote()
            << u"playbook.json could not be written back: "_s + error.message();
    }
    return {std::move(tidy), aside, true};
}

void ResponderPlaybookStore::save(const ResponderPlaybook& playbook) const {
    // Encoding comes before any work on the disk, so a playbook that fails to encode leaves the
    // existing file in place.
    QByteArray bytes;
    try {
        // Qt writes object keys sorted and slashes plain.
        bytes = QJsonDocument(encodeValue(playbook).toObject()).toJson(QJsonDocument::Indented);
    } catch (const EncodingError& error) {
        throw AgentStoreError(QString::fromUtf8(error.what()));
    }
    const agentfile::ReadResult existing = agentfile::readFile(m_fileURL, maxFileBytes);
    if (existing.status == agentfile::ReadResult::Status::unreadable) {
        agentfile::setAsideUnusable(m_fileURL, existing.error);
    } else if (existing.status == agentfile::ReadResult::Status::read) {
        if (const auto failure = decodingFailure(existing.bytes))
            agentfile::setAsideUnusable(m_fileURL, *failure);
    }
    agentfile::writeAtomically(m_fileURL, bytes);
}

} // namespace orvane
