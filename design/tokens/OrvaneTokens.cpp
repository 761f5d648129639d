#include "design/tokens/OrvaneTokens.h"

#include <QApplication>
#include <QFontDatabase>

namespace orvane {

double OrvaneFont::scale(Style style) {
    switch (style) {
    case Style::largeTitle:
        return 26.0 / 13.0;
    case Style::title:
        return 22.0 / 13.0;
    case Style::headline:
        return 1.0;
    case Style::body:
        return 1.0;
    case Style::callout:
        return 12.0 / 13.0;
    case Style::subheadline:
        return 11.0 / 13.0;
    case Style::footnote:
        return 10.0 / 13.0;
    case Style::caption:
        return 10.0 / 13.0;
    }
    return 1.0;
}

QFont OrvaneFont::font(Style style, QFont::Weight weight) {
    QFont font = QApplication::font();
    double base = font.pointSizeF();
    if (base <= 0) {
        base = 10;
    }
    // The application font is the body size; the other roles keep the platform's ratios.
    font.setPointSizeF(base * scale(style));
    font.setWeight(weight);
    return font;
}

QFont OrvaneFont::monospaced(Style style) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(OrvaneFont::font(style).pointSizeF());
    return font;
}

QFont OrvaneFont::eyebrow(double tracking) {
    QFont font = OrvaneFont::font(Style::caption, QFont::DemiBold);
    font.setCapitalization(QFont::AllUppercase);
    font.setLetterSpacing(QFont::PercentageSpacing, 100.0 + tracking * 100.0);
    return font;
}

} // namespace orvane
