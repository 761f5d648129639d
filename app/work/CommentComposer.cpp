#include "app/work/CommentComposer.h"

#include "app/shell/AppModel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/IssueDetailStore.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QVBoxLayout>

namespace orvane {

CommentComposer::CommentComposer(IssueDetailStore* store, QString issueId,
                                 std::shared_ptr<WorkspaceStores> stores, AppModel* app, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_issueId(std::move(issueId))
    , m_stores(std::move(stores))
    , m_app(app) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

CommentComposer::~CommentComposer() = default;

} // namespace orvane
