/*
 * Turns each text into its own pill, in the given order and with duplicates kept, inside a layout
 * that wraps.
 */
#include "app/clients/FlowChips.h"

#include "design/page/WrapLayout.h"
#include "design/views/Chips.h"

namespace orvane {

FlowChips::FlowChips(const QStringList& items, QWidget* parent)
    : QWidget(parent) {
    auto* flow = new WrapLayout(6, this);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString& item : items)
        flow->addWidget(new PillView(item));
}

} // namespace orvane
