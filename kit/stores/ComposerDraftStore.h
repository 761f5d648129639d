#pragma once

// Qt first: moc cannot parse <concepts>, which the coding headers pull in, before a Qt header.
#include <QObject>
#include <QPointer>

#include "kit/app/ComposerDraft.h"
#include "kit/app/Settings.h"

#include <optional>

namespace orvane {

class WorkspaceStore;

// Placeholder until the store lands: it takes up the workspace's saved draft and nothing more.
class ComposerDraftStore : public QObject {
    Q_OBJECT
public:
    explicit ComposerDraftStore(WorkspaceStore* workspace, QObject* parent = nullptr)
        : QObject(parent)
        , m_workspace(workspace) {}

    void attach(Settings* settings);
    const std::optional<ComposerDraft>& draft() const { return m_draft; }

private:
    QPointer<WorkspaceStore> m_workspace;
    QPointer<Settings> m_settings;
    std::optional<ComposerDraft> m_draft;
};

} // namespace orvane
