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

std::optional<QString> decodingFailure(const QByteArray& bytes) {
    try {
        OrvaneCoding::decode<ResponderPlaybook>(bytes);
        return std::nullopt;
    } catch (const DecodingError& error) {
        return agentfile::describe(error);
    }
}

} // namespace

ResponderPlaybookStore::ResponderPlaybookStore(const QString& directory)
    : m_fileURL(QDir(directory).filePath(fileName)) {}

ResponderPlaybook ResponderPlaybookStore::load(const ResponderPlaybook& fallback) const {
    const agentfile::ReadResult read = agentfile::readFile(m_fileURL);
    if (read.status != agentfile::ReadResult::Status::read)
        return fallback;
    try {
        return OrvaneCoding::decode<ResponderPlaybook>(read.bytes);
    } catch (const DecodingError& error) {
        qCWarning(AgentLog::storage()).noquote()
            << u"playbook.json could not be read: "_s + agentfile::describe(error);
        return fallback;
    }
}

void ResponderPlaybookStore::save(const ResponderPlaybook& playbook) const {
    QByteArray bytes;
    try {
        // Qt writes object keys sorted and slashes plain.
        bytes = QJsonDocument(encodeValue(playbook).toObject()).toJson(QJsonDocument::Indented);
    } catch (const EncodingError& error) {
        throw AgentStoreError(QString::fromUtf8(error.what()));
    }
    const agentfile::ReadResult existing = agentfile::readFile(m_fileURL);
    if (existing.status == agentfile::ReadResult::Status::unreadable) {
        agentfile::setAsideUnusable(m_fileURL, existing.error);
    } else if (existing.status == agentfile::ReadResult::Status::read) {
        if (const auto failure = decodingFailure(existing.bytes))
            agentfile::setAsideUnusable(m_fileURL, *failure);
    }
    agentfile::writeAtomically(m_fileURL, bytes);
}

} // namespace orvane
