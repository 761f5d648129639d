#pragma once

#include "agent/playbook/ResponderPlaybook.h"

#include <QString>

namespace orvane {

// Keeps the business's playbook in "playbook.json" in the agent folder.
class ResponderPlaybookStore {
public:
    static constexpr QLatin1StringView fileName{"playbook.json"};

    explicit ResponderPlaybookStore(const QString& directory);

    const QString& fileURL() const { return m_fileURL; }

    // The playbook read from the file, or `fallback` when there is none or it does not read
    // (logged). Never fails; the file is not validated.
    ResponderPlaybook load(const ResponderPlaybook& fallback) const;
    // Writes the playbook atomically, pretty-printed with sorted keys. A file there that does
    // not read as a playbook is moved aside first ("playbook.json.unreadable-<time>"), so no
    // save replaces what a person may still want back. Throws AgentStoreError.
    void save(const ResponderPlaybook& playbook) const;

private:
    QString m_fileURL;
};

} // namespace orvane
