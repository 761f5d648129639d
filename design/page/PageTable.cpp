#include "design/page/PageTable.h"

#include <algorithm>
#include <QFontMetricsF>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include "design/page/PageChrome.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/ElidedLine.h"

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

constexpr int chevronGap = 4;
constexpr int chevronSize = 8;

// x of each column's left edge inside a row whose content starts at `left`.
QList<double> columnLefts(const QList<double>& widths, double left) {
    QList<double> lefts;
    lefts.reserve(widths.size());
    double x = left;
    for (double width : widths) {
        lefts.append(x);
        // A hidden column (no width) takes no gap either.
        if (width > 0)
            x += width + OrvaneLayout::cellSpacing;
    }
    return lefts;
}

void drawRule(QPainter& painter, const QRect& rect, qreal devicePixelRatio) {
    const qreal pixel = 1.0 / devicePixelRatio;
    painter.fillRect(QRectF(rect.left(), rect.bottom() + 1 - pixel, rect.width(), pixel),
                     OrvaneColor::hairline());
}

// What a text cell shows, as the description of its kept picture.
KeptPictureKey textCellKey(const PageCell& cell, const QFont& font, const QColor& color,
                           const QColor& symbolColor, Qt::Alignment alignment) {
    // The leading tag keeps text cells apart from the pages' drawn cells.
    return {u"text\n"_s + cell.symbol + u'\n' + cell.text,
            font,
            {quint64(color.rgba64()), cell.symbol.isEmpty() ? 0 : quint64(symbolColor.rgba64()),
             quint64(alignment.toInt()), 0, 0, 0}};
}

class PageTableDelegate : public PageRowsDelegate {
public:
    // The screens at the top of a table whose rows' pictures are kept with every page's.
    static constexpr int firstScreens = 2;

    PageTableDelegate(PageRows* rows, PageTable* table)
        : PageRowsDelegate(rows)
        , table_(table) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const auto& entry = table_->model()->entries().at(index.row());
        if (entry.kind == PageTableModel::EntryKind::groupHead) {
            return {option.rect.width(), option.fontMetrics.height() + 16};
        }
        if (entry.kind != PageTableModel::EntryKind::row) {
            return index.data(Qt::SizeHintRole).toSize();
        }
        return {option.rect.width(), std::max(table_->rowHeight(), option.fontMetrics.height() + 12)};
    }

    void paintContent(QPainter* painter, const QRect& rect, const QModelIndex& index) const override {
        const int row = table_->model()->entries().at(index.row()).value;
        const auto widths = table_->columnWidths();
        const auto lefts = columnLefts(widths, rect.left());
        const auto& columns = table_->columns();
        painter->setFont(OrvaneFont::body());
        // A page made anew paints its first screens again on the next visit; a row further down
        // is painted again only while the person stays among its neighbours.
        const int contentTop = rect.top() + rows_->verticalScrollBar()->value();
        const KeptPool pool =
            contentTop < firstScreens * rows_->viewport()->height() ? KeptPool::shared : KeptPool::passing;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            const QRect cellRect(int(lefts[c]), rect.top(), int(widths[c]), rect.height());
            if (cellRect.width() <= 0 || !columns[c].cell) {
                continue;
            }
            const PageCell cell = columns[c].cell(row);
            if (cell.paint && !cell.kept) {
                // Drawn directly: the page cannot say what it draws.
                painter->save();
                painter->setClipRect(cellRect);
                cell.paint(*painter, cellRect);
                painter->restore();
            } else {
                // A page is made anew on each visit and paints the same cells again; blending
                // their glyphs was most of a table's first paint.
                const Qt::Alignment alignment = columns[c].alignment;
                const QColor color = cell.color.isValid() ? cell.color : OrvaneColor::textBody();
                const QColor symbolColor =
                    cell.symbolColor.isValid() ? cell.symbolColor : OrvaneColor::textSecondary();
                const KeptPictureKey key =
                    cell.kept ? *cell.kept
                              : textCellKey(cell, painter->font(), color, symbolColor, alignment);
                const auto drawCell = [&](QPainter& on, const QRect& place) {
                    if (cell.paint) {
                        cell.paint(on, place);
                        return;
                    }
                    QRect textRect = place;
                    if (!cell.symbol.isEmpty()) {
                        const int size = 14;
                        const QPixmap pixmap = OrvaneSymbols::pixmap(cell.symbol, size, symbolColor,
                                                                     on.device()->devicePixelRatioF());
                        on.drawPixmap(textRect.left(), textRect.center().y() - size / 2, pixmap);
                        textRect.setLeft(textRect.left() + size + 6);
                    }
                    on.setPen(color);
                    drawElidedLine(on, textRect, cell.text, alignment);
                };
                // The kept picture is the cell's rect, so it needs no clip; a cell drawn straight
                // onto the row, where no picture can be kept, is clipped to its rect.
                paintKept(
                    *painter, QRectF(cellRect), key,
                    [&](QPainter& on, const QRectF& at) {
                        if (&on != painter) {
                            drawCell(on, at.toRect());
                            return;
                        }
                        on.save();
                        on.setClipRect(cellRect);
                        drawCell(on, at.toRect());
                        on.restore();
                    },
                    pool);
            }
        }
    }

    void paintOther(QPainter* painter, const QRect& rect, const QModelIndex& index) const override {
        const auto& entry = table_->model()->entries().at(index.row());
        if (entry.kind != PageTableModel::EntryKind::groupHead) {
            return;
        }
        const auto& group = table_->model()->groups().at(entry.value);
        painter->save();
        painter->setFont(OrvaneFont::subheadline());
        const QRect textRect = rect.adjusted(OrvaneLayout::pageInset, 12, -OrvaneLayout::pageInset, -4);
        // From the kept glyphs: a page made anew on each visit paints the same heads.
        const auto drawLine = [painter](const QRect& rect, const QString& text) {
            if (!drawTextLine(*painter, rect, Qt::AlignLeft | Qt::AlignVCenter, text))
                painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, text);
        };
        painter->setPen(OrvaneColor::textSecondary());
        drawLine(textRect, group.title);
        const int titleWidth = painter->fontMetrics().horizontalAdvance(group.title);
        painter->setPen(OrvaneColor::textTertiary());
        drawLine(textRect.adjusted(titleWidth + 6, 0, 0, 0), QString::number(group.rows.size()));
        painter->restore();
    }

private:
    PageTable* table_;
};

} // namespace

PageTableModel::PageTableModel(PageTable* table)
    : QAbstractListModel(table)
    , table_(table) {}

int PageTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(entries_.size());
}

QVariant PageTableModel::data(const QModelIndex& index, int role) const {
    // A table has no section heads (its group heads are of another kind): a list of 50,000
    // rows need not be read through to learn it.
    if (!index.isValid() && role == PageRows::SectionHeadRowsRole) {
        return QVariant::fromValue(QList<int>());
    }
    if (!index.isValid() || index.row() >= entries_.size()) {
        return {};
    }
    const Entry& entry = entries_[index.row()];
    if (entry.kind == EntryKind::row) {
        switch (role) {
        case PageRows::IdRole:
            return table_->rowId(entry.value);
        case PageRows::MinHeightRole:
            return table_->rowHeight();
        case PageRows::KindRole:
            return int(PageRows::Kind::row);
        case Qt::AccessibleTextRole:
            return table_->accessibleName(entry.value);
        case Qt::AccessibleDescriptionRole:
            return table_->accessibleDescription(entry.value);
        default:
            return {};
        }
    }
    switch (role) {
    case PageRows::KindRole:
        return int(PageRows::Kind::other);
    case Qt::DisplayRole:
        return entry.kind == EntryKind::groupHead ? QVariant(groups_[entry.value].title) : QVariant();
    case Qt::SizeHintRole: {
        QWidget* view = entry.kind == EntryKind::empty ? table_->emptyView() : table_->footerView();
        // As tall as the view will be: a footer of fixed height one row tall is the item the
        // list measures every row of a uniform list by.
        return view ? QVariant(QSize(200, std::clamp(view->sizeHint().height(), view->minimumHeight(),
                                                     view->maximumHeight())))
                    : QVariant(QSize(0, 0));
    }
    default:
        return {};
    }
}

void PageTableModel::rebuild(bool hasEmpty, bool hasFooter) {
    beginResetModel();
    entries_.clear();
    if (!table_->groupBy()) {
        // One group of every row: written straight into place, not through a copy of the order.
        const QList<int>& sorted = table_->sorted();
        groups_ = {PageTableLogic::Group{QString(), sorted}};
        const bool empty = hasEmpty && sorted.isEmpty();
        entries_.resize(sorted.size() + (empty ? 1 : 0) + (hasFooter ? 1 : 0));
        Entry* out = entries_.data();
        if (empty)
            *out++ = {EntryKind::empty, 0};
        for (const int row : sorted)
            *out++ = {EntryKind::row, row};
        if (hasFooter)
            *out = {EntryKind::footer, 0};
        endResetModel();
        return;
    }
    groups_ = PageTableLogic::groupedRows(table_->sorted(), table_->groupBy());
    entries_.reserve(table_->sorted().size() + groups_.size() + 2);
    if (hasEmpty && table_->sorted().isEmpty()) {
        entries_.append({EntryKind::empty, 0});
    }
    for (qsizetype g = 0; g < groups_.size(); ++g) {
        if (!groups_[g].title.isEmpty()) {
            entries_.append({EntryKind::groupHead, int(g)});
        }
        for (int row : groups_[g].rows) {
            entries_.append({EntryKind::row, row});
        }
    }
    if (hasFooter) {
        entries_.append({EntryKind::footer, 0});
    }
    endResetModel();
}

PageTableHeader::PageTableHeader(PageTable* table)
    : QWidget(table)
    , table_(table) {
    setAutoFillBackground(false);
    setFont(OrvaneFont::subheadline());
}

QSize PageTableHeader::sizeHint() const {
    return {200, std::max(OrvaneLayout::tableHeaderMinHeight,
                          QFontMetrics(OrvaneFont::subheadline()).height() + 10)};
}

QRect PageTableHeader::labelRect(int column) const {
    const auto widths = table_->columnWidths();
    const auto lefts = columnLefts(widths, OrvaneLayout::pageInset);
    const auto& columns = table_->columns();
    if (column < 0 || column >= columns.size()) {
        return {};
    }
    const QFontMetrics metrics = fontMetrics();
    // One point of slack so the measured label is never elided when drawn.
    int labelWidth = metrics.horizontalAdvance(columns[column].headerText()) + 1;
    const auto sort = table_->sort();
    if (sort && sort->column == columns[column].title) {
        labelWidth += chevronGap + chevronSize;
    }
    // A column without header text can still be clicked: its whole width is the label.
    if (columns[column].headerText().isEmpty()) {
        labelWidth = int(widths[column]);
    }
    labelWidth = std::min(labelWidth, int(widths[column]));
    int x = int(lefts[column]);
    if (columns[column].alignment & Qt::AlignRight) {
        x += int(widths[column]) - labelWidth;
    } else if (columns[column].alignment & Qt::AlignHCenter) {
        x += (int(widths[column]) - labelWidth) / 2;
    }
    return QRect(x, (height() - metrics.height()) / 2, labelWidth, metrics.height());
}

void PageTableHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), OrvaneColor::windowBackground());
    const auto sort = table_->sort();
    const auto& columns = table_->columns();
    for (int c = 0; c < columns.size(); ++c) {
        const QRect label = labelRect(c);
        if (label.width() <= 0)
            continue;
        const bool active = sort && sort->column == columns[c].title;
        painter.setPen(active ? OrvaneColor::textBody() : OrvaneColor::textSecondary());
        QRect textRect = label;
        if (active) {
            textRect.setRight(label.right() - chevronGap - chevronSize);
        }
        // From the kept lines: a page made anew on each visit paints the same header again.
        drawElidedLine(painter, textRect, columns[c].headerText());
        if (active) {
            const QPixmap chevron =
                OrvaneSymbols::pixmap(sort->ascending ? u"chevron.up"_s : u"chevron.down"_s, chevronSize,
                                      OrvaneColor::textBody(), devicePixelRatioF());
            painter.drawPixmap(label.right() - chevronSize + 1, label.center().y() - chevronSize / 2,
                               chevron);
        }
    }
    drawRule(painter, rect(), devicePixelRatioF());
}

void PageTableHeader::mousePressEvent(QMouseEvent* event) {
    const auto& columns = table_->columns();
    for (int c = 0; c < columns.size(); ++c) {
        if (columns[c].sortable() && labelRect(c).contains(event->position().toPoint())) {
            table_->toggleSort(columns[c].title);
            return;
        }
    }
}

PageTable::PageTable(QWidget* parent)
    : QWidget(parent)
    , header_(new PageTableHeader(this))
    , rows_(new PageRows(this))
    , model_(new PageTableModel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header_);
    layout->addWidget(rows_, 1);
    rows_->setItemDelegate(new PageTableDelegate(rows_, this));
    rows_->setModel(model_);
    rows_->setPinsHeaders(true);
    rows_->installEventFilter(this);
    rows_->viewport()->installEventFilter(this);
    connect(rows_, &PageRows::rowContextMenuRequested, this, [this](const QVariant& id, const QPoint& at) {
        if (!menu_) {
            return;
        }
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu_(id, menu);
        // A guarded pointer: an open menu is a child, deleted after the table's own members.
        openMenu_ = menu;
        menu->popup(at);
    });
}

void PageTable::setColumns(QList<PageColumn> columns) {
    // Columns do not re-sort; they only change what is drawn.
    columns_ = std::move(columns);
    contentWidths_.reset();
    columnWidths_.reset();
    filledShares_.reset();
    measuredWidths_.reset();
    header_->update();
    rows_->viewport()->update();
    syncHiddenSoon();
}

void PageTable::setRows(int count, std::function<QVariant(int)> id) {
    rowCount_ = count;
    contentWidths_.reset();
    columnWidths_.reset();
    filledShares_.reset();
    measuredWidths_.reset();
    id_ = std::move(id);
    resort();
    syncHiddenSoon();
}

void PageTable::setRows(int count, std::function<QVariant(int)> id, const std::optional<PageSort>& sortedFor,
                        QList<int> order) {
    if (!sort_ || sortedFor != sort_ || order.size() != count) {
        setRows(count, std::move(id));
        return;
    }
    rowCount_ = count;
    contentWidths_.reset();
    columnWidths_.reset();
    filledShares_.reset();
    measuredWidths_.reset();
    id_ = std::move(id);
    sorted_ = std::move(order);
    rebuild();
    header_->update();
    syncHiddenSoon();
}

void PageTable::setSort(const std::optional<PageSort>& sort) {
    if (sort_ == sort) {
        return;
    }
    sort_ = sort;
    if (sortLater_ && sortLater_(sort_))
        header_->update();
    else
        resort();
    Q_EMIT sortChanged(sort_);
}

void PageTable::toggleSort(const QString& column) {
    setSort(PageTableLogic::toggledSort(sort_, column));
}

void PageTable::setGroupBy(std::function<QString(int)> groupBy) {
    groupBy_ = std::move(groupBy);
    rebuild();
}

void PageTable::setRowHeight(int height) {
    rowHeight_ = height;
    rebuild();
}

void PageTable::setEmptyView(QWidget* view) {
    empty_ = view;
    if (view) {
        view->hide();
    }
    rebuild();
}

void PageTable::setFooterView(QWidget* view) {
    footer_ = view;
    if (view) {
        view->hide();
    }
    rebuild();
}

void PageTable::setOpen(std::function<void(const QVariant&)> open) {
    rows_->setOpen(std::move(open));
}

QString PageTable::accessibleName(int row) const {
    const bool anyNames = std::any_of(columns_.cbegin(), columns_.cend(),
                                      [](const PageColumn& column) { return column.namesRow; });
    QStringList parts;
    for (const PageColumn& column : columns_) {
        if (column.cell && (column.namesRow || !anyNames)) {
            parts.append(column.cell(row).spokenText());
        }
    }
    parts.removeAll(QString());
    return parts.join(anyNames ? u" "_s : u", "_s);
}

QString PageTable::accessibleDescription(int row) const {
    QStringList parts;
    const bool anyNames = std::any_of(columns_.cbegin(), columns_.cend(),
                                      [](const PageColumn& column) { return column.namesRow; });
    if (!anyNames) {
        return {};
    }
    for (const PageColumn& column : columns_) {
        if (!column.cell || column.namesRow) {
            continue;
        }
        const QString text = column.cell(row).spokenText();
        if (!text.isEmpty()) {
            parts.append(column.title + u": "_s + text);
        }
    }
    return parts.join(u", "_s);
}

QList<double> PageTable::columnWidths() const {
    // Asked for by every row as it paints, and by the header: the same until the width, the
    // columns or the rows change.
    if (columnWidths_)
        return *columnWidths_;
    QList<PageColumnWidth> widths;
    widths.reserve(columns_.size());
    for (const auto& column : columns_) {
        widths.append(column.width);
    }
    QList<bool> names;
    QList<int> givesWay;
    QList<bool> kept;
    for (const auto& column : columns_) {
        names.append(column.namesRow);
        givesWay.append(column.givesWay);
        kept.append(column.keptLongest);
    }
    // How full each column is chooses which go in a narrow table.
    const QList<double> result =
        PageTableLogic::columnWidths(width_, widths, names, measuredWidths(), givesWay, filledShares(), kept);
    columnWidths_ = result;
    return result;
}

const QList<double>& PageTable::filledShares() const {
    if (filledShares_)
        return *filledShares_;
    // A sample of the rows, as for the content widths: a cell counts when it says something
    // other than the dash of no value.
    constexpr int sampledRows = 200;
    const int sampled = std::min(rowCount_, sampledRows);
    QList<double> shares(columns_.size(), -1);
    for (qsizetype c = 0; c < columns_.size() && sampled > 0; ++c) {
        const PageColumn& column = columns_[c];
        if (!column.cell)
            continue;
        int withValue = 0;
        for (int row = 0; row < sampled; ++row) {
            // What a cell says is its value (a drawn cell says what it shows).
            const QString text = column.cell(row).spokenText().trimmed();
            if (!text.isEmpty() && text != u"\u2014"_s && text != u"-"_s)
                ++withValue;
        }
        shares[c] = double(withValue) / sampled;
    }
    filledShares_ = shares;
    return *filledShares_;
}

namespace {

struct KeptWidths {
    QFont font;
    bool rounded = false; // QFontMetrics' rounded advance, or QFontMetricsF's cut to whole pixels
    QHash<QString, int> widths;
};

int keptWidth(const QFont& font, const QString& text, bool rounded) {
    thread_local QList<KeptWidths> kept; // one per font in use: a handful
    auto it = std::find_if(kept.begin(), kept.end(),
                           [&](const KeptWidths& k) { return k.rounded == rounded && k.font == font; });
    if (it == kept.end()) {
        if (kept.size() >= 16) // text sizes changed many times: start again
            kept.clear();
        kept.append(KeptWidths{font, rounded, {}});
        it = kept.end() - 1;
    }
    if (it->widths.size() > 100000)
        it->widths.clear();
    const auto found = it->widths.constFind(text);
    if (found != it->widths.cend())
        return *found;
    const int width = rounded ? QFontMetrics(font).horizontalAdvance(text)
                              : int(QFontMetricsF(font).horizontalAdvance(text));
    it->widths.insert(text, width);
    return width;
}

} // namespace

int PageCell::textWidth(const QFont& font, const QString& text) {
    return keptWidth(font, text, false);
}

KeptPictureKey PageCell::keyOf(const QString& tag, const QString& text, const QFont& font, quint64 first,
                               quint64 second) {
    return {tag + u'\n' + text, font, {quint64(OrvaneColor::isDark()), first, second, 0, 0, 0}};
}

namespace {

// A column gives room only down to its header's label, with the sort chevron it may show.
double headerWidth(const PageColumn& column) {
    if (column.headerText().isEmpty())
        return 0;
    return QFontMetrics(OrvaneFont::subheadline()).horizontalAdvance(column.headerText()) + 1 + chevronGap +
           chevronSize;
}

} // namespace

const QList<double>& PageTable::contentWidths() const {
    if (contentWidths_)
        return *contentWidths_;
    // Measured once per set of rows: the widest cell of each flex column, as the row delegate
    // draws it (a symbol, its gap, then the text in the body font), plus a point of slack. Room
    // only moves between two such columns, so with fewer nothing is measured.
    constexpr int measuredRows = 200;
    // The texts' widths are kept across tables: a page made anew on each visit measures the
    // same rows again.
    const QFont font = OrvaneFont::body();
    const auto widthOf = [&font](const PageColumn& column, int row) -> double {
        if (column.contentWidth)
            return column.contentWidth(row);
        const PageCell cell = column.cell(row);
        if (cell.paint)
            return cell.contentWidth;
        return (cell.symbol.isEmpty() ? 0 : 14 + 6) + keptWidth(font, cell.text, true);
    };
    QList<double> widths(columns_.size(), -1);
    QList<qsizetype> measured;
    for (qsizetype c = 0; c < columns_.size(); ++c) {
        const PageColumn& column = columns_[c];
        if (column.width.kind == PageColumnWidth::Kind::flex && column.cell && rowCount_ > 0 &&
            widthOf(column, 0) >= 0)
            measured.append(c);
    }
    if (measured.size() < 2) {
        contentWidths_ = widths;
        return *contentWidths_;
    }
    for (const qsizetype c : measured) {
        double widest = -1;
        for (int row = 0; row < std::min(rowCount_, measuredRows); ++row) {
            const double width = widthOf(columns_[c], row);
            if (width < 0) {
                widest = -1; // a drawn cell of unknown width: the column is left as it is
                break;
            }
            widest = std::max(widest, width + 1);
        }
        widths[c] = widest < 0 ? widest : std::max(widest, headerWidth(columns_[c]));
    }
    contentWidths_ = widths;
    return *contentWidths_;
}

const QList<double>& PageTable::measuredWidths() const {
    if (measuredWidths_)
        return *measuredWidths_;
    // Every column's cells, where the content widths leave them unknown: each column gives room
    // down to its cells, and room moves to those that cut theirs. A flex column's drawing of
    // unknown width is taken as what it says, after a symbol or an avatar in a naming column;
    // a fixed column's drawing that does not say keeps its width.
    QList<double> widths = contentWidths();
    constexpr int measuredRows = 200;
    const QFont font = OrvaneFont::body();
    for (qsizetype c = 0; c < columns_.size(); ++c) {
        const PageColumn& column = columns_[c];
        if (widths[c] >= 0 || !column.cell || rowCount_ <= 0)
            continue;
        const bool flex = column.width.kind == PageColumnWidth::Kind::flex;
        double widest = 0;
        for (int row = 0; row < std::min(rowCount_, measuredRows); ++row) {
            double width = 0;
            if (column.contentWidth) {
                width = column.contentWidth(row);
            } else {
                const PageCell cell = column.cell(row);
                if (cell.paint && cell.contentWidth >= 0)
                    width = cell.contentWidth;
                else if (cell.paint && flex)
                    width = (column.namesRow ? 28 : 4) + keptWidth(font, cell.spokenText(), true);
                else if (cell.paint)
                    width = -1;
                else
                    width = (cell.symbol.isEmpty() ? 0 : 14 + 6) + keptWidth(font, cell.text, true);
            }
            if (width < 0) {
                widest = -1;
                break;
            }
            widest = std::max(widest, width + 1);
        }
        widths[c] = widest < 0 ? widest : std::max(widest, headerWidth(column));
    }
    measuredWidths_ = widths;
    return *measuredWidths_;
}

QRect PageTable::cellRect(const QVariant& id, int column) const {
    const QModelIndex index = rows_->indexOfId(id);
    if (!index.isValid() || column < 0 || column >= columns_.size()) {
        return {};
    }
    // The same geometry the row delegate paints with.
    const QRect content =
        rows_->visualRect(index).adjusted(OrvaneLayout::pageInset, 0, -OrvaneLayout::pageInset, 0);
    const auto widths = columnWidths();
    const auto lefts = columnLefts(widths, content.left());
    return QRect(int(lefts[column]), content.top(), int(widths[column]), content.height());
}

std::optional<std::pair<int, int>> PageTable::cellAt(const QPoint& viewportPos) const {
    const QModelIndex index = rows_->indexAt(viewportPos);
    if (!index.isValid()) {
        return std::nullopt;
    }
    const auto& entry = model_->entries().at(index.row());
    if (entry.kind != PageTableModel::EntryKind::row) {
        return std::nullopt;
    }
    const QVariant id = rowId(entry.value);
    for (int c = 0; c < columns_.size(); ++c) {
        if (cellRect(id, c).contains(viewportPos)) {
            return std::pair{entry.value, c};
        }
    }
    return std::nullopt;
}

bool PageTable::pressCell(const QPoint& viewportPos) {
    const auto cell = cellAt(viewportPos);
    if (!cell || !columns_[cell->second].click) {
        return false;
    }
    const QRect rect = cellRect(rowId(cell->first), cell->second);
    columns_[cell->second].click(cell->first,
                                 QRect(rows_->viewport()->mapToGlobal(rect.topLeft()), rect.size()));
    return true;
}

bool PageTable::eventFilter(QObject* watched, QEvent* event) {
    if (watched == rows_->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && pressCell(mouse->position().toPoint())) {
            return true;
        }
    }
    if (watched == rows_->viewport() && event->type() == QEvent::ToolTip) {
        // A cell's help text, where it has one.
        auto* help = static_cast<QHelpEvent*>(event);
        const auto cell = cellAt(help->pos());
        const QString text = cell ? toolTip(cell->first, cell->second) : QString();
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, rows_->viewport());
        }
        return true;
    }
    // The widths follow the row list's laid-out width.
    if (watched == rows_ && event->type() == QEvent::Resize && width_ != rows_->width()) {
        width_ = rows_->width();
        columnWidths_.reset();
        header_->update();
        rows_->viewport()->update();
        syncHiddenSoon();
    }
    return QWidget::eventFilter(watched, event);
}

void PageTable::syncHiddenSoon() {
    if (hiddenSyncPending_)
        return;
    hiddenSyncPending_ = true;
    QTimer::singleShot(0, this, [this] {
        hiddenSyncPending_ = false;
        syncHidden();
    });
}

void PageTable::syncHidden() {
    QStringList hidden;
    // Before the first layout every column has no room; that is not a narrow window.
    if (width_ > 0) {
        const QList<double> widths = columnWidths();
        for (qsizetype c = 0; c < columns_.size() && c < widths.size(); ++c)
            if (widths.at(c) <= 0)
                hidden.append(columns_.at(c).title);
    }
    if (hidden == hidden_)
        return;
    hidden_ = hidden;
    rows_->viewport()->update();
    Q_EMIT hiddenColumnsChanged(hidden_);
}

QString PageTable::hiddenCellsText(int row) const {
    QStringList lines;
    for (const PageColumn& column : columns_) {
        if (!column.cell || !hidden_.contains(column.title))
            continue;
        const QString text = column.cell(row).spokenText();
        if (!text.isEmpty())
            lines.append(column.title + u": "_s + text);
    }
    return lines.join(u'\n');
}

QString PageTable::toolTip(int row, int column) const {
    if (column < 0 || column >= columns_.size())
        return QString();
    const QString own = columns_.at(column).cell ? columns_.at(column).cell(row).toolTip : QString();
    const QString hidden = hiddenCellsText(row);
    if (own.isEmpty() || hidden.isEmpty())
        return own.isEmpty() ? hidden : own;
    return own + u'\n' + hidden;
}

void showHiddenColumns(PageTable* table, PageHead* head) {
    QObject::connect(table, &PageTable::hiddenColumnsChanged, head, &PageHead::setHiddenColumns);
    head->setHiddenColumns(table->hiddenColumns());
}

void PageTable::resort() {
    const PageColumn* sortColumn = nullptr;
    if (sort_) {
        for (const auto& column : columns_) {
            if (column.title == sort_->column) {
                sortColumn = &column;
                break;
            }
        }
    }
    const bool direction = sortColumn ? sort_->ascending : true;
    if (sortColumn && sortColumn->sortKey)
        sorted_ = PageTableLogic::sortedOrderByKeys(rowCount_, sortColumn->sortKey, direction);
    else
        sorted_ =
            PageTableLogic::sortedOrder(rowCount_, sortColumn ? sortColumn->ascending : nullptr, direction);
    rebuild();
    header_->update();
}

void PageTable::rebuild() {
    // The list deletes its item widgets on a reset: take ours back out of their holders.
    for (QWidget* view : {empty_, footer_}) {
        if (view && view->parentWidget() != this) {
            view->hide();
            view->setParent(this);
        }
    }
    model_->rebuild(empty_ != nullptr, footer_ != nullptr);
    // Only plain rows (and a footer one row tall): every item is one height, which keeps layout
    // of long lists cheap.
    const bool footerFits = !footer_ || (footer_->minimumHeight() == rowHeight_ &&
                                         footer_->maximumHeight() == rowHeight_ && !sorted_.isEmpty());
    const bool uniform = !groupBy_ && footerFits && !(empty_ && sorted_.isEmpty());
    rows_->setUniformItemSizes(uniform);
    // With one height, laying out every row at once is cheap and the scroll range is right
    // at once; rows of several heights are laid out in batches between events.
    rows_->setLayoutMode(uniform ? QListView::SinglePass : QListView::Batched);
    const auto& entries = model_->entries();
    for (int i = 0; i < entries.size(); ++i) {
        const auto kind = entries[i].kind;
        if (kind == PageTableModel::EntryKind::empty || kind == PageTableModel::EntryKind::footer) {
            QWidget* view = kind == PageTableModel::EntryKind::empty ? empty_ : footer_;
            auto* holder = new QWidget;
            auto* layout = new QVBoxLayout(holder);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(view);
            view->show();
            rows_->setIndexWidget(model_->index(i), holder);
        }
    }
}

} // namespace orvane
