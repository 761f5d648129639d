/*
 * Lays out one cell per statistic and rebuilds the whole row when the items differ from those
 * shown. Cells are not updated in place, so a pointer to one does not outlast a change.
 */
#include "design/views/StatStripView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/TokenLabel.h"

using namespace Qt::StringLiterals;

namespace orvane {

StatStripView::StatStripView(QList<StatItem> items, QWidget* parent)
    : QWidget(parent) {
    setObjectName(u"StatStripView"_s);
    // Installs itself as the widget's layout, which `setItems` needs to find.
    new QHBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    setItems(std::move(items));
}

// An equal, non-empty list returns early and keeps the present cells.
void StatStripView::setItems(QList<StatItem> items) {
    if (!m_items.isEmpty() && items.size() == m_items.size()) {
        bool same = true;
        for (qsizetype i = 0; i < items.size() && same; ++i)
            same = items[i].key == m_items[i].key && items[i].value == m_items[i].value &&
                   items[i].detail == m_items[i].detail;
        if (same)
            return;
    }
    m_items = std::move(items);
    auto* row = static_cast<QHBoxLayout*>(layout());
    // `takeAt` hands over the item, so it is deleted here; its widget goes later, from the event
    // loop. The closing stretch has no widget.
    while (QLayoutItem* item = row->takeAt(0)) {
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    row->setSpacing(24);
    for (const StatItem& item : m_items) {
        auto* cell = new QWidget(this);
        auto* column = new QVBoxLayout(cell);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        column->addWidget(new TokenLabel(
            item.key, OrvaneFont::subheadline(), [] { return OrvaneColor::textSecondary(); }, cell));
        auto* line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(new TokenLabel(
            item.value, OrvaneFont::font(OrvaneFont::Style::title, QFont::DemiBold),
            [] { return OrvaneColor::textPrimary(); }, cell));
        if (item.detail) {
            line->addWidget(new TokenLabel(
                                *item.detail, OrvaneFont::subheadline(),
                                [] { return OrvaneColor::textTertiary(); }, cell),
                            0, Qt::AlignBottom);
        }
        line->addStretch(1);
        column->addLayout(line);
        row->addWidget(cell);
    }
    // Takes up the spare width, so the cells stay together at the left.
    row->addStretch(1);
}

} // namespace orvane
