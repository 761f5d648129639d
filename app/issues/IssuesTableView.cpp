/*
 * Shows the filtered issues as a sortable table with filter controls, a footer for further pages
 * and views for an empty result. Store and router signals drive the sync methods, which bring
 * rows, controls and head in line with the present state. Short lists become rows at once; long
 * ones are built and sorted on a worker pool and return to coroutines that compare a number first,
 * so a result overtaken by newer data or a newer sort is dropped. The cells, sort keys, row ids
 * and cell menus all address m_rows by position, and showRows alone replaces it, giving the table
 * the new rows straight after.
 */
#include "app/issues/IssuesTableView.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "api/core/WorkerPool.h"
#include "app/issues/IssueMenus.h"
#include "app/shell/MacRouter.h"
#include "design/page/LoadStateView.h"
#include "design/page/PageChrome.h"
#include "design/page/PageTable.h"
#include "design/page/PageViewPicker.h"
#include "design/page/SectionLoading.h"
#include "design/page/WrapLayout.h"
#include "design/theme/OrvaneSymbols.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Chips.h"
#include "design/views/ElidedLine.h"
#include "design/views/Glyphs.h"
#include "design/views/KeptPicture.h"
#include "design/views/PullDownButton.h"
#include "kit/app/WorkspaceStores.h"
#include "kit/stores/IssueStore.h"
#include "kit/workspace/RelativeDate.h"
#include "kit/workspace/RowLabels.h"
#include "kit/workspace/WorkspaceStore.h"

#include <algorithm>
#include <cmath>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// Hands a long list that may be the last copy to a worker thread to free.
template <class List>
void dropLater(List&& list) {
    // The size is read before the list is moved from. The compile-time test tells an optional
    // list, which may hold nothing, from a plain one, so both kinds can be passed.
    qsizetype size = 0;
    if constexpr (requires { list.has_value(); })
        size = list ? list->size() : 0;
    else
        size = list.size();
    // A short list is not moved from: it stays in the caller's temporary and is freed on this
    // thread. A long one is emptied inside the task, so the freeing happens on the worker. If
    // another holder still shares the data, this merely gives up one reference.
    if (size < IssueTableRowCache::parallelFrom)
        return;
    (void)QtConcurrent::run(WorkerPool::instance(), [dropped = std::move(list)]() mutable { dropped = {}; });
}

// In pixels, for the issue rows and for the load-more footer alike.
constexpr int rowHeight = 36;

// The columns' sort keys, from a row alone, so a worker thread can order new rows as the
// table would.
using RowKey = PageSortKey (*)(const IssueTableRow&);
PageSortKey priorityKey(const IssueTableRow& row) {
    return PageSortKey::number(row.priorityRank);
}
PageSortKey identifierKey(const IssueTableRow& row) {
    return row.identifierKey;
}
PageSortKey statusKey(const IssueTableRow& row) {
    return PageSortKey::number(row.statusPosition);
}
PageSortKey titleKey(const IssueTableRow& row) {
    return row.titleKey;
}
PageSortKey labelsKey(const IssueTableRow& row) {
    return row.labelsKey;
}
PageSortKey assigneeKey(const IssueTableRow& row) {
    return row.assigneeKey;
}
PageSortKey dueKey(const IssueTableRow& row) {
    // Reads dueSort, which, unlike the optional dueDate, needs no empty case here.
    return PageSortKey::number(row.dueSort.toMSecsSinceEpoch());
}
// The names have to equal the column titles set in the constructor, not the headers: Priority has
// a blank header. A sortable column missing here would not be ordered off the main thread.
RowKey rowKeyFor(const QString& column) {
    static const QHash<QString, RowKey> keys{{u"Priority"_s, &priorityKey},
                                             {u"ID"_s, &identifierKey},
                                             {u"Status"_s, &statusKey},
                                             {u"Title"_s, &titleKey},
                                             {u"Labels"_s, &labelsKey},
                                             {u"Assignee"_s, &assigneeKey},
                                             {u"Due"_s, &dueKey}};
    // An unknown column yields null, which the callers treat as "no order to work out on a
    // worker".
    return keys.value(column, nullptr);
}

// The rows' order under a column's key, worked out on a worker from the rows as they are (shared,
// never written).
QFuture<QList<int>> orderLater(QList<IssueTableRow> rows, RowKey key, bool ascending) {
    // The task owns its copy of the list, which shares the data with the view. If the view
    // replaces m_rows meanwhile, the worker goes on reading the rows it was given.
    return QtConcurrent::run(WorkerPool::instance(), [rows = std::move(rows), key, ascending] {
        return PageTableLogic::sortedOrderByKeys(
            int(rows.size()), [&rows, key](int i) { return key(rows[i]); }, ascending);
    });
}

QCoro::Task<void> loadIssues(QPointer<IssueStore> store, CancellationToken cancel) {
    if (!store) {
        co_return;
    }
    // The plain pointer is taken only after the null test above. The operation tests the guarded
    // pointer again for itself, as the store may be gone by the time it runs.
    IssueStore* owner = store.data();
    // A coroutine lambda reads its captures from the lambda object. Held in a named local, it
    // stays alive in this frame for the whole await below.
    auto operation = [store](CancellationToken) -> QCoro::Task<void> {
        if (store) {
            co_await store->reload();
        }
    };
    co_await coalesceSectionLoad(owner, operation, cancel);
}

// Goes straight to the store's refresh, without the coalescing that loadIssues uses.
QCoro::Task<void> refreshIssues(QPointer<IssueStore> store) {
    if (store) {
        co_await store->refresh();
    }
}

// The priorities of the filter menu: most urgent first, no priority last.
QList<OrvanePriority> filterPriorities() {
    QList<OrvanePriority> result;
    for (OrvanePriority priority : priorityMenuOrder) {
        if (priority != OrvanePriority::noPriority) {
            result.append(priority);
        }
    }
    // The loop skips this value so that it is not listed twice: a menu order of none, urgent,
    // high, medium, low becomes urgent, high, medium, low, none.
    result.append(OrvanePriority::noPriority);
    return result;
}

IssuePriority wirePriority(OrvanePriority priority) {
    return IssuePriority::fromWire(toWire(priority));
}

// The description of a picture kept for a row's cell: what it shows, in the appearance it is
// drawn in, at its size.
KeptPictureKey keptKey(const QRectF& rect, QString text, const QFont& font, quint64 first = 0,
                       quint64 second = 0) {
    // Width goes in the upper 32 bits and height in the lower, in steps of 1/256 pixel: a 16 by 16
    // glyph gives 4096 in each half. The position is left out, so the same picture serves every
    // row that shows the same thing.
    const quint64 size =
        (quint64(std::lround(rect.width() * 256)) << 32) | quint64(std::lround(rect.height() * 256));
    // The colours are fixed in the picture once drawn, so light and dark need separate keys.
    return {std::move(text), font, {quint64(OrvaneColor::isDark()), size, first, second, 0, 0}};
}

// The description of a drawn cell's kept picture.
KeptPictureKey cellKey(const QString& column, const QString& text, const QFont& font, quint64 first = 0,
                       quint64 second = 0) {
    // The prefix keeps these keys apart from those of another table that has a column of the same
    // name.
    return PageCell::keyOf(u"issues."_s + column, text, font, first, second);
}

// Reaches the type's colour both when the status has none of its own and when its hex text cannot
// be turned into a colour.
QColor statusColor(const IssueTableRow& row) {
    if (row.statusColorHex) {
        if (const auto color = colorFromHex(*row.statusColorHex)) {
            return *color;
        }
    }
    return statusTypeColor(row.statusType);
}

} // namespace

// Holds the filter controls and lays them out in the first arrangement that fits its width.
class IssuesTableView::FilterBar : public QWidget {
public:
    FilterBar(IssuesTableView* page)
        : QWidget(page)
        , m_page(page) {
        // The height is not negotiable by a surrounding layout: fitHeight sets it from the
        // arrangement in use.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

    // Filled by buildControls before the first call to arrange. Order matters: leadingWidth
    // measures the entry at position 0, the view picker, and counts the search field by its
    // constant minimum. The list must not be empty when widths are asked for.
    QList<QWidget*> leading;
    QList<QWidget*> trailing;

    int leadingWidth() const {
        // The search field counts at its narrowest.
        return leading.value(0)->sizeHint().width() + IssuesTableView::controlSpacing +
               IssuesTableView::searchMinWidth;
    }
    // Adds a gap before each widget except the first: widths of 100, 80 and 60 give 240 plus two
    // gaps. The Clear button counts even while hidden, which matches the room its size policy
    // keeps for it.
    int trailingWidth() const {
        int width = 0;
        for (QWidget* widget : trailing) {
            width += widget->sizeHint().width() + (width > 0 ? IssuesTableView::controlSpacing : 0);
        }
        return width;
    }
    QSize sizeHint() const override {
        // Room for the widest search field; the bar may be narrower down to `leadingWidth`.
        const int searchRoom = IssuesTableView::searchMaxWidth - IssuesTableView::searchMinWidth;
        // Asks for the search field at its widest, by adding the difference to the narrowest width
        // that leadingWidth counts. The height is the one needed at the present width.
        return {leadingWidth() + searchRoom + IssuesTableView::controlSpacing + trailingWidth(),
                heightFor(width())};
    }
    // A minimum width of zero lets the page become narrower than the controls in one row; the
    // other arrangements then take over.
    QSize minimumSizeHint() const override { return {0, heightFor(width())}; }

    int heightFor(int width) const {
        QLayout* current = layout();
        if (!current) {
            // Before the first arrange there is no layout to ask, so the bar takes no height yet.
            return 0;
        }
        return current->hasHeightForWidth() ? current->heightForWidth(width) : current->sizeHint().height();
    }

    void arrange(Arrangement arrangement) {
        // Resizing calls this again and again, and rebuilding the layout is needed only when the
        // arrangement really changes.
        if (layout() && arrangement == m_shown) {
            return;
        }
        m_shown = arrangement;
        // A widget takes no second layout while it has one, so the old one goes first. Deleting it
        // leaves the controls alone: they are children of the bar, not of the layout.
        delete layout();
        switch (arrangement) {
        case Arrangement::oneRow: {
            auto* row = new QHBoxLayout(this);
            row->setSpacing(IssuesTableView::controlSpacing);
            for (QWidget* widget : leading) {
                row->addWidget(widget);
            }
            row->addStretch(1);
            for (QWidget* widget : trailing) {
                row->addWidget(widget);
            }
            break;
        }
        case Arrangement::twoRows: {
            auto* rows = new QVBoxLayout(this);
            rows->setSpacing(IssuesTableView::rowGap);
            // The inner rows are made without a parent and adopted by addLayout. Each ends in a
            // stretch, so both groups start at the left edge.
            for (const auto* group : {&leading, &trailing}) {
                auto* row = new QHBoxLayout;
                row->setSpacing(IssuesTableView::controlSpacing);
                for (QWidget* widget : *group) {
                    row->addWidget(widget);
                }
                row->addStretch(1);
                rows->addLayout(row);
            }
            break;
        }
        case Arrangement::wrap: {
            auto* flow = new WrapLayout(IssuesTableView::controlSpacing, this);
            for (QWidget* widget : leading + trailing) {
                flow->addWidget(widget);
            }
            break;
        }
        }
        layout()->setContentsMargins(0, 0, 0, 0);
        // By default a layout imposes its minimum size on its widget. That would stop the bar from
        // getting narrow enough to reach the two-row and wrapped arrangements.
        layout()->setSizeConstraint(QLayout::SetNoConstraint);
        fitHeight();
    }

    void fitHeight() {
        const int height = heightFor(width());
        // Does nothing when the height is already right, so the resize that setFixedHeight causes
        // finds nothing more to change and the chain ends.
        if (height != this->height() || minimumHeight() != height) {
            setFixedHeight(height);
        }
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // The page chooses the arrangement and calls back into arrange above. fitHeight is still
        // needed afterwards, because an unchanged arrangement returns early there while wrapped
        // controls may break differently at the new width.
        m_page->arrange(event->size().width());
        fitHeight();
    }

private:
    IssuesTableView* m_page;
    std::optional<Arrangement> m_shown;
};

QString IssuesTableView::labelsOverflow(qsizetype labelCount) {
    // Three labels give an empty text, five give "+2".
    return labelCount > 3 ? u"+"_s + QString::number(labelCount - 3) : QString();
}

// Tries the arrangements from widest to narrowest. With a spacing of 8, a leading group of 400 and
// a trailing group of 300, a width of 708 or more gives one row, 400 to 707 gives two rows, and
// less than 400 wraps.
IssuesTableView::Arrangement IssuesTableView::arrangementFor(int width, int leadingWidth, int trailingWidth) {
    if (leadingWidth + controlSpacing + trailingWidth <= width) {
        return Arrangement::oneRow;
    }
    if (std::max(leadingWidth, trailingWidth) <= width) {
        return Arrangement::twoRows;
    }
    return Arrangement::wrap;
}

// The issue list and workspace are read from the member m_stores, not from the parameter, which
// has been moved from by then; m_stores therefore has to be declared before them. Both may be
// null, as may the router, and the methods test for that before use.
IssuesTableView::IssuesTableView(AppModel* app, MacRouter* router, std::shared_ptr<WorkspaceStores> stores,
                                 QWidget* parent)
    : QWidget(parent)
    , m_app(app)
    , m_router(router)
    , m_stores(std::move(stores))
    , m_issues(m_stores ? m_stores->issues() : nullptr)
    , m_workspace(m_stores ? m_stores->workspace() : nullptr) {
    setObjectName(u"IssuesTableView"_s);
    fillWithToken(this, [] { return OrvaneColor::background(); });

    auto* newIssue =
        new QPushButton(OrvaneSymbols::icon(u"plus"_s, OrvaneColor::textBody(), 14), u"New issue"_s);
    newIssue->setToolTip(u"Capture an issue (C)"_s);
    connect(newIssue, &QPushButton::clicked, this, [this] {
        if (m_router) {
            m_router->openComposer();
        }
    });
    // buildControls also sets the picker, search field and buttons that syncFilter and
    // clearFilters use, so it has to run before the first sync below.
    m_head = new PageHead(u"Issues"_s, std::nullopt, u"0 matching"_s, {newIssue}, {buildControls()});

    m_table = new PageTable;
    // A narrow window leaves columns out: the head names them, and hovering a row tells them.
    showHiddenColumns(m_table, m_head);
    m_table->setRowHeight(rowHeight);
    // What the page fills itself with shows under the rows: their chips, avatars and glyphs
    // are kept as pictures drawn on it.
    m_table->rows()->setBackdrop([] { return OrvaneColor::background(); });
    m_loadView = new LoadStateView(
        u"Loading issues…"_s, [store = m_issues] { refreshIssues(store); }, m_table);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_head);
    layout->addWidget(m_loadView, 1);

    // Columns: the sort keys and cells read the page's rows by position.
    QList<PageColumn> columns;
    {
        PageColumn column;
        column.title = u"Priority"_s;
        // The heading is blank, yet the title has to stay: rowKeyFor finds the sort key by it.
        column.header = u""_s;
        column.width = PageColumnWidth::fixed(20);
        // The columns use the same key functions as the worker, so a list is ordered by the same
        // values whichever thread sorts it.
        column.sortKey = [this](int i) { return priorityKey(m_rows.at(i)); };
        column.cell = [this](int i) {
            PageCell cell;
            const OrvanePriority priority = m_rows.at(i).priority;
            cell.toolTip = priorityLabel(priority);
            cell.accessibleText = cell.toolTip;
            cell.contentWidth = 16;
            // Its bars fall on fractions of a pixel whose rounding depends on where the glyph
            // is drawn: kept, every row's glyph is the one drawn in the cell's own picture.
            cell.kept = cellKey(u"priority"_s, QString(), QFont(), quint64(priority));
            cell.paint = [priority](QPainter& painter, const QRect& rect) {
                // In a 36-pixel cell starting at 0, QRect::center gives 17, so a 16-pixel glyph
                // begins at 17 - 8 + 0.5 = 9.5. A cell narrower than 16 shrinks the glyph to its
                // width.
                const int size = std::min(16, rect.width());
                PriorityGlyph::paint(painter,
                                     QRectF(rect.left() + (rect.width() - size) / 2.0,
                                            rect.center().y() - size / 2.0 + 0.5, size, size),
                                     priority);
            };
            return cell;
        };
        // The row is a position in m_rows, as in the cell and key functions, not the line on
        // screen, so sorting does not change which issue is edited.
        column.click = [this](int row, const QRect& cell) { popUp(makePriorityMenu(row, this), cell); };
        columns.append(column);
    }
    {
        PageColumn column;
        column.title = u"ID"_s;
        column.header = u"ID"_s;
        column.width = PageColumnWidth::fixed(68);
        column.namesRow = true;
        column.sortKey = [this](int i) { return identifierKey(m_rows.at(i)); };
        column.cell = [this](int i) {
            PageCell cell;
            const QString text = m_rows.at(i).identifier;
            const QFont font = OrvaneFont::monospaced(OrvaneFont::Style::subheadline);
            cell.accessibleText = text;
            cell.contentWidth = PageCell::textWidth(font, text);
            cell.kept = cellKey(u"id"_s, text, font);
            // The text and font are captured by value: painting may come after m_rows has been
            // replaced, when the position could mean another issue.
            cell.paint = [text, font](QPainter& painter, const QRect& rect) {
                drawElidedLine(painter, rect, text, font, OrvaneColor::textFaint());
            };
            return cell;
        };
        columns.append(column);
    }
    {
        PageColumn column;
        column.title = u"Status"_s;
        column.header = u"Status"_s;
        column.width = PageColumnWidth::fixed(120);
        column.sortKey = [this](int i) { return statusKey(m_rows.at(i)); };
        column.cell = [this](int i) {
            PageCell cell;
            const QString name = m_rows.at(i).statusName;
            const OrvaneStatusType type = m_rows.at(i).statusType;
            const QColor color = statusColor(m_rows.at(i));
            cell.accessibleText = name;
            // Glyph, gap and text, with the same 14 and 6 that the painting below uses; the two
            // must change together.
            cell.contentWidth = 14 + 6 + PageCell::textWidth(OrvaneFont::callout(), name);
            // The colour is part of the key, since two statuses can agree in name and type and
            // still differ in colour.
            cell.kept = cellKey(u"status"_s, name, OrvaneFont::callout(), quint64(type), color.rgba64());
            cell.paint = [name, type, color](QPainter& painter, const QRect& rect) {
                const int size = 14;
                const QRectF glyph(rect.left(), rect.center().y() - size / 2.0 + 0.5, size, size);
                // The glyph is kept under a key without the name, so statuses that share type and
                // colour share one glyph picture even though their whole cells differ.
                paintKept(painter, glyph, keptKey(glyph, u"status"_s, QFont(), quint64(type), color.rgba64()),
                          [type, color](QPainter& on, const QRectF& at) {
                              StatusGlyph::paint(on, at, type, color);
                          });
                drawElidedLine(painter, rect.adjusted(size + 6, 0, 0, 0), name, OrvaneFont::callout(),
                               OrvaneColor::text());
            };
            return cell;
        };
        column.click = [this](int row, const QRect& cell) { popUp(makeStatusMenu(row, this), cell); };
        columns.append(column);
    }
    {
        PageColumn column;
        column.title = u"Title"_s;
        column.header = u"Title"_s;
        column.width = PageColumnWidth::flex(160, 4);
        column.namesRow = true;
        column.sortKey = [this](int i) { return titleKey(m_rows.at(i)); };
        column.cell = [this](int i) {
            // Gives just text and colour and leaves the drawing to the table, so there is no paint
            // function and no kept picture here.
            PageCell cell;
            cell.text = m_rows.at(i).title;
            cell.color = OrvaneColor::textStrong();
            return cell;
        };
        columns.append(column);
    }
    {
        PageColumn column;
        column.title = u"Labels"_s;
        column.header = u"Labels"_s;
        column.width = PageColumnWidth::flex(90, 1.4);
        // Read on the issue's page too: in a narrow window they go before whom and when.
        column.givesWay = 1;
        column.sortKey = [this](int i) { return labelsKey(m_rows.at(i)); };
        column.cell = [this](int i) {
            PageCell cell;
            const QList<LabelChipModel> labels = m_rows.at(i).labels;
            cell.toolTip = m_rows.at(i).labelsText;
            cell.accessibleText = cell.toolTip;
            // The field may start below zero, hence the max. Chips 40 and 30 wide give 40, then 40
            // + 4 + 30 = 74. All labels are measured here, including those the painting folds into
            // the overflow text.
            for (const LabelChipModel& label : labels)
                cell.contentWidth = std::max(0, cell.contentWidth) + (cell.contentWidth > 0 ? 4 : 0) +
                                    LabelChipView::chipSize(label).width();
            cell.contentWidth = std::max(0, cell.contentWidth);
            QString shown;
            // The key spells out name and colour of each label in order, with separators, so a
            // renamed, recoloured or reordered label leads to a new picture.
            for (const LabelChipModel& label : labels) {
                shown += label.name + u'\t' + label.colorHex.value_or(QString()) + u'\n';
            }
            cell.kept = cellKey(u"labels"_s, shown, OrvaneFont::caption());
            cell.paint = [labels](QPainter& painter, const QRect& rect) {
                constexpr int gap = 4;
                QList<QSize> sizes;
                QList<int> widths;
                for (const LabelChipModel& label : labels) {
                    sizes.append(LabelChipView::chipSize(label));
                    widths.append(sizes.last().width());
                }
                const QFontMetrics overflowMetrics(OrvaneFont::subheadline());
                // The overflow text is measured with the font it is drawn in below; another font
                // here would reserve the wrong room for it.
                const ChipFit fit = fitChips(
                    widths, rect.width(), gap,
                    [&](const QString& text) { return overflowMetrics.horizontalAdvance(text); }, 3);
                const int overflowWidth =
                    fit.overflow.isEmpty() ? 0 : overflowMetrics.horizontalAdvance(fit.overflow) + gap;
                int x = rect.left();
                for (qsizetype c = 0; c < fit.shown; ++c) {
                    // QRect::right is the last pixel inside, hence the + 1. In a cell 100 wide
                    // starting at 0 with 24 kept for the overflow text, a 90-pixel first chip is
                    // cut to 76. The outer max keeps the width from going negative in a very
                    // narrow cell.
                    QSize size = sizes[c];
                    // A first chip wider than the cell is cut, leaving the "+N" its room.
                    size.setWidth(std::max(0, std::min(size.width(), rect.right() + 1 - x - overflowWidth)));
                    const QRectF chip(x, rect.center().y() - size.height() / 2.0 + 0.5, size.width(),
                                      size.height());
                    const LabelChipModel& label = labels[c];
                    paintKept(
                        painter, chip,
                        keptKey(chip, label.name + u'\n' + label.colorHex.value_or(QString()),
                                OrvaneFont::caption()),
                        [&label](QPainter& on, const QRectF& at) { LabelChipView::paint(on, at, label); });
                    x += size.width() + gap;
                }
                if (!fit.overflow.isEmpty()) {
                    drawElidedLine(painter,
                                   QRect(x, rect.top(), std::max(0, rect.right() - x + 1), rect.height()),
                                   fit.overflow, OrvaneFont::subheadline(), OrvaneColor::textFaint());
                }
            };
            return cell;
        };
        columns.append(column);
    }
    {
        PageColumn column;
        column.title = u"Assignee"_s;
        column.header = u"Assignee"_s;
        column.width = PageColumnWidth::flex(110, 1.2);
        // Whose issue it is: in a narrow window it stays after the other columns.
        column.keptLongest = true;
        column.sortKey = [this](int i) { return assigneeKey(m_rows.at(i)); };
        column.cell = [this](int i) {
            PageCell cell;
            const auto name = m_rows.at(i).assigneeName;
            const auto email = m_rows.at(i).assigneeEmail;
            cell.accessibleText = name.value_or(u"Unassigned"_s);
            cell.contentWidth = 20 + 6 + PageCell::textWidth(OrvaneFont::callout(), cell.accessibleText);
            // The prefixes keep a missing value apart from any real one: no name gives "-", while
            // a person named "-" gives "n-". The avatar's own key below is formed the same way.
            cell.kept = cellKey(u"assignee"_s,
                                (name ? u"n"_s + *name : u"-"_s) + u'\n' + (email ? u"e"_s + *email : u"-"_s),
                                OrvaneFont::callout());
            cell.paint = [name, email](QPainter& painter, const QRect& rect) {
                const int size = 20;
                const QRectF avatar(rect.left(), rect.center().y() - size / 2.0 + 0.5, size, size);
                paintKept(
                    painter, avatar,
                    keptKey(avatar,
                            (name ? u"n"_s + *name : u"-"_s) + u'\n' + (email ? u"e"_s + *email : u"-"_s),
                            OrvaneFont::caption(QFont::DemiBold)),
                    [&name, &email](QPainter& on, const QRectF& at) {
                        AvatarView::paint(on, at, name, email);
                    });
                drawElidedLine(painter, rect.adjusted(size + 6, 0, 0, 0), name.value_or(u"Unassigned"_s),
                               OrvaneFont::callout(), name ? OrvaneColor::text() : OrvaneColor::textFaint());
            };
            return cell;
        };
        columns.append(column);
    }
    {
        PageColumn column;
        column.title = u"Due"_s;
        column.header = u"Due"_s;
        column.width = PageColumnWidth::fixed(80);
        column.sortKey = [this](int i) { return dueKey(m_rows.at(i)); };
        column.cell = [this](int i) {
            PageCell cell;
            // An issue without a due date shows an empty cell. The zone is the one showRows
            // stored, so drawing many dates does not look it up again.
            const QString text = m_rows.at(i).dueDate
                                     ? RelativeDate::dueDay(*m_rows.at(i).dueDate, QLocale(), m_dueZone)
                                     : QString();
            cell.accessibleText = text;
            cell.contentWidth = PageCell::textWidth(OrvaneFont::callout(), text);
            // The key holds the worded day, not the date, so when the wording for a date changes
            // the cell gets another picture.
            cell.kept = cellKey(u"due"_s, text, OrvaneFont::callout());
            cell.paint = [text](QPainter& painter, const QRect& rect) {
                drawElidedLine(painter, rect, text, OrvaneFont::callout(), OrvaneColor::textMuted());
            };
            return cell;
        };
        columns.append(column);
    }
    m_table->setColumns(columns);
    m_table->setOpen(openAs<QString>([this](const QString& id) { openIssue(id); }));
    m_table->setSortLater([this](const std::optional<PageSort>& sort) { return sortLater(sort); });
    // Filled on request from the row's id. Without stores the menu is left empty.
    m_table->setMenu([this](const QVariant& id, QMenu* menu) {
        if (m_stores) {
            IssueMenus::addContextActions(menu, m_app, m_router, m_stores, id.toString());
        }
    });

    if (m_issues) {
        // Qt calls slots in the order they were connected, so syncSource has already replaced the
        // rows or marked a build as pending when syncEmptyState looks at them.
        connect(m_issues, &IssueStore::itemsChanged, this, &IssuesTableView::syncSource);
        connect(m_issues, &IssueStore::itemsChanged, this, &IssuesTableView::syncEmptyState);
        connect(m_issues, &IssueStore::filterChanged, this, &IssuesTableView::syncFilter);
        connect(m_issues, &IssueStore::loadChanged, this, &IssuesTableView::syncLoad);
        connect(m_issues, &IssueStore::hasMoreChanged, this, &IssuesTableView::syncMore);
        connect(m_issues, &IssueStore::isLoadingMoreChanged, this, &IssuesTableView::syncMore);
        connect(m_issues, &IssueStore::moreErrorChanged, this, &IssuesTableView::syncMore);
    }
    connect(m_table->rows()->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &IssuesTableView::loadMoreNearEnd);
    if (m_workspace) {
        connect(m_workspace, &WorkspaceStore::metaChanged, this, &IssuesTableView::syncSource);
        connect(m_workspace, &WorkspaceStore::metaChanged, this, &IssuesTableView::syncDetail);
    }
    if (m_router) {
        connect(m_router, &MacRouter::sidebarChanged, this, &IssuesTableView::syncDetail);
    }
    // The signals report only later changes, so each sync runs once for the state there is now.
    // syncSource goes first because syncMore writes the count in the head from m_rows.
    syncSource();
    syncFilter();
    syncLoad();
    syncMore();
    syncDetail();

    // Made after the first syncs, so whatever the store already holds is put on the page first.
    // Without a router the token is 0 and the connections below are not made.
    const int token = m_router ? int(m_router->refreshToken()) : 0;
    m_loads = new LoadsOnce(
        this, [store = m_issues](CancellationToken cancel) { return loadIssues(store, cancel); }, token);
    if (m_router) {
        m_loads->setPathEmpty(m_router->path().isEmpty());
        // m_loads is the context object here and below, so these connections end with it.
        connect(m_router, &MacRouter::refreshTokenChanged, m_loads,
                [this] { m_loads->setToken(int(m_router->refreshToken())); });
        connect(m_router, &MacRouter::pathChanged, m_loads,
                [this] { m_loads->setPathEmpty(m_router->path().isEmpty()); });
    }
}

QWidget* IssuesTableView::buildControls() {
    m_controls = new FilterBar(this);

    QList<PageViewPicker::Option> options;
    // Views pass through the picker as plain integers and are cast back when one is chosen.
    // syncFilter has to hand over the same form, or its selection would match no option.
    for (IssueFilter::View view : IssueFilter::allViews()) {
        options.append({QVariant::fromValue(int(view)), IssueFilter::title(view)});
    }
    const IssueFilter::View current = m_issues ? m_issues->filter().view : IssueFilter::View::active;
    m_picker = new PageViewPicker(options, QVariant::fromValue(int(current)), m_controls);
    connect(m_picker, &PageViewPicker::selectionChanged, this, [this](const QVariant& value) {
        if (!m_issues) {
            return;
        }
        const auto view = IssueFilter::View(value.toInt());
        // The store's filter is the one source of truth. The handlers edit it, and picker,
        // priority button and stale toggle are brought in line by syncFilter when the store
        // reports the change.
        m_issues->editFilter([view](IssueFilter& filter) { filter.view = view; });
    });

    m_search = new QLineEdit(m_controls);
    m_search->setPlaceholderText(u"Find issues"_s);
    m_search->setClearButtonEnabled(true);
    m_search->setMinimumWidth(searchMinWidth);
    m_search->setMaximumWidth(searchMaxWidth);
    m_search->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (!m_issues) {
            return;
        }
        // The edit below refers to this local by reference, so it relies on editFilter running the
        // function before it returns. The priority choice further down relies on the same.
        const QString query = m_search->text();
        m_issues->editFilter([&query](IssueFilter& filter) { filter.query = query; });
    });
    // The test on the stored query spares an edit that would change nothing, as when text is typed
    // and deleted again without pressing Return.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Emptying the field drops the search at once; other edits wait for Return.
        if (text.isEmpty() && m_issues && !m_issues->filter().query.isEmpty()) {
            m_issues->editFilter([](IssueFilter& filter) { filter.query.clear(); });
        }
    });

    auto* priority = new PullDownButton(u"All priorities"_s, m_controls);
    priority->setSymbol(u"line.3.horizontal.decrease"_s);
    // It lies on the page's own fill.
    priority->setBackdrop([] { return OrvaneColor::background(); });
    m_priority = priority;
    auto* priorityMenu = new QMenu(m_priority);
    // A local, so the menu entries copy it; it holds nothing but the page pointer, and the page is
    // also the context of their connections.
    auto choose = [this](std::optional<IssuePriority> priority) {
        if (m_issues) {
            m_issues->editFilter([&priority](IssueFilter& filter) { filter.priority = priority; });
        }
    };
    priorityMenu->addAction(u"All priorities"_s, this, [choose] { choose(std::nullopt); });
    for (OrvanePriority priority : filterPriorities()) {
        priorityMenu->addAction(priorityLabel(priority), this,
                                [choose, priority] { choose(wirePriority(priority)); });
    }
    m_priority->setMenu(priorityMenu);

    m_stale = new QPushButton(OrvaneSymbols::icon(u"clock"_s, OrvaneColor::textBody(), 14),
                              u"No recent activity"_s, m_controls);
    m_stale->setIconSize(QSize(14, 14));
    m_stale->setToolTip(u"Only issues untouched for 30 days"_s);
    m_stale->setCheckable(true);
    m_stale->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(m_stale, &QPushButton::toggled, this, [this](bool on) {
        if (m_issues) {
            m_issues->editFilter([on](IssueFilter& filter) { filter.staleOnly = on; });
        }
    });

    m_clear = new QPushButton(u"Clear filters"_s, m_controls);
    m_clear->setFont(OrvaneFont::subheadline());
    m_clear->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    {
        // Keeps its place while it is not offered, so the other controls do not move.
        QSizePolicy policy = m_clear->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        m_clear->setSizePolicy(policy);
    }
    connect(m_clear, &QPushButton::clicked, this, &IssuesTableView::clearFilters);

    // Both lists have to be complete before arrange, which puts exactly these widgets into the
    // layout, in this order.
    m_controls->leading = {m_picker, m_search};
    m_controls->trailing = {m_priority, m_stale, m_clear};
    // A starting arrangement, so the bar has a layout and a height at once. The first resize
    // replaces it with the one that fits.
    m_controls->arrange(Arrangement::oneRow);
    return m_controls;
}

// Called by the bar from its resize event. The group widths are measured afresh, because the
// priority button's text, and with it its width, follows the chosen filter.
void IssuesTableView::arrange(int width) {
    m_arrangement = arrangementFor(width, m_controls->leadingWidth(), m_controls->trailingWidth());
    m_controls->arrange(m_arrangement);
}

void IssuesTableView::syncSource() {
    if (!m_issues) {
        return;
    }
    // Without a workspace the rows are still built from the issues, just against an empty
    // directory.
    applySource(m_issues->items(), m_workspace ? m_workspace->lookup() : WorkspaceLookup::empty());
}

void IssuesTableView::applySource(const QList<IssueListItem>& items, const WorkspaceLookup& lookup) {
    // Rows are made from the issues and the directory together, so a change in either rebuilds
    // them. Signals that bring equal content end here.
    if (m_sourceItems && *m_sourceItems == items && m_sourceLookup && *m_sourceLookup == lookup) {
        return;
    }
    // Freeing a list of 10,000 issues takes milliseconds: the one replaced goes on a worker
    // when this page held it last.
    dropLater(std::exchange(m_sourceItems, items));
    m_sourceLookup = lookup;
    // A new number makes every build still running out of date, even when the list that follows is
    // short and needs no build of its own. Numbers are used because the page may be several lists
    // further on when a build ends.
    const quint64 source = ++m_source;
    // A short list is built and shown within this call, in which case no build is awaited any
    // more. No order is passed along, so the table sorts these rows itself.
    if (items.size() < IssueTableRowCache::parallelFrom) {
        m_pendingBuild = 0;
        showRows(m_rowCache.rows(items, lookup));
        return;
    }
    // Matching, making, indexing and sorting 10,000 rows takes longer than a frame: off this
    // thread, sorted as the table is sorted now.
    m_pendingBuild = source;
    const std::optional<PageSort> sort = m_table->sort();
    // Null when the table is unsorted or the column is unknown. The build is then delivered
    // without an order.
    const RowKey key = sort ? rowKeyFor(sort->column) : nullptr;
    QFuture<SharedBuild> built =
        m_rowCache.rowsLater(items, lookup)
            .then(WorkerPool::instance(), [sort, key](const IssueTableRowCache::Build& build) {
                // The sort is stored beside its order, so showWhenBuilt can tell later whether the
                // table still wants that one.
                SortedBuild sorted{build, key ? sort : std::nullopt, {}};
                if (key) {
                    const QList<IssueTableRow>& rows = build.rows();
                    sorted.order = PageTableLogic::sortedOrderByKeys(
                        int(rows.size()), [&rows, key](int i) { return key(rows[i]); }, sort->ascending);
                }
                // A build superseded before it is shown is the rows' last holder.
                return WorkerPool::freedOffMainThread(std::move(sorted));
            });
    showWhenBuilt(this, std::move(built), source);
}

// The page may be deleted while this waits, so it comes in as a guarded pointer. Pointer and
// source number are both tested again after each wait, before the page is touched.
QCoro::Task<void> IssuesTableView::showWhenBuilt(QPointer<IssuesTableView> self, QFuture<SharedBuild> built,
                                                 quint64 source) {
    // Held in this frame to the end, since the reference below points into it.
    const SharedBuild shared = co_await built;
    SortedBuild& sorted = *shared;
    // A sort asked for while the list was built is worked out for the new rows too, off this
    // thread, before they are shown: they never show in an order the table has left, and the
    // table never orders them itself. One asked for meanwhile is worked out in its turn.
    while (self && self->m_source == source) {
        // Read anew in each pass. If the build was sorted by Title and the person picks Due
        // meanwhile, the first pass finds a mismatch and orders by Due; the second finds Due still
        // wanted and stops. Going back to unsorted gives no key and ends the loop too.
        const std::optional<PageSort> sort = self->m_table->sort();
        const RowKey key = sort ? rowKeyFor(sort->column) : nullptr;
        if (!key || sorted.sortedFor == sort)
            break;
        QFuture<QList<int>> ordering = orderLater(sorted.build.rows(), key, sort->ascending);
        QList<int> order = co_await ordering;
        sorted.order = std::move(order);
        sorted.sortedFor = sort;
    }
    // The loop also ends when the page is gone or a newer list has come in; the build is then
    // dropped unseen.
    if (!self || self->m_source != source)
        co_return;
    // Cleared before showRows, because that calls syncEmptyState, which shows no empty view while
    // a build is pending. The cache receives only builds that reach the screen, and receives them
    // on this thread.
    self->m_pendingBuild = 0;
    self->m_rowCache.keep(sorted.build);
    self->showRows(sorted.build.rows(), sorted.sortedFor, sorted.order);
}

bool IssuesTableView::sortLater(const std::optional<PageSort>& sort) {
    const RowKey key = sort ? rowKeyFor(sort->column) : nullptr;
    // Returning false leaves the ordering to the table. Setting the pending number to 0 first
    // makes a longer sort still under way drop its result, so it cannot overwrite the newer
    // choice.
    if (!key || m_rows.size() < IssueTableRowCache::parallelFrom) {
        m_pendingSort = 0;
        return false;
    }
    // Ordering 50,000 titles takes several frames: off this thread, from the rows as they are
    // now (shared, never written), shown once done unless other rows came meanwhile.
    const quint64 sorting = ++m_sorts;
    // Holds the one sort whose result is wanted. If sort 4 is running when sort 5 is asked for, 4
    // finds 5 here when it ends and is dropped, whichever of them finishes first.
    m_pendingSort = sorting;
    QFuture<QList<int>> sorted = orderLater(m_rows, key, sort->ascending);
    showWhenSorted(this, std::move(sorted), sorting, *sort);
    return true;
}

QCoro::Task<void> IssuesTableView::showWhenSorted(QPointer<IssuesTableView> self, QFuture<QList<int>> sorted,
                                                  quint64 sorting, PageSort sort) {
    QList<int> order = co_await sorted;
    // The number is also reset when showRows brings in other rows. That matters because the order
    // consists of positions, which would point at the wrong issues in another list.
    if (!self || self->m_pendingSort != sorting)
        co_return;
    self->m_pendingSort = 0;
    // The rows are the same as before; they are handed over again with the finished order and the
    // sort it belongs to.
    self->m_table->setRows(
        int(self->m_rows.size()), [view = self.data()](int i) { return QVariant(view->m_rows.at(i).id); },
        sort, std::move(order));
}

void IssuesTableView::showRows(QList<IssueTableRow> rows, const std::optional<PageSort>& sortedFor,
                               QList<int> order) {
    // The new rows come in their own order: a sort still under way was for the rows before.
    m_pendingSort = 0;
    // A person scrolled into the list keeps the row they were reading at the top, where it was,
    // when the new rows hold it: a refresh may bring rows in above it, or drop some. Read before
    // the rows change: the table reads its rows' ids from them.
    PageRows* list = m_table->rows();
    QScrollBar* bar = list->verticalScrollBar();
    QVariant topId;
    int topOffset = 0;
    // At the very top nothing is remembered, so rows that come in above simply appear there.
    if (bar->value() > 0) {
        const QModelIndex top = list->indexAt(QPoint(0, 0));
        if (top.isValid() && PageRows::kindOf(top) == PageRows::Kind::row) {
            topId = top.data(PageRows::IdRole);
            // Zero or negative: -10 when ten pixels of the row are scrolled out of sight. Keeping
            // it avoids a small jump to the row's edge.
            topOffset = list->visualRect(top).top();
        }
    }
    // The new rows are in place before the old ones are handed off, so the id and cell functions
    // read the new list from here on.
    dropLater(std::exchange(m_rows, std::move(rows)));
    // Read once per list, not per due date drawn: finding the system's zone reads the file system.
    m_dueZone = QTimeZone::systemTimeZone();
    ++m_rowBuilds;
    // Before the rows go in, so the table is rebuilt for the empty view while it holds few rows.
    syncEmptyState();
    // With a sort and its order given, the table can take the rows as already ordered; without
    // them it is left to order them itself.
    m_table->setRows(
        int(m_rows.size()), [this](int i) { return QVariant(m_rows.at(i).id); }, sortedFor, std::move(order));
    if (topId.isValid()) {
        // Found through the rows and the table's entries: the row list's own lookup reads the id
        // of every row, milliseconds for 50,000 rows on each page appended.
        const QString id = topId.toString();
        const auto row = std::find_if(m_rows.cbegin(), m_rows.cend(),
                                      [&id](const IssueTableRow& shown) { return shown.id == id; });
        // If the row has gone from the list, the scroll position stays as the table left it.
        if (row != m_rows.cend()) {
            const int input = int(row - m_rows.cbegin());
            // Entries stand in display order and can be of other kinds than rows, so both kind and
            // value are compared. The value is the position in m_rows, while the entry's own place
            // is the row in the model.
            const auto& entries = m_table->model()->entries();
            const auto entry = std::find_if(entries.cbegin(), entries.cend(), [input](const auto& shown) {
                return shown.kind == PageTableModel::EntryKind::row && shown.value == input;
            });
            if (entry != entries.cend()) {
                // Laid out first: the scroll range follows the new rows.
                const int at = list->visualRect(m_table->model()->index(int(entry - entries.cbegin()))).top();
                // Moves the bar by the distance the row has travelled. If it sat at -10 and three
                // 36-pixel rows came in above, it is now at 98, and 98 - (-10) = 108 pixels are
                // added. setValue keeps the result inside the scroll range.
                bar->setValue(bar->value() + at - topOffset);
            }
        }
    }
    m_head->setCount(QString::number(m_rows.size()) + u" matching"_s);
}

void IssuesTableView::syncFilter() {
    if (!m_issues) {
        return;
    }
    const IssueFilter& filter = m_issues->filter();
    m_picker->setSelection(QVariant::fromValue(int(filter.view)));
    m_priority->setText(filter.priority ? priorityLabel(priorityRank(*filter.priority))
                                        : u"All priorities"_s);
    {
        // setChecked would emit toggled, whose handler edits the filter again. Blocking the signal
        // keeps this step one-way, from store to button.
        const QSignalBlocker blocker(m_stale);
        m_stale->setChecked(filter.staleOnly);
    }
    const bool offered = filter.hasRefinements();
    m_clear->setEnabled(offered);
    m_clear->setVisible(offered);
    // The priority button's new text can change where wrapped controls break, and so the height
    // the bar needs.
    if (m_controls->layout()) {
        m_controls->fitHeight();
    }
    syncEmptyState();
}

void IssuesTableView::syncLoad() {
    if (!m_issues) {
        return;
    }
    const LoadState& load = m_issues->load();
    // Equal states end here, so the load view is not told the same thing twice.
    if (m_shownLoad == load) {
        return;
    }
    m_shownLoad = load;
    m_loadView->setLoad(load.forView());
    // Whether the load has data is one of the conditions for an empty view, so it is checked
    // again.
    syncEmptyState();
}

void IssuesTableView::syncEmptyState() {
    if (!m_issues) {
        return;
    }
    const IssueFilter& filter = m_issues->filter();
    std::optional<QString> key;
    // Made only while the table has no rows to show (and none are being built): every page is
    // made anew on each visit, and a view made beside the rows is polished, sheets and all,
    // though it never shows.
    if (m_issues->load().hasData && m_rows.isEmpty() && !m_pendingBuild && !m_issues->hasMore()) {
        key = filter.hasRefinements() ? u"filtered"_s : u"view:"_s + IssueFilter::rawValue(filter.view);
    }
    // The key names the view that is wanted: none, "filtered", or "view:" followed by the chosen
    // view. While it stays the same the existing widget is kept, although this method is called
    // after many kinds of change.
    if (key == m_emptyKey) {
        return;
    }
    m_emptyKey = key;
    QPointer<QWidget> old = m_empty;
    QWidget* next = nullptr;
    if (key) {
        // When both apply, the refinements win over the chosen view: clearing them may bring
        // issues back, so that is the action offered.
        if (filter.hasRefinements()) {
            next = new PageEmptyState(u"line.3.horizontal.decrease"_s, u"No matching issues"_s,
                                      u"No work matches the current filters."_s,
                                      ViewAction{u"Clear filters"_s, [this] { clearFilters(); }});
        } else {
            const QString message = filter.view == IssueFilter::View::active
                                        ? u"Active work will appear here as it moves out of the backlog."_s
                                        : u"Capture an issue to start building this view."_s;
            next =
                new PageEmptyState(u"circle.dashed"_s, u"No "_s + IssueFilter::title(filter.view).toLower(),
                                   message, ViewAction{u"Create issue"_s, [this] {
                                                           if (m_router) {
                                                               m_router->openComposer();
                                                           }
                                                       }});
        }
        next->setObjectName(u"IssuesEmptyState"_s);
    }
    m_empty = next;
    m_table->setEmptyView(next);
    // Deleted later rather than now, because a click on the old view's own button may have led
    // here and its handler is still running. The guarded pointer covers the case that the table
    // has already deleted it.
    if (old) {
        old->deleteLater();
    }
}

void IssuesTableView::syncMore() {
    if (!m_issues) {
        return;
    }
    const bool more = m_issues->hasMore();
    // The footer is made or removed only when hasMore turns. The other signals that lead here
    // update the existing row below.
    if (more != bool(m_more)) {
        QPointer<LoadMoreRow> old = m_more;
        if (more) {
            m_more = new LoadMoreRow([store = m_issues](CancellationToken) {
                if (store) {
                    (void)store->loadMore();
                }
            });
            // One row tall, so the table keeps laying out a long list as rows of one height.
            m_more->setFixedHeight(rowHeight);
        } else {
            m_more = nullptr;
        }
        m_table->setFooterView(m_more);
        if (old) {
            old->deleteLater();
        }
        // A list with pages still to come does not count as empty, so the turn of hasMore can
        // change the verdict.
        syncEmptyState();
    }
    if (m_more) {
        m_more->setLoading(m_issues->isLoadingMore());
        const auto& error = m_issues->moreError();
        // The row shows one fixed wording; the error's own message goes into the tooltip. With no
        // error both are cleared.
        m_more->setFailure(error ? std::optional<QString>(u"Couldn’t load more issues"_s) : std::nullopt);
        m_more->setToolTip(error ? error->message() : QString());
    }
    m_head->setCount(countText());
    // A newly added page may still leave the end within a screenful, so this is checked again
    // without waiting for the person to scroll.
    loadMoreNearEnd();
}

void IssuesTableView::loadMoreNearEnd() {
    // One page is asked for at a time. After a failure the automatic loading pauses until the
    // error is cleared; otherwise every scroll step would send the failing request again.
    if (!m_issues || !m_issues->hasMore() || m_issues->isLoadingMore() || m_issues->moreError()) {
        return;
    }
    // Within a screenful of the end the next page is asked for, so it is mostly there before
    // the person reaches the last row.
    PageRows* rows = m_table->rows();
    const QScrollBar* bar = rows->verticalScrollBar();
    // With a 600-pixel viewport and a maximum of 3000, loading starts from 2400 on. A maximum of 0
    // means there is nothing to scroll, and then no page is asked for from here.
    if (bar->maximum() > 0 && bar->maximum() - bar->value() <= rows->viewport()->height()) {
        (void)m_issues->loadMore();
    }
}

// A null text means there is no team to name, and the head is then given no detail at all rather
// than an empty one.
void IssuesTableView::syncDetail() {
    const QString detail = detailText();
    m_head->setDetail(detail.isNull() ? std::nullopt : std::optional<QString>(detail));
}

void IssuesTableView::clearFilters() {
    if (m_issues) {
        m_issues->editFilter([](IssueFilter& filter) { filter.clearRefinements(); });
    }
    // syncFilter does not write to the search field, so it has to be emptied here. Its textChanged
    // handler then also clears the stored query if one is still set.
    m_search->clear();
}

void IssuesTableView::openIssue(const QString& id) {
    if (m_router) {
        m_router->push(ContentSelection::of(ContentSelection::Kind::issue, id));
    }
}

LoadMoreRow* IssuesTableView::moreRow() const {
    return m_more;
}

QString IssuesTableView::countText() const {
    if (!m_issues) {
        return {};
    }
    // The plus says that the number covers the loaded rows alone: 1,234 of them with further pages
    // to come read "1,234+ matching" in an English locale.
    const QString more = m_issues->hasMore() ? u"+"_s : QString();
    return QLocale().toString(qlonglong(m_rows.size())) + more + u" matching"_s;
}

QString IssuesTableView::detailText() const {
    // The name appears only while the sidebar is on one of the team kinds and the directory knows
    // that team. The directory can arrive later, which is why metaChanged leads to syncDetail too.
    if (m_router && m_workspace && SidebarItem::isTeamKind(m_router->sidebar().kind)) {
        if (const auto team = m_workspace->lookup().team(m_router->sidebar().teamId)) {
            return team->name;
        }
    }
    return {};
}

// Follows the table's order, which is a list of positions in m_rows: an order of 1, 2, 0 gives the
// second row, the third, then the first.
QList<IssueTableRow> IssuesTableView::displayedRows() const {
    QList<IssueTableRow> result;
    result.reserve(m_table->sorted().size());
    for (int i : m_table->sorted()) {
        result.append(m_rows.at(i));
    }
    return result;
}

// Takes a position in m_rows. A position out of range, or missing stores, gives an empty menu that
// popUp then discards. The menu deletes itself on closing, and its entries hold the issue's id, so
// they stay right even if the rows change while it is open.
QMenu* IssuesTableView::makePriorityMenu(int row, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (row >= 0 && row < m_rows.size() && m_stores) {
        const IssueTableRow& issue = m_rows.at(row);
        menu->setAccessibleName(u"Priority: "_s + priorityLabel(issue.priority));
        IssueMenus::addPriorityEntries(menu, m_app, m_stores, issue.id, issue.priority);
    }
    return menu;
}

// The same rules as for the priority menu: position in m_rows, empty when out of range, deleted on
// closing. The team id decides which statuses are listed.
QMenu* IssuesTableView::makeStatusMenu(int row, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (row >= 0 && row < m_rows.size() && m_stores) {
        const IssueTableRow& issue = m_rows.at(row);
        IssueMenus::addStatusEntries(menu, m_app, m_stores, issue.id, issue.teamId, issue.statusId);
    }
    return menu;
}

// Takes an id instead of a position, so it does not depend on the rows. An issue found in no
// loaded list still gets a menu, with "Open" alone.
QMenu* IssuesTableView::makeContextMenu(const QString& issueId, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (m_stores) {
        IssueMenus::addContextActions(menu, m_app, m_router, m_stores, issueId);
    }
    return menu;
}

void IssuesTableView::popUp(QMenu* menu, const QRect& cell) {
    // Qt does not show an empty menu, so it would never close and the delete-on-close attribute
    // would not remove it.
    if (menu->isEmpty()) {
        menu->deleteLater();
        return;
    }
    m_cellMenu = menu;
    // Returns at once, without waiting for a choice. QMenu::popup takes a screen position, so the
    // cell's rectangle has to arrive in screen coordinates.
    menu->popup(cell.bottomLeft());
}

} // namespace orvane
