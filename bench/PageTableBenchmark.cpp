// The issues table with 50,000 rows: model reset, a re-sort and one full scroll pass.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QScrollBar>

#include "design/page/PageTable.h"
#include "design/preview/PreviewSamples.h"
#include "design/views/Glyphs.h"

using namespace orvane;

namespace {

constexpr int rowCount = 50'000;

// Widgets need an application; the benchmark program's main makes none.
void ensureApplication() {
    if (QApplication::instance()) {
        return;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "orvane_bench";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

struct IssueTable {
    QList<IssueRowModel> issues = PreviewSamples::manyIssues(rowCount);
    PageTable table;

    IssueTable() {
        table.setColumns({
            PageColumn{"Priority", "", PageColumnWidth::fixed(20), Qt::AlignLeft,
                       [this](int a, int b) { return issues[a].priority > issues[b].priority; },
                       [this](int r) {
                           PageCell cell;
                           const auto priority = issues[r].priority;
                           cell.paint = [priority](QPainter& p, const QRect& rect) {
                               PriorityGlyph::paint(p, QRectF(rect.left(), rect.center().y() - 8, 16, 16),
                                                    priority);
                           };
                           return cell;
                       }},
            PageColumn{"ID",
                       {},
                       PageColumnWidth::fixed(68),
                       Qt::AlignLeft,
                       [this](int a, int b) { return issues[a].identifier < issues[b].identifier; },
                       [this](int r) { return PageCell{issues[r].identifier}; }},
            PageColumn{"Status",
                       {},
                       PageColumnWidth::fixed(120),
                       Qt::AlignLeft,
                       [this](int a, int b) { return issues[a].statusType < issues[b].statusType; },
                       [this](int r) { return PageCell{issues[r].statusName}; }},
            PageColumn{"Title",
                       {},
                       PageColumnWidth::flex(160, 4),
                       Qt::AlignLeft,
                       [this](int a, int b) { return issues[a].title < issues[b].title; },
                       [this](int r) { return PageCell{issues[r].title}; }},
            PageColumn{"Assignee",
                       {},
                       PageColumnWidth::flex(110, 1.2),
                       Qt::AlignLeft,
                       [this](int a, int b) {
                           return issues[a].assigneeName.value_or(QString()) <
                                  issues[b].assigneeName.value_or(QString());
                       },
                       [this](int r) { return PageCell{issues[r].assigneeName.value_or(QString())}; }},
            PageColumn{"Due",
                       {},
                       PageColumnWidth::fixed(80),
                       Qt::AlignLeft,
                       nullptr,
                       [this](int r) { return PageCell{issues[r].dateText.value_or(QString())}; }},
        });
        table.resize(1100, 800);
        table.show();
        QApplication::processEvents();
    }

    void fill() {
        table.setRows(int(issues.size()), [this](int r) { return QVariant(issues[r].id); });
        table.rows()->doItemsLayout();
    }
};

void BM_PageTableReset(benchmark::State& state) {
    ensureApplication();
    IssueTable fixture;
    for (auto _ : state) {
        fixture.fill();
    }
    state.counters["rows"] = rowCount;
}
BENCHMARK(BM_PageTableReset)->Unit(benchmark::kMillisecond);

void BM_PageTableSort(benchmark::State& state) {
    ensureApplication();
    IssueTable fixture;
    fixture.fill();
    bool ascending = true;
    for (auto _ : state) {
        fixture.table.setSort(PageSort{"Title", ascending});
        fixture.table.rows()->doItemsLayout();
        ascending = !ascending;
    }
}
BENCHMARK(BM_PageTableSort)->Unit(benchmark::kMillisecond);

// Every page of the list painted once, top to bottom.
void BM_PageTableScrollPass(benchmark::State& state) {
    ensureApplication();
    IssueTable fixture;
    fixture.fill();
    fixture.table.setSort(PageSort{"Priority", true});
    auto* rows = fixture.table.rows();
    rows->doItemsLayout();
    QScrollBar* bar = rows->verticalScrollBar();
    int pages = 0;
    for (auto _ : state) {
        pages = 0;
        for (int value = 0; value <= bar->maximum(); value += rows->viewport()->height()) {
            bar->setValue(value);
            rows->viewport()->repaint();
            ++pages;
        }
        bar->setValue(0);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PageTableScrollPass)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
