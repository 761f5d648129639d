#include "design/page/PageTableLogic.h"

#include <algorithm>
#include <numeric>
#include <QHash>

namespace orvane::PageTableLogic {

QList<double> columnWidths(double tableWidth, const QList<PageColumnWidth>& columns) {
    const qsizetype n = columns.size();
    double available = tableWidth - 56 - 12 * double(std::max<qsizetype>(0, n - 1));
    available = std::max(0.0, available);
    double fixedTotal = 0;
    double minTotal = 0;
    double weightTotal = 0;
    for (const auto& column : columns) {
        if (column.kind == PageColumnWidth::Kind::fixed) {
            fixedTotal += column.width;
        } else {
            minTotal += column.min;
            weightTotal += column.weight;
        }
    }
    const double remaining = std::max(0.0, available - fixedTotal);
    QList<double> widths;
    widths.reserve(n);
    for (const auto& column : columns) {
        if (column.kind == PageColumnWidth::Kind::fixed) {
            widths.append(column.width);
        } else if (remaining >= minTotal) {
            widths.append(column.min + column.weight * (remaining - minTotal) / std::max(1.0, weightTotal));
        } else {
            widths.append(remaining * column.min / std::max(1.0, minTotal));
        }
    }
    return widths;
}

QList<int> sortedOrder(int count, const std::function<bool(int, int)>& ascending, bool ascendingDirection) {
    QList<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    if (!ascending) {
        return order;
    }
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        if (ascending(a, b)) {
            return ascendingDirection;
        }
        if (ascending(b, a)) {
            return !ascendingDirection;
        }
        return a < b;
    });
    return order;
}

PageSort toggledSort(const std::optional<PageSort>& current, const QString& column) {
    if (current && current->column == column) {
        return {column, !current->ascending};
    }
    return {column, true};
}

QList<Group> groupedRows(const QList<int>& order, const std::function<QString(int)>& groupKey) {
    if (!groupKey) {
        return {Group{QString(), order}};
    }
    QList<Group> groups;
    QHash<QString, qsizetype> index;
    for (int row : order) {
        const QString key = groupKey(row);
        auto it = index.constFind(key);
        if (it == index.constEnd()) {
            it = index.insert(key, groups.size());
            groups.append(Group{key, {}});
        }
        groups[*it].rows.append(row);
    }
    return groups;
}

} // namespace orvane::PageTableLogic
