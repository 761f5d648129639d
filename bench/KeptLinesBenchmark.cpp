// Painting a screenful of table cells again, their lines already kept: 24 rows of six cells in
// the fonts a page's rows use, each cell's font asked for anew as the cells' paint functions ask
// for it. What is left once the glyphs are kept is finding the kept line (its key: the font's,
// the width's and the text's) and drawing it.
#include "bench/BenchApplication.h"
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/ElidedLine.h"

using namespace orvane;

namespace {

QFont cellFont(int column) {
    switch (column) {
    case 0:
        return OrvaneFont::body();
    case 1:
    case 2:
        return OrvaneFont::callout();
    case 3:
        return OrvaneFont::figures(OrvaneFont::Style::subheadline);
    case 4:
        return OrvaneFont::monospaced(OrvaneFont::Style::subheadline);
    default:
        return OrvaneFont::caption();
    }
}

void BM_KeptLinesRepaint(benchmark::State& state) {
    bench::ensureApplication();
    constexpr int rows = 24;
    constexpr int columns = 6;
    QImage image(1260, rows * 36, QImage::Format_ARGB32_Premultiplied);
    QStringList texts;
    for (int i = 0; i < rows * columns; ++i)
        texts.append(QStringLiteral("Cell %1 of a contact's row").arg(i));
    const auto paint = [&] {
        image.fill(Qt::white);
        QPainter painter(&image);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const QRect cell(column * 210, row * 36, 200, 36);
                drawElidedLine(painter, cell, texts[row * columns + column], cellFont(column),
                               OrvaneColor::textSecondary());
                benchmark::DoNotOptimize(lineAdvance(cellFont(column), texts[row * columns + column]));
            }
        }
    };
    paint(); // the lines kept
    for (auto _ : state)
        paint();
}
BENCHMARK(BM_KeptLinesRepaint)->Unit(benchmark::kMicrosecond);

} // namespace
