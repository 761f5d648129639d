#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPoint>
#include <QRect>

class QFontMetrics;
class QPainter;
class QWidget;

namespace orvane::BorderedButtonLook {

// What the bordered buttons that draw themselves (a pull-down, a split button) share, so that
// they look as the style's bordered buttons do.

// Their height for a font: the bordered buttons' 26 points, or the text's height with room.
int height(const QFontMetrics& metrics);
// The rounded outline, on the half pixel so that its line is sharp.
QPainterPath outline(const QRect& rect);
// The outline's line: the accent while the button has the keyboard's focus, as text fields show it.
void drawOutline(QPainter& painter, const QPainterPath& outline, bool focused);
// The text's colour, and the chevron's where it dims with the button.
QColor ink(bool enabled);
QColor chevronInk(bool enabled);
constexpr int chevronSize = 8;
// The chevron pointing down, its top-left corner at `at`.
void drawChevron(QPainter& painter, QPoint at, const QColor& color, const QWidget* button);

} // namespace orvane::BorderedButtonLook
