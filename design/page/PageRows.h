#pragma once

#include <functional>
#include <optional>
#include <QHash>
#include <QListView>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>

#include "design/page/PageRowsContext.h"

namespace orvane {

// The keyboard-navigable list of a page: Up and Down move the highlight, Return opens it,
// a click highlights and opens a row, hovering tints it. The page gives a model whose
// items carry the roles below; rows are drawn lazily by the view, so long lists scroll
// smoothly.
class PageRows : public QListView {
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 100, // QVariant: the row's identifier (rows only)
        KindRole,                    // Kind; rows when absent
        HasActionRole,               // bool: a click runs the row's own action instead
        MinHeightRole,               // int: the row's minimum height (40 when absent)
        // QList<int>, asked of the root index: the rows of kind sectionHead, from a model that
        // knows them without its rows being read one by one (a long table's); absent: read.
        SectionHeadRowsRole,
    };
    enum class Kind { row, sectionHead, other };
    // The kind that an index's KindRole names.
    static Kind kindOf(const QModelIndex& index);

    explicit PageRows(QWidget* parent = nullptr);
    ~PageRows() override;

    PageRowsContext* context() const { return context_; }

    // The row whose record is open; the highlight jumps onto it when it is set.
    void setSelected(const QVariant& id);
    QVariant selected() const { return context_->selected(); }
    QVariant highlight() const { return context_->highlight(); }

    // Headers of sections stay at the top while their rows scroll under them.
    void setPinsHeaders(bool pins);
    bool pinsHeaders() const { return pinsHeaders_; }
    // The section head drawn pinned at the top now, and its top edge; none when no head is
    // pinned (pinning is off, or the head is in its own place).
    QModelIndex pinnedHead(int* top = nullptr) const;

    // The opaque colour the page paints under its rows, for row painters that keep pictures of
    // what they draw (they are drawn on it); none when unknown, and then nothing is kept.
    void setBackdrop(std::function<QColor()> color) { backdrop_ = std::move(color); }
    QColor backdrop() const { return backdrop_ ? backdrop_() : QColor(); }

    // Opens the record of a row.
    void setOpen(std::function<void(const QVariant&)> open) { open_ = std::move(open); }

    // The person came back from the detail pages to the list: the cursor goes.
    void pathBecameEmpty();

    // The arrow-key step; false when the list is empty (the key is passed on).
    bool moveHighlight(int delta);
    // How many rows Page Down and Page Up move the highlight.
    int rowsPerPage() const;
    // The Return key; false when nothing is highlighted.
    bool openHighlighted();
    // What a clicked row without an action does.
    void activateRow(const QVariant& id);

    QModelIndex indexOfId(const QVariant& id) const;
    // The row under the pointer.
    QModelIndex hoveredIndex() const { return hovered_; }
    // Where the pointer is over the rows, in the viewport's coordinates; none when it is not
    // over them. Asked of the window system once per paint, not once per row drawn (on X each
    // ask is a round trip to the server).
    std::optional<QPoint> pointerInViewport() const;
    void setModel(QAbstractItemModel* model) override;

Q_SIGNALS:
    // A row with its own action was clicked.
    void rowActionTriggered(const QVariant& id);
    // A secondary click on a row.
    void rowContextMenuRequested(const QVariant& id, const QPoint& globalPos);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void updateGeometries() override;

private:
    friend class PageRowsAccessible;
    friend class PageRowAccessible;

    void rebuildOrder();
    // Reads the rows' identifiers after the entries changed.
    void ensureOrder() const;
    void press(const QModelIndex& index);
    void setHovered(const QModelIndex& index);
    // The entries' accessible interfaces are made when asked for and dropped when the
    // entries change.
    void dropAccessibleEntries();
    void announceHighlight();

    PageRowsContext* context_;
    std::function<void(const QVariant&)> open_;
    std::function<QColor()> backdrop_;
    // The rows' identifiers in list order and the model row of each; stale after the entries
    // change, until first asked for.
    mutable QList<QVariant> orderIds_;
    mutable QList<int> orderRows_;
    mutable bool orderStale_ = false;
    QList<int> sectionHeadRows_;
    bool pinsHeaders_ = false;
    QPersistentModelIndex hovered_;
    // The pointer as it was when the paint in progress began.
    std::optional<std::optional<QPoint>> paintPointer_;
    mutable QHash<int, unsigned> accessibleEntries_; // entry row -> registered interface id
    static constexpr int trailingSpace = 40;
};

// Draws the row chrome: the highlight or hover tint, the selection bar and the rule along
// the bottom; the row's contents come from `paintContent`, inside the page inset. While they
// are drawn, the painter's background is the opaque colour under them (the rows' backdrop
// with the row's tint over it), or no brush when the backdrop is unknown.
class PageRowsDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The bar of the open row, on the row's leading edge.
    static constexpr int selectionBarWidth = 2;

    explicit PageRowsDelegate(PageRows* rows);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Contents of a row, the rect already inset by 28 points left and right and 6 above
    // and below. The default draws the display text.
    virtual void paintContent(QPainter* painter, const QRect& rect, const QModelIndex& index) const;
    // A section head or other non-row item, the whole rect.
    virtual void paintOther(QPainter* painter, const QRect& rect, const QModelIndex& index) const;

protected:
    PageRows* rows_;
};

} // namespace orvane
