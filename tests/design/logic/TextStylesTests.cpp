#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include "design/tokens/OrvaneTokens.h"

namespace orvane::ORVANE_TEST_FILE {

namespace {

QImage drawn(const QFont& font) {
    QImage image(QSize(520, 48), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(4, 32), QStringLiteral("Quillhaven kitchen: ship Friday, 1,234.50 \u2014 ok"));
    return image;
}

bool hasUprightFaceOf(const QString& family, int weight) {
    for (const QString& style : QFontDatabase::styles(family)) {
        const QFont face = QFontDatabase::font(family, style, 12);
        if (face.style() == QFont::StyleNormal && face.weight() == weight)
            return true;
    }
    return false;
}

} // namespace

// A text style asks for the weight of the face it is drawn with, so a weight the desktop's font
// has no face of shares that face's font: the text is the same pixels as asked for the weight
// itself, at every weight and size, thickened from Bold up as before.
TEST(TextStyles, AskForTheWeightOfTheFaceTheyAreDrawnWith) {
    const QFont::Weight weights[] = {QFont::Thin,   QFont::ExtraLight, QFont::Light,
                                     QFont::Normal, QFont::Medium,     QFont::DemiBold,
                                     QFont::Bold,   QFont::ExtraBold,  QFont::Black};
    const OrvaneFont::Style styles[] = {OrvaneFont::Style::caption, OrvaneFont::Style::callout,
                                        OrvaneFont::Style::body, OrvaneFont::Style::largeTitle};
    for (const QFont::Weight weight : weights) {
        for (const OrvaneFont::Style style : styles) {
            const QFont ours = OrvaneFont::font(style, weight);
            QFont asked = ours;
            asked.setWeight(weight);
            EXPECT_EQ(QFontInfo(ours).styleName(), QFontInfo(asked).styleName()) << int(weight);
            EXPECT_EQ(drawn(ours), drawn(asked))
                << "weight " << int(weight) << ", size " << ours.pointSizeF();
            EXPECT_EQ(ours.weight() >= QFont::Bold, weight >= QFont::Bold) << int(weight);
        }
    }

    // The desktop font of the test machines (DejaVu Sans) has a Book and a Bold face: Medium is
    // Regular's font, so both are drawn by one font engine.
    const QString family = QFontInfo(QApplication::font()).family();
    if (!hasUprightFaceOf(family, QFont::Medium) && hasUprightFaceOf(family, QFont::Normal)) {
        EXPECT_EQ(OrvaneFont::body(QFont::Medium), OrvaneFont::body());
        EXPECT_EQ(OrvaneFont::caption(QFont::Medium), OrvaneFont::caption());
    }
    // A weight the family has a face of is kept.
    if (hasUprightFaceOf(family, QFont::Bold)) {
        EXPECT_EQ(OrvaneFont::body(QFont::Bold).weight(), QFont::Bold);
    }
}

} // namespace orvane::ORVANE_TEST_FILE
