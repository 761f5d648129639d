/*
 * Each setter stores the new id before emitting, so directly connected slots already read it.
 */
#include "design/page/PageRowsContext.h"

namespace orvane {

namespace {
// Two invalid ids match without being compared; invalid against a valid 0 differs, so clearing a
// mark from id 0 still notifies.
bool same(const QVariant& a, const QVariant& b) {
    return a.isValid() == b.isValid() && (!a.isValid() || a == b);
}
} // namespace

void PageRowsContext::setHighlight(const QVariant& id) {
    if (same(highlight_, id)) {
        return;
    }
    highlight_ = id;
    Q_EMIT highlightChanged();
}

void PageRowsContext::setSelected(const QVariant& id) {
    if (same(selected_, id)) {
        return;
    }
    selected_ = id;
    Q_EMIT selectedChanged();
}

} // namespace orvane
