#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "api/crm/DealRecords.h"

#include <memory>
#include <optional>

namespace orvane {

class MacRouter;
class WorkspaceStores;

// A titled list of deals inside a record page; each row opens its deal's page. Without deals
// (none read yet) it shows `unread` in their place (why they could not be read), else that they
// are coming.
class DealsList : public QWidget {
    Q_OBJECT
public:
    DealsList(std::optional<QString> title, const std::optional<QList<Deal>>& deals,
              std::shared_ptr<WorkspaceStores> stores, MacRouter* router, QWidget* unread = nullptr,
              QWidget* parent = nullptr);
};

} // namespace orvane
