#pragma once

#include <QAccessibleWidget>
#include <QPersistentModelIndex>
#include <QPointer>

namespace orvane {

class PageRows;

// What assistive technologies see of a page list: one element per list entry. A row is a
// button named by the model's `Qt::AccessibleTextRole` (the display text when absent) and
// described by `Qt::AccessibleDescriptionRole`; its press action is the row's click. Section
// heads are headings, other entries static text, and an entry that holds a widget is that
// widget.
class PageRowsAccessible : public QAccessibleWidget {
public:
    explicit PageRowsAccessible(PageRows* rows);

    // Installed once by the first list: makes the interface of every `PageRows`.
    static QAccessibleInterface* factory(const QString& className, QObject* object);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    PageRows* rows() const;
};

// One entry of a page list.
class PageRowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    PageRowAccessible(PageRows* rows, const QModelIndex& index);

    QPersistentModelIndex index() const { return index_; }
    const PageRows* rows() const { return rows_; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    bool isRow() const;

    QPointer<PageRows> rows_;
    QPersistentModelIndex index_;
};

} // namespace orvane
