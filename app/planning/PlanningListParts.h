#pragma once

// What the cycle and initiative list pages share: their rows model, the team named in the
// head and the section load that follows the router.

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include "design/page/PageRows.h"
#include "design/page/SectionLoading.h"
#include "kit/workspace/WorkspaceLookup.h"

#include <optional>

namespace orvane {

class MacRouter;

// The rows of a planning list. A `Row` gives its `id()`, its `name()` (shown and read out) and
// its `description()` (read out after the name).
template <class R>
class PlanningRowsModel : public QAbstractListModel {
public:
    using Row = R;

    PlanningRowsModel(int minHeight, QObject* parent)
        : QAbstractListModel(parent)
        , m_minHeight(minHeight) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rows.size())
            return {};
        const Row& row = rows.at(index.row());
        switch (role) {
        case PageRows::IdRole:
            return QVariant(row.id());
        case PageRows::MinHeightRole:
            return m_minHeight;
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return row.name();
        case Qt::AccessibleDescriptionRole:
            return row.description();
        default:
            return {};
        }
    }
    void reset(QList<Row> next) {
        beginResetModel();
        rows = std::move(next);
        endResetModel();
    }
    QList<Row> rows;

private:
    int m_minHeight;
};

// The team the sidebar narrowed the section to, for the page head's detail.
std::optional<QString> sidebarTeamName(const MacRouter* router, const WorkspaceLookup& lookup);

// The section load of a list page (see TablePage::routedSectionLoad); back at the section
// root, the rows hear that no detail page covers them any more.
LoadsOnce* routedListLoad(QWidget* page, SectionLoad load, MacRouter* router, PageRows* rows);

} // namespace orvane
