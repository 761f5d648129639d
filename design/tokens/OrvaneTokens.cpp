#include "design/tokens/OrvaneTokens.h"

#include <cstdlib>
#include <optional>
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMutex>

namespace orvane {

namespace {

// The weights of the upright faces of the family `application` (the application font) is drawn
// with, read once per application font (it follows the desktop's).
QList<int> uprightWeights(const QFont& application) {
    struct Faces {
        QStringList applicationFamilies;
        QList<int> weights;
    };
    static QMutex mutex;
    static std::optional<Faces> known;
    {
        QMutexLocker lock(&mutex);
        if (known && known->applicationFamilies == application.families())
            return known->weights;
    }
    const QString family = QFontInfo(application).family();
    QList<int> weights;
    for (const QString& style : QFontDatabase::styles(family)) {
        const QFont face = QFontDatabase::font(family, style, 12);
        if (face.style() == QFont::StyleNormal && !weights.contains(face.weight()))
            weights.append(face.weight());
    }
    QMutexLocker lock(&mutex);
    known = Faces{application.families(), weights};
    return weights;
}

// Asked for a weight its family has no face of, Qt draws the face of the nearest weight, yet makes
// a font engine of its own for every weight asked for, and renders each glyph again: Medium beside
// Regular at every size where the desktop's font has only Book and Bold. A style therefore asks for
// the weight of the face it is drawn with, where one weight is nearest as Qt measures it (in tenths)
// and both are on the same side of Bold (from Bold up, Qt thickens a face that is not bold).
QFont::Weight drawnWeight(const QFont& application, QFont::Weight weight) {
    int nearest = -1;
    int nearestDistance = 0;
    bool tie = false;
    for (int face : uprightWeights(application)) {
        const int distance = std::abs((int(weight) - face) / 10);
        if (nearest < 0 || distance < nearestDistance) {
            nearest = face;
            nearestDistance = distance;
            tie = false;
        } else if (distance == nearestDistance) {
            tie = true;
        }
    }
    if (nearest < 0 || tie || (nearest >= QFont::Bold) != (weight >= QFont::Bold))
        return weight;
    return QFont::Weight(nearest);
}

} // namespace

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
    const QFont application = QApplication::font();
    // Asked for by every cell a table measures and paints: each role's font is made once while
    // the application's font stays the same.
    struct Made {
        QFont application;
        Style style;
        QFont::Weight weight;
        QFont font;
    };
    thread_local QList<Made> made;
    for (const Made& entry : std::as_const(made)) {
        if (entry.style == style && entry.weight == weight && entry.application == application)
            return entry.font;
    }
    QFont font = application;
    double base = font.pointSizeF();
    if (base <= 0) {
        base = 10;
    }
    // The application font is the body size; the other roles keep the platform's ratios.
    font.setPointSizeF(base * scale(style));
    font.setWeight(drawnWeight(application, weight));
    if (made.size() >= 32) // the application's font changed many times: start again
        made.clear();
    made.append({application, style, weight, font});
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
