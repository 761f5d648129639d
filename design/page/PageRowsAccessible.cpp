/*
 * Presents the list and its model entries to assistive technology, although most entries are
 * painted and have no widget of their own. The list's interface makes an entry's interface on
 * request and keeps its registered id in the list, which drops those ids whenever its order is
 * rebuilt. Entries read text, state and geometry live from the model and view, and a press goes
 * back through the list's own click path.
 */
#include "design/page/PageRowsAccessible.h"

#include <QWindow>

#include "design/page/PageRows.h"

namespace orvane {

PageRowsAccessible::PageRowsAccessible(PageRows* rows)
    : QAccessibleWidget(rows, QAccessible::List) {}

// Qt tries a widget's class name and then those of its base classes, so a subclass of PageRows can
// match here too; the name match is what makes the cast valid.
QAccessibleInterface* PageRowsAccessible::factory(const QString& className, QObject* object) {
    if (className == QLatin1StringView(PageRows::staticMetaObject.className()) && object &&
        object->isWidgetType()) {
        return new PageRowsAccessible(static_cast<PageRows*>(object));
    }
    return nullptr;
}

PageRows* PageRowsAccessible::rows() const {
    return static_cast<PageRows*>(widget());
}

// Section heads and other entries count too, so a child's number equals its model row, the number
// announceHighlight sends with its focus event.
int PageRowsAccessible::childCount() const {
    const QAbstractItemModel* model = rows()->model();
    return model ? model->rowCount() : 0;
}

QAccessibleInterface* PageRowsAccessible::child(int index) const {
    PageRows* list = rows();
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    const QModelIndex entry = list->model()->index(index, 0);
    if (QWidget* placed = list->indexWidget(entry)) {
        return QAccessible::queryAccessibleInterface(placed);
    }
    if (const auto found = list->accessibleEntries_.constFind(index);
        found != list->accessibleEntries_.cend()) {
        // An id whose interface has gone gives null here; a new one is then made and replaces the
        // old id under the same row.
        if (QAccessibleInterface* known = QAccessible::accessibleInterface(*found)) {
            return known;
        }
    }
    auto* made = new PageRowAccessible(list, entry);
    // Registering hands ownership to Qt's accessibility cache, so the interface lives until
    // dropAccessibleEntries deletes it by this id.
    list->accessibleEntries_.insert(index, QAccessible::registerAccessibleInterface(made));
    return made;
}

int PageRowsAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) {
        return -1;
    }
    if (const auto* entry = dynamic_cast<const PageRowAccessible*>(child)) {
        return entry->rows() == rows() && entry->index().isValid() ? entry->index().row() : -1;
    }
    // A widget placed in an entry.
    auto* placed = qobject_cast<QWidget*>(child->object());
    if (!placed || placed->parentWidget() != rows()->viewport()) {
        return -1;
    }
    const QModelIndex index = rows()->indexAt(placed->geometry().center());
    // The index found under the widget's centre counts only if that very widget is placed there.
    return index.isValid() && rows()->indexWidget(index) == placed ? index.row() : -1;
}

QAccessibleInterface* PageRowsAccessible::childAt(int x, int y) const {
    const QPoint point = rows()->viewport()->mapFromGlobal(QPoint(x, y));
    const QModelIndex index = rows()->indexAt(point);
    return index.isValid() ? child(index.row()) : nullptr;
}

// The highlighted row is no focused widget, so it is reported as the focus while the list has the
// keyboard. A highlight that matches no row falls through to the base class.
QAccessibleInterface* PageRowsAccessible::focusChild() const {
    if (rows()->hasFocus()) {
        const QModelIndex index = rows()->indexOfId(rows()->highlight());
        if (index.isValid()) {
            return child(index.row());
        }
    }
    return QAccessibleWidget::focusChild();
}

PageRowAccessible::PageRowAccessible(PageRows* rows, const QModelIndex& index)
    : rows_(rows)
    , index_(index) {}

// False once the list or the entry is gone; the queries that read the index check this first,
// while window and parent need only the list.
bool PageRowAccessible::isValid() const {
    return rows_ && index_.isValid();
}

bool PageRowAccessible::isRow() const {
    return isValid() && PageRows::kindOf(index_) == PageRows::Kind::row;
}

QWindow* PageRowAccessible::window() const {
    return rows_ ? rows_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* PageRowAccessible::parent() const {
    return rows_ ? QAccessible::queryAccessibleInterface(rows_.data()) : nullptr;
}

QString PageRowAccessible::text(QAccessible::Text type) const {
    if (!isValid()) {
        return {};
    }
    switch (type) {
    case QAccessible::Name: {
        const QVariant name = index_.data(Qt::AccessibleTextRole);
        return name.isValid() ? name.toString() : index_.data(Qt::DisplayRole).toString();
    }
    case QAccessible::Description:
        return index_.data(Qt::AccessibleDescriptionRole).toString();
    default:
        return {};
    }
}

QRect PageRowAccessible::rect() const {
    if (!isValid()) {
        return {};
    }
    // visualRect answers in viewport coordinates, so the viewport, not the list, maps them to the
    // screen.
    const QRect shown = rows_->visualRect(index_);
    return QRect(rows_->viewport()->mapToGlobal(shown.topLeft()), shown.size());
}

QAccessible::Role PageRowAccessible::role() const {
    if (!isValid()) {
        return QAccessible::NoRole;
    }
    switch (PageRows::kindOf(index_)) {
    case PageRows::Kind::row:
        return QAccessible::Button;
    case PageRows::Kind::sectionHead:
        return QAccessible::Heading;
    case PageRows::Kind::other:
        break;
    }
    return QAccessible::StaticText;
}

QAccessible::State PageRowAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    if (!rows_->viewport()->rect().intersects(rows_->visualRect(index_))) {
        state.offscreen = true;
    }
    if (isRow()) {
        const QVariant id = index_.data(PageRows::IdRole);
        state.focusable = true;
        // Two invalid variants compare equal, so without the validity test a row lacking an
        // identifier would appear focused when nothing is highlighted.
        state.focused = rows_->hasFocus() && id.isValid() && id == rows_->highlight();
        // The open record carries the selected trait.
        state.selected = id.isValid() && id == rows_->selected();
    }
    return state;
}

void* PageRowAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ActionInterface && isRow()) {
        // The caller casts the void pointer straight back to the action interface, so it must
        // point at that base, not at the start of the object.
        return static_cast<QAccessibleActionInterface*>(this);
    }
    return nullptr;
}

QStringList PageRowAccessible::actionNames() const {
    return isRow() ? QStringList{pressAction()} : QStringList();
}

void PageRowAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction() && isRow()) {
        // Acts as a left click does: a row with its own action emits rowActionTriggered, any other
        // is highlighted and opened.
        rows_->press(index_);
    }
}

} // namespace orvane
