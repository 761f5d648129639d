#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include "design/tokens/OrvaneTokens.h"
#include "design/views/ElidedLine.h"
#include "design/views/TokenLabel.h"

namespace orvane::ORVANE_TEST_FILE {

namespace {

QImage drawn(const std::function<void(QPainter&)>& draw) {
    QImage image(240, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setFont(OrvaneFont::body());
    painter.setPen(Qt::black);
    draw(painter);
    return image;
}

} // namespace

// The kept lines are drawn where QPainter::drawText draws the same line, pixel for pixel, in
// every placement, cut or whole, fitting the box or spilling out of it; a text drawText would
// treat otherwise (mnemonics, several lines, right to left) is left to it.
TEST(ElidedLine, DrawsEachLineExactlyWhereDrawTextDoes) {
    const QString shortText = QStringLiteral("Order the cabinets");
    const QString longText = QStringLiteral("Confirm the tile selection with Odile before the site visit");
    struct Case {
        QRect rect;
        int flags;
        QString text;
    };
    const QList<Case> cases{
        {{4, 4, 200, 30}, Qt::AlignLeft | Qt::AlignVCenter, shortText},
        {{4, 4, 200, 30}, Qt::AlignRight | Qt::AlignVCenter, shortText},
        {{4, 4, 200, 30}, Qt::AlignHCenter | Qt::AlignBottom, shortText},
        {{4, 4, 200, 30}, Qt::AlignCenter | Qt::TextShowMnemonic, shortText},
        {{4, 4, 200, 30}, Qt::AlignLeft, longText},
        {{10, 2, 60, 9}, Qt::AlignLeft | Qt::AlignVCenter, shortText},
        // A view picker's pill: centred in a box of odd width.
        {{0, 0, 143, 26}, Qt::AlignCenter, shortText},
    };
    for (const Case& c : cases) {
        const QImage expected = drawn([&](QPainter& p) { p.drawText(c.rect, c.flags, c.text); });
        bool taken = false;
        const QImage actual = drawn([&](QPainter& p) { taken = drawTextLine(p, c.rect, c.flags, c.text); });
        EXPECT_TRUE(taken) << c.text.toStdString() << ' ' << c.flags;
        EXPECT_EQ(actual, expected) << c.text.toStdString() << ' ' << c.flags;
    }
    for (const int width : {40, 90, 200}) {
        const QRect rect(4, 4, width, 30);
        const QImage expected = drawn([&](QPainter& p) {
            p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                       p.fontMetrics().elidedText(longText, Qt::ElideRight, width));
        });
        EXPECT_EQ(drawn([&](QPainter& p) { drawElidedLine(p, rect, longText); }), expected) << width;
    }
    for (const auto& [flags, text] : QList<std::pair<int, QString>>{
             {Qt::AlignLeft | Qt::TextShowMnemonic, QStringLiteral("&Save")},
             {Qt::AlignLeft, QStringLiteral("Two\nlines")},
             {Qt::AlignLeft | Qt::TextWordWrap, shortText},
             {Qt::AlignLeft, QStringLiteral("\u05e9\u05dc\u05d5\u05dd")},
         }) {
        const QImage untouched = drawn([](QPainter&) {});
        bool taken = true;
        EXPECT_EQ(drawn([&](QPainter& p) { taken = drawTextLine(p, QRect(4, 4, 200, 30), flags, text); }),
                  untouched);
        EXPECT_FALSE(taken) << text.toStdString();
    }
}

// A line measured from the kept line measures what Qt's own measures give, in every font the
// look uses (letter-spaced capitals and bold among them), and a one-line label's size hints
// are a plain QLabel's.
TEST(ElidedLine, MeasuresALineAsQtMeasuresIt) {
    const QList<QFont> fonts{OrvaneFont::body(),
                             OrvaneFont::body(QFont::Medium),
                             OrvaneFont::caption(),
                             OrvaneFont::eyebrow(0.06),
                             OrvaneFont::title(QFont::DemiBold),
                             OrvaneFont::monospaced(OrvaneFont::Style::subheadline)};
    const QStringList texts{QStringLiteral("Inbox"),
                            QStringLiteral("CLIENTS"),
                            QStringLiteral("AB-13"),
                            QStringLiteral("Urgent or quiet for 30 days"),
                            QStringLiteral("Caf\u00e9 \u2014 12 \u20ac"),
                            QStringLiteral("Ends in a space "),
                            QStringLiteral("Two\nlines"),
                            QStringLiteral("W"),
                            QString()};
    for (const QFont& font : fonts) {
        for (const QString& text : texts) {
            const std::string name = font.key().toStdString() + " / " + text.toStdString();
            EXPECT_EQ(lineAdvance(font, text), QFontMetricsF(font).horizontalAdvance(text)) << name;
            for (const int width : {0, 20, 60, 400})
                EXPECT_EQ(elidedLine(font, text, width),
                          QFontMetrics(font).elidedText(text, Qt::ElideRight, width))
                    << name << ' ' << width;
            for (const Qt::Alignment alignment :
                 {Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter), Qt::Alignment(Qt::AlignCenter)}) {
                QLabel plain(text);
                plain.setTextFormat(Qt::PlainText);
                plain.setFont(font);
                plain.setAlignment(alignment);
                plain.setContentsMargins(3, 2, 1, 4);
                TokenLabel label(text, font, [] { return QColor(Qt::black); });
                label.setAlignment(alignment);
                label.setContentsMargins(3, 2, 1, 4);
                EXPECT_EQ(label.sizeHint(), plain.sizeHint()) << name;
                EXPECT_EQ(label.minimumSizeHint(), plain.minimumSizeHint()) << name;
            }
        }
    }
    // More fonts in turn than the keys of the last ones kept: each is still measured in itself.
    for (int round = 0; round < 2; ++round) {
        for (int pixels = 8; pixels < 40; ++pixels) {
            QFont font = OrvaneFont::body();
            font.setPixelSize(pixels);
            EXPECT_EQ(lineAdvance(font, texts[3]), QFontMetricsF(font).horizontalAdvance(texts[3])) << pixels;
        }
    }
}

} // namespace orvane::ORVANE_TEST_FILE
