#include "app/work/AttachmentsSection.h"

#include "app/shell/AppModel.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/AttachmentsHolder.h"
#include "kit/workspace/WorkspaceStore.h"

#include <QVBoxLayout>

namespace orvane {

AttachmentsSection::AttachmentsSection(AttachmentsHolder* store, bool inColumn,
                                       std::shared_ptr<WorkspaceStores> stores, AppModel* app,
                                       QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_holderObject(store ? store->holderObject() : nullptr)
    , m_inColumn(inColumn)
    , m_stores(std::move(stores))
    , m_app(app) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

AttachmentsSection::~AttachmentsSection() = default;

} // namespace orvane
