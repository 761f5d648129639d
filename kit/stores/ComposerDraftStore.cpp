#include "kit/stores/ComposerDraftStore.h"

#include "kit/workspace/WorkspaceStore.h"

namespace orvane {

void ComposerDraftStore::attach(Settings* settings) {
    m_settings = settings;
    if (!m_workspace || !settings || !m_workspace->currentId())
        return;
    const auto it = settings->composerDrafts().constFind(*m_workspace->currentId());
    if (it != settings->composerDrafts().cend())
        m_draft = *it;
}

} // namespace orvane
