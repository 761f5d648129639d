#include "app/issues/IssueMenus.h"

#include <QMenu>

namespace orvane {

// Placeholder bodies: the menus are filled in by the issue menus work.
void IssueMenus::apply(AppModel*, const std::shared_ptr<WorkspaceStores>&, const QString&, UpdateIssueInput) {
}

void IssueMenus::addStatusEntries(QMenu*, AppModel*, const std::shared_ptr<WorkspaceStores>&, const QString&,
                                  const QString&, const QString&) {}

void IssueMenus::addPriorityEntries(QMenu*, AppModel*, const std::shared_ptr<WorkspaceStores>&,
                                    const QString&, OrvanePriority) {}

void IssueMenus::addAssigneeEntries(QMenu*, AppModel*, const std::shared_ptr<WorkspaceStores>&,
                                    const QString&, const std::optional<QString>&) {}

void IssueMenus::addContextActions(QMenu*, AppModel*, MacRouter*, const std::shared_ptr<WorkspaceStores>&,
                                   const QString&) {}

StatusMenu::StatusMenu(AppModel* app, std::shared_ptr<WorkspaceStores> stores, Fields fields, QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_stores(std::move(stores))
    , m_fields(std::move(fields)) {}

} // namespace orvane
