// The issues table with 50,000 rows: model reset, a re-sort, rows arriving in a sorted table and
// one full scroll pass. The columns sort by keys made once with the rows, as the issues page's
// do; the "OldRoadComparator" runs are yardsticks of the road the page no longer takes: they sort
// by title with the row comparator it used before the keys (their counter old_road is 1).
#include "bench/BenchApplication.h"
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QScrollBar>

#include "design/page/PageTable.h"
#include "design/preview/PreviewSamples.h"
#include "design/views/Glyphs.h"
#include "kit/stores/IssueTableRow.h"

using namespace orvane;

namespace {

constexpr int rowCount = 50'000;

// The text columns' sort keys, made with the rows as the issues page makes them.
struct RowKeys {
    // An entry belongs to the issue at the same index; the columns look up both lists with one row
    // number.
    PageSortKey identifier;
    PageSortKey title;
    PageSortKey assignee;
};

// The column functions capture this and read issues and keys by row number, so the object has to
// stay where it was built and both lists have to keep the same order. The table is declared last
// and therefore destroyed first, before the lists its functions read.
struct IssueTable {
    QList<IssueRowModel> issues = PreviewSamples::manyIssues(rowCount);
    QList<RowKeys> keys;
    PageTable table;

    // Made with the rows, as the issues page's rows make theirs.
    void makeKeys() {
        // Built afresh rather than appended to, so that keys[r] still matches issues[r] when this
        // runs again. An issue with no assignee gets the key of an empty string.
        keys.clear();
        keys.reserve(issues.size());
        // as_const keeps the loop from detaching the implicitly shared list, which could copy all
        // the rows and add that to the timing.
        for (const IssueRowModel& issue : std::as_const(issues))
            keys.append({PageSortKey::text(issue.identifier), PageSortKey::text(issue.title),
                         PageSortKey::text(issue.assigneeName.value_or(QString()))});
    }

    // The flag swaps the Title column alone: keys made ahead, or a comparator that reads two
    // titles at each comparison. The keys are made in both cases, before the columns that read
    // them. Rows are not set here; a run calls fill for that.
    explicit IssueTable(bool titleByComparator = false) {
        makeKeys();
        // Builds a column that sorts by key. Passing nullptr as the key, as Due does, leaves the
        // column with an empty sort function.
        const auto column = [](QString title, QString header, PageColumnWidth width,
                               std::function<PageSortKey(int)> key, std::function<PageCell(int)> cell) {
            PageColumn made;
            made.title = std::move(title);
            made.header = std::move(header);
            made.width = width;
            made.cell = std::move(cell);
            made.sortKey = std::move(key);
            return made;
        };
        // The Priority key is negated, so ascending order puts the larger number first: 4 becomes
        // -4 and comes before 1, which becomes -1. Priority and Status make their number keys on
        // request, while the text columns return the ones stored in keys.
        table.setColumns({
            column(
                "Priority", "", PageColumnWidth::fixed(20),
                [this](int r) { return PageSortKey::number(-qint64(issues[r].priority)); },
                [this](int r) {
                    PageCell cell;
                    const auto priority = issues[r].priority;
                    // The priority is captured by value, so painting does not go back to the
                    // issues list. The glyph is a 16-pixel square at the left edge, centred
                    // vertically: in a cell 40 high starting at 0, the integer centre is 19 and
                    // the glyph starts at 11.
                    cell.paint = [priority](QPainter& p, const QRect& rect) {
                        PriorityGlyph::paint(p, QRectF(rect.left(), rect.center().y() - 8, 16, 16), priority);
                    };
                    return cell;
                }),
            column(
                "ID", {}, PageColumnWidth::fixed(68), [this](int r) { return keys[r].identifier; },
                [this](int r) { return PageCell{issues[r].identifier}; }),
            column(
                "Status", {}, PageColumnWidth::fixed(120),
                [this](int r) { return PageSortKey::number(qint64(issues[r].statusType)); },
                [this](int r) { return PageCell{issues[r].statusName}; }),
            titleByComparator
                ? PageColumn{"Title",
                             {},
                             PageColumnWidth::flex(160, 4),
                             Qt::AlignLeft,
                             [this](int a, int b) {
                                 // Takes row numbers and goes back to the issues for the titles,
                                 // so the text comparison is paid again for every pair the sort
                                 // looks at.
                                 return IssueTableRow::plainLess(issues[a].title, issues[b].title);
                             },
                             [this](int r) { return PageCell{issues[r].title}; }}
                : column(
                      "Title", {}, PageColumnWidth::flex(160, 4), [this](int r) { return keys[r].title; },
                      [this](int r) { return PageCell{issues[r].title}; }),
            column(
                "Assignee", {}, PageColumnWidth::flex(110, 1.2), [this](int r) { return keys[r].assignee; },
                [this](int r) { return PageCell{issues[r].assigneeName.value_or(QString())}; }),
            column("Due", {}, PageColumnWidth::fixed(80), nullptr,
                   [this](int r) { return PageCell{issues[r].dateText.value_or(QString())}; }),
        });
        // Sized and shown, with the pending events handled, before any timing starts, so that the
        // first iteration does not pay for showing the window. The viewport height the scroll pass
        // steps by also comes from this size.
        table.resize(1100, 800);
        table.show();
        QApplication::processEvents();
    }

    void fill() {
        table.setRows(int(issues.size()), [this](int r) { return QVariant(issues[r].id); });
        // Forces the layout at once. Left to the view it could wait for the event loop, which the
        // timed loops do not run, and its cost would go unmeasured.
        table.rows()->doItemsLayout();
    }
};

// The table is built outside the loop and no sort is set, so this times setting and laying out the
// rows alone. The first iteration fills an empty table, the later ones replace its rows.
void BM_PageTableReset(benchmark::State& state) {
    bench::ensureApplication();
    IssueTable fixture;
    for (auto _ : state) {
        fixture.fill();
    }
    state.counters["rows"] = rowCount;
}
BENCHMARK(BM_PageTableReset)->Unit(benchmark::kMillisecond);

void BM_PageTableSort(benchmark::State& state) {
    bench::ensureApplication();
    IssueTable fixture;
    fixture.fill();
    // Flipped after each iteration, so every setSort asks for an order other than the one in place
    // and has real sorting to do.
    bool ascending = true;
    for (auto _ : state) {
        fixture.table.setSort(PageSort{"Title", ascending});
        fixture.table.rows()->doItemsLayout();
        ascending = !ascending;
    }
}
BENCHMARK(BM_PageTableSort)->Unit(benchmark::kMillisecond);

void BM_PageTableSortOldRoadComparator(benchmark::State& state) {
    bench::ensureApplication();
    // True selects the comparator column. The loop is the same as in BM_PageTableSort, so the two
    // times differ by how titles are compared.
    IssueTable fixture(true);
    fixture.fill();
    bool ascending = true;
    for (auto _ : state) {
        fixture.table.setSort(PageSort{"Title", ascending});
        fixture.table.rows()->doItemsLayout();
        ascending = !ascending;
    }
    state.counters["old_road"] = 1;
}
BENCHMARK(BM_PageTableSortOldRoadComparator)->Unit(benchmark::kMillisecond);

// New rows in a table sorted by title: the rows' keys made, the rows set and sorted.
void resetSorted(benchmark::State& state, bool comparator) {
    bench::ensureApplication();
    IssueTable fixture(comparator);
    // Set before there are any rows, so each fill below delivers its rows to a table already
    // sorted by title.
    fixture.table.setSort(PageSort{"Title", true});
    for (auto _ : state) {
        // Making the keys belongs to the price of sorting by them, so it is timed here although
        // the constructor has made them once. The comparator run does not use title keys and is
        // not charged for them.
        if (!comparator)
            fixture.makeKeys();
        fixture.fill();
    }
    state.counters["rows"] = rowCount;
    if (comparator)
        state.counters["old_road"] = 1;
}
void BM_PageTableResetSorted(benchmark::State& state) {
    resetSorted(state, false);
}
void BM_PageTableResetSortedOldRoadComparator(benchmark::State& state) {
    resetSorted(state, true);
}
BENCHMARK(BM_PageTableResetSorted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageTableResetSortedOldRoadComparator)->Unit(benchmark::kMillisecond);

// Every page of the list painted once, top to bottom.
void BM_PageTableScrollPass(benchmark::State& state) {
    bench::ensureApplication();
    IssueTable fixture;
    fixture.fill();
    fixture.table.setSort(PageSort{"Priority", true});
    auto* rows = fixture.table.rows();
    // Lays the sorted rows out first, so the scroll bar's maximum is settled before the loop reads
    // it.
    rows->doItemsLayout();
    QScrollBar* bar = rows->verticalScrollBar();
    int pages = 0;
    for (auto _ : state) {
        // Restarted for each pass, so the counter reports the pages of one pass and not the sum
        // over the iterations.
        pages = 0;
        // The step is the viewport's height in pixels, so one step is one page as long as the
        // scroll bar counts in pixels too.
        for (int value = 0; value <= bar->maximum(); value += rows->viewport()->height()) {
            bar->setValue(value);
            // repaint paints before it returns. With update, the requests would be merged and left
            // for the event loop, and the pass would time scrolling without painting.
            rows->viewport()->repaint();
            ++pages;
        }
        // Returns to the top so that each pass starts from the same place; this jump is inside the
        // timed part.
        bar->setValue(0);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PageTableScrollPass)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
