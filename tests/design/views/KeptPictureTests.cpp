#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include "design/page/PageChrome.h"
#include "design/page/PageTable.h"
#include "design/tokens/OrvaneColor.h"
#include "design/tokens/OrvaneTokens.h"
#include "design/views/Chips.h"
#include "design/views/ElidedLine.h"
#include "design/views/Glyphs.h"
#include "design/views/KeptPicture.h"

namespace orvane::ORVANE_TEST_FILE {

namespace {

using Draw = std::function<void(QPainter&, const QRectF&)>;

// `draw` at `rect` on an image of `under`, directly or through a kept picture; the painter's
// background names the colour beneath, as a row's delegate sets it.
QImage painted(const QString& name, const QColor& under, const QRectF& rect, const Draw& draw, bool kept) {
    QImage image(160, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(under);
    QPainter painter(&image);
    painter.setFont(OrvaneFont::body());
    painter.setBackground(under);
    if (kept)
        paintKept(painter, rect, {name, painter.font(), {quint64(rect.width()), 0, 0, 0, 0, 0}}, draw);
    else
        draw(painter, rect);
    return image;
}

const LabelChipModel label{QStringLiteral("l1"), QStringLiteral("Materials"), QStringLiteral("materials"),
                           QStringLiteral("#38bdf8")};

// A table filling `page`, which fills itself with `fill`.
PageTable* addTable(QWidget& page, const std::function<QColor()>& fill) {
    fillWithToken(&page, fill);
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* table = new PageTable;
    layout->addWidget(table);
    return table;
}

// A text column of a title a row, of the given share of the room; the row `symbolRow` shows a
// symbol before its title.
PageColumn titleColumn(int share, int symbolRow) {
    PageColumn title;
    title.title = QStringLiteral("Title");
    title.width = PageColumnWidth::flex(140, share);
    title.cell = [symbolRow](int row) {
        PageCell cell;
        cell.text = QStringLiteral("Replace the hallway tiles, row %1").arg(row);
        cell.symbol = row == symbolRow ? QStringLiteral("folder") : QString();
        return cell;
    };
    return title;
}

} // namespace

// A kept chip, avatar or status glyph leaves the pixels drawing it directly leaves, on light
// and dark rows, at whole and half pixels; painted again, elsewhere at the same fraction of a
// pixel, it is not drawn again and still matches.
TEST(KeptPicture, LeavesTheDirectDrawingsPixelsAndIsDrawnOnce) {
    struct Drawing {
        QString name;
        QSizeF size;
        Draw draw;
    };
    const QList<Drawing> drawings{
        {QStringLiteral("chip"), LabelChipView::chipSize(label),
         [](QPainter& p, const QRectF& r) { LabelChipView::paint(p, r, label); }},
        {QStringLiteral("avatar"), QSizeF(20, 20),
         [](QPainter& p, const QRectF& r) {
             AvatarView::paint(p, r, QStringLiteral("Rosa Tamm"), std::nullopt);
         }},
        {QStringLiteral("status"), QSizeF(14, 14), [](QPainter& p, const QRectF& r) {
             StatusGlyph::paint(p, r, OrvaneStatusType::completed, QColor(0x22, 0xc5, 0x5e));
         }}};
    for (const QColor& under : {QColor(0xff, 0xff, 0xff), QColor(0x0b, 0x0c, 0x0e)}) {
        for (const qreal fraction : {0.0, 0.5}) {
            for (const auto& [name, size, draw] : drawings) {
                const QRectF first(QPointF(10, 6 + fraction), size);
                const QRectF second(QPointF(70, 21 + fraction), size);
                const int before = keptPicturesDrawn();
                EXPECT_EQ(painted(name, under, first, draw, true), painted(name, under, first, draw, false))
                    << name.toStdString() << ' ' << fraction;
                EXPECT_EQ(keptPicturesDrawn(), before + 1) << name.toStdString();
                EXPECT_EQ(painted(name, under, second, draw, true), painted(name, under, second, draw, false))
                    << name.toStdString() << ' ' << fraction;
                EXPECT_EQ(keptPicturesDrawn(), before + 1) << name.toStdString();
            }
        }
    }
}

// Without an opaque colour named beneath, or under a painter whose drawing would not be a plain
// copy of the picture, nothing is kept and the drawing is the direct one.
TEST(KeptPicture, DrawsDirectlyWhenThePictureWouldNotMatch) {
    const Draw draw = [](QPainter& p, const QRectF& r) { LabelChipView::paint(p, r, label); };
    const QRectF rect(10, 6.5, 80, 20);
    const QColor under(0xf4, 0xf4, 0xf5);
    struct Case {
        const char* name;
        QBrush background;
        qreal opacity;
    };
    const QList<Case> cases{{"no background", QBrush(Qt::NoBrush), 1.0},
                            {"see-through background", QBrush(QColor(0, 0, 0, 40)), 1.0},
                            {"half opacity", QBrush(under), 0.5}};
    for (const Case& c : cases) {
        const int before = keptPicturesDrawn();
        QImage kept(160, 48, QImage::Format_ARGB32_Premultiplied);
        kept.fill(under);
        {
            QPainter painter(&kept);
            painter.setBackground(c.background.style() == Qt::NoBrush ? QBrush() : c.background);
            painter.setOpacity(c.opacity);
            paintKept(painter, rect, {QStringLiteral("direct"), QFont(), {}}, draw);
        }
        QImage direct(160, 48, QImage::Format_ARGB32_Premultiplied);
        direct.fill(under);
        {
            QPainter painter(&direct);
            painter.setOpacity(c.opacity);
            draw(painter, rect);
        }
        EXPECT_EQ(kept, direct) << c.name;
        EXPECT_EQ(keptPicturesDrawn(), before) << c.name;
    }
}

// A table whose rows lie on a named backdrop draws its chips, its text cells and the cells that
// name what they draw from kept pictures, on the plain rows and on the highlighted one's tint,
// and looks as the same table drawing them directly; painted again from the kept pictures, it
// still does. Both page fills the app's tables lie on.
TEST(KeptPicture, ATableOnItsBackdropLooksAsDrawnDirectly) {
    const QList<std::function<QColor()>> fills{[] { return OrvaneColor::background(); },
                                               [] { return OrvaneColor::windowBackground(); }};
    for (const auto& fill : fills) {
        const auto grabTable = [&fill](bool backdrop) {
            QWidget page;
            PageTable* table = addTable(page, fill);
            PageColumn labels;
            labels.title = QStringLiteral("Labels");
            labels.width = PageColumnWidth::flex(120, 1);
            labels.cell = [](int row) {
                PageCell cell;
                cell.paint = [row](QPainter& painter, const QRect& rect) {
                    const QSize size = LabelChipView::chipSize(label);
                    const QRectF chip(rect.left() + row, rect.center().y() - size.height() / 2.0 + 0.5,
                                      size.width(), size.height());
                    paintKept(painter, chip, {label.name, OrvaneFont::caption(), {}},
                              [](QPainter& on, const QRectF& at) { LabelChipView::paint(on, at, label); });
                };
                return cell;
            };
            const PageColumn title = titleColumn(2, 2);
            PageColumn lead;
            lead.title = QStringLiteral("Lead");
            lead.width = PageColumnWidth::flex(100, 1);
            lead.alignment = Qt::AlignRight;
            lead.cell = [](int row) {
                PageCell cell;
                const QString name = row == 0 ? QStringLiteral("Rosa Tamm") : QStringLiteral("Ivo Lind");
                cell.kept = PageCell::keyOf(QStringLiteral("test.lead"), name, OrvaneFont::callout());
                cell.paint = [name](QPainter& painter, const QRect& rect) {
                    AvatarView::paint(painter, QRectF(rect.left(), rect.center().y() - 9.5, 20, 20), name,
                                      std::nullopt);
                    drawElidedLine(painter, rect.adjusted(26, 0, 0, 0), name, OrvaneFont::callout(),
                                   OrvaneColor::textSecondary());
                };
                return cell;
            };
            table->setColumns({labels, title, lead});
            table->setRows(3, [](int row) { return QVariant(row); });
            table->setRowHeight(36);
            if (backdrop)
                table->rows()->setBackdrop(fill);
            table->rows()->setSelected(QVariant(1));
            page.resize(520, 200);
            page.show();
            // turn: for what is already posted (layout, paint)
            QTest::qWait(0);
            return page.grab().toImage();
        };
        const QImage direct = grabTable(false);
        const int before = keptPicturesDrawn();
        const QImage kept = grabTable(true);
        EXPECT_GT(keptPicturesDrawn(), before);
        EXPECT_EQ(kept, direct);
        const int drawn = keptPicturesDrawn();
        EXPECT_EQ(grabTable(true), direct);
        EXPECT_EQ(keptPicturesDrawn(), drawn);
    }
}

// A long table scrolled to its end paints the rows it stays among from their pictures, and the
// pictures of its first screens are still kept when it comes back to the top, however many rows
// were painted on the way.
TEST(KeptPicture, ALongTableScrolledThroughKeepsItsFirstScreens) {
    forgetKeptPictures();
    QWidget page;
    PageTable* table = addTable(page, [] { return OrvaneColor::background(); });
    table->setColumns({titleColumn(1, -1)});
    table->setRowHeight(36);
    // Each row's picture is about 140 KB: the rows on the way are several times every pool.
    table->setRows(600, [](int row) { return QVariant(row); });
    table->rows()->setBackdrop([] { return OrvaneColor::background(); });
    page.resize(1000, 300);
    page.show();
    // turn: for what is already posted (layout, paint)
    QTest::qWait(0);
    QScrollBar* bar = table->rows()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const QImage top = page.grab().toImage();
    for (int at = 0; at < bar->maximum(); at += bar->pageStep()) {
        bar->setValue(at);
        (void)page.grab();
    }
    bar->setValue(bar->maximum());
    const QImage end = page.grab().toImage();
    int drawn = keptPicturesDrawn();
    EXPECT_EQ(page.grab().toImage(), end);
    EXPECT_EQ(keptPicturesDrawn(), drawn) << "the rows on screen were drawn again";
    bar->setValue(0);
    drawn = keptPicturesDrawn();
    EXPECT_EQ(page.grab().toImage(), top);
    EXPECT_EQ(keptPicturesDrawn(), drawn) << "the first screen was drawn again";
}

} // namespace orvane::ORVANE_TEST_FILE
