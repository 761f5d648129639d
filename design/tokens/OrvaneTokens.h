#pragma once

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QPointF>

namespace orvane {

// Text styles. Sizes follow the application font, so they scale with the person's
// chosen text size; the roles match the platform's dynamic text styles.
class OrvaneFont {
public:
    enum class Style { largeTitle, title, headline, body, callout, subheadline, footnote, caption };
    static QFont font(Style style, QFont::Weight weight = QFont::Normal);
    static QFont title(QFont::Weight weight = QFont::DemiBold) { return font(Style::title, weight); }
    static QFont headline() { return font(Style::headline, QFont::DemiBold); }
    static QFont body(QFont::Weight weight = QFont::Normal) { return font(Style::body, weight); }
    static QFont callout(QFont::Weight weight = QFont::Normal) { return font(Style::callout, weight); }
    static QFont subheadline(QFont::Weight weight = QFont::Normal) {
        return font(Style::subheadline, weight);
    }
    static QFont caption(QFont::Weight weight = QFont::Normal) { return font(Style::caption, weight); }
    // Same style in the monospaced design (digits equally wide too): identifiers and code.
    static QFont monospaced(Style style);
    // Numbers that line up in a column (money, phone numbers, counts, ages): the style's text
    // font, whose digits the desktop's sans fonts draw equally wide. A fixed-pitch font there
    // reads as a terminal's.
    static QFont figures(Style style, QFont::Weight weight = QFont::Normal) { return font(style, weight); }
    // Small upper-case labels: caption size with extra letter spacing (a fraction of the size).
    static QFont eyebrow(double tracking = 0.06);
    // Scale of a style against the body size, for metrics that grow with the text.
    static double scale(Style style);
};

// Distances in points.
struct OrvaneSpacing {
    static constexpr int xxs = 2;
    static constexpr int xs = 4;
    static constexpr int sm = 6;
    static constexpr int md = 8;
    static constexpr int lg = 12;
    static constexpr int xl = 16;
    static constexpr int xxl = 24;
    static constexpr int xxxl = 32;
};

struct OrvaneRadius {
    static constexpr int xs = 4;
    static constexpr int sm = 6;
    static constexpr int md = 8;
    static constexpr int lg = 12;
    static constexpr int card = 10;
};

struct OrvaneLayout {
    // The one horizontal inset of page chrome, so all page texts start on one line.
    static constexpr int pageInset = 28;
    static constexpr int cellSpacing = 12;
    static constexpr int pageHeadMinHeight = 92;
    static constexpr int rowMinHeight = 40;
    static constexpr int tableRowHeight = 36;
    static constexpr int tableHeaderMinHeight = 30;
    static constexpr int readingWidth = 800;
    static constexpr int toastWidth = 360;
    static constexpr int sheetWidth = 640;
    static constexpr int sheetHeight = 620;
};

struct OrvaneShadowToken {
    QColor color;
    double radius = 0;
    QPointF offset;
};

struct OrvaneShadow {
    static OrvaneShadowToken paper() { return {QColor(26, 33, 46, 30), 20, QPointF(0, 12)}; }
    static OrvaneShadowToken card() { return {QColor(26, 33, 46, 24), 12, QPointF(0, 4)}; }
    static OrvaneShadowToken toast() { return {QColor(0, 0, 0, 40), 16, QPointF(0, 6)}; }
};

struct OrvaneAnimation {
    int durationMs = 0;
    QEasingCurve curve;
};

struct OrvaneMotion {
    static OrvaneAnimation snap() { return {100, QEasingCurve::OutCubic}; }
    static OrvaneAnimation base() { return {100, QEasingCurve::OutCubic}; }
    static OrvaneAnimation card() { return {120, QEasingCurve::OutCubic}; }
    static OrvaneAnimation quick() { return {150, QEasingCurve::OutCubic}; }
    static OrvaneAnimation gentle() { return {340, QEasingCurve::OutCubic}; }
    // A spring of response 0.26 s, approximated by an overshooting ease-out.
    static OrvaneAnimation spring() { return {260, QEasingCurve::OutBack}; }
};

} // namespace orvane
