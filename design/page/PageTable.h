#pragma once

#include <functional>
#include <optional>
#include <QAbstractListModel>
#include <QColor>
#include <QMenu>
#include <QPointer>
#include <QWidget>
#include <utility>

#include "design/page/PageRows.h"
#include "design/page/PageTableLogic.h"
#include "design/views/KeptPicture.h"

namespace orvane {

// What one cell shows: a line of text, optionally after a symbol, or a drawing of its own.
struct PageCell {
    QString text;
    QColor color;   // textBody when invalid
    QString symbol; // drawn before the text when set
    QColor symbolColor;
    QString toolTip;
    std::function<void(QPainter&, const QRect&)> paint; // replaces text and symbol
    // What `paint` draws, when the page can name it: the cell is then drawn once per
    // description, size and colour beneath, and copied on later paints and visits (a text
    // cell is kept so by the table itself). It must name everything `paint` reads, the
    // appearance included, and start with a text no other page's cells use.
    std::optional<KeptPictureKey> kept;
    // What assistive technologies read for the cell; the text when empty. A drawn cell says
    // here what it shows.
    QString accessibleText;
    // How wide a drawn cell's content is, so that its column can be given the room; unknown
    // when negative. A text cell is measured by the table.
    int contentWidth = -1;
    // How wide `text` is in `font`, for a drawn cell's `contentWidth`: measured once per text and
    // font, since a page made anew on each visit would shape its rows' texts again.
    static int textWidth(const QFont& font, const QString& text);
    // A drawn cell's `kept`: `tag` names the page and column, `text` and the numbers what the
    // cell shows; the appearance is added.
    static KeptPictureKey keyOf(const QString& tag, const QString& text, const QFont& font, quint64 first = 0,
                                quint64 second = 0);

    QString spokenText() const { return accessibleText.isEmpty() ? text : accessibleText; }
};

// One column of a table. Rows are named by their position in the page's rows, so one table
// serves every row type: the page's closures read its own records.
struct PageColumn {
    QString title;
    QString header; // shown in the header cell; the title when it is null
    PageColumnWidth width = PageColumnWidth::flex(100, 1);
    Qt::Alignment alignment = Qt::AlignLeft;
    std::function<bool(int, int)> ascending; // none: not sortable
    std::function<PageCell(int)> cell;
    // What `cell(i).contentWidth` says, without making the cell: a table measures its first
    // rows' content as it is laid out, and a drawn cell's key and drawing are of no use there.
    std::function<int(int)> contentWidth;
    // A press inside this column's cell of a row calls this with the row and the cell's
    // rect in global coordinates, instead of opening the row; none: the press opens the row.
    std::function<void(int, const QRect&)> click;
    // The cell's text is part of the row's accessible name; the other cells describe the row.
    // When no column names the rows, every cell is part of the name.
    bool namesRow = false;
    // How soon the column hides in a narrow table: higher first. Text that can be read elsewhere
    // (a client, a group) gives way; figures keep 0 and hide last, from the right.
    int givesWay = 0;
    // The column tells whose the record is (a client, a lead): in a narrow table it hides after
    // all others, the figures included, and only when its cells cannot fit.
    bool keptLongest = false;
    // Each row's key in the same order, made with the row and kept with it; when given, the
    // table sorts by the keys instead of calling `ascending`, which a column then needs not have.
    std::function<PageSortKey(int)> sortKey;

    QString headerText() const { return header.isNull() ? title : header; }
    bool sortable() const { return sortKey || ascending; }
};

class PageTable;

// The list entries of a table: group heads, rows (by input position), the empty view and
// the footer.
class PageTableModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class EntryKind { groupHead, row, empty, footer };
    struct Entry {
        EntryKind kind;
        int value; // row: input position; groupHead: group index
    };

    explicit PageTableModel(PageTable* table);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void rebuild(bool hasEmpty, bool hasFooter);

    const QList<Entry>& entries() const { return entries_; }
    const QList<PageTableLogic::Group>& groups() const { return groups_; }

private:
    PageTable* table_;
    QList<Entry> entries_;
    QList<PageTableLogic::Group> groups_;
};

class PageTableHeader : public QWidget {
    Q_OBJECT
public:
    explicit PageTableHeader(PageTable* table);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The clickable label (text, gap and chevron) of a column, in header coordinates.
    QRect labelRect(int column) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    PageTable* table_;
};

// The sortable, groupable table of the list pages: a pinned header row over a row list
// with the keyboard cursor of `PageRows`. The page owns its records and the sort state; the
// table keeps only the displayed order and its measured width.
class PageTable : public QWidget {
    Q_OBJECT
public:
    explicit PageTable(QWidget* parent = nullptr);

    void setColumns(QList<PageColumn> columns);
    const QList<PageColumn>& columns() const { return columns_; }

    // The page's rows changed: `count` records, `id` gives each one's identifier.
    void setRows(int count, std::function<QVariant(int)> id);
    // The same, with the rows' order under `sortedFor` worked out beforehand (elsewhere, from the
    // same keys the sorted column gives); used only while that is still the table's sort.
    void setRows(int count, std::function<QVariant(int)> id, const std::optional<PageSort>& sortedFor,
                 QList<int> order);
    int rowCount() const { return rowCount_; }
    QVariant rowId(int row) const { return id_ ? id_(row) : QVariant(row); }
    // What assistive technologies read for a row (by input position): its name, from the cells
    // of the columns that name rows, and its description, "Column: text" for the others.
    QString accessibleName(int row) const;
    QString accessibleDescription(int row) const;

    std::optional<PageSort> sort() const { return sort_; }
    void setSort(const std::optional<PageSort>& sort);
    // A sortable header was clicked.
    void toggleSort(const QString& column);
    // Lets the page work out a new sort's order elsewhere (a long list, on a worker): given the
    // new sort, it returns true when it will hand the order back through the setRows above; the
    // rows keep their order until then. False, or none set: the table sorts at once.
    void setSortLater(std::function<bool(const std::optional<PageSort>&)> sortLater) {
        sortLater_ = std::move(sortLater);
    }

    void setGroupBy(std::function<QString(int)> groupBy);
    const std::function<QString(int)>& groupBy() const { return groupBy_; }
    void setRowHeight(int height);
    int rowHeight() const { return rowHeight_; }
    // Shown under the header when there are no rows; after the last row.
    void setEmptyView(QWidget* view);
    void setFooterView(QWidget* view);
    QWidget* emptyView() const { return empty_; }
    QWidget* footerView() const { return footer_; }

    void setOpen(std::function<void(const QVariant&)> open);
    // Fills the context menu of a row.
    void setMenu(std::function<void(const QVariant&, QMenu*)> menu) { menu_ = std::move(menu); }

    // The displayed order, as input positions.
    const QList<int>& sorted() const { return sorted_; }
    QList<double> columnWidths() const;
    // How wide each flex column's widest cell is (negative: unknown, and for other columns).
    const QList<double>& contentWidths() const;
    // Per column, the share of rows whose cell has a value (a sample of them), for choosing
    // which columns a narrow table leaves out.
    const QList<double>& filledShares() const;
    // How wide every column's widest cell is, fixed columns included: measured, said by the
    // cells, or (for a flex column's drawing that does not say) estimated; negative for a fixed
    // column whose drawn cells do not say.
    const QList<double>& measuredWidths() const;
    PageRows* rows() const { return rows_; }
    PageTableHeader* header() const { return header_; }
    PageTableModel* model() const { return model_; }
    // The cell of a column in the row with this identifier, in the row list's viewport
    // coordinates; empty when the row is not listed.
    QRect cellRect(const QVariant& id, int column) const;
    // The menu of the last context-menu request, while it is open.
    QMenu* openMenu() const { return openMenu_; }

    // The columns the table's width leaves out, by title, left to right; they follow the width
    // once the table has laid out.
    const QStringList& hiddenColumns() const { return hidden_; }
    // "Column: value" of each hidden column for a row (by input position), one a line; empty
    // when none is hidden.
    QString hiddenCellsText(int row) const;
    // The help text shown over a cell: its own, then the values of the hidden columns, so a
    // narrow window still tells them.
    QString toolTip(int row, int column) const;

Q_SIGNALS:
    void sortChanged(const std::optional<PageSort>& sort);
    void hiddenColumnsChanged(const QStringList& titles);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void resort();
    void rebuild();
    // A left press in the row list; true when a column's click took it.
    bool pressCell(const QPoint& viewportPos);
    // The input position and column of the cell under a point of the row list's viewport.
    std::optional<std::pair<int, int>> cellAt(const QPoint& viewportPos) const;
    // Works out the hidden columns after the current events, once.
    void syncHiddenSoon();
    void syncHidden();

    QList<PageColumn> columns_;
    int rowCount_ = 0;
    std::function<QVariant(int)> id_;
    std::optional<PageSort> sort_;
    std::function<bool(const std::optional<PageSort>&)> sortLater_;
    std::function<QString(int)> groupBy_;
    int rowHeight_ = 36;
    QWidget* empty_ = nullptr;
    QWidget* footer_ = nullptr;
    std::function<void(const QVariant&, QMenu*)> menu_;
    QList<int> sorted_;
    double width_ = 0;
    mutable std::optional<QList<double>> contentWidths_;
    mutable std::optional<QList<double>> columnWidths_;
    mutable std::optional<QList<double>> filledShares_;
    mutable std::optional<QList<double>> measuredWidths_;
    PageTableHeader* header_;
    PageRows* rows_;
    PageTableModel* model_;
    QPointer<QMenu> openMenu_;
    QStringList hidden_;
    bool hiddenSyncPending_ = false;
};

class PageHead;
// Names the columns `table` leaves out beside `head`'s count ("· Assignee, Due hidden").
void showHiddenColumns(PageTable* table, PageHead* head);

// An open action that only takes identifiers of the page's own type; others are ignored.
template <class ID>
std::function<void(const QVariant&)> openAs(std::function<void(const ID&)> open) {
    return [open = std::move(open)](const QVariant& id) {
        if (id.metaType() == QMetaType::fromType<ID>()) {
            open(id.value<ID>());
        }
    };
}

} // namespace orvane
