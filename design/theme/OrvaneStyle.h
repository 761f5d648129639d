#pragma once

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

class QAbstractButton;

namespace orvane {

// The platform style with the controls that a style sheet cannot draw from the tokens:
// the boxes of check boxes and the circles of radio buttons, in both appearances. The
// platform's dotted focus rectangle gives way to the focus ring, a button's icon keeps
// the tokens' distance from its text, and a button whose menu closed away from it does not
// stay drawn as if the pointer were still over it. A stepper or picker takes the wheel only
// while it has focus, so a page scrolls past it. A tall scroll bar is drawn in bands
// (PaintBands).
class OrvaneStyle : public QProxyStyle {
    Q_OBJECT
public:
    OrvaneStyle();

    // A push button that takes its rules through a kept button (ControlSheets::sharedRulesOf)
    // is drawn and measured by that button's sheet style, as if the sheet were its own.
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    // One line of plain text (a label's, a button's) is drawn from glyphs kept for it, not
    // shaped again on every paint; any other text is drawn as the base style draws it.
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    void polish(QWidget* widget) override;
    // Gives a button's icon the tokens' distance from its text. Polishing does it for the
    // icon a button has when it is first shown; a control that changes its icon later calls it.
    static void spaceIconFromText(QAbstractButton* button);
    using QProxyStyle::polish;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::unpolish;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The controls the wheel changes only while they have focus: steppers and pickers.
    static bool takesWheelOnlyWithFocus(const QWidget* widget);
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    // The tool-bar and menu-bar extension arrows are our own symbols, drawn when first shown
    // (the platform's come from the icon theme, which every menu bar would look up at once).
    // A line edit's clear button is the base style's, kept once found.
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;

private:
    // The clear buttons found, by icon theme and direction: on X the base style looks each up
    // in the icon theme's folders, some milliseconds of file system reads for every search
    // field a page makes.
    mutable QHash<QString, QIcon> m_clearButtons;
};

} // namespace orvane
