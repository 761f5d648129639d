#pragma once

#include "agent/playbook/ResponderPlaybook.h"
#include "agent/store/AgentStoreFiles.h"

#include <QString>

namespace orvane {

// Keeps the business's playbook in "playbook.json" in the agent folder.
class ResponderPlaybookStore {
public:
    static constexpr QLatin1StringView fileName{"playbook.json"};
    // A playbook is a few kilobytes; anything far larger is no playbook.
    static constexpr qint64 maxFileBytes = 1024 * 1024;

    explicit ResponderPlaybookStore(const QString& directory);

    const QString& fileURL() const { return m_fileURL; }

    // The playbook read from the file (a leading UTF-8 byte-order mark is skipped), or
    // `fallback` when there is none. Never fails. A file that does not read is set aside and
    // gives `fallback` held for the person, with the attention that says so: no reply and no
    // change goes out on a guess at the business's rules. Values outside the editor's limits
    // take their defaults; the file is then set aside, the tidied playbook written in its place
    // (when the write fails it is still used), and the attention tells of it.
    agentfile::Loaded<ResponderPlaybook> load(const ResponderPlaybook& fallback) const;
    // Writes the playbook atomically, pretty-printed with sorted keys. A file there that does
    // not read as a playbook is moved aside first ("playbook.json.unreadable-<time>"), so no
    // save replaces what a person may still want back. Throws AgentStoreError.
    void save(const ResponderPlaybook& playbook) const;

private:
    QString m_fileURL;
};

} // namespace orvane
